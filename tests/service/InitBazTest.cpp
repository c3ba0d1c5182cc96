// The opening-balance collection, its one-shot questions, the opening value
// of each account and the monthly stock snapshots, on a small store written
// record by record; the container questions on the embedded engine.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "base/Dates.h"
#include "base/Globals.h"
#include "db/DataMod.h"
#include "support/SqlFixture.h"
#include "db/upkeep/StoreTransfer.h"
#include "platform/sys/Clock.h"
#include "platform/sys/HeapPolicy.h"
#include "service/FastSnapshots.h"
#include "service/InitBaz.h"
#include "ServiceFixture.h"
#include "store/FileTable.h"
#include "store/records/RecordsGoods.h"
#include "store/StockRecords.h"
#include "support/StoreFixture.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {
namespace {

constexpr int kKs = 5;
using namespace svctest;

struct Cell {
  int h;
  double kol, rkol;
  int box1;
};

struct OpenCard {
  double model;
  int ps, sek, size, dtpr;
  double zc, pc;
  std::vector<Cell> cells;
};

void writeOpening(const std::vector<OpenCard>& cards) {
  TypedFile<Baz> b(fileTable().initbaza);
  TypedFile<Kcc> k(fileTable().initb_kc);
  b.rewrite();
  k.rewrite();
  for (const OpenCard& c : cards) {
    Baz card = svctest::card(c.model, c.zc, c.pc);
    card.setPs(c.ps);
    card.setSek(uint8_t(c.sek));
    card.setSize_code(c.size);
    card.setDt_pr(c.dtpr);
    AppendGoodsCard(b, k, card);
    for (const Cell& x : c.cells) {
      Kcc r;
      r.setKol(x.kol);
      r.setR_kol(x.rkol);
      r.setBox1(x.box1);
      k.write(card.uk() + x.h, r);
    }
  }
}

const int kP1 = 1240301, kP2 = 1240401;  // two production dates, packed

// Goods 100 in two batches (suppliers 7 and 8, sections 1 and 2, sizes 5
// and -1), goods 100.5, goods 200, a card of 10 at (2, 3) as goods 300 and
// goods 400 of two production dates.
const std::vector<OpenCard> kCards = {
    {100, 7, 1, 5, kP1, 2, 3, {{1, 10, 1, 2}, {2, 4, 0, 0}}},
    {100, 8, 2, -1, kP1, 4, 5, {{0, 1, 0, 0}, {5, 6, 0, 1}}},
    {100.5, 7, 1, 0, kP1, 1, 1, {{1, 3, 0, 0}}},
    {200, 7, 1, 0, kP1, 1, 1, {{3, 7, 0, 0}}},
    {300, 7, 1, 0, kP1, 2, 3, {{1, 10, 0, 0}}},
    {400, 7, 1, 0, kP1, 1, 1, {{1, 5, 0, 0}}},
    {400, 7, 1, 0, kP2, 1, 1, {{1, 6, 0, 0}}},
};

struct InitBazTest : ::testing::Test {
  test::StoreFolder folder{kKs};
  void SetUp() override { writeOpening(kCards); }
  void TearDown() override {
    if (CurInitBaz()) CloseInitBaz();
    ForgetInitSumKS();
  }
};

TEST_F(InitBazTest, MissingFilesAreCreatedEmptyAndAnswerZero) {
  ASSERT_TRUE(QFile::remove(fileTable().initbaza.path));
  ASSERT_TRUE(QFile::remove(fileTable().initb_kc.path));
  OpenInitBaz(0);
  EXPECT_EQ(CurInitBaz()->Count(), 0);
  EXPECT_EQ(CurInitBaz()->Kol(-1, -1, -1, -1, 0), 0);
  CloseInitBaz();
  for (const QString& p : {fileTable().initbaza.path, fileTable().initb_kc.path}) {
    EXPECT_TRUE(QFile::exists(p)) << p.toStdString();
    EXPECT_EQ(QFileInfo(p).size(), 0);
  }
  EXPECT_EQ(GetInitKol(-1, -1, -1, -1, 0), 0);
}

TEST_F(InitBazTest, QuestionsByTheirFilters) {
  OpenInitBaz(0);
  TInitBazCollect& c = *CurInitBaz();
  EXPECT_EQ(c.Count(), 7);
  struct Q {
    const char* what;
    double got, want;
  };
  const Q table[] = {
      {"goods 100, all accounts", c.Kol(-1, -1, 100, -1, 0), 10 + 4 + 1 + 6},
      {"goods 100, account 1", c.Kol(-1, -1, 100, 1, 0), 10},
      {"KSMax + 1 adds nothing", c.Kol(-1, -1, 100, kKs + 1, 0), 0},
      {"-2 adds nothing", c.Kol(-1, -1, 100, -2, 0), 0},
      {"size 5", c.Kol(-1, -1, 100, -1, 5), 14},
      {"size -1 is a size", c.Kol(-1, -1, 100, -1, -1), 7},
      {"supplier 8", c.Kol(8, -1, 100, -1, 0), 7},
      {"section 2", c.Kol(-1, 2, 100, -1, 0), 7},
      {"the fractional code exactly", c.Kol(-1, -1, 100.5, -1, 0), 3},
      {"every code", c.Kol(-1, -1, -1, -1, 0), 21 + 3 + 7 + 10 + 11},
      {"reserve", c.RKol(-1, -1, 100, 1), 1},
      {"containers", double(c.Box1(-1, -1, 100, -1)), 3},
      {"purchase value", c.SumZ(-1, -1, 100, -1), 14 * 2 + 7 * 4},
      {"accounting value", c.SumU(-1, -1, 100, 2), 4 * 3},
      {"production date any", c.ReadKol(-1, -1, 400, -1, -1, -1), 11},
      {"production date given", c.ReadKol(-1, -1, 400, -1, -1, kP2), 6},
      {"prices given", c.ReadKol(-1, -1, 100, 4, 5, -1), 7},
      {"a price that no card has", c.ReadKol(-1, -1, 100, 4, 3, -1), 0},
  };
  for (const Q& q : table) EXPECT_EQ(q.got, q.want) << q.what;
  // All accounts equal the sum over the accounts one by one.
  double sum = 0;
  for (int h = 0; h <= kKs; ++h) sum += c.Kol(-1, -1, -1, h, 0);
  EXPECT_EQ(sum, c.Kol(-1, -1, -1, -1, 0));
  CloseInitBaz();
  EXPECT_EQ(CurInitBaz(), nullptr);
}

// The cards come in code order, equal codes in the order the file holds
// them (the supplier marks each card's place), through cycles of every
// length; a second load of a smaller file holds only that file's cards.
TEST_F(InitBazTest, CardsInCodeOrderEqualCodesInFileOrder) {
  auto cardsOf = [](const std::vector<double>& codes) {
    std::vector<OpenCard> v;
    for (size_t i = 0; i < codes.size(); ++i) v.push_back({codes[i], int(i + 1), 1, 0, kP1, 1, 1, {}});
    return v;
  };
  auto loaded = [] {
    std::vector<std::pair<double, int>> out;
    TInitBazCollect& c = *CurInitBaz();
    for (int i = 0; i < c.Count(); ++i) {
      Baz b;
      c.InitBzRec(i, b);
      out.push_back({b.model(), b.ps()});
    }
    return out;
  };
  const std::vector<double> large = {30, 10, 20, 10, 30, 5, 10, 40, 20, 1, 40, 5};
  const std::vector<double> small = {3, 2, 1, 2};
  std::vector<double> many;  // more cards than one read of the file takes
  for (int i = 0; i < 2600; ++i) many.push_back(double((i * 7919) % 2000 + 1));
  // Under the store's read lock the cards are copied from the file's kept
  // mapping, without it from reads; the collection stays made from one
  // open to the next.
  for (const bool locked : {false, true})
  for (const auto* codes : {&large, &small, &std::as_const(many), &large}) {
    SCOPED_TRACE(locked ? "under the lock" : "without the lock");
    writeOpening(cardsOf(*codes));
    std::optional<FlatStoreLocker> lock;
    if (locked) lock.emplace(FlatLockRead);
    std::vector<std::pair<double, int>> want;
    for (size_t i = 0; i < codes->size(); ++i) want.push_back({(*codes)[i], int(i + 1)});
    std::stable_sort(want.begin(), want.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    OpenInitBaz(0);
    EXPECT_EQ(loaded(), want) << codes->size() << " cards";
    sys::DropIdleSpares();  // an open collection stays
    CurInitBaz()->SetData();  // loaded again over the same collection
    EXPECT_EQ(loaded(), want) << codes->size() << " cards, again";
    CloseInitBaz();
    EXPECT_EQ(CurInitBaz(), nullptr);
    // A closed one kept for the next open may go when memory is given back;
    // the next open makes it again.
    if (codes == &small) sys::DropIdleSpares();
  }
}

namespace {
// A goods code's text key: ten digits of its whole part's magnitude after a
// minus for a negative code (a code outside 32 bits counts as -1 or 0).
QByteArray textKey(double model) {
  const int32_t code = std::fabs(model) < 2147483648.0 ? int32_t(std::trunc(model)) : model < 0 ? -1 : 0;
  const QByteArray digits = QByteArray::number(std::abs(qint64(code)));
  return QByteArray(code < 0 ? "-" : "") + QByteArray(10 - digits.size(), '0') + digits;
}
}  // namespace

// Negative and zero codes sort as their ten-digit texts do: a minus before
// any digit, so the negative codes first and by magnitude; each code's
// cards are still found as one run.
TEST_F(InitBazTest, NegativeCodesSortAsTheirKeys) {
  const std::vector<double> codes = {3, -10, 0, -5, 2147483647, -10, 7.5, -2147483648.0, 7};
  std::vector<OpenCard> cards;
  for (size_t i = 0; i < codes.size(); ++i)
    cards.push_back({codes[i], int(i + 1), 1, 0, kP1, 1, 1, {{1, double(i + 1), 0, 0}}});
  writeOpening(cards);
  std::vector<std::pair<double, int>> want;
  for (size_t i = 0; i < codes.size(); ++i) want.push_back({codes[i], int(i + 1)});
  std::stable_sort(want.begin(), want.end(),
                   [](const auto& a, const auto& b) { return textKey(a.first) < textKey(b.first); });
  auto at = [&](double code) {
    return std::find_if(want.begin(), want.end(), [&](const auto& w) { return w.first == code; });
  };
  ASSERT_LT(at(-5), at(-10));  // the keys' order, not the numbers'
  OpenInitBaz(0);
  TInitBazCollect& c = *CurInitBaz();
  std::vector<std::pair<double, int>> got;
  for (int i = 0; i < c.Count(); ++i) {
    Baz b;
    c.InitBzRec(i, b);
    got.push_back({b.model(), b.ps()});
  }
  EXPECT_EQ(got, want);
  // Cards of one code (by its whole part) answer together, the others not.
  EXPECT_DOUBLE_EQ(c.Kol(-1, -1, -10, 1, 0), 2 + 6);
  EXPECT_DOUBLE_EQ(c.Kol(-1, -1, -5, 1, 0), 4);
  EXPECT_DOUBLE_EQ(c.Kol(-1, -1, 0, 1, 0), 3);
  EXPECT_DOUBLE_EQ(c.Kol(-1, -1, 7, 1, 0), 9);  // 7.5 differs from 7
  EXPECT_DOUBLE_EQ(c.Kol(-1, -1, -2147483648.0, 1, 0), 8);
  EXPECT_DOUBLE_EQ(c.Kol(-1, -1, 2147483647, 1, 0), 5);
  EXPECT_DOUBLE_EQ(c.ReadKol(-1, 1, -10, -1, -1, -1), 8);
  EXPECT_DOUBLE_EQ(c.Kol(-1, -1, 11, 1, 0), 0);
  CloseInitBaz();
}

TEST_F(InitBazTest, ReadKolSumOfOneCard) {
  OpenInitBaz(0);
  TInitBazCollect& c = *CurInitBaz();
  struct R {
    int h;
    double k, z, u;
  };
  for (const R& r : {R{1, 10, 20, 30}, R{-1, 10, 20, 30}, R{2, 0, 0, 0}}) {
    double k = -1, z = -1, u = -1;
    c.ReadKolSum(-1, r.h, 300, k, z, u);
    EXPECT_EQ(k, r.k) << r.h;
    EXPECT_EQ(z, r.z) << r.h;
    EXPECT_EQ(u, r.u) << r.h;
  }
}

TEST_F(InitBazTest, OneShotQuestions) {
  EXPECT_EQ(GetInitKol(-1, -1, -1, -1, 0), 52);  // the whole opening quantity
  EXPECT_EQ(GetInitRKol(-1, -1, 1, 100), 1);
  EXPECT_EQ(GetInitBox1(-1, -1, 5, 100), 1);
  EXPECT_EQ(CurInitBaz(), nullptr);  // each question closes what it opened
}

TEST_F(InitBazTest, AccountTotalsAreComputedOncePerRun) {
  CalcInitSumKS();
  EXPECT_EQ(GetInitSumZKS(1), 10 * 2 + 3 * 1 + 10 * 2 + 5 + 6);
  EXPECT_EQ(GetInitSumUKS(2), 4 * 3);
  EXPECT_EQ(GetInitBoxKS(1, 1), 2);
  // Beyond the store's accounts and outside 0..100.
  EXPECT_EQ(GetInitSumZKS(kKs + 1), 0);
  EXPECT_EQ(GetInitSumZKS(101), 0);
  EXPECT_EQ(GetInitSumUKS(-1), 0);
  EXPECT_EQ(GetInitBoxKS(1, 200), 0);
  EXPECT_THROW(GetInitBoxKS(4, 1), std::out_of_range);
  // A change of the opening balances is not seen until the next run.
  writeOpening({{100, 7, 1, 0, kP1, 100, 100, {{1, 1, 0, 0}}}});
  CalcInitSumKS();
  EXPECT_EQ(GetInitSumZKS(1), 54);
  ForgetInitSumKS();
  CalcInitSumKS();
  EXPECT_EQ(GetInitSumZKS(1), 100);
}

// ---- monthly snapshots ----

TEST(FastSnapshots, TheExpectedMonthTurnsOnTheEighth) {
  test::StoreFolder folder{kKs};
  struct D {
    int day, month;
    int wantMonth;
  };
  for (const D& d : {D{7, 3, 2}, D{8, 3, 3}, D{1, 1, 12}, D{31, 5, 5}}) {
    const QDate got = toQDate(GetFastBaseDate(fromQDate(QDate(2024, d.month, d.day))));
    EXPECT_EQ(got.day(), 1);
    EXPECT_EQ(got.month(), d.wantMonth) << d.day << "." << d.month;
    EXPECT_EQ(got.year(), d.month == 1 && d.day < 8 ? 2023 : 2024);
  }
  EXPECT_TRUE(FastFileName(1, fromQDate(QDate(2024, 3, 1))).endsWith(QStringLiteral("/FAST/202403_1.dat")));
  EXPECT_TRUE(FastFileName(2, fromQDate(QDate(2024, 3, 1))).endsWith(QStringLiteral("/FAST/202403_2.dat")));
}

TEST(FastSnapshots, ThePurgeKeepsTheMonthsUpToTheCutOff) {
  test::StoreFolder folder{kKs};
  const QString fast = QFileInfo(FastDateFixName()).path();
  ASSERT_TRUE(QDir().mkpath(fast));
  EXPECT_THROW(PurgeFastSnapshots(), std::exception);  // no cut-off date
  {
    QFile f(FastDateFixName());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const double cut = fromQDate(QDate(2024, 3, 15));
    f.write(reinterpret_cast<const char*>(&cut), sizeof cut);
  }
  const QStringList names = {"202403_1.dat", "202403_2.dat", "202404_1.dat", "202404_2.dat", "202501_2.dat",
                             "12ab_1.dat"};
  for (const QString& n : names) {
    QFile f(fast + '/' + n);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  EXPECT_TRUE(PurgeFastSnapshots());
  for (const QString& n : names) EXPECT_EQ(QFile::exists(fast + '/' + n), !n.startsWith("202404") && !n.startsWith("2025")) << n.toStdString();
  EXPECT_FALSE(PurgeFastSnapshots());  // nothing stale any more
}

// The base month itself is built from the opening balances and every
// document before it; a batch with stock on two accounts is one card with
// one block.
TEST(FastSnapshots, TheBaseMonthFromTheOpeningBalances) {
  test::StoreFolder folder{kKs};
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 20), QTime(10, 0))};
  const FileTable& ft = fileTable();
  writeCards(ft.initbaza, ft.initb_kc, {{card(500, 2, 3), {{1, 10}, {2, 4}}}});
  writeCards(ft.baza, ft.b_kcc, {});
  Doc rec;
  rec.d = 10, rec.m = 2, rec.g = 24, rec.h = 1;
  rec.lines = {line(500, 5, 2, 3)};
  Doc late = rec;
  late.d = 5, late.m = 3;  // on or after the end date: not in the snapshot
  writeDocs<Prihod_1>(ft.pz_a, ft.pt_a, {rec, late});
  writeDocs<Naklad_1>(ft.nz_a, ft.nt_a, {});
  writeDocs<Vdok_1>(ft.vz_a, ft.vt_a, {});
  writeDocs<Work_1>(ft.wz_a, ft.wt_a, {});
  writeDocs<Prihod_1>(ft.az_a, ft.at_a, {});
  ASSERT_TRUE(QDir().mkpath(QFileInfo(FastDateFixName()).path()));
  const TDateTime march = fromQDate(QDate(2024, 3, 1));
  {
    QFile ini(globals().DirCommon + QStringLiteral("/Global.ini"));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write("[System]\r\nDatDadezRep=01.03.2024\r\n");
  }
  BuildFastSnapshot(march);
  TypedFile<Baz> b(FastFileName(1, march));
  TypedFile<Kcc> k(FastFileName(2, march));
  b.open();
  k.open();
  ASSERT_EQ(b.count(), 1);
  ASSERT_EQ(k.count(), kKs + 1);
  const Baz c = b.readMany(0, 1)[0];
  EXPECT_EQ(c.model(), 500);
  const std::vector<Kcc> block = k.readMany(c.uk(), kKs + 1);
  EXPECT_EQ(block[0].kol(), 0);
  EXPECT_EQ(block[1].kol(), 15);
  EXPECT_EQ(block[2].kol(), 4);
  b.close();
  k.close();
  // The snapshot stands in for the opening balances at its date.
  globals().DadezRep = true;
  OpenInitBaz(march);
  EXPECT_EQ(CurInitBaz()->Kol(-1, -1, 500, 1, 0), 15);
  CloseInitBaz();
  globals().DadezRep = false;
}

