/*
 * Appends, rewrites, marks deleted and searches operations in a money file, keeping a live
 * record's n equal to its position. AppendAccountRec does the adding for AppendMoneyOperation and
 * WriteAccountRec alike. AppendMoneyOperation takes the lock and opens the file itself; the other
 * functions work on a file the caller passes in.
 */
#include "store/MoneyRecords.h"

#include <cmath>

#include "base/dates/DateTime.h"
#include "base/Globals.h"
#include "platform/sys/Clock.h"

namespace lmw {

namespace {
void stampRec(TAccountRec& r, qint64 pos, bool stamp) {
  r.setN(static_cast<int32_t>(pos));
  if (stamp) {
    r.setOper(static_cast<uint8_t>(globals().CurOperCode));
    r.setS_time(fromQDateTime(sys::clock().now()));
  }
}
}  // namespace

TAccountRec MoneyHeadRecord() {
  TAccountRec head;
  head.clearSplit();
  head.setN(-1);
  return head;
}

qint64 AppendAccountRec(TypedFile<TAccountRec>& f, TAccountRec& r, bool stamp) {
  // Readers start at position 1: an operation at 0 would never be seen.
  if (f.count() == 0) f.append(MoneyHeadRecord());
  const qint64 pos = f.count();
  stampRec(r, pos, stamp);
  return f.append(r);
}

qint64 AppendMoneyOperation(const StoreFile& file, TAccountRec& r, bool stamp) {
  FlatStoreLockerIfFree lock(FlatLockWrite);
  TypedFile<TAccountRec> f(file);
  if (!f.tryOpen()) f.rewrite();
  const qint64 at = AppendAccountRec(f, r, stamp);
  f.close();
  return at;
}

qint64 WriteAccountRec(TypedFile<TAccountRec>& f, TAccountRec& r, bool stamp) {
  const qint64 pos = r.n();
  // A record with n = 0 or with the negative n of a deleted one is appended too: n = -5 in a file
  // of 10 records is stored at 10.
  if (pos < 1 || pos >= f.count()) return AppendAccountRec(f, r, stamp);
  stampRec(r, pos, stamp);
  f.write(pos, r);
  return pos;
}

void DeleteAccountRec(TypedFile<TAccountRec>& f, qint64 pos) {
  TAccountRec r = f.read(pos);
  // Negating 0 would leave it unchanged, hence the separate -1; position 7 becomes -7.
  r.setN(pos == 0 ? -1 : static_cast<int32_t>(-pos));
  f.write(pos, r);
}

qint64 FindInvoicePayment(TypedFile<TAccountRec>& f, int32_t invoice, uint8_t d, uint8_t m, uint8_t g, int32_t client,
                          int32_t account, double sum) {
  // Going backwards makes the first match the latest one.
  for (qint64 pos = f.count() - 1; pos >= 1; --pos) {
    const TAccountRec r = f.read(pos);
    if (r.n() > 0 && r.DocKod() == kAccDocSalesInvoice && r.DNom() == invoice && r.d() == d && r.m() == m &&
        r.g() == g && r.KodI() == client && r.KodP() == account && std::fabs(r.Sum() - sum) < 0.001)
      return pos;
  }
  return -1;
}

}  // namespace lmw
