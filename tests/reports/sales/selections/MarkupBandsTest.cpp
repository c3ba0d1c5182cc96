// The sales structure by markup band against the fixture's own reading
// (tests/reports/fixture/sales.py over gps.json) in file mode and in SQL
// storage with both report sources: bands closed below and open above,
// returns apart, purchase sum 0, account, client and group conditions;
// the golden text and the window from its menu row.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cmath>

#include "base/text/CodePage.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/selections/RepGPS.h"
#include "reports/sales/SalesTestSupport.h"
#include "reports/sales/WindowShots.h"
#include "reports/sales/hits/ui/FormHitSale.h"
#include "reports/sales/selections/ui/FormRepSaleNac.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/stock/TurnoverTestUtil.h"
#include "shell/ParamRec.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "shell/menu/MainMenuTable.h"

namespace lmw {
namespace gpstest {

using namespace reports;

QString descPath() { return test::reportFixture(QStringLiteral("gps.json")); }

// Passes the conditions to sales.py as one compact JSON argument and parses what it prints. Output
// that is not a JSON array comes back as an empty array, so a failed run shows up as missing rows
// in the comparison.
QJsonArray oracle(const QJsonObject& cond) {
  const QByteArray out = test::runFixture(
      {test::reportFixture("sales.py"), descPath(), QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact))});
  return QJsonDocument::fromJson(out).array();
}

// Rounds to four decimals so that both sides give the same JSON text. Adding 0.0 turns a negative
// zero into a plain one: -0.00001 rounds to -0.0 and leaves here as 0.0.
double r4(double v) { return std::round(v * 10000) / 10000 + 0.0; }

// Resets the shared report conditions to 1 March to 1 April 24, with no client or account chosen.
// It overwrites k, so a test that wants one client sets k after this call.
void period() {
  TParamRec& p = ParamRec();
  p.db = 1, p.mb = 3, p.gb = 24;
  p.de = 1, p.me = 4, p.ge = 24;
  p.k = -1;
  SetRepAccount(p, -1, {});
}

