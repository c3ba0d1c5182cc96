// The account cards, the card of mutual settlements by account, the list of
// operations on an account and the supplier settlement reports against the
// oracle of tests/reports/fixture/accounts.py, in the store's files and in
// the database (the report mode on and off).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "reports/settlements/cards/AccountCard.h"
#include "reports/settlements/AccountsFixture.h"
#include "reports/settlements/SettlementRows.h"
#include "reports/settlements/cards/ListOperSh.h"
#include "reports/settlements/cards/MoveKS.h"
#include "reports/settlements/debts/RepPst.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {
namespace {

using reports::CardCells;

class AccountSql : public test::AccountSqlBase {};

QJsonValue amount(bool has, double v) { return has ? QJsonValue(v) : QJsonValue(QJsonValue::Null); }
int packedOf(const TMovA& r) { return r.g * 10000 + r.m * 100 + r.d; }

QJsonArray cardRows(const std::vector<TMovA>& rows) {
  QJsonArray a;
  for (const TMovA& r : rows) {
    const CardCells c = reports::TMoveSh::Cells(r);
    a.append(QJsonArray{packedOf(r), r.NDoc, r.KDoc, r.KodPI, amount(c.hasOut, c.out), amount(c.hasIn, c.in)});
  }
  return a;
}

double closingOf(double opening, const std::vector<TMovA>& rows, CardCells (*cells)(const TMovA&)) {
  for (const TMovA& r : rows) {
    const CardCells c = cells(r);
    opening += (c.hasIn ? c.in : 0) - (c.hasOut ? c.out : 0);
  }
  return opening;
}

struct CardCase {
  int32_t sh;
  int32_t org;
  bool proc;
};

void expectCard(const CardCase& c, bool sql) {
  SCOPED_TRACE(testing::Message() << "account " << c.sh << " org " << c.org << " proc " << c.proc << " sql " << sql);
  test::settleMarch();
  reports::ParamRec().h = c.sh;
  globals().FlagProc = c.proc;
  reports::TMoveSh m;
  m.SelOrg = c.org;
  m.UseSQL = sql;
  m.Work();
  const QJsonObject want =
      test::accountsOracle("card", {{"sh", c.sh}, {"org", c.org}, {"sql", sql}, {"proc", c.proc}});
  EXPECT_EQ(test::roundedJson(m.SumB), test::roundedJson(want["opening"]));
  EXPECT_EQ(test::roundedJson(cardRows(m.StGRep)), test::roundedJson(want["rows"]));
  EXPECT_EQ(test::roundedJson(closingOf(m.SumB, m.StGRep, reports::TMoveSh::Cells)), test::roundedJson(want["closing"]));
  globals().FlagProc = false;
}

// The warehouse, the second warehouse and the money account; an
// organisation; "PROC" with a transfer of percentage 10 before the period
// and one in it.
const CardCase kCards[] = {{0, 1000, false}, {0, 1, false}, {1, 1000, false}, {100, 1000, false}, {0, 1000, true},
                           {1, 1000, true}};

TEST(AccountCard, TheFilesAgreeWithTheFixture) {
  test::AccountFiles f;
  for (const CardCase& c : kCards) expectCard(c, false);
}

// The grid is made beside the print: it holds what the grid made from the
// run's rows afterwards holds, and a print that cannot be written fails the
// run and leaves the last run's grid (another account's would differ).
TEST(AccountCard, TheGridBesideThePrintIsTakenOnlyWithThePrint) {
  test::AccountFiles f;
  test::settleMarch();
  reports::ParamRec().h = 0;
  reports::TMoveSh m;
  m.Work();
  ASSERT_GT(m.StGRep.size(), 1u);
  const reports::RepGrid made = m.StGrid;
  m.VideoGrid();
  EXPECT_EQ(made.rows, m.StGrid.rows);
  EXPECT_EQ(made.cols, m.StGrid.cols);
  EXPECT_EQ(made.texts, m.StGrid.texts);
  EXPECT_EQ(made.widthsPx, m.StGrid.widthsPx);
  reports::ParamRec().h = 1;
  const QString temp = globals().DirTemp;
  globals().DirTemp = temp + QStringLiteral("/no-such-folder");
  EXPECT_THROW(m.Work(), std::exception);
  globals().DirTemp = temp;
  EXPECT_EQ(made.texts, m.StGrid.texts);
  m.Work();
  EXPECT_NE(made.texts, m.StGrid.texts);
}

// The database has no acceptance acts, takes the transfers whole into the
// opening and filters revaluation acts by organisation: the oracle's "sql"
// tells those apart.
TEST_F(AccountSql, TheDatabaseAgreesWithTheFixture) {
  for (const CardCase& c : kCards) expectCard(c, true);
  // "Обычный режим": the data folder beside the database.
  for (const CardCase& c : kCards) expectCard(c, false);
}

void expectCard2(int32_t sh, int price, bool proc, bool boxes, bool sql) {
  SCOPED_TRACE(testing::Message() << "account " << sh << " price " << price << " proc " << proc << " sql " << sql);
  test::settleMarch();
  reports::ParamRec().h = sh;
  globals().FlagProc = proc;
  auto& kinds = globals().BoxKinds;
  kinds[0].Price = boxes ? 1.5 : 0, kinds[1].Price = boxes ? 10 : 0, kinds[2].Price = 0;
  reports::TRepMoveSh2 m;
  m.RGCen = price;
  m.UseSQL = sql;
  m.Work();
  const test::AccountCard2 card = test::accountCard2Of(m, price);
  const double opening = card.opening, bal = card.closing;
  const QJsonArray& rows = card.rows;
  const QJsonObject want = test::accountsOracle(
      "card2", {{"sh", sh}, {"price", price}, {"sql", sql}, {"proc", proc},
                {"boxes", QJsonArray{kinds[0].Price, kinds[1].Price, kinds[2].Price}}});
  EXPECT_EQ(test::roundedJson(opening), test::roundedJson(want["opening"]));
  EXPECT_EQ(test::roundedJson(rows), test::roundedJson(want["rows"]));
  EXPECT_EQ(test::roundedJson(bal), test::roundedJson(want["closing"]));
  globals().FlagProc = false;
  for (auto& b : kinds) b.Price = 0;
}

// Both price kinds; the containers at their prices; "PROC" on the opening
// only; the account that receives the act without a product.
TEST(AccountCard2, TheFilesAgreeWithTheFixture) {
  test::AccountFiles f;
  for (int price : {0, 1})
    for (bool boxes : {false, true}) expectCard2(0, price, false, boxes, false);
  expectCard2(1, 0, true, false, false);
  expectCard2(1, 1, true, false, false);
  expectCard2(100, 0, false, false, false);
}

TEST_F(AccountSql, TheCardWithPricesAgreesWithTheFixture) {
  for (int price : {0, 1}) expectCard2(0, price, false, false, true);
  expectCard2(1, 0, true, false, true);
}

// ---- the card of mutual settlements by account ----

void expectKS(int32_t kl, int32_t sh, bool detail, bool rub) {
  SCOPED_TRACE(testing::Message() << "client " << kl << " account " << sh << " detail " << detail << " rub " << rub);
  test::settleMarch();
  reports::ParamRec().k = kl;
  reports::ParamRec().h = sh;
  globals().UseRub = rub;
  reports::TMoveKS m;
  m.CBoxTov = detail;
  ASSERT_TRUE(m.Work());
  QJsonArray rows;
  for (const TMovA& r : m.StGRep) {
    const CardCells c = reports::TMoveKS::Cells(r);
    rows.append(QJsonArray{packedOf(r), r.NDoc, r.KDoc, amount(c.hasOut, c.out), amount(c.hasIn, c.in)});
  }
  const QJsonObject want =
      test::accountsOracle("ks", {{"kl", kl}, {"sh", sh}, {"detail", detail}, {"userub", rub}});
  EXPECT_EQ(test::roundedJson(m.SumB), test::roundedJson(want["opening"]));
  EXPECT_EQ(test::roundedJson(rows), test::roundedJson(want["rows"]));
  EXPECT_EQ(test::roundedJson(closingOf(m.SumB, m.StGRep, reports::TMoveKS::Cells)), test::roundedJson(want["closing"]));
  globals().UseRub = true;
}

TEST(MoveKS, TheFilesAgreeWithTheFixture) {
  test::AccountFiles f;
  expectKS(1001, 0, false, true);
  expectKS(1001, 0, true, true);
  // The second warehouse: a receipt and a sale at rate 90, money both ways.
  expectKS(1001, 1, false, true);
  expectKS(1001, 1, false, false);
  expectKS(1001, 1, true, false);
  expectKS(1002, -1, false, true);
  expectKS(-1, 1, false, true);
  expectKS(101, 0, true, true);
}

// With the detail the closing debt is the same as without it.
TEST(MoveKS, TheDetailKeepsTheClosingDebt) {
  test::AccountFiles f;
  double closing[2];
  for (bool detail : {false, true}) {
    test::settleMarch();
    reports::ParamRec().k = 1001;
    reports::ParamRec().h = 0;
    reports::TMoveKS m;
    m.CBoxTov = detail;
    ASSERT_TRUE(m.Work());
    closing[detail] = closingOf(m.SumB, m.StGRep, reports::TMoveKS::Cells);
  }
  EXPECT_DOUBLE_EQ(closing[0], closing[1]);
}

// ---- the list of operations ----

void expectList(int32_t sh, int32_t fkl, int32_t fsh, bool proc, bool sql) {
  SCOPED_TRACE(testing::Message() << "account " << sh << " client " << fkl << " other " << fsh << " sql " << sql);
  test::settleMarch();
  reports::ParamRec().h = sh;
  globals().FlagProc = proc;
  reports::TRepListOperSh l;
  l.FKl = fkl, l.FSh = fsh;
  l.Work();
  QJsonArray rows;
  for (const TMovA& r : l.StGRep) {
    const CardCells c = reports::TRepListOperSh::Cells(r);
    rows.append(QJsonArray{r.NDoc, r.KDoc, r.KodPI, amount(c.hasOut, c.out), amount(c.hasIn, c.in)});
  }
  const QJsonObject want =
      test::accountsOracle("list", {{"sh", sh}, {"fkl", fkl}, {"fsh", fsh}, {"proc", proc}, {"sql", sql}});
  EXPECT_EQ(test::roundedJson(rows), test::roundedJson(want["rows"]));
  globals().FlagProc = false;
}

// A client filter drops transfers and acts, an account filter drops
// receipts, invoices and revaluation acts; money stays under both when its
// other side passes both.
struct ListCase {
  int32_t sh, fkl, fsh;
  bool proc;
};
const ListCase kLists[] = {{0, -1, -1, false}, {0, 1001, -1, false}, {0, -1, 1, false}, {0, -1, 100, false},
                           {0, 100, -1, false}, {100, 1002, -1, false}, {100, 102, -1, false}, {0, -1, -1, true},
                           {0, 1001, 1, false}};

TEST(ListOperSh, TheFilesAgreeWithTheFixture) {
  test::AccountFiles f;
  for (const ListCase& c : kLists) expectList(c.sh, c.fkl, c.fsh, c.proc, false);
}

TEST_F(AccountSql, TheListAgreesWithTheFixture) {
  for (const ListCase& c : kLists) expectList(c.sh, c.fkl, c.fsh, c.proc, true);
}

// ---- the supplier reports ----

QJsonArray docsOf(const reports::TRepPst& r) {
  QJsonArray a;
  for (const TPstRep& d : r.StGListDoc) a.append(QJsonArray{d.Dat, d.DType, d.DNom, d.Sum});
  return a;
}

QJsonArray sumsOf(const reports::TRepPst& r) {
  return QJsonArray{r.SumPr, r.SumNk, r.SumAc, r.SumRePr, r.SumTv, r.SumSale};
}

struct PstCase {
  bool r31, tvEnabled, tv;
};

TEST(RepPst, TheFilesAgreeWithTheFixture) {
  test::AccountFiles f;
  // Without right 31; the goods folded into one row -1; "DivPost" off
  // (money only).
  const PstCase cases[] = {{true, true, true}, {false, true, true}, {true, true, false}, {true, false, false}};
  for (const PstCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "r31 " << c.r31 << " enabled " << c.tvEnabled << " tv " << c.tv);
    test::settleMarch();
    globals().ZakCenRep = c.r31;
    reports::TRepPst r;
    r.Pst = 1002;
    r.CBoxTvEnabled = c.tvEnabled, r.CBoxTv = c.tv;
    ASSERT_TRUE(r.Work());
    QJsonArray goods;
    for (const TRepObVed& g : r.StGRep) goods.append(QJsonArray{g.nn, g.ok, g.ozs, g.pk, g.pzs, g.rk, g.rzs, g.dzs});
    const QJsonObject want = test::accountsOracle(
        "pst", {{"pst", 1002}, {"r31", c.r31}, {"tv_enabled", c.tvEnabled}, {"tv", c.tv}});
    EXPECT_EQ(test::roundedJson(r.DolgB), test::roundedJson(want["dolgb"]));
    EXPECT_EQ(test::roundedJson(docsOf(r)), test::roundedJson(want["docs"]));
    EXPECT_EQ(test::roundedJson(goods), test::roundedJson(want["goods"]));
    EXPECT_EQ(test::roundedJson(sumsOf(r)), test::roundedJson(want["sums"]));
    if (c.tvEnabled && !c.tv) {
      ASSERT_EQ(r.StGRep.size(), 1u);
      EXPECT_EQ(r.StGRep[0].nn, -1);
    }
    EXPECT_EQ(r.GridShown, c.tv);
  }
  globals().ZakCenRep = true;
}

