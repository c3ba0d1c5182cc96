// The retail sales and stock report over tests/reports/fixture/sort.json
// against the fixture's own reading (sort.py): one goods item at two prices,
// a receipt inside the stock period, transfers out and in at the receiving
// price, a production act, sales before, inside and after the stock period
// and after the sales period; accounting and purchase prices and the right
// 31; goods groups; the golden text; a sales date that is no date; the
// window from its menu row.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>

#include "base/Globals.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/structures/RepSORT.h"
#include "reports/sales/MenuOpener.h"
#include "reports/sales/SalesTestSupport.h"
#include "reports/sales/WindowShots.h"
#include "reports/sales/hits/ui/FormHitSale.h"
#include "reports/sales/structures/ui/FormRepSORT.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/stock/TurnoverTestUtil.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "shell/menu/MainMenuTable.h"
#include "store/NamedLists.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {
namespace retailsorttest {

using namespace reports;

struct Store {
  test::ReportEnv env;
  std::unique_ptr<test::KlientDirectory> d;
  Store() {
    globals().RepSQLMode = false;
    test::writeSalesStore("sort.json");
    d = std::make_unique<test::KlientDirectory>();
    for (int g : {1, 2}) {
      TGrupName& e = namedLists().GrupNames[size_t(g - 1)];
      e.setNom(g), e.setKod(uint8_t(g));
      e.setName(g == 1 ? QStringLiteral("Чай и наборы") : QStringLiteral("Кофе и сахар"));
    }
    TParamRec& p = ParamRec();
    p.db = 1, p.mb = 3, p.gb = 24;
    p.de = 31, p.me = 3, p.ge = 24;
    SetRepAccount(p, 1, {});
  }
  ~Store() { SetRepAccount(ParamRec(), -1, {}); }
};

QJsonArray oracle(int cen) {
  const QJsonObject o{{"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{31, 3, 24}}, {"sbegin", QJsonArray{15, 3, 24}},
                      {"send", QJsonArray{15, 4, 24}}, {"sh", 1}, {"cen", cen}};
  return QJsonDocument::fromJson(test::runFixture({test::reportFixture("sort.py"), test::reportFixture("sort.json"),
                                                   QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact))}))
      .array();
}

double r4(double v) { return std::round(v * 10000) / 10000 + 0.0; }

QJsonArray rowsOf(const TRepSORTRun& r) {
  QJsonArray out;
  for (const TRepSORT& x : r.StGRep) out.append(QJsonArray{int(x.NN), x.SaleCen, r4(x.OstKolB), r4(x.OstKolE), r4(x.SaleKol)});
  return out;
}

TRepSORTRun run(int cen) {
  TRepSORTRun r;
  r.MEDataBS = QStringLiteral("15.03.24");
  r.MEDataES = QStringLiteral("15.04.24");
  r.ComBoxCen = cen;
  r.Work();
  return r;
}

TEST(RetailSort, FileModeAgreesWithTheFixture) {
  Store st;
  for (int cen : {0, 1}) {
    SCOPED_TRACE(cen);
    EXPECT_EQ(test::compactJson(rowsOf(run(cen))), test::compactJson(oracle(cen)));
  }
  // Without right 31 "закупочные" gives accounting prices.
  test::WithoutRight31 op;
  const TRepSORTRun r = run(1);
  EXPECT_EQ(r.CodeCen, 0);
  EXPECT_EQ(test::compactJson(rowsOf(r)), test::compactJson(oracle(0)));
  EXPECT_TRUE(r.Text.contains(QStringLiteral(" * учетные цены ")));
}

