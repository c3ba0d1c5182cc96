#include <gtest/gtest.h>

#include <cmath>

#include <dlfcn.h>
#include <sys/uio.h>

#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <random>
#include <thread>

#include "PriceFixture.h"
#include "base/Dates.h"
#include "base/messages/MessageBox.h"
#include "goods/price/WorkPList.h"
#include "platform/fs/IoError.h"
#include "platform/fs/MappedFile.h"
#include "platform/sys/Clock.h"
#include "platform/sys/KeptThreads.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsLogs.h"
#include "support/TestUtil.h"

using namespace lmw;
using namespace lmw::goods;
using test::GoodsRow;

namespace {

std::vector<double> codesOf(const std::vector<TListPrice>& rows) {
  std::vector<double> out;
  for (const auto& r : rows) out.push_back(r.model());
  return out;
}

TDateTime day(int d, int m, int y) { return fromQDate(QDate(y, m, d)); }

std::vector<GoodsRow> catalogue() {
  return {
      {1001, "Яблоко красное", 1, 10, {{0, 5, 0, 0, 0, 1, 7}, {1, 2}}, 2001, day(1, 3, 2026)},
      {1002, "Груша", 2, 20, {{0, 3}, {2, 4}}, 2002, day(1, 4, 2026)},
      {999, "Служебный", 1, 1, {{0, 9}}},
      {1003, "Ящик красного", 3, 30, {{0, 0, 2, 0, 0}}, 2001},
      {1004, "Слива", 1, 40, {{1, 6}}, 2003, day(15, 3, 2026)},
  };
}

}  // namespace

// Every field the collection fills, read back from the work file.
TEST(PriceBuild, WorkFileRecordHoldsTheCardAndItsStockByteForByte) {
  test::PriceFolder folder;
  Baz b = test::cardOf({1001, "Яблоко красное", 4, 12.5, {}, 2001, day(1, 3, 2026)});
  b.setZ_c(8.25);
  b.setMip(6);
  b.setName2("примечание");
  b.setName5("AB-17");
  b.setName6("4600000000017");
  b.setName61("4600000000024");
  b.setMip61(12);
  b.setName7("шт");
  b.setSek(3);
  b.setSnac(5, 7.5);
  b.setSnac2(2, 9.5);
  b.setOpt2(11);
  b.setSn(44);
  b.setDt_pr(260215);
  b.setDat_lp(260216);
  b.setSize_code(7);
  b.setOrg_code(2);
  b.setArt3(3);
  b.setMin_kl(10);
  b.setSub_gr(5);
  {
    TypedFile<Baz> baza(fileTable().baza);
    TypedFile<Kcc> kcc(fileTable().b_kcc);
    baza.rewrite();
    kcc.rewrite();
    Baz zero;
    AppendGoodsCard(baza, kcc, zero);
    AppendGoodsCard(baza, kcc, b);
    Kcc k;
    k.setKol(5);
    k.setCen(1234);
    k.setBox1(1);
    k.setBox2(2);
    k.setBox3(3);
    k.setR_kol(1.5);
    kcc.write(b.uk() + 0, k);
    baza.close();
    kcc.close();
  }
  TPriceBuild p;
  p.zm.sh = 0;
  p.conds.EdProcReal = "x";  // not a number: 0, the build goes on
  ASSERT_TRUE(p.BuildList());
  const auto rows = p.ReadList();
  ASSERT_EQ(rows.size(), 1u);
  TListPrice e;
  e.setModel(1001);
  e.setKol(5);
  e.setMip(6);
  e.setZ_c(8.25);
  e.setProc(12.34);
  e.setR_kol(1.5);
  e.setPs(2001);
  e.setDt_pr(260215);
  e.setDt_lp(260216);
  e.setDt_r(day(1, 3, 2026));
  e.setP_c(12.5);
  e.setName(b.name());
  e.setName2("примечание");
  e.setName5("AB-17");
  e.setName6("4600000000017");
  e.setName7("шт");
  e.setS(4);
  e.setBox1(1);
  e.setBox2(2);
  e.setBox3(3);
  e.setSek(3);
  e.setSnac(5, 7.5);
  e.setSnac2(2, 9.5);
  e.setOpt2(11);
  e.setSn(44);
  e.setK(7, 5);
  e.setName61("4600000000024");
  e.setMip61(12);
  e.setSub_gr(5);
  e.setSize_code(7);
  e.setDatLastPr(EmptyDate);
  e.setMin_kl(10);
  e.setOrg_code(2);
  e.setArt3(3);
  EXPECT_EQ(test::toHex(rows[0].data(), 2090), test::toHex(e.data(), 2090));
  EXPECT_EQ(p.zm.ProcReal, 0);
  EXPECT_EQ(QFile(p.ListFileName()).size(), 2090);
}

