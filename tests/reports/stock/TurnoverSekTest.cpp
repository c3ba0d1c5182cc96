// The statements on the plain sheet over one small store: by sections, of
// returns, of disposals, for a chosen supplier and with long names; their
// texts, grids and windows.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>

#include "common/CodeSets.h"
#include "reports/ReportsFixture.h"
#include "reports/turnover/ObVedomSek.h"
#include "reports/turnover/ui/FormObVedomSek.h"
#include "shell/WindowRegistry.h"
#include "store/FileTable.h"

namespace lmw {
namespace {

using namespace reports;

// Flour is stocked in section 1 and sold from sections 1 and 2; a buyer
// returns two packs of sugar; a supplier (7) and another (8) delivered.
const char* const kTurnoverSekStore = R"({
  "whole": true, "ks": 5,
  "opening": [
    {"model": 3001, "name": "Мука", "ps": 7, "z_c": 10, "p_c": 12, "sek": 1, "kol": {"1": 10}},
    {"model": 3002, "name": "Сахар", "ps": 8, "z_c": 5, "p_c": 6, "sek": 1, "kol": {"1": 3}}
  ],
  "receipts": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 2, "m": 3, "g": 24, "lines": [
      {"nn": 3001, "name": "Мука", "kol": 5, "cz": 10, "cen": 12, "sek": 1, "pst": 7},
      {"nn": 3003, "name": "Пшеничная мука высшего сорта в мешках по 50 кг", "kol": 2.5, "cz": 4, "cen": 6, "sek": 1, "pst": 8}]},
    {"n": 2, "f1": 1, "f2": 1, "h": 1, "d": 3, "m": 3, "g": 24, "lines": [
      {"nn": 3002, "name": "Сахар", "kol": -3, "cz": 5, "cen": 6, "sek": 1, "pst": 8}]}
  ],
  "invoices": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 5, "m": 3, "g": 24, "lines": [
      {"nn": 3001, "name": "Мука", "kol": 3, "cz": 10, "cen": 12, "czg": 15, "sek": 1, "pst": 7},
      {"nn": 3001, "name": "Мука", "kol": 4, "cz": 10, "cen": 12, "czg": 12, "sek": 2, "pst": 7}]},
    {"n": 2, "f1": 1, "f2": 1, "h": 1, "d": 6, "m": 3, "g": 24, "lines": [
      {"nn": 3002, "name": "Сахар", "kol": -2, "cz": 5, "cen": 6, "czg": 7, "sek": 1, "pst": 8}]},
    {"n": 3, "f1": 1, "f2": 1, "h": 1, "d": 1, "m": 4, "g": 24, "lines": [
      {"nn": 3002, "name": "Сахар", "kol": -9, "cz": 5, "cen": 6, "czg": 7, "sek": 1, "pst": 8}]}
  ]
})";

struct TurnoverSekEnv {
  test::ReportEnv env;
  QTemporaryDir dir;
  TurnoverSekEnv() {
    globals().KSMax = 5;
    AssignFileNames();
    test::writeFile(dir.filePath("s.json"), QByteArray(kTurnoverSekStore));
    test::runFixture({test::reportFixture("store.py"), globals().DirBase, dir.filePath("s.json")});
    TParamRec& p = ParamRec();
    p.db = 1, p.mb = 3, p.gb = 24;
    p.de = 1, p.me = 4, p.ge = 24;
    SetRepAccount(p, 1, Set100{});
  }
};

// The first line that starts with the text, or an empty one.
QString turnoverSekLineWith(const QStringList& lines, const QString& start) {
  for (const QString& l : lines)
    if (l.startsWith(start)) return l;
  return {};
}

