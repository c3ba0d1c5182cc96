// The universal sales report over tests/reports/fixture/saleun.json against
// the fixture's own reading (saleun.py): managers 1, 2, 9, 10 and none, a
// return, a line of quantity 0, the end day, an unposted invoice, goods
// groups, a case-sensitive name text, the catalogue's newest card, the chain
// assortment list's zero positions; the golden text, the table, the window.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <array>
#include <cmath>
#include <QComboBox>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

#include "base/Globals.h"
#include "goods/NamePRF.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/selections/RepSaleUn.h"
#include "reports/sales/MenuOpener.h"
#include "reports/sales/SalesTestSupport.h"
#include "reports/sales/WindowShots.h"
#include "reports/sales/hits/ui/FormHitSale.h"
#include "reports/sales/selections/ui/FormRepSaleUn.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/stock/TurnoverTestUtil.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "shell/menu/MainMenuTable.h"
#include "store/NamedLists.h"

namespace lmw {
namespace saleuntest {

using namespace reports;

// Puts March 2024 with no account or client choice into the shared ParamRec. The oracle has the
// same dates written out, so the two must change together.
void period() {
  TParamRec& p = ParamRec();
  p.db = 1, p.mb = 3, p.gb = 24;
  p.de = 31, p.me = 3, p.ge = 24;
  SetRepAccount(p, -1, {});
  p.k = -1, p.k_set.clear();
}

// Prepares file mode, the store and the names that the reports and the window show. The directory
// waits for the store files, and period() comes last.
struct Store {
  test::ReportEnv env;
  std::unique_ptr<test::KlientDirectory> d;
  Store() {
    globals().RepSQLMode = false;
    test::writeSalesStore("saleun.json");
    d = std::make_unique<test::KlientDirectory>();
    for (int m : {1, 2, 9, 10}) {
      // Manager m sits in slot m - 1, so manager 10 goes to slot 9. The two-digit code is there
      // for the key order checked in GoldenAndTable.
      TGrupName& e = namedLists().ManagerNames[size_t(m - 1)];
      e.setNom(m), e.setKod(uint8_t(m));
      e.setName(QStringLiteral("Менеджер %1").arg(m));
    }
    namedLists().GrupNames[0].setNom(1), namedLists().GrupNames[0].setKod(1);
    namedLists().GrupNames[0].setName(QStringLiteral("Чай и кофе"));
    period();
  }
};

// mg is a manager's code, with 1000 for all clients and 0 for those without a manager. An empty
// name means no text filter.
struct Case {
  const char* what;
  std::set<int> groups;
  int mg;
  QString name;
  bool zero;
};

QJsonArray oracle(const Case& c) {
  QJsonObject o{{"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{31, 3, 24}}, {"mg", c.mg}, {"name", c.name}};
  QJsonArray g;
  for (int x : c.groups) g.append(x);
  o["groups"] = g;
  // Repeats by hand what the test toggles into the assortment table for client 1001, so a change
  // there must be made here too. Client 1002 is left out because it has no invoices in the period.
  if (c.zero) o["zero"] = QJsonObject{{"1001", QJsonArray{7001, 7005}}};
  return QJsonDocument::fromJson(test::runFixture({test::reportFixture("saleun.py"), test::reportFixture("saleun.json"),
                                                   QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact))}))
      .array();
}

// Rounds to two decimals; adding 0.0 makes the -0.0 left by a value such as -0.001 a plain zero.
double r2(double v) { return std::round(v * 100) / 100 + 0.0; }

// Lays the rows out as the script does: key, name, unit weight, quantities sold and returned, then
// sale sums and purchase sums, each sold before returned. GoldenAndTable reads the script's rows
// by these positions.
QJsonArray rowsOf(const TRepSaleUn& r) {
  QJsonArray out;
  for (auto it = r.Rows.begin(); it != r.Rows.end(); ++it) {
    const TRecUnSale& x = *it;
    out.append(QJsonArray{it.key(), x.NameT, r2(x.Mip2), r2(x.KolSale), r2(x.KolRet), r2(x.SumSale), r2(x.SumRet),
                          r2(x.ZSumSale), r2(x.ZSumRet)});
  }
  return out;
}

TEST(SaleUn, FileModeAgreesWithTheFixture) {
  Store st;
  const QString assortment = globals().DirTemp + QStringLiteral("/assortment.db");
  {
    // The inner block ends the table's life before the report opens the same file by name.
    goods::TPriceNetTable t(assortment);
    ASSERT_TRUE(t.Open());
    t.Toggle(7001, 1001);
    t.Toggle(7005, 1001);
    t.Toggle(7006, 1002);  // a client without invoices of the period: none
  }
  const Case cases[] = {
      {"everything", {}, 1000, {}, false},
      {"group 1", {1}, 1000, {}, false},
      {"manager 1", {}, 1, {}, false},
      {"clients without a manager", {}, 0, {}, false},
      {"name text, case-sensitive", {}, 1000, QStringLiteral("Чай"), false},
      {"the assortment list's zero positions", {}, 1, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TRepSaleUn r;
    r.Groups = c.groups;
    r.MgCode = c.mg;
    r.NameText = c.name;
    r.CBoxZeroPos = c.zero;
    // Each case gets the file, but only the last ticks CBoxZeroPos. The earlier ones thus also
    // show that the list alone adds no rows.
    r.DopInfKlFile = assortment;
    r.Work();
    EXPECT_EQ(test::compactJson(rowsOf(r)), test::compactJson(oracle(c)));
  }
}

TEST(SaleUn, GoldenAndTable) {
  Store st;
  TRepSaleUn r;
  r.Work();
  // Manager 10 before 9: the keys' text order.
  const QStringList keys = r.Rows.keys();
  // Keys are manager, client and goods, each followed by "=". They compare as text, and "1" sorts
  // before "9".
  EXPECT_LT(keys.indexOf(QStringLiteral("10=1004=7002=")), keys.indexOf(QStringLiteral("9=1005=7002=")));
  // The grid: headings (fixed), per manager its row, its clients', goods and
  // totals, the grand total last.
  EXPECT_EQ(r.Grid.cols, 14);
  EXPECT_EQ(r.Grid.fixedRows, 1);
  EXPECT_EQ(r.Grid.cell(1, r.Grid.rows - 1), QStringLiteral("*** Итого"));
  // 348.00 sold less 15.00 returned.
  EXPECT_EQ(r.Grid.cell(13, r.Grid.rows - 1), QStringLiteral("333.00"));
  test::salesGolden(r.PrintFN, QStringLiteral("saleUn-all"));
  // Every goods line and the grand total against the reference's rows, in
  // key order: eight blanks and the name in 58, a blank, then sold weight
  // (quantity x unit weight), quantity, purchase and sales sums, the same of
  // the returns and of sold less returned, each in 12 (weights and
  // quantities whole without decimals).
  const QJsonArray want = oracle({"everything", {}, 1000, {}, false});
  ASSERT_EQ(want.size(), 7);
  // QString::number without a format keeps six significant digits, so whole figures must stay
  // below 1000000 or they would print with an exponent.
  const auto k = [](double v) { return (v == std::floor(v) ? QString::number(v) : QString::number(v, 'f', 2)).rightJustified(12); };
  const auto m = [](double v) { return QString::number(v, 'f', 2).rightJustified(12); };
  // Reorders the figures for print: the purchase sum f[5] comes before the sale sum f[3], though
  // the script gives sale sums first.
  const auto figures = [&](const std::array<double, 7>& f) {  // weight, sold, returned, four sums
    return k(f[1] * f[0]) + k(f[1]) + m(f[5]) + m(f[3]) + k(f[2] * f[0]) + k(f[2]) + m(f[6]) + m(f[4]) +
           k((f[1] - f[2]) * f[0]) + k(f[1] - f[2]) + m(f[5] - f[6]) + m(f[3] - f[4]);
  };
  QStringList expected;
  std::array<double, 12> all{};
  for (const QJsonValue& v : want) {
    const QJsonArray w = v.toArray();
    std::array<double, 7> f;
    // The offset of 2 skips the key and the name, so f[0] is the unit weight and f[6] the purchase
    // sum of the returns.
    for (size_t i = 0; i < f.size(); ++i) f[i] = w[qsizetype(i) + 2].toDouble();
    // The last argument cuts longer names: one of 53 characters loses three, which keeps the
    // figures in their columns.
    expected << QString(8, QLatin1Char(' ')) + w[1].toString().leftJustified(50, QLatin1Char(' '), true) + QLatin1Char(' ') + figures(f);
    // The same twelve values in the same order as figures prints them, kept as numbers so that the
    // totals add up without reading text back.
    const std::array<double, 12> row{f[1] * f[0], f[1], f[5], f[3], f[2] * f[0], f[2], f[6], f[4],
                                     (f[1] - f[2]) * f[0], f[1] - f[2], f[5] - f[6], f[3] - f[4]};
    for (size_t i = 0; i < all.size(); ++i) all[i] += row[i];
  }
  QStringList got;
  // Goods lines have exactly eight blanks before the name. Less indented lines fail the first
  // test, deeper ones the last, and the size check protects l[8].
  for (const QString& l : r.Text)
    if (l.startsWith(QString(8, QLatin1Char(' '))) && l.size() > 8 && l[8] != QLatin1Char(' ')) got << l;
  EXPECT_EQ(got.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
  QString total = QStringLiteral("*** Итого").leftJustified(58) + QLatin1Char(' ');
  // Each group of four is weight, quantity, purchase sum, sale sum. So i = 5, the returned
  // quantity, has remainder 1 and uses k, while i = 6 uses m.
  for (size_t i = 0; i < all.size(); ++i) total += (i % 4 < 2 ? k(all[i]) : m(all[i]));
  EXPECT_TRUE(r.Text.contains(total)) << total.toStdString();
}

TEST(SaleUn, NoInvoiceGivesHeadingsAndZeroTotals) {
  Store st;
  TParamRec& p = ParamRec();
  // Replaces the period set by Store with two days of January 2023, so it must stand after Store
  // and before Work.
  p.db = 1, p.mb = 1, p.gb = 23;
  p.de = 2, p.me = 1, p.ge = 23;
  TRepSaleUn r;
  r.Work();
  EXPECT_TRUE(r.Rows.isEmpty());
  // Only the heading and the grand total remain.
  EXPECT_EQ(r.Grid.rows, 2);
  EXPECT_EQ(r.Grid.fixedRows, 1);
  EXPECT_TRUE(r.Text[r.Text.size() - 1].startsWith(QStringLiteral("*** Итого")));
  // Eight blanks and "0.00" fill the last column of 12.
  EXPECT_TRUE(r.Text[r.Text.size() - 1].endsWith(QStringLiteral("        0.00")));
}

TEST(SaleUn, WindowFromItsMenuRow) {
  Store st;
  // Set before the window opens, since the zero positions box is expected to be hidden with it
  // off.
  globals().VideoAddCen = false;
  test::SalesMenu menu;
  QPointer<TFormRepSaleUn> w = menu.open<TFormRepSaleUn>("MenuRepSaleUn");
  ASSERT_NE(w, nullptr);
  w->show();
  EXPECT_FALSE(w->CBoxZeroPos->isVisible());
  EXPECT_EQ(w->ComBoxMg->itemText(0), QStringLiteral("(все)"));
  EXPECT_EQ(w->ComBoxMg->itemText(1), QStringLiteral("(нет)"));
  // The two fixed entries and the four managers named in Store.
  EXPECT_EQ(w->ComBoxMg->count(), 6);
  EXPECT_FALSE(w->EdName->isEnabled());
  w->CBoxNameOnly->setChecked(true);
  EXPECT_TRUE(w->EdName->isEnabled());
  w->EdName->setText(QStringLiteral("Кофе"));
  // Restores March after the window has opened and before the run reads ParamRec.
  period();
  w->ButtonWorkClick();
  EXPECT_EQ(w->Rep.Rows.size(), 3);
  EXPECT_TRUE(w->MemoPrint->toPlainText().contains(QStringLiteral(" только выбанное наименование товара Кофе")));
  test::windowShot(w, QStringLiteral("MenuRepSaleUn"));
  test::closeAndCheckFreed(w);
}

class SaleUnSql : public test::StockSql {};

TEST_F(SaleUnSql, RefusesWithMessage300) {
  // Empties the journal first, so that the count below covers this run's messages alone.
  env->boxes.rec.clear();
  TRepSaleUn r;
  r.Work();
  EXPECT_TRUE(r.Rows.isEmpty());
  // The refusal must be told once, and the empty Rows above show that nothing was gathered.
  ASSERT_EQ(env->boxes.rec.journal.size(), 1);
}

}  // namespace saleuntest
}  // namespace lmw
