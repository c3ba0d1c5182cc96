// The program started a second time in one process (as the walk does, and
// as a program that restarts itself would) takes its devices from the
// settings it finds then, not from the run before.
#include <gtest/gtest.h>

#include <QFileInfo>

#include "acceptance/Walk.h"
#include "acceptance/WalkTill.h"
#include "kkm/Driver.h"
#include "platform/ini/IniFile.h"
#include "shell/ui/main/MainF.h"

using namespace lmw;
using namespace lmw::test;

TEST(AcceptanceRestart, TheNextStartTalksToTheRegisterItsSettingsName) {
  Walk walk(Walk::Mode::File);
  const QString first = SetUpRegisterEmulator(walk);
  // Any word with the register goes into the journal its settings name.
  const auto askRegister = [](shell::TMainF&) { (void)kkm::Driver().ResultCode(); };
  ASSERT_EQ(walk.run(askRegister), 0);
  ASSERT_GT(QFileInfo(first).size(), 0) << "the first run's register wrote no journal";
  const qint64 firstSize = QFileInfo(first).size();

  const QString second = walk.workFolder() + QStringLiteral("/kkm-2.jsonl");
  ini::IniFile(walk.programFolder() + QStringLiteral("/lmw.ini"))
      .writeString(QStringLiteral("KKM"), QStringLiteral("EmulatorJournal"), second);
  ASSERT_EQ(walk.run(askRegister), 0);
  EXPECT_GT(QFileInfo(second).size(), 0) << "the second run still spoke to the first run's register";
  EXPECT_EQ(QFileInfo(first).size(), firstSize);
}
