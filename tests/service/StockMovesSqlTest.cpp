// The same documents in the file-mode store and on the embedded engine give
// the same temporary stock.
#include <gtest/gtest.h>

#include <map>

#include "base/Dates.h"
#include "support/SqlFixture.h"
#include "model/goods/BzElem.h"
#include "service/BRestore.h"
#include "service/CBazaTemp.h"
#include "service/RepBTest.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/StockRecords.h"
#include "support/StoreFixture.h"
#include "store/TypedFile.h"

namespace lmw {
namespace {

// Blocks in readTempStock hold one record more than this, so an index into a block runs from 0 to
// 9 and is the account itself.
constexpr int kStockMovesSqlKs = 9;

// Prices are fixed and the name follows from the code, so two lines of one code can differ only in
// quantity and in the date, which goes into both date fields.
Prihod_2 sqlLine(double nn, double kol, int32_t dt_r) {
  Prihod_2 t;
  t.setNn(nn);
  t.setKol(kol);
  t.setCz(3);
  t.setCen(4);
  t.setKmp(0);
  t.setDt_r(dt_r);
  t.setDt_pr(dt_r);
  t.setName(QStringLiteral("Товар %1").arg(nn));
  return t;
}

// The year is passed as two digits, 23 going with the "31.12.23" the runs are given.
template <class Rec>
void setDay(Rec& r, int d, int m, int g) {
  r.setD(static_cast<uint8_t>(d));
  r.setM(static_cast<uint8_t>(m));
  r.setG(static_cast<uint8_t>(g));
  r.setF1(true);
  r.setF2(true);
  r.setKurs(1);
}

using Stock = std::map<std::pair<double, int>, double>;  // (code, account) -> quantity

// Sums by code and account and drops zero quantities, so two cards of one code merge in the
// result; only the separate count of cards tells one batch from two.
Stock readTempStock(qint64 cards) {
  TypedFile<Baz> b(fileTable().tempbaza);
  TypedFile<Kcc> k(fileTable().tempb_kc);
  b.open();
  k.open();
  Stock out;
  EXPECT_EQ(b.count(), cards);
  for (qint64 i = 0; i < b.count(); ++i) {
    const Baz c = b.read(i);
    EXPECT_EQ(c.dat_r(), 0) << "the empty date is 0 in SQL mode";
    const auto block = k.readMany(c.uk(), kStockMovesSqlKs + 1);
    for (int j = 0; j <= kStockMovesSqlKs; ++j)
      if (block[j].kol() != 0) out[{c.model(), j}] += block[j].kol();
  }
  return out;
}

class StockMovesSql : public test::SqlFixture {
 protected:
  // A failed ASSERT here leaves only this helper, and the calling test runs on without the
  // receipt.
  void receipt(int n, int h, int day, const std::vector<Prihod_2>& lines) {
    Prihod_1 p;
    p.setN(n);
    p.setH(static_cast<int16_t>(h));
    setDay(p, day, 12, 23);
    ASSERT_GT(DataMod().SaveNewPrh(p, lines), 0) << DataMod().lastError().toStdString();
  }
  std::unique_ptr<test::StoreFolder> folder;
  // The folder has to stand before the base fixture sets up, hence a pointer filled here; TearDown
  // disconnects before removing it.
  void SetUp() override {
    folder = std::make_unique<test::StoreFolder>(kStockMovesSqlKs);
    test::SqlFixture::SetUp();
  }
  void TearDown() override {
    DataMod().DisConnectDB();
    folder.reset();
  }
};

TEST_F(StockMovesSql, TemporaryStockFromTheDatabase) {
  TDataMod& m = DataMod();
  // The empty packed date and 0 make one batch.
  receipt(1, 2, 30, {sqlLine(5, 3, EmptyPackDate), sqlLine(6, 1, 0)});
  receipt(2, 5, 31, {sqlLine(5, 4, 0)});
  Vdok_1 v;
  v.setN(1);
  v.setHi(2);
  v.setHp(3);
  setDay(v, 30, 12, 23);
  Prihod_2 tr = sqlLine(5, 1, EmptyPackDate);
  tr.setCzg(4);
  ASSERT_GT(m.SaveNewVnk(v, {tr}), 0) << m.lastError().toStdString();
  Naklad_1 n;
  n.setN(1);
  n.setH(2);
  setDay(n, 31, 12, 23);
  ASSERT_GT(m.SaveNewNkl(n, {sqlLine(6, 1, 0)}), 0) << m.lastError().toStdString();

  TFormCBazaTemp before;
  before.DTxt = QStringLiteral("31.12.23");
  before.Work();
  // Without FInsert the run stops short of the 31st: of the 3 received on account 2, 1 moved to
  // account 3, and code 6 still has its 1.
  EXPECT_EQ(readTempStock(2), (Stock{{{5, 2}, 2}, {{5, 3}, 1}, {{6, 2}, 1}}));

  TFormCBazaTemp after;
  after.DTxt = QStringLiteral("31.12.23");
  // Now the 31st counts too: 4 of code 5 arrive on account 5, and the invoice takes code 6 from 1
  // to 0, which leaves it no card.
  after.FInsert = true;
  after.Work();
  // One card for code 5: its empty dates and its zero dates are one batch.
  EXPECT_EQ(readTempStock(1), (Stock{{{5, 2}, 2}, {{5, 3}, 1}, {{5, 5}, 4}}));
}

TEST_F(StockMovesSql, RestoreSetsTheDatabaseStockToTheDocuments) {
  TDataMod& m = DataMod();
  receipt(1, 2, 30, {sqlLine(5, 3, 0)});
  receipt(2, 4, 30, {sqlLine(5, 2, 0)});
  TRepBTestCore before;
  RunStockCheck(before);
  // Saving a receipt does not touch the current stock, so both accounts differ from the documents,
  // by 3 and by 2.
  ASSERT_EQ(before.ItogCount, 2);

  TFormBRestoreCore r;
  r.HasRight57 = true;
  r.FlagAutoRep = true;
  r.Work();
  EXPECT_EQ(r.Repaired, 2);
  std::vector<TBzElem> batches;
  m.SelectBaza(batches);
  EXPECT_EQ(batches.size(), 1u);  // two accounts of one batch share it
  TRepBTestCore after;
  RunStockCheck(after);
  EXPECT_EQ(after.ItogCount, 0);
}

// Another workstation changes the stock between the check and the repair:
// the repair's update of that stock conflicts and nothing is changed.
TEST_F(StockMovesSql, AStockChangeCommittedDuringTheRunMakesTheRestoreChangeNothing) {
  receipt(1, 2, 30, {sqlLine(5, 3, 0), sqlLine(6, 2, 0)});
  TFormBRestoreCore first;
  first.HasRight57 = true;
  first.FlagAutoRep = true;
  first.Work();
  ASSERT_EQ(first.Repaired, 2);
  // Makes both rows differ from the documents' 3 and 2 again, so that the next run has something
  // to repair and gets as far as asking.
  exec("UPDATE KCC SET KCC_KOL = 7 WHERE KCC_H = 2");
  // Kept to show later that the rows themselves survived, not just their quantities.
  const QString ids = scalar("SELECT LIST(KCC_ID, ',') FROM KCC WHERE KCC_H = 2");

  TFormBRestoreCore r;
  r.HasRight57 = true;
  // The question comes after the check and before the repair writes, so an update made here falls
  // between the two.
  r.Ask = [&](const QString&) {
    exec("UPDATE KCC SET KCC_KOL = 8 WHERE KCC_H = 2");  // committed by the other workstation
    return true;
  };
  EXPECT_THROW(
      {
        try {
          r.Work();
        } catch (const std::runtime_error& e) {
          EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("Исправление остатков не выполнено, база данных не изменена"))
              << e.what();
          // Thrown on so that EXPECT_THROW still sees the exception after its text is checked.
          throw;
        }
      },
      std::runtime_error);
  EXPECT_EQ(scalar("SELECT LIST(DISTINCT CAST(KCC_KOL AS INTEGER), ',') FROM KCC WHERE KCC_H = 2"), "8");
  EXPECT_EQ(scalar("SELECT LIST(KCC_ID, ',') FROM KCC WHERE KCC_H = 2"), ids);
  // The failed repair must not leave its transaction open.
  EXPECT_FALSE(DataMod().TransDocSave.active());
}

TEST_F(StockMovesSql, RestoreByInvoicesMakesTheDocumentsAgree) {
  TDataMod& m = DataMod();
  receipt(1, 2, 30, {sqlLine(5, 3, 0)});  // turnover 3, no current stock
  Baz c;  // current stock 3 with no document behind it
  c.setModel(7);
  c.setZ_c(3);
  c.setP_c(4);
  c.setName(QStringLiteral("Товар 7"));
  const int32_t id = m.InsertBaza(c, true);
  ASSERT_GT(id, 0) << m.lastError().toStdString();
  m.UpdateOrInsertBazaKol(id, 4, 3);

  TFormBRestoreCore r;
  r.HasRight57 = true;
  r.FlagAutoRep = true;
  r.ByInvoices = true;
  r.Work();
  // Account 2 has 3 by documents and 0 in stock, account 4 has 0 and 3: an invoice for 3 lowers
  // the first turnover to 0, and one for -3 raises the second to 3.
  EXPECT_EQ(r.Repaired, 2);
  EXPECT_EQ(scalar("SELECT LIST(NZ_N || ':' || NZ_H, ',') FROM (SELECT NZ_N, NZ_H FROM NZ ORDER BY NZ_N)"),
            "1:2,2:4");
  // Day times 100 plus month: 101 is 1 January, shared by both invoices.
  EXPECT_EQ(scalar("SELECT LIST(DISTINCT EXTRACT(DAY FROM NZ_DAT) * 100 + EXTRACT(MONTH FROM NZ_DAT)) FROM NZ"),
            "101");
  EXPECT_EQ(scalar("SELECT LIST(CAST(KOL AS INTEGER), ',') FROM (SELECT KOL FROM NT ORDER BY KOL DESC)"), "3,-3");
  TRepBTestCore after;
  RunStockCheck(after);
  EXPECT_EQ(after.ItogCount, 0);
}

}  // namespace
}  // namespace lmw

namespace lmw {
namespace {

// A position keeps its dates in the database's form: the unknown date a line
// carries is none, which is what the repair writes back.
TEST_F(StockMovesSql, APositionTakesTheUnknownDateAsNone) {
  receipt(1, 2, 30, {sqlLine(5, 3, EmptyPackDate)});
  TRepBTestCore c;
  RunStockCheck(c);
  // Must stop the test on failure, since front() of an empty list is undefined.
  ASSERT_EQ(c.size(), 1);
  EXPECT_EQ(c.ordered().front()->dat, 0);
  EXPECT_EQ(c.ordered().front()->dt_pr, 0);
}

}  // namespace
}  // namespace lmw
