// Goods and money on the accounts by hand: the eight slots with containers
// valued or counted, the discount, money between accounts and from a
// counterparty, the negative-numbered operation, the printed-account test,
// the purchase right, the SQL twin and the window from its class.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <map>

#include "base/text/CodePage.h"
#include "model/clients/KlientLookup.h"
#include "reports/ReportsFixture.h"
#include "reports/stock/StockNowTestSupport.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/stock/VideoDolg.h"
#include "reports/stock/ui/stock/FormVideoDolg.h"
#include "reports/stock/ui/StockReportWindows.h"
#include "shell/WindowRegistry.h"

namespace lmw {
namespace {

// Containers are placed so their value shows apart from the goods: one lies with goods 6001 on
// account 1, two lie on account 3, which has no goods. Account 5 stays empty. If the payment
// numbered -1 were counted, accounts 1 and 4 would end with 77 and 63 instead of 70 and 70.
const char* const kDolg = R"({
  "whole": true, "ks": 5,
  "stock": [
    {"model": 6001, "name": "Товар А", "s": 1, "ps": 1002, "z_c": 10, "p_c": 15, "kol": {"1": 2, "2": 1},
     "cen": {"1": 1000}, "box1": {"1": 1}},
    {"model": 6002, "name": "Товар Б", "s": 2, "ps": 1003, "z_c": 5, "p_c": 8, "kol": {"1": 4}, "box2": {"3": 2}}
  ],
  "init_debts": {"1000": [{"kod": 1, "sum": 100}, {"kod": 4, "sum": 50}]},
  "payments": [
    {"kodi": 1, "kodp": 2, "sum": 30, "n": 1},
    {"kodi": 1005, "kodp": 4, "sum": 20, "n": 2},
    {"kodi": 4, "kodp": 1, "sum": 7, "n": -1}
  ]
})";

// Account 3's name is longer than the 15 characters of its field, so its row also tests the cut.
// 1002 is the supplier of goods 6001 and is named for the title of the supplier filter.
struct VideoDolgNames : test::AccountNames {
  VideoDolgNames() : AccountNames({{1, QStringLiteral("Склад")}, {2, QStringLiteral("Магазин")},
                                              {3, QStringLiteral("Тарный склад номер три")}, {4, QStringLiteral("Касса")},
                                              {1002, QStringLiteral("Хлебозавод")}}) {}
};

// Members are built in the order declared, so env and the names are in place before the
// constructor body sets the globals and writes the store.
struct VideoDolgEnv {
  test::ReportEnv env;
  VideoDolgNames names;
  QTemporaryDir dir;
  VideoDolgEnv() {
    Globals& g = globals();
    g.KSMax = 5;
    // BoxKinds counts from zero, the store's box1 and box2 from one: box1 is valued at 5 and box2
    // at 3.
    g.BoxKinds[0].Price = 5;
    g.BoxKinds[1].Price = 3;
    g.BoxKinds[2].Price = 0;
    g.FlagProc = true;
    g.VideoBox = true;
    AssignFileNames();
    test::writeStockStore(dir, "dolg.json", kDolg);
  }
  // Only the two flags are cleared here; KSMax and the container prices keep the values set above
  // as far as this destructor goes.
  ~VideoDolgEnv() { globals().FlagProc = globals().VideoBox = false; }
};

// Builds an expected account row: the number in 3, four blanks, the name in 15, then each value in
// 14. leftJustified only pads, so left(15) does the cutting: "Тарный склад номер три" becomes
// "Тарный склад но". The label part is 3 + 19 = 22 wide, the same as in the heading and the total
// line.
QString videoDolgLine(int n, const QString& name, std::initializer_list<const char*> values) {
  QString l = QString::number(n).rightJustified(3) + name.leftJustified(15).left(15).rightJustified(19);
  for (const char* v : values) l += QString::fromLatin1(v).rightJustified(14);
  return l;
}

// Picks the account rows out of the print by a positive number in the first three characters.
// toInt gives 0 for text that is no number, which drops titles and the total line. The first line
// is skipped whatever it holds.
QStringList body(const reports::TVideoDolg& v) {
  QStringList b;
  for (const QString& l : v.MemoPrint.mid(1))
    if (l.size() > 3 && l.left(3).trimmed().toInt() > 0) b << l;
  return b;
}

