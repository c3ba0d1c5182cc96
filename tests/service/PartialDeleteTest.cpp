// The partial deletion of the file-mode store: the opening stock becomes the
// stock as of the limit, the documents before it go (a sales invoice marked
// to stay outlives it), their debts move into the opening debts, and a run
// stopped at any step leaves the old store or the new one whole.
#include <gtest/gtest.h>

#include <QFile>

#include "ServiceFixture.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "service/PartialDelete.h"
#include "store/lock/FlatStoreLock.h"
#include "support/StoreFixture.h"
#include "support/TestUtil.h"

namespace lmw {
namespace {

using namespace svctest;

class PartialDelete : public ::testing::Test {
 protected:
  test::StoreFolder folder{9};
  const FileTable& ft = fileTable();

  void SetUp() override {
    writeCards(ft.baza, ft.b_kcc, {});
    writeCards(ft.initbaza, ft.initb_kc, {{card(0, 0, 0), {}}});
    writeEmptyDocuments();
    TypedFile<TInitOst>(ft.initost).rewrite();
    // Receipts of code 5 on account 2: 3 units before the limit, 4 after.
    writeDocs<Prihod_1>(ft.pz_a, ft.pt_a,
                        {Doc{.n = 0}, Doc{.n = 1, .d = 10, .m = 6, .g = 23, .h = 2, .lines = {line(5, 3, 2, 4)}},
                         Doc{.n = 2, .d = 10, .m = 7, .g = 23, .h = 2, .lines = {line(5, 4, 2, 4)}},
                         Doc{.n = 0, .d = 10, .m = 8, .g = 23}});
    writeDocs<Naklad_1>(ft.nz_a, ft.nt_a,
                        {Doc{.n = 0}, Doc{.n = 1, .d = 11, .m = 6, .g = 23, .f1 = false, .f3 = true},
                         Doc{.n = 2, .d = 12, .m = 6, .g = 23, .f1 = false}});
  }
  template <class R>
  std::vector<R> all(const StoreFile& f) {
    TypedFile<R> t(f);
    t.open();
    return t.readMany(0, t.count());
  }
  QString run() {
    TSelDelDocCore core;
    core.EndDat = fromQDate(QDate(2023, 7, 1));
    FlatStoreLocker lock(FlatLockWrite);
    return core.Work02();
  }
};

TEST_F(PartialDelete, TheOpeningStockIsTheStockAtTheLimitAndOlderDocumentsGo) {
  const QByteArray oldOpening = test::readFile(ft.initbaza.path);
  const QString protocol = run();
  const auto cards = all<Baz>(ft.initbaza);
  ASSERT_EQ(cards.size(), 1u) << "one batch";
  EXPECT_EQ(cards[0].model(), 5);
  EXPECT_EQ(cards[0].vol(), 1);
  const auto cells = all<Kcc>(ft.initb_kc);
  EXPECT_EQ(cells.at(size_t(cards[0].uk() + 2)).kol(), 3);  // the receipt before the limit only
  EXPECT_EQ(test::readFile(globals().DirTemp + "/initbaza.old"), oldOpening);

  const auto receipts = all<Prihod_1>(ft.pz_a);
  ASSERT_EQ(receipts.size(), 2u);  // header 0 and the receipt on or after the limit
  EXPECT_EQ(receipts[1].n(), 2);
  EXPECT_EQ(all<Prihod_2>(ft.pt_a).at(size_t(receipts[1].ep())).kol(), 4);
  const auto invoices = all<Naklad_1>(ft.nz_a);
  ASSERT_EQ(invoices.size(), 2u);
  EXPECT_TRUE(invoices[1].f3());  // marked to stay

  // The posted receipt before the limit is owed to its supplier now.
  const auto debts = all<TInitOst>(ft.initost);
  ASSERT_EQ(debts.size(), 1u);
  EXPECT_DOUBLE_EQ(debts[0].SumOstR(), -6);
  EXPECT_TRUE(test::readFile(protocol).contains(" Удалены документы до 01.07.23"));
}

TEST_F(PartialDelete, AnUnreadableLimitStopsTheRunBeforeAnyChange) {
  const QByteArray before = test::readFile(ft.pz_a.path);
  TSelDelDocCore core;
  core.EndDat = EmptyDate;
  FlatStoreLocker lock(FlatLockWrite);
  EXPECT_THROW(core.Work02(), std::invalid_argument);
  EXPECT_EQ(test::readFile(ft.pz_a.path), before);
}

TEST_F(PartialDelete, ARunStoppedAtAnyStepLeavesTheOldOrTheNewStore) {
  const QByteArray oldZ = test::readFile(ft.pz_a.path), oldB = test::readFile(ft.initbaza.path);
  const QByteArray oldT = test::readFile(ft.pt_a.path), oldK = test::readFile(ft.initb_kc.path);
  const QByteArray oldN = test::readFile(ft.nz_a.path), oldD = test::readFile(ft.initost.path);
  run();
  const QByteArray newZ = test::readFile(ft.pz_a.path), newB = test::readFile(ft.initbaza.path);
  for (int stop = FileSetSwap::Synced; stop <= FileSetSwap::Done; ++stop) {
    test::writeFile(ft.pz_a.path, oldZ);
    test::writeFile(ft.pt_a.path, oldT);
    test::writeFile(ft.nz_a.path, oldN);
    test::writeFile(ft.initbaza.path, oldB);
    test::writeFile(ft.initb_kc.path, oldK);
    test::writeFile(ft.initost.path, oldD);
    ASSERT_EQ(stoppedAt(stop, [&] { run(); }), 3) << stop;
    FlatStoreLocker lock(FlatLockRead);
    const bool old = stop == FileSetSwap::Synced;
    EXPECT_EQ(test::readFile(ft.pz_a.path), old ? oldZ : newZ) << stop;
    EXPECT_EQ(test::readFile(ft.initbaza.path), old ? oldB : newB) << stop;
    EXPECT_FALSE(fileSetPending());
  }
}

}  // namespace
}  // namespace lmw
