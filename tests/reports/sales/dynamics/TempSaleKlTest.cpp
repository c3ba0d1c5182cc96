// The sales dynamics by buyers against the fixture's own reading
// (tests/reports/fixture/sales.py over tempkl.json) in file mode, with the
// database read by the report's query ("Режим SQL") and by the file reader
// in SQL storage ("Обычный режим"); its intervals, chart, text and window.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QComboBox>
#include <cmath>
#include <functional>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/messages/MessageBox.h"
#include "platform/chart/ui/ChartWidget.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/printer/Printer.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/SalesTestSupport.h"
#include "reports/sales/dynamics/TempSaleKl.h"
#include "reports/sales/dynamics/ui/FormDinamSaleDopA.h"
#include "reports/sales/hits/ui/FormHitSale.h"
#include "reports/sales/dynamics/ui/FormTempSaleKl.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/stock/TurnoverTestUtil.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenuTable.h"
#include "support/HeapMallocCount.h"

namespace lmw {
namespace tempsalekl_test {

using namespace reports;

// Dates come as {day, month, two-digit year}, so {31, 1, 24} is 31.01.24. They go into the shared
// ParamRec(), which the report reads when it works, so a test sets the period before calling
// Work().
void period(std::array<int, 3> b, std::array<int, 3> e, int sh = 1) {
  TParamRec& p = ParamRec();
  p.db = b[0], p.mb = b[1], p.gb = b[2];
  p.de = e[0], p.me = e[1], p.ge = e[2];
  SetRepAccount(p, sh, {});
}

// Drops the plain, no-break (00A0) and narrow no-break (202F) spaces that may separate thousands,
// so "1 990.00" reads as 1990. A blank cell counts as 0, which lets it match the oracle's zero.
double number(const QString& s) {
  QString t = s.trimmed();
  t.remove(QChar(0x00A0)).remove(QChar(0x202F)).remove(QLatin1Char(' '));
  return t.isEmpty() ? 0 : t.toDouble();
}

// The grid as the oracle writes it: labels, then rows [name, values, total, count].
QJsonObject gridOf(const RepGrid& g) {
  QJsonArray labels, rows;
  // The grid has three leading columns and two trailing ones around the intervals. With 12 months
  // cols is 17: the intervals lie in columns 3 to 14, the count in 15 and the total in 16.
  for (int c = 3; c < g.cols - 2; ++c) labels.append(g.cell(c, 0));
  for (int r = 1; r < g.rows; ++r) {
    if (g.cell(0, r).isEmpty()) continue;  // the empty grid's one row
    QJsonArray v;
    for (int c = 3; c < g.cols - 2; ++c) v.append(number(g.cell(c, r)));
    // The grid has the count before the total; the oracle's row has the total first, so the last
    // two columns are taken in reverse.
    rows.append(QJsonArray{g.cell(1, r), v, number(g.cell(g.cols - 1, r)), number(g.cell(g.cols - 2, r))});
  }
  return QJsonObject{{"labels", labels}, {"rows", rows}};
}

// The condition is taken by value, so the added "report" key stays out of the caller's object. It
// travels to the script as one compact JSON argument. Output that isn't a JSON object comes back
// as an empty object, so callers have to check for rows.
QJsonObject oracle(QJsonObject cond) {
  cond["report"] = "temp_kl";
  const QByteArray out = test::runFixture({test::reportFixture("sales.py"), test::reportFixture("tempkl.json"),
                                           QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact))});
  return QJsonDocument::fromJson(out).object();
}

// The same settings are given twice: set() applies them to the report, cond names them for the
// oracle. A change to one needs the matching change in the other, or the two sides answer
// different questions.
struct Case {
  const char* what;
  std::array<int, 3> begin, end;
  std::function<void(TTempSaleKl::Cond&)> set;
  QJsonObject cond;
  bool sqlOnly = false;
};