TEST(TurnoverSek, SectionsSplitTheRowsAndOneSectionPrintsAlone) {
  TurnoverSekEnv e;
  TObVedomDivSek v;
  v.CBoxZC = false;
  v.Work();
  EXPECT_EQ(v.PrintFN, QStringLiteral("obved3-FormRepObVedomDivSek.txt"));
  // Header line 1: "Сек.", the 18-character name heading right-aligned in 30.
  EXPECT_TRUE(turnoverSekLineWith(v.MemoPrint, QStringLiteral("Сек."))
                  .startsWith(QStringLiteral("Сек.") + QString(12, ' ') + QStringLiteral("Наименование      ") +
                              QStringLiteral("  Нач.ост.")));
  // Section 1 holds the stock, section 2 the sale from it: closing -4.
  const QString s1 = turnoverSekLineWith(v.MemoPrint, QStringLiteral("  1 Мука"));
  const QString s2 = turnoverSekLineWith(v.MemoPrint, QStringLiteral("  2 Мука"));
  ASSERT_FALSE(s1.isEmpty());
  ASSERT_FALSE(s2.isEmpty());
  EXPECT_EQ(s2.mid(4 + 30), ObQ(0) + ObQ(0) + ObQ(4) + ObQ(-4));
  EXPECT_EQ(s1.mid(4 + 30), ObQ(10) + ObQ(5) + ObQ(3) + ObQ(12));
  // A fractional quantity prints with two decimals, a zero as "- ".
  EXPECT_TRUE(turnoverSekLineWith(v.MemoPrint, QStringLiteral("  1 Пшеничная")).contains(QStringLiteral("      2.50")));
  EXPECT_EQ(v.StGrid.cols, 17);
  EXPECT_EQ(v.StGrid.cell(0, 2), QStringLiteral("  1"));

  TObVedomDivSek only2;
  only2.CBoxZC = false;
  only2.EdSek = QStringLiteral("2");
  only2.Work();
  EXPECT_TRUE(only2.MemoPrint.contains(QStringLiteral(" только секция номер 2")));
  EXPECT_TRUE(turnoverSekLineWith(only2.MemoPrint, QStringLiteral("  1 ")).isEmpty());
  // The totals cover section 2 alone; the grid has its row on top, then blanks.
  const int tot = int(only2.MemoPrint.size()) - 3;
  EXPECT_EQ(only2.MemoPrint[tot], QString(4 + 30, ' ') + ObQT(0) + ObQT(0) + ObQT(4) + ObQT(-4));
  EXPECT_EQ(only2.StGrid.cell(0, 2), QStringLiteral("  2"));
  EXPECT_TRUE(only2.StGrid.cell(0, 3).isEmpty());
}

TEST(TurnoverSek, ReturnsListOnlyNegativeLinesOfThePeriod) {
  TurnoverSekEnv e;
  TObVedomReturn v;
  v.CBoxZC = true;
  v.Work();
  const QString sugar = turnoverSekLineWith(v.MemoPrint, QStringLiteral("  1 Сахар"));
  ASSERT_FALSE(sugar.isEmpty());
  // Receipts -3 at 5, disposals -2 at the sale price 7; the return on the
  // end day is not in the period; revaluation -2 × (7 - 6).
  EXPECT_EQ(sugar.mid(34), ObQ(-3) + ObS(-15) + ObQ(-2) + ObS(-10) + ObS(0));
  EXPECT_TRUE(turnoverSekLineWith(v.MemoPrint, QStringLiteral("  1 Мука")).isEmpty());
  EXPECT_EQ(v.StGrid.rows, 0);  // a printed view only
}