TEST(RepPstDC, TheFilesAgreeWithTheFixture) {
  test::AccountFiles f;
  for (bool r31 : {true, false})
    for (bool datpr : {false, true}) {
      SCOPED_TRACE(testing::Message() << "r31 " << r31 << " datpr " << datpr);
      test::settleMarch();
      globals().ZakCenRep = r31;
      reports::TRepPstDC r;
      r.Pst = 1002;
      r.CBoxDatPr = datpr;
      ASSERT_TRUE(r.Work());
      QJsonArray goods;
      for (const TRepObVedDCD& g : r.StGRep)
        goods.append(QJsonArray{g.nn, g.zcen, g.rcen, g.dt, g.ok, g.pk, g.rk, g.dk});
      const QJsonObject want = test::accountsOracle("pstdc", {{"pst", 1002}, {"r31", r31}, {"datpr", datpr}});
      EXPECT_EQ(test::roundedJson(r.DolgB), test::roundedJson(want["dolgb"]));
      EXPECT_EQ(test::roundedJson(goods), test::roundedJson(want["goods"]));
      EXPECT_EQ(test::roundedJson(sumsOf(r)), test::roundedJson(want["sums"]));
    }
  globals().ZakCenRep = true;
}

// A discount sale moves its quantity from the catalogue-price row to the
// selling-price row; two purchase prices give two rows.
TEST(RepPstDC, ADiscountSaleMovesTheQuantity) {
  test::AccountFiles f;
  reports::TRepPstDC r;
  r.Pst = 1002;
  ASSERT_TRUE(r.Work());
  const TRepObVedDCD *list = nullptr, *sold = nullptr;
  int tea = 0;
  for (const TRepObVedDCD& g : r.StGRep) {
    if (g.nn != 10) continue;
    ++tea;
    if (g.zcen == 55 && g.rcen == 70) list = &g;
    if (g.zcen == 55 && g.rcen == 60) sold = &g;
  }
  EXPECT_GE(tea, 3);
  ASSERT_TRUE(list && sold);
  EXPECT_EQ(list->dk, -2);
  EXPECT_EQ(sold->dk, 2);
  EXPECT_EQ(sold->rk, 2);
  EXPECT_EQ(sold->ok + sold->pk - sold->rk + sold->dk, 0);
}

