// The sales and markup report over tests/reports/fixture/salenac.json:
// markup bands closed below and open above, below cost, purchase price 0,
// prices without VAT at a common rate, the orders, a zero currency rate of
// the document date, the golden text with buyer and supplier, and the
// window from its menu row.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "base/text/CodePage.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/ui/FormRepStandart.h"
#include "reports/sales/selections/RepSaleNac.h"
#include "reports/sales/SalesTestSupport.h"
#include "reports/sales/WindowShots.h"
#include "reports/sales/hits/ui/FormHitSale.h"
#include "reports/sales/selections/ui/FormRepSaleNac.h"
#include "shell/Kurs.h"
#include "shell/ParamRec.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "shell/menu/MainMenuTable.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {
namespace salenactest {

using namespace reports;

struct Store {
  test::ReportEnv env;
  std::unique_ptr<test::KlientDirectory> d;
  Store() {
    globals().RepSQLMode = false;
    globals().FlagUseVal = false;
    test::writeSalesStore("salenac.json");
    d = std::make_unique<test::KlientDirectory>();
    TParamRec& p = ParamRec();
    p.db = 1, p.mb = 3, p.gb = 24;
    p.de = 1, p.me = 4, p.ge = 24;
    p.k = -1;
    SetRepAccount(p, -1, {});
  }
};

std::vector<double> listed(TRepSaleNacRun& r) {
  // The rows are freed after the views: read them from the table.
  std::vector<double> out;
  for (int row = 1; row < r.StGrid.rows; ++row) out.push_back(r.StGrid.cell(8, row).trimmed().toDouble());
  return out;
}

TEST(SaleNac, MarkupBands) {
  Store st;
  struct Case {
    const char* min;
    const char* max;
    std::vector<double> procs;  // by goods name
  };
  // Альбом 20, Бумага 0, Клей -20, Образец (price 0) 0, Ручка 100, Тетрадь 10.
  const Case cases[] = {{"0", "100", {20, 0, 0, 10}},
                        {"10", "20", {10}},
                        {"-100", "0", {-20}},
                        {"100", "1000", {100}},
                        {"abc", "x", {20, 0, 0, 10}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max);
    TRepSaleNacRun r;
    r.EdMin = QString::fromLatin1(c.min);
    r.EdMax = QString::fromLatin1(c.max);
    r.Work();
    EXPECT_EQ(listed(r), c.procs);
    EXPECT_TRUE(r.StGRep.empty());
  }
  TRepSaleNacRun r;
  r.EdMin = QStringLiteral("abc");
  r.Work();
  EXPECT_EQ(r.EdMin, QStringLiteral("0"));
  // By document: the 1st's document first, its lines in name order.
  r.ByDocument = true;
  r.EdMin = QStringLiteral("-1000");
  r.EdMax = QStringLiteral("1000");
  r.Work();
  ASSERT_EQ(r.StGrid.rows, 7);
  QStringList names;
  for (int row = 1; row < r.StGrid.rows; ++row) names << r.StGrid.cell(1, row);
  EXPECT_EQ(names.join(QLatin1Char(',')), QStringLiteral("Клей,Образец,Ручка,Альбом,Бумага,Тетрадь"));
  // Without VAT at a common 25 %: both prices net, the percent alike.
  r.ByDocument = false;
  r.CBoxNotNDS = r.CBoxComNDS = true;
  r.EdNDS = QStringLiteral("25");
  r.Work();
  EXPECT_EQ(r.StGrid.cell(1, 1), QStringLiteral("Альбом"));
  EXPECT_EQ(r.StGrid.cell(5, 1).trimmed(), QStringLiteral("80.00"));
  EXPECT_EQ(r.StGrid.cell(8, 1).trimmed(), QStringLiteral("20.00"));
}

TEST(SaleNac, GoldenWithBuyerAndSupplier) {
  Store st;
  TRepSaleNacRun r;
  r.CBoxKl = r.CBoxPst = true;
  r.EdMin = QStringLiteral("-100");
  r.EdMax = QStringLiteral("1000");
  r.Work();
  EXPECT_EQ(r.StGrid.cols, 12);
  test::salesGolden(r.PrintFN, QStringLiteral("movesale-kl-pst"));
  // The rows read back against the reference's lines: a blank, the name in
  // 30, a blank, the date in 11, a blank, the number in 8 and "|"; then,
  // each after a blank, the quantity in 10, the purchase and the sale price
  // in 10 and 11, the markup in 10, its percent in 8, the sale sum in 10;
  // the buyer and the supplier, each after a blank in 24. The totals of
  // markup and sale sum under their columns.
  const QJsonArray want = QJsonDocument::fromJson(
                              test::runFixture({test::reportFixture("sales.py"), test::reportFixture("salenac.json"),
                                                QStringLiteral(R"({"report": "sale_nac", "begin": [1, 3, 24], "end": [1, 4, 24],
                                                                  "pmin": -100, "pmax": 1000})")}))
                              .array();
  const QJsonObject cards =
      QJsonDocument::fromJson(test::readFile(test::reportFixture("salenac.json"))).object()["client_cards"].toObject();
  const QStringList t =
      cp::fromCp1251(test::readFile(globals().DirTemp + QLatin1Char('/') + r.PrintFN)).split(QStringLiteral("\r\n"));
  QStringList rows;
  for (const QString& l : t)
    if (l.size() > 53 && l[0] == QLatin1Char(' ') && l[1].isLetter() && l[52] == QLatin1Char('|')) rows << l;
  ASSERT_EQ(rows.size(), want.size()) << t.join('\n').toStdString();
  double markup = 0, sum = 0;
  const auto r2 = [](double v) { return std::round(v * 100) / 100 + 0.0; };
  for (qsizetype i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].toStdString());
    const QJsonArray w = want[i].toArray();
    const double kol = w[3].toDouble(), z = w[4].toDouble(), c = w[5].toDouble();
    EXPECT_EQ(rows[i].size(), 118 + 50);
    EXPECT_EQ(rows[i].mid(1, 30), w[0].toString().leftJustified(30));
    EXPECT_EQ(rows[i].mid(32, 11), w[1].toString().rightJustified(11));
    EXPECT_EQ(test::cellFigures(rows[i], 44, {8}), std::vector<double>{w[2].toDouble()});
    EXPECT_EQ(test::cellFigures(rows[i], 53, {11, 11, 12, 11, 9, 11}),
              (std::vector<double>{kol, r2(z), r2(c), r2(c - z), r2(w[6].toDouble()), r2(kol * c)}));
    EXPECT_EQ(rows[i].mid(118), QLatin1Char(' ') + cards[QString::number(w[7].toInt())].toObject()["name"].toString().leftJustified(24) +
                                    QLatin1Char(' ') + cards[QString::number(w[8].toInt())].toObject()["name"].toString().leftJustified(24));
    markup += kol * (c - z), sum += kol * c;
  }
  const QString total = t.filter(QStringLiteral("Итого |")).value(0);
  EXPECT_EQ(total.left(53), QStringLiteral("Итого |").rightJustified(53));
  EXPECT_EQ(test::cellFigures(total, 53, {34, 11, 9, 11}), (std::vector<double>{0, r2(markup), 0, r2(sum)}));
}

TEST(SaleNac, AZeroRateStopsTheRun) {
  Store st;
  globals().FlagUseVal = true;
  globals().UseRub = false;
  shell::vkursList().Clear();
  shell::vkursList().Insert(shell::MakeVKurs(1, 1, 24, 0, 1));
  TRepSaleNacRun r;
  EXPECT_THROW(r.Work(), std::runtime_error);
  EXPECT_EQ(flatStoreLockDepth(), 0);
  shell::vkursList().Clear();
  shell::vkursList().Insert(shell::MakeVKurs(1, 1, 24, 2, 1));
  r.Work();
  // Prices of rate 1 at a rate of 2 are halved: only Образец (no purchase
  // price) and Ручка (20 halved to its cost of 10) stay in 0..100.
  EXPECT_EQ(listed(r), (std::vector<double>{0, 0}));
  shell::vkursList().Clear();
  globals().FlagUseVal = false;
}

TEST(SaleNac, WindowFromItsMenuRow) {
  Store st;
  shell::WindowRegistry reg;
  registerSalesWindows(reg);
  QObject mainWin;
  QObject* last = nullptr;
  shell::MenuHooks h;
  h.right = [](int) { return true; };
  h.show = [&](QObject* w, bool) { last = w; };
  shell::TMainMenu menu(&mainWin, reg, std::move(h));
  ASSERT_NE(shell::FindMenuRow(u"MenuRepSaleNac"), nullptr);
  menu.Click(QStringLiteral("MenuRepSaleNac"));
  ASSERT_NE(last, nullptr);
  std::unique_ptr<QObject> own(last);
  auto* w = qobject_cast<TFormRepSaleNac*>(last);
  ASSERT_NE(w, nullptr);
  w->show();
  w->EdMin->setText(QStringLiteral("q"));
  w->ButtonWork->click();
  EXPECT_EQ(w->EdMin->text(), QStringLiteral("0"));
  EXPECT_TRUE(QFile::exists(w->PrintPath()));
  EXPECT_EQ(w->StGrid->rowCount(), 5);
  test::windowShot(w, QStringLiteral("MenuRepSaleNac"));
  w->close();
}

}  // namespace salenactest
}  // namespace lmw