// The conditions of the collection, each case against the same catalogue.
TEST(PriceBuild, ConditionsPickTheRowsTheyShould) {
  struct Case {
    const char* what;
    std::function<void(TPriceBuild&)> set;
    std::vector<double> codes;
    std::vector<double> kols;
  };
  const std::vector<Case> cases = {
      {"account 0, zero rows hidden, containers-only row kept, code 999 never", [](TPriceBuild&) {},
       {1001, 1002, 1003}, {5, 3, 0}},
      {"mask * passes all", [](TPriceBuild& p) { p.zm.NameT = "*"; }, {1001, 1002, 1003}, {}},
      {"mask a*b in either order", [](TPriceBuild& p) { p.zm.NameT = "красн*Ящик"; }, {1003}, {}},
      {"mask text before * only", [](TPriceBuild& p) { p.zm.NameT = "крас*"; }, {1001, 1003}, {}},
      {"mask lower case matches", [](TPriceBuild& p) { p.zm.NameT = "груша"; }, {1002}, {}},
      {"NulKol 1 shows all", [](TPriceBuild& p) { p.zm.NulKol = 1; }, {1001, 1002, 1003, 1004}, {5, 3, 0, 0}},
      {"NulKol 2 only zero rows", [](TPriceBuild& p) { p.zm.NulKol = 2; }, {1003, 1004}, {}},
      {"account -1 sums every account", [](TPriceBuild& p) { p.zm.sh = -1; }, {1001, 1002, 1003, 1004}, {7, 7, 0, 6}},
      {"marked accounts override sh", [](TPriceBuild& p) {
         p.zm.sh = 0;
         kccSetAdd(p.zm.h_set, 1);
         kccSetAdd(p.zm.h_set, 2);
       },
       {1001, 1002, 1004}, {2, 4, 6}},
      {"sell-by from 01.03 to 01.04 exclusive", [](TPriceBuild& p) {
         p.zm.sh = -1;
         p.zm.FSelDat = true;
         p.zm.SelDatB = day(1, 3, 2026);
         p.zm.SelDat = day(1, 4, 2026);
       },
       {1001, 1004}, {}},
      {"one supplier", [](TPriceBuild& p) { p.zm.pst = 2001; }, {1001, 1003}, {}},
      {"marked suppliers", [](TPriceBuild& p) {
         p.zm.pst = 2001;
         p.zm.sh = -1;
         globals().ListSelKl = QStringList{"2002", "2003"};
       },
       {1002, 1004}, {}},
      {"only groups 1 and 3", [](TPriceBuild& p) {
         p.conds.CheckBoxSelGT = true;
         p.conds.CLBoxGr = {1, 3};
       },
       {1001, 1003}, {}},
      {"except group 1 (ticks ignored while the box is off)", [](TPriceBuild& p) {
         p.conds.CheckBoxNotSelGT = true;
         p.conds.CLBoxNotGr = {1};
         p.conds.CLBoxGr = {2};
       },
       {1002, 1003}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::PriceFolder folder;
    test::writeCatalogue(catalogue());
    TPriceBuild p;
    c.set(p);
    ASSERT_TRUE(p.BuildList());
    const auto rows = p.ReadList();
    std::vector<double> codes = codesOf(rows);
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, c.codes);
    if (!c.kols.empty()) {
      std::vector<std::pair<double, double>> got;
      for (const auto& r : rows) got.push_back({r.model(), r.kol()});
      std::sort(got.begin(), got.end());
      ASSERT_EQ(got.size(), c.kols.size());
      for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].second, c.kols[i]) << got[i].first;
    }
  }
}

TEST(PriceBuild, SecondStockValueIsClampedIntoTheCardsSixteenBits) {
  test::PriceFolder folder;
  test::writeCatalogue({{1001, "Большой", 1, 10, {{0, 1, 0, 0, 0, 0, 99999.4}}},
                        {1002, "Малый", 1, 10, {{0, 1, 0, 0, 0, 0, -70000}}},
                        {1003, "Обычный", 1, 10, {{0, 1, 0, 0, 0, 0, 250.6}}}});
  TPriceBuild p;
  p.BuildList();
  std::map<double, double> proc;
  for (const auto& r : p.ReadList()) proc[r.model()] = r.proc();
  EXPECT_NEAR(proc[1001], 327.67, 1e-9);
  EXPECT_NEAR(proc[1002], -327.68, 1e-9);
  EXPECT_NEAR(proc[1003], 2.51, 1e-9);
}

TEST(PriceBuild, ZeroRateStopsTheBuildNamingTheRate) {
  test::PriceFolder folder;
  test::writeCatalogue(catalogue());
  globals().FlagUseVal = true;
  globals().UseRub = true;
  globals().CurKurs = 0;
  globals().CurKursE = 90;
  TPriceBuild p;
  p.conds.RGVal = 1;
  try {
    p.BuildList();
    FAIL() << "no error";
  } catch (const PriceBuildError& e) {
    EXPECT_TRUE(e.message.contains("доллара")) << e.message.toStdString();
  }
  EXPECT_EQ(flatStoreLockDepth(), 0);  // the lock went with the error
  globals().CurKurs = 100;
  p.BuildList();
  std::map<double, double> price;
  for (const auto& r : p.ReadList()) price[r.model()] = r.p_c();
  EXPECT_NEAR(price[1001], 0.1, 1e-9);
}

TEST(PriceBuild, DeclinedAsOfDateBuildLeavesAnEmptyList) {
  test::PriceFolder folder;
  test::writeCatalogue(catalogue());
  ScopedRecordingPresenter rec;
  rec.rec.queueAnswer(MsgResult::Ok);
  rec.rec.queueAnswer(MsgResult::No);
  TPriceBuild p;
  p.BuildList();
  EXPECT_EQ(p.ReadList().size(), 3u);
  p.conds.CBoxDat = true;
  EXPECT_FALSE(p.BuildList());
  EXPECT_TRUE(p.ReadList().empty());
  ASSERT_EQ(rec.rec.journal.size(), 2);
  EXPECT_EQ(rec.rec.journal[1].text, "Продолжить ?");
}

// Two windows keep their own work files.
TEST(PriceBuild, EachWindowHasItsOwnWorkFile) {
  test::PriceFolder folder;
  test::writeCatalogue(catalogue());
  TPriceBuild a, b;
  b.Name = "FormPrice_1";
  EXPECT_NE(a.ListFileName(), b.ListFileName());
  a.BuildList();
  b.zm.NameT = "Груша";
  b.BuildList();
  EXPECT_EQ(a.ReadList().size(), 3u);
  EXPECT_EQ(b.ReadList().size(), 1u);
}

TEST(PriceBuild, RunLogRecordGoesToTheCommonFolder) {
  test::PriceFolder folder;
  globals().CurOperCode = 7;
  TPriceBuild p;
  p.Caption = "(SQL) " + QString(60, 'x');
  p.InLogPrice(0);
  p.InLogPrice(0);
  const QByteArray f = test::readFile(fileTable().flogrep.path);
  ASSERT_EQ(f.size(), 352);
  TLogRep r;
  memcpy(r.data(), f.constData() + 176, 176);
  EXPECT_EQ(r.OperCode(), 7);
  EXPECT_EQ(r.Code(), 1);
  EXPECT_EQ(r.Prim().size(), 50);
  globals().FlagCD = true;
  p.InLogPrice(0);
  EXPECT_EQ(test::readFile(fileTable().flogrep.path).size(), 352);
}