TEST(VideoDolg, FileModeSlotsByHand) {
  VideoDolgEnv e;
  reports::TVideoDolg v;
  v.CBoxNac = true;
  v.Work(false);
  using S = reports::TVideoDolg;
  const auto& m = v.msum;
  // Account 1: goods 2 × 10 + container 5, 4 × 5; discount 10 % on A.
  EXPECT_EQ(m[1][S::SumZak], 45);
  // 2 × 15 + 4 × 8 = 62, plus the container at 5, which adds the same to both sums and so leaves
  // the markup at 22.
  EXPECT_EQ(m[1][S::SumUch], 67);
  EXPECT_EQ(m[1][S::OstNac], 22);
  // The discount takes 3 off the 30 of goods A: 27 + 32 + 5 = 64, and 64 − 45 leaves the markup of
  // 19.
  EXPECT_DOUBLE_EQ(m[1][S::SumUchSk], 64);
  EXPECT_DOUBLE_EQ(m[1][S::OstNacSk], 19);
  EXPECT_EQ(m[1][S::SumUch1], 5);  // no wholesale prices: the container only
  // Money: 100 opening − 30 to account 2; the operation numbered −1 left out.
  EXPECT_EQ(m[1][S::SumDen], 70);
  EXPECT_EQ(m[2][S::SumDen], 30);
  EXPECT_EQ(m[4][S::SumDen], 70);  // 50 opening + 20 from a counterparty
  // Account 3: containers without goods still valued.
  EXPECT_EQ(m[3][S::SumZak], 6);
  EXPECT_EQ(v.mbox[3][1], 2);
  EXPECT_EQ(v.PrintFN, QStringLiteral("dolg-FormVideoDolg.txt"));
  const QStringList l =
      cp::fromCp1251(test::readFile(globals().DirTemp + QStringLiteral("/dolg-FormVideoDolg.txt"))).split("\r\n");
  EXPECT_EQ(l[2], QStringLiteral(" Остатки по учетным счетам"));
  EXPECT_EQ(l[4], QStringLiteral("       Учетный счет   ") + QStringLiteral("Зак.сумма").rightJustified(14) +
                      QStringLiteral("Учетн.сумма").rightJustified(14) + QStringLiteral("Ожид.наценка").rightJustified(14) +
                      QStringLiteral("Сумма со ск.").rightJustified(14) + QStringLiteral("Ожид.наценка").rightJustified(14) +
                      QStringLiteral("Деньги").rightJustified(14));
  const QStringList b = body(v);
  // Account 5 has nothing to show and gets no row. The assertion stops the test before b[3] could
  // be read out of range.
  ASSERT_EQ(b.size(), 4) << v.MemoPrint.join('\n').toStdString();
  EXPECT_EQ(b[0], videoDolgLine(1, QStringLiteral("Склад"), {"45.00", "67.00", "22.00", "64.00", "19.00", "70.00"}));
  EXPECT_EQ(b[2], videoDolgLine(3, QStringLiteral("Тарный склад номер три"), {"6.00", "6.00", "0.00", "6.00", "0.00", "0.00"}));
  EXPECT_EQ(b[3], videoDolgLine(4, QStringLiteral("Касса"), {"0.00", "0.00", "0.00", "0.00", "0.00", "70.00"}));
  // indexOf matches the expression against the whole line, hence the closing ".*". It gives -1
  // when no line fits, which the next check catches before l is indexed.
  const int total = int(l.indexOf(QRegularExpression(QStringLiteral("^ +Итого :.*"))));
  ASSERT_GT(total, 0);
  // Totals over accounts 1 to 4, for example 45 + 10 + 6 + 0 = 61 and 64 + 15 + 6 + 0 = 85;
  // account 2 has no discount.
  EXPECT_EQ(l[total], QStringLiteral(" Итого :").rightJustified(22) + QStringLiteral("61.00").rightJustified(14) +
                          QStringLiteral("88.00").rightJustified(14) + QStringLiteral("27.00").rightJustified(14) +
                          QStringLiteral("85.00").rightJustified(14) + QStringLiteral("24.00").rightJustified(14) +
                          QStringLiteral("170.00").rightJustified(14));
}

