// The representatives' day routes on the embedded engine: rows keyed by
// client, day and representative, the copy buffer, the path statistics
// against an independent computation, the route colours and the map pages.
#include <gtest/gtest.h>

#include <QDate>
#include <QProcess>

#include "exchange/handhelds/packages/RepsSqlFixture.h"
#include "clients/KlientDir.h"
#include "exchange/handhelds/routes/ClientPanel.h"
#include "exchange/handhelds/routes/MapPages.h"
#include "platform/fb/Query.h"
#include "exchange/handhelds/routes/RepMonitor.h"
#include "exchange/handhelds/routes/RouteBook.h"
#include "platform/ini/IniFile.h"
#include "exchange/handhelds/packages/HandheldProfile.h"

namespace lmw::test {

using namespace lmw::reps;

namespace {

// The flat path through the points, written apart from the program.
double pythonPath(const QString& points) {
  // The reference value comes from another process, so an error in the program's own distance code
  // can't cancel itself out. Points arrive as "lat,lon" pairs joined by ";". Those with a zero
  // coordinate are dropped before pairing, so the neighbours of a dropped point are joined
  // directly.
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"),
          {QStringLiteral("-c"),
           QStringLiteral("import sys,math\n"
                          "pts=[tuple(map(float,x.split(','))) for x in sys.argv[1].split(';') if x]\n"
                          "pts=[p for p in pts if p[0]!=0 and p[1]!=0]\n"
                          "k=math.pi/180\n"
                          "print(sum(6378245*math.hypot((a[0]-b[0])*k,(a[1]-b[1])*k) for a,b in zip(pts,pts[1:])))"),
           points});
  // If the interpreter doesn't start or prints nothing, the text converts to 0. The comparison
  // with the program's path then fails, as long as that path isn't itself near 0.
  p.waitForFinished(30000);
  return p.readAllStandardOutput().trimmed().toDouble();
}

}  // namespace

class RoutesSql : public RepsSql {};

// Copy takes the rows of the selected day and Paste writes to whatever day is selected then, so
// the Select between them decides the target. The buffer must outlive both that Select and the
// first Paste.
TEST_F(RoutesSql, ARouteCopiedAndPastedTwiceOntoTomorrowKeepsOneRowPerClient) {
  const TDateTime today = fromQDate(QDate(2024, 3, 15));
  RouteBook b;
  b.Select(QStringLiteral("north"), today);
  ASSERT_TRUE(b.Add(1001));
  ASSERT_TRUE(b.Add(1003));
  ASSERT_TRUE(b.Add(1001));  // written again, not doubled
  ASSERT_EQ(b.Rows.size(), 2u);
  // Client 1003 stands first although 1001 was added before it, so a row's index doesn't follow
  // the order of adding. Delete(0) further down relies on this and leaves 1001.
  EXPECT_EQ(b.Rows[0].NameKl.trimmed(), QStringLiteral("Лавка на углу"));
  EXPECT_EQ(b.Rows[0].Rec.Status, 8);
  EXPECT_EQ(RouteBook::Cell(b.Rows[0], 0, 3), QString());
  b.Copy();
  b.Select(QStringLiteral("north"), today + 1);
  b.Paste();
  b.Paste();
  ASSERT_EQ(b.Rows.size(), 2u);
  // Counted in the table itself, since a list in memory could hide doubled rows: two pastes of two
  // clients leave 2 rows, not 4.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM WORK_TP WHERE DAT = '2024-03-16'"), QStringLiteral("2"));
  // Another representative's route stays apart.
  b.Select(QStringLiteral("south"), today + 1);
  EXPECT_TRUE(b.Rows.empty());
  b.Select(QStringLiteral("north"), today + 1);
  b.Delete(0);
  ASSERT_EQ(b.Rows.size(), 1u);
  EXPECT_EQ(b.Rows[0].Rec.CodeKl, 1001);
  b.Clear();
  EXPECT_TRUE(b.Rows.empty());
  // Clear has emptied the 16th only. The two rows of the 15th, the source of the copy, must
  // survive it.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM WORK_TP WHERE DAT = '2024-03-15'"), QStringLiteral("2"));
  // Without an exchange code nothing is written.
  b.Select(QString(), today);
  EXPECT_FALSE(b.Add(1001));
  // Counts the whole table: the two rows left are those of the 15th, so the refused Add stored no
  // row under an empty code.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM WORK_TP"), QStringLiteral("2"));
}

