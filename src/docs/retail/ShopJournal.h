#pragma once
// A till's sale touches four store files (the lines, the header, the stock
// records and the money journal). A process killed between two of those
// writes would leave half a sale: a header without its stock write-off, or
// stock written off for no invoice. So every record of the sale is first
// put into one journal file beside the invoice files, written whole under a
// temporary name and renamed into place; only then are the records written
// to their files, and the journal goes last. A journal found later is
// finished (every record written again at its place, which is harmless for
// the ones already there) by the next lock bracket of any workstation,
// before anyone reads: the sale is then there whole, or, when the process
// died before the rename, not at all.
//
// The caller holds the write lock from computing the positions to the end
// of Commit, so nobody else wrote to those places in between.
#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

namespace lmw {

class ShopJournal {
 public:
  enum File : uint8_t { Lines = 0, Headers = 1, Stock = 2, Money = 3 };
  // A record of `bytes` written at record number `pos` of its file.
  void add(File file, qint64 pos, const QByteArray& bytes);
  bool empty() const { return recs_.empty(); }
  // Writes the journal, the records, then removes the journal. Raises
  // fs::IoError; a failure after the journal stands is finished later.
  void Commit();

  // The steps, for the tests that stop a process at each one: 1 journal in
  // place, 2 + i after the i-th record written, then Done.
  enum Step { Journalled = 1, FirstRecord = 2 };
  static void setStepHook(std::function<void(int step)> hook);

 private:
  struct Rec {
    File file;
    qint64 pos;
    QByteArray bytes;
  };
  std::vector<Rec> recs_;
  friend void finishShopJournal();
};

QString shopJournalPath();
bool shopJournalPending();
// Writes the journal's records again and removes it (the caller holds the
// write lock). A damaged journal (cut before its end mark) was never put in
// place by its writer, so it is dropped.
void finishShopJournal();
// Puts the two calls into every lock bracket of this program.
void installShopJournalRecovery();

}  // namespace lmw
