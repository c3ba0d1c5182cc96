// The quick information strip: its list, totals and last sales.
#include <gtest/gtest.h>

#include <map>

#include "base/Dates.h"
#include "base/Globals.h"
#include "goods/info/FastInfoList.h"
#include "goods/ui/stock/FastInfoForm.h"
#include "store/records/RecordsDocs.h"
#include "support/StoreFixture.h"
#include "store/TypedFile.h"

using namespace lmw;
using namespace lmw::goods;

namespace {

constexpr int kFastInfoKs = 3;

// Writes one goods record per card and kFastInfoKs + 1 = 4 stock records for it, one per account 0
// to 3. Uk holds the place of the card's first stock record: card 2 gets 2 * 4 = 8 and owns
// records 8 to 11. Only account 0 receives the quantity. Both files are rewritten from empty, so a
// card's index in the argument is also its record number.
void fastInfoWriteStore(const std::vector<std::pair<double, double>>& cards) {  // code, stock on account 0
  TypedFile<Baz> baza(fileTable().baza);
  TypedFile<Kcc> kcc(fileTable().b_kcc);
  baza.rewrite();
  kcc.rewrite();
  for (size_t i = 0; i < cards.size(); ++i) {
    Baz b;
    b.setModel(cards[i].first);
    b.setName(QStringLiteral("T%1").arg(cards[i].first));
    b.setUk(static_cast<int32_t>(i * (kFastInfoKs + 1)));
    baza.append(b);
    for (int k = 0; k <= kFastInfoKs; ++k) {
      Kcc r;
      if (k == 0) r.setKol(cards[i].second);
      kcc.append(r);
    }
  }
}

}  // namespace

TEST(FastInfo, BatchesWithStockAndOneZeroBatchPerCode) {
  test::StoreFolder s(kFastInfoKs);
  // Records 1, 2 and 7 have stock and are listed. Record 0 is left out in spite of its stock of 5,
  // and record 3 because its code is 900.
  fastInfoWriteStore({{2000, 5}, {1001, 3}, {1001, 2}, {900, 4}, {1002, 0}, {1002, 0}, {1003, 0}, {1003, 1}});
  std::vector<TBzElem> v = LoadFastInfo(0, false);
  ASSERT_EQ(v.size(), 3u);  // record 0 and codes up to 1000 never
  std::vector<TBzElem*> p;
  for (TBzElem& e : v) p.push_back(&e);
  // The total is written through the pointers into v: both batches of 1001 get 3 + 2 = 5.
  // Refilling v below leaves p dangling, so it must not be used after that.
  ApplyTotalKol(p);
  for (const TBzElem& e : v) {
    if (e.b.model() == 1001) {
      EXPECT_DOUBLE_EQ(e.ItKol, 5);
    }
  }
  // With zero batches asked for, only 1002 adds one, record 5 rather than 4. Code 1003 adds none
  // for record 6, since record 7 has stock.
  v = LoadFastInfo(0, true);
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v.back().b.model(), 1002);
  EXPECT_EQ(v.back().Nom, 5);  // the zero batch with the highest record number
}

TEST(FastInfo, TheLatestFiveOfSixSalesAreKept) {
  TBzElem e;
  // Each quantity equals its day, so the kept values read 6, 5, 4, 3, 2 from the newest down, and
  // day 1 falls out.
  for (int d : {3, 1, 6, 2, 5, 4}) InsertSaleInfo(e, EncodeDateSafe(d, 3, 2026), d, 10);
  for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(e.More().InfoKol[static_cast<size_t>(i)], 6 - i);
  InsertSaleInfo(e, EncodeDateSafe(1, 1, 2026), 9, 1);  // older than all five
  EXPECT_DOUBLE_EQ(e.More().InfoKol[4], 2);
}

TEST(FastInfo, LastSalesComeFromThePostedInvoicesOfTheBuyer) {
  test::StoreFolder s(kFastInfoKs);
  fastInfoWriteStore({{0, 0}, {1001, 3}});
  TypedFile<Naklad_1> nz(fileTable().nz_a);
  TypedFile<Prihod_2> nt(fileTable().nt_a);
  nz.rewrite();
  nt.rewrite();
  // The blank record takes place 0, so the invoice lines start at place 1.
  nt.append(Prihod_2{});
  for (int day = 1; day <= 6; ++day) {
    Naklad_1 h;
    h.setN(day);
    h.setKod(day == 6 ? 1005 : 1002);  // the sixth is another buyer's
    h.setF1(true);
    h.setF2(true);
    h.setD(static_cast<uint8_t>(day));
    h.setM(3);
    h.setG(26);
    Prihod_2 l;
    l.setNn(1001);
    l.setKol(day);
    l.setCzg(10);
    const qint64 at = nt.append(l);
    h.setBp(static_cast<int32_t>(at - 1));
    h.setEp(static_cast<int32_t>(at));
    nz.append(h);
  }
  nz.close();
  nt.close();
  TFormFastInfo w;
  ASSERT_EQ(w.StGInfo->Count(), 1);
  // The newest sale of buyer 1002 is day 5, as day 6 belongs to 1005; five sales remain, ending
  // with day 1. Showing them adds one column to the ten, and hiding takes it away again.
  w.ShowLastSales(1002);
  EXPECT_EQ(w.StGInfo->ColCount(), 11);
  EXPECT_DOUBLE_EQ(w.Item(0)->More().InfoKol[0], 5);
  EXPECT_DOUBLE_EQ(w.Item(0)->More().InfoKol[4], 1);
  EXPECT_FALSE(w.Item(0)->InfoString().isEmpty());
  w.HideLastSales();
  EXPECT_EQ(w.StGInfo->ColCount(), 10);
  w.MenuItKolClick(true);
  EXPECT_EQ(w.StGInfo->Cells(4, 0), "Ост. итог");
}