TEST_F(RoutesSql, TheDayPathFollowsTheFlatFormulaBetweenTheMarkersAndSkipsZeroPoints) {
  // The values after the time are latitude, longitude, fix and status. Codes 1101 and 1102 in the
  // client column are the day's start and end markers, and their times give the 08:05 - 17:40
  // expected below.
  exec("INSERT INTO GPS_INFO VALUES ('north', '1101', '2024-03-15 08:05:00', 55.75, 37.61, 'A', 0)");
  exec("INSERT INTO GPS_INFO VALUES ('north', '1001', '2024-03-15 09:00:00', 55.76, 37.63, 'A', 1)");
  exec("INSERT INTO GPS_INFO VALUES ('north', '-', '2024-03-15 10:00:00', 0, 37.70, 'A', 0)");
  exec("INSERT INTO GPS_INFO VALUES ('north', '1003', '2024-03-15 11:00:00', 55.80, 37.70, 'A', 4)");
  exec("INSERT INTO GPS_INFO VALUES ('north', '-', '2024-03-15 11:30:00', 56.00, 38.00, '', 0)");  // no fix
  exec("INSERT INTO GPS_INFO VALUES ('north', '1102', '2024-03-15 17:40:00', 55.79, 37.69, 'A', 0)");
  exec("INSERT INTO GPS_INFO VALUES ('north', '-', '2024-03-15 18:00:00', 50.00, 30.00, 'A', 0)");  // after the end
  RouteBook b;
  b.Select(QStringLiteral("north"), fromQDate(QDate(2024, 3, 15)));
  double m = 0;
  const QString text = b.Statistics(nullptr, nullptr, &m);
  // The point without a fix and the one after the end marker are left out by hand; the zero point
  // stays in, for the script to drop. The legs are then about 0.0224, 0.0806 and 0.0141 degrees,
  // some 13 km together.
  const double expect = pythonPath(QStringLiteral("55.75,37.61;55.76,37.63;0,37.70;55.80,37.70;55.79,37.69"));
  EXPECT_NEAR(m, expect, 1e-6);
  // Guards against a hollow match: if both calculations gave 0, the comparison above would pass.
  EXPECT_GT(m, 1000);
  // The expected distance goes through the program's own formatter with zero times, which print as
  // 00:00 - 00:00 and are then replaced by the markers' times. Only the times and the number are
  // checked here; the wording is pinned by literal texts elsewhere.
  EXPECT_EQ(text, PathStatText(0, 0, expect).replace(QStringLiteral("00:00 - 00:00"), QStringLiteral("08:05 - 17:40")));
  // A day without markers: 00:00, 0 km.
  b.Select(QStringLiteral("north"), fromQDate(QDate(2024, 3, 14)));
  EXPECT_EQ(b.Statistics(), QStringLiteral("Время 00:00 - 00:00 путь 0 км."));
  // The route row takes the GPS status and fix of its client's records.
  b.Select(QStringLiteral("north"), fromQDate(QDate(2024, 3, 15)));
  b.Add(1003);
  ASSERT_EQ(b.Rows.size(), 1u);
  // All three cells come from the 11:00 record of client 1003, status 4. The time keeps a leading
  // space, and the position shows longitude before latitude, the reverse of the order in the
  // table.
  EXPECT_EQ(RouteBook::Cell(b.Rows[0], 0, 3), QStringLiteral("Посещение"));
  EXPECT_EQ(RouteBook::Cell(b.Rows[0], 0, 4), QStringLiteral(" 11:00"));
  EXPECT_EQ(RouteBook::Cell(b.Rows[0], 0, 5), QStringLiteral("A, 37.70000, 55.80000"));
}

