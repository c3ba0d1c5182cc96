// The dynamics of goods movement for three marked accounts over a store
// worked out by hand: the start stock built forward, receipts up to the
// receipt end date, the last receipt, transfers and acts before the start,
// the share capped at 100, empty rows dropped; the view filter, the sort
// commands, the second text; the window with its filter window; too many
// or too high marked accounts stop the run.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include "common/CodeSets.h"
#include "reports/ReportsFixture.h"
#include "reports/turnover/TurnoverText.h"
#include "reports/framework/RepConditions.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/turnover/RepDMT.h"
#include "reports/turnover/ui/FormObVedomSek.h"
#include "reports/turnover/ui/FormRepDMT.h"
#include "shell/WindowRegistry.h"
#include "store/FileTable.h"

namespace lmw {
namespace {

using namespace reports;

// Checks the report at three levels over one store: the run object with its printed text, the
// filtered and sorted view in StGSelRep, and the window that drives both. RepDMTEnv writes the
// store and sets the period from 5 March to 1 April 2024 with the marked accounts, all in shared
// state that Work() depends on. Work() must come first, since VideoSel, SortSel and PrintSel act
// on the rows it has made. Documents dated 1 to 3 March lie before the period on purpose: they
// reach the report only through the start stock.
const char* const kRepDMTStore = R"({
  "whole": true, "ks": 5,
  "opening": [
    {"model": 7001, "name": "Бумага", "s": 1, "kol": {"1": 10, "2": 4}},
    {"model": 7002, "name": "Клей", "s": 2, "kol": {}}
  ],
  "receipts": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 1, "m": 3, "g": 24, "lines": [{"nn": 7001, "name": "Бумага", "s": 1, "kol": 5}]},
    {"n": 2, "f1": 1, "f2": 1, "h": 1, "d": 10, "m": 3, "g": 24, "lines": [{"nn": 7001, "name": "Бумага", "s": 1, "kol": 6}]},
    {"n": 3, "f1": 1, "f2": 1, "h": 1, "d": 25, "m": 3, "g": 24, "lines": [{"nn": 7001, "name": "Бумага", "s": 1, "kol": 2}]},
    {"n": 4, "f1": 1, "f2": 1, "h": 1, "d": 1, "m": 4, "g": 24, "lines": [{"nn": 7001, "name": "Бумага", "s": 1, "kol": 50}]},
    {"n": 5, "f1": 1, "f2": 1, "h": 3, "d": 10, "m": 3, "g": 24, "lines": [{"nn": 7003, "name": "Ручка", "s": 2, "kol": 8}]}
  ],
  "transfers": [
    {"n": 1, "f1": 1, "f2": 1, "hi": 1, "hp": 2, "d": 12, "m": 3, "g": 24, "lines": [{"nn": 7001, "name": "Бумага", "s": 1, "kol": 3}]},
    {"n": 2, "f1": 1, "f2": 1, "hi": 1, "hp": 2, "d": 2, "m": 3, "g": 24, "lines": [{"nn": 7001, "name": "Бумага", "s": 1, "kol": 1}]}
  ],
  "works": [
    {"n": 1, "f1": 1, "f2": 1, "hi": 3, "hp": 3, "d": 2, "m": 3, "g": 24,
     "product": {"nn": 7004, "name": "Набор", "s": 2, "kol": 5}, "lines": [{"nn": 7003, "name": "Ручка", "s": 2, "kol": 1}]}
  ],
  "invoices": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 3, "m": 3, "g": 24, "lines": [{"nn": 7001, "name": "Бумага", "s": 1, "kol": 2}]},
    {"n": 2, "f1": 1, "f2": 1, "h": 1, "d": 6, "m": 3, "g": 24, "lines": [{"nn": 7001, "name": "Бумага", "s": 1, "kol": 4}]},
    {"n": 3, "f1": 1, "f2": 1, "h": 2, "d": 28, "m": 3, "g": 24, "lines": [{"nn": 7001, "name": "Бумага", "s": 1, "kol": 20}]},
    {"n": 4, "f1": 1, "f2": 1, "h": 3, "d": 15, "m": 3, "g": 24, "lines": [{"nn": 7003, "name": "Ручка", "s": 2, "kol": 2}]}
  ]
})";

struct RepDMTEnv {
  test::ReportEnv env;
  QTemporaryDir dir;
  // The marked accounts each get their own group of columns. An empty list leaves account 1, the
  // chosen one, as the only group.
  explicit RepDMTEnv(std::initializer_list<int> marked = {1, 2, 3}) {
    globals().KSMax = 5;
    AssignFileNames();
    test::writeStockStore(dir, "dmt.json", kRepDMTStore);
    TParamRec& p = ParamRec();
    p.db = 5, p.mb = 3, p.gb = 24;
    p.de = 1, p.me = 4, p.ge = 24;
    SetRepAccount(p, 1, codeSetOf<Set100>(marked));
  }
};

QStringList text(const QString& name) { return test::reportLines(name); }