TEST(TurnoverSek, DisposalsShowProfitAndLeaveASectionOut) {
  TurnoverSekEnv e;
  TRVed01 v;
  v.EdSekDel = QStringLiteral("2");
  v.Work();
  EXPECT_EQ(v.PrintFN, QStringLiteral("ved_01-FormRVed01.txt"));
  EXPECT_TRUE(v.MemoPrint.contains(QStringLiteral(" кроме секции номер 2")));
  EXPECT_FALSE(v.MemoPrint.contains(QStringLiteral(" только секция номер 2")));
  const QString flour = turnoverSekLineWith(v.MemoPrint, QStringLiteral("  1 Мука"));
  ASSERT_FALSE(flour.isEmpty());
  EXPECT_EQ(flour.mid(4 + 60), ObQ(3) + ObS(30) + ObS(45) + ObS(15));
  EXPECT_TRUE(turnoverSekLineWith(v.MemoPrint, QStringLiteral("  2 Мука")).isEmpty());
  // Goods with stock and no disposal are not printed.
  EXPECT_TRUE(turnoverSekLineWith(v.MemoPrint, QStringLiteral("  1 Пшеничная")).isEmpty());

  TRVed01 none;
  none.EdSek = none.EdSekDel = QStringLiteral("2");
  none.Work();
  const int tot = int(none.MemoPrint.size()) - 3;
  EXPECT_EQ(none.MemoPrint[tot], QString(64, ' ') + ObQT(0) + ObST(0) + ObST(0) + ObST(0));
}

TEST(TurnoverSek, AChosenSupplierKeepsItsGoodsLines) {
  TurnoverSekEnv e;
  ParamRec().k = 8;
  TObVedomSelPst v;
  v.Work();
  const QString text = v.MemoPrint.join('\n');
  EXPECT_TRUE(text.contains(QStringLiteral(" только товары поставщика ")));
  EXPECT_TRUE(text.contains(QStringLiteral(" /8/.")));
  EXPECT_TRUE(text.contains(QStringLiteral("Сахар")));
  EXPECT_FALSE(text.contains(QStringLiteral("Мука_")));  // supplier 7's goods
  ParamRec().k = -1;
}

TEST(TurnoverSek, LongNamesPrintWholeWithTheSwitch) {
  TurnoverSekEnv e;
  const QString name = QStringLiteral("Пшеничная мука высшего сорта в мешках по 50 кг");
  TObVedomLong shortNames;
  shortNames.Work();
  EXPECT_FALSE(turnoverSekLineWith(shortNames.MemoPrint, name.left(30)).isEmpty());
  EXPECT_TRUE(turnoverSekLineWith(shortNames.MemoPrint, name).isEmpty());
  TObVedomLong longNames;
  longNames.CBoxLongName = true;
  longNames.Work();
  const QString row = turnoverSekLineWith(longNames.MemoPrint, name);
  ASSERT_FALSE(row.isEmpty());
  EXPECT_EQ(row.left(60), name + QString(60 - name.size(), '_'));
  // Zeros print as numbers here, sums always with two decimals.
  EXPECT_EQ(row.mid(60, 10 + 11), ObN(0) + ObM(0));
  EXPECT_EQ(ObM(150), QStringLiteral("     150.00"));
  EXPECT_EQ(ObS(150), QStringLiteral("        150"));
  EXPECT_EQ(longNames.StGrid.cols, 16);
}

TEST(TurnoverSek, EveryWindowOpensFromTheRegistryAndRunsOnLeavingTheConditions) {
  TurnoverSekEnv e;
  shell::WindowRegistry reg;
  registerTurnoverWindows(reg);
  for (const char* cls : {"TFormRepObVedomLong", "TFormRepObVedomDivSek", "TFormRepObVedomReturn", "TFormRVed01",
                          "TFormRepObVedomSelPst"}) {
    SCOPED_TRACE(cls);
    shell::WindowRequest req;
    req.className = QString::fromLatin1(cls);
    QObject* o = reg.create(req);
    auto* w = qobject_cast<TFormRepObVedom*>(o);
    ASSERT_TRUE(w);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    w->PCReport->setCurrentWidget(w->SheetPrint);  // leaving the conditions runs the report
    EXPECT_FALSE(w->MemoPrint->toPlainText().isEmpty());
    EXPECT_TRUE(w->Ved->PrintFN.endsWith(w->objectName() + QStringLiteral(".txt")));
    delete w;
  }
}

}  // namespace
}  // namespace lmw
