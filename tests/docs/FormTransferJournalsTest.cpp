// The transfer journals and the wholesale window, offscreen: opened from
// their menu items, a document shown from the journal, the defects journal's
// list and split, the wholesale window's new document and the Excel export
// read back by openpyxl.
#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QJsonArray>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "DocsFixture.h"
#include "TransferFixture.h"
#include "base/Dates.h"
#include "common/StGCollect.h"
#include "common/ui/grids/StGGrid.h"
#include "docs/transfers/ui/FormMagReject.h"
#include "docs/transfers/ui/FormMagVnk.h"
#include "docs/transfers/ui/FormVNkl.h"
#include "model/docs/NkElem.h"
#include "platform/PyCheck.h"
#include "platform/office/Handover.h"
#include "shell/menu/MainMenu.h"
#include "shell/WindowRegistry.h"
#include "store/records/RecordsPrices.h"
#include "store/TypedFile.h"
#include "support/TestUtil.h"

namespace lmw::test {

// Exercises the transfer journals and the transfer window against files written beforehand, then
// reads those files, the widgets or the exported workbook to see what the commands did. Windows
// opened through the menu are recorded by the show hook and deleted in TearDown; the last two
// window tests build theirs on the stack instead. Dialogs, message boxes and the program that
// would open an export are replaced by hooks or recorders, so that the commands run to their end
// unattended. The clock is fixed because the journal's period depends on the current date.
class FormTransferJournals : public DocsFile {
 protected:
  shell::WindowRegistry reg;
  QWidget mainWin;
  std::vector<QPointer<QObject>> shown;

