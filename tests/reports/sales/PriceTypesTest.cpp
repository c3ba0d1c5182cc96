// The sales structure by price types and the sale price control over
// tests/reports/fixture/prices.json against the fixture's own reading
// (prices.py): a line midway between types 2 and 9, goods without extra
// prices, a return, groups and accounts; the ten controls, the markup of
// "10" on a cost of 100 sold at 109.99, an extra price of 0, the price
// rules, two invoices of one number; the goldens; the windows.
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
#include <QTest>
#include <map>

#include "base/Globals.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/selections/RepControlCen.h"
#include "reports/sales/hits/RepHitCen.h"
#include "reports/sales/MenuOpener.h"
#include "reports/sales/SalesTestSupport.h"
#include "reports/sales/WindowShots.h"
#include "reports/sales/hits/ui/FormHitSale.h"
#include "reports/sales/selections/ui/FormRepControlCen.h"
#include "reports/sales/hits/ui/FormRepHitCen.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/stock/TurnoverTestUtil.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "shell/menu/MainMenuTable.h"

namespace lmw {
namespace pricetypestest {

using namespace reports;

// Runs the sales structure by price types and the sale price control on one small store and
// compares their sums, listed lines and printed text with figures computed apart by a script, with
// stored texts and with a few fixed numbers. Store prepares the data and sets the global report
// period, so it has to be built before a run object does its work. The script is told the same
// period, which keeps both sides on the same invoices. The last tests drive the same runs through
// their windows and in the database fixture.
struct Store {
  test::ReportEnv env;
  std::unique_ptr<test::KlientDirectory> d;
  Store() {
    globals().RepSQLMode = false;
    test::writeSalesStore("prices.json");
    // The directory is created after the store files are written, and as a later member than env
    // it is destroyed before it.
    d = std::make_unique<test::KlientDirectory>();
    TParamRec& p = ParamRec();
    p.db = 1, p.mb = 3, p.gb = 24;
    p.de = 31, p.me = 3, p.ge = 24;
    SetRepAccount(p, -1, {});
    p.k = -1, p.k_set.clear();
  }
  // The price rules flag is global, so it is switched off here lest it carry over into the next
  // test.
  ~Store() { globals().FlagUseVarCen = false; }
};

// The period is fixed to the one Store sets, and the two must change together. Output that is no
// JSON array comes back as an empty array.
QJsonArray oracle(QJsonObject c) {
  c["begin"] = QJsonArray{1, 3, 24};
  c["end"] = QJsonArray{31, 3, 24};
  return QJsonDocument::fromJson(test::runFixture({test::reportFixture("prices.py"), test::reportFixture("prices.json"),
                                                   QString::fromUtf8(QJsonDocument(c).toJson(QJsonDocument::Compact))}))
      .array();
}

// Adding 0.0 turns a negative zero into a plain one: -0.001 rounds to -0, which could differ from
// 0 once written as text.
double r2(double v) { return std::round(v * 100) / 100 + 0.0; }

TEST(PriceTypes, SumsAgreeWithTheFixture) {
  Store st;
  struct Case {
    const char* what;
    int sh;
    std::set<int> groups;
    int mg;
  };
  const Case cases[] = {
      {"everything", -1, {}, 1000},
      {"group 1", -1, {1}, 1000},
      {"account 2", 2, {}, 1000},
      {"manager 1", -1, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TRepHitCenRun r;
    r.sh = c.sh;
    r.SetSelGr = c.groups;
    r.SelMCode = c.mg;
    r.Work();
    QJsonArray sums;
    // Price types count from 1, so index 0 of Sum is left out and the array lines up with the
    // script's fourteen sums.
    for (int i = 1; i <= 14; ++i) sums.append(r2(r.Sum[size_t(i)]));
    QJsonArray g;
    for (int x : c.groups) g.append(x);
    EXPECT_EQ(test::compactJson(sums),
              test::compactJson(oracle({{"report", "hitcen"}, {"sh", c.sh}, {"groups", g}, {"mg", c.mg}})));
  }
}

TEST(PriceTypes, MidwayCountsUnderTheLowerTypeAndTheGolden) {
  Store st;
  TRepHitCenRun r;
  r.Work();
  // 2 x 15 sold and 1 x 15 returned between 10 (type 2) and 20 (type 9).
  EXPECT_DOUBLE_EQ(r.Sum[2], 15);
  // 15 lies 5 from both 10 and 20. The tie goes wholly to type 2, 30 sold less 15 returned, and
  // nothing reaches type 9.
  EXPECT_DOUBLE_EQ(r.Sum[9], 0);
  // Row 0 is the heading, rows 1 to 14 the types and row 15 the total; cell takes the column
  // first, then the row.
  EXPECT_EQ(r.Grid.rows, 16);
  EXPECT_EQ(r.Grid.cell(2, 9), QStringLiteral("  - "));
  EXPECT_EQ(r.Grid.cell(1, 15), QStringLiteral("Итого"));
  test::salesGolden(r.PrintFN, QStringLiteral("hitcen-all"));
  // The fourteen type lines and the total from the reference's sums:
  // "  Цена ", the type in 3, the sum in 15.2; "Итого " in 10 and the total.
  const QJsonArray want = oracle({{"report", "hitcen"}, {"sh", -1}, {"groups", QJsonArray{}}, {"mg", 1000}});
  ASSERT_EQ(want.size(), 14);
  QStringList expected;
  double total = 0;
  for (qsizetype i = 0; i < want.size(); ++i) {
    expected << QStringLiteral("  Цена ") + QString::number(i + 1).rightJustified(3) +
                    QString::number(want[i].toDouble(), 'f', 2).rightJustified(15);
    // The total is added up from the script's figures, not from r.Sum, so the printed total is
    // checked independently.
    total += want[i].toDouble();
  }
  expected << QString() << QStringLiteral("Итого ").rightJustified(10) + QString::number(total, 'f', 2).rightJustified(15);
  // This finds a whole line equal to the first type line; the comparison then covers 16 lines:
  // fourteen types, a blank and the total.
  const qsizetype at = r.Text.indexOf(expected[0]);
  ASSERT_GE(at, 0) << r.Text.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(r.Text.mid(at, expected.size()).join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
}

TEST(SaleControl, ListedLinesAgreeWithTheFixture) {
  Store st;
  for (int k = 0; k <= 9; ++k) {
    for (bool var : {false, true}) {
      // The price rules are tried for controls 2 to 4 only, which makes 10 + 3 = 13 runs.
      if (var && (k < 2 || k > 4)) continue;
      SCOPED_TRACE(::testing::Message() << "control " << k << (var ? " with the price rules" : ""));
      globals().FlagUseVarCen = var;
      TRepControlCenRun r;
      r.Control = k;
      r.ComBoxNac = QStringLiteral("10");
      r.Work();
      QJsonArray rows;
      // Dat counts days from 30.12.1899, so 45352 is 01.03.24. The day of the month is enough
      // within a one-month period, and it tells apart invoices that share a number.
      for (const TRecSelectSale& x : r.StGRep)
        rows.append(QJsonArray{x.N, QDate(1899, 12, 30).addDays(qint64(x.Dat)).day(), int(x.RecT.nn()), r2(x.RecT.czg()),
                               std::round(x.ACen * 10000) / 10000});
      EXPECT_EQ(test::compactJson(rows),
                test::compactJson(oracle({{"report", "cntr"}, {"control", k}, {"nac", 10}, {"var_cen", var}})));
    }
  }
}

TEST(SaleControl, MarkupOfTenAndTheGolden) {
  Store st;
  TRepControlCenRun r;
  r.Control = 9;
  r.ControlName = QStringLiteral("продажа с наценкой менее ...%");
  r.ComBoxNac = QStringLiteral("10");
  r.Work();
  // With no such line value(0) gives an empty string and the check below fails cleanly. The limit
  // is 100 * 1.10 = 110.00, which is 0.01 above the sale price.
  const QString coffee = r.Text.filter(QStringLiteral("Кофе")).value(0);
  EXPECT_TRUE(coffee.endsWith(QStringLiteral("      109.99      110.00        0.01"))) << coffee.toStdString();
  // Two invoices numbered 1 on different days: two headings.
  EXPECT_EQ(r.Text.filter(QStringLiteral("*** Нак. N 1 ")).size(), 2);
  EXPECT_TRUE(r.Text.contains(QStringLiteral(" процент наценки 10.0")));
  test::salesGolden(r.PrintFN, QStringLiteral("cntr_cen-nac10"));
  {
    // The body from the reference's listed lines, each found in the
    // fixture's invoice for its name, quantity, client and operator: a
    // heading per invoice, then the name in 50, the quantity, the sale
    // price, the control price and their difference, each in 12.
    const QJsonObject desc = QJsonDocument::fromJson(test::readFile(test::reportFixture("prices.json"))).object();
    // The script's rows hold only number, day, goods code and two prices, so client names are
    // looked up by code here.
    std::map<int, QString> clients;
    for (const QJsonValue& c : desc["directory"]["clients"].toArray()) clients[c["kod"].toInt()] = c["name"].toString();
    const auto m = [](double v) { return QString::number(v, 'f', 2).rightJustified(12); };
    QStringList expected;
    int lastN = -1;
    for (const QJsonValue& v : oracle({{"report", "cntr"}, {"control", 9}, {"nac", 10}, {"var_cen", false}})) {
      const QJsonArray w = v.toArray();
      for (const QJsonValue& d : desc["invoices"].toArray()) {
        // The number alone does not identify an invoice, as two are numbered 1; the day and month
        // settle which one is meant.
        if (d["n"].toInt() != w[0].toInt() || d["d"].toInt() != w[1].toInt() || d["m"].toInt() != 3) continue;
        // A new heading, with a blank line on either side, goes in when the number differs from
        // that of the previous listed line.
        if (lastN != w[0].toInt())
          expected << QString()
                   << QStringLiteral("*** Нак. N %1 от %2.03.24 %3/%4/  Оператор %5")
                          .arg(w[0].toInt())
                          .arg(w[1].toInt(), 2, 10, QLatin1Char('0'))
                          .arg(clients[d["kod"].toInt()])
                          .arg(d["kod"].toInt())
                          .arg(d["oper"].toInt())
                   << QString();
        lastN = w[0].toInt();
        // Goods code and sale price together pick the line within the invoice.
        for (const QJsonValue& l : d["lines"].toArray())
          if (l["nn"].toInt() == w[2].toInt() && l["czg"].toDouble() == w[3].toDouble())
            expected << l["name"].toString().leftJustified(50, QLatin1Char(' '), true) +
                            QString::number(l["kol"].toDouble()).rightJustified(12) + m(w[3].toDouble()) + m(w[4].toDouble()) +
                            m(w[4].toDouble() - w[3].toDouble());
      }
    }
    // The count includes the blank lines around headings. Stopping here on a mismatch also
    // protects the access to expected[1] below.
    ASSERT_EQ(expected.size(), 13);
    // expected[0] is blank and could match an earlier empty line, so the search uses the heading
    // and steps back one. A missing heading gives -2, which the next check catches.
    const qsizetype at = r.Text.indexOf(expected[1]) - 1;
    ASSERT_GE(at, 0) << r.Text.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(r.Text.mid(at, expected.size()).join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
  }
  // A markup text that is no number: the purchase-price control.
  TRepControlCenRun n;
  n.Control = 9;
  n.ComBoxNac = QStringLiteral("abc");
  n.Work();
  EXPECT_EQ(n.ProcN, 0);
  // At a markup of 0 the limit is the cost itself, so the coffee at 109.99 over 100 is no longer
  // below it.
  EXPECT_EQ(n.StGRep.size(), 1u);
}

TEST(PriceTypes, WindowsFromTheirMenuRows) {
  Store st;
  test::SalesMenu menu;
  {
    QPointer<TFormRepHitCen> w = menu.open<TFormRepHitCen>("MenuHitCen");
    ASSERT_NE(w, nullptr);
    w->show();
    EXPECT_EQ(w->ComBoxMg->currentText(), QStringLiteral("(все)"));
    w->ButtonWorkClick();
    EXPECT_TRUE(w->MemoPrint->toPlainText().contains(QStringLiteral(" Структура продаж по ценам ")));
    // The window's own run has to give the same 15 as the run without a window.
    EXPECT_DOUBLE_EQ(w->Rep.Sum[2], 15);
    test::windowShot(w, QStringLiteral("MenuHitCen"));
    w->close();
  }
  {
    QPointer<TFormRepControlCen> w = menu.open<TFormRepControlCen>("MenuControlCen");
    ASSERT_NE(w, nullptr);
    w->show();
    EXPECT_EQ(w->ComBoxMg->itemText(1), QStringLiteral("(нет)"));
    EXPECT_EQ(w->ComBoxControl->count(), 10);
    // "," typed into the markup enters the decimal separator.
    w->ComBoxNac->lineEdit()->clear();
    // Real key presses are sent because setting the text directly would bypass the key handling
    // that replaces the comma.
    QTest::keyClicks(w->ComBoxNac->lineEdit(), QStringLiteral("9,5"));
    EXPECT_EQ(w->ComBoxNac->currentText(), QStringLiteral("9.5"));
    // Index 9 is the markup control, the same number the tests above assign to Control, so the
    // typed 9.5 must arrive in ProcN.
    w->ComBoxControl->setCurrentIndex(9);
    w->ButtonWorkClick();
    EXPECT_DOUBLE_EQ(w->Rep.ProcN, 9.5);
    EXPECT_TRUE(w->MemoPrint->toPlainText().contains(QStringLiteral(" условие контроля продажа с наценкой менее ...%")));
    test::windowShot(w, QStringLiteral("MenuControlCen"));
    w->close();
  }
  // No event loop runs here, so deletions deferred by closing the windows are carried out now,
  // while the menu and the store still exist.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class PriceTypesSql : public test::StockSql {};

TEST_F(PriceTypesSql, BothRefuseWithMessage300) {
  // The journal is emptied first so that the count at the end covers these two runs alone, one
  // message box each.
  env->boxes.rec.clear();
  TRepHitCenRun a;
  a.Work();
  TRepControlCenRun b;
  b.Work();
  EXPECT_TRUE(b.StGRep.empty());
  EXPECT_EQ(env->boxes.rec.journal.size(), 2);
}

}  // namespace pricetypestest
}  // namespace lmw
