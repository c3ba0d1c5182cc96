#include <gtest/gtest.h>

#include "ClientsFixture.h"
#include "base/Dates.h"
#include "clients/KlientDebt.h"
#include "db/DataModCore.h"
#include "store/Documents.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"

using namespace lmw;

namespace {

// A small history of client 1001 on 15.03.2024: opening debt 1000, a
// receipt from it of 200, invoices 501 (300, 01.03), 502 (a return of -50,
// 05.03) and 503 (400, dated the day itself), a revaluation act of +30 and
// a payment of 300 for invoice 501 and one of 100 for 503.
class KlientDebtFile : public KlientDirFile {
 protected:
  const TDateTime dat = EncodeDateSafe(15, 3, 24);

  void SetUp() override {
    KlientDirFile::SetUp();
    FileTable& t = fileTable();
    auto fresh = [](auto& file) { file.rewrite(); };
    TypedFile<TInitOst> init(t.initost);
    fresh(init);
    TInitOst o;
    o.setKod(1001);
    o.setSumOstR(1000);
    init.append(o);
    TypedFile<Prihod_1> pz(t.pz_a), az(t.az_a);
    TypedFile<Naklad_1> nz(t.nz_a);
    TypedFile<Prihod_2> pt(t.pt_a), nt(t.nt_a), at(t.at_a);
    for (auto* f : {&pt, &nt, &at}) fresh(*f);
    fresh(pz);
    fresh(az);
    fresh(nz);
    Prihod_1 r;
    DatedDoc(r, 11, 2, 3);
    r.setK_p(1001);
    std::vector<Prihod_2> rl{DebtLine(2, 100, 120)};
    AppendDocument(pz, pt, r, rl);
    struct Inv {
      int n, d;
      double kol, czg;
    } invs[] = {{501, 1, 1, 300}, {502, 5, -1, 50}, {503, 15, 2, 200}};
    for (const Inv& i : invs) {
      Naklad_1 h;
      DatedDoc(h, i.n, i.d, 3);
      h.setKod(1001);
      std::vector<Prihod_2> l{DebtLine(i.kol, 10, i.czg)};
      time.clock.advanceMs(1000);
      AppendDocument(nz, nt, h, l);
    }
    Prihod_1 a;
    DatedDoc(a, 21, 6, 3);
    a.setK_p(1001);
    std::vector<Prihod_2> al{DebtLine(1, 70, 100)};
    AppendDocument(az, at, a, al);
    TypedFile<TAccountRec> money(t.balans);
    fresh(money);
    AppendPays(money, {{1, 10, 1001, 0, 300, 501}, {2, 15, 1001, 0, 100, 503}, {3, 16, 1001, 0, 999, 0}});
    globals().MaxDoc = 2;
  }
};

}  // namespace

TEST_F(KlientDebtFile, HistoryUpToTheDateGivesTheDebtAndItsPieces) {
  dir.Init();
  // 1000 - 200 + 300 - 50 + 400 - 30 - 300 - 100; the payment of the 16th is later.
  const TDolgResult r = CalcDolgKlFile(1001, dat, true);
  EXPECT_NEAR(r.Dolg, 1020, 1e-6);
  EXPECT_EQ(r.CountLastDoc, 2);
  EXPECT_NEAR(r.SumLastDoc, -50 + 400, 1e-6);  // the return takes a place among the last two
  EXPECT_EQ(r.OldNom, 503);                    // 501 is paid, the return never counts
  EXPECT_EQ(r.OldDat, dat);
  EXPECT_EQ(r.DayCred, 0);
  EXPECT_NEAR(r.OldDolg, 1020 - 400, 1e-6);  // only the invoice of the day is within 0 credit days
  EXPECT_FALSE(r.Failed);
  EXPECT_NEAR(DolgKl(1001, false, dat - 1), 1000 - 200 + 300 - 50 - 30 - 300, 1e-6);
  EXPECT_NEAR(CalcDolgKlFile(1002, dat, false).Dolg, 0, 1e-9);
  EXPECT_NEAR(GetInitDolgKS(101, 1000, false), 1000, 1e-9);  // the group sums its clients
}

TEST_F(KlientDebtFile, AnUnreadableDatabaseIsReportedBesideTheSum) {
  globals().FlagSQL = true;
  globals().SQLServerName.clear();
  globals().SQLDBName = folder.tmp.path() + "/none.fdb";
  DataModCore().DisConnectDB();
  const TDolgResult r = CalcDolgKl(1001, dat, false);
  EXPECT_TRUE(r.Failed);  // a credit check must not pass on a debt it did not read
  EXPECT_FALSE(r.Error.isEmpty());
  EXPECT_EQ(r.Dolg, 0);  // display callers keep the neutral value
  DataModCore().DisConnectDB();
}