// ---- the database ----

class InitBazSql : public test::SqlFixture {
 protected:
  std::unique_ptr<test::StoreFolder> folder;
  void SetUp() override {
    folder = std::make_unique<test::StoreFolder>(kKs);
    writeOpening(kCards);
    test::SqlFixture::SetUp();
  }
  void TearDown() override {
    DataMod().DisConnectDB();
    ForgetInitSumKS();
    folder.reset();
  }
};

TEST_F(InitBazSql, TheContainerQuestionsAnswerZero) {
  QStringList memo;
  TStoreTransfer t(DataMod(), memo);
  t.MoveInitBaza();
  // The database compares the code truncated: 100.5 counts with 100.
  EXPECT_EQ(GetInitKol(-1, -1, 1, 100, 0), 13);
  EXPECT_EQ(GetInitKol(-1, -1, 2, 100, 0), 4);
  EXPECT_EQ(GetInitRKol(-1, -1, 1, 100), 1);
  EXPECT_EQ(GetInitBox1(-1, -1, 1, 100), 0);  // 2 in the files
  EXPECT_EQ(GetInitRBox1(-1, -1, 1, 100), 0);
  CalcInitSumKS();
  EXPECT_EQ(GetInitSumZKS(1), 10 * 2 + 3 * 1 + 10 * 2 + 5 + 6);
  EXPECT_EQ(GetInitBoxKS(1, 1), 0);
}

