// The deletion of documents and money operations in the file-mode store:
// the operations before the limit go with their amounts moved into the
// opening debts, a full deletion leaves record 0 of every document file and
// the opening stock of the cards with stock, and a run stopped at any step
// leaves the documents and their debts both old or both new.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <map>

#include "ServiceFixture.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "service/StoreDelete.h"
#include "store/lock/FileSetSwap.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsMoney.h"
#include "support/StoreFixture.h"
#include "support/TestUtil.h"

namespace lmw {
namespace {

using namespace svctest;

// Each test builds a small store in its own folder, runs TDelBDCore on it under a write lock and
// reads the record files back to see what is left. The fixture's writers replace whole files, so a
// test states the complete debts and journal it starts from. The core reports through memo, whose
// last line tells that the run reached its end. The stop test runs the core through stoppedAt
// instead and takes a read lock before it looks, because that lock finishes a journalled set of
// files.
constexpr int kDeleteKs = 2;

// The year g has no century: 9, 3, 24 is the day before a limit of 10 March 2024. A negative n
// marks an operation that is already deleted.
TAccountRec money(int n, int d, int m, int g, int32_t kodI, int32_t kodP, double sum) {
  TAccountRec r;
  r.setN(n);
  r.setD(uint8_t(d));
  r.setM(uint8_t(m));
  r.setG(uint8_t(g));
  r.setKodI(kodI);
  r.setKodP(kodP);
  r.setSum(sum);
  return r;
}

class StoreDelete : public ::testing::Test {
 protected:
  test::StoreFolder folder{kDeleteKs};
  const FileTable& ft = fileTable();
  QStringList memo;