// ---- Post-processing ----

namespace {

TListPrice priceBuildRow(double model, const QString& name, double kol, int s = 1, double pc = 10) {
  TListPrice r;
  r.setModel(model);
  r.setName(name);
  r.setKol(kol);
  r.setS(static_cast<uint8_t>(s));
  r.setP_c(pc);
  r.setK(1, kol);
  return r;
}

}  // namespace

TEST(WorkPList, ThreeEqualRowsEndAsOneAndSuppliersMergeWithoutSplit) {
  test::PriceFolder folder;
  TPriceBuild p;
  std::vector<TListPrice> rows = {priceBuildRow(1001, "А", 1), priceBuildRow(1001, "А", 2), priceBuildRow(1002, "Б", 1), priceBuildRow(1001, "А", 4)};
  rows[0].setPs(5);
  rows[1].setPs(6);
  rows[1].setR_kol(1);
  rows[3].setBox2(3);
  p.WorkPList(rows);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].model(), 1001);
  EXPECT_EQ(rows[0].kol(), 7);
  EXPECT_EQ(rows[0].K(1), 7);
  EXPECT_EQ(rows[0].r_kol(), 1);
  EXPECT_EQ(rows[0].box2(), 3);
  EXPECT_EQ(rows[0].ps(), 5);
  // Split by suppliers: the second supplier stays apart.
  rows = {priceBuildRow(1001, "А", 1), priceBuildRow(1001, "А", 2), priceBuildRow(1001, "А", 4)};
  rows[1].setPs(6);
  p.zm.Detal = 1;
  p.WorkPList(rows);
  ASSERT_EQ(rows.size(), 2u);
}

// A merged row takes every account the rows hold, the first and the last
// of the 200 among them, negative and tiny figures too, and no other.
TEST(WorkPList, AMergedRowAddsEachAccountTheRowsHold) {
  test::PriceFolder folder;
  TPriceBuild p;
  std::vector<TListPrice> rows = {priceBuildRow(1001, "А", 1), priceBuildRow(1001, "А", 2), priceBuildRow(1001, "А", 4)};
  rows[1].setK(200, 3);
  rows[2].setK(200, -1.25);
  rows[2].setK(7, 1e-30);
  rows[0].setK(199, 2);
  p.WorkPList(rows);
  ASSERT_EQ(rows.size(), 1u);
  for (int k = 1; k <= 200; ++k) {
    const double want = k == 1 ? 7 : k == 7 ? 1e-30 : k == 199 ? 2 : k == 200 ? 1.75 : 0;
    EXPECT_NEAR(rows[0].K(k), want, std::fabs(want) * 1e-9) << "account " << k;
  }
}

TEST(WorkPList, RangesMarkupsAndAnalyses) {
  test::PriceFolder folder;
  TPriceBuild p;
  std::vector<TListPrice> rows = {priceBuildRow(1, "a", 4.99), priceBuildRow(2, "b", 5), priceBuildRow(3, "c", 9)};
  p.conds.EdKMin = "5";
  p.WorkPList(rows);
  EXPECT_EQ(codesOf(rows), (std::vector<double>{2, 3}));

  p.conds = TPriceConds();
  rows = {priceBuildRow(1, "a", 1, 1, 110), priceBuildRow(2, "b", 1, 1, 130), priceBuildRow(3, "c", 1, 1, 50)};
  for (auto& r : rows) r.setZ_c(100);
  rows[2].setZ_c(0);
  p.conds.EdProcMin = "10,5";
  p.WorkPList(rows);
  EXPECT_EQ(codesOf(rows), (std::vector<double>{2, 3}));
  p.conds.EdProcMin = "-150";
  rows = {priceBuildRow(1, "a", 1, 1, 10)};
  rows[0].setZ_c(100);
  p.WorkPList(rows);
  EXPECT_EQ(rows.size(), 1u);

  p.conds = TPriceConds();
  p.conds.ComBoxDopWork = 6;  // no additional price chosen: nothing stays
  rows = {priceBuildRow(1, "a", 1), priceBuildRow(1, "a", 1)};
  p.WorkPList(rows);
  EXPECT_TRUE(rows.empty());

  p.conds.ComBoxDopWork = 3;  // the latest receipt of each code stays
  p.zm.DivDate = 1;
  rows = {priceBuildRow(7, "x", 1), priceBuildRow(7, "x", 1), priceBuildRow(8, "y", 1)};
  rows[0].setDt_pr(260101);
  rows[1].setDt_pr(260201);
  p.WorkPList(rows);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].dt_pr(), 260201);

  p.zm.DivDate = 0;
  p.conds.ComBoxDopWork = 9;  // one barcode on two codes
  rows = {priceBuildRow(1, "a", 1), priceBuildRow(2, "b", 1), priceBuildRow(3, "c", 1)};
  rows[0].setName6("46");
  rows[2].setName6("46");
  rows[1].setName6("47");
  p.WorkPList(rows);
  EXPECT_EQ(codesOf(rows), (std::vector<double>{1, 3}));
}

TEST(WorkPList, GroupHeadingsAheadOfEachGroup) {
  test::PriceFolder folder;
  TPriceBuild p;
  p.zm.GItog = 1;
  p.zm.FGrName = true;
  std::vector<TListPrice> rows = {priceBuildRow(3, "в", 1, 7), priceBuildRow(1, "а", 1, 3), priceBuildRow(2, "б", 1, 3)};
  p.WriteList(rows);
  p.WorkPListFile();
  rows = p.ReadList();
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(codesOf(rows), (std::vector<double>{-2, 1, 2, -2, 3}));
  EXPECT_EQ(rows[0].name(), ("Группа 3" + QString(120, ' ')).left(120));
  EXPECT_EQ(rows[3].s(), 7);
  p.WriteList({});
  p.WorkPListFile();
  EXPECT_TRUE(p.ReadList().empty());
}

