// The disposal statement with closing stock over a store worked out by
// hand: the opening stock of one account or all, receipts, transfers in
// and out (none with all accounts, none to itself), a work act's materials
// and product, sales before the start and on the end day, the three
// orders with the group subtotals; the window from its menu class.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include "reports/ReportsFixture.h"
#include "reports/turnover/TurnoverText.h"
#include "reports/framework/RepConditions.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/turnover/SaleVed.h"
#include "reports/turnover/ui/FormObVedomSek.h"
#include "reports/turnover/ui/FormRepSaleVed.h"
#include "shell/WindowRegistry.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"

namespace lmw {
namespace {

using namespace reports;

// Dates are held as d, m and g. A transfer moves stock from account hi to account hp: transfer 3
// names one account on both sides and transfer 4 runs between accounts 3 and 4, so neither may
// change account 1. Receipt 3 and invoice 4 fall on 01.04.24, the end day of the period, with
// quantities of 50 and 100 that would stand out if they were counted. Model 7003 has stock but no
// sale, so it must not get a line.
const char* const kSaleVedStore = R"({
  "whole": true, "ks": 5,
  "opening": [
    {"model": 7001, "name": "Бумага", "s": 1, "kol": {"1": 10, "2": 4}},
    {"model": 7002, "name": "Клей", "s": 2, "kol": {"1": 5}},
    {"model": 7003, "name": "Скрепки", "s": 1, "kol": {"1": 7}}
  ],
  "receipts": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 1, "m": 3, "g": 24, "lines": [{"nn": 7001, "name": "Бумага", "s": 1, "kol": 20}]},
    {"n": 2, "f1": 1, "f2": 1, "h": 2, "d": 1, "m": 3, "g": 24, "lines": [{"nn": 7001, "name": "Бумага", "s": 1, "kol": 100}]},
    {"n": 3, "f1": 1, "f2": 1, "h": 1, "d": 1, "m": 4, "g": 24, "lines": [{"nn": 7001, "name": "Бумага", "s": 1, "kol": 50}]}
  ],
  "transfers": [
    {"n": 1, "f1": 1, "f2": 1, "hi": 1, "hp": 2, "d": 6, "m": 3, "g": 24, "lines": [{"nn": 7001, "name": "Бумага", "s": 1, "kol": 3}]},
    {"n": 2, "f1": 1, "f2": 1, "hi": 2, "hp": 1, "d": 6, "m": 3, "g": 24, "lines": [{"nn": 7002, "name": "Клей", "s": 2, "kol": 2}]},
    {"n": 3, "f1": 1, "f2": 1, "hi": 1, "hp": 1, "d": 6, "m": 3, "g": 24, "lines": [{"nn": 7001, "name": "Бумага", "s": 1, "kol": 9}]},
    {"n": 4, "f1": 1, "f2": 1, "hi": 3, "hp": 4, "d": 6, "m": 3, "g": 24, "lines": [{"nn": 7001, "name": "Бумага", "s": 1, "kol": 11}]}
  ],
  "works": [
    {"n": 1, "f1": 1, "f2": 1, "hi": 1, "hp": 1, "d": 7, "m": 3, "g": 24,
     "product": {"nn": 7004, "name": "Набор", "s": 2, "kol": 2},
     "lines": [{"nn": 7002, "name": "Клей", "s": 2, "kol": 1}]}
  ],
  "invoices": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 4, "m": 3, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "s": 1, "kol": 1, "czg": 5, "cen": 4}]},
    {"n": 2, "f1": 1, "f2": 1, "h": 1, "d": 5, "m": 3, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "s": 1, "kol": 2, "czg": 6, "cen": 5},
      {"nn": 7002, "name": "Клей", "s": 2, "kol": 1.5, "czg": 3, "cen": 3.5},
      {"nn": 7004, "name": "Набор", "s": 2, "kol": 2, "czg": 10, "cen": 12}]},
    {"n": 3, "f1": 1, "f2": 1, "h": 1, "d": 20, "m": 3, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага А4", "s": 1, "kol": 4, "czg": 5, "cen": 5}]},
    {"n": 4, "f1": 1, "f2": 1, "h": 1, "d": 1, "m": 4, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "s": 1, "kol": 100, "czg": 5, "cen": 5}]},
    {"n": 5, "f1": 1, "f2": 1, "h": 2, "d": 10, "m": 3, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "s": 1, "kol": 1, "czg": 6, "cen": 5}]}
  ]
})";

