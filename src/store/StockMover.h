#pragma once
// The one stock mover of file mode, for every document that moves stock
// (sales invoices, receipts, transfers, revaluation acts, the till): the
// document's lines are met with their goods cards through one index by goods
// code, each line's quantity and container counts are added to the stock
// record of its card on an account, and the changed records are written
// together at the end under the posting guard.
//
// Nothing is written before `commit`: a container count that would leave 32
// bits, or any other error on the way, refuses the whole posting with the
// stock as it was. `commit` writes its intent first (the intent log,
// COMMON\triger.jrn: every record about to be rewritten with its old bytes,
// the old length of the goods and stock files that cards were appended to,
// the document header's old bytes) and syncs it, then sets the guard, writes
// the cards, the stock and the header, syncs each file it wrote, and clears
// the guard and the log (synced). A workstation killed or cut off by a power
// loss on the way leaves a whole log; the next one to take the store's write
// lock puts the old bytes back before anything else, so the posting is there
// whole or not at all, and posting it again moves every line once.
#include <QByteArray>
#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "base/records/RecordBytes.h"
#include "platform/fs/MappedFile.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/StockRecords.h"
#include "store/TypedFile.h"
#include "store/index/CodeLists.h"
#include "store/index/GoodsCardIndex.h"

namespace lmw {


// A document's lines by goods code: the one index from a goods card to the
// lines that may be its. Only the goods code decides here; the caller
// compares the rest of the goods data, as each kind of document does.
class CardLineIndex {
 public:
  // A code's lines, in line order.
  using Lines = std::span<const int>;
  CardLineIndex() = default;
  // Room for n lines' codes without a rehash.
  void reserve(size_t n) { lines_.reserve(n); }
  void clear() {
    lines_.clear();
    seen_.fill(0);
  }
  void add(int line, double nn) {
    const int64_t key = GoodsCodeKey(nn);
    lines_.add(key, line);
    seen_[slot(key) / 64] |= uint64_t(1) << (slot(key) % 64);
  }
  // The lines (in line order) of the card's goods code; empty when none.
  // Valid until the next add.
  Lines of(double model) const { return ofKey(GoodsCodeKey(model)); }
  // The same by the code's key (GoodsCodeKey).
  Lines ofKey(int64_t key) const {
    // Most cards of a walk are of no line: a bit of the key's hash tells
    // most of them so without a look into the table.
    if (!(seen_[slot(key) / 64] >> (slot(key) % 64) & 1)) return {};
    return lines_.of(key);
  }
  bool empty() const { return lines_.empty(); }