// The post-processing of the work file keeps its rows' memory for the next
// one: a list after a longer or a shorter one comes out as from a fresh
// build, and as the post-processing in memory leaves it; letting the memory
// go (the window closed) leaves none kept.
TEST(WorkPList, AReusedPostProcessingGivesWhatAFreshOneDoes) {
  test::PriceFolder folder;
  std::mt19937 rng(99);
  auto settings = [](TPriceBuild& b, bool groups) {
    b.zm.GItog = groups ? 1 : 0;
    b.zm.FGrName = groups;
    b.zm.FSortS = true;
  };
  for (const bool groups : {true, false}) {
    TPriceBuild kept;
    settings(kept, groups);
    for (const int n : {90, 15, 140, 0, 40}) {
      std::vector<TListPrice> rows;
      for (int i = 0; i < n; ++i) {
        TListPrice r = priceBuildRow(1000 + static_cast<int>(rng() % 30), QString(QChar('a' + static_cast<int>(rng() % 4))),
                                     1 + static_cast<int>(rng() % 5), 1 + static_cast<int>(rng() % 3));
        r.setSn(i);
        rows.push_back(r);
      }
      std::vector<TListPrice> inMemory = rows;
      TPriceBuild fresh;
      settings(fresh, groups);
      fresh.WorkPList(inMemory);
      fresh.WriteList(rows);
      fresh.WorkPListFile();
      const std::vector<TListPrice> once = fresh.ReadList();
      kept.WriteList(rows);
      kept.WorkPListFile();
      const std::vector<TListPrice> again = kept.ReadList();
      ASSERT_EQ(again.size(), once.size()) << n << " rows, groups " << groups;
      ASSERT_EQ(once.size(), inMemory.size());
      for (size_t i = 0; i < once.size(); ++i) {
        ASSERT_EQ(std::memcmp(again[i].data(), once[i].data(), TListPrice::kSize), 0) << n << " rows, row " << i;
        ASSERT_EQ(std::memcmp(once[i].data(), inMemory[i].data(), TListPrice::kSize), 0) << n << " rows, row " << i;
      }
    }
    EXPECT_GE(kept.KeptBytes(), 140 * sizeof(TListPrice));
    kept.ReleaseKept();
    EXPECT_EQ(kept.KeptBytes(), 0u);
  }
}

// The fast exchange sorts, by an order and by numbers, give the literal
// order, ties included, on lists of every size up to a few trees' levels.
TEST(WorkPList, FastExchangeSortKeepsTheLiteralOrder) {
  std::mt19937 rng(12345);
  for (int round = 0; round < 300; ++round) {
    const int n = static_cast<int>(rng() % (round % 10 == 0 ? 700 : 60));
    const int range = 1 + static_cast<int>(rng() % (round % 3 == 0 ? 50 : 8));
    std::vector<int> keys(n);
    for (int& k : keys) k = static_cast<int>(rng() % range) - range / 2;
    std::vector<int> a(n), b, c;
    for (int i = 0; i < n; ++i) a[i] = i;
    b = a;
    c = a;
    auto less = [&](int x, int y) { return keys[x] < keys[y]; };
    ExchangeSortLiteral(a, less);
    ExchangeSortFast(b, less);
    ASSERT_EQ(a, b) << "round " << round;
    ExchangeSortKeyed(c, std::vector<double>(keys.begin(), keys.end()));
    ASSERT_EQ(a, c) << "round " << round;
  }
}

// The whole post-processing against the literal passes: section, group and
// name sorting with ties, checked on the order of the rows' serial numbers.
TEST(WorkPList, SortPassesMatchTheLiteralPassesOnRandomLists) {
  test::PriceFolder folder;
  std::mt19937 rng(7);
  for (int round = 0; round < 40; ++round) {
    TPriceBuild p;
    p.zm.FSortS = true;
    p.zm.GItog = 1;
    p.zm.UCen = false;
    std::vector<TListPrice> rows;
    const int n = 20 + static_cast<int>(rng() % 40);
    for (int i = 0; i < n; ++i) {
      TListPrice r = priceBuildRow(1000 + i, QString(QChar('a' + static_cast<int>(rng() % 3))), 1, 1 + static_cast<int>(rng() % 3));
      r.setSek(static_cast<uint8_t>(rng() % 2));
      r.setDt_lp(static_cast<int32_t>(rng() % 2));
      r.setSn(i);
      rows.push_back(r);
    }
    std::vector<TListPrice> lit = rows;
    auto swapIf = [&](auto cond) {
      for (int i = 0; i + 1 < n; ++i)
        for (int j = i + 1; j < n; ++j)
          if (cond(lit[i], lit[j])) std::swap(lit[i], lit[j]);
    };
    swapIf([](const TListPrice& I, const TListPrice& J) { return J.sek() < I.sek(); });
    swapIf([](const TListPrice& I, const TListPrice& J) { return I.sek() == J.sek() && J.s() < I.s(); });
    swapIf([](const TListPrice& I, const TListPrice& J) {
      return I.sek() == J.sek() && I.s() == J.s() && I.name() > J.name();
    });
    swapIf([](const TListPrice& I, const TListPrice& J) {
      return I.sek() == J.sek() && I.s() == J.s() && I.name() == J.name() && J.dt_lp() < I.dt_lp();
    });
    p.WorkPList(rows);
    ASSERT_EQ(rows.size(), lit.size());
    for (int i = 0; i < n; ++i) ASSERT_EQ(rows[i].sn(), lit[i].sn()) << "round " << round << " at " << i;
  }
}

