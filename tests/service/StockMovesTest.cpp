// The stock recomputed from the documents, on a small store written record
// by record: each document kind, the date window, the reserves, the opening
// and current stock, and the temporary stock files.
#include <gtest/gtest.h>

#include <stdexcept>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "platform/fs/IoError.h"
#include "service/BRestore.h"
#include "service/CBazaTemp.h"
#include "service/RepBTest.h"
#include "support/TestUtil.h"
#include <QDir>
#include <sys/wait.h>
#include <unistd.h>
#include "store/lock/FileSetSwap.h"
#include "store/lock/FlatStoreLock.h"
#include "service/stockmoves/StockMoves.h"
#include "ServiceFixture.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/StockRecords.h"
#include "store/TypedFile.h"
#include "support/StoreFixture.h"

namespace lmw {
namespace {

constexpr int kStockMovesKs = 9;
using namespace svctest;

class StockMovesTest : public ::testing::Test {
 protected:
  test::StoreFolder folder{kStockMovesKs};
  const FileTable& ft = fileTable();

  void SetUp() override {
    writeCards(ft.initbaza, ft.initb_kc, {});
    writeCards(ft.baza, ft.b_kcc, {});
    writeDocs<Prihod_1>(ft.pz_a, ft.pt_a, {});
    writeDocs<Naklad_1>(ft.nz_a, ft.nt_a, {});
    writeDocs<Vdok_1>(ft.vz_a, ft.vt_a, {});
    writeDocs<Work_1>(ft.wz_a, ft.wt_a, {});
    writeDocs<Prihod_1>(ft.az_a, ft.at_a, {});
  }

  static void runAll(StockMoves& m) {
    m.SetOst();
    m.SetPr();
    m.Clear();
    m.SetDk();
    m.Clear();
    m.SetNk();
    m.Clear();
    m.SetWork();
    m.Clear();
    m.SetRePr();
    m.Clear();
  }

