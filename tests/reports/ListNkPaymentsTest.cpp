// The money operations' sums paid against the register's rows: by buyer and
// number, through the split slots, to every row of a repeated (buyer,
// number), never to another buyer's invoice of the same number, and not
// from a deleted operation. Enough rows that their keys share table slots.
#include <gtest/gtest.h>

#include "platform/fs/RecordFile.h"
#include "reports/ReportsFixture.h"
#include "reports/registers/ListNk.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsMoney.h"

namespace lmw {
namespace {

TEST(ListNkPayments, EachOperationPaysTheRowsOfItsBuyerAndNumbers) {
  test::ReportEnv env;
  reports::TListNk nk;
  // Buyers 1002..1041 with invoices 1..10 each, then a repeated row.
  for (int kl = 1002; kl < 1042; ++kl)
    for (int n = 1; n <= 10; ++n) {
      TRecReport r;
      r.pk = kl;
      r.n = n;
      nk.StGRep.push_back(r);
    }
  TRecReport twin;
  twin.pk = 1005;
  twin.n = 7;
  nk.StGRep.push_back(twin);
  auto row = [&](int kl, int n) { return nk.StGRep[size_t((kl - 1002) * 10 + n - 1)].plata; };

  std::vector<TAccountRec> ops(4);
  ops[0].setN(1), ops[0].setKodI(1005), ops[0].setDNom(7), ops[0].setSum(10);
  ops[1].setN(2), ops[1].setKodI(1003), ops[1].setDNom(2), ops[1].setSum(4);
  ops[1].setDNomAr(0, 3), ops[1].setSumAr(0, 1.5);
  ops[1].setDNomAr(5, 9), ops[1].setSumAr(5, 2.5);
  ops[2].setN(0), ops[2].setKodI(1003), ops[2].setDNom(2), ops[2].setSum(100);  // deleted
  ops[3].setN(4), ops[3].setKodI(1003), ops[3].setDNom(2), ops[3].setSum(0.25);
  {
    fs::RecordFile bal(fileTable().balans.path, TAccountRec::kSize);
    bal.rewrite();
    bal.writeMany(0, qint64(ops.size()), ops.data());
  }
  {
    FlatStoreLocker lock(FlatLockRead);
    nk.AddFilePayments();
  }
  EXPECT_DOUBLE_EQ(row(1005, 7), 10);
  EXPECT_DOUBLE_EQ(nk.StGRep.back().plata, 10);  // the repeated row too
  EXPECT_DOUBLE_EQ(row(1003, 2), 4.25);
  EXPECT_DOUBLE_EQ(row(1003, 3), 1.5);
  EXPECT_DOUBLE_EQ(row(1003, 9), 2.5);
  double others = 0;
  for (int kl = 1002; kl < 1042; ++kl)
    for (int n = 1; n <= 10; ++n)
      if (!(kl == 1005 && n == 7) && !(kl == 1003 && (n == 2 || n == 3 || n == 9))) others += row(kl, n);
  EXPECT_EQ(others, 0);  // the same numbers of other buyers get nothing
}

}  // namespace
}  // namespace lmw