// Without right 31 the opening stock's rows keep the card's purchase price
// while the documents' rows are keyed by purchase price 0: they stay apart.
TEST(RepPstDC, WithoutRight31CardAndDocumentRowsStayApart) {
  test::AccountFiles f;
  globals().ZakCenRep = false;
  reports::TRepPstDC r;
  r.Pst = 1002;
  ASSERT_TRUE(r.Work());
  bool card = false, doc = false;
  for (const TRepObVedDCD& g : r.StGRep) {
    if (g.nn != 10 || g.rcen != 70) continue;
    if (g.zcen == 50 && g.ok != 0) card = true;
    if (g.zcen == 0 && g.pk == 10) doc = true;
  }
  EXPECT_TRUE(card);
  EXPECT_TRUE(doc);
  globals().ZakCenRep = true;
}

// The database keeps none of the files: message 300, nothing read.
TEST_F(AccountSql, TheFileOnlyReportsRefuseTheDatabase) {
  reports::ParamRec().k = 1001;
  ScopedRecordingPresenter boxes;
  reports::TMoveKS ks;
  EXPECT_FALSE(ks.Work());
  reports::TRepPst p;
  EXPECT_FALSE(p.Work());
  reports::TRepPstDC dc;
  EXPECT_FALSE(dc.Work());
  ASSERT_EQ(boxes.rec.journal.size(), 3);
  EXPECT_TRUE(ks.StGRep.empty());
}

}  // namespace
}  // namespace lmw