  void SetUp() override {
    DocsFile::SetUp();
    // With today at 5 March 2024 the journal opens on 1 February to 1 April, from the first of the
    // previous month to the first of the next.
    time.clock.set(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    // Deliberately not 0 and 1, so the wholesale test can tell its own fixed accounts from these
    // defaults.
    globals().DefShSkl = 3;
    globals().DefShSkl2 = 4;
    source.add(1, QStringLiteral("Магазин"));
    // The print and list texts are written here, so the folder must exist before a window makes
    // one.
    QDir().mkpath(globals().DirTemp);
    writeGoods({{1012, QStringLiteral("Пиво"), 100, 55.5}});
    registerTransferWindows(reg);
  }
  void TearDown() override {
    for (auto& w : shown)
      if (w) delete w.data();
    DocsFile::TearDown();
  }
  // The menu is a local that lives only for the click, while the action belongs to mainWin and the
  // window is kept in shown. Every right is granted, so no item is refused.
  QObject* openFromMenu(const QString& name, const QString& caption) {
    shell::MenuHooks h;
    h.right = [](int) { return true; };
    h.show = [this](QObject* w, bool) {
      shown.push_back(w);
      static_cast<QWidget*>(w)->show();
    };
    shell::TMainMenu menu(&mainWin, reg, std::move(h));
    auto* a = new QAction(caption, &mainWin);
    a->setObjectName(name);
    menu.Actions()[a->objectName()] = a;
    menu.Click(name, a);
    return shown.empty() ? nullptr : shown.back().data();
  }
  // f1 is the posted flag, which later decides whether the journal lets the document be marked for
  // deletion.
  void writeVnk(int32_t n, int day, bool f1) {
    appendStoredTransfer(n, day, 3, f1, {line(1012, QStringLiteral("Пиво"), 2, 55.5)});
  }
};

TEST_F(FormTransferJournals, JournalOpensFromTheMenuAndShowsTheChosenDocument) {
  writeVnk(1, 2, true);
  writeVnk(2, 4, false);
  auto* w = dynamic_cast<TFormMagVnk*>(
      openFromMenu(QStringLiteral("MenuMagVnk"), QStringLiteral("Журнал внутренних накладных")));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->DTPBegin->date(), QDate(2024, 2, 1));
  EXPECT_EQ(w->DTPEnd->date(), QDate(2024, 4, 1));
  ASSERT_EQ(w->Mag.Rows.size(), 2u);
  EXPECT_EQ(w->StGEdit->Count(), 2);
  // Rows count from zero, so this chooses the second document, number 2.
  w->MoveTo(1);
  int shownNumber = 0;
  // ShowDocument is a static hook that outlives the window and the test. Replacing it keeps the
  // document from opening modally, which would block here; it captures a local by reference, so it
  // must be replaced again before the test returns.
  TFormMagVnk::ShowDocument() = [&](QWidget* doc) {
    auto* v = dynamic_cast<TFormVNkl*>(doc);
    ASSERT_NE(v, nullptr);
    shownNumber = v->VNkl().zv.n();
  };
  w->MenuVideoDoc->trigger();
  EXPECT_EQ(shownNumber, 2);
  // Marking the unposted one and storing negates its number in place.
  w->MenuDel->trigger();
  w->MoveTo(0);
  w->MenuDel->trigger();  // posted: nothing
  EXPECT_FALSE(w->Mag.Rows[0].FlagDel);
  // Storing is what writes the marks: the file still holds two records, the second now with number
  // -2 and the posted first one untouched.
  EXPECT_TRUE(w->BSaveClick());
  TypedFile<Vdok_1> hz(fileTable().vz_a);
  hz.open();
  EXPECT_EQ(hz.count(), 2);
  EXPECT_EQ(hz.read(1).n(), -2);
  EXPECT_EQ(hz.read(0).n(), 1);
  hz.close();
  // Puts back a modal hook, so that later tests do not call the lambda holding the dead
  // shownNumber.
  TFormMagVnk::ShowDocument() = [](QWidget* doc) {
    if (auto* f = dynamic_cast<TFormFundament*>(doc)) f->ShowModal();
  };
}

TEST_F(FormTransferJournals, DefectsJournalOpensListsAndSplits) {
  {
    // The block writes and closes the defects file before the window opens, because the journal
    // reads its list from it.
    TypedFile<TRecReject> f(fileTable().mreject);
    f.rewrite();
    TRecReject r;
    r.setInd(0);
    r.setDocDat(EncodeDateSafe(2, 3, 24));
    r.setDocNom(5);
    r.setKlCode(1001);
    r.setName(QStringLiteral("Вода"));
    r.setKol(10);
    r.setRCen(3);
    r.setDocT(1);
    f.write(0, r);
    f.close();
  }
  auto* w = dynamic_cast<TFormMagReject*>(openFromMenu(QStringLiteral("MenuMagReject"), QStringLiteral("Журнал учета брака")));
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral("Журнал учета брака")));
  ASSERT_EQ(w->StGList->rowCount(), 1);
  EXPECT_EQ(w->StGList->item(0, 4)->text(), QStringLiteral("Вода"));
  // One position of quantity 10 at price 3 gives 30.00.
  EXPECT_EQ(w->LabSum1->text(), QStringLiteral("Сумма брака по выбранным позициям      30.00"));
  w->StGList->setCurrentCell(0, 4);
  // Stands in for the quantity dialog: the text is the answer and true means it was accepted.
  // Splitting 3 off the 10 turns the one row into two.
  w->AskQuantity = [](QString& t) {
    t = QStringLiteral("3");
    return true;
  };
  w->DivPosition();
  ASSERT_EQ(w->StGList->rowCount(), 2);
  // The double click handler is given only the column, so the row has to be made current first.
  w->StGList->setCurrentCell(0, 11);
  w->StGListDblClick(11);
  EXPECT_EQ(w->StGList->item(0, 11)->text(), QStringLiteral("Исполнено"));
  // Turning to the second page is what writes the list's text file.
  w->PCAccount->setCurrentIndex(1);
  EXPECT_TRUE(QFile::exists(TRejectJournal::ListTextPath()));
}

TEST_F(FormTransferJournals, WholesaleWindowStartsFromAccountsZeroAndOne) {
  // Must be set before the window opens, as the caption, the columns and the starting accounts all
  // follow it.
  globals().FlagUseFastOpt = true;
  auto* w = dynamic_cast<TFormVNkl*>(
      openFromMenu(QStringLiteral("MenuVNklad"), QStringLiteral("Внутренние накладные и акты переоценки")));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("07 Внутренние накладные и акты переоценки"));
  QTest::keyClick(w, Qt::Key_F1);
  TVNkl& v = w->VNkl();
  ASSERT_TRUE(v.FEdit);
  // The new document takes 0 and 1, not the defaults 3 and 4 from SetUp.
  EXPECT_EQ(v.zv.hi(), 0);
  EXPECT_EQ(v.zv.hp(), 1);
  EXPECT_EQ(w->StGBaza->ColCount(), 12);
  // Columns count from zero, so 11 is the last of the twelve.
  EXPECT_EQ(w->StGBaza->Cells(11, 0), QStringLiteral("Поставщик"));
}