TEST(RetailSort, GoldenAndGroups) {
  Store st;
  TRepSORTRun r = run(0);
  EXPECT_EQ(r.PrintFN, QStringLiteral("rep_sort-FormRepSORT.txt"));
  // Two and a half with decimals, whole quantities without.
  EXPECT_TRUE(r.Text.filter(QStringLiteral("  7002 Кофе")).value(0).contains(QStringLiteral("     2.50")));
  test::salesGolden(r.PrintFN, QStringLiteral("rep_sort-sh1"));
  {
    // The rows read back against the reference's, in its order: the code in
    // 6, a blank, the name in 50, the price in 9, then the opening stock, the
    // closing stock and the sales, each a quantity in 9 and its value at the
    // price in 9; the group subtotals add up to the totals line, which holds
    // the three values summed over the rows, each in 18.
    const QJsonArray want = oracle(0);
    QStringList rows, subtotals;
    QString total;
    static const QRegularExpression row(QStringLiteral("^ {0,5}\\d+ \\S"));
    for (const QString& l : r.Text) {
      if (row.match(l).hasMatch()) rows << l;
      if (l.startsWith(QStringLiteral("Итого по группе :       ").rightJustified(66))) subtotals << l;
      if (l.startsWith(QStringLiteral("          Итого :       ").rightJustified(66))) total = l;
    }
    ASSERT_EQ(rows.size(), want.size()) << r.Text.join('\n').toStdString();
    std::vector<double> sums(3, 0.0), fromGroups(3, 0.0);
    for (qsizetype i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE(rows[i].toStdString());
      const QJsonArray w = want[i].toArray();
      const double cen = w[1].toDouble(), b = w[2].toDouble(), e = w[3].toDouble(), sale = w[4].toDouble();
      const auto r2 = [](double v) { return std::round(v * 100) / 100; };
      EXPECT_EQ(rows[i].size(), 6 + 1 + 50 + 7 * 9);
      EXPECT_EQ(test::cellFigures(rows[i], 0, {6}), std::vector<double>{w[0].toDouble()});
      EXPECT_EQ(test::cellFigures(rows[i], 57, {9, 9, 9, 9, 9, 9, 9}),
                (std::vector<double>{cen, b, r2(b * cen), e, r2(e * cen), sale, r2(sale * cen)}));
      sums[0] += b * cen, sums[1] += e * cen, sums[2] += sale * cen;
    }
    for (const QString& l : subtotals) {
      const std::vector<double> f = test::cellFigures(l, 66, {18, 18, 18});
      for (size_t k = 0; k < 3; ++k) fromGroups[k] += f[k];
    }
    for (double& v : sums) v = std::round(v * 100) / 100;
    EXPECT_EQ(test::cellFigures(total, 66, {18, 18, 18}), sums);
    EXPECT_EQ(fromGroups, sums);
  }
  // Group 2 only: the tea rows leave the lines and the totals; the last
  // group's subtotal still stands.
  TRepSORTRun g;
  g.MEDataBS = QStringLiteral("15.03.24");
  g.MEDataES = QStringLiteral("15.04.24");
  g.GrSet = {2};
  g.Work();
  EXPECT_TRUE(g.Text.filter(QStringLiteral("Чай")).isEmpty());
  EXPECT_TRUE(g.Text.contains(QStringLiteral(" Кофе и сахар/2/")));
  // 2.5 x 40 + 1 x 42 + 5 x 6 at the end; 1 x 40 sold.
  const QString total = g.Text[g.Text.size() - 3];
  EXPECT_TRUE(total.endsWith(QStringLiteral("            100.00            172.00             40.00"))) << total.toStdString();
}

TEST(RetailSort, ASalesDateThatIsNoDateStopsBeforeTheStore) {
  Store st;
  TRepSORTRun r;
  r.MEDataBS = QStringLiteral("99.99.24");
  r.MEDataES = QStringLiteral("15.04.24");
  EXPECT_THROW(r.Work(), std::invalid_argument);
  EXPECT_EQ(flatStoreLockDepth(), 0);
  EXPECT_TRUE(r.StGRep.empty());
}

TEST(RetailSort, WindowFromItsMenuRow) {
  Store st;
  SetRepAccount(ParamRec(), -1, {});
  globals().DefShSkl = 1;
  test::SalesMenu menu;
  QPointer<TFormRepSORT> w = menu.open<TFormRepSORT>("MenuRepSORT");
  ASSERT_NE(w, nullptr);
  // All accounts stand for the default warehouse.
  EXPECT_EQ(ParamRec().h, 1);
  w->show();
  EXPECT_EQ(w->MEDataBS->text(), w->MEDataB->text());
  EXPECT_EQ(w->CLBoxGr->count(), 2);
  EXPECT_EQ(w->ComBoxCen->currentText(), QStringLiteral("учетные"));
  w->MEDataBS->setText(QStringLiteral("15.03.24"));
  w->MEDataES->setText(QStringLiteral("15.04.24"));
  w->ButtonWorkClick();
  EXPECT_TRUE(w->MemoPrint->toPlainText().contains(QStringLiteral(" Отчет о продажах с 15.03.24 по 15.04.24")));
  EXPECT_EQ(w->Rep.StGRep.size(), 6u);
  test::windowShot(w, QStringLiteral("MenuRepSORT"));
  test::closeAndCheckFreed(w);
  globals().DefShSkl = 0;
}

class RetailSortSql : public test::StockSql {};

TEST_F(RetailSortSql, RefusesWithMessage300) {
  env->boxes.rec.clear();
  TRepSORTRun r;
  r.Work();
  EXPECT_TRUE(r.StGRep.empty());
  ASSERT_EQ(env->boxes.rec.journal.size(), 1);
}

}  // namespace retailsorttest
}  // namespace lmw