namespace lmw {
namespace {

// With the monthly snapshots on, the goods before the period come from the
// snapshot of March (W = 01.03.24) instead of the earlier documents, while
// the supplier's own earlier documents still move the opening debt: the
// same settlement as reading everything.
TEST(RepPst, ASnapshotDateGivesTheSameSettlement) {
  test::AccountFiles f;
  auto run = [](reports::TRepPst& r) {
    r.Pst = 1002;
    ASSERT_TRUE(r.Work());
  };
  reports::TRepPst all;
  run(all);
  EXPECT_EQ(all.W, 0);
  test::useMonthlySnapshots();
  reports::TRepPst fast;
  run(fast);
  EXPECT_EQ(fast.W, fromQDate(QDate(2024, 3, 1)));
  EXPECT_DOUBLE_EQ(fast.DolgB, all.DolgB);
  EXPECT_EQ(fast.StGListDoc.size(), all.StGListDoc.size());
  ASSERT_EQ(fast.StGRep.size(), all.StGRep.size());
  for (size_t i = 0; i < all.StGRep.size(); ++i) {
    EXPECT_EQ(fast.StGRep[i].nn, all.StGRep[i].nn);
    EXPECT_DOUBLE_EQ(fast.StGRep[i].ok, all.StGRep[i].ok) << all.StGRep[i].nn;
    EXPECT_DOUBLE_EQ(fast.StGRep[i].pk, all.StGRep[i].pk);
    EXPECT_DOUBLE_EQ(fast.StGRep[i].rk, all.StGRep[i].rk);
  }
  globals().DadezRep = false;
}

}  // namespace
}  // namespace lmw

