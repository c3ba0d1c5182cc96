#include <gtest/gtest.h>

#include <QLabel>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "platform/proc/Launcher.h"
#include "shell/WindowRegistry.h"
#include "shell/ui/start/About2013.h"
#include "support/StoreFixture.h"
#include "support/TestUtil.h"

using namespace lmw;
using namespace lmw::shell;

TEST(About, NameDatabaseAndLinksAfterAQuestion) {
  test::StoreFolder folder;
  ScopedRecordingPresenter boxes;
  proc::ScopedJournalLauncher launcher;
  test::writeFile(folder.base() + "/dat/version.dat", "9.3\r\n");
  {
    TAbout2013 w;
    EXPECT_EQ(w.windowTitle(), "О программе");
    EXPECT_EQ(w.LabName->text(), "Лисмар 2024 R3");
    EXPECT_EQ(w.LabDB->text(), "Формат базы данных 9.3");
    EXPECT_TRUE(w.LabBuild->text().startsWith("Сборка "));
    boxes.rec.queueAnswer(MsgResult::No);
    w.LabWebClick();
    EXPECT_TRUE(launcher.journal.journal.isEmpty());
    boxes.rec.queueAnswer(MsgResult::Yes);
    w.LabWebClick();
    boxes.rec.queueAnswer(MsgResult::Yes);
    w.LabMailClick();
    ASSERT_EQ(launcher.journal.journal.size(), 2);
    EXPECT_EQ(launcher.journal.journal[0].path, QString::fromUtf8(TAbout2013::kWeb));
    EXPECT_EQ(launcher.journal.journal[1].path,
              "mailto:" + QString::fromUtf8(TAbout2013::kMail) +
                  "?subject=%D0%9F%D1%80%D0%BE%D0%B3%D1%80%D0%B0%D0%BC%D0%BC%D0%B0%20%D0%9B%D0%B8%D1%81%D0%BC%D0%B0%D1%80");
    EXPECT_EQ(boxes.rec.journal[0].text, "Открыть сайт программы в интернете ?");
    EXPECT_EQ(boxes.rec.journal[2].text, "Написать письмо автору программы ?");
  }
  globals().FlagCloud = globals().FlagSQL = true;
  globals().SQLServerName = "db1";
  globals().SQLDBName = "shop";
  QObject* w = windowRegistry().create({"TAbout2013", 6, "", nullptr, {}});
  auto* about = dynamic_cast<TAbout2013*>(w);
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->LabName->text(), "Лисмар.Облако 2024 R3");
  EXPECT_EQ(about->LabDB->text(), "Формат базы данных 9.3 (db1:shop)");
  delete w;
}