TEST_F(FormTransferJournals, ExcelExportReadByOpenpyxl) {
  // While this object lives, files to be opened are noted in its journal instead of being handed
  // to another program; the noted path is then passed to Python.
  office::ScopedJournalLauncher launched;
  TFormVNkl w(nullptr);
  TVNkl& v = w.VNkl();
  v.zv.setN(8);
  v.zv.setD(5);
  v.zv.setM(3);
  v.zv.setG(24);
  // Three lines fill sheet rows 7 to 9 under the bold heading in row 6, which puts the bold total
  // in row 11. Another line count would move the total and break the check on b11.
  for (int i = 0; i < 3; ++i) {
    addLine(v, line(1012, QStringLiteral("Пиво %1").arg(i + 1), i + 1, 10));
  }
  w.MenuExpExcelClick();
  ASSERT_EQ(launched.journal.opened.size(), 1);
  const auto j = runPythonJson(QStringLiteral(R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
c = ws.cell
print(json.dumps({'a1': c(1, 1).value, 'b11': c(11, 2).value, 'bold6': c(6, 2).font.b, 'bold11': c(11, 2).font.b,
                  'b7': c(7, 2).value, 'plain7': bool(c(7, 2).font.b), 'wB': ws.column_dimensions['B'].width}))
)"),
                               {launched.journal.opened[0]});
  const QJsonObject o = j.object();
  EXPECT_EQ(o[QStringLiteral("a1")].toString(), QStringLiteral("Накладная(В) N 8 от 05.03.24"));
  EXPECT_EQ(o[QStringLiteral("b11")].toString(), QStringLiteral("Итого"));
  EXPECT_TRUE(o[QStringLiteral("bold6")].toBool());
  EXPECT_TRUE(o[QStringLiteral("bold11")].toBool());
  EXPECT_EQ(o[QStringLiteral("b7")].toString(), QStringLiteral("Пиво 1"));
  EXPECT_FALSE(o[QStringLiteral("plain7")].toBool());
  EXPECT_GT(o[QStringLiteral("wB")].toDouble(), 30);
}

TEST_F(FormTransferJournals, TransferWindowButtonsAndMenusReachTheirCommands) {
  TFormVNkl w(nullptr);
  TVNkl& v = w.VNkl();
  v.zv.setN(9);
  v.zv.setD(5);
  v.zv.setM(3);
  v.zv.setG(24);
  v.zv.setF1(true);
  addLine(v, line(1012, QStringLiteral("Пиво"), 2, 55.5));
  // The answer is queued before the click, because the click runs the command, with its question,
  // before it returns.
  boxes.rec.queueAnswer(MsgResult::Yes);
  ASSERT_NE(w.SButReject, nullptr);
  EXPECT_EQ(w.SButReject->text(), QStringLiteral("Б"));
  w.SButReject->click();
  TypedFile<TRecReject> f(fileTable().mreject);
  f.open();
  // The document has one line, so one defect record is expected.
  EXPECT_EQ(f.count(), 1);
  f.close();
  // The lines' menu puts the lines into the price-tag list.
  QAction* tags = w.MenuAction(QStringLiteral("Добавить все строки в печать ценников"));
  ASSERT_NE(tags, nullptr);
  tags->trigger();
  TypedFile<TListCen> l(fileTable().lcen);
  l.open();
  EXPECT_EQ(l.count(), 1);
  l.close();
  // The print page shows the text view with the boxes' columns.
  ASSERT_FALSE(w.CBoxUC->isChecked());
  w.CBoxUC->click();
  EXPECT_TRUE(w.MemoDoc->toPlainText().contains(QStringLiteral("Учет.цена")));
  // A print file that cannot be written: said, and the page keeps its text.
  const QString shownText = w.MemoDoc->toPlainText();
  // Pointing the temporary folder at a path that does not exist makes the next print file fail to
  // open.
  globals().DirTemp = globals().DirTemp + QStringLiteral("/missing/folder");
  // Emptied so that the last box in the journal can only come from the click below.
  boxes.rec.clear();
  w.CBoxUC->click();
  EXPECT_EQ(w.MemoDoc->toPlainText(), shownText);
  ASSERT_FALSE(boxes.rec.journal.isEmpty());
  EXPECT_EQ(boxes.rec.journal.back().icon, MsgIcon::Error);
  ASSERT_NE(w.MenuAction(QStringLiteral("Сохранить по штрих-кодам в файле(без зак.цен)")), nullptr);
  ASSERT_NE(w.MenuAction(QStringLiteral("Ввести на основании минимального остатка")), nullptr);
}

}  // namespace lmw::test