// Sets the global state that a run reads: file names, the store, group names and the period from
// 05.03.24 to 01.04.24. It has to exist before Work is called. An account of -1 stands for all
// accounts.
struct SaleVedEnv {
  test::ReportEnv env;
  QTemporaryDir dir;
  SaleVedEnv(int account) {
    globals().KSMax = 5;
    AssignFileNames();
    test::writeStockStore(dir, "saleved.json", kSaleVedStore);
    // GrupNames counts from 0 while s in the store counts from 1, so goods with s 1 print under
    // entry 0 and those with s 2 under entry 1.
    namedLists().GrupNames[0].setName(QStringLiteral("Канцтовары"));
    namedLists().GrupNames[1].setName(QStringLiteral("Клеи и наборы"));
    TParamRec& p = ParamRec();
    p.db = 5, p.mb = 3, p.gb = 24;
    p.de = 1, p.me = 4, p.ge = 24;
    SetRepAccount(p, account, {});
  }
  // The named lists are global and outlive the test, so both names are blanked again; otherwise
  // they would carry over into later tests of the same process.
  ~SaleVedEnv() {
    namedLists().GrupNames[0].setName(QString());
    namedLists().GrupNames[1].setName(QString());
  }
};

QStringList saleVedText(const QString& name) { return test::reportLines(name); }

// Closing stock of account 1: 10 opening + 20 received - 3 moved to account 2 - 1 sold on 04.03 -
// 6 sold in the period = 20. Takings are 2 x 6 + 4 x 5 = 32, so the price is the average 32 / 6 =
// 5.333 and the discount is 6 x 5 - 32 = -2. The name is that of the later invoice, of 20.03.
const QString kPaper = QStringLiteral("  7001 Бумага А4                      ") +
                       QStringLiteral("          6      5.333      32.00      5.000      -2.00         20");
// 5 opening + 2 moved in - 1 used by the work act - 1.5 sold leaves 4.5. The discount is 1.5 x
// (3.5 - 3) = 0.75.
const QString kGlue = QStringLiteral("  7002 Клей                           ") +
                      QStringLiteral("       1.50      3.000       4.50      3.500       0.75       4.50");
// There is no opening stock: the work act makes 2 and both are sold. A product sold down to 0
// still keeps its line.
const QString kSet = QStringLiteral("  7004 Набор                          ") +
                     QStringLiteral("          2     10.000      20.00     12.000       4.00          0");
const QString kFrame = QLatin1Char('+') + QString(103, QLatin1Char('-')) + QLatin1Char('+');

// 60 + 11 characters end the sum at column 71, where the takings of the product lines end too.
QString total(const QString& label, const char* sum) {
  return label.rightJustified(60) + QString::fromLatin1(sum).rightJustified(11);
}

TEST(SaleVed, OneAccountByName) {
  SaleVedEnv e(1);
  TRepSaleVedRun v;
  v.Work();
  EXPECT_TRUE(v.StGRep.empty());
  const QStringList m = saleVedText(QStringLiteral("saleved-FormRepSaleVed.txt"));
  const QStringList want = {
      QString(),
      QStringLiteral(" Ведомость выбытия товаров  с 05.03.24 по 01.04.24."),
      QString(),
      QString(),
      kFrame,
      QStringLiteral("    Код         Наименование товара     Прод.кол.  Прод.цена Прод.сумма  Учет.цена     Скидка   Ост.кол."),
      kFrame,
      kPaper,
      kGlue,
      kSet,
      kFrame,
      total(QStringLiteral("Итого "), "56.50"),
      kFrame,
      QString(),
      QString()};
  // The text has one more line than the list, its first, which is left out of the comparison by
  // mid(1).
  ASSERT_EQ(m.size(), want.size() + 1);
  EXPECT_EQ(m.mid(1).join('\n').toStdString(), want.join('\n').toStdString());
}