  // f(record number, card, lines) for every card from record `from` on whose
  // goods code has lines, in file order.
  // The cards are found through the goods index (GoodsCardIndex.h), each
  // read and its code checked before any is handed on; without the index,
  // or when a card found is of another code, the goods file is walked, and
  // only the goods code of the other cards is read, where it lies.
  // The walk under the lock (a posting and its checks) maps the goods file:
  // it reads six bytes of each card, and a read copies all 935 out of the
  // page cache. The mapping is the one the goods list load keeps
  // (fs::mapKept). Without the lock the file might be cut while it is looked
  // at, so it is read; a file that is not mapped is read too.
  template <class F>
  void forEachCard(TypedFile<Baz>& baza, F f, qint64 from = 0) const {
    forEachCardAhead(baza, f, [](const Baz&, Lines) {}, from);
  }
  // The same, and ahead(card, lines) a few cards before f meets that card,
  // where the cards are found before any is handed on (through the goods
  // index): what f reads of a card and its lines, each apart from the last,
  // can be asked of memory before f waits for it.
  template <class F, class Ahead>
  void forEachCardAhead(TypedFile<Baz>& baza, F f, Ahead ahead, qint64 from = 0) const {
    Found found;
    if (indexedCards(baza, from, found)) {
      constexpr size_t kAheadCards = 6;
      const size_t n = found.at.size();
      for (size_t i = 0; i < n; ++i) {
        if (i + kAheadCards < n) ahead(found.card(i + kAheadCards), found.lines[i + kAheadCards]);
        f(found.at[i], found.card(i), found.lines[i]);
      }
      return;
    }
    const qint64 count = baza.count();
    noteGoodsCardsRead(count - from);
    if (count - from > kBlock && flatStoreLockHeld()) {
      if (const auto map = fs::mapKept(baza.path(), size_t(count) * Baz::kSize)) {
        forEachCardInParts(map->data() + from * Baz::kSize, from, count - from, f, WalkParts(count - from));
        return;
      }
    }
    for (qint64 first = from; first < count; first += kBlock) {
      const qint64 n = std::min(kBlock, count - first);
      forEachCardIn(baza.file().view(first, n), first, n, f);
    }
  }
  // The same over n cards in memory (a block read, a mapped file) that
  // begin with record `first`. Each step asks for the goods code of the card
  // a few ahead: the processor's own prefetch does not follow a stride of
  // 935 bytes across pages (asking past the end is harmless).
  template <class F>
  void forEachCardIn(const unsigned char* block, qint64 first, qint64 n, F f) const {
    constexpr qint64 kAhead = 16;
    Baz b;
    for (qint64 k = 0; k < n; ++k) {
      const unsigned char* raw = block + k * Baz::kSize;
      __builtin_prefetch(raw + kAhead * Baz::kSize + kModelOffset);
      const Lines lines = of(rec::getReal48(raw, kModelOffset));
      if (lines.empty()) continue;
      std::memcpy(b.data(), raw, Baz::kSize);
      f(first + k, b, lines);
    }
  }
  // The same, the cards' codes looked at in `parts` parts at once (part 0 on
  // this thread, the others on kept threads) and f called here for the
  // cards found, in file order, after all of them: a walk of a large file
  // waits on memory for every card, and the parts wait side by side. f
  // changes no goods code (nothing but a posting's commit writes cards).
  template <class F>
  void forEachCardInParts(const unsigned char* block, qint64 first, qint64 n, F f, int parts) const {
    if (parts <= 1) return forEachCardIn(block, first, n, f);
    std::vector<Hit> hits;
    cardsWithLines(block, n, parts, hits);
    Baz b;
    for (const Hit& h : hits) {
      std::memcpy(b.data(), block + h.k * Baz::kSize, Baz::kSize);
      f(first + h.k, b, h.lines);
    }
  }
  // The parts a walk of n mapped cards takes: one for each 16,384 cards, at
  // most four and no more than the cores.
  static int WalkParts(qint64 n);

  // The same from the last card back to record `from`; f answers false to
  // end the walk.
  template <class F>
  void forEachCardBack(TypedFile<Baz>& baza, F f, qint64 from = 0) const {
    Found found;
    if (indexedCards(baza, from, found)) {
      for (size_t i = found.at.size(); i-- > 0;)
        if (!f(found.at[i], found.card(i), found.lines[i])) return;
      return;
    }
    noteGoodsCardsRead(baza.count() - from);
    Baz b;
    for (qint64 end = baza.count(); end > from; end -= kBlock) {
      const qint64 first = std::max(from, end - kBlock), n = end - first;
      const unsigned char* block = baza.file().view(first, n);
      for (qint64 k = n - 1; k >= 0; --k) {
        const unsigned char* raw = block + k * Baz::kSize;
        const Lines lines = of(rec::getReal48(raw, kModelOffset));
        if (lines.empty()) continue;
        std::memcpy(b.data(), raw, Baz::kSize);
        if (!f(first + k, b, lines)) return;
      }
    }
  }

