#pragma once
// The posting guard COMMON\triger.dat notes the document being posted to
// stock. A posting of the stock mover (store/StockMover.h) cut off before
// its end is undone, and written to the event log, by the next workstation
// to take the lock; a guard left without the mover's intent log is written
// to the event log when the next posting starts. Both calls run under the
// caller's write lock.
#include <memory>

namespace lmw {

// Kinds of posting.
enum TrigerKind {
  TrigerReceipt = 1,
  TrigerSale = 2,
  TrigerTransfer = 3,
  TrigerRevaluation = 4,
  TrigerWork = 5,
  TrigerCatering = 8
};

// The guard cleared: the posting reached its end.
void ClearTriger();
// The guard, kept open from the setting to the clearing: a posting opens
// it once. Closed with the object.
class PostingGuardFile {
 public:
  PostingGuardFile();
  ~PostingGuardFile();
  PostingGuardFile(const PostingGuardFile&) = delete;
  PostingGuardFile& operator=(const PostingGuardFile&) = delete;
  void set(int kind, int number);
  void clear();

 private:
  struct Open;
  std::unique_ptr<Open> f_;
};
// Event code of a posting left over: 111..115 by kind, 116 for the rest.
int trigerEventCode(int kind);

// Writes an event line with two extra numbers to the event log (the one
// writer of store/EventLogFile.h); errors throw.
void LogStoreEvent(int code, int docNom, int extra1, int extra2);

}  // namespace lmw
