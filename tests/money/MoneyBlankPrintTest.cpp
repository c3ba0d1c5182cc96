// The journal's operation blank page on the real blank register, print forms
// and text editor, wired as the program wires them at start.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>

#include "MoneyFixture.h"
#include "base/text/CodePage.h"
#include "base/text/TextConv.h"
#include "common/office/PrintForms.h"
#include "docs/money/ui/MoneyExtWindows.h"
#include "docs/money/ui/MoneyWindows.h"
#include "print/PrintBlank.h"
#include "print/forms/BlankRegister.h"
#include "print/ui/EditForm.h"
#include "print/ui/FormSetPrn.h"
#include "shell/WindowRegistry.h"

namespace lmw::test {
namespace {

using namespace lmw::money;

// Submenus turn up here too, because findChildren searches the whole tree; the parent test in the
// inner loop keeps only menus owned by the window itself. Gives null when no such menu has the
// text.
QAction* memoAction(TFormAccount& w, const QString& text) {
  for (QMenu* m : w.findChildren<QMenu*>())
    for (QAction* a : m->actions())
      if (a->text() == text && m->parent() == &w) {
        // the memo's menu is the one holding the blank's editing
        for (QAction* b : m->actions())
          if (b->text() == QStringLiteral("Редактирование бланка")) return a;
      }
  return nullptr;
}

// Runs each test on a register holding one blank of another kind and one of money operations,
// whose file writeBlank fills.
class MoneyBlankPrint : public MoneyFile {
 protected:
  // The blank list hook is reached by reference and outlives a test, so the earlier one is kept
  // here and TearDown puts it back.
  std::function<std::vector<MoneyBlank>()> keepHook;
  // The file AddBlankEntry named for the money blank; tests rewrite or remove it.
  QString blankPath;