  // The journal is not written here, so a test that needs operations must call journal() before it
  // runs the core.
  void SetUp() override {
    writeCards(ft.baza, ft.b_kcc, {});
    writeCards(ft.initbaza, ft.initb_kc, {});
    writeEmptyDocuments();
    debts({});
  }
  void debts(const std::vector<std::pair<int, double>>& at) {
    TypedFile<TInitOst> f(ft.initost);
    f.rewrite();
    for (auto [kod, sum] : at) {
      TInitOst r;
      r.setKod(kod);
      r.setSumOstR(sum);
      f.append(r);
    }
  }
  // Keyed by code, so the order of the records does not matter to a comparison. If a code were
  // stored twice, only the later sum would show.
  std::map<int, double> debts() {
    TypedFile<TInitOst> f(ft.initost);
    f.open();
    std::map<int, double> out;
    for (const TInitOst& r : f.readMany(0, f.count())) out[r.Kod()] = r.SumOstR();
    return out;
  }
  void journal(const std::vector<TAccountRec>& recs) {
    TypedFile<TAccountRec> j(ft.balans);
    j.rewrite();
    for (const TAccountRec& r : recs) j.append(r);
  }
  // The numbers come in file order with their signs. A deleted operation keeps its place and shows
  // as minus its number.
  std::vector<int> numbers() {
    TypedFile<TAccountRec> j(ft.balans);
    j.open();
    std::vector<int> out;
    for (const TAccountRec& r : j.readMany(0, j.count())) out.push_back(r.n());
    return out;
  }
  static TDateTime day(int d, int m, int y) { return fromQDate(QDate(y, m, d)); }
};

// The kodI side loses the sum and the kodP side gains it: operation 1 takes code 1 from 50 to 20
// and code 1001 from 100 to 130. Operation 3 creates 1002 at -7 and 1003 at 7. Operation 4 takes 5
// from 1004 and gives it back, and that zero gets no record.
TEST_F(StoreDelete, OperationsBeforeTheLimitGoAndTheirAmountsMoveIntoTheDebts) {
  debts({{1001, 100}, {1, 50}});
  journal({money(0, 1, 1, 24, 1, 1001, 999),      // record 0: left alone
           money(1, 9, 3, 24, 1, 1001, 30),       // the day before the limit: goes
           money(2, 10, 3, 24, 1, 1001, 40),      // on the limit: stays
           money(3, 1, 2, 24, 1002, 1003, 7),     // two missing codes
           money(4, 1, 2, 24, 1004, 1004, 5),     // one missing code on both sides
           money(-5, 1, 2, 24, 1, 1001, 1000)});  // deleted already
  FlatStoreLocker lock(FlatLockWrite);
  TDelBDCore(memo).DelAc(day(10, 3, 2024));
  EXPECT_EQ(numbers(), (std::vector<int>{0, -1, 2, -3, -4, -5}));
  // Number 0 looks the same when negated, so only the absence of its 999 here proves that record 0
  // was passed over. The 1000 of the deleted operation must not be moved a second time either.
  EXPECT_EQ(debts(), (std::map<int, double>{{1, 20}, {1001, 130}, {1002, -7}, {1003, 7}}));
  EXPECT_EQ(memo.last(), " Удаление операций с деньгами успешно завершено. ");
}

TEST_F(StoreDelete, AFullDeletionBooksThePostedDocumentsAndKeepsRecordZero) {
  debts({{1001, 10}});
  Doc posted{.n = 1, .lines = {line(2001, 2, 5, 6)}};
  // If this document were booked, its quantity of 100 would shift the debt of 1001 by 500.
  Doc unposted{.n = 2, .f1 = false, .lines = {line(2001, 100, 5, 6)}};
  writeDocs<Prihod_1>(ft.pz_a, ft.pt_a, {Doc{.n = 0}, posted, unposted});
  Prihod_2 sold = line(2001, 3, 5, 6);
  // The sale price differs from both 5 and 6, so a debt worked out from another price shows: 3*7
  // is 21, while 3*6 would give 18.
  sold.setCzg(7);
  writeDocs<Naklad_1>(ft.nz_a, ft.nt_a, {Doc{.n = 0}, Doc{.n = 1, .lines = {sold}}});
  Prihod_2 revalued = line(2001, 4, 5, 6);
  revalued.setCzg(8);
  writeDocs<Prihod_1>(ft.az_a, ft.at_a, {Doc{.n = 0}, Doc{.n = 1, .lines = {revalued}}});
  writeDocs<Vdok_1>(ft.vz_a, ft.vt_a, {Doc{.n = 0}, Doc{.n = 1, .lines = {revalued}}});
  writeDocs<Work_1>(ft.wz_a, ft.wt_a, {Doc{.n = 0}, Doc{.n = 1, .lines = {revalued}}});
  {
    // The counterparties, and a placeholder with an amount that never counts.
    TypedFile<Prihod_1> z(ft.pz_a);
    z.open();
    Prihod_1 h = z.read(1);
    h.setK_p(1001);
    z.write(1, h);
    TypedFile<Prihod_2> t(ft.pt_a);
    t.open();
    // bp() is the placeholder record and the document's real lines start one after it. Counting it
    // would add 50*50 = 2500 to the receipt.
    Prihod_2 ph = t.read(h.bp());
    ph.setKol(50);
    ph.setCz(50);
    t.write(h.bp(), ph);
    TypedFile<Naklad_1> nz(ft.nz_a);
    nz.open();
    Naklad_1 n = nz.read(1);
    n.setKod(1002);
    nz.write(1, n);
    TypedFile<Prihod_1> az(ft.az_a);
    az.open();
    Prihod_1 a = az.read(1);
    a.setK_p(1003);
    az.write(1, a);
  }
  writeCards(ft.baza, ft.b_kcc, {{card(0, 0, 0), {}}, {card(2001, 5, 6), {{1, 4}}}, {card(2002, 5, 6), {}}});
  FlatStoreLocker lock(FlatLockWrite);
  TDelBDCore(memo).DelDocAll();
  // Receipt -2*5, sale +3*7, revaluation -4*(8-5).
  const auto d = debts();
  EXPECT_EQ(d.count(1001), 0u);  // 10 - 2*5: a zero debt is not kept
  EXPECT_DOUBLE_EQ(d.at(1002), 21);
  EXPECT_DOUBLE_EQ(d.at(1003), -12);
  // A file as long as one record holds record 0 alone, so the line files must shrink along with
  // their headers.
  for (const StoreFile* f : {&ft.pz_a, &ft.pt_a, &ft.nz_a, &ft.nt_a, &ft.vz_a, &ft.vt_a, &ft.az_a, &ft.at_a, &ft.wz_a,
                             &ft.wt_a})
    EXPECT_EQ(QFileInfo(f->path).size(), f->size) << f->path.toStdString();
  TypedFile<Baz> ib(ft.initbaza);
  ib.open();
  // Record 0 and card 2001 remain; card 2002 has no stock and is not carried over. The stock of
  // account 1 lies at uk() + 1, counted from the card's first stock record.
  ASSERT_EQ(ib.count(), 2);
  EXPECT_EQ(ib.read(1).model(), 2001);
  TypedFile<Kcc> ik(ft.initb_kc);
  ik.open();
  EXPECT_EQ(ik.read(ib.read(1).uk() + 1).kol(), 4);
  EXPECT_EQ(memo.last(), " Полное удаление первичных документов завершено. ");
}

TEST_F(StoreDelete, ARunStoppedAtAnyStepLeavesTheOperationsAndTheirDebtsTogether) {
  debts({{1001, 100}});
  journal({money(0, 1, 1, 24, 0, 0, 0), money(1, 9, 3, 24, 1, 1001, 30)});
  const QByteArray oldJ = test::readFile(ft.balans.path), oldD = test::readFile(ft.initost.path);
  for (int stop = FileSetSwap::Synced; stop <= FileSetSwap::Done; ++stop) {
    // The round before may have left the new files in place, so both old files are put back for
    // each stop.
    test::writeFile(ft.balans.path, oldJ);
    test::writeFile(ft.initost.path, oldD);
    ASSERT_EQ(stoppedAt(stop,
                        [&] {
                          QStringList m;
                          FlatStoreLocker lock(FlatLockWrite);
                          TDelBDCore(m).DelAc(day(1, 4, 2024));
                        }),
              3)
        << stop;
    FlatStoreLocker lock(FlatLockRead);
    // Only a stop at Synced comes before the new set is in force and keeps number 1 with a debt of
    // 100. Every later stop must give -1 with 130; a mix such as -1 with 100 would lose the 30.
    const bool old = stop == FileSetSwap::Synced;
    EXPECT_EQ(numbers(), (std::vector<int>{0, old ? 1 : -1})) << stop;
    EXPECT_EQ(debts().at(1001), old ? 100 : 130) << stop;
    EXPECT_FALSE(fileSetPending());
  }
}

}  // namespace
}  // namespace lmw
