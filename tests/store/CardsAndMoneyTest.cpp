/*
 * Runs the card and account record calls on real files in a test store folder and reads the
 * results back. A record's position doubles as its number, so returned positions are checked
 * against what a fresh read finds there. The money test builds one journal step by step, and its
 * later expectations rest on the earlier appends and the deletion.
 */
#include <gtest/gtest.h>

#include "support/StoreFixture.h"
#include "platform/fs/IoError.h"
#include "platform/sys/Clock.h"
#include "store/CardFiles.h"
#include "store/MoneyRecords.h"

using namespace lmw;

namespace {

TEST(Cards, ANewCounterpartyTakesTheRecordCountAsItsCode) {
  test::StoreFolder folder;
  // 1001 blank records fill positions 0 to 1000, so the new card lands at 1001 and 1002 is still
  // past the end.
  test::writeFile(fileTable().klient.path, QByteArray(1001 * 1882, '\0'));
  Pk c = Pk::empty();
  c.setName(QStringLiteral("ООО Ромашка"));
  EXPECT_EQ(AppendCard(fileTable().klient, c), 1001);
  const Pk back = ReadCard(fileTable().klient, 1001);
  EXPECT_EQ(back.kod(), 1001);
  EXPECT_EQ(back.hh(), 1001);
  EXPECT_EQ(back.name(), QStringLiteral("ООО Ромашка"));
  EXPECT_EQ(flatStoreLockDepth(), 0);

  Pk edited = back;
  edited.setInn(QStringLiteral("7701234567"));
  WriteCard(fileTable().klient, edited);
  EXPECT_EQ(ReadCard(fileTable().klient, 1001).inn(), QStringLiteral("7701234567"));

  FreeCardSlot(fileTable().klient, 1001);
  const Pk freed = ReadCard(fileTable().klient, 1001);
  EXPECT_TRUE(freed.isFree());
  EXPECT_EQ(freed.name(), QStringLiteral("ООО Ромашка"));  // the rest stays

  Pk stray = Pk::empty();
  stray.setHh(5000);
  EXPECT_THROW(WriteCard(fileTable().klient, stray), fs::IoError);
  EXPECT_THROW(ReadCard(fileTable().klient, 1002), fs::IoError);
  EXPECT_EQ(flatStoreLockDepth(), 0);
}

TEST(Money, PositionsDeletionMarksAndThePaymentScan) {
  test::StoreFolder folder;
  sys::ScopedManualTime time(QDateTime(QDate(2026, 4, 1), QTime(12, 0)));
  globals().CurOperCode = 4;
  TypedFile<TAccountRec> f(fileTable().balans);
  f.rewrite();
  auto pay = [&](int invoice, double sum) {
    TAccountRec r;
    r.clearSplit();
    r.setD(1);
    r.setM(4);
    r.setG(26);
    r.setDocKod(kAccDocSalesInvoice);
    r.setDNom(invoice);
    r.setKodI(1005);
    r.setKodP(100);
    r.setSum(sum);
    r.setComent(QStringLiteral("оплата накладной"));
    return AppendAccountRec(f, r, true);
  };
  EXPECT_EQ(pay(120, 1500.5), 1);  // position 0 holds the placeholder
  EXPECT_EQ(f.read(0).n(), -1);
  EXPECT_EQ(pay(121, 80), 2);
  EXPECT_EQ(pay(120, 1500.5), 3);
  EXPECT_EQ(f.read(3).n(), 3);
  EXPECT_EQ(f.read(3).oper(), 4);

  // Records 1 and 3 both match, and the later one wins. Sums are compared with a tolerance:
  // 1500.5004 finds 1500.5, while 1500.6 does not. Once 3 is marked deleted, the same search falls
  // back to 1.
  EXPECT_EQ(FindInvoicePayment(f, 120, 1, 4, 26, 1005, 100, 1500.5004), 3);
  DeleteAccountRec(f, 3);
  EXPECT_EQ(f.read(3).n(), -3);
  EXPECT_EQ(f.count(), 4);
  EXPECT_EQ(FindInvoicePayment(f, 120, 1, 4, 26, 1005, 100, 1500.5), 1);
  EXPECT_EQ(FindInvoicePayment(f, 120, 1, 4, 26, 1005, 100, 1500.6), -1);

  TAccountRec changed = f.read(2);
  changed.setSum(90);
  EXPECT_EQ(WriteAccountRec(f, changed, false), 2);
  EXPECT_EQ(f.read(2).Sum(), 90);
  TAccountRec outside;
  // 77 is not among positions 0 to 3, so the record is appended and 4 comes back.
  outside.setN(77);
  EXPECT_EQ(WriteAccountRec(f, outside, false), 4);
}

TEST(Money, DeletingPositionZeroOfAnOldJournalLeavesAMark) {
  test::StoreFolder folder;
  TypedFile<TAccountRec> f(fileTable().balans);
  f.rewrite();
  TAccountRec first;  // an operation at position 0, as older stores have them
  f.append(first);
  // Flipping the sign, as 3 becomes -3, cannot mark position 0, because minus zero is still zero.
  DeleteAccountRec(f, 0);
  EXPECT_LT(f.read(0).n(), 0);
}

}  // namespace