  void SetUp() override {
    MoneyFile::SetUp();
    keepHook = moneyBlanksHook();
    registerMoneyWindows(shell::windowRegistry());
    registerPrintWindows(shell::windowRegistry());
    installPrintForms();
    // Stands in for the program's wiring: each call reads the register again and hands over name,
    // file and comment flag.
    moneyBlanksHook() = [] {
      std::vector<MoneyBlank> out;
      for (const print::TBlankRec& e : print::LoadBlankEntries(kBlankDocMoney))
        out.push_back({e.BRec.BName, e.BRec.FName, e.BRec.FlagCom});
      return out;
    };
    // A sales invoice blank that must not be offered, then the order blank.
    print::CurBlankKind() = 2;
    print::TBlankRec inv = print::AddBlankEntry(false, 0);
    inv.BRec.BName = QStringLiteral("Накладная");
    print::WriteBlankEntry(inv);
    // AddBlankEntry is given no kind, so the kind has to be switched before the second blank is
    // added.
    print::CurBlankKind() = kBlankDocMoney;
    print::TBlankRec e = print::AddBlankEntry(false, 1);
    e.BRec.BName = QStringLiteral("Приходный ордер");
    print::WriteBlankEntry(e);
    blankPath = e.BRec.FName;
    // The inner quotes close and reopen the literal, giving X = "Получатель " + ДОК_ПОЛС(0) + " /
    // " + ПРИМЕЧ(0) + "". For the first test's operation that prints "Получатель Банк / аванс за
    // март".
    writeBlank(QStringLiteral("Получатель \" + ДОК_ПОЛС(0) + \" / \" + ПРИМЕЧ(0) + \""));
  }
  void TearDown() override {
    moneyBlanksHook() = keepHook;
    MoneyFile::TearDown();
  }
  // A blank printing one line: the text with its expression parts.
  void writeBlank(const QString& inner) {
    WriteFileWhole(blankPath, cp::toCp1251(QStringLiteral("#X\r\nНАЧАЛО X = \"") + inner + QStringLiteral("\"; КОНЕЦ\r\n")));
  }
  QString bln() const { return globals().DirTemp + QStringLiteral("/account-FormAccount.bln"); }
};

TEST_F(MoneyBlankPrint, TheSelectedOperationPrintsThroughTheRegistersMoneyBlank) {
  TMoneyJournal k;
  TAccountRec r = op(15, 3, 1001, 1, 250, QStringLiteral("аванс за март"));
  k.Accept(r, -1);
  TFormAccount w;
  // The window lives on the stack, so closing it must not delete it.
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  ASSERT_EQ(w.CBoxBlank->count(), 1);  // only the blanks of money operations
  EXPECT_EQ(w.CBoxBlank->itemText(0), QStringLiteral("Приходный ордер"));
  w.SetCurrent(0);
  // Turning to the print page is what prints; the test makes no other call for it.
  w.PCAccount->setCurrentWidget(w.ShPrint);
  EXPECT_TRUE(w.MemoPrintBlank->toPlainText().startsWith(QStringLiteral("Получатель Банк / аванс за март")))
      << w.MemoPrintBlank->toPlainText().toStdString();
  // The same text must also be in the printed file, in code page 1251 and with its line end.
  QFile f(bln());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(cp::fromCp1251(f.readAll()).startsWith(QStringLiteral("Получатель Банк / аванс за март\r\n")));
}

TEST_F(MoneyBlankPrint, AMissingBlankFileIsReportedAndShowsNoEarlierPrint) {
  TMoneyJournal k;
  TAccountRec a = op(14, 3, 1001, 1, 10, QStringLiteral("первая")), b = op(15, 3, 1002, 1, 20, QStringLiteral("вторая"));
  k.Accept(a, -1);
  k.Accept(b, -1);
  TFormAccount w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  w.SetCurrent(0);
  w.PCAccount->setCurrentWidget(w.ShPrint);
  const QString first = w.MemoPrintBlank->toPlainText();
  // Either purpose will do, since the order of the rows is not what is tested.
  ASSERT_TRUE(first.contains(QStringLiteral("первая")) || first.contains(QStringLiteral("вторая")));
  // Removed only after one good print, so that the memo holds a text which could wrongly stay.
  QFile::remove(blankPath);  // the blank's file is gone
  boxes.rec.clear();
  w.SetCurrent(1);
  // The print page is already in front, so choosing it again would signal no change; the print is
  // asked for directly.
  PrintBlank(w);
  EXPECT_FALSE(w.MemoPrintBlank->toPlainText().contains(QStringLiteral("первая")));
  EXPECT_FALSE(w.MemoPrintBlank->toPlainText().contains(QStringLiteral("вторая")));
  EXPECT_FALSE(boxes.rec.journal.isEmpty());  // the operator is told
}

TEST_F(MoneyBlankPrint, EditingTheBlankInTheTextEditorPrintsTheOperationAgain) {
  TMoneyJournal k;
  TAccountRec r = op(15, 3, 1001, 1, 250, QStringLiteral("аванс"));
  k.Accept(r, -1);
  TFormAccount w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  w.SetCurrent(0);
  w.PCAccount->setCurrentWidget(w.ShPrint);
  QString title;
  QTimer answer;
  answer.setInterval(0);
  // trigger() does not return while the editor runs modally, so the timer answers from inside its
  // event loop, trying again until the editor is the active modal window.
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* ed = qobject_cast<print::TEditForm*>(QApplication::activeModalWidget());
    if (!ed) return;
    answer.stop();
    title = ed->windowTitle();
    // The new text leaves the purpose out and starts with another word, so the check on "Ордер:
    // Банк" cannot pass on the earlier print.
    ed->REdit->setPlainText(QStringLiteral("#X\nНАЧАЛО X = \"Ордер: \" + ДОК_ПОЛС(0); КОНЕЦ\n"));
    EXPECT_TRUE(ed->MenuSaveClick());
    ed->close();
  });
  answer.start();
  QAction* edit = memoAction(w, QStringLiteral("Редактирование бланка"));
  ASSERT_NE(edit, nullptr);
  edit->trigger();
  EXPECT_EQ(title, QStringLiteral("Редактирование локального бланка  ") + blankPath);
  EXPECT_TRUE(w.MemoPrintBlank->toPlainText().startsWith(QStringLiteral("Ордер: Банк")))
      << w.MemoPrintBlank->toPlainText().toStdString();

  // The text editor on the printed file, made empty when there is none.
  QFile::remove(bln());
  w.CBoxBlank->clear();  // no blank chosen: nothing is printed anew
  QString opened;
  // Otherwise the first handler would run on the same timeouts and write its text into the file
  // opened now.
  answer.disconnect();
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* ed = qobject_cast<print::TEditForm*>(QApplication::activeModalWidget());
    if (!ed) return;
    answer.stop();
    opened = ed->FName;
    ed->close();
  });
  answer.start();
  memoAction(w, QStringLiteral("Редактор текста"))->trigger();
  // canonicalFilePath is empty for a missing file, so two missing files would compare equal; the
  // next check rules that out.
  EXPECT_EQ(QFileInfo(opened).canonicalFilePath(), QFileInfo(bln()).canonicalFilePath());
  EXPECT_TRUE(QFileInfo::exists(bln()));
}

}  // namespace
}  // namespace lmw::test
