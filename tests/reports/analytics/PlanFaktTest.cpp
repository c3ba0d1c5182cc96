// The plan-fact of sales and of gross profit by sales channels over the
// fixture's store in both storage modes: the day and cluster rows against
// the fixture's own reading, holidays, exceptions, active clients, the
// forecast share, the plans kept in the plan file or in PLFAK.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "base/Dates.h"
#include "base/Globals.h"
#include "db/dm/Clients.h"
#include "db/dm/SalesForce.h"
#include "db/TableRecords.h"
#include "reports/analytics/planfact/RepPlanFakt.h"
#include "reports/analytics/PlansTestSupport.h"
#include "platform/fs/MappedFile.h"
#include "platform/sys/KeptThreads.h"
#include "store/FileTable.h"
#include "support/MappingFolder.h"
#include "support/ProcIo.h"

namespace lmw {
namespace {

using reports::TRepPlanFakt;

void writeHolidays(const QStringList& days) {
  test::writeFile(globals().DirCommon + QStringLiteral("/Holidays.txt"), days.join(QStringLiteral("\r\n")).toLatin1());
}

struct PlanFaktCase {
  const char* name;
  bool nac;
  int cluster, chan;
  const char* team;
  const char* exceptKl;
  const char* exceptCl;
  QStringList holidays;
};

void expectLikeTheFixture(const QString& desc, const PlanFaktCase& c) {
  SCOPED_TRACE(c.name);
  writeHolidays(c.holidays);
  TRepPlanFakt r(c.nac);
  r.SelDatInfo = EncodeDateSafe(1, 3, 24);
  r.SelCluster = c.cluster;
  r.SelChan = c.chan;
  r.SelTeam = QString::fromUtf8(c.team);
  // The month's plan and two cluster plans under their keys.
  ASSERT_TRUE(r.SavePlan(QStringLiteral("22000")));
  reports::analyticsStorage().SavePlanSum(r.Code(), r.ClusterKey(1, r.SelDatInfo), 900);
  reports::analyticsStorage().SavePlanSum(r.Code(), r.ClusterKey(4, r.SelDatInfo), 50);
  r.EdCodeF = QString::fromUtf8(c.exceptKl);
  r.EdCodeCL = QString::fromUtf8(c.exceptCl);
  r.Work();
  QJsonObject cond;
  cond["month"] = QJsonArray{2024, 3};
  cond["cluster"] = c.cluster;
  cond["chan"] = c.chan;
  cond["team"] = QString::fromUtf8(c.team);
  // With cluster 1 selected the month's key is that cluster's key.
  cond["plan"] = c.cluster == 1 ? 900 : 22000;
  cond["holidays"] = QJsonArray::fromStringList(c.holidays);
  cond["except_kl"] = QString::fromUtf8(c.exceptKl);
  cond["except_cl"] = QString::fromUtf8(c.exceptCl);
  cond["nac"] = c.nac;
  cond["cluster_of"] = QJsonObject{{"3", 1}, {"5", 1}, {"7", 2}, {"8", 3}};
  cond["clusters"] = QJsonArray{1, 2, 3, 4};
  QJsonObject plans{{"1", 900}, {"4", 50}};
  if (c.cluster != 1000 && !plans.contains(QString::number(c.cluster))) plans[QString::number(c.cluster)] = 22000;
  cond["cluster_plans"] = plans;
  const QJsonObject ref = test::planReference(QStringLiteral("planfakt"), desc, cond).object();
  const QJsonArray days = ref["days"].toArray();
  ASSERT_EQ(int(r.Days.size()), days.size());
  for (int i = 0; i < days.size(); ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_NEAR(r.Days[size_t(i)].PlanSum, days[i].toArray()[0].toDouble(), 1e-6);
    EXPECT_NEAR(r.Days[size_t(i)].FaktSum, days[i].toArray()[1].toDouble(), 1e-6);
    EXPECT_NEAR(r.Days[size_t(i)].FaktSumZ, days[i].toArray()[2].toDouble(), 1e-6);
  }
  const QJsonObject cl = ref["clusters"].toObject();
  ASSERT_EQ(int(r.Clusters.size()), cl.size());
  for (const TRecPlanFakt& x : r.Clusters) {
    SCOPED_TRACE(x.CodeCluster);
    const QJsonArray e = cl[QString::number(x.CodeCluster)].toArray();
    ASSERT_EQ(e.size(), 3);
    EXPECT_NEAR(x.PlanSum, e[0].toDouble(), 1e-6);
    EXPECT_NEAR(x.FaktSum, e[1].toDouble(), 1e-6);
    EXPECT_EQ(r.GetACB(x.CodeCluster), e[2].toInt());
  }
  // The chart's points are the rows.
  ASSERT_EQ(r.Chart1.pointCount(1), int(r.Days.size()));
  EXPECT_DOUBLE_EQ(r.Chart1.point(1, 30).y, r.Days.back().FaktSum);
  ASSERT_EQ(r.Chart2.pointCount(0), int(r.Clusters.size()));
  if (!r.Clusters.empty()) { EXPECT_EQ(r.Chart2.point(0, 0).label, r.Clusters[0].Name); }
}

const std::vector<PlanFaktCase> kCases{
    {"all", false, 1000, 1000, "(все)", "", "", {}},
    {"a Wednesday and a Saturday holiday", false, 1000, 1000, "(все)", "", "", {"06.03.2024", "09.03.2024"}},
    {"cluster 1", false, 1, 1000, "(все)", "", "", {}},
    {"channel 9 (own or the group's second)", false, 1000, 9, "(все)", "", "", {}},
    {"team Юг", false, 1000, 1000, "Юг", "", "", {}},
    {"clients 1234;1300 excepted", false, 1000, 1000, "(все)", "1234;1300", "", {}},
    {"client 123 excepts nobody", false, 1000, 1000, "(все)", "123", "", {}},
    {"cluster 2 excepted", false, 1000, 1000, "(все)", "", "2", {}},
    {"gross profit", true, 1000, 1000, "(все)", "", "", {}},
    {"gross profit of cluster 3", true, 3, 1000, "(все)", "", "", {}},
};

class PlanFaktFile : public test::PlansFileTest {};
class PlanFaktSql : public test::PlansSqlTest {};

TEST_F(PlanFaktFile, RowsAgreeWithTheFixture) {
  for (const PlanFaktCase& c : kCases) expectLikeTheFixture(desc, c);
}

TEST_F(PlanFaktSql, RowsAgreeWithTheFixture) {
  for (const PlanFaktCase& c : kCases) expectLikeTheFixture(desc, c);
}

TEST_F(PlanFaktFile, TheFactLooksAtTheInvoicesLinesWhereTheyLie) {
  // The month's lines are looked at through the lines file's kept mapping,
  // none of them read into a copy; with the mappings refused the same walk
  // reads them through the file's read window, which the count sees. The
  // fact is the same either way. Where the program never maps (a folder on
  // a share), both walks read the lines alike.
  ASSERT_GE(test::bytesReadSoFar(), 0) << "/proc/self/io gives no count of the bytes read";
  const bool maps = test::mapsFilesIn(globals().DirBase);
  ASSERT_GT(QFileInfo(fileTable().nt_a.path).size(), 0);
  TRepPlanFakt r;
  r.SelDatInfo = EncodeDateSafe(1, 3, 24);
  ASSERT_TRUE(r.SavePlan(QStringLiteral("20000")));
  long long read[2] = {};
  double fact[2] = {};
  for (const bool mapped : {true, false}) {
    fs::refuseMappings(!mapped);
    const long long before = test::bytesReadSoFar();
    r.Work();
    read[mapped] = test::bytesReadSoFar() - before;
    fs::refuseMappings(false);
    fact[mapped] = r.Days.back().FaktSum;
  }
  EXPECT_GT(fact[1], 0);
  EXPECT_EQ(fact[1], fact[0]);
  if (maps)
    EXPECT_LT(read[1], read[0]) << "the walk read the lines instead of looking at them where they lie";
  else
    EXPECT_EQ(read[1], read[0]) << "the walk looked at a file the program does not map";
}

// What the pass hands on, in its order: each line's document, goods code
// and figures, bit for bit.
std::vector<std::array<double, 5>> planSalesSeen(TDateTime from, TDateTime to) {
  std::vector<std::array<double, 5>> seen;
  reports::analyticsStorage().PlanSales(from, to, false, nullptr, [&](const Naklad_1& z, const Prihod_2& t) {
    seen.push_back({double(z.n()), double(z.d()), double(t.nn()), t.kol(), t.czg()});
  });
  return seen;
}

TEST_F(PlanFaktFile, TheSalesPassHandsOnADocumentsLinesInOneCall) {
  // The lines of each document at once, in the file's order: the same lines
  // as one at a time, each document once.
  const TDateTime from = EncodeDateSafe(1, 1, 20), to = EncodeDateSafe(1, 1, 30);
  const auto one = planSalesSeen(from, to);
  std::vector<std::array<double, 5>> seen;
  std::vector<int32_t> docs;
  reports::analyticsStorage().PlanSaleLines(
      from, to, false, nullptr, [&](const Naklad_1& z, std::span<const Prihod_2> lines) {
        docs.push_back(z.n());
        for (const Prihod_2& t : lines)
          seen.push_back({double(z.n()), double(z.d()), double(t.nn()), t.kol(), t.czg()});
      });
  ASSERT_GT(one.size(), 3u);
  EXPECT_EQ(seen, one);
  std::vector<int32_t> distinct;
  for (const auto& l : one)
    if (distinct.empty() || distinct.back() != int32_t(l[0])) distinct.push_back(int32_t(l[0]));
  ASSERT_LT(distinct.size(), one.size()) << "the fixture has no invoice of several lines";
  EXPECT_EQ(docs, distinct) << "a call a line, or a document handed twice";
}

struct ScopedPlanParts {
  explicit ScopedPlanParts(int parts) { reports::setPlanSalesParts(parts); }
  ~ScopedPlanParts() { reports::setPlanSalesParts(0); }
};

TEST_F(PlanFaktFile, TheSalesPassGivesTheSameLinesInTheSameOrderInAnyNumberOfParts) {
  // The headers are read in parts at once; the lines still come in the
  // file's order, and the month's figures are the same bits.
  const TDateTime march = EncodeDateSafe(1, 3, 24), april = EncodeDateSafe(1, 4, 24);
  std::vector<std::array<double, 5>> one;
  TRepPlanFakt r;
  r.SelDatInfo = march;
  ASSERT_TRUE(r.SavePlan(QStringLiteral("20000")));
  std::vector<double> figures[2];
  for (const int parts : {1, 2, 3, 7}) {
    SCOPED_TRACE(parts);
    ScopedPlanParts scoped(parts);
    const auto seen = planSalesSeen(march, april);
    // A period of several months, and one with no sales at all.
    const auto year = planSalesSeen(EncodeDateSafe(1, 1, 20), EncodeDateSafe(1, 1, 30));
    EXPECT_TRUE(planSalesSeen(EncodeDateSafe(1, 1, 10), EncodeDateSafe(1, 2, 10)).empty());
    r.Work();
    std::vector<double>& f = figures[parts == 1 ? 0 : 1];
    f.clear();
    for (const TRecPlanFakt& d : r.Days) f.insert(f.end(), {d.FaktSum, d.FaktSumZ});
    for (const TRecPlanFakt& c : r.Clusters) f.insert(f.end(), {double(c.CodeCluster), c.FaktSum, c.FaktSumZ});
    for (const auto& [key, v] : r.ListACB) f.insert(f.end(), {double(key.first), double(key.second), v});
    if (parts == 1) {
      one = seen;
      ASSERT_GT(one.size(), 3u);
      EXPECT_GT(year.size(), seen.size());
      continue;
    }
    EXPECT_EQ(seen, one);
    EXPECT_EQ(std::memcmp(figures[0].data(), f.data(), std::min(f.size(), figures[0].size()) * sizeof(double)), 0);
    EXPECT_EQ(f.size(), figures[0].size());
  }
}

TEST_F(PlanFaktFile, TheLinesOfADayInARowAreAddedToTheLaterDaysAtOnce) {
  // Each run of lines of one day in the file's order (an invoice's lines)
  // walks the later days' sums once, not once a line; the figures stay
  // those of the fixture's reading (RowsAgreeWithTheFixture).
  const TDateTime march = EncodeDateSafe(1, 3, 24);
  TRepPlanFakt r;
  r.SelDatInfo = march;
  ASSERT_TRUE(r.SavePlan(QStringLiteral("20000")));
  r.Work();
  const auto seen = planSalesSeen(march, EncodeDateSafe(1, 4, 24));
  int64_t runs = 0;
  for (size_t i = 0; i < seen.size(); ++i)
    if (i == 0 || std::max(1.0, seen[i][1]) != std::max(1.0, seen[i - 1][1])) ++runs;
  ASSERT_LT(runs, int64_t(seen.size())) << "the fixture has no invoice of several lines";
  EXPECT_EQ(r.DayWalks(), runs);
}

TEST_F(PlanFaktFile, TheHeadersAreReadInPartsBesideTheCaller) {
  // In three parts the caller's own thread reads a third of the invoices'
  // headers, each other part its own third, none the rest of the file; in
  // one part the caller reads them all. A month without sales reads no lines.
  ASSERT_GE(test::threadBytesReadSoFar(), 0) << "/proc/thread-self/io gives no count of the bytes read";
  const qint64 size = QFileInfo(fileTable().nz_a.path).size();
  const qint64 heads = size / Naklad_1::kSize;
  ASSERT_GE(heads, 3);
  const TDateTime from = EncodeDateSafe(1, 1, 10), to = EncodeDateSafe(1, 2, 10);
  long long caller[2] = {}, all[2] = {};
  const sys::PartsKeepToTheirThreads counted;  // each part's reads on its own thread
  for (const int parts : {1, 3}) {
    ScopedPlanParts scoped(parts);
    const long long mine = test::threadBytesReadSoFar(), process = test::bytesReadSoFar();
    EXPECT_TRUE(planSalesSeen(from, to).empty());
    caller[parts == 3] = test::threadBytesReadSoFar() - mine;
    all[parts == 3] = test::bytesReadSoFar() - process;
  }
  // Each count takes the few hundred bytes of its own reading of the
  // kernel's figures besides.
  EXPECT_GE(caller[0], size);
  EXPECT_LT(caller[0], size + 1024);
  EXPECT_GE(caller[1], heads / 3 * Naklad_1::kSize);
  EXPECT_LT(caller[1], heads / 3 * Naklad_1::kSize + 1024) << "the caller read more than its part of the headers";
  EXPECT_GE(all[1], size);
  EXPECT_LT(all[1], size + 2048) << "the parts read more than the headers once";
}

TEST_F(PlanFaktFile, TheCallersPartOfTheLinesIsHandedOnBeforeTheOtherPartsAreRead) {
  // The caller's own part of the headers comes first in the file: its lines
  // go to fn while the other parts are still being read. With the other
  // parts' threads held, the caller reads those parts itself after its own,
  // so that by the first line it has read a third of the headers, not all
  // of them as in one part. The lines' own reads (where the folder is not
  // mapped) are the same in both.
  ASSERT_GE(test::threadBytesReadSoFar(), 0) << "/proc/thread-self/io gives no count of the bytes read";
  const qint64 heads = QFileInfo(fileTable().nz_a.path).size() / Naklad_1::kSize;
  ASSERT_GE(heads, 3);
  const TDateTime from = EncodeDateSafe(1, 1, 20), to = EncodeDateSafe(1, 1, 30);
  long long beforeFirst[2] = {-1, -1};
  size_t lines[2] = {};
  const sys::HeldWakeUps held;
  for (const int parts : {1, 3}) {
    ScopedPlanParts scoped(parts);
    const long long mine = test::threadBytesReadSoFar();
    long long& first = beforeFirst[parts == 3];
    reports::analyticsStorage().PlanSales(from, to, false, nullptr, [&](const Naklad_1&, const Prihod_2&) {
      if (first < 0) first = test::threadBytesReadSoFar() - mine;
      ++lines[parts == 3];
    });
  }
  ASSERT_GT(lines[0], 0u);
  EXPECT_EQ(lines[1], lines[0]);
  // Each count takes the few hundred bytes of its own reading of the
  // kernel's figures besides.
  EXPECT_LT(beforeFirst[1] + (heads - heads / 3) * Naklad_1::kSize, beforeFirst[0] + 1024)
      << "the first line waited for every part of the headers";
}

TEST_F(PlanFaktFile, WorkingDaysHolidaysAndTheDaysOfTheFact) {
  writeHolidays({QStringLiteral("06.03.2024")});
  TRepPlanFakt r;
  r.SelDatInfo = EncodeDateSafe(1, 3, 24);
  ASSERT_TRUE(r.SavePlan(QStringLiteral("20000")));
  r.Work();
  ASSERT_EQ(r.DayCount, 31);
  // 21 weekdays in March 2024, less the Wednesday: 1 000 a working day.
  EXPECT_DOUBLE_EQ(r.Days[0].PlanSum, 1000);        // Friday 1st
  EXPECT_DOUBLE_EQ(r.Days[2].PlanSum, 1000);        // Sunday 3rd repeats Friday
  EXPECT_DOUBLE_EQ(r.Days[5].PlanSum, r.Days[4].PlanSum);  // the holiday repeats Tuesday
  EXPECT_DOUBLE_EQ(r.Days[30].PlanSum, 20000);
  // Вега's invoice of the 10th raises rows 10 on, not 1 to 9.
  EXPECT_DOUBLE_EQ(r.Days[9].FaktSum - r.Days[8].FaktSum, 250);
  // Today is the 15th of March: the completion cell of the 14th is coloured.
  uint32_t rgb = 0;
  EXPECT_TRUE(r.DayColour(13, 4, rgb));
  EXPECT_EQ(rgb, 0xFFFF00u);
  EXPECT_FALSE(r.DayColour(14, 4, rgb));
  EXPECT_FALSE(r.DayColour(13, 3, rgb));
  EXPECT_DOUBLE_EQ(r.DaysProc, 15.0 / 31);
  // Active clients above 200: the branch's 200.00 of cluster 1 is not one,
  // Дельта's 200.01 of cluster 2 is.
  EXPECT_EQ(r.GetACB(1), 2);
  EXPECT_EQ(r.GetACB(2), 2);
  // A past month counts whole, a month to come not at all.
  r.SelDatInfo = EncodeDateSafe(1, 2, 24);
  r.Work();
  EXPECT_DOUBLE_EQ(r.DaysProc, 1);
  EXPECT_FALSE(r.DayColour(13, 4, rgb));
  r.SelDatInfo = EncodeDateSafe(1, 4, 24);
  r.Work();
  EXPECT_DOUBLE_EQ(r.DaysProc, 0);
  EXPECT_EQ(r.ClusterCell(0, 7), QString());
  // Every weekday a holiday: plan 0 on every row, no division.
  QStringList all;
  for (int d = 1; d <= 31; ++d) all << QDate(2024, 3, d).toString(QStringLiteral("dd.MM.yyyy"));
  writeHolidays(all);
  r.SelDatInfo = EncodeDateSafe(1, 3, 24);
  r.Work();
  for (const TRecPlanFakt& d : r.Days) EXPECT_EQ(d.PlanSum, 0);
  EXPECT_EQ(r.DayCell(0, 4), QString());
  EXPECT_TRUE(r.Title().startsWith(QStringLiteral("Продажи (на данный момент) ")));
}

TEST_F(PlanFaktFile, APlanSavedTwiceIsOneRecordAndLettersAreRefused) {
  TRepPlanFakt r;
  r.SelDatInfo = EncodeDateSafe(1, 3, 24);
  ASSERT_TRUE(r.SavePlan(QStringLiteral("1000")));
  ASSERT_TRUE(r.SavePlan(QStringLiteral("2500,5")));
  EXPECT_EQ(QFile(fileTable().planfakt.path).size(), 262);
  EXPECT_FALSE(r.SavePlan(QStringLiteral("много")));
  r.PSum = 0;
  r.LoadPlan();
  EXPECT_DOUBLE_EQ(r.PSum, 2500.5);
  EXPECT_EQ(r.PlanText(), QStringLiteral("2501"));
  EXPECT_EQ(r.GetCode(), QStringLiteral("1000#1000#(все)#2024#3#(все)"));
  // The gross profit keeps its own file.
  TRepPlanFakt n(true);
  n.SelDatInfo = r.SelDatInfo;
  n.LoadPlan();
  EXPECT_EQ(n.PSum, 0);
  ASSERT_TRUE(n.SavePlan(QStringLiteral("7")));
  EXPECT_EQ(QFile(fileTable().plfaknac.path).size(), 262);
  // Next month's plans are not kept in the store's files; nothing is asked.
  env.boxes.rec.clear();
  EXPECT_FALSE(r.SetNewPlan(true, QStringLiteral("10")));
  EXPECT_TRUE(env.boxes.rec.journal.isEmpty());
  // Nothing is saved on read-only media.
  globals().FlagCD = true;
  EXPECT_TRUE(r.SavePlan(QStringLiteral("99")));
  globals().FlagCD = false;
  r.LoadPlan();
  EXPECT_DOUBLE_EQ(r.PSum, 2500.5);
}

TEST_F(PlanFaktSql, NextMonthsPlansInWholeThousands) {
  for (bool nac : {false, true}) {
    SCOPED_TRACE(nac);
    TRepPlanFakt r(nac);
    r.SelDatInfo = EncodeDateSafe(1, 3, 24);
    r.Clusters = {TRecPlanFakt::CreateCluster(1, 0), TRecPlanFakt::CreateCluster(2, 1499.99)};
    r.Clusters[0].FaktSum = 123456;
    r.Clusters[1].FaktSum = 1499.99;
    ASSERT_TRUE(r.SetNewPlan(true, QStringLiteral("10")));
    const int code = nac ? 2 : 1;
    EXPECT_DOUBLE_EQ(DataModSalesForce().SelectPlanFakt(QStringLiteral("1#1000#(все)#2024#4#(все)"), code).PlanSum,
                     136000);
    EXPECT_DOUBLE_EQ(DataModSalesForce().SelectPlanFakt(QStringLiteral("2#1000#(все)#2024#4#(все)"), code).PlanSum,
                     2000);
    ASSERT_TRUE(r.SetNewPlan(false, QStringLiteral("0")));
    EXPECT_DOUBLE_EQ(DataModSalesForce().SelectPlanFakt(QStringLiteral("2#1000#(все)#2024#4#(все)"), code).PlanSum,
                     1000);
  }
  // The other code is untouched by a save of one.
  TRepPlanFakt r;
  r.SelDatInfo = EncodeDateSafe(1, 3, 24);
  ASSERT_TRUE(r.SavePlan(QStringLiteral("5000")));
  EXPECT_DOUBLE_EQ(DataModSalesForce().SelectPlanFakt(r.GetCode(), 1).PlanSum, 5000);
  EXPECT_DOUBLE_EQ(DataModSalesForce().SelectPlanFakt(r.GetCode(), 2).PlanSum, 0);
}

TEST_F(PlanFaktFile, ExceptionsAreKeptUnderTheWindowsSection) {
  TRepPlanFakt r;
  r.EdCodeF = QStringLiteral("1234;1300");
  r.EdCodeCL = QStringLiteral("2");
  r.SaveExceptions();
  TRepPlanFakt again;
  again.LoadExceptions();
  EXPECT_EQ(again.EdCodeF, QStringLiteral("1234;1300"));
  EXPECT_EQ(again.EdCodeCL, QStringLiteral("2"));
  TRepPlanFakt nac(true);
  nac.LoadExceptions();
  EXPECT_EQ(nac.EdCodeF, QString());
  EXPECT_EQ(r.ExceptionsSection(), QStringLiteral("TFormRepPlanFakt_999"));
  // The teams of the client groups, each once; the store keeps no branches.
  r.LoadChoices();
  EXPECT_EQ(r.Teams, (QStringList{QStringLiteral("Север"), QStringLiteral("Юг")}));
  EXPECT_TRUE(r.Branches.isEmpty());
}

}  // namespace
}  // namespace lmw

namespace lmw {
namespace {

// Branches are tag 1 of the client groups in the database: a branch counts
// the clients of its groups only, and "(все)" every client.
TEST_F(PlanFaktSql, BranchesAreTheGroupsTags) {
  DataModClients().UpdateKlTag(1, 101, QStringLiteral("Центр"));
  DataModClients().UpdateKlTag(500, 101, QStringLiteral("Восток"));
  TRepPlanFakt r;
  r.LoadChoices();
  EXPECT_TRUE(r.Branches.contains(QStringLiteral("Центр")));
  EXPECT_TRUE(r.Branches.contains(QStringLiteral("Восток")));
  r.SelDatInfo = EncodeDateSafe(1, 3, 24);
  r.SelBO = QStringLiteral("Центр");
  r.Work();
  // Альфа's 250, Бета's 240 and Гамма's 60 of group 101.
  EXPECT_NEAR(r.Days.back().FaktSum, 550, 1e-9);
  EXPECT_NEAR(r.Days[4].FaktSum, 250, 1e-9);
  r.SelBO = QStringLiteral("(все)");
  r.Work();
  EXPECT_GT(r.Days.back().FaktSum, 550);
}

}  // namespace
}  // namespace lmw