// Unlike the turnover statement, the name is padded on the right here. The columns are copied into
// the result, so a caller may pass the bytes of a temporary that lives only until the end of the
// call's full expression.
QString repDMTLine(const char* code, const QString& name, const char* cols) {
  return QString::fromLatin1(code) + name.leftJustified(50) + QString::fromLatin1(cols);
}

// The group of an account without figures: four columns of 9 characters, 36 in all.
const char* const kZero = "        0        0        0     0.00";

// Account 1 starts with 10 + 5 - 1 - 2 = 12 of paper and receives 6; the 2 units of 25 March come
// after date_pr. Its share is 4 / (12 + 6) = 22.22 percent. Account 2 starts with 4 + 1 = 5,
// receives 3 by transfer and sells 20, which would be 250 percent and is cut to 100. On account 3
// the act of 2 March uses up one pen and makes 5 sets, so the pen starts at -1 and its share is 2
// / (8 - 1) = 28.57.
TEST(RepDMT, ThreeMarkedAccounts) {
  RepDMTEnv e;
  TRepDMTRun v;
  v.date_pr = EncodeDateSafe(20, 3, 24);
  v.Work();
  const QStringList m = text(QStringLiteral("rep_dmt-FormRepDMT.txt"));
  QString head = QStringLiteral("   Код ") + QStringLiteral("Наименование         ").rightJustified(50);
  for (int i = 0; i < 3; ++i) head += QStringLiteral("  Остаток   Приход  Продажа % продаж");
  const QStringList want = {
      QString(),
      QStringLiteral(" Динамика движения товаров  с 05.03.24 по 01.04.24."),
      QStringLiteral(" по учетным счетам "),
      QStringLiteral("  /1/"),
      QStringLiteral("  /2/"),
      QStringLiteral("  /3/"),
      QString(),
      head,
      QString(),
      repDMTLine("  7001 ", QStringLiteral("Бумага"),
           "       12        6        4    22.22        5        3       20   100.00        0        0        0     0.00"),
      repDMTLine("  7003 ", QStringLiteral("Ручка"), (QString(kZero) + kZero + "       -1        8        2    28.57").toLatin1().constData()),
      repDMTLine("  7004 ", QStringLiteral("Набор"), (QString(kZero) + kZero + "        5        0        0     0.00").toLatin1().constData()),
      QString(),
      QString()};
  ASSERT_EQ(m.size(), want.size() + 1);
  EXPECT_EQ(m.mid(1).join('\n').toStdString(), want.join('\n').toStdString());
  // The view: the last receipt after the receipt end date still counts.
  ASSERT_EQ(v.StGSelRep.size(), 3u);
  // CellText takes the column first, then the row. After code and name each account has six
  // columns: 2 to 7 for account 1, 8 to 13 for account 2, 14 to 19 for account 3, the last two
  // being the quantity and the date of the last receipt.
  EXPECT_EQ(v.CellText(6, 0).trimmed(), QStringLiteral("2"));
  EXPECT_EQ(v.CellText(7, 0), QStringLiteral("25.03.24"));
  // A transfer into the account counts as a receipt, so account 2 shows the 3 units of 12 March.
  EXPECT_EQ(v.CellText(12, 0).trimmed(), QStringLiteral("3"));
  EXPECT_EQ(v.CellText(13, 0), QStringLiteral("12.03.24"));
  EXPECT_EQ(v.CellText(19, 0), QStringLiteral("- "));
  EXPECT_EQ(v.CellText(5, 1), QStringLiteral("- ").rightJustified(10));
}

TEST(RepDMT, FilterSortAndSecondText) {
  RepDMTEnv e;
  TRepDMTRun v;
  v.Work();
  auto codes = [&] {
    QStringList c;
    for (const TRepDMT& r : v.StGSelRep) c << QString::number(int(r.NN));
    return c.join(' ').toStdString();
  };
  EXPECT_EQ(codes(), "7001 7004 7003");  // by name
  v.SortSel(8, 1);                        // start stock of account 2, ascending; ties go first
  EXPECT_EQ(codes(), "7004 7003 7001");
  v.SortSel(4, -1);  // sales of account 1, descending
  // Only the first code is compared: the other two goods both have no sales on account 1, and
  // their order is not fixed here.
  EXPECT_EQ(codes().substr(0, 4), "7001");
  v.FRec.FUse = true;
  // Paper has shares of 22.22, 100 and 0, so account 2 alone keeps it in the view.
  v.FRec.KOb.Min = 50;
  v.VideoSel();
  EXPECT_EQ(codes(), "7001");  // one account's share in the interval is enough
  v.FRec.KOb = TInt{};
  v.FRec.GrSet = {2};
  // Each call selects from all the rows of the run, not from the last view: goods 7004 and 7003
  // come back although the filter before had dropped them.
  v.VideoSel();
  EXPECT_EQ(codes(), "7004 7003");
  v.FRec.GrSet.clear();
  // The name filter finds a piece inside the name, here the middle of the pen's.
  v.FRec.Name = QStringLiteral("учк");
  v.VideoSel();
  EXPECT_EQ(codes(), "7003");
  v.PrintSel();
  const QStringList m = text(QStringLiteral("rep_dmt2.txt"));
  // The frame takes 12 lines, as in the first text, so 13 means that only the filtered row was
  // printed.
  ASSERT_EQ(m.size(), 13);
  // The second text shortens the name to 40 characters and gives two columns for each account,
  // receipts and sales: 8 and 2 for account 3.
  EXPECT_EQ(m[10], QStringLiteral("  7003 ") + QStringLiteral("Ручка").leftJustified(40) +
                       QStringLiteral("        0        0        0        0        8        2"));
}

