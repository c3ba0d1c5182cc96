/*
 * Drives the small dialogs as a user would and checks what their callers get back. A modal call
 * blocks, so a test first queues its clicks and keys with whenShown and only then opens the
 * dialog; the queued action runs inside the dialog's own loop and has to close it. The folder
 * chooser also passes its start folder and its result through the global SelectedDir, which its
 * tests set before building the dialog and clear at the end.
 */
#include <gtest/gtest.h>

#include "common/QtPrint.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>

#include "base/messages/FileDialog.h"
#include "common/ui/windows/SmallDialogs.h"

using namespace lmw;

namespace {
// Runs `act` on the modal dialog of type D once its loop is running.
template <class D, class F>
void whenShown(F act) {
  // The timer can fire only once an event loop runs, so this must be called before the modal call.
  // The action is captured by copy because whenShown has returned by then.
  QTimer::singleShot(0, [act] {
    QWidget* w = QApplication::activeModalWidget();
    auto* d = dynamic_cast<D*>(w);
    EXPECT_NE(d, nullptr);
    if (d)
      act(d);
    else if (auto* other = qobject_cast<QDialog*>(w))
      other->reject();  // never leave a test waiting on a dialog
  });
}
}  // namespace

TEST(SmallDialogs, OrderNumberPrompt) {
  struct Case {
    const char* typed;
    bool ok;
    int expected;
  };
  // An accepted "12a" or empty text gives -1, the same as a cancelled "7", so a caller can't tell
  // bad input from a cancel.
  for (const Case& c : {Case{"125", true, 125}, Case{"12a", true, -1}, Case{"", true, -1}, Case{"7", false, -1}}) {
    whenShown<TFormGetNom>([c](TFormGetNom* d) {
      d->EdNom->setText(QString::fromLatin1(c.typed));
      if (c.ok)
        d->BRun->click();
      else
        d->reject();
    });
    EXPECT_EQ(InputZakazNom(), c.expected) << c.typed;
  }
}

