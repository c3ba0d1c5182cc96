// Two workstations on one data folder: the main menu's operator window is
// taken by one at a time. The other workstation is this test program again, run with the
// case OperLockWorker.HoldsTheOperatorWindow and the folder in the
// environment.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QProcess>
#include <QTimer>
#include <cstdio>
#include <iostream>
#include <string>

#include "support/ChildOutput.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "common/ui/grids/StGGrid.h"
#include "model/journals/OperList.h"
#include "shell/menu/MainMenu.h"
#include "shell/operators/OperStore.h"
#include "shell/WindowRegistry.h"
#include "shell/ui/operators/FormOper.h"
#include "store/FileTable.h"
#include "support/StoreFixture.h"

using namespace lmw;
using namespace lmw::shell;

namespace {

void useFolder(const QString& base, const char* oper) {
  Globals& g = globals();
  g.DirBase = base;
  g.DirCommon = base + QStringLiteral("/COMMON");
  g.CurOperCode = 0;
  g.CurOperName = QString::fromUtf8(oper);
  AssignFileNames();
  InstallOperStorage();
  operList().Clear();
  operList().SetData();
}

// Runs act on the operator window once its modal loop runs.
template <class F>
void whenOperWindowShown(F act) {
  QTimer::singleShot(0, [act] {
    auto* w = dynamic_cast<TFormOper*>(QApplication::activeModalWidget());
    EXPECT_NE(w, nullptr);
    if (w) act(w);
  });
}

// The main menu's command "Список пользователей".
void RunOperWindow() {
  TMainMenu menu(nullptr, windowRegistry());
  menu.Click(QStringLiteral("MenuOperList"));
}

bool gridHas(TFormOper* w, const QString& name) {
  for (int i = 0; i < w->StGOpers->Count(); ++i)
    if (w->StGOpers->As<TProt>(i)->Name() == name) return true;
  return false;
}

}  // namespace

TEST(OperLock, SecondWorkstationWaitsForTheFirst) {
  test::StoreFolder folder;
  ScopedRecordingPresenter boxes;
  useFolder(folder.base(), "Петров");

  QProcess other;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LMW_OPER_FOLDER"), folder.base());
  other.setProcessEnvironment(env);
  other.setProcessChannelMode(QProcess::MergedChannels);
  other.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_also_run_disabled_tests"),
                                                         QStringLiteral("--gtest_filter=DISABLED_OperLockWorker.*")});
  QByteArray seen;
  ASSERT_TRUE(test::waitForOutput(other, seen, "holding")) << seen.toStdString();

  bool opened = false;
  QTimer::singleShot(0, [&] { opened = QApplication::activeModalWidget() != nullptr; });
  RunOperWindow();
  QCoreApplication::processEvents();
  EXPECT_FALSE(opened);
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(boxes.rec.journal[0].caption, QStringLiteral("Блокировка"));
  EXPECT_TRUE(boxes.rec.journal[0].text.startsWith(QStringLiteral("Работа с этим окном блокирована")));
  EXPECT_TRUE(boxes.rec.journal[0].text.contains(QStringLiteral("Иванов"))) << boxes.rec.journal[0].text.toStdString();

  other.write("go\n");
  ASSERT_TRUE(other.waitForFinished(30000));
  EXPECT_EQ(other.exitCode(), 0) << (seen + other.readAll()).toStdString();

  bool sawNew = false;
  whenOperWindowShown([&](TFormOper* w) {
    sawNew = gridHas(w, QStringLiteral("Второй"));
    w->close();
  });
  RunOperWindow();
  EXPECT_TRUE(sawNew);
  operList().Clear();
  setOperStorage(nullptr);
}

// The first workstation: opens the operator window, adds an operator, says
// so and keeps the window until told to close it.
// (A disabled suite: started only by the test above.)
TEST(DISABLED_OperLockWorker, HoldsTheOperatorWindow) {
  ASSERT_FALSE(qEnvironmentVariableIsEmpty("LMW_OPER_FOLDER"));
  ScopedGlobals keep;
  ScopedRecordingPresenter boxes;
  useFolder(qEnvironmentVariable("LMW_OPER_FOLDER"), "Иванов");
  whenOperWindowShown([&](TFormOper* w) {
    boxes.rec.queueAnswer(MsgResult::Yes);
    w->ButInsClick();
    ASSERT_NE(w->StGOpers->Editor(), nullptr);
    w->StGOpers->Editor()->setText(QStringLiteral("Второй"));
    w->StGOpers->EndEdit();
    std::cout << "holding" << std::endl;
    std::string line;
    std::getline(std::cin, line);
    w->close();
  });
  RunOperWindow();
  operList().Clear();
  setOperStorage(nullptr);
}