// The date pass orders only rows of equal names, so it reads the dates of
// those alone: in a list of distinct names none (reading each row's date
// read every card of a compact build again). The order is the one the
// literal passes give (above).
TEST(WorkPList, TheDatePassReadsTheDatesOfEqualNamesOnly) {
  test::PriceFolder folder;
  struct Case {
    std::vector<const char*> names;
    qint64 datesRead;
    std::vector<int> order;  // by serial number
  };
  const Case cases[] = {
      {{"в", "б", "а", "г"}, 0, {2, 1, 0, 3}},
      {{"б", "а", "в", "а"}, 2, {3, 1, 0, 2}},
      {{"а", "а", "а"}, 3, {2, 1, 0}},
  };
  for (const Case& c : cases) {
    TPriceBuild p;
    std::vector<TListPrice> rows;
    for (size_t i = 0; i < c.names.size(); ++i) {
      TListPrice r = priceBuildRow(1000 + static_cast<double>(i), QString::fromUtf8(c.names[i]), 1);
      r.setDt_lp(static_cast<int32_t>(10 - i));  // later rows received earlier
      r.setSn(static_cast<int32_t>(i));
      rows.push_back(r);
    }
    p.WorkPList(rows);
    EXPECT_EQ(p.sortKeysRead, c.datesRead) << c.names.size() << " rows";
    std::vector<int> order;
    for (const TListPrice& r : rows) order.push_back(r.sn());
    EXPECT_EQ(order, c.order);
  }
}

// ---- Last receipt dates ----

namespace {

struct DocLine {
  double code;
};

// Appends a receipt (or transfer) header owning the given lines.
template <class H>
void appendDoc(TypedFile<H>& z, TypedFile<Prihod_2>& t, int d, int m, int y, bool posted, std::vector<double> codes,
               int hi = 0, int hp = 0) {
  if (t.count() == 0) t.append(Prihod_2());  // record bp of the first header
  H h;
  h.setD(static_cast<uint8_t>(d));
  h.setM(static_cast<uint8_t>(m));
  h.setG(static_cast<uint8_t>(y));
  h.setN(1);
  h.setF1(posted);
  h.setF2(true);
  h.setBp(static_cast<int32_t>(t.count() - 1));
  for (double c : codes) {
    Prihod_2 l;
    l.setNn(c);
    t.append(l);
  }
  h.setEp(static_cast<int32_t>(t.count() - 1));
  if constexpr (std::is_same_v<H, Vdok_1>) {
    h.setHi(static_cast<int16_t>(hi));
    h.setHp(static_cast<int16_t>(hp));
  }
  z.append(h);
  // the next document's lines follow these
}

}  // namespace

TEST(LastPrhDates, ReceiptsArchiveAndTransfersIntoTheAccountsName) {
  test::PriceFolder folder;
  {
    TypedFile<Prihod_1> z(fileTable().pz_a);
    TypedFile<Prihod_2> t(fileTable().pt_a);
    z.rewrite();
    t.rewrite();
    appendDoc(z, t, 10, 2, 26, true, {1001, 1002});
    appendDoc(z, t, 5, 3, 26, false, {1003});  // not posted: does not count
    appendDoc(z, t, 1, 1, 99, true, {1004});   // 1999 is before the empty date
    z.close();
    t.close();
    QDir().mkpath(folder.base() + "/pr_arhiv/2025");
    TypedFile<Prihod_1> az(folder.base() + "/pr_arhiv/2025/pz_a.dat");
    TypedFile<Prihod_2> at(folder.base() + "/pr_arhiv/2025/pt_a.dat");
    az.rewrite();
    at.rewrite();
    appendDoc(az, at, 20, 2, 26, true, {1002});
    az.close();
    at.close();
    TypedFile<Vdok_1> vz(fileTable().vz_a);
    TypedFile<Prihod_2> vt(fileTable().vt_a);
    vz.rewrite();
    vt.rewrite();
    appendDoc(vz, vt, 1, 4, 26, true, {1001}, 1, 0);  // from another name into account 0's name
    appendDoc(vz, vt, 2, 4, 26, true, {1005}, 2, 0);  // between two accounts of one name
    vz.close();
    vt.close();
  }
  TPriceBuild p;
  p.conds.CBoxLastPr = true;
  p.zm.sh = 0;
  p.ShName[0] = "Склад";
  p.ShName[1] = "Магазин";
  p.ShName[2] = "Склад";
  std::vector<TListPrice> rows;
  for (double c : {1001.0, 1001.5, 1002.0, 1003.0, 1004.0, 1005.0}) {
    TListPrice r;
    r.setModel(c);
    r.setDatLastPr(EmptyDate);
    rows.push_back(r);
  }
  p.LoadLastPrhDates(rows);
  EXPECT_EQ(rows[0].DatLastPr(), day(1, 4, 2026));
  EXPECT_EQ(rows[1].DatLastPr(), day(1, 4, 2026));  // one code, two batches
  EXPECT_EQ(rows[2].DatLastPr(), day(20, 2, 2026));
  EXPECT_EQ(rows[3].DatLastPr(), EmptyDate);
  EXPECT_EQ(rows[4].DatLastPr(), EmptyDate);
  EXPECT_EQ(rows[5].DatLastPr(), EmptyDate);
  p.zm.sh = -1;  // all accounts: no transfers
  for (auto& r : rows) r.setDatLastPr(EmptyDate);
  p.LoadLastPrhDates(rows);
  EXPECT_EQ(rows[0].DatLastPr(), day(10, 2, 2026));
}