 private:
  static constexpr qint64 kBlock = 2048;
  static constexpr int kModelOffset = 4;  // Baz::model
  static constexpr int kSeenBits = 1 << 14;
  static size_t slot(int64_t key) { return size_t(uint64_t(key) * 0x9E3779B97F4A7C15ull >> 50); }
  struct Hit {
    qint64 k;  // the card's place in the block
    Lines lines;
  };
  // The cards found: where the goods file's mapping is kept, in place
  // there (a long document's cards are megabytes, and a copy of them cost
  // more than the walk's look at them; nothing writes a card while a
  // posting walks them, and the mapping outlives the walk); else side by
  // side, each run of neighbours read from the file straight into its
  // place: a copy of every card out of a read window and another into the
  // list cost more than the read.
  // The cards' list is the thread's kept one while no other walk holds it,
  // and only grows: a long document's cards are megabytes, each byte
  // zeroed before its read at every walk otherwise. Its first at.size()
  // cards are the ones found.
  struct Found {
    std::vector<qint64> at;
    std::shared_ptr<const fs::MappedFile> map;
    std::vector<Baz> cards;
    std::vector<Lines> lines;
    // A card is only its stored bytes (alignment 1, nothing to construct),
    // so the mapped one is looked at where it lies: the walk copies none.
    static_assert(alignof(Baz) == 1 && std::is_trivially_copyable_v<Baz>);
    const Baz& card(size_t i) const {
      return map ? *std::launder(reinterpret_cast<const Baz*>(map->data() + at[i] * Baz::kSize)) : cards[i];
    }
    Found() { cards.swap(kept()); }
    ~Found() {
      if (kept().capacity() < cards.capacity()) cards.swap(kept());
    }
    Found(const Found&) = delete;
    Found& operator=(const Found&) = delete;
    void clear() {
      at.clear();
      lines.clear();
      map.reset();
    }
    static std::vector<Baz>& kept() {
      thread_local std::vector<Baz> k;
      return k;
    }
  };
  // The cards of the lines' codes from record `from` on, in file order,
  // found through the goods index, each read and checked to be of the code
  // the index gave it; false when the index cannot serve or a card was of
  // another code (the index is then forgotten), and the file is walked.
  bool indexedCards(TypedFile<Baz>& baza, qint64 from, Found& out) const;
  // The cards of [0, n) of block whose code has lines, in order, found in
  // `parts` parts at once.
  void cardsWithLines(const unsigned char* block, qint64 n, int parts, std::vector<Hit>& out) const;
  CodeLists<int> lines_;
  std::array<uint64_t, kSeenBits / 64> seen_{};  // the keys' hash bits
};

// What a document's check read of the store under the write lock, for the
// stock mover that follows it within the same hold of the lock: the goods
// and stock files it opened and the stock records it read, so that the
// mover opens and reads none of them again. The lock keeps every other
// workstation out meanwhile; this process's own changes are told by
// fs::changesBegun. The mover takes them only in the bracket they were read
// in and while this process has changed no file since (a write, a restore,
// a compaction, a set of files put in place), else it opens and reads anew.
class CheckedStock {
 public:
  // Opens the goods cards and the live stock in the mode of the lock.
  CheckedStock();
  ~CheckedStock();
  CheckedStock(const CheckedStock&) = delete;
  CheckedStock& operator=(const CheckedStock&) = delete;
  // The goods cards, open on the file the path names now: opened again
  // when this process changed a file since (a check makes the cards of
  // unknown goods), the stock records read so far forgotten.
  TypedFile<Baz>& cards();
  // The stored stock of the card's block on the account, as a check reads
  // its cards' (KccFile::ReadKccApart), kept for the mover.
  Kcc stock(int account, int32_t uk);
  // A card's block and an account.
  struct Place {
    int account;
    int32_t uk;
  };
  // The records of the places, each read as stock() reads it, in out[i]
  // (valid until the check reads another or is handed on). A long
  // document's check reads them all at once: the records laid out for the
  // log in one pass, with no call for each and no copy of one on the stack,
  // read back at once (such a copy and each call's saved registers stall on
  // the log's stores where the stack's place happens to alias them).
  void storedStocks(std::span<const Place> places, std::vector<const Kcc*>& out);
  // The records this thread's checks asked for one at a time (stock()).
  static uint64_t recordsAskedOneByOne();
  // A check of about n stock records to come: where they are a good share
  // of the stock file (as the mover's expectStock judges it), its records
  // are looked at through the file's kept mapping, made here where none is;
  // where the file cannot be mapped (a network share) it is read whole
  // once, and the check, the mover and its commit take every record from
  // those bytes rather than read the file again each. With `forLog`, each
  // record read is laid out for the posting's intent log as well (see
  // StockMover::logAhead).
  void expectStock(size_t n, bool forLog = false);

