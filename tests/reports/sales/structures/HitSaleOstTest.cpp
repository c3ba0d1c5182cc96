// The sales and stock analysis of goods over tests/reports/fixture/hitso.json
// against the fixture's own reading (hitso.py on the turnover sheet of
// reference.py) in file mode and with "Режим SQL": sold, unsold and both,
// the three orders, one supplier; the marks, prices from the sales, "-"
// for a zero purchase sum; the order proposal; the line limit per group
// block; the goldens; the window from its menu row and its line limit edit.
#include <gtest/gtest.h>
#include <map>
#include <QRegularExpression>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "base/Globals.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/structures/HitSaleOst.h"
#include "reports/sales/MenuOpener.h"
#include "reports/sales/SalesTestSupport.h"
#include "reports/sales/WindowShots.h"
#include "reports/sales/hits/ui/FormHitSale.h"
#include "reports/sales/structures/ui/FormHitSaleOst.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/stock/TurnoverTestUtil.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "shell/menu/MainMenuTable.h"
#include "store/NamedLists.h"

namespace lmw {
namespace hitsotest {

using namespace reports;

void groupNames() {
  for (int g : {1, 2}) {
    namedLists().GrupNames[size_t(g - 1)].setNom(g);
    namedLists().GrupNames[size_t(g - 1)].setKod(uint8_t(g));
    namedLists().GrupNames[size_t(g - 1)].setName(g == 1 ? QStringLiteral("Чай") : QStringLiteral("Кофе"));
  }
}

void conditions() {
  TParamRec& p = ParamRec();
  p.db = 1, p.mb = 3, p.gb = 24;
  p.de = 31, p.me = 3, p.ge = 24;
  SetRepAccount(p, 1, {});
  p.k = -1, p.k_set.clear();
}

struct Store {
  test::ReportEnv env;
  std::unique_ptr<test::KlientDirectory> d;
  Store() {
    globals().RepSQLMode = false;
    test::writeSalesStore("hitso.json");
    d = std::make_unique<test::KlientDirectory>();
    groupNames();
    conditions();
  }
  ~Store() { SetRepAccount(ParamRec(), -1, {}); }
};

struct Case {
  const char* what;
  bool sale, notSale;
  int sort;
  int32_t pst;
};

const Case kCases[] = {
    {"sold and unsold by revenue", true, true, 0, -1},
    {"sold by markup", true, false, 1, -1},
    {"unsold only", false, true, 0, -1},
    {"sold by quantity", true, false, 2, -1},
    {"one supplier", true, true, 0, 2002},
    {"neither", false, false, 0, -1},
};

QJsonArray oracle(const Case& c, bool sql) {
  const QJsonObject o{{"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{31, 3, 24}}, {"h", 1}, {"sql", sql},
                      {"sale", c.sale}, {"not_sale", c.notSale}, {"sort", c.sort}, {"pst", c.pst}};
  return QJsonDocument::fromJson(test::runFixture({test::reportFixture("hitso.py"), test::reportFixture("hitso.json"),
                                                   QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact))}))
      .array();
}

double r2(double v) { return std::round(v * 100) / 100 + 0.0; }

QJsonArray rowsOf(const THitSaleOst& r) {
  QJsonArray out;
  for (const auto& x : r.StGRep)
    out.append(QJsonArray{int(x->nn), r2(x->rk), r2(x->rzs), r2(x->rrs), r2(x->ok), r2(x->ozs), r2(x->ors)});
  return out;
}

void runCases(bool sql) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    THitSaleOst r;
    r.CBoxSale = c.sale;
    r.CBoxNotSale = c.notSale;
    r.RGCode = c.sort;
    r.CBoxSelPst = c.pst != -1;
    r.KodPst = c.pst;
    r.Work();
    EXPECT_EQ(test::compactJson(rowsOf(r)), test::compactJson(oracle(c, sql)));
  }
}

TEST(HitSaleOst, FileModeAgreesWithTheFixture) {
  Store st;
  runCases(false);
}

class HitSaleOstSql : public test::StockSql {};

TEST_F(HitSaleOstSql, ReportModeSqlAgreesWithTheFixture) {
  test::writeSalesStore("hitso.json");
  test::moveClientsWithoutAccounts();
  moveStore();
  test::KlientDirectory d;
  groupNames();
  conditions();
  ASSERT_TRUE(RepRunsSQL());
  runCases(true);
  SetRepAccount(ParamRec(), -1, {});
}