TEST(PriceBuild, HandheldAndAsOfDateCollections) {
  test::PriceFolder folder;
  test::writeCatalogue(catalogue());
  TPriceBuild p;
  p.zm.NameT = "Груша";  // not applied by the handheld lists
  GroupSet groups{};
  groupSetAdd(groups, 1);
  std::vector<TListPrice> rows;
  p.SelectTovPPCFile(0, groups, rows);
  EXPECT_EQ(codesOf(rows), (std::vector<double>{1001}));  // 999 never, 1004 no stock on 0
  EXPECT_EQ(flatStoreLockDepth(), 0);

  // As of a date: the temporary files hold every record as a card, 999 too.
  p.zm.NameT.clear();
  p.conds.CBoxDat = true;
  p.conds.MEDat = "01.03.26";
  QString asked;
  p.confirmOnDate = [] { return true; };
  p.computeOnDate = [&](const QString& date) {
    asked = date;
    TypedFile<Baz> baza(fileTable().tempbaza);
    TypedFile<Kcc> kcc(fileTable().tempb_kc);
    baza.rewrite();
    kcc.rewrite();
    for (const GoodsRow& g : {GoodsRow{999, "Служебный", 1, 1, {}}, GoodsRow{1002, "Груша", 2, 20, {}}}) {
      Baz b = test::cardOf(g);
      AppendGoodsCard(baza, kcc, b);
      Kcc k;
      k.setKol(g.model == 999 ? 4 : 1);
      kcc.write(b.uk(), k);
    }
    baza.close();
    kcc.close();
  };
  ASSERT_TRUE(p.BuildList());
  EXPECT_EQ(asked, "01.03.26");
  std::vector<double> codes = codesOf(p.ReadList());
  std::sort(codes.begin(), codes.end());
  EXPECT_EQ(codes, (std::vector<double>{999, 1002}));
}

// ---- The work file of a build ----

namespace {

// Cards with several batches of one code, shared long name beginnings,
// Cyrillic letters whose code page order differs from their Unicode order
// (ё after я's neighbours, Ё before А), groups, sections and suppliers.
std::vector<GoodsRow> batches() {
  const QStringList names = {"Товар 1", "Товар 10", "Товар 1", "ёлка", "Ёж", "Аист", "яблоко", "Товар",
                             "Длинное общее начало Б", "Длинное общее начало А", "Товар 2", "ёлка"};
  std::vector<GoodsRow> out;
  for (int i = 0; i < 36; ++i) {
    GoodsRow g{1000.0 + i % 9, names[i % names.size()], 1 + i % 3, 10.0 + i % 4, {{0, 1.0 + i % 5}}, 2000 + i % 2};
    out.push_back(g);
  }
  return out;
}

}  // namespace