 private:
  friend class StockMover;
  void fresh();
  // Whether a mover may take the files and records now.
  bool handable();
  TypedFile<Baz> baza_;
  KccFile kcc_;
  int ksMax_;  // the accounts of a card's block as the check began
  std::vector<std::pair<qint64, Kcc>> records_;  // by record number, as read
  std::shared_ptr<const fs::MappedFile> map_;    // the stock file's kept mapping
  // The stock file read whole, its first wholeRecords_ records (0: not
  // read), in room for wholeRoom_ bytes: the thread's kept bytes while no
  // other check or mover holds them, as a long posting on a share takes
  // megabytes each time (see WholeStock).
  std::unique_ptr<unsigned char[]> whole_;
  size_t wholeRoom_ = 0;
  qint64 wholeRecords_ = 0;
  // The records read so far laid out as a posting's intent log lays its
  // stock records out, after room for the log's head, while they come in
  // record order (one asked again at once counts once): a long posting's
  // log is then made as its records are read, each where it is at hand.
  // Left empty once one comes out of order.
  QByteArray logged_;
  qsizetype loggedEnd_ = 0;  // where the laid-out bytes end (0: none yet)
  qint64 loggedLast_ = -1;
  bool logging_ = false, loggedInOrder_ = true;
  void noteLogged(qint64 at, const unsigned char* stored);  // Kcc::kSize bytes
  uint64_t bracket_ = 0;  // the write bracket of the reads, 0 for none
  quint64 changes_ = 0;   // this process's changes when the files were opened
  bool spent_ = false;
};

class StockMover {
 public:
  // Opens the goods cards and the live stock, under the store's write lock
  // for the mover's life (taken here unless held). The lengths of both files
  // are noted now: cards appended from here on go with a posting cut short.
  StockMover() : StockMover(nullptr) {}
  // The same, taking the check's files and the stock records it read where
  // they still hold (see CheckedStock); a check handed on once.
  explicit StockMover(CheckedStock* checked);
  ~StockMover();
  StockMover(const StockMover&) = delete;
  StockMover& operator=(const StockMover&) = delete;

  TypedFile<Baz>& cards() { return baza_; }
  qint64 stockCount() { return kcc_.file().count(); }  // records of the stock file

  // The stock record of a card's block on an account, as the posting leaves
  // it so far.
  Kcc& stock(int account, int32_t uk);
  // The same for each place, in out[i], in one pass: a long document's
  // check lists its records in the order its moves ask for them, and a call
  // for each cost more than the change it finds. The records stay where
  // they are while others are asked for.
  void stocks(std::span<const CheckedStock::Place> places, std::vector<Kcc*>& out);
  // Adds sign x the line's quantity and container counts to the card's stock
  // on the account (`applyReserve`: to the reserved ones). Raises fs::IoError
  // when a container count would not fit 32 bits.
  Kcc& applyLine(int account, const Baz& card, const Prihod_2& line, int sign);
  Kcc& applyReserve(int account, const Baz& card, const Prihod_2& line, int sign);
  // A line's quantity and container counts, read once for each record it
  // moves (a transfer's line moves two).
  struct LineAmount {
    double kol;
    int32_t box1, box2, box3;
    static LineAmount of(const Prihod_2& t) { return {t.kol(), t.box1(), t.box2(), t.box3()}; }
  };
  // Adds sign x the amount to a record stock() gave, as applyLine does.
  static void addAmount(Kcc& k, const LineAmount& a, int sign);
  // Room for about n changed stock records, for a caller that knows how many
  // its lines will change: the table of changes is not grown step by step.
  // A posting of a good part of the stock file's records reads them through
  // the file's mapping, made and kept here where none is.
  void expectStock(size_t n);
  // A card rewritten at its record number by the posting.
  void setCard(qint64 at, const Baz& card);
  // The file of the lines this posting moves, as the document's save just
  // wrote them (maybe not yet on disk): synced before the log, so a header
  // that says posted never outlives the lines it was posted with.
  void restsOn(const StoreFile& lines) { restsOn_.push_back(&lines); }
  // The intent log of a commit (kind, number) of a header of headerSize
  // bytes, as the check handed on laid it out from the stock records it
  // read, and its hash begun on a kept thread while the stock is moved: a
  // long posting's log is most of a megabyte, and its hash, worked out
  // only once the moves were over, held the commit up. Where the check
  // read its records out of order, nothing is done. The commit takes this
  // log only where it would lay out the same bytes (the records it changed
  // are those, with the same old bytes, and nothing else is logged before
  // the header); else it lays out its own.
  void logAhead(int kind, int32_t number, int headerSize);
  // The commits of this thread's movers that took the log laid out ahead.
  static uint64_t logsTakenAhead();