TEST(RouteRules, TextsColoursAndDays) {
  // Metres become kilometres with at most one decimal here: 12345 gives 12.3, while 2000 gives 2
  // and not 2.0.
  EXPECT_EQ(PathStatText(0, 0, 12345.0), QStringLiteral("Время 00:00 - 00:00 путь 12.3 км."));
  EXPECT_EQ(PathStatText(0, 0, 2000.0), QStringLiteral("Время 00:00 - 00:00 путь 2 км."));
  EXPECT_NEAR(GetDist(0, 0, 0, 1), 6378245.0 * M_PI / 180, 1e-6);  // no cosine
  // One degree of longitude measures the same at latitude 60 as at the equator, about 111.3 km,
  // though on a sphere it would be half that. The stored path lengths depend on this flat rule.
  EXPECT_NEAR(GetDist(60, 0, 60, 1), 6378245.0 * M_PI / 180, 1e-6);
  const TDateTime today = fromQDate(QDate(2024, 3, 15));
  EXPECT_FALSE(RouteDayEditable(today - 1, today + 0.5));
  // Whole days are compared, not moments: 0.2 of today is already past at 0.5 of today, yet the
  // day can still be edited.
  EXPECT_TRUE(RouteDayEditable(today + 0.2, today + 0.5));
  EXPECT_TRUE(RouteDayEditable(today + 3, today));

  struct Case {
    int gr;
    double itog, w1, w2, w3, w4;
    int col;
    Rgb want;
  };
  const Rgb none, pink{255, 182, 193}, cyan{0, 255, 255}, red{255, 99, 71}, green{0, 255, 127};
  // Column 6 sets the second sum against the first, and column 8 the fourth against the third.
  // With a base of 100, 89 is red, 90 and 110 are plain and 111 is green, so both bounds belong to
  // the plain band. A base of 0 gives no colour, even against 500. In column 8, 12 against 10 is
  // 120 percent, hence green.
  const Case cases[] = {
      {101, 0.5, 0, 0, 0, 0, 2, pink},  {245, 0, 0, 0, 0, 0, 1, cyan},   {101, 5, 0, 0, 0, 0, 2, none},
      {101, 5, 100, 89, 0, 0, 6, red},  {101, 5, 100, 90, 0, 0, 6, none}, {101, 5, 100, 111, 0, 0, 6, green},
      {101, 5, 100, 110, 0, 0, 6, none}, {101, 5, 0, 500, 0, 0, 6, none}, {101, 5, 0, 0, 10, 12, 8, green},
      {101, 5, 1, 1, 1, 0, 9, none},
  };
  for (const Case& c : cases) {
    TElemWorkTP e;
    e.GrKl = c.gr;
    e.SumSaleItog = c.itog;
    e.SumSale1 = c.w1, e.SumSale2 = c.w2, e.SumSale3 = c.w3, e.SumSale4 = c.w4;
    EXPECT_EQ(RouteCellColour(e, c.col), c.want) << c.gr << " " << c.w1 << " " << c.col;
  }
}

TEST(RouteRules, AForecastWithoutWorkedDaysStaysEmpty) {
  // June 2024 begins on a Saturday: on the 2nd no weekday has passed.
  EXPECT_EQ(WorkDays(fromQDate(QDate(2024, 6, 2))), 20);
  EXPECT_EQ(WorkDaysUpTo(fromQDate(QDate(2024, 6, 1)), fromQDate(QDate(2024, 6, 2))), 0);
  TElemMonTP e = TElemMonTP::CreateNew(QStringLiteral("Команда Север Петров Иван"), QStringLiteral("north"));
  e.PlanSum = 1000;
  e.FactSum = 500;
  e.PlanDelta = 100;
  e.FactDelta = 30;
  // The share of the month worked is the divisor of the forecast. At 0 the forecast cells must
  // stay blank and uncoloured, while column 12, plain fact against plan (500 of 1000), still shows
  // 50.0.
  e.KWork = 0;
  e.DayWorkCount = 20;
  EXPECT_EQ(RepMonitor::Cell(e, 12), QStringLiteral("50.0"));
  EXPECT_EQ(RepMonitor::Cell(e, 13), QString());
  EXPECT_EQ(RepMonitor::Cell(e, 17), QString());
  EXPECT_EQ(RepMonitor::Colour(e, 13), Rgb{});
  // The one name string is split over two columns: the first two words are the team, the rest the
  // person.
  EXPECT_EQ(RepMonitor::Cell(e, 0), QStringLiteral("Команда Север"));
  EXPECT_EQ(RepMonitor::Cell(e, 1), QStringLiteral("Петров Иван"));
  EXPECT_EQ(RepMonitor::Cell(e, 7), QStringLiteral("50"));
  e.KWork = 0.5;
  // With half the month worked, 50 percent done so far forecasts 50 / 0.5 = 100 percent, which
  // also earns the green.
  EXPECT_EQ(RepMonitor::Cell(e, 13), QStringLiteral("100.0"));
  EXPECT_EQ(RepMonitor::Colour(e, 13), (Rgb{0, 255, 127}));
}