// What a build writes is the collected rows after the post-processing in
// memory, byte for byte, whatever the merging, dropping, sorting and group
// headings do to the order.
TEST(PriceBuild, WorkFileHoldsTheRowsThePostProcessingLeaves) {
  struct Case {
    const char* what;
    std::function<void(TPriceBuild&)> set;
  };
  const std::vector<Case> cases = {
      {"defaults: batches merged, name then date order", [](TPriceBuild&) {}},
      {"suppliers apart, sorted by supplier", [](TPriceBuild& p) {
         p.zm.Detal = 1;
         p.conds.CheckBoxSortPst = true;
       }},
      {"groups with headings, by section", [](TPriceBuild& p) {
         p.zm.GItog = 1;
         p.zm.FGrName = true;
         p.zm.FSortS = true;
       }},
      {"quantity range drops rows", [](TPriceBuild& p) {
         p.zm.UCen = 1;
         p.conds.EdKMin = "3";
         p.conds.EdKMax = "12";
       }},
      {"by code", [](TPriceBuild& p) { p.conds.CheckBoxSortCode = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::PriceFolder folder;
    test::writeCatalogue(batches());
    TPriceBuild p;
    c.set(p);
    ASSERT_TRUE(p.BuildList());
    const auto written = p.ReadList();
    TPriceBuild q;
    c.set(q);
    std::vector<TListPrice> rows;
    {
      FlatStoreLocker lock(FlatLockRead);
      q.SelectTov(rows);
    }
    q.WorkPList(rows);
    ASSERT_FALSE(rows.empty());
    ASSERT_EQ(written.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
      ASSERT_EQ(test::toHex(written[i].data(), 2090), test::toHex(rows[i].data(), 2090)) << "row " << i;
  }
}

namespace {

// Cards whose every field that the post-processing reads varies: repeated
// codes (merges, also of rows with different size slots), names, second
// names and sort names with and without a dash, own codes for the model
// switch, zero purchase prices, reserves and containers, two accounts.
std::vector<GoodsRow> variedCards() {
  const QStringList names = {"Товар 1", "Ёж", "Аист", "Товар 1", "яблоко", "Длинное общее начало Б"};
  std::vector<GoodsRow> out;
  for (int i = 0; i < 48; ++i) {
    // The cards of one code share a group, a price and a supplier unless a
    // case keeps them apart by another field.
    const int code = i % 11;
    GoodsRow g{1000.0 + code + (i % 13 == 0 ? 0.5 : 0), names[i % names.size()], 1 + code % 4, 10.0 + code % 3, {},
               2000 + code % 3};
    g.stock.push_back({0, double(i % 6), i % 2, i % 3 == 0 ? 2 : 0, 0, i % 4 == 0 ? 1.5 : 0, double(i % 5) * 100});
    g.stock.push_back({1, double(i % 4) + 0.25, 1, 0, i % 5 == 0 ? 3 : 0, 0.5, 0});
    out.push_back(g);
  }
  return out;
}

void dressCard(Baz& b, size_t i) {
  const int k = static_cast<int>(i);
  b.setZ_c(k % 5 == 0 ? 0 : 5.0 + k % 7);
  b.setSize_code(k % 9 == 0 ? 0 : 1 + k % 4);
  b.setColor_code(k % 3);
  b.setDt_pr(100 + k % 4);
  b.setDat_lp(200 + k % 6);
  b.setDat_real(45000 + k % 3);
  b.setSek(static_cast<uint8_t>(k % 3));
  b.setSub_gr(static_cast<uint8_t>(1 + k % 2));
  b.setMin_kl(k % 4 == 0 ? 100 : 0);
  b.setArt3(static_cast<uint8_t>(k % 3 == 1 ? 0 : 1));
  b.setOpt(k % 2 ? 7.5 : 8);
  b.setOrg_code(k % 2);
  b.setSn(k % 5);
  b.setTvUID(k % 7 == 0 ? 5000 + k : 0);
  for (int c = 1; c <= 7; ++c) {
    b.setSnac(c, k % (c + 1));
    b.setSnac2(c, k % (c + 2));
  }
  b.setName5(k % 4 == 0 ? QString() : QStringLiteral("ряд-%1").arg(k % 5));
  b.setName6(QStringLiteral("арт %1").arg(k % 4));
}

}  // namespace

// The same byte for byte over a varied catalogue and every kind of setting
// the build runs: each filter, each additional processing, each sort, the
// model switch, both ways of taking stock and the last receipt dates.
TEST(PriceBuild, WorkFileMatchesThePostProcessingOverVariedCards) {
  struct Case {
    QString what;
    std::function<void(TPriceBuild&)> set;
  };
  std::vector<Case> cases = {
      {"defaults", [](TPriceBuild&) {}},
      {"all accounts", [](TPriceBuild& p) { p.zm.sh = -1; }},
      {"account set", [](TPriceBuild& p) { kccSetAdd(p.zm.h_set, 1); }},
      {"zero rows kept", [](TPriceBuild& p) { p.zm.NulKol = 1; }},
      {"zero rows only", [](TPriceBuild& p) { p.zm.NulKol = 2; }},
      {"model switch", [](TPriceBuild& p) { p.conds.CheckBoxMD = true; }},
      {"prices, dates, sections and organisations apart", [](TPriceBuild& p) {
         p.zm.UCen = 1;
         p.zm.ZCen = 1;
         p.zm.Dat = 1;
         p.zm.DivDate = 1;
         p.zm.DivSek = 1;
         p.zm.FOpt = 1;
         p.zm.FCen1 = 1;
         p.conds.CBoxTovOrg = true;
       }},
      {"free only and sums", [](TPriceBuild& p) {
         p.zm.FreeOnly = 1;
         p.zm.UCen = 1;
         p.conds.EdSumMin = "15";
       }},
      {"margin range", [](TPriceBuild& p) {
         p.conds.EdProcMin = "50";
         p.conds.EdProcMax = "150";
       }},
      {"below the minimum, marked only", [](TPriceBuild& p) {
         p.conds.CBoxMinOstZ = true;
         p.conds.CBoxOnlyDKDM = true;
       }},
      {"sort names and special sort", [](TPriceBuild& p) {
         p.conds.CBoxSortName5 = true;
         p.conds.CBoxSpecSort = true;
       }},
      {"groups with headings by section and code", [](TPriceBuild& p) {
         p.zm.GItog = 1;
         p.zm.FGrName = true;
         p.zm.FSortS = true;
         p.conds.CheckBoxSortCode = true;
       }},
      {"number order", [](TPriceBuild&) { globals().UseSortN = true; }},
      {"last receipt dates", [](TPriceBuild& p) { p.conds.CBoxLastPr = true; }},
  };
  for (int w = 1; w <= 11; ++w)
    cases.push_back({QStringLiteral("additional processing %1").arg(w), [w](TPriceBuild& p) {
                       p.conds.ComBoxDopWork = w;
                       p.zm.UCen = 1;
                       p.zm.ZCen = 1;
                       p.conds.CBoxDopCen = true;
                       p.conds.ComBoxDC = "3";
                     }});
  const bool sortN = globals().UseSortN;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what.toStdString());
    globals().UseSortN = sortN;
    test::PriceFolder folder;
    test::writeCatalogue(variedCards(), dressCard);
    {
      TypedFile<Prihod_1> z(fileTable().pz_a);
      TypedFile<Prihod_2> t(fileTable().pt_a);
      z.rewrite();
      t.rewrite();
      appendDoc(z, t, 10, 2, 26, true, {1001, 1003, 1004});
      appendDoc(z, t, 12, 3, 26, true, {1003});
      z.close();
      t.close();
      TypedFile<Vdok_1> vz(fileTable().vz_a);
      TypedFile<Prihod_2> vt(fileTable().vt_a);
      vz.rewrite();
      vt.rewrite();
      vz.close();
      vt.close();
    }
    TPriceBuild p;
    c.set(p);
    ASSERT_TRUE(p.BuildList());
    const auto written = p.ReadList();
    TPriceBuild q;
    c.set(q);
    std::vector<TListPrice> rows;
    {
      FlatStoreLocker lock(FlatLockRead);
      q.SelectTov(rows);
      q.LoadLastPrhDates(rows);
    }
    q.WorkPList(rows);
    globals().UseSortN = sortN;
    ASSERT_FALSE(rows.empty());
    ASSERT_EQ(written.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
      ASSERT_EQ(test::toHex(written[i].data(), 2090), test::toHex(rows[i].data(), 2090)) << "row " << i;
  }
  globals().UseSortN = sortN;
}

// A rebuild writes over the last list: a shorter list leaves nothing of the
// longer one behind, and a build that fails leaves an empty file, not the
// last list as if it were current.
TEST(PriceBuild, RebuildLeavesOnlyTheNewList) {
  test::PriceFolder folder;
  test::writeCatalogue(batches());
  TPriceBuild p;
  p.zm.Detal = 1;
  ASSERT_TRUE(p.BuildList());
  const size_t all = p.ReadList().size();
  ASSERT_GT(all, 4u);
  p.zm.NameT = "ёлка";
  ASSERT_TRUE(p.BuildList());
  const auto few = p.ReadList();
  ASSERT_EQ(few.size(), 6u);  // the six cards of that name, each of its own code
  EXPECT_EQ(QFile(p.ListFileName()).size(), qint64(few.size()) * 2090);
  for (const auto& r : few) EXPECT_TRUE(r.name().startsWith("ёлка")) << r.name().toStdString();

  globals().FlagUseVal = true;
  globals().UseRub = true;
  globals().CurKurs = 0;
  p.conds.RGVal = 1;
  EXPECT_THROW(p.BuildList(), PriceBuildError);
  EXPECT_EQ(QFile(p.ListFileName()).size(), 0);
  globals().FlagUseVal = false;
}

// The name sort orders the stored code page bytes: a longer name after its
// own beginning, and letters as the code page numbers them.
TEST(WorkPList, NameSortFollowsTheStoredBytes) {
  test::PriceFolder folder;
  const QStringList names = {"Товар", "Товар 1", "Товар 10", "Товар 1 ", "Товар 2", "ёлка", "Ёж", "Аист", "яблоко",
                             "Длинное общее начало Б", "Длинное общее начало А", "Длинное общее", "", "A", "a"};
  std::mt19937 rng(3);
  for (int round = 0; round < 5; ++round) {
    std::vector<TListPrice> rows;
    for (int i = 0; i < names.size(); ++i) rows.push_back(priceBuildRow(1000 + i, names[i], 1));
    std::shuffle(rows.begin(), rows.end(), rng);
    std::vector<QByteArray> expected;
    for (const auto& r : rows) expected.push_back(QByteArray(reinterpret_cast<const char*>(r.data() + 69), r.data()[68]));
    std::sort(expected.begin(), expected.end(), [](const QByteArray& a, const QByteArray& b) {
      return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                          [](char x, char y) { return uint8_t(x) < uint8_t(y); });
    });
    TPriceBuild p;
    p.WorkPList(rows);
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i)
      EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(rows[i].data() + 69), rows[i].data()[68]), expected[i])
          << "round " << round << " at " << i;
  }
}