TEST(SaleVed, ByGroupsWithSubtotalsAndByTakings) {
  SaleVedEnv e(1);
  TRepSaleVedRun v;
  v.RGSort = 1;
  v.Work();
  const QStringList m = saleVedText(v.PrintFN);
  ASSERT_GE(m.size(), 20);
  // Skips the first line and the seven lines of the heading, so the body begins with the first
  // product.
  const QStringList body = m.mid(8, 12);
  // Each subtotal stands between two frames, so after the last group two frames meet before the
  // grand total. The second group gives 4.50 + 20.00 = 24.50, and 32.00 + 24.50 = 56.50.
  const QStringList want = {kPaper, kFrame, total(QStringLiteral("Итого Канцтовары"), "32.00"), kFrame, kGlue, kSet,
                            kFrame, total(QStringLiteral("Итого Клеи и наборы"), "24.50"), kFrame, kFrame,
                            total(QStringLiteral("Итого "), "56.50"), kFrame};
  EXPECT_EQ(body.join('\n').toStdString(), want.join('\n').toStdString());
  TRepSaleVedRun w;
  w.RGSort = 2;
  w.Work();
  const QStringList n = saleVedText(w.PrintFN);
  // The largest takings come first: 32.00, 20.00, 4.50. This puts the set before the glue, unlike
  // the order by name.
  EXPECT_EQ(n.mid(8, 3).join('\n').toStdString(), QStringList({kPaper, kSet, kGlue}).join('\n').toStdString());
}

TEST(SaleVed, AllAccountsReadNoTransfers) {
  SaleVedEnv e(-1);
  TRepSaleVedRun v;
  v.Work();
  const QStringList m = saleVedText(v.PrintFN);
  ASSERT_GE(m.size(), 11);
  // Opening 14, receipts 120, sold 1 before the start and 7 in the period;
  // the name is that of the last line read, account 2's invoice.
  EXPECT_EQ(m[8], QStringLiteral("  7001 Бумага                         ") +
                      QStringLiteral("          7      5.429      38.00      5.000      -3.00        126"));
  // The transfer of 2 stays inside the store and adds nothing here: 5 - 1 used - 1.5 sold = 2.5,
  // against 4.5 for account 1 alone.
  EXPECT_EQ(m[9], QStringLiteral("  7002 Клей                           ") +
                      QStringLiteral("       1.50      3.000       4.50      3.500       0.75       2.50"));
}

TEST(SaleVed, WindowRunsWhenTheConditionsPageIsLeft) {
  SaleVedEnv e(1);
  shell::WindowRegistry reg;
  registerTurnoverWindows(reg);
  std::unique_ptr<QObject> o(reg.create({QStringLiteral("TFormRepSaleVed"), 19, QString(), nullptr, {}}));
  auto* w = qobject_cast<TFormRepSaleVed*>(o.get());
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->BKl->isVisibleTo(w));
  w->RGSortItems[1]->setChecked(true);
  w->PCReport->setCurrentWidget(w->SheetOptions);
  // The handler is called directly with the index of the print page, as if the user were turning
  // to it; this alone must run the report.
  w->PCReportChanging(w->PCReport->indexOf(w->SheetPrint));
  // A message box shown during the run would be in the journal. On failure its text is printed;
  // value(0) also copes with an empty journal.
  EXPECT_TRUE(e.env.boxes.rec.journal.isEmpty()) << e.env.boxes.rec.journal.value(0).text.toStdString();
  const QStringList m = saleVedText(QStringLiteral("saleved-FormRepSaleVed.txt"));
  ASSERT_GE(m.size(), 11);
  // This line is a subtotal only if the order chosen in the window reached the run; in the order
  // by name the set would stand here.
  EXPECT_EQ(m[10], total(QStringLiteral("Итого Канцтовары"), "32.00"));
}

}  // namespace
}  // namespace lmw

namespace lmw {
namespace {

using SaleVedSql = test::StockSql;

// The opening stock from the database gives the text of the data folder's.
TEST_F(SaleVedSql, OpeningStockFromTheDatabase) {
  QTemporaryDir dir;
  test::writeStockStore(dir, "saleved.json", kSaleVedStore);
  TParamRec& p = reports::ParamRec();
  p.db = 5, p.mb = 3, p.gb = 24;
  p.de = 1, p.me = 4, p.ge = 24;
  for (int account : {1, -1}) {
    reports::SetRepAccount(p, account, {});
    // The first pass leaves the flag on, so it is turned off again before the data folder is read.
    globals().FlagSQL = false;
    reports::TRepSaleVedRun f;
    f.Work();
    // The text is taken into memory before the second run, which may print to the same file name.
    const QStringList file = saleVedText(f.PrintFN);
    globals().FlagSQL = true;
    // The store is moved into the database once; the pass over all accounts reads what the first
    // pass moved.
    if (account == 1) moveStore();
    reports::TRepSaleVedRun s;
    s.Work();
    EXPECT_EQ(saleVedText(s.PrintFN).join('\n').toStdString(), file.join('\n').toStdString()) << account;
    // Two empty texts would also compare equal, so the report must be long enough to hold product
    // lines.
    ASSERT_GE(file.size(), 10);
  }
}

}  // namespace
}  // namespace lmw
