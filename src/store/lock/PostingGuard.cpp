#include "store/lock/PostingGuard.h"

#include "store/EventLogFile.h"
#include "store/records/RecordFields.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

// Opens the guard, creating it when the open fails.
TypedFile<StoreInt32> openGuard(bool& existed) {
  TypedFile<StoreInt32> f(fileTable().triger);
  existed = f.tryOpen();
  if (!existed) f.rewrite();
  return f;
}

// Both numbers in one write: a guard is never seen half set.
void writeGuard(TypedFile<StoreInt32>& f, int kind, int number) {
  const StoreInt32 both[2] = {StoreInt32::of(kind), StoreInt32::of(number)};
  f.file().writeMany(0, 2, both);
}

}  // namespace

int trigerEventCode(int kind) {
  switch (kind) {
    case TrigerReceipt: return 111;
    case TrigerSale: return 112;
    case TrigerTransfer: return 113;
    case TrigerRevaluation: return 114;
    case TrigerWork: return 115;
    default: return 116;
  }
}

void LogStoreEvent(int code, int docNom, int extra1, int extra2) {
  AppendEventLog(code, docNom, std::make_pair(extra1, extra2));
}

void SetTriger(int Kind, int Number) {
  bool existed = false;
  TypedFile<StoreInt32> f = openGuard(existed);
  if (existed && f.count() >= 2) {
    const int oldKind = f.read(0).value(), oldNumber = f.read(1).value();
    if (oldKind != 0 || oldNumber != 0) LogStoreEvent(trigerEventCode(oldKind), oldNumber, Kind, Number);
  }
  writeGuard(f, Kind, Number);
}

void ClearTriger() {
  bool existed = false;
  TypedFile<StoreInt32> f = openGuard(existed);
  writeGuard(f, 0, 0);
}

}  // namespace lmw