// The work file's calls to the system, counted while a test asks: each call,
// the pieces it hands over, and the calls made on the test's own thread; and
// one call that fails as on a full disk.
namespace {
bool g_countListWrites = false;
long long g_listWriteCalls = 0, g_listWritePieces = 0, g_listWriteCallsHere = 0;
long long g_failListWriteAt = 0;  // the failing call, from 1; 0 for none
std::thread::id g_testThread;
}  // namespace

extern "C" ssize_t countedPwritev(int fd, const struct iovec* iov, int cnt, off_t at) __asm__("pwritev");
extern "C" ssize_t countedPwritev(int fd, const struct iovec* iov, int cnt, off_t at) {
  using Real = ssize_t (*)(int, const struct iovec*, int, off_t);
  static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "pwritev"));
  if (g_countListWrites) {
    ++g_listWriteCalls;
    g_listWritePieces += cnt;
    if (std::this_thread::get_id() == g_testThread) ++g_listWriteCallsHere;
    if (g_listWriteCalls == g_failListWriteAt) {
      errno = ENOSPC;
      return -1;
    }
  }
  return real(fd, iov, cnt, at);
}

namespace {
// 1,300 cards in five groups: a list of three blocks of the work file.
void writeLongCatalogue() {
  std::vector<GoodsRow> goods;
  for (int i = 0; i < 1300; ++i)
    goods.push_back({1001.0 + i, QStringLiteral("Товар %1").arg(i), 1 + i % 5, 10.0 + i % 7, {{0, 1.0 + i % 4}}});
  test::writeCatalogue(goods);
}
}  // namespace

// A list of more rows than one call takes, with group headings among them,
// goes to the system one piece a call (a row a piece copied the list far
// slower), each block written by the build's own thread while its rows are
// still in that core's cache (a kept thread copied them half as slowly
// again), and the file holds the rows the post-processing leaves: the
// window's build (its rows made in a reused block) and the print's (its rows
// kept for the views) alike.
TEST(PriceBuild, ALongListGoesToTheSystemInWholeBlocks) {
  test::PriceFolder folder;
  writeLongCatalogue();
  const auto set = [](TPriceBuild& p) {
    p.zm.GItog = 1;
    p.zm.FGrName = true;
    p.zm.FSortS = true;
  };
  TPriceBuild q;
  set(q);
  std::vector<TListPrice> rows;
  {
    FlatStoreLocker lock(FlatLockRead);
    q.SelectTov(rows);
  }
  q.WorkPList(rows);
  ASSERT_EQ(rows.size(), 1305u);  // the cards and five headings
  for (const bool print : {false, true}) {
    SCOPED_TRACE(print ? "print" : "window");
    TPriceBuild p;
    set(p);
    g_listWriteCalls = g_listWritePieces = g_listWriteCallsHere = 0;
    g_testThread = std::this_thread::get_id();
    // A block handed to a kept thread would be written there, not taken back.
    sys::PartsKeepToTheirThreads keep;
    g_countListWrites = true;
    if (print)
      p.PrintPrice(true);
    else
      ASSERT_TRUE(p.BuildList());
    g_countListWrites = false;
    if (fs::mapKept(fileTable().baza.path)) {
      // The rows are made from the mapped cards in blocks of 512, each
      // written here before the next is made.
      EXPECT_EQ(g_listWriteCalls, 3);
      EXPECT_EQ(g_listWritePieces, 3);
      EXPECT_EQ(g_listWriteCallsHere, 3);
    }
    const auto written = p.ReadList();
    ASSERT_EQ(written.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
      ASSERT_EQ(test::toHex(written[i].data(), 2090), test::toHex(rows[i].data(), 2090)) << "row " << i;
  }
}

// A block that cannot be written fails the build whichever block it is, and
// leaves an empty list, not the rows written before it.
TEST(PriceBuild, AListBlockThatCannotBeWrittenFailsTheBuild) {
  test::PriceFolder folder;
  writeLongCatalogue();
  for (const long long failing : {1, 2, 3}) {
    for (const bool print : {false, true}) {
      SCOPED_TRACE(QStringLiteral("call %1, %2").arg(failing).arg(print ? "print" : "window").toStdString());
      TPriceBuild p;
      g_listWriteCalls = 0;
      g_failListWriteAt = failing;
      g_countListWrites = true;
      bool failed = false;
      try {
        print ? p.PrintPrice(true) : (void)p.BuildList();
      } catch (const fs::IoError&) {
        failed = true;
      }
      g_countListWrites = false;
      g_failListWriteAt = 0;
      EXPECT_TRUE(failed);
      EXPECT_EQ(QFileInfo(p.ListFileName()).size(), 0);
      EXPECT_FALSE(print && QFile::exists(p.ReportPath()));
    }
  }
}