// Code by code the collection answers from one grouped read per supplier
// and account; each answer equals the single aggregate of that code.
TEST_F(InitBazSql, ReadKolSumCodeByCodeEqualsTheSingleSums) {
  QStringList memo;
  TStoreTransfer t(DataMod(), memo);
  t.MoveInitBaza();
  OpenInitBaz(0);
  TInitBazCollect& c = *CurInitBaz();
  EXPECT_EQ(c.Count(), 7);
  struct Q {
    int pst, h;
    double model;
  };
  for (const Q& q : {Q{-1, 1, 100}, Q{-1, -1, 100}, Q{8, -1, 100}, Q{-1, 2, 100}, Q{-1, 3, 200}, Q{-1, 1, 999},
                     Q{7, 1, 300}, Q{-1, -1, -1}}) {
    double k = -1, z = -1, u = -1;
    c.ReadKolSum(q.pst, q.h, q.model, k, z, u);
    const auto s = DataMod().GetInitBazaSum(q.model == -1 ? -1 : int32_t(q.model), q.pst, -1, q.h, 0, -1, -1, -1);
    EXPECT_EQ(k, s.SumKol) << q.pst << " " << q.h << " " << q.model;
    EXPECT_EQ(z, s.SumZ) << q.pst << " " << q.h << " " << q.model;
    EXPECT_EQ(u, s.SumU) << q.pst << " " << q.h << " " << q.model;
  }
  double k = 0, z = 0, u = 0;
  c.ReadKolSum(-1, 1, 300, k, z, u);
  EXPECT_EQ(k, 10);
  EXPECT_EQ(z, 20);
  EXPECT_EQ(u, 30);
  CloseInitBaz();
}

}  // namespace
}  // namespace lmw
