#include "store/lock/PostingGuard.h"

#include "store/EventLogFile.h"
#include "store/records/RecordFields.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

// Opens the guard, creating it when the open fails.
void openGuard(TypedFile<StoreInt32>& f, bool& existed) {
  existed = f.tryOpen();
  if (!existed) f.rewrite();
}

// Both numbers in one write: a guard is never seen half set. The write is
// at the file's start, which no length can refuse.
void writeGuard(TypedFile<StoreInt32>& f, int kind, int number) {
  const StoreInt32 both[2] = {StoreInt32::of(kind), StoreInt32::of(number)};
  f.file().writeManyWithin(0, 0, 2, both);
}

}  // namespace

struct PostingGuardFile::Open {
  TypedFile<StoreInt32> f{fileTable().triger};
};

PostingGuardFile::PostingGuardFile() : f_(std::make_unique<Open>()) {}
PostingGuardFile::~PostingGuardFile() = default;

void PostingGuardFile::set(int kind, int number) {
  bool existed = false;
  openGuard(f_->f, existed);
  if (existed && f_->f.count() >= 2) {
    // Both numbers in one read, past the read-ahead window's look at the
    // file's length: the count was just taken.
    StoreInt32 old[2];
    f_->f.file().readDirect(0, 2, old);
    const int oldKind = old[0].value(), oldNumber = old[1].value();
    if (oldKind != 0 || oldNumber != 0) LogStoreEvent(trigerEventCode(oldKind), oldNumber, kind, number);
  }
  writeGuard(f_->f, kind, number);
}

void PostingGuardFile::clear() {
  if (!f_->f.file().isOpen()) {
    bool existed = false;
    openGuard(f_->f, existed);
  }
  writeGuard(f_->f, 0, 0);
}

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

void ClearTriger() { PostingGuardFile().clear(); }

}  // namespace lmw