// The flag only tells the oracle which mode's figures to give. It doesn't switch the report, so
// the caller has to put the program into the matching mode first.
void runCases(bool sql) {
  const Case cases[] = {
      {"months by sum", {31, 1, 24}, {1, 8, 24}, [](auto& c) { c.CBoxInt = 1; }, {{"kind", 1}}},
      {"weeks", {31, 1, 24}, {1, 8, 24}, [](auto&) {}, {{"kind", 0}}},
      {"days", {25, 2, 24}, {1, 4, 24}, [](auto& c) { c.CBoxInt = 3; }, {{"kind", 3}}},
      {"quarters by quantity, no zeros, by name", {1, 1, 24}, {1, 1, 25},
       [](auto& c) { c.CBoxInt = 2, c.ComBoxSK = 1, c.CBoxNul = true, c.ComBoxSort = 2; },
       {{"kind", 2}, {"measure", 1}, {"nul", true}, {"sort", 2}}},
      {"weight by group", {31, 1, 24}, {1, 8, 24}, [](auto& c) { c.CBoxInt = 1, c.ComBoxSK = 2, c.ComBoxSort = 1; },
       {{"kind", 1}, {"measure", 2}, {"sort", 1}}},
      {"names instead of codes", {31, 1, 24}, {1, 8, 24}, [](auto& c) { c.CBoxInt = 1, c.CBoxUseName = true; },
       {{"kind", 1}, {"use_name", true}}},
      {"client groups", {31, 1, 24}, {1, 8, 24}, [](auto& c) { c.CBoxInt = 1, c.ComBoxGrup = 1; },
       {{"kind", 1}, {"grouping", 1}}},
      {"managers", {31, 1, 24}, {1, 8, 24}, [](auto& c) { c.CBoxInt = 1, c.ComBoxGrup = 2; },
       {{"kind", 1}, {"grouping", 2}}},
      {"channels", {31, 1, 24}, {1, 8, 24}, [](auto& c) { c.CBoxInt = 1, c.ComBoxGrup = 3; },
       {{"kind", 1}, {"grouping", 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    period(c.begin, c.end);
    // A new report for each case, so the conditions set by one case can't leak into the next.
    TTempSaleKl s;
    c.set(s.C);
    s.Work();
    QJsonObject cond = c.cond;
    cond["begin"] = QJsonArray{c.begin[0], c.begin[1], c.begin[2]};
    cond["end"] = QJsonArray{c.end[0], c.end[1], c.end[2]};
    cond["sh"] = 1;
    cond["sql"] = sql;
    const QJsonObject want = oracle(cond);
    // Without this check a case whose period or filter finds nothing could pass by comparing an
    // empty grid with an empty answer.
    ASSERT_FALSE(want["rows"].toArray().isEmpty());
    // QJsonObject keeps its keys sorted, so equal content gives equal compact text whatever the
    // order of insertion. Comparing strings also makes a failure print both sides, followed by the
    // report's own text.
    EXPECT_EQ(QJsonDocument(gridOf(s.StGrid)).toJson(QJsonDocument::Compact).toStdString(),
              QJsonDocument(want).toJson(QJsonDocument::Compact).toStdString())
        << s.Text.join('\n').toStdString();
  }
}

// Pictures of a window's pages for a person to look at (written when
// LMW_WALK_SHOTS names a folder).
void shots(QWidget* w, const QString& name) {
  const QString folder = qEnvironmentVariable("LMW_WALK_SHOTS");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  w->resize(1000, 650);
  w->show();
  auto* tabs = w->findChild<QTabWidget*>();
  const int at = tabs ? tabs->currentIndex() : 0;
  // A window without tabs skips this loop and gets a single picture below; one with tabs gets a
  // file for each page, such as name-0.png and name-1.png.
  for (int i = 0; tabs && i < tabs->count(); ++i) {
    tabs->setCurrentIndex(i);
    // The page just chosen is laid out and painted by pending events, so they run before the grab.
    QCoreApplication::processEvents();
    w->grab().save(folder + QLatin1Char('/') + name + QLatin1Char('-') + QString::number(i) + QStringLiteral(".png"));
  }
  if (!tabs) w->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
  // Goes back to the page that was open, since the test goes on using the window after the
  // pictures.
  if (tabs) tabs->setCurrentIndex(at);
}

// Sets up a file-mode store for a test. env is declared first, so it exists before the store is
// written and is destroyed after the directory.
struct Store {
  test::ReportEnv env;
  // Held by pointer because a plain member would be built before the constructor's body, that is,
  // before the store's files are written.
  std::unique_ptr<test::KlientDirectory> d;
  Store() {
    globals().RepSQLMode = false;
    test::writeSalesStore("tempkl.json");
    d = std::make_unique<test::KlientDirectory>();
    period({31, 1, 24}, {1, 8, 24});
  }
};

TEST(TempSaleKl, FileModeAgreesWithTheFixture) {
  Store st;
  runCases(false);
}

// A suite of its own: googletest doesn't allow TEST and TEST_F to share a suite name when their
// fixture classes differ.
class TempSaleKlSql : public test::StockSql {};

// The files are written first and then moved into the database, and both passes read that same
// moved data. Only the reader changes between them, so a difference in one pass points at that
// reader.
TEST_F(TempSaleKlSql, DatabaseAndFileReadersAgreeWithTheFixture) {
  test::writeSalesStore("tempkl.json");
  test::moveClientsWithoutAccounts();
  moveStore();
  test::KlientDirectory d;
  ASSERT_TRUE(RepRunsSQL());
  {
    SCOPED_TRACE("Режим SQL");
    runCases(true);
  }
  // Turns off the query mode while the data stays in the database; the oracle is then asked for
  // the file mode's figures.
  SetRepDataModeSQL(false);
  ASSERT_FALSE(RepRunsSQL());
  {
    SCOPED_TRACE("Обычный режим");
    runCases(false);
  }
}

// Fixes the borders of the intervals. A month that starts on the 31st is cut to the end of
// February, and the later borders keep that shorter day: 31.01, 29.02, 29.03, 29.04, with no
// return to the 31st.
TEST(TempSaleKl, MonthEndsAreClippedAndKeptShorter) {
  struct Row {
    TDateTime start;
    const char* labels[3];
  };
  const Row rows[] = {{EncodeDateSafe(31, 1, 24), {"31.01-29.02", "29.02-29.03", "29.03-29.04"}},
                      {EncodeDateSafe(31, 1, 23), {"31.01-28.02", "28.02-28.03", "28.03-28.04"}}};
  for (const Row& r : rows) {
    // 120 days from 31.01.24 reach 30.05.24, past the third border of 29.04, so the end of the
    // period cuts none of the three labels.
    const TDateTime end = r.start + 120;
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(TTempSaleKl::IntStr(TTempSaleKl::Month, k + 1, end, r.start), QString::fromUtf8(r.labels[k]));
  }
  // The period's end is exclusive, and both functions take the end before the start. March has one
  // month interval and 31 days: day 31 is 31.03, while month 2 and day 32 would begin on 01.04,
  // the end itself, and get an empty label.
  const TDateTime b = EncodeDateSafe(1, 3, 24), e = EncodeDateSafe(1, 4, 24);
  EXPECT_EQ(TTempSaleKl::IntStr(TTempSaleKl::Month, 1, e, b), QStringLiteral("01.03-01.04"));
  EXPECT_EQ(TTempSaleKl::IntStr(TTempSaleKl::Month, 2, e, b), QString());
  EXPECT_EQ(TTempSaleKl::IntStr(TTempSaleKl::Day, 31, e, b), QStringLiteral("31.03.2024"));
  EXPECT_EQ(TTempSaleKl::IntStr(TTempSaleKl::Day, 32, e, b), QString());
  // IntNum goes the other way, from a date to its interval number counted from 1: 31.03 is the
  // 31st day from 01.03.
  EXPECT_EQ(TTempSaleKl::IntNum(TTempSaleKl::Day, EncodeDateSafe(31, 3, 24), e, b), 31);
  // Day 420 from the start falls in week 61, past the limit of 53 intervals, so the answer is 0,
  // meaning no column, although the date is inside the period.
  EXPECT_EQ(TTempSaleKl::IntNum(TTempSaleKl::Week, b + 7 * 60, b + 7 * 70, b), 0);
}

TEST(TempSaleKl, TwoYearsByWeekKeep53IntervalsAndLaterSalesInTheTotal) {
  Store st;
  period({1, 1, 23}, {1, 1, 25});
  TTempSaleKl s;
  s.C.CBoxInt = TTempSaleKl::Week;
  // Empties the recorded message boxes, so the journal checked below holds just what this Work()
  // shows.
  st.env.boxes.rec.clear();
  s.Work();
  ASSERT_EQ(st.env.boxes.rec.journal.size(), 1);
  EXPECT_EQ(st.env.boxes.rec.journal[0].caption, QStringLiteral("Внимание !"));
  EXPECT_EQ(st.env.boxes.rec.journal[0].text, QStringLiteral("Максимальное количество интервалов 53."));
  EXPECT_EQ(s.KolInt, 53);
  // 53 intervals plus the three leading and two trailing columns.
  EXPECT_EQ(s.StGrid.cols, 53 + 5);
  // 53 weeks from 01.01.23 end on 07.01.24: every sale of 2024 is in no column.
  for (const auto& r : s.StGRep) {
    double inColumns = 0;
    // Interval numbers start at 1, so the sum runs from RSum[1] to RSum[53].
    for (int k = 1; k <= 53; ++k) inColumns += r->RSum[k];
    EXPECT_EQ(inColumns, 0) << r->Name.toStdString();
    // The row's total still counts the sales that no column could take, so it may exceed the sum
    // of the columns.
    EXPECT_GT(r->ItRSum, 0);
  }
}

TEST(TempSaleKl, TheChartOfARowAndItsTrend) {
  Store st;
  TTempSaleKl s;
  s.C.CBoxInt = TTempSaleKl::Month;
  s.Work();
  // The loop charts rows 0 and 1, so two buyers are needed.
  ASSERT_GE(s.StGRep.size(), 2u);
  for (int row : {0, 1}) {
    s.InChart(row);
    const TRepTempSaleKl& r = *s.StGRep[size_t(row)];
    EXPECT_EQ(s.Chart.title(), QStringLiteral("Динамика продаж по ") + r.Name);
    ASSERT_EQ(s.Chart.pointCount(TTempSaleKl::kBars), s.KolInt);
    std::vector<double> ys;
    for (int k = 1; k <= s.KolInt; ++k) {
      // Chart points count from 0 and intervals from 1, hence k - 1: the first bar shows RSum[1].
      EXPECT_EQ(s.Chart.point(TTempSaleKl::kBars, k - 1).y, r.RSum[k]);
      EXPECT_EQ(s.Chart.point(TTempSaleKl::kBars, k - 1).label, TTempSaleKl::IntStr(1, k, s.date, s.datb));
      ys.push_back(r.RSum[k]);
    }
    // The least squares by hand.
    const int n = int(ys.size());
    double mx = 0, my = 0, mxy = 0, mxx = 0;
    // The abscissas are 0 to n - 1. For two values 1 and 3 the means are mx 0.5, my 2, mxy 1.5 and
    // mxx 0.5, so a = (1.5 - 1) / (0.5 - 0.25) = 2 and b = 2 - 2 * 0.5 = 1: the line passes
    // through both points.
    for (int i = 0; i < n; ++i) mx += i, my += ys[size_t(i)], mxy += i * ys[size_t(i)], mxx += double(i) * i;
    mx /= n, my /= n, mxy /= n, mxx /= n;
    const double a = (mxy - mx * my) / (mxx - mx * mx), b = my - a * mx;
    // The trend is drawn from its two ends only, at the first and the last bar.
    ASSERT_EQ(s.Chart.pointCount(TTempSaleKl::kLine), 2);
    EXPECT_NEAR(s.Chart.point(TTempSaleKl::kLine, 0).x, 0, 1e-9);
    EXPECT_NEAR(s.Chart.point(TTempSaleKl::kLine, 0).y, b, 1e-9);
    EXPECT_NEAR(s.Chart.point(TTempSaleKl::kLine, 1).x, n - 1, 1e-9);
    EXPECT_NEAR(s.Chart.point(TTempSaleKl::kLine, 1).y, a * (n - 1) + b, 1e-9);
  }
  // One interval: the line lies at (0, 0) twice.
  period({1, 3, 24}, {1, 4, 24});
  s.Work();
  ASSERT_EQ(s.KolInt, 1);
  s.InChart(0);
  ASSERT_EQ(s.Chart.pointCount(TTempSaleKl::kLine), 2);
  for (int i : {0, 1}) {
    EXPECT_EQ(s.Chart.point(TTempSaleKl::kLine, i).x, 0);
    EXPECT_EQ(s.Chart.point(TTempSaleKl::kLine, i).y, 0);
  }
}

// A store of one buyer who bought one item on the 5th of each of the
// given months of 2023 for czg, bought in at cz.
void yearStore(QTemporaryDir& dir, int months, double czg, double cz) {
  QString invoices;
  // %2 stands in the template twice, so one arg(m) fills both the invoice number and the month:
  // invoice 3 is dated 05.03.23. The comma goes before each invoice but the first, which keeps the
  // array valid JSON.
  for (int m = 1; m <= months; ++m)
    invoices += QStringLiteral(R"(%1{"n": %2, "f1": 1, "f2": 1, "h": 1, "d": 5, "m": %2, "g": 23, "kod": 1001,
      "lines": [{"nn": 1, "name": "Соль", "s": 1, "kol": 1, "czg": %3, "cz": %4}]})")
                    .arg(m == 1 ? "" : ",")
                    .arg(m)
                    .arg(czg)
                    .arg(cz);
  const QString json = dir.filePath(QStringLiteral("year.json"));
  test::writeFile(json, (QStringLiteral(R"({"whole": true, "ks": 5, "client_cards": {"1001": {"name": "ИВАНОВ"}},
    "invoices": [)") + invoices + QStringLiteral("]}")).toUtf8());
  globals().RepSQLMode = false;
  // The same 5 as "ks" in the JSON written above.
  globals().KSMax = 5;
  globals().OperGrupRights.fill(0);
  globals().OperGrupRights[0] = 1;
  AssignFileNames();
  test::runFixture({test::reportFixture("store.py"), globals().DirBase, json});
}

// One buyer's sale of 100 on the 5th of every month of 2023, the report over that year.
struct YearOf100 {
  test::ReportEnv env;
  QTemporaryDir dir;
  std::unique_ptr<test::KlientDirectory> d;
  YearOf100() {
    // The store is written before the directory is made, the same order as in Store.
    yearStore(dir, 12, 100, 0);
    d = std::make_unique<test::KlientDirectory>();
    period({1, 1, 23}, {1, 1, 24});
  }
};

TEST(TempSaleKl, TwelveHundredOverTwelveMonths) {
  const YearOf100 year;
  TTempSaleKl s;
  s.C.CBoxInt = TTempSaleKl::Month;
  s.Work();
  // The end date 01.01.24 is exclusive, so the year gives 12 months and not 13.
  ASSERT_EQ(s.KolInt, 12);
  // The heading and the one buyer.
  ASSERT_EQ(s.StGrid.rows, 2);
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(s.StGrid.cell(k + 2, 1).trimmed(), QStringLiteral("100")) << k;
  // With 12 intervals the count is in column 3 + 12 = 15 and the total in 16: twelve sales of one
  // piece, 12 * 100 = 1200.
  EXPECT_EQ(s.StGrid.cell(15, 1).trimmed(), QStringLiteral("12"));
  EXPECT_EQ(s.StGrid.cell(16, 1).trimmed(), QStringLiteral("1200"));
}

// A row has a line for each interval: each line is one block of the heap,
// its figures written in place, and equal figures of the grid share one
// text, made once.
TEST(TempSaleKl, ALineIsOneBlockAndEqualCellsShareTheirText) {
  const YearOf100 year;
  TTempSaleKl s;
  s.C.CBoxInt = TTempSaleKl::Week;
  s.C.CBoxDelta = s.C.CBoxKol = s.C.CBoxVes = true;
  s.Work();
  // 52 whole weeks cover 364 days of 2023, so 31.12 alone makes the 53rd interval.
  ASSERT_EQ(s.KolInt, 53);
  ASSERT_EQ(s.StGRep.size(), 1u);
  // What a second row adds: its line and the lines of its intervals.
  const long one = test::heap::mallocsOf([&] { s.Print(); });
  // A copy of the only row. Both measurements print through the same object, so the cost of the
  // headings and the file cancels out in two - one, and what remains is the cost of a row.
  s.StGRep.push_back(std::make_unique<TRepTempSaleKl>(*s.StGRep[0]));
  const long two = test::heap::mallocsOf([&] { s.Print(); });
  // 53 interval lines and the row's own line make 54 blocks, with two more allowed: 56 at most. A
  // line built from several temporary strings would go past this at once.
  EXPECT_LE(two - one, s.KolInt + 1 + 2) << one << " and " << two << " blocks";
  // The weeks holding the 5th of a month read 100, the others nothing.
  const QString& hundred = s.StGrid.cell(3, 1);
  ASSERT_EQ(hundred.trimmed(), QStringLiteral("100"));
  const QString& nothing = s.StGrid.cell(4, 1);
  ASSERT_TRUE(nothing.trimmed().isEmpty());
  int hundreds = 0, ownTexts = 0;
  for (int k = 1; k <= s.KolInt; ++k) {
    const QString& c = s.StGrid.cell(k + 2, 1);
    // Has to stay a reference: the count below compares addresses to see which pattern was picked,
    // and a copy would have its own address.
    const QString& same = c.trimmed().isEmpty() ? nothing : hundred;
    EXPECT_EQ(c, same) << k;
    hundreds += &same == &hundred;
    // QString shares its buffer between copies, so equal constData() pointers mean one text in
    // memory. A cell formatted on its own would compare equal above but have another pointer and
    // be counted here.
    ownTexts += c.constData() != same.constData();
  }
  EXPECT_EQ(hundreds, 12);
  EXPECT_EQ(ownTexts, 0);
}

TEST(TempSaleKl, GoldenText) {
  Store st;
  TTempSaleKl s;
  s.C.CBoxInt = TTempSaleKl::Month;
  s.C.CBoxDelta = s.C.CBoxKol = true;
  // Sort 1 orders the rows by client group, which the group headings and sums depend on.
  s.C.ComBoxSort = 1;
  s.Work();
  EXPECT_EQ(s.PrintFN, QStringLiteral("tmpslkl-FormTempSaleKl.txt"));
  test::salesGolden(s.PrintFN, QStringLiteral("tmpslkl-groups.txt"));
  // The text from the reference's rows, by group: the sums' and the
  // quantities' blocks of three 12-wide columns after a prefix of 47 (the
  // running and the in-group number in 3 and 2, the name in 40); a row's
  // totals in the first column, each interval's value in the second and
  // its change against the one before in the third (" -" after a zero);
  // a group's heading before its rows and its sum after them.
  QJsonObject cond{{"begin", QJsonArray{31, 1, 24}}, {"end", QJsonArray{1, 8, 24}}, {"sh", 1}, {"sql", false},
                   {"kind", 1}, {"sort", 1}, {"with_groups", true}};
  const QJsonObject sums = oracle(cond);
  // The quantities come from a second run with another measure, while sort_measure is given as 0.
  // Rows of the two answers are paired by position, and the loop checks that the names agree.
  cond["measure"] = 1;
  cond["sort_measure"] = 0;
  const QJsonObject kols = oracle(cond);
  const QJsonObject groups = QJsonDocument::fromJson(test::readFile(test::reportFixture("tempkl.json")))
                                 .object()["client_groups"]
                                 .toObject();
  const QString blank(12, QLatin1Char(' '));
  const auto money = [](double v) { return QString::number(v, 'f', 2).rightJustified(12); };
  // A whole quantity is written without decimals and another one with two: 5 gives "5", 2.5 gives
  // "2.50".
  const auto kol = [](double v) {
    return (v == std::floor(v) ? QString::number(qint64(v)) : QString::number(v, 'f', 2)).rightJustified(12);
  };
  // Percent against the interval before: from 200 to 250 is 50 * 100 / 200 = 25.00, and back again
  // is -20.00. The first interval has nothing before it and stays blank, and a zero before gives
  // the dash instead of a division by zero.
  const auto change = [&](const QJsonArray& v, qsizetype k) {
    if (k == 0) return blank;
    const double was = v[k - 1].toDouble();
    return was == 0 ? QStringLiteral(" -").rightJustified(12)
                    : QString::number((v[k].toDouble() - was) * 100 / was, 'f', 2).rightJustified(12);
  };
  const QJsonArray labels = sums["labels"].toArray(), rs = sums["rows"].toArray(), ks = kols["rows"].toArray(),
                   gs = sums["groups"].toArray();
  ASSERT_EQ(rs.size(), 4);
  ASSERT_EQ(ks.size(), rs.size());
  QStringList expected;
  int group = -1, inGroup = 0;
  double groupSum = 0;
  for (qsizetype i = 0; i < rs.size(); ++i) {
    const QJsonArray r = rs[i].toArray(), q = ks[i].toArray();
    ASSERT_EQ(q[0], r[0]);
    // The rows arrive ordered by group, so a change of number closes one group and opens the next.
    // -1 marks that no group is open yet, and the old sum has to be written before it is reset.
    if (gs[i].toInt() != group) {
      if (group != -1) expected << QStringLiteral("Итого по группе : ").rightJustified(47) + money(groupSum);
      group = gs[i].toInt(), inGroup = 0, groupSum = 0;
      expected << QStringLiteral("----------------------------  ") + groups[QString::number(group)].toString();
    }
    // 3 + 1 + 2 + 1 + 40 = 47 characters before the first figure. The last argument of
    // leftJustified cuts longer names to 40, so the columns stay in line.
    expected << QString::number(i + 1).rightJustified(3) + QLatin1Char('/') + QString::number(++inGroup).rightJustified(2) +
                    QLatin1Char(' ') + r[0].toString().leftJustified(40, QLatin1Char(' '), true) + money(r[2].toDouble()) + blank +
                    blank + kol(q[2].toDouble()) + blank + blank;
    const QJsonArray rv = r[1].toArray(), qv = q[1].toArray();
    for (qsizetype k = 0; k < labels.size(); ++k)
      expected << QString(7, QLatin1Char(' ')) + labels[k].toString().rightJustified(40) + blank + money(rv[k].toDouble()) +
                      change(rv, k) + blank + kol(qv[k].toDouble()) + change(qv, k);
    groupSum += r[2].toDouble();
  }
  // No later row closes the last group, so its sum is added after the loop, followed by the empty
  // lines that end the table.
  expected << QStringLiteral("Итого по группе : ").rightJustified(47) + money(groupSum) << QString() << QString() << QString();
  const QStringList t = cp::fromCp1251(test::readFile(globals().DirTemp + QLatin1Char('/') + s.PrintFN)).split(QStringLiteral("\r\n"));
  // The table is located by its first group heading, so the comparison doesn't depend on how many
  // lines precede it.
  const qsizetype at = t.indexOf(expected[0]);
  // More than 1, because the column headings are read two lines above.
  ASSERT_GT(at, 1) << t.join('\n').toStdString();
  EXPECT_EQ(t[at - 2], QString(7, QLatin1Char(' ')) + QStringLiteral("Наименование      ").rightJustified(40) +
                           QStringLiteral(" Розн.сумма").rightJustified(12) + blank + QStringLiteral("% изменения").rightJustified(12) +
                           QStringLiteral(" Количество").rightJustified(12) + blank + QStringLiteral("% изменения").rightJustified(12));
  EXPECT_EQ(t.mid(at, expected.size()).join('\n').toStdString(), expected.join('\n').toStdString());
}

// The file run gives the lock, the copy switch and the progress back when
// its line file is missing.
TEST(TempSaleKl, AFailedRunGivesTheLockBack) {
  Store st;
  // Makes Work() fail partway through the run.
  QFile::remove(fileTable().nt_a.path);
  test::CountingLock counting;
  // The backend is a local object, so the pointer is reset below before the object goes out of
  // scope.
  setFlatStoreLockBackend(&counting);
  const bool net = globals().FlagNetWork;
  globals().FlagNetWork = true;
  TTempSaleKl s;
  int last = 0;
  s.progress = [&](int stage, int) { last = stage; };
  // An EXPECT rather than an ASSERT: the test carries on after a failure here and still restores
  // the lock backend and the network flag.
  EXPECT_THROW(s.Work(), std::exception);
  setFlatStoreLockBackend(nullptr);
  globals().FlagNetWork = net;
  EXPECT_EQ(counting.held, 0);
  // Shows that the lock was really taken; otherwise the zero in held would prove nothing.
  EXPECT_GE(counting.taken, 1);
  // The last progress call has stage -1, even when the run ends in an exception.
  EXPECT_EQ(last, -1);
}

TEST(TempSaleKlWindow, FromItsMenuRows) {
  Store st;
  shell::WindowRegistry reg;
  registerSalesWindows(reg);
  // All three menu rows have to open the same window class, and each round makes a new window.
  for (const char* menu : {"MenuTempDinamKl", "MenuTempDinamKlCopy", "MenuTempDinamKlCopy9"}) {
    SCOPED_TRACE(menu);
    const shell::MenuRow* row = shell::FindMenuRow(QString::fromLatin1(menu));
    ASSERT_NE(row, nullptr);
    std::unique_ptr<QObject> o(reg.create({QString::fromLatin1(row->cls), row->subsystem, QString(), nullptr, {}}));
    auto* w = qobject_cast<TFormTempSaleKl*>(o.get());
    ASSERT_NE(w, nullptr) << row->cls;
    w->CBoxInt->setCurrentIndex(TTempSaleKl::Month);
    const QString path = globals().DirTemp + QStringLiteral("/tmpslkl-FormTempSaleKl.txt");
    // Removes the file left by an earlier round, so its presence afterwards proves that this click
    // wrote it.
    QFile::remove(path);
    w->ButtonWork2->click();
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(w->PCReport->currentWidget(), w->SheetPrint);
    // The heading row and the four buyers of the store.
    ASSERT_EQ(w->StGrid->rowCount(), 5);
    EXPECT_EQ(w->StGrid->item(0, 1)->text(), QStringLiteral("  Покупатели"));
    if (QString::fromLatin1(menu) == QStringLiteral("MenuTempDinamKl")) shots(w, QStringLiteral("tempsalekl"));
    w->MenuGStG->trigger();
    EXPECT_EQ(w->PCReport->currentWidget(), w->SheetGraph);
    const QString first = w->Rep->Chart.title();
    w->ChartDinam->downButton()->click();
    EXPECT_EQ(w->CurRow, 1);
    EXPECT_NE(w->Rep->Chart.title(), first);
    w->ChartDinam->upButton()->click();
    w->ChartDinam->upButton()->click();  // not beyond the first row
    EXPECT_EQ(w->CurRow, 0);
    EXPECT_EQ(w->Rep->Chart.title(), first);
  }
}

TEST(TempSaleKlWindow, PrintsTheChartLandscapeAndPortrait) {
  Store st;
  TFormTempSaleKl w;
  w.CBoxInt->setCurrentIndex(TTempSaleKl::Month);
  w.ButtonWork->click();
  w.MenuGClick();
  QTemporaryDir pdf;
  printer::Printer& pr = printer::currentPrinter();
  pr.setPdfFolder(pdf.path());
  pr.refresh();
  ASSERT_TRUE(pr.setPrinterName(QStringLiteral("PDF")));
  ASSERT_TRUE(w.ChartDinam->print(printer::Orientation::Landscape));
  ASSERT_TRUE(w.ChartDinam->print(printer::Orientation::Portrait));
  const auto jobs = printer::readPdfJournal(pdf.path());
  // The printer's folder is put back before the recorded jobs are checked, so a failure in those
  // checks leaves the printer restored.
  pr.setPdfFolder({});
  pr.refresh();
  ASSERT_EQ(jobs.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const QString info = QString::fromUtf8(
        test::runTool(QStringLiteral("pdfinfo"), {jobs[i].value(QStringLiteral("file")).toString()}));
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(info);
    ASSERT_TRUE(size.hasMatch()) << info.toStdString();
    // The jobs are in the order of printing: the first is landscape, wider than high, and the
    // second portrait. A page of 842 x 595 gives true and has to be job 0.
    EXPECT_EQ(size.captured(1).toDouble() > size.captured(2).toDouble(), i == 0) << info.toStdString();
  }
}

// The expenses and incomes spread over the months of the dynamics.
TEST(DinamSaleDopA, AmountsSpreadOverTheIntervals) {
  test::ReportEnv env;
  QTemporaryDir dir;
  yearStore(dir, 9, 2000, 10);  // nine months of gross profit 1 990.00
  test::KlientDirectory d;
  period({1, 1, 23}, {1, 1, 24});
  shell::WindowRegistry reg;
  registerSalesWindows(reg);
  const shell::MenuRow* row = shell::FindMenuRow(QStringLiteral("MenuDinamSaleDop"));
  ASSERT_NE(row, nullptr);
  std::unique_ptr<QObject> o(reg.create({QString::fromLatin1(row->cls), row->subsystem, QString(), nullptr, {}}));
  auto* w = qobject_cast<TFormDinamSaleDopA*>(o.get());
  ASSERT_NE(w, nullptr);
  EXPECT_LT(w->PCReport->indexOf(w->ChartDinam->parentWidget()), 0);  // no chart page
  w->EdMinus01->setText(QStringLiteral("1200"));
  w->EdPlus01->setText(QStringLiteral("abc"));
  w->CBoxMinus01->setChecked(true);
  w->CBoxPlus01->setChecked(true);
  w->ButtonWork2->click();
  ASSERT_EQ(w->RepRowCount, 12);
  QTableWidget* g = w->StGrid;
  ASSERT_EQ(g->columnCount(), 12);
  // The heading, twelve months in rows 1 to 12 and the totals in row 13.
  ASSERT_EQ(g->rowCount(), 14);
  // A missing item and an empty one both read as an empty string, so the checks for empty cells
  // accept either.
  auto cell = [&](int r, int c) { return g->item(r, c) ? g->item(r, c)->text().trimmed() : QString(); };
  EXPECT_EQ(cell(0, 6), QStringLiteral("Расходы 1"));
  EXPECT_EQ(cell(0, 11), QStringLiteral("Итог"));
  // The dynamics' own widths stay; the added columns are 80 wide.
  EXPECT_EQ(g->columnWidth(1), 150);
  EXPECT_EQ(g->columnWidth(4), 100);
  EXPECT_EQ(g->columnWidth(6), 80);
  EXPECT_TRUE(w->EdPlus01->text().isEmpty());  // a letter counts as 0 and is emptied
  for (int r = 1; r <= 12; ++r) {
    SCOPED_TRACE(r);
    // 1200 / 12 = 100 for each month. A month with sales ends at 1990 - 100 = 1890, and one of the
    // three without sales at -100.
    EXPECT_EQ(cell(r, 6), QStringLiteral("100.00"));
    EXPECT_EQ(cell(r, 8), QStringLiteral("0.00"));
    EXPECT_EQ(cell(r, 11), r <= 9 ? QStringLiteral("1890.00") : QStringLiteral("-100.00"));
  }
  EXPECT_EQ(cell(13, 1), QStringLiteral("Итого"));
  // 9 * 1990 = 17910, and less the 1200 of expenses the result is 16710.
  EXPECT_EQ(cell(13, 4), QStringLiteral("17910.00"));  // read back through the thousands separators
  EXPECT_EQ(cell(13, 6), QStringLiteral("1200.00"));
  EXPECT_EQ(cell(13, 11), QStringLiteral("16710.00"));
  EXPECT_TRUE(cell(13, 5).isEmpty());
  // Skipping the three empty months divides by nine.
  w->CBoxNulRows->click();
  for (int r = 1; r <= 12; ++r) {
    SCOPED_TRACE(r);
    // 1200 / 9 = 133.33, and the months without sales get neither a share nor a result.
    EXPECT_EQ(cell(r, 6), r <= 9 ? QStringLiteral("133.33") : QString());
    if (r > 9) { EXPECT_TRUE(cell(r, 11).isEmpty()); }
  }
  EXPECT_EQ(cell(13, 4), QStringLiteral("17910.00"));
  // The total is the typed amount and not the sum of the rounded shares, which would be 9 * 133.33
  // = 1199.97.
  EXPECT_EQ(cell(13, 6), QStringLiteral("1200.00"));
  // Clearing a box empties its column and its total; the amount stays typed.
  w->CBoxMinus01->click();
  for (int r = 1; r <= 12; ++r) EXPECT_TRUE(cell(r, 6).isEmpty()) << r;
  EXPECT_EQ(cell(13, 6), QStringLiteral("0.00"));
  EXPECT_EQ(cell(13, 11), QStringLiteral("17910.00"));
  EXPECT_EQ(w->EdMinus01->text(), QStringLiteral("1200"));
  // Ticked again so that the pictures show the column filled.
  w->CBoxMinus01->click();
  shots(w, QStringLiteral("dinamsaledopa"));
}

}  // namespace tempsalekl_test
}  // namespace lmw