  // Turnover quantity of the batch (code, purchase, accounting price) on an account.
  static double kol1(const StockMoves& m, double nn, double zc, double uc, int sh, uint8_t sek = 0) {
    for (TRecTest* r : m.ordered())
      if (r->nn == nn && r->zc == zc && r->uc == uc && r->Sh == sh && r->sek == sek) return r->kol1;
    return -999999;
  }
};

TEST_F(StockMovesTest, KeyHasNineteenPartsInFixedFormats) {
  TRepBTestCore m;
  TRecTest r;
  r.nn = 12;
  r.Sh = 3;
  r.ps = 7;
  r.dat = 1230101;
  r.zc = 1.5;
  r.uc = 2.25;
  r.Lz = 0.000004;
  EXPECT_EQ(m.GetKey(r), QByteArray("     12.00=3=7=1230101=0=0=0.00000=1.50000=2.25000=0.00000=0.00000="
                                    "0.00000=0.00000=0=0=0=0.00000=0.00000=0.00000"));
  // The line's form gives the key its position would have.
  Prihod_2 t = line(12, 1, 1.5, 2.25);
  EXPECT_EQ(m.GetKey(t, 0, 3, 1.5, 2.25, 0, 0, 0, 0), m.GetKey(TRecTest::Create01(t, 0, 1.5, 2.25, 0, 0, 0, 0, 3)));
}

// The key's reals read as the general fixed-point formatter writes them,
// whatever their size or sign: the key decides which positions are one.
TEST_F(StockMovesTest, KeyRealsReadAsTheFixedFormatterWritesThem) {
  TRepBTestCore m;
  for (double v : {0.0, -0.0, 1.0, -1.0, 7.0, -123456.0, 0.125, 2.675, -0.000004, -0.000005, 0.000005, 1.005,
                   99999.999995, 123456789.125, 999999999999999.0, 1e15, -1e15, 1e16, 3.4e38, -1.7e308}) {
    TRecTest r;
    r.nn = r.cbut = r.zc = r.uc = r.opt = r.opt2 = r.opt3 = r.opt4 = r.Lx = r.Ly = r.Lz = v;
    QByteArray want = QByteArray::number(v, 'f', 2).rightJustified(10, ' ') + "=0=0=0=0=0";
    const QByteArray f5 = QByteArray::number(v, 'f', 5).rightJustified(7, ' ');
    for (int i = 0; i < 7; ++i) want += '=' + f5;
    want += "=0=0=0";
    for (int i = 0; i < 3; ++i) want += '=' + f5;
    EXPECT_EQ(m.GetKey(r), want.left(255)) << v;
  }
}

// Each field stands where the one before it ended, whatever their widths:
// whole and fractional reals, long and short ones, and the integers' extremes
// side by side, up to the text's cut.
TEST_F(StockMovesTest, KeyFieldsOfMixedWidthsFollowEachOther) {
  TRepBTestCore m;
  struct Row {
    double nn, reals[10];
    int32_t ints[7];
  };
  const Row rows[] = {
      {1001, {0, 12, 15.5, -3, 0, 99999, 100000, 0, 0, 0}, {1, 1002, 1230101, 0, 1, 0, 0}},
      {-42, {1.25, -0.0, 7, 1e14, -1e14, 2.675, 0, 0, 0.5, 3}, {255, -2147483647 - 1, 2147483647, -1, 0, 77, -77}},
      {9999999, {3.4e38, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {12, 2147483647, -2147483647 - 1, 2147483647, 9, 10, 11}},
      {123456789012345.0, {-1.7e308, 1e300, 4, 5, 6, 7, 8, 9, 10, 11}, {0, 1, 2, 3, 4, 5, 6}},
  };
  for (const Row& c : rows) {
    TRecTest r;
    r.nn = c.nn;
    double* reals[] = {&r.cbut, &r.zc, &r.uc, &r.opt, &r.opt2, &r.opt3, &r.opt4, &r.Lx, &r.Ly, &r.Lz};
    for (int i = 0; i < 10; ++i) *reals[i] = c.reals[i];
    r.Sh = uint8_t(c.ints[0]);
    r.ps = c.ints[1], r.dat = c.ints[2], r.dt_pr = c.ints[3], r.sek = uint8_t(c.ints[4]);
    r.org_code = c.ints[5], r.size_code = c.ints[6], r.color_code = c.ints[1];
    auto f5 = [](double v) { return '=' + QByteArray::number(v, 'f', 5).rightJustified(7, ' '); };
    auto i = [](int32_t v) { return '=' + QByteArray::number(v); };
    QByteArray want = QByteArray::number(c.nn, 'f', 2).rightJustified(10, ' ');
    for (int32_t v : {int32_t(r.Sh), r.ps, r.dat, r.dt_pr, int32_t(r.sek)}) want += i(v);
    for (int k = 0; k < 7; ++k) want += f5(c.reals[k]);
    for (int32_t v : {r.org_code, r.size_code, r.color_code}) want += i(v);
    for (int k = 7; k < 10; ++k) want += f5(c.reals[k]);
    EXPECT_EQ(m.GetKey(r), want.left(255)) << c.nn;
  }
}

TEST_F(StockMovesTest, EachDocumentKindMovesItsBatches) {
  Prihod_2 rev = line(20, 4, 10, 15);
  rev.setCzg(11);  // new purchase price
  rev.setSum(16);  // new accounting price
  Prihod_2 tr = line(30, 2, 5, 8);
  tr.setSek(1);
  tr.setSek_n(4);
  tr.setCzg(9);
  tr.setOpt2(1);
  tr.setOpt2_n(2);
  Doc act;
  act.hi = 1;
  act.hp = 2;
  act.product = line(50, 3, 1, 1);
  act.lines = {line(40, 6, 2, 2)};
  writeDocs<Prihod_1>(ft.pz_a, ft.pt_a, {{.h = 1, .lines = {line(10, 5, 1, 2)}}, {.h = 1, .lines = {tr}}});
  // A sale booked before (or without) any receipt leaves a negative batch.
  writeDocs<Naklad_1>(ft.nz_a, ft.nt_a, {{.h = 1, .lines = {line(10, 2, 1, 2), line(11, 1, 1, 1)}}});
  writeDocs<Vdok_1>(ft.vz_a, ft.vt_a, {{.hi = 1, .hp = 3, .lines = {tr}}});
  writeDocs<Work_1>(ft.wz_a, ft.wt_a, {act});
  writeDocs<Prihod_1>(ft.az_a, ft.at_a, {{.h = 0, .lines = {rev}}});
  TRepBTestCore m;
  runAll(m);
  EXPECT_EQ(kol1(m, 10, 1, 2, 1), 3);
  EXPECT_EQ(kol1(m, 11, 1, 1, 1), -1);
  // The transfer's receiving side: new section, czg as accounting price, opt2_n.
  bool found = false;
  for (TRecTest* r : m.ordered())
    if (r->nn == 30 && r->Sh == 3) {
      found = true;
      EXPECT_EQ(r->sek, 4);
      EXPECT_EQ(r->uc, 9);
      EXPECT_EQ(r->opt2, 2);
      EXPECT_EQ(r->kol1, 2);
    }
  EXPECT_TRUE(found);
  EXPECT_EQ(kol1(m, 30, 5, 8, 1, 1), 0 - 999999);  // received 2, issued 2: cleared
  EXPECT_EQ(kol1(m, 50, 1, 1, 2), 3);
  EXPECT_EQ(kol1(m, 40, 2, 2, 1), -6);
  EXPECT_EQ(kol1(m, 20, 10, 15, 0), -4);
  EXPECT_EQ(kol1(m, 20, 11, 16, 0), 4);
}

TEST_F(StockMovesTest, APassThatOnlyEmptiesPositionsStillClearsThem) {
  // The sale pass makes no position: it only books onto the opening stock.
  writeCards(ft.initbaza, ft.initb_kc,
             {{card(5, 1, 2), {{1, 3}}}, {card(6, 1, 2), {{1, 2}}}, {card(7, 1, 2), {{2, 4}}}});
  writeDocs<Naklad_1>(ft.nz_a, ft.nt_a, {{.h = 1, .lines = {line(5, 3, 1, 2)}}});
  writeDocs<Prihod_1>(ft.az_a, ft.at_a, {{.h = 1, .lines = {line(6, 2, 1, 2)}}});
  TRepBTestCore m;
  runAll(m);
  // The sale took batch 5 to nothing; the revaluation moved 6 to a new price.
  ASSERT_EQ(m.size(), 2);
  EXPECT_EQ(kol1(m, 5, 1, 2, 1), -999999);
  EXPECT_EQ(kol1(m, 7, 1, 2, 2), 4);
  // The current stock of batch 7 matches its turnover.
  writeCards(ft.baza, ft.b_kcc, {{card(7, 1, 2), {{2, 4}}}});
  m.SetOstToDay();
  m.Clear();
  m.Sort();
  EXPECT_EQ(m.size(), 2);
  EXPECT_EQ(m.ItogCount, 1);  // the revalued batch 6 is nowhere in the current stock
}

TEST_F(StockMovesTest, DateWindowFlagsAndReserves) {
  writeDocs<Prihod_1>(ft.pz_a, ft.pt_a,
                      {{.d = 9, .lines = {line(1, 1, 1, 1)}},
                       {.d = 10, .lines = {line(1, 10, 1, 1)}},            // on the end date: out
                       {.n = 0, .d = 1, .lines = {line(1, 100, 1, 1)}},   // deleted
                       {.d = 1, .f1 = false, .lines = {line(1, 1000, 1, 1)}},
                       {.d = 1, .f2 = false, .lines = {line(1, 10000, 1, 1)}}});
  // A reserving invoice outside the dates and not posted still reserves.
  writeDocs<Naklad_1>(ft.nz_a, ft.nt_a,
                      {{.d = 20, .f1 = false, .f3 = true, .lines = {line(1, 0.5, 1, 1)}},
                       {.d = 20, .f2 = false, .f3 = true, .lines = {line(1, 7, 1, 1)}}});
  TRepBTestCore m;
  m.EndDat = EncodeDateSafe(10, 6, 23);
  m.FSetRez = true;
  runAll(m);
  ASSERT_EQ(m.size(), 1);
  const TRecTest& r = *m.ordered().front();
  EXPECT_EQ(r.kol1, 1);
  EXPECT_EQ(r.r_kol1, 0.5);

  TDadezRun d;
  d.BeginDate = EncodeDateSafe(10, 6, 23);
  runAll(d);
  EXPECT_EQ(kol1(d, 1, 1, 1, 0), 10);
}

TEST_F(StockMovesTest, RecipeInvoicesTakeOnlyTheirRawMaterials) {
  Prihod_2 product = line(60, 2, 1, 1);
  product.setTvUID(60);
  Prihod_2 raw = line(61, 0.4, 1, 1);
  raw.setTvUID(60);
  writeDocs<Naklad_1>(ft.nz_food, ft.nt_food, {{.lines = {product, raw}}});
  TRepBTestCore m;
  runAll(m);
  ASSERT_EQ(m.size(), 1);
  EXPECT_NEAR(kol1(m, 61, 1, 1, 0), -0.4, 1e-9);
}

TEST_F(StockMovesTest, OpeningAndCurrentStock) {
  // The second opening card of one batch is skipped with all its accounts.
  writeCards(ft.initbaza, ft.initb_kc, {{card(5, 1, 2), {{1, 3}}}, {card(5, 1, 2), {{1, 40}, {2, 50}}}});
  // Current stock: two cards of one batch on one account: the later wins.
  writeCards(ft.baza, ft.b_kcc, {{card(5, 1, 2), {{1, 7}}}, {card(5, 1, 2), {{1, 3}}}, {card(6, 1, 1), {{0, 2}}}});
  TRepBTestCore m;
  m.SetOst();
  ASSERT_EQ(m.size(), 1);
  m.SetOstToDay();
  m.Clear();
  m.Sort();
  ASSERT_EQ(m.size(), 2);
  EXPECT_EQ(kol1(m, 5, 1, 2, 1), 3);
  EXPECT_EQ(m.ordered().front()->kol2, 3);
  EXPECT_EQ(m.ItogCount, 1);  // the card of code 6 has no turnover
}

// Cards whose blocks lie out of order, two cards on one block, a block of
// the opening file across the parts it is read in beside the check (three
// on most machines: records 0-12, 13-25, 26-39), a record with only a price
// (no stock) and the first and last accounts: each pass finds each card's
// own records, read beside the check or by the pass itself. A block past
// the file's end raises either way, and the next run is whole.
TEST_F(StockMovesTest, EveryCardFindsItsOwnBlockWhereverItLies) {
  constexpr int kBlock = kStockMovesKs + 1;
  struct Stock {
    int at;
    double opening, current;
  };
  struct CardAt {
    double code;
    int uk;
  };
  const auto write = [&](const std::vector<CardAt>& cards, const std::vector<Stock>& stock, int blocks) {
    for (const bool opening : {true, false}) {
      TypedFile<Baz> b(opening ? ft.initbaza : ft.baza);
      TypedFile<Kcc> k(opening ? ft.initb_kc : ft.b_kcc);
      b.rewrite();
      k.rewrite();
      for (size_t i = 0; i < cards.size(); ++i) {
        Baz c = card(cards[i].code, 1, 2);
        c.setUk(cards[i].uk);
        b.write(qint64(i), c);
      }
      std::vector<Kcc> recs(size_t(blocks * kBlock));
      recs[13].setCen(5);  // a price alone holds no stock
      for (const Stock& s : stock) recs[size_t(s.at)].setKol(opening ? s.opening : s.current);
      k.file().writeMany(0, qint64(recs.size()), recs.data());
    }
  };
  write({{11, 20}, {12, 0}, {13, 0}, {14, 10}, {15, 30}},
        {{20, 3, 3}, {29, 4, 1}, {9, 2, 2}, {35, 1.5, 0}}, 4);
  struct Want {
    double code;
    int sh;
    double kol1, kol2;
  };
  const std::vector<Want> want = {{11, 0, 3, 3}, {11, 9, 4, 1}, {12, 9, 2, 2}, {13, 9, 2, 2}, {15, 5, 1.5, 0}};
  const auto check = [&](const TRepBTestCore& m, const char* how) {
    std::vector<Want> got;
    for (const TRecTest* r : m.ordered()) got.push_back({r->nn, r->Sh, r->kol1, r->kol2});
    ASSERT_EQ(got.size(), want.size()) << how;
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(got[i].code, want[i].code) << how << " " << i;
      EXPECT_EQ(got[i].sh, want[i].sh) << how << " " << i;
      EXPECT_EQ(got[i].kol1, want[i].kol1) << how << " " << i;
      EXPECT_EQ(got[i].kol2, want[i].kol2) << how << " " << i;
    }
    EXPECT_EQ(m.ItogCount, 2) << how;
  };
  TRepBTestCore beside, itself;
  RunStockCheck(beside);
  check(beside, "read beside the check");
  itself.SetOst();
  itself.SetOstToDay();
  itself.Clear();
  itself.Sort();
  check(itself, "read by the passes");

  // A sixth card whose block would end past the files' 40 records.
  write({{11, 20}, {12, 0}, {13, 0}, {14, 10}, {15, 30}, {16, 35}},
        {{20, 3, 3}, {29, 4, 1}, {9, 2, 2}, {35, 1.5, 0}}, 4);
  EXPECT_THROW(RunStockCheck(beside), fs::IoError);
  TRepBTestCore alone;
  EXPECT_THROW(alone.SetOst(), fs::IoError);
  EXPECT_THROW(alone.SetOstToDay(), fs::IoError);
  write({{11, 20}, {12, 0}, {13, 0}, {14, 10}, {15, 30}},
        {{20, 3, 3}, {29, 4, 1}, {9, 2, 2}, {35, 1.5, 0}}, 4);
  RunStockCheck(beside);
  check(beside, "again after a failed run");
}

TEST_F(StockMovesTest, OpeningCardsWhoseKeysReadAlikeShareOnePosition) {
  // As for lines: the first card's position stands for a later one whose
  // key text is the same, whichever of the two is plain.
  struct Case {
    double a, b;
    bool shared;
  } cases[] = {
      {1, 1.000001, true}, {1.000001, 1, true}, {-0.000001, 0, false}, {2.5, 2.50001, false}, {4, 4, true},
  };
  for (const Case& c : cases) {
    writeCards(ft.initbaza, ft.initb_kc,
               {{card(7, c.a, 3), {{1, 3}, {2, 5}}}, {card(7, c.b, 3), {{1, 4}}}, {card(8, 1, 1), {{0, 6}}}});
    TRepBTestCore m;
    m.SetOst();
    EXPECT_EQ(m.size(), c.shared ? 3 : 4) << c.a << " " << c.b;
    double onOne = 0;
    for (const TRecTest* r : m.ordered())
      if (r->nn == 7 && r->Sh == 1) onOne += r->kol1;
    EXPECT_EQ(onOne, c.shared ? 3 : 7) << c.a << " " << c.b;
    ASSERT_NE(m.FindRec02(card(8, 1, 1), 0), nullptr);
    EXPECT_EQ(m.FindRec02(card(8, 1, 1), 0)->kol1, 6);
  }
}

TEST_F(StockMovesTest, ClearAndTheDifferenceCount) {
  struct Case {
    double kol1, kol2;
    int rbox;
    bool kept, differs;
  } cases[] = {
      {0, 0, 5, false, false},      // only reserved containers: removed
      {1, 1.001, 0, true, false},   // 0.001 does not count
      {1, 1.0011, 0, true, true},
      {0.5, 0, 0, true, true},
  };
  for (const Case& c : cases) {
    TRepBTestCore m;
    Prihod_2 t = line(1, 0, 1, 1);
    m.SetData(t, 0, 1, 1, 0, 0, 0, 0, BookAdd, 0);
    TRecTest* r = m.ordered().front();
    r->kol1 = c.kol1;
    r->kol2 = c.kol2;
    r->r_box1_1 = c.rbox;
    m.Clear();
    m.Sort();
    EXPECT_EQ(m.size(), c.kept ? 1 : 0) << c.kol1 << " " << c.kol2;
    EXPECT_EQ(m.ItogCount, c.differs ? 1 : 0) << c.kol1 << " " << c.kol2;
  }
}

TEST_F(StockMovesTest, AnAccountBeyondAByteEndsTheRun) {
  writeDocs<Prihod_1>(ft.pz_a, ft.pt_a, {{.h = 300, .lines = {line(1, 1, 1, 1)}}});
  TRepBTestCore m;
  EXPECT_THROW(m.SetPr(), std::range_error);
}

TEST_F(StockMovesTest, FindRec02TakesTheFirstInListOrder) {
  TRepBTestCore m;
  Prihod_2 t = line(5, 1, 1, 2);
  m.SetData(t, 0, 1, 2, 0, 0, 0, 0, BookAdd, 7);
  m.SetData(t, 0, 1, 2, 0, 0, 0, 0, BookAdd, 3);
  EXPECT_EQ(m.FindRec02(card(5, 1, 2), 255)->Sh, 3);
  EXPECT_EQ(m.FindRec02(card(5, 1, 2), 7)->Sh, 7);
  EXPECT_EQ(m.FindRec02(card(5, 1, 2), 4), nullptr);
  EXPECT_EQ(m.FindRec02(card(5, 1, 2.5), 255), nullptr);
}

// The temporary pair as its readers take it: cards and their stock blocks.
std::vector<std::pair<Baz, std::vector<Kcc>>> readTemp() {
  TypedFile<Baz> b(fileTable().tempbaza);
  TypedFile<Kcc> k(fileTable().tempb_kc);
  b.open();
  k.open();
  std::vector<std::pair<Baz, std::vector<Kcc>>> out;
  for (qint64 i = 0; i < b.count(); ++i) {
    Baz c = b.read(i);
    out.emplace_back(c, k.readMany(c.uk(), kStockMovesKs + 1));
  }
  EXPECT_EQ(k.count(), b.count() * (kStockMovesKs + 1));
  return out;
}

TEST_F(StockMovesTest, TemporaryStockAtADate) {
  writeCards(ft.initbaza, ft.initb_kc, {{card(8, 1, 1), {{0, 4}}}});
  writeDocs<Prihod_1>(ft.pz_a, ft.pt_a,
                      {{.d = 30, .m = 12, .g = 23, .h = 2, .lines = {line(5, 3, 1, 2)}},
                       {.d = 31, .m = 12, .g = 23, .h = 5, .lines = {line(5, 4, 1, 2)}}});
  // Code 8 sells out: a batch with no stock is absent.
  writeDocs<Naklad_1>(ft.nz_a, ft.nt_a, {{.d = 31, .m = 12, .g = 23, .lines = {line(8, 4, 1, 1)}}});
  TFormCBazaTemp before;
  before.DTxt = QStringLiteral("31.12.23");
  before.Work();
  auto cards = readTemp();
  ASSERT_EQ(cards.size(), 2u);  // 31.12 is not included: 8 still in stock
  EXPECT_EQ(cards[0].first.model(), 5);
  EXPECT_EQ(cards[0].second[2].kol(), 3);
  EXPECT_EQ(cards[0].second[5].kol(), 0);
  EXPECT_EQ(cards[1].first.model(), 8);

  TFormCBazaTemp after;
  after.DTxt = QStringLiteral("31.12.23");
  after.FInsert = true;
  after.Work();
  EXPECT_EQ(after.DTxt, QStringLiteral("01.01.24"));
  cards = readTemp();
  ASSERT_EQ(cards.size(), 1u);
  const auto& [c, block] = cards[0];
  EXPECT_EQ(c.model(), 5);
  EXPECT_EQ(c.name(), QStringLiteral("Товар 5"));
  EXPECT_EQ(c.uk(), 0);
  for (int j = 0; j <= kStockMovesKs; ++j) EXPECT_EQ(block[j].kol(), j == 2 ? 3 : j == 5 ? 4 : 0) << j;
}

TEST_F(StockMovesTest, AFailedTemporaryRunLeavesNoPair) {
  writeDocs<Prihod_1>(ft.pz_a, ft.pt_a, {{.h = 1, .lines = {line(5, 3, 1, 2)}}});
  TFormCBazaTemp ok;
  ok.DTxt = QStringLiteral("01.01.30");
  ok.Work();
  ASSERT_TRUE(QFile::exists(ft.tempbaza.path));
  // An account beyond the store's blocks: the run fails and the pair of the
  // earlier date is gone, not left to be read as this date's stock.
  writeDocs<Prihod_1>(ft.pz_a, ft.pt_a, {{.h = kStockMovesKs + 1, .lines = {line(5, 3, 1, 2)}}});
  TFormCBazaTemp bad;
  bad.DTxt = QStringLiteral("01.01.30");
  EXPECT_THROW(bad.Work(), std::range_error);
  EXPECT_FALSE(QFile::exists(ft.tempbaza.path));
  EXPECT_FALSE(QFile::exists(ft.tempb_kc.path));
  EXPECT_FALSE(QFile::exists(ft.tempbaza.path + ".new"));
}

// The protocol's lines after the operator stamp.
QStringList protocolBody(const QString& path) {
  QStringList lines = cp::fromCp1251(test::readFile(path)).split(QStringLiteral("\r\n"));
  lines.removeFirst();
  return lines;
}

TEST_F(StockMovesTest, CheckProtocolOfAMatchingStore) {
  writeCards(ft.initbaza, ft.initb_kc, {{card(5, 1, 2), {{1, 3}}}});
  writeCards(ft.baza, ft.b_kcc, {{card(5, 1, 2), {{1, 3}}}});
  TRepBTestCore m;
  RunStockCheck(m);
  EXPECT_EQ(m.ItogCount, 0);
  EXPECT_EQ(protocolBody(PrintStockCheck(m, QStringLiteral("FormRepBTest"), 0)),
            QStringList({"", " Результаты проверки соответствия текущих и оборотных остатков", "",
                         " Текущие и оборотные остатки совпадают.", "", "", ""}));
  EXPECT_EQ(QDir(globals().DirBase + "/DBTest").entryList(QDir::Files).size(), 1);
}

TEST_F(StockMovesTest, CheckProtocolListsTheDifferences) {
  Baz boxed = card(7, 1, 1);
  writeCards(ft.initbaza, ft.initb_kc,
             {{card(5, 1, 2), {{1, 3}}}, {card(6, 1, 1), {{2, 10}}}, {card(8, 1, 1), {{0, 4}}}, {boxed, {{0, 1}}}});
  writeCards(ft.baza, ft.b_kcc,
             {{card(5, 1, 2), {{1, 2.5}}}, {card(6, 1, 1), {{2, 9}}}, {card(8, 1, 1), {{0, 4.001}}}, {boxed, {{0, 1}}}});
  {  // the boxed batch differs only in its first container count
    TypedFile<Kcc> k(ft.b_kcc);
    k.open();
    Kcc r = k.read(3 * (kStockMovesKs + 1));
    r.setBox1(2);
    k.write(3 * (kStockMovesKs + 1), r);
  }
  TRepBTestCore m;
  RunStockCheck(m);
  EXPECT_EQ(m.ItogCount, 3);
  const QStringList body = protocolBody(PrintStockCheck(m, QStringLiteral("FormRepBTest"), 0));
  ASSERT_EQ(body.size(), 12) << body.join('\n').toStdString();
  EXPECT_EQ(body[4], "   NN Уч.cч                                       Наименование  Зак.цена Учет.цена Учт1.цена "
                     "Учт2.цена   Об.кол.  Ост.кол.   Разница");
  EXPECT_EQ(body[6], "     1    1 Товар 5     1.000     2.000     0.000     0.000     3.000     2.500     0.500"
                     "        5.00");
  EXPECT_EQ(body[7], "*    2    2 Товар 6     1.000     1.000     0.000     0.000    10.000     9.000     1.000"
                     "        6.00");
  EXPECT_EQ(body[8], "     3    0 Товар 7     1.000     1.000     0.000     0.000     1.000     1.000     0.000"
                     "        7.00");
  EXPECT_EQ(body[9], "");
}

TEST_F(StockMovesTest, RestoreSetsTheCurrentStockToTheDocuments) {
  Prihod_2 six = line(6, 10, 1, 1);
  six.setSn(55);
  writeDocs<Prihod_1>(ft.pz_a, ft.pt_a,
                      {{.h = 2, .lines = {line(5, 3, 1, 2)}}, {.h = 5, .lines = {line(5, 4, 1, 2)}}, {.h = 1, .lines = {six}}});
  Baz c6 = card(6, 1, 1);
  c6.setSn(77);
  writeCards(ft.baza, ft.b_kcc, {{c6, {{1, 9}}}});
  const QByteArray kccBefore = test::readFile(ft.b_kcc.path);

  struct Case {
    bool right, notNum;
    int repaired;
  } cases[] = {{false, false, 0}, {true, true, 2 + 1}};
  for (const Case& c : cases) {
    TFormBRestoreCore r;
    r.HasRight57 = c.right;
    r.FlagAutoRep = true;
    r.FlagSNom = !c.notNum;
    const QString prot = r.Work();
    EXPECT_EQ(r.Repaired, c.repaired);
    if (!c.right) {
      // Without the right, even unattended, the check only.
      EXPECT_TRUE(prot.contains("BTest-"));
      EXPECT_EQ(test::readFile(ft.b_kcc.path), kccBefore);
      continue;
    }
    TypedFile<Baz> b(ft.baza);
    TypedFile<Kcc> k(ft.b_kcc);
    b.open();
    k.open();
    ASSERT_EQ(b.count(), 2);
    EXPECT_EQ(k.count(), 2 * (kStockMovesKs + 1));
    EXPECT_EQ(b.read(0).sn(), 77);  // the ordinal number kept
    EXPECT_EQ(k.read(b.read(0).uk() + 1).kol(), 10);
    const Baz c5 = b.read(1);
    EXPECT_EQ(c5.model(), 5);
    EXPECT_TRUE(c5.flag_price());
    EXPECT_EQ(k.read(c5.uk() + 2).kol(), 3);  // two accounts, one card
    EXPECT_EQ(k.read(c5.uk() + 5).kol(), 4);
    b.close();
    k.close();
    const QStringList body = protocolBody(prot);
    EXPECT_EQ(body[1], " Протокол восстановления текущих остатков");
    EXPECT_EQ(body[5], "   1    2 Товар 5     1.000     2.000     0.000     0.000     3.000     0.000        5.00");
    EXPECT_EQ(body[7], "   3    1 Товар 6     1.000     1.000     0.000     0.000    10.000     9.000        6.00");
  }
  // The next check finds nothing to repair.
  TRepBTestCore again;
  RunStockCheck(again);
  EXPECT_EQ(again.ItogCount, 0);
  EXPECT_FALSE(fileSetPending());
}

TEST_F(StockMovesTest, RestoreStoppedAtAnyStepLeavesTheOldOrTheRepairedStore) {
  writeDocs<Prihod_1>(ft.pz_a, ft.pt_a, {{.h = 2, .lines = {line(5, 3, 1, 2)}}});
  writeCards(ft.baza, ft.b_kcc, {{card(6, 1, 1), {{1, 9}}}});
  const QByteArray oldB = test::readFile(ft.baza.path), oldK = test::readFile(ft.b_kcc.path);
  QByteArray newB, newK;
  for (int stop = FileSetSwap::Synced; stop <= FileSetSwap::Done + 1; ++stop) {
    test::writeFile(ft.baza.path, oldB);
    test::writeFile(ft.b_kcc.path, oldK);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      FileSetSwap::setStepHook([stop](int s) {
        if (s == stop) _exit(3);
      });
      TFormBRestoreCore r;
      r.HasRight57 = true;
      r.FlagAutoRep = true;
      r.Work();
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    FlatStoreLocker lock(FlatLockRead);
    const QByteArray b = test::readFile(ft.baza.path), k = test::readFile(ft.b_kcc.path);
    if (stop > FileSetSwap::Done) {  // the whole run: the repaired store
      ASSERT_EQ(WEXITSTATUS(status), 0);
      newB = b;
      newK = k;
      continue;
    }
    ASSERT_EQ(WEXITSTATUS(status), 3) << stop;
    if (stop == FileSetSwap::Synced) {
      EXPECT_EQ(b, oldB) << stop;
      EXPECT_EQ(k, oldK) << stop;
    } else {
      EXPECT_NE(b, oldB) << stop;
      EXPECT_EQ(b.size(), 2 * Baz::kSize) << stop;
      EXPECT_EQ(k.size(), 2 * (kStockMovesKs + 1) * Kcc::kSize) << stop;
    }
  }
  EXPECT_NE(newB, oldB);
}

}  // namespace
}  // namespace lmw