TEST(RouteMapPages, ValuesArePercentEncodedAndTheHostIsASetting) {
  const MapPages none{QString()};
  EXPECT_FALSE(none.ready());
  // Without a host no address is built at all, so a caller gets an empty string and not a link
  // with a gap in it.
  EXPECT_EQ(none.Route("north", 0, "x", false), QString());
  const MapPages m{QStringLiteral("maps.local:8080")};
  const TDateTime d = fromQDate(QDate(2024, 3, 16));
  // The last argument chooses the page, map-fut.html for true and map.html for false. Left raw,
  // the "&" in the name would end the parameter and the "#" would cut off the rest as a fragment.
  EXPECT_EQ(m.Route("north", d, QStringLiteral("Петров & Ко #1=2"), true),
            QStringLiteral("http://maps.local:8080/map-fut.html?codetp=north&seldat=2024-03-16&nametp="
                           "%D0%9F%D0%B5%D1%82%D1%80%D0%BE%D0%B2%20%26%20%D0%9A%D0%BE%20%231%3D2"));
  EXPECT_TRUE(m.Route("north", d, "a", false).startsWith(QStringLiteral("http://maps.local:8080/map.html?codetp=north&")));
  EXPECT_EQ(m.OnePos(" 55.1 ", "37.2"), QStringLiteral("http://maps.local:8080/one-pos.html?lat=55.1&lon=37.2"));
  // Spaces around the name are trimmed before encoding, while those inside a value are kept as
  // %20. A code of -1 goes into the address as it is.
  EXPECT_EQ(m.ListPos(-1, 0, 5, 101, " a&b "), QStringLiteral("http://maps.local:8080/list-pos.html?codetype=-1&"
                                                            "codedistrict=0&codemg=5&codegrk=101&name=a%26b"));
  EXPECT_EQ(m.Akb1("g-1", "Север"), QStringLiteral("http://maps.local:8080/map-akb-1.html?tempcode=g-1&teamcode=%D0%A1%D0%B5%D0%B2%D0%B5%D1%80"));
  EXPECT_EQ(m.Akb2("g-2"), QStringLiteral("http://maps.local:8080/map-akb-2.html?tempcode=g-2"));
}

// The route window's group list: each group with a name as "tag1.tag2.name
// / code /", by that text. The tags of both kinds are read once, so thirty
// groups cost the list what three do.
TEST_F(RoutesSql, GroupItemsNameEachGroupByItsTwoTagsAtACostThatDoesNotGrowWithThem) {
  exec(QStringLiteral("INSERT INTO KLIENT_TAG (CODE, CODE_TAG, TAG) VALUES (101, 1, 'Ф1')"));
  exec(QStringLiteral("INSERT INTO KLIENT_TAG (CODE, CODE_TAG, TAG) VALUES (101, 2, 'К1')"));
  exec(QStringLiteral("INSERT INTO KLIENT_TAG (CODE, CODE_TAG, TAG) VALUES (102, 2, 'К2')"));  // no first tag
  exec(QStringLiteral("INSERT INTO KLIENT_TAG (CODE, CODE_TAG, TAG) VALUES (449, 1, 'Ничей')"));  // no group
  // The flags are cleared before both measurements, so the two statement counts start from the
  // same state and can be compared.
  KlientDir().ClearReadFlags();
  long long before = fb::Query::statementsRun();
  const std::vector<std::pair<QString, int32_t>> three = reps::RouteGroupItems();
  const long long cost = fb::Query::statementsRun() - before;
  // A missing tag leaves its dot in place: group 103 has neither tag and starts with two dots, 102
  // lacks the first. The dot sorts before letters, which puts such groups at the top. The tag of
  // code 449 yields no entry.
  const std::vector<std::pair<QString, int32_t>> expected = {{QStringLiteral("..Стоп-группа / 103 /"), 103},
                                                              {QStringLiteral(".К2.Юг / 102 /"), 102},
                                                              {QStringLiteral("Ф1.К1.Север / 101 /"), 101}};
  EXPECT_EQ(three, expected);

  // Codes 310 to 336 are 27 groups, which with the three already there make thirty. They get a
  // first tag only, hence the double dot in "Т310..Группа".
  for (int code = 310; code < 337; ++code) {
    exec(QStringLiteral("INSERT INTO KLIENT (KLIENT_ID, KLIENT_TYPE_ID, KLIENT_KOD, KLIENT_NAME) VALUES (%1, 3, %1, 'Группа')")
             .arg(code));
    exec(QStringLiteral("INSERT INTO KLIENT_TAG (CODE, CODE_TAG, TAG) VALUES (%1, 1, 'Т%1')").arg(code));
  }
  KlientDir().ClearReadFlags();
  before = fb::Query::statementsRun();
  const std::vector<std::pair<QString, int32_t>> thirty = reps::RouteGroupItems();
  // Equality, not an upper limit: even one extra statement for the 27 added groups fails the test.
  EXPECT_EQ(fb::Query::statementsRun() - before, cost) << "3 groups cost " << cost;
  ASSERT_EQ(thirty.size(), 30u);
  // "Т" comes before "Ф".
  EXPECT_EQ(thirty[2], (std::pair<QString, int32_t>(QStringLiteral("Т310..Группа / 310 /"), 310)));
  EXPECT_EQ(thirty.back(), expected.back());
}

}  // namespace lmw::test