TEST(SmallDialogs, PasswordPromptTellsEmptyFromCancelAndTakesNoPaste) {
  whenShown<TPDlg>([](TPDlg* d) { d->OKBtn->click(); });
  EXPECT_EQ(InputPassword(QStringLiteral("Старый пароль")), QString());
  whenShown<TPDlg>([](TPDlg* d) {
    d->Password->setText(QStringLiteral("секрет"));
    d->CancelBtn->click();
  });
  const QString cancelled = InputPassword(QStringLiteral("Новый пароль"));
  ASSERT_EQ(cancelled.size(), 1);
  // A cancel comes back as the single character U+0001, since an empty string already means that
  // OK was pressed with nothing typed.
  EXPECT_EQ(cancelled[0].unicode(), 1);
  whenShown<TPDlg>([](TPDlg* d) {
    EXPECT_EQ(d->Lab->text(), QStringLiteral("Повторите пароль"));
    QApplication::clipboard()->setText(QStringLiteral("вставка"));
    d->Password->setFocus();
    // Both paste shortcuts are tried with text on the clipboard; the result must hold just the
    // typed "abc".
    QTest::keyClick(d->Password, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(d->Password, Qt::Key_Insert, Qt::ShiftModifier);
    QTest::keyClicks(d->Password, QStringLiteral("abc"));
    d->OKBtn->click();
  });
  EXPECT_EQ(InputPassword(QStringLiteral("Повторите пароль")), QStringLiteral("abc"));
}

TEST(SmallDialogs, InfoBoxStartsFreshOnEachShowing) {
  TInfoBox box;
  box.AddLine(QStringLiteral("Ошибка 1"));
  box.show();
  EXPECT_EQ(box.REdInfo->toPlainText(), QStringLiteral("Ошибка 1"));
  box.hide();
  // The line added after hiding must replace the first text, not follow it.
  box.AddLine(QStringLiteral("Ошибка 2"));
  box.show();
  EXPECT_EQ(box.REdInfo->toPlainText(), QStringLiteral("Ошибка 2"));
  EXPECT_EQ(box.size(), QSize(450, 300));
}

TEST(SmallDialogs, DatePickerKeys) {
  TFormSelDat d;
  d.SetDate(QDate(2025, 2, 28));
  d.show();
  // Two days on from 28 February is 2 March in 2025, but 1 March in the leap year 2024, where the
  // 29th comes between.
  QTest::keyClick(d.MC, Qt::Key_Right);
  QTest::keyClick(d.MC, Qt::Key_Right);
  EXPECT_EQ(d.Date(), QDate(2025, 3, 2));
  d.SetDate(QDate(2024, 2, 28));
  QTest::keyClick(d.MC, Qt::Key_Right);
  QTest::keyClick(d.MC, Qt::Key_Right);
  EXPECT_EQ(d.Date(), QDate(2024, 3, 1));
  // Up goes back a week, from 1 March to 23 February 2024. Down then returns to 1 March and Left
  // steps to the 29th.
  QTest::keyClick(d.MC, Qt::Key_Up);
  EXPECT_EQ(d.Date(), QDate(2024, 2, 23));
  QTest::keyClick(d.MC, Qt::Key_Down);
  QTest::keyClick(d.MC, Qt::Key_Left);
  EXPECT_EQ(d.Date(), QDate(2024, 2, 29));
  EXPECT_EQ(d.MC->firstDayOfWeek(), Qt::Monday);

  d.hide();
  whenShown<TFormSelDat>([](TFormSelDat* s) { QTest::keyClick(s->MC, Qt::Key_Escape); });
  EXPECT_EQ(d.exec(), mrNo);
  whenShown<TFormSelDat>([](TFormSelDat* s) { QTest::keyClick(s->MC, Qt::Key_Return); });
  EXPECT_EQ(d.exec(), mrOk);
}

TEST(SmallDialogs, StopQuestionClosesItselfWithCancel) {
  TFormStop s;
  EXPECT_EQ(s.Timer1->interval(), 60000);
  whenShown<TFormStop>([](TFormStop* d) {
    EXPECT_TRUE(d->Timer1->isActive());
    // The handler is called directly so that the test need not wait out the interval.
    d->Timer1Timer();  // what the timer does after 60 seconds
  });
  EXPECT_EQ(s.exec(), mrCancel);
  whenShown<TFormStop>([](TFormStop* d) { d->BitBtn1->click(); });
  EXPECT_EQ(s.exec(), mrAbort);
}

TEST(SmallDialogs, FolderChooserOpensAtTheCallersFolderAndReturnsTheChoice) {
  QTemporaryDir tmp;
  QDir(tmp.path()).mkdir(QStringLiteral("Склад"));
  // Set before the dialog is built, because the chooser takes its start folder from here.
  SelectedDir = tmp.path();
  TFormSetDir d;
  EXPECT_EQ(d.CurrentFolder(), tmp.path());
  d.SetCurrentFolder(tmp.path() + QStringLiteral("/Склад"));
  whenShown<TFormSetDir>([](TFormSetDir* s) { s->BSet->click(); });
  EXPECT_EQ(d.exec(), mrOk);
  EXPECT_EQ(SelectedDir, tmp.path() + QStringLiteral("/Склад"));
  SelectedDir.clear();
}

// The file button takes the folder of the file chosen; a cancelled dialog
// leaves the chooser open.
TEST(SmallDialogs, FolderChooserTakesTheFolderOfAChosenFile) {
  QTemporaryDir tmp;
  QDir(tmp.path()).mkdir(QStringLiteral("Обмен"));
  ScopedFileDialogRecorder files;
  // Answers are used in the order queued: the first click on the file button gets the cancel, the
  // second the file.
  files.rec.queueCancel();
  files.rec.queueFile(tmp.path() + QStringLiteral("/Обмен/order.zz"));
  SelectedDir = tmp.path();
  TFormSetDir d;
  whenShown<TFormSetDir>([](TFormSetDir* s) {
    s->ButWinDial->click();
    EXPECT_TRUE(s->isVisible());
    s->ButWinDial->click();
  });
  EXPECT_EQ(d.exec(), mrOk);
  EXPECT_EQ(SelectedDir, tmp.path() + QStringLiteral("/Обмен"));
  ASSERT_EQ(files.rec.journal.size(), 2);
  EXPECT_EQ(files.rec.journal[0].start, tmp.path());
  EXPECT_EQ(files.rec.journal[0].filter, QStringLiteral("Все файлы (*)"));
  SelectedDir.clear();
}