TEST(VideoDolg, ContainersCountedAndThePurchaseRight) {
  VideoDolgEnv e;
  globals().FlagProc = false;
  reports::TVideoDolg v;
  v.CBoxZC = v.CBoxUC = false;
  v.CBoxD = false;
  v.CBoxTK = true;
  v.Work(false);
  // Only the container columns: accounts 1 and 3 hold containers.
  QStringList b = body(v);
  // Accounts 2 and 4 have goods or money but no containers, so with only these columns chosen they
  // get no row. Each container kind has a column 10 wide.
  ASSERT_EQ(b.size(), 2);
  EXPECT_TRUE(b[0].endsWith(QStringLiteral("         1         0         0")));
  EXPECT_TRUE(b[1].endsWith(QStringLiteral("         0         2         0")));
  EXPECT_EQ(v.msum[3][reports::TVideoDolg::SumZak], 0);  // counted, not valued
  // No column at all: only the total label.
  reports::TVideoDolg none;
  none.CBoxZC = none.CBoxUC = none.CBoxD = false;
  none.Work(false);
  EXPECT_TRUE(body(none).isEmpty());
  // contains compares whole lines here, so this also proves that no figure follows the label.
  EXPECT_TRUE(none.MemoPrint.contains(QStringLiteral(" Итого :").rightJustified(22)));
  // Without extra right 31 the purchase values are withheld.
  test::denyPurchasePrices();
  reports::TVideoDolg w;
  w.Work(false);
  // The right is given back before any check, because a failed ASSERT leaves the test at once and
  // would carry the denial into later tests.
  test::allowPurchasePrices();
  b = body(w);
  ASSERT_EQ(b.size(), 4);
  // The withheld column keeps its place and prints zero. Without CBoxNac and FlagProc there are
  // three columns, not six.
  EXPECT_EQ(b[0], videoDolgLine(1, QStringLiteral("Склад"), {"0.00", "67.00", "70.00"}));
  EXPECT_EQ(w.itog[reports::TVideoDolg::SumZak], 0);
}

TEST(VideoDolg, GroupAndSupplierFilters) {
  VideoDolgEnv e;
  reports::TVideoDolg v;
  v.CBoxGT = true;
  v.SelGr = 2;
  v.Work(false);
  // Only 4 × 5 of goods 6002 remain; the container on account 1 belongs to 6001 and goes out with
  // it.
  EXPECT_EQ(v.msum[1][reports::TVideoDolg::SumZak], 20);
  EXPECT_EQ(v.msum[2][reports::TVideoDolg::SumZak], 0);
  EXPECT_TRUE(v.MemoPrint.join('\n').contains(QStringLiteral(" только товары группы ")));
  reports::TVideoDolg p;
  p.CBoxPst = true;
  p.SelPst = 1002;
  p.Work(false);
  // Goods 6001 alone, with their container: 2 × 10 + 5.
  EXPECT_EQ(p.msum[1][reports::TVideoDolg::SumZak], 25);
  EXPECT_TRUE(p.MemoPrint.contains(QStringLiteral(" только товары поставщика Хлебозавод /1002/")));
}

using VideoDolgSql = test::StockSql;

TEST_F(VideoDolgSql, TheDatabaseHasNoContainersNorDiscounts) {
  VideoDolgNames names;
  QTemporaryDir dir;
  Globals& g = globals();
  g.BoxKinds[0].Price = 5;
  g.BoxKinds[1].Price = 3;
  g.FlagProc = true;
  // The store has to be written before moveStore, and the report then runs with Work(true).
  test::writeStockStore(dir, "dolg.json", kDolg);
  moveStore();
  reports::TVideoDolg v;
  v.Work(true);
  // VideoDolgEnv is not used in this test, so the flag is cleared by hand once the run is over.
  g.FlagProc = false;
  using S = reports::TVideoDolg;
  // The goods alone, 2 × 10 + 4 × 5, where file mode gives 45 with the container.
  EXPECT_EQ(v.msum[1][S::SumZak], 40);
  EXPECT_EQ(v.msum[1][S::SumUch], 62);
  EXPECT_EQ(v.msum[1][S::OstNac], 22);
  EXPECT_EQ(v.msum[1][S::SumUchSk], 0);
  EXPECT_EQ(v.msum[3][S::SumZak], 0);
  EXPECT_EQ(v.mbox[3][1], 0);
}

TEST(VideoDolg, TheWindowFromItsMenuClass) {
  VideoDolgEnv e;
  globals().FlagSQL = false;
  shell::WindowRegistry reg;
  reports::registerStockReportWindows(reg);
  // The pointer owns the window and is declared after e, so the window is destroyed while the
  // environment still stands.
  std::unique_ptr<QObject> o(reg.create({QStringLiteral("TFormVideoDolg"), 20, QString(), nullptr, {}}));
  auto* w = qobject_cast<reports::TFormVideoDolg*>(o.get());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Остатки товаров и денег на учетных счетах"));
  w->ButtonWork->click();
  EXPECT_TRUE(e.env.boxes.rec.journal.isEmpty()) << e.env.boxes.rec.journal.value(0).text.toStdString();
  EXPECT_TRUE(w->MemoPrint->toPlainText().contains(QStringLiteral("    Склад")));
  // This report leaves the grid empty; its result is the text in MemoPrint.
  EXPECT_EQ(w->StGridData.rows, 0);
}

}  // namespace
}  // namespace lmw