  // The changed stock records by record number, for a caller that writes
  // them through a journal of its own (the till).
  std::map<qint64, Kcc> changedStock() const;
  // The slots of the table of changed records this thread's movers looked
  // at so far: while a document's records come in record order none is.
  static uint64_t stockTableProbes();
  // The records this thread's movers were asked for one at a time, through
  // stock() and the apply calls, so far.
  static uint64_t stockLookups();
  // The records this thread's movers were asked for in passes (stocks()).
  static uint64_t stockAskedInPasses();

  // Writes everything as described above under the guard (kind, number);
  // with a header, the document's header at record `pos` of its file goes
  // last. Raises on an error after putting back what was written. A mover
  // commits once: the lengths it would cut back to are those it began with.
  void commit(int kind, int32_t number) { commitBytes(kind, number, nullptr, 0, QByteArray()); }
  template <class H>
  void commit(int kind, int32_t number, const StoreFile& headers, qint64 pos, const H& header) {
    commitBytes(kind, number, &headers, pos,
                QByteArray(reinterpret_cast<const char*>(header.data()), H::kSize));
  }

 private:
  void commitBytes(int kind, int32_t number, const StoreFile* headers, qint64 pos, const QByteArray& header);
  // The stored stock record at `at`, through a few kilobytes read from it on.
  Kcc storedStock(qint64 at);
  // The check's record at `at`, while this process changed no file since.
  bool checkedStock(qint64 at, Kcc& k) const;
  // Whether the check's whole read of the stock file still holds.
  bool wholeHolds() const;
  // The stock file's bytes at hand (its mapping, else the check's whole
  // read while it holds), and the records they hold; none: {nullptr, 0}.
  std::pair<const unsigned char*, qint64> heldStock() const;
  // The change of record `at`, made from the bytes at hand where they hold
  // it, else from a read.
  struct StockChange;
  StockChange& changeAt(qint64 at, const unsigned char* held, qint64 heldRecords);