// Expects the store to be written and the report source to be chosen already; it reads whichever
// is active. That lets the file mode test and both halves of the SQL test share one set of cases.
void runCases() {
  struct Case {
    const char* what;
    const char* min;
    const char* max;
    int sh, k;
    std::set<int> sel, notSel;
  };
  const Case cases[] = {
      {"the default band", "0", "100", -1, -1, {}, {}},
      {"10 to 20", "10", "20", -1, -1, {}, {}},
      {"everything", "-1000", "1000", -1, -1, {}, {}},
      {"account 2", "-1000", "1000", 2, -1, {}, {}},
      {"buyer 1002", "-1000", "1000", -1, 1002, {}, {}},
      {"group 2 only", "-1000", "1000", -1, -1, {2}, {}},
      {"without group 2", "-1000", "1000", -1, -1, {}, {2}},
      {"a band that is no number", "x", "100", -1, -1, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    period();
    ParamRec().k = c.k;
    TRepGPSRun r;
    r.EdMin = QString::fromLatin1(c.min);
    r.EdMax = QString::fromLatin1(c.max);
    r.sh = c.sh;
    r.SetSelGr = c.sel;
    r.SetNotSelGr = c.notSel;
    r.Work();
    QJsonArray ours;
    for (const auto& x : r.StGRep) {
      const double p = x->ProcNac();
      // The rows hold markups outside the band too, so the band is applied here from the limits
      // the run has parsed. With 10 to 20, a markup of exactly 10 stays and one of exactly 20
      // goes.
      if (!(r.PMin <= p && p < r.PMax)) continue;
      // The comparison is of text, so the order of these six figures and the order of the rows
      // must both match the reference.
      ours.append(QJsonArray{x->NN, r4(x->Kol), r4(x->ZSum), r4(x->Nac), r4(x->RSum), r4(p)});
    }
    // These dates repeat those set in period(); a change to one needs the same change in the
    // other.
    QJsonObject cond{{"report", "gps"}, {"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{1, 4, 24}},
                     {"sh", c.sh},      {"k", c.k}};
    bool okMin = false;
    const double mn = QString::fromLatin1(c.min).toDouble(&okMin);
    // A lower limit that is no number drops both limits to the defaults: "x" with "100" is
    // expected to act as 0 to 100, whatever the upper text says.
    cond["pmin"] = okMin ? mn : 0;
    cond["pmax"] = okMin ? QString::fromLatin1(c.max).toDouble() : 100;
    QJsonArray sel, notSel;
    for (int g : c.sel) sel.append(g);
    for (int g : c.notSel) notSel.append(g);
    cond["sel"] = sel;
    cond["not_sel"] = notSel;
    EXPECT_EQ(test::compactJson(ours), test::compactJson(oracle(cond)));
  }
}

struct Store {
  test::ReportEnv env;
  // Held by pointer because it has to be built after the constructor body has written the store.
  // Declared after env, it is also destroyed before it.
  std::unique_ptr<test::KlientDirectory> d;
  Store() {
    globals().RepSQLMode = false;
    globals().FlagUseVal = false;
    test::writeSalesStore("gps.json");
    d = std::make_unique<test::KlientDirectory>();
    period();
  }
};

TEST(MarkupBands, FileModeAgreesWithTheFixture) {
  Store st;
  runCases();
  // The last case leaves k at -1 and the period unchanged, so this run covers all buyers without
  // setting the conditions again.
  TRepGPSRun r;
  r.EdMin = QStringLiteral("-1000");
  r.EdMax = QStringLiteral("1000");
  r.Work();
  test::salesGolden(r.PrintFN, QStringLiteral("rep_gps-all"));
  const QStringList text =
      cp::fromCp1251(test::readFile(globals().DirTemp + QLatin1Char('/') + r.PrintFN)).split(QStringLiteral("\r\n"));
  // Each printed row against the reference's, in its order: the code in 6,
  // a blank, the name in 50, the percent in 10, the quantity and the sales
  // sum in 12; the total of the sales sums under the last column.
  const QJsonArray want = oracle({{"report", "gps"}, {"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{1, 4, 24}},
                                  {"sh", -1}, {"k", -1}, {"pmin", -1000}, {"pmax", 1000},
                                  {"sel", QJsonArray{}}, {"not_sel", QJsonArray{}}});
  // The heading must match a whole line, padding included. One line separates it from the first
  // row, hence the offset of 2 below.
  const qsizetype head = text.indexOf(QStringLiteral("Код ").rightJustified(7) + QStringLiteral("Наименование   ").rightJustified(50) +
                                        QStringLiteral("%наценки").rightJustified(10) + QStringLiteral("Кол-во").rightJustified(12) +
                                        QStringLiteral("Сумма").rightJustified(12));
  ASSERT_GT(head, 0) << text.join('\n').toStdString();
  // The furthest line read below is head + 3 + the number of rows, so the text must be longer than
  // that.
  ASSERT_GT(text.size(), head + 2 + want.size() + 1);
  double total = 0;
  for (qsizetype i = 0; i < want.size(); ++i) {
    const QString& l = text[head + 2 + i];
    SCOPED_TRACE(l.toStdString());
    const QJsonArray w = want[i].toArray();
    EXPECT_EQ(l.size(), 6 + 1 + 50 + 10 + 12 + 12);
    EXPECT_EQ(test::cellFigures(l, 0, {6}), std::vector<double>{w[0].toDouble()});
    // Column 57 is where the name ends: 6 + 1 + 50. The reference percent is rounded to the two
    // decimals compared here.
    EXPECT_EQ(test::cellFigures(l, 57, {10, 12, 12}),
              (std::vector<double>{std::round(w[5].toDouble() * 100) / 100, w[1].toDouble(), w[4].toDouble()}));
    total += w[4].toDouble();
  }
  EXPECT_TRUE(text[head + 2 + want.size()].isEmpty());
  const QString sum = text[head + 3 + want.size()];
  EXPECT_EQ(sum.left(50), QStringLiteral("Итого : ").rightJustified(50));
  // The last column starts at 79, which is 57 + 10 + 12.
  EXPECT_EQ(test::cellFigures(sum, 79, {12}), std::vector<double>{std::round(total * 100) / 100});
}

// A line finds its goods item's row by the code, not by a walk over the
// rows: 400 items, each sold three times and returned once, take one look
// a line met again, where a walk looks at about half the rows each time.
TEST(MarkupBands, ALineFindsItsItemsRowWithoutAWalk) {
  test::ReportEnv env;
  QTemporaryDir json;
  ASSERT_TRUE(json.isValid());
  // Only the invoices are replaced; the clients and other tables of gps.json stay as they are.
  QJsonObject store = QJsonDocument::fromJson(test::readFile(descPath())).object();
  QJsonArray invoices;
  constexpr int kItems = 400;
  // Invoices 1 to 3 sell two of each item on 3 to 5 March, and invoice 4 takes one back on 6
  // March. An item thus ends with 6 sold for 6 x 125 = 750, markup 6 x 25 = 150, and a separate
  // return of -1 for -125.
  for (int n = 1; n <= 4; ++n) {
    QJsonArray lines;
    for (int i = 0; i < kItems; ++i)
      lines.append(QJsonObject{{"nn", 10000 + i}, {"name", QStringLiteral("Товар %1").arg(i)}, {"s", 1}, {"pst", 2001},
                               {"kol", n == 4 ? -1 : 2}, {"cz", 100}, {"czg", 125}, {"pnds", 20}});
    invoices.append(QJsonObject{{"n", n}, {"f1", 1}, {"f2", 1}, {"h", 1}, {"d", 2 + n}, {"m", 3}, {"g", 24}, {"kod", 1001},
                                {"lines", lines}});
  }
  store["invoices"] = invoices;
  const QString path = json.filePath(QStringLiteral("many.json"));
  {
    // The inner block closes the file, which flushes it before store.py reads it.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QJsonDocument(store).toJson());
  }
  globals().RepSQLMode = false;
  globals().FlagUseVal = false;
  globals().KSMax = 5;
  globals().OperGrupRights.fill(0);
  globals().OperGrupRights[0] = 1;
  AssignFileNames();
  test::runFixture({test::reportFixture("store.py"), globals().DirBase, path});
  test::KlientDirectory d;
  period();
  TRepGPSRun r;
  r.EdMin = QStringLiteral("-1000");
  r.EdMax = QStringLiteral("1000");
  r.Work();
  // A row of sales and one of returns an item, each 25 % markup on 100.
  ASSERT_EQ(r.StGRep.size(), size_t(2 * kItems));
  for (const auto& x : r.StGRep) {
    // The sign of the quantity tells the two rows of an item apart, so the check does not depend
    // on row order.
    const bool ret = x->Kol < 0;
    EXPECT_EQ(x->Kol, ret ? -1 : 6);
    EXPECT_EQ(x->RSum, ret ? -125 : 750);
    EXPECT_EQ(x->Nac, ret ? -25 : 150);
  }
  // The second and third sale of each item meet its row.
  EXPECT_EQ(r.RowsLooked, 2 * kItems);
}

class MarkupBandsSql : public test::StockSql {};

TEST_F(MarkupBandsSql, DatabaseAndFileReadersAgreeWithTheFixture) {
  globals().FlagUseVal = false;
  test::writeSalesStore("gps.json");
  test::moveClientsWithoutAccounts();
  moveStore();
  test::KlientDirectory d;
  // Without this check the first run could read the files and still pass, leaving the database
  // reader untested.
  ASSERT_TRUE(RepRunsSQL());
  {
    // The block ends this trace before the second run, so a failure names one mode.
    SCOPED_TRACE("Режим SQL");
    runCases();
  }
  // The store stays in SQL storage; just the report's source changes, and the same cases must give
  // the same rows.
  SetRepDataModeSQL(false);
  SCOPED_TRACE("Обычный режим");
  runCases();
}

TEST(MarkupBands, WindowFromItsMenuRow) {
  Store st;
  shell::WindowRegistry reg;
  registerSalesWindows(reg);
  QObject mainWin;
  QObject* last = nullptr;
  shell::MenuHooks h;
  h.right = [](int) { return true; };
  // The hook keeps the pointer to the window the menu made, which the test then shows itself.
  h.show = [&](QObject* w, bool) { last = w; };
  shell::TMainMenu menu(&mainWin, reg, std::move(h));
  ASSERT_NE(shell::FindMenuRow(u"MenuRepGPS"), nullptr);
  menu.Click(QStringLiteral("MenuRepGPS"));
  ASSERT_NE(last, nullptr);
  // Takes ownership at once, so a failed assertion below still deletes the window. Being declared
  // last, it goes before the menu, the registry and the main window object.
  std::unique_ptr<QObject> own(last);
  auto* w = qobject_cast<TFormRepGPS*>(last);
  ASSERT_NE(w, nullptr);
  w->show();
  w->EdMax->setText(QStringLiteral("abc"));
  // Leaving the field with text that is no number is refused; a valid 50 is accepted and reaches
  // the report's limit before any run.
  EXPECT_FALSE(w->EdMaxExit());
  w->EdMax->setText(QStringLiteral("50"));
  EXPECT_TRUE(w->EdMaxExit());
  EXPECT_EQ(w->Rep.PMax, 50);
  w->ButtonWork->click();
  EXPECT_TRUE(QFile::exists(w->PrintPath()));
  EXPECT_TRUE(w->MemoPrint->toPlainText().contains(QStringLiteral("Итого : ")));
  test::windowShot(w, QStringLiteral("MenuRepGPS"));
  w->close();
}

}  // namespace gpstest
}  // namespace lmw