TEST(RepDMT, TooManyOrTooHighMarkedAccountsStopTheRun) {
  {
    RepDMTEnv e;
    // Raised after the environment is built, because its constructor sets the count to 5.
    globals().KSMax = 20;
    SetRepAccount(ParamRec(), 1, codeSetOf<Set100>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    TRepDMTRun v;
    EXPECT_THROW(v.Work(), std::runtime_error);
    // The exception must not leave the store locked, or later work on the files would find the
    // lock still held.
    EXPECT_EQ(flatStoreLockDepth(), 0);
  }
  {
    RepDMTEnv e;
    globals().KSMax = 103;
    SetRepAccount(ParamRec(), 1, codeSetOf<Set100>({1, 101}));
    TRepDMTRun v;
    EXPECT_THROW(v.Work(), std::runtime_error);
  }
  {
    // No account marked: one group for the chosen account.
    RepDMTEnv e({});
    TRepDMTRun v;
    v.Work();
    const QStringList m = text(v.PrintFN);
    ASSERT_GE(m.size(), 9);
    EXPECT_EQ(m[3], QStringLiteral(" по учетному счету /1/"));
    // The heading line is 7 characters of code, 50 of name and one group of 36.
    EXPECT_EQ(m[5].size(), 7 + 50 + 36);
  }
}

TEST(RepDMT, WindowFilterWindowAndSortCommands) {
  RepDMTEnv e;
  shell::WindowRegistry reg;
  registerTurnoverWindows(reg);
  std::unique_ptr<QObject> o(reg.create({QStringLiteral("TFormRepDMT"), 19, QString(), nullptr, {}}));
  auto* w = qobject_cast<TFormRepDMT*>(o.get());
  ASSERT_NE(w, nullptr);
  w->show();
  EXPECT_EQ(w->MEDataEPr->text(), QStringLiteral("01.04.24"));
  w->ButtonWork->click();
  EXPECT_TRUE(e.env.boxes.rec.journal.isEmpty()) << e.env.boxes.rec.journal.value(0).text.toStdString();
  ASSERT_EQ(w->StGSelRep->rowCount(), 3);
  EXPECT_EQ(w->StGSelRep->columnCount(), 2 + 18);
  // The filter window: "Применить" with a lower bound.
  w->execFilter = [](TFormFilter2& f) {
    EXPECT_FALSE(f.CBoxUse->isChecked());
    f.CBoxUse->click();
    f.Edit11->setText(QStringLiteral("50,0"));
    f.Edit12->setText(QStringLiteral("x"));
    f.BBRun->click();
    // Text that is no number is cleared from the field, and the upper bound then stays at 1.7e38,
    // in effect open. The lower bound accepts a decimal comma.
    EXPECT_TRUE(f.Edit12->text().isEmpty());
    return f.result();
  };
  w->MenuFilterClick();
  EXPECT_EQ(w->StGSelRep->rowCount(), 1);
  EXPECT_EQ(w->Rep->FRec.KOb.Min, 50);
  EXPECT_EQ(w->Rep->FRec.KOb.Max, 1.7e38);
  // Closed by its frame with the box off: the filter is off, the grid stays.
  w->execFilter = [](TFormFilter2& f) {
    f.CBoxUse->click();
    f.reject();
    return f.result();
  };
  w->MenuFilterClick();
  EXPECT_FALSE(w->Rep->FRec.FUse);
  EXPECT_EQ(w->StGSelRep->rowCount(), 1);
  // Opening the sort menu brings the tick of its filter entry in line with the filter, which was
  // just switched off.
  w->PMenuSortPopup();
  EXPECT_FALSE(w->MenuFilter->isChecked());
  w->ButtonWork->click();
  EXPECT_EQ(w->StGSelRep->rowCount(), 3);
  // The sort commands take their column from the current cell. Column 8 is the start stock of
  // account 2, where paper has 5 and the others 0, so paper goes last when ascending and first
  // when descending.
  w->StGSelRep->setCurrentCell(0, 8);
  w->MenuSort01->trigger();
  EXPECT_EQ(w->StGSelRep->item(0, 1)->text().trimmed(), QStringLiteral("Набор"));
  w->MenuSort02->trigger();
  EXPECT_EQ(w->StGSelRep->item(0, 1)->text().trimmed(), QStringLiteral("Бумага"));
  // Leaving the grid page writes the second text.
  w->PCReport->setCurrentWidget(w->SheetSel);
  // The handler is called with the page to come while the grid page is still the current one.
  w->PCReportChanging(w->PCReport->indexOf(w->SheetPrint2));
  EXPECT_TRUE(w->MemoPrint2->toPlainText().contains(QStringLiteral("Ручка")));
}

}  // namespace
}  // namespace lmw
