// The outlets report over tests/reports/fixture/rtt2005.json against the
// fixture's own reading (rtt2005.py): outlets of several accounts, two of
// one name, an account without a group; opening stock, receipts, transfers
// inside an outlet and between outlets, a production act, sales before the
// period and on its first and end days, money to the overheads and salary
// groups; the golden text, the table, the window from its menu row.
#include <gtest/gtest.h>

#include <QComboBox>
#include <array>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include "base/Globals.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/movements/RepTT2005.h"
#include "reports/sales/MenuOpener.h"
#include "reports/sales/SalesTestSupport.h"
#include "reports/sales/WindowShots.h"
#include "reports/sales/hits/ui/FormHitSale.h"
#include "reports/sales/movements/ui/FormRepTT2005.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/stock/TurnoverTestUtil.h"
#include "service/InitBaz.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "shell/menu/MainMenuTable.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {
namespace rtt2005test {

using namespace reports;

struct Store {
  test::ReportEnv env;
  std::unique_ptr<test::KlientDirectory> d;
  Store() {
    globals().RepSQLMode = false;
    test::writeSalesStore("rtt2005.json");
    ForgetInitSumKS();
    d = std::make_unique<test::KlientDirectory>();
    TParamRec& p = ParamRec();
    p.db = 1, p.mb = 3, p.gb = 24;
    p.de = 31, p.me = 3, p.ge = 24;
  }
  ~Store() { ForgetInitSumKS(); }
};

QJsonArray oracle(int gr01, int gr02) {
  const QJsonObject c{{"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{31, 3, 24}}, {"gr01", gr01}, {"gr02", gr02}};
  return QJsonDocument::fromJson(test::runFixture({test::reportFixture("rtt2005.py"), test::reportFixture("rtt2005.json"),
                                                   QString::fromUtf8(QJsonDocument(c).toJson(QJsonDocument::Compact))}))
      .array();
}

double r2(double v) { return std::round(v * 100) / 100 + 0.0; }

QJsonArray rowsOf(const TRepTT2005& r) {
  QJsonArray out;
  for (const TRecGrupSale& x : r.StGRep)
    out.append(QJsonArray{x.CodeGr, x.NameGr, r2(x.SumMoney), r2(x.ZSumS), r2(x.RSumS), r2(x.ZSumE), r2(x.RSumE),
                          r2(x.SumMoney01), r2(x.SumMoney02), r2(x.ZSumB), r2(x.RSumB)});
  return out;
}

TEST(OutletsReport, FileModeAgreesWithTheFixture) {
  Store st;
  struct Case {
    const char* what;
    int gr01, gr02;
  };
  const Case cases[] = {
      {"overheads and salary", 102, 103},
      {"one group in both lists counts twice", 102, 102},
      {"nothing chosen: group 0", 0, 103},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ForgetInitSumKS();
    TRepTT2005 r;
    r.Gr01 = c.gr01;
    r.Gr02 = c.gr02;
    r.Work();
    EXPECT_EQ(test::compactJson(rowsOf(r)), test::compactJson(oracle(c.gr01, c.gr02)));
  }
}

TEST(OutletsReport, OutletsTransfersAndTheGolden) {
  Store st;
  SetRepAccount(ParamRec(), 3, {});  // the report is of every account
  TRepTT2005 r;
  r.Gr01 = 102;
  r.Gr02 = 103;
  r.Work();
  EXPECT_EQ(ParamRec().h, -1);
  ASSERT_EQ(r.StGRep.size(), 3u);
  // Two outlets of one name are both kept.
  EXPECT_EQ(r.StGRep[1].NameGr, r.StGRep[2].NameGr);
  // The transfer inside outlet 1 keeps its purchase value and moves its
  // retail value from 15 to 18 a unit: 10 + 5 - 1 - 3 units at 10, and
  // 150 + 75 + 2 x (18 - 15) - 15 - 45 at retail.
  const TRecGrupSale* o = r.Find(1);
  ASSERT_NE(o, nullptr);
  EXPECT_DOUBLE_EQ(o->ZSumE, 110);
  EXPECT_DOUBLE_EQ(o->RSumE, 171);
  // The sale on the first day counts as a sale, not in the opening stock.
  EXPECT_DOUBLE_EQ(o->RSumS, 60);
  EXPECT_DOUBLE_EQ(o->ZSumB, 150);
  EXPECT_EQ(r.Find(7), nullptr);
  // The table: a heading row and one row per outlet, no totals row.
  EXPECT_EQ(r.Grid.rows, 4);
  EXPECT_EQ(r.Grid.cols, 9);
  EXPECT_EQ(r.Grid.cell(0, 2), QStringLiteral("1 Магазин Центр"));
  EXPECT_EQ(r.Grid.cell(2, 2), QStringLiteral("     30.00"));
  test::salesGolden(r.PrintFN, QStringLiteral("rtt2005-0103-3103"));
  // The outlet lines and the total against the reference's rows at their
  // widths: the code in 2, a blank, the name in 27, then money, sales at
  // purchase and retail prices, their difference, the closing stock at both,
  // overheads and salary, each in 12.2; "Итого  " in 30 over the sums.
  const QJsonArray want = oracle(102, 103);
  ASSERT_EQ(want.size(), 3);
  const auto m = [](double v) { return QString::number(v, 'f', 2).rightJustified(12); };
  QStringList expected;
  std::array<double, 8> sums{};
  for (const QJsonValue& v : want) {
    const QJsonArray w = v.toArray();
    const std::array<double, 8> f{w[2].toDouble(), w[3].toDouble(), w[4].toDouble(), w[4].toDouble() - w[3].toDouble(),
                                  w[5].toDouble(), w[6].toDouble(), w[7].toDouble(), w[8].toDouble()};
    QString line = QString::number(w[0].toInt()).rightJustified(2) + QLatin1Char(' ') + w[1].toString().leftJustified(27, QLatin1Char(' '), true);
    for (size_t i = 0; i < f.size(); ++i) line += m(f[i]), sums[i] += f[i];
    expected << line;
  }
  QString total = QStringLiteral("Итого  ").rightJustified(30);
  for (double v : sums) total += m(v);
  const qsizetype head = r.Text.indexOf(QString(127, QLatin1Char('-'))) + 3;
  ASSERT_GT(head, 2);
  EXPECT_EQ(r.Text.mid(head, 3).join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
  EXPECT_EQ(r.Text.value(head + 4).toStdString(), total.toStdString());
}

TEST(OutletsReport, NoOutletsGiveTheHeadingsAndZeros) {
  Store st;
  test::writeFile(globals().DirBase + QStringLiteral("/dat/bz_pk.dat"), QByteArray());
  test::KlientDirectory none;
  TRepTT2005 r;
  r.Work();
  EXPECT_TRUE(r.StGRep.empty());
  EXPECT_EQ(r.Grid.fixedRows, 0);
  const QString total = r.Text[r.Text.size() - 4];
  EXPECT_TRUE(total.trimmed().startsWith(QStringLiteral("Итого"))) << total.toStdString();
  EXPECT_TRUE(total.endsWith(QStringLiteral("        0.00"))) << total.toStdString();
}

TEST(OutletsReport, WindowFromItsMenuRow) {
  Store st;
  test::SalesMenu menu;
  QPointer<TFormRepTT2005> w = menu.open<TFormRepTT2005>("MenuRepTT2005");
  ASSERT_NE(w, nullptr);
  w->show();
  EXPECT_FALSE(w->BKl->isVisible());
  ASSERT_EQ(w->ComBoxGr01->count(), 3);
  EXPECT_EQ(w->ComBoxGr01->itemText(1), QStringLiteral("102 Расходы"));
  w->ComBoxGr01->setCurrentIndex(1);
  w->ComBoxGr02->setCurrentIndex(2);
  w->ButtonWorkClick();
  EXPECT_EQ(w->Rep.Gr01, 102);
  EXPECT_EQ(w->Rep.Gr02, 103);
  EXPECT_TRUE(w->MemoPrint->toPlainText().contains(QStringLiteral(" Отчет торговых точек ")));
  ASSERT_NE(w->Find(1), nullptr);
  EXPECT_DOUBLE_EQ(w->Find(1)->SumMoney01, 100);
  test::windowShot(w, QStringLiteral("MenuRepTT2005"));
  test::closeAndCheckFreed(w);
}

TEST(OutletsReport, AFileErrorGivesTheLockBack) {
  Store st;
  ASSERT_TRUE(QFile::remove(globals().DirBase + QStringLiteral("/dat/vt_a.dat")));
  TRepTT2005 r;
  std::vector<int> stages;
  r.progress = [&](int stage, int) { stages.push_back(stage); };
  EXPECT_ANY_THROW(r.Work());
  EXPECT_EQ(flatStoreLockDepth(), 0);
  ASSERT_FALSE(stages.empty());
  EXPECT_EQ(stages.back(), -1);
}

class OutletsReportSql : public test::StockSql {};

TEST_F(OutletsReportSql, RefusesWithMessage300) {
  env->boxes.rec.clear();
  TRepTT2005 r;
  r.Work();
  EXPECT_TRUE(r.StGRep.empty());
  ASSERT_EQ(env->boxes.rec.journal.size(), 1);
}

}  // namespace rtt2005test
}  // namespace lmw