TEST(HitSaleOst, AnalysisMarksAndGolden) {
  Store st;
  THitSaleOst r;
  r.CBoxSale = r.CBoxNotSale = true;
  r.Work();
  EXPECT_EQ(r.PrintFN, QStringLiteral("hitso-FormHitSaleOst.txt"));
  const QStringList& t = r.MemoPrint;
  auto line = [&](const QString& name) { return t.filter(name).value(0); };
  // Sold out: "  !! " and the prices of the sales.
  EXPECT_TRUE(line(QStringLiteral("Чай зеленый_")).startsWith(QStringLiteral("  !! "))) << t.join('\n').toStdString();
  EXPECT_TRUE(line(QStringLiteral("Чай зеленый_")).endsWith(QStringLiteral("        8.00       16.00")));
  // Sold more than is left: "   ! ".
  EXPECT_TRUE(line(QStringLiteral("Чай черный_")).startsWith(QStringLiteral("   ! ")));
  // No purchase sum: "-" for the markup percent.
  EXPECT_TRUE(line(QStringLiteral("Печенье")).contains(QStringLiteral("           -")));
  // Received in the period and never sold: not an unsold item.
  EXPECT_TRUE(line(QStringLiteral("Сахар")).isEmpty());
  EXPECT_TRUE(t.contains(QStringLiteral(" Проданные и не проданные товары и их остатки  по учетному счету Магазин/1/")));
  test::salesGolden(r.PrintFN, QStringLiteral("hitso-both"));
  // Every goods line against the reference's rows: the mark in 5 ("   ! "
  // sold more than is left, "  !! " sold out), the number and the name in
  // 30 filled with "_", then sold, its purchase and sales sums, the markup
  // and its percent ("-" without a purchase sum), the stock and the unit
  // prices of the stock (of the sales when none is left), 12 wide each.
  std::map<int, QString> names;
  for (const QJsonValue& c : QJsonDocument::fromJson(test::readFile(test::reportFixture("hitso.json")))["opening"].toArray())
    names[c["model"].toInt()] = c["name"].toString();
  const QJsonArray want = oracle(kCases[0], false);
  ASSERT_EQ(want.size(), 5);
  const auto q = [](double v) { return QString::number(v).rightJustified(12); };
  const auto m = [](double v) { return QString::number(v, 'f', 2).rightJustified(12); };
  QStringList expected;
  for (qsizetype i = 0; i < want.size(); ++i) {
    const QJsonArray w = want[i].toArray();
    const double sold = w[1].toDouble(), zs = w[2].toDouble(), rs = w[3].toDouble(), ost = w[4].toDouble();
    const QString mark = sold > ost ? (ost == 0 ? QStringLiteral("  !! ") : QStringLiteral("   ! ")) : QString(5, QLatin1Char(' '));
    const QString prices = ost != 0    ? m(w[5].toDouble() / ost) + m(w[6].toDouble() / ost)
                           : sold != 0 ? m(zs / sold) + m(rs / sold)
                                       : QStringLiteral("-").rightJustified(12).repeated(2);
    expected << mark + QString::number(i + 1).rightJustified(4) + QLatin1Char('.') +
                    names[w[0].toInt()].leftJustified(30, QLatin1Char('_'), true) + q(sold) + m(zs) + m(rs) + m(rs - zs) +
                    (zs != 0 ? m((rs - zs) / zs * 100) : QStringLiteral("-").rightJustified(12)) + q(ost) + prices;
  }
  QStringList got;
  static const QRegularExpression row(QStringLiteral("^.{5} {0,3}\\d+\\.[^\\d ]"));
  for (const QString& l : t)
    if (row.match(l).hasMatch()) got << l;
  EXPECT_EQ(got.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
}

TEST(HitSaleOst, OrderProposalAndGroupBlocks) {
  Store st;
  THitSaleOst r;
  r.CBoxSale = true;
  r.CBoxZakaz = true;
  r.CBoxDivGr = true;
  r.Work();
  const QStringList& t = r.MemoPrint;
  // Sales 10, stock 4: order 6, "   ! "; sales 5, stock 0: order 5, "  !! ";
  // stock 19 of 3 sold: not ordered.
  const QString black = t.filter(QStringLiteral("Чай черный_")).value(0);
  EXPECT_TRUE(black.startsWith(QStringLiteral("   ! "))) << black.toStdString();
  EXPECT_TRUE(black.endsWith(QStringLiteral("           6"))) << black.toStdString();
  const QString green = t.filter(QStringLiteral("Чай зеленый_")).value(0);
  EXPECT_TRUE(green.startsWith(QStringLiteral("  !! ")));
  EXPECT_TRUE(green.endsWith(QStringLiteral("           5")));
  EXPECT_TRUE(t.filter(QStringLiteral("Кофе__")).isEmpty());
  // Only the tea group has something to order.
  EXPECT_EQ(t.filter(QStringLiteral("Товарная группа - ")).size(), 1);
  test::salesGolden(r.PrintFN, QStringLiteral("hitso-zakaz"));
  {
    // The proposal from the reference's sold rows, by goods group (the
    // group of the row's card): a row whose stock is below its sales, its
    // mark, number and name filled with "_" to 30, the sales and the stock,
    // the stock's unit prices (the sales' when none is left) and the order
    // of sales less stock, 12 wide each.
    std::map<int, std::pair<QString, int>> cards;
    for (const QJsonValue& c : QJsonDocument::fromJson(test::readFile(test::reportFixture("hitso.json")))["opening"].toArray())
      cards[c["model"].toInt()] = {c["name"].toString(), c["s"].toInt()};
    const QJsonArray want = oracle(Case{"sold by revenue", true, false, 0, -1}, false);
    const auto q = [](double v) { return QString::number(v).rightJustified(12); };
    const auto m = [](double v) { return QString::number(v, 'f', 2).rightJustified(12); };
    QStringList expected;
    for (int g : {1, 2}) {
      QStringList block;
      int n = 0;
      for (const QJsonValue& v : want) {
        const QJsonArray w = v.toArray();
        const double sold = w[1].toDouble(), ost = w[4].toDouble();
        if (cards[w[0].toInt()].second != g || !(ost < sold)) continue;
        block << (ost != 0 ? QStringLiteral("   ! ") : QStringLiteral("  !! ")) + QString::number(++n).rightJustified(4) +
                     QLatin1Char('.') + cards[w[0].toInt()].first.leftJustified(30, QLatin1Char('_'), true) + q(sold) + q(ost) +
                     (ost != 0 ? m(w[5].toDouble() / ost) + m(w[6].toDouble() / ost) : m(w[2].toDouble() / sold) + m(w[3].toDouble() / sold)) +
                     q(sold - ost);
      }
      if (block.isEmpty()) continue;
      expected << QString() << QString(5, QLatin1Char(' ')) + QStringLiteral("Товарная группа - ") + (g == 1 ? QStringLiteral("Чай") : QStringLiteral("Кофе"))
               << QString(10, QLatin1Char(' ')) + QStringLiteral("Наименование      ").rightJustified(30) + QStringLiteral("Кол-во прод.").rightJustified(12) +
                      QStringLiteral(" Кол-во ост.").rightJustified(12) + QStringLiteral("Зак.цена").rightJustified(12) +
                      QStringLiteral(" Розн.цена").rightJustified(12) + QStringLiteral("Кол-во зак.").rightJustified(12)
               << QString() << block;
    }
    ASSERT_EQ(expected.size(), 6);
    const qsizetype at = t.indexOf(expected[1]) - 1;
    ASSERT_GE(at, 0) << t.join('\n').toStdString();
    EXPECT_EQ(t.mid(at, expected.size()).join('\n').toStdString(), expected.join('\n').toStdString());
  }
  // The line limit holds per group block.
  THitSaleOst one;
  one.CBoxSale = one.CBoxNotSale = one.CBoxDivGr = true;
  one.EdKolStr = QStringLiteral("1");
  one.Work();
  EXPECT_EQ(one.MemoPrint.filter(QStringLiteral("    1.")).size(), 2);
  EXPECT_TRUE(one.MemoPrint.filter(QStringLiteral("    2.")).isEmpty());
}

TEST(HitSaleOst, WindowFromItsMenuRow) {
  Store st;
  test::SalesMenu menu;
  QPointer<TFormHitSaleOst> w = menu.open<TFormHitSaleOst>("MenuHitSaleOst");
  ASSERT_NE(w, nullptr);
  w->show();
  QApplication::setActiveWindow(w);
  EXPECT_FALSE(w->CBoxZC->isVisible());
  // The order proposal ticks the sold goods and clears the unsold.
  w->CBoxNotSale->setChecked(true);
  w->CBoxZakaz->setChecked(true);
  EXPECT_TRUE(w->CBoxSale->isChecked());
  EXPECT_FALSE(w->CBoxNotSale->isChecked());
  w->CBoxZakaz->setChecked(false);
  w->CBoxNotSale->setChecked(true);
  // A line limit that is no whole number keeps the focus.
  w->EdKolStr->setFocus();
  w->EdKolStr->setText(QStringLiteral("abc"));
  w->CBoxName->setFocus();
  QCoreApplication::processEvents();
  EXPECT_TRUE(w->EdKolStr->hasFocus());
  w->EdKolStr->setText(QStringLiteral("100"));
  w->CBoxSelGT->setChecked(true);
  EXPECT_TRUE(w->CBoxGT->isEnabled());
  w->CBoxGT->setCurrentIndex(0);
  w->ButtonWorkClick();
  EXPECT_EQ(w->Rep().KodGr, 1);
  const QString text = w->MemoPrint->toPlainText();
  EXPECT_TRUE(text.contains(QStringLiteral(" только товары группы Чай /1/")));
  EXPECT_FALSE(text.contains(QStringLiteral("Кофе")));
  test::windowShot(w, QStringLiteral("MenuHitSaleOst"));
  test::closeAndCheckFreed(w);
}

}  // namespace hitsotest
}  // namespace lmw
