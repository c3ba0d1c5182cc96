#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "ConfigFixture.h"
#include "base/Globals.h"
#include "common/ui/windows/SmallDialogs.h"
#include "shell/Config.h"
#include "shell/ui/start/FormSelectBD.h"

using namespace lmw;

class FormSelectBD : public test::ConfigFixture {
 protected:
  void SetUp() override {
    ConfigFixture::SetUp();
    makeStore("PROG/EXE");
    ReadConfig();  // the path file's name and its first content
  }
};

TEST_F(FormSelectBD, ApplyOnAFoundStoreRewritesThePathFile) {
  makeStore("NEW");
  TFormSelectBD f;
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Настройка базы данных"));
  f.show();
  f.EdDir01->setText(tmp.filePath("NEW"));
  f.EdDir02->setText(tmp.filePath("NEW/BLANK"));
  f.EdDir03->setText(tmp.filePath("NEW/TEMP"));
  f.ButOk->click();
  EXPECT_EQ(f.result(), mrOk);
  EXPECT_FALSE(f.Cancelled());
  const Globals& g = globals();
  EXPECT_EQ(g.DirBase, tmp.filePath("NEW"));
  EXPECT_EQ(g.DirCommon, tmp.filePath("NEW") + "/COMMON");
  EXPECT_EQ(g.RDirOrig, g.DirBase);
  EXPECT_EQ(g.CommonDirCopy, g.DirCommon);
  EXPECT_TRUE(text("PROG/EXE/lmw.cnf")
                  .startsWith("RDIR=" + tmp.filePath("NEW") + "#\r\nTDIR=" + tmp.filePath("NEW/TEMP") +
                              "#\r\nFDIR=" + tmp.filePath("NEW/BLANK") + "#\r\n"));
}

TEST_F(FormSelectBD, ApplyWithoutAStoreSetsTheFoldersAndWritesNothing) {
  const QString before = text("PROG/EXE/lmw.cnf");
  TFormSelectBD f;
  f.EdDir01->setText(tmp.filePath("EMPTY"));
  f.ButOk->click();
  EXPECT_EQ(f.result(), mrOk);
  EXPECT_EQ(globals().DirBase, tmp.filePath("EMPTY"));
  EXPECT_EQ(text("PROG/EXE/lmw.cnf"), before);
}

TEST_F(FormSelectBD, AnEmptyDatabaseFolderIsRefused) {
  const QString rdir = globals().DirBase;
  TFormSelectBD f;
  f.show();
  f.ButOk->click();
  EXPECT_TRUE(f.isVisible());  // still open
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(boxes.rec.journal[0].icon, MsgIcon::Error);
  EXPECT_EQ(globals().DirBase, rdir);
}

TEST_F(FormSelectBD, CancelEndsStartUpWithoutWritingAnything) {
  const QString before = text("PROG/EXE/lmw.cnf");
  TFormSelectBD f;
  f.EdDir01->setText(tmp.filePath("NEW"));
  f.ButCancel->click();
  EXPECT_EQ(f.result(), mrCancel);
  EXPECT_TRUE(f.Cancelled());
  EXPECT_EQ(text("PROG/EXE/lmw.cnf"), before);
}

TEST_F(FormSelectBD, BrowseOpensTheFolderPickerAtTheFieldsFolder) {
  makeStore("NEW");
  TFormSelectBD f;
  f.EdDir02->setText(tmp.filePath("NEW"));
  QString openedAt;
  QTimer::singleShot(0, [&] {
    auto* picker = dynamic_cast<TFormSetDir*>(QApplication::activeModalWidget());
    ASSERT_NE(picker, nullptr);
    openedAt = SelectedDir;
    picker->SetCurrentFolder(tmp.filePath("NEW/COMMON"));
    picker->BSet->click();
  });
  f.ButDir02->click();
  EXPECT_EQ(openedAt, tmp.filePath("NEW"));
  EXPECT_EQ(QDir::fromNativeSeparators(f.EdDir02->text()), tmp.filePath("NEW/COMMON"));
}

// Start-up shows the window when the database turns up only on the current
// drive and is not kept there; the operator's answer in the window decides.
TEST_F(FormSelectBD, StartUpShowsTheWindowWhoseAnswerDecides) {
  makeStore("A/DATA");
  makeStore("NEW");
  QDir().mkpath(tmp.filePath("A/RUN"));
  const QString a = tmp.filePath("A"), b = tmp.filePath("B");
  setDriveResolver([&](const QString& p) { return p.startsWith(a) ? a : p.startsWith(b) ? b : tmp.path(); });
  const QString cwd = QDir::currentPath();
  QDir::setCurrent(tmp.filePath("A/RUN"));
  installShellUi();
  const QString cnf = "RDIR=" + b + "/DATA#\r\nTDIR=" + b + "/DATA/TEMP#\r\n";
  auto answerWindow = [&](bool apply) {
    QTimer::singleShot(0, [&, apply] {
      auto* f = dynamic_cast<TFormSelectBD*>(QApplication::activeModalWidget());
      ASSERT_NE(f, nullptr);
      EXPECT_TRUE(f->EdDir01->text().isEmpty());
      f->EdDir01->setText(tmp.filePath("NEW"));
      (apply ? f->ButOk : f->ButCancel)->click();
    });
  };
  put("PROG/EXE/lmw.cnf", qPrintable(cnf));
  for (MsgResult r : {MsgResult::Yes, MsgResult::No, MsgResult::Yes}) boxes.rec.queueAnswer(r);
  answerWindow(false);
  EXPECT_THROW(ReadConfig(), StartupAborted);
  EXPECT_EQ(text("PROG/EXE/lmw.cnf"), cnf);

  for (MsgResult r : {MsgResult::Yes, MsgResult::No, MsgResult::Yes}) boxes.rec.queueAnswer(r);
  answerWindow(true);
  ReadConfig();
  EXPECT_EQ(globals().DirBase, tmp.filePath("NEW"));
  EXPECT_TRUE(text("PROG/EXE/lmw.cnf").startsWith("RDIR=" + tmp.filePath("NEW") + "#"));
  QDir::setCurrent(cwd);
  setSelectBDHook(nullptr);
}