namespace lmw {
namespace {

// A store file that cannot be read in the middle of a run: the run ends with
// the error naming the file, and neither the store's lock nor the progress
// window stays.
TEST(AccountErrors, AFailedFileRunGivesEverythingBack) {
  struct Case {
    const char* name;
    QString missing;
    std::function<void(std::function<void(int, int)>)> run;
  };
  const std::vector<Case> cases = {
      {"the account card's acceptance acts", QStringLiteral("wz_a"),
       [](auto p) {
         reports::TMoveSh c;
         c.progress = p;
         c.Work();
       }},
      {"the card with prices' transfer lines", QStringLiteral("vt_a"),
       [](auto p) {
         reports::TRepMoveSh2 c;
         c.progress = p;
         c.Work();
       }},
      {"the card by account's invoice lines", QStringLiteral("nt_a"),
       [](auto p) {
         reports::TMoveKS c;
         c.progress = p;
         c.Work();
       }},
      {"the list's money operations", QStringLiteral("balans"),
       [](auto p) {
         reports::TRepListOperSh c;
         c.progress = p;
         c.Work();
       }},
      {"the supplier report's revaluation lines", QStringLiteral("at_a"),
       [](auto p) {
         reports::TRepPst c;
         c.progress = p;
         c.Work();
       }},
      {"the report with prices' money operations", QStringLiteral("balans"),
       [](auto p) {
         reports::TRepPstDC c;
         c.progress = p;
         c.Work();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::AccountFiles f;
    reports::ParamRec().k = 1001;
    reports::ParamRec().h = 0;
    const QString file = globals().DirBase + QStringLiteral("/dat/") + c.missing + QStringLiteral(".dat");
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkpath(file));
    int last = 0;
    try {
      c.run([&](int stage, int) { last = stage; });
      ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
      EXPECT_TRUE(QString::fromUtf8(e.what()).contains(c.missing + QStringLiteral(".dat"))) << e.what();
    }
    EXPECT_EQ(flatStoreLockDepth(), 0);
    EXPECT_EQ(last, -1);
    AssignFileNames();
  }
}

}  // namespace
}  // namespace lmw