  FlatStoreLockerIfFree lock_;
  // The accounts of a card's block as the mover began (KccFile::record
  // tells the others apart).
  int ksMax_ = -1;
  TypedFile<Baz> baza_;
  KccFile kcc_;
  qint64 bazaBytes_ = 0, kccBytes_ = 0;
  bool committed_ = false;
  std::vector<const StoreFile*> restsOn_;
  struct StockChange {
    qint64 at;
    Kcc before, after;
  };
  // The changed records by record, in the order first asked for (put in
  // record order when committed): a long document changes thousands, and a
  // heap block for each cost more than the change. While they are asked for
  // in record order they are found without a table (a record past the last
  // is new); the table is made when one first comes out of order. Kept in blocks that never
  // move, as a caller may hold one record while it asks for another.
  // The blocks, the slots and the read window below are the thread's kept
  // ones while no other mover holds them, and only grow: a long document's
  // are a megabyte or more each, and fresh ones, zeroed, cost a posting
  // more than its lookups. Every change is written whole where it is added,
  // every window record read before it is looked at, so neither is zeroed.
  class StockChanges {
   public:
    StockChanges();
    ~StockChanges();
    StockChanges(const StockChanges&) = delete;
    StockChanges& operator=(const StockChanges&) = delete;
    // The in-order cases inline (a long transfer asks for its records one
    // after another, each twice or three times): the rest apart.
    StockChange* find(qint64 at) const {
      if (size_ != 0 && slots_.empty()) {
        StockChange& last = (*this)[size_ - 1];
        if (at >= last.at) return at == last.at ? &last : nullptr;
      }
      return findApart(at);
    }
    StockChange& add(qint64 at, const Kcc& k) { return add(at, k.data()); }
    // The same from the record's stored bytes (Kcc::kSize of them), put
    // straight into the change's old and new record.
    StockChange& add(qint64 at, const unsigned char* bytes) {
      if (slots_.empty() && size_ < blocks_.size() * kBlock && (size_ == 0 || at > (*this)[size_ - 1].at)) {
        StockChange& c = *::new (&blocks_[size_ >> kBlockBits][size_ & (kBlock - 1)]) StockChange;
        c.at = at;
        std::memcpy(c.before.data(), bytes, Kcc::kSize);
        std::memcpy(c.after.data(), bytes, Kcc::kSize);
        ++size_;
        return c;
      }
      return addApart(at, bytes);
    }
    // The records of the places from the first on, while each is the last
    // change again or past it and within the `records` bytes at `held`
    // (the stock file's), each added from there as add() does, in out[i]:
    // how many were so (the rest go one at a time). A long document's
    // records come in record order, and a call for each cost more than its
    // change.
    size_t addRun(std::span<const CheckedStock::Place> places, int ksMax, const unsigned char* held, qint64 records,
                  Kcc** out);
    void reserve(size_t n);
    size_t size() const { return size_; }
    StockChange& operator[](size_t i) const {
      return *std::launder(reinterpret_cast<StockChange*>(&blocks_[i >> kBlockBits][i & (kBlock - 1)]));
    }

   private:
    static constexpr int kBlockBits = 10;
    static constexpr size_t kBlock = size_t(1) << kBlockBits;
    // Room for a change, left as the last mover left it until one is put
    // there.
    struct alignas(StockChange) Cell {
      unsigned char bytes[sizeof(StockChange)];
    };
    StockChange* findApart(qint64 at) const;
    StockChange& addApart(qint64 at, const unsigned char* bytes);
    void grow() { rehash(std::max<size_t>(64, slots_.size() * 2)); }
    void rehash(size_t room);
    struct Kept;
    static Kept& kept();
    std::vector<std::unique_ptr<Cell[]>> blocks_;
    std::vector<uint32_t> slots_;  // open addressing: the change's place + 1, 0 for none
    size_t size_ = 0;
    size_t want_ = 0;  // the changes a caller said to expect: the table's room when made
  };
  StockChanges stock_;
  // The stock records last read (readCount_ of them), from record readFirst_
  // on: a posting's lines meet their cards in file order, often records that
  // lie far apart in a file of megabytes, which the file's own read-ahead
  // would read whole.
  struct ReadWindow {
    std::unique_ptr<unsigned char[]> bytes;
    qint64 records = 0;  // room for this many
  };
  static ReadWindow& keptWindow();
  ReadWindow read_;
  qint64 readCount_ = 0;
  std::shared_ptr<const fs::MappedFile> stockMap_;  // where the stock file's mapping is kept
  qint64 readFirst_ = 0, readUsed_ = 0;  // readUsed_: records of the window asked for
  qint64 stockRecords_ = 0;  // the stock file's length when last looked at
  std::vector<std::pair<qint64, Kcc>> checked_;  // the check's records, by record number
  // The stock file as the check read it whole, its first wholeRecords_
  // records; used while this process changed no file since. Given back to
  // the thread's kept bytes at the end.
  std::unique_ptr<unsigned char[]> whole_;
  size_t wholeRoom_ = 0;
  qint64 wholeRecords_ = 0;
  quint64 checkedChanges_ = 0;
  struct CardChange {
    Baz before, after;
  };
  std::map<qint64, CardChange> cards_;
  // The check's records laid out for the log (CheckedStock::logged_).
  QByteArray checkedLog_;
  // The log laid out by logAhead, its hash being worked out beside (its
  // thread reads the log's own bytes alone).
  struct AheadLog;
  std::unique_ptr<AheadLog> ahead_;
};

}  // namespace lmw
