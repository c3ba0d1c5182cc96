// The transfer of a file-mode store's money, stock and documents into a new
// database, checked against what the store holds.
#include <gtest/gtest.h>

#include "SqlFixture.h"
#include "db/StoreTransfer.h"
#include "store/FileTable.h"
#include "store/RecordsDocs.h"
#include "store/RecordsGoods.h"
#include "store/RecordsMoney.h"
#include "store/StoreFixture.h"
#include "store/TypedFile.h"

using namespace lmw;

namespace {

template <class R>
void writeAll(const StoreFile& f, const std::vector<R>& rs) {
  TypedFile<R> t(f);
  t.rewrite();
  for (const R& r : rs) t.append(r);
}

TAccountRec money(int32_t n, double sum) {
  TAccountRec r;
  r.setN(n);
  r.setSum(sum);
  return r;
}
Baz card(double model, int32_t uk) {
  Baz b;
  b.setModel(model);
  b.setUk(uk);
  return b;
}
Prihod_2 line(double nn, double kol, double cen) {
  Prihod_2 l;
  l.setNn(nn);
  l.setKol(kol);
  l.setCen(cen);
  l.setCz(cen);
  return l;
}
template <class H>
H head(int32_t n, int32_t bp, int32_t ep) {
  H h;
  h.setN(n);
  h.setBp(bp);
  h.setEp(ep);
  h.setD(5);
  h.setM(3);
  h.setG(24);
  return h;
}

class StoreTransfer : public test::SqlFixture {
 protected:
  test::StoreFolder folder{10};
  QStringList memo;
  void SetUp() override {
    SqlFixture::SetUp();
    globals().KSMax = 10;
  }
  // Cells of three cards: account 1 and 3 with stock, account 2 with only
  // a reserve.
  void writeStock(const StoreFile& cards, const StoreFile& cells) {
    writeAll(cards, std::vector<Baz>{card(500, 0), card(1000, 11), card(2000, 22)});
    std::vector<Kcc> ks(33);
    for (int base : {0, 11, 22}) {
      ks[base + 1].setKol(4);
      ks[base + 2].setR_kol(2);
      ks[base + 3].setKol(-1);
    }
    writeAll(cells, ks);
  }
};

TEST_F(StoreTransfer, MoneyRecordsWithANumberAreTransferredOnce) {
  writeAll(fileTable().balans, std::vector<TAccountRec>{money(1, 100.5), money(0, 7), money(-3, 9), money(2, 50)});
  TStoreTransfer t(*dm, memo);
  t.MoveBalans();
  t.MoveBalans();  // a rerun replaces the area
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM BALANS"), "2");
  EXPECT_EQ(scalar("SELECT CAST(SUM(BALANS_SUM) * 10 AS INTEGER) FROM BALANS"), "1505");
  EXPECT_EQ(memo.first(), "Старт ...");
  EXPECT_EQ(memo.last(), "Завершено.");
}

TEST_F(StoreTransfer, StockKeepsReservedOnlyCellsAndSkipsServiceCards) {
  writeStock(fileTable().baza, fileTable().b_kcc);
  writeStock(fileTable().initbaza, fileTable().initb_kc);
  TStoreTransfer t(*dm, memo);
  t.MoveBaza();
  EXPECT_EQ(memo.filter("Ошибок").size(), 0) << memo.join('\n').toStdString();
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM BAZA"), "1");
  EXPECT_EQ(scalar("SELECT CAST(BAZA_MODEL AS INTEGER) FROM BAZA"), "2000");
  // Accounts 1..3 and the zero row of account 0 the insert trigger makes.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM KCC"), "4");
  EXPECT_EQ(scalar("SELECT CAST(KCC_R_KOL AS INTEGER) FROM KCC WHERE KCC_H = 2"), "2");
  t.MoveInitBaza();
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM INIT_BAZA"), "3");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM INIT_KCC"), "9");
}

TEST_F(StoreTransfer, DocumentsArriveWithTheirLinesAndTotals) {
  const FileTable& ft = fileTable();
  // Receipt 5 with two lines, an empty slot, receipt 6 without lines.
  writeAll(ft.pz_a, std::vector<Prihod_1>{head<Prihod_1>(5, -1, 1), head<Prihod_1>(0, 1, 2), head<Prihod_1>(6, 2, 2)});
  writeAll(ft.pt_a, std::vector<Prihod_2>{line(2000, 2, 10), line(2001, 3, 1), line(2002, 9, 9)});
  writeAll(ft.az_a, std::vector<Prihod_1>{});
  writeAll(ft.at_a, std::vector<Prihod_2>{});
  writeAll(ft.vz_a, std::vector<Vdok_1>{head<Vdok_1>(3, -1, 0)});
  writeAll(ft.vt_a, std::vector<Prihod_2>{line(2000, 1, 10)});
  Naklad_1 inv = head<Naklad_1>(8, -1, 0);
  inv.setCode_tt(77);
  writeAll(ft.nz_a, std::vector<Naklad_1>{inv});
  writeAll(ft.nt_a, std::vector<Prihod_2>{line(2000, 4, 2.5)});
  TStoreTransfer t(*dm, memo);
  t.MoveDoc();
  EXPECT_EQ(memo.filter("Ошибок").size(), 0) << memo.join('\n').toStdString();
  EXPECT_EQ(t.indexState(), "Индексы включены");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_INACTIVE = 1"), "0");
  EXPECT_EQ(scalar("SELECT LIST(PZ_N) FROM (SELECT PZ_N FROM PZ ORDER BY PZ_N)"), "5,6");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM PT t JOIN PZ z ON z.PZ_ID = t.ID WHERE z.PZ_N = 5"), "2");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM VT"), "1");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NT"), "1");
  EXPECT_EQ(scalar("SELECT CAST(DOCS_CEN AS INTEGER) FROM PZ WHERE PZ_N = 5"), "0");
  t.SetDocSums();
  t.MoveNklTT();
  EXPECT_EQ(scalar("SELECT CAST(DOCS_CEN AS INTEGER) FROM PZ WHERE PZ_N = 5"), "23");
  EXPECT_EQ(scalar("SELECT CAST(DOCS_CZ AS INTEGER) FROM NZ WHERE NZ_N = 8"), "10");
  EXPECT_EQ(scalar("SELECT NZ_CODE_TT FROM NZ WHERE NZ_N = 8"), "77");
}

TEST_F(StoreTransfer, AFailedDocumentLoadSwitchesTheIndicesBackOn) {
  // The lines file is missing: the load ends with the store's error.
  writeAll(fileTable().pz_a, std::vector<Prihod_1>{head<Prihod_1>(5, -1, 0)});
  TStoreTransfer t(*dm, memo);
  EXPECT_ANY_THROW(t.MoveDoc());
  EXPECT_EQ(t.indexState(), "Индексы включены");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_INACTIVE = 1"), "0");
}

}  // namespace
