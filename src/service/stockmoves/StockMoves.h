#pragma once
// The stock movement accumulator: the stock of every goods batch on every
// accounting account recomputed from the opening stock and the posted
// documents (the turnover stock, kol1 and the *_1 counts), and beside it the
// stock the store holds now (kol2 and the *_2 counts), so that the two can be
// compared, restored or written out. The collectors read the store's files
// (the caller holds the store lock) or, in SQL mode, the data module.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/reports/stock/RecTest.h"

namespace lmw {

struct Prihod_2;
struct Baz;
class AheadBuffers;
namespace fb {
class Transaction;
}
namespace stockmoves {
struct LinePricesAt;
}

// A batch identity (the account aside) in fixed bytes: the fields its
// positions and cards compare, exactly.
struct StockBatchId {
  static constexpr int kBytes = 116;
  std::array<unsigned char, kBytes> b{};
  bool operator==(const StockBatchId& o) const { return std::memcmp(b.data(), o.b.data(), kBytes) == 0; }
  QByteArray bytes() const { return QByteArray(reinterpret_cast<const char*>(b.data()), kBytes); }
};
size_t qHash(const StockBatchId& k, size_t seed = 0);

// A booking kind of SetData.
enum : uint8_t { BookAdd = 1, BookReserve = 2, BookSub = 255 };

class StockMoves {
 public:
  StockMoves();
  StockMoves(const StockMoves&) = delete;
  StockMoves& operator=(const StockMoves&) = delete;
  virtual ~StockMoves();

  bool FSetRez = false;
  int ItogCount = 0;
  // The positions keep of their texts the name alone, as the Windows-1251
  // bytes of its first 80 characters (namedPositions), the five texts left
  // empty: for a caller that reads codes, accounts, groups, stock and the
  // names' order only, so that no name is decoded. Set before the first
  // position is made; the snapshot's writer and the orders by name read
  // the texts and do not take it.
  bool NameBytesOnly = false;
  // The transaction the SQL passes read in, so that one run sees one state
  // of the database; none: each pass reads in its query's own.
  fb::Transaction* Snapshot = nullptr;

  QByteArray GetKey(const TRecTest& r) const;
  QByteArray GetKey(const Prihod_2& tl, uint8_t sek, uint8_t sh, double zc, double uc, double opt, double opt2,
                    double opt3, double opt4) const;
  // Same batch (the account aside); reals compare exactly. In SQL mode the
  // empty packed date counts as 0 on both sides.
  TRecTest* FindRec01(const Prihod_2& tl, uint8_t sek, double zc, double uc, double opt, double opt2, double opt3,
                      double opt4, uint8_t sh) const;
  // The first position in list order of the card's batch on account sh
  // (255: any account), or null.
  TRecTest* FindRec02(const Baz& b, uint8_t sh) const;
  void SetData(const Prihod_2& tl, uint8_t sek, double zc, double uc, double opt, double opt2, double opt3,
               double opt4, uint8_t kind, uint8_t sh);

  void SetOst();
  void SetPr();
  void SetNk();
  void SetDk();
  void SetWork();
  void SetRePr();
  void SetOstToDay();
  void SetPrSQL();
  void SetNkSQL();
  void SetDkSQL();
  void SetRePrSQL();
  void SetOstInitSQL();  // the SQL half of SetOst
  void SetOstFile();     // the file half of SetOst
  void SetOstToDaySQL();
  // Drops the positions that hold no stock; walks the list only when a
  // position was made, or left empty by a booking, since the last Clear.
  void Clear();
  virtual void Sort();
  // Drops every position: the end of a run. The memory of the positions
  // and of the tables beside them is kept for the next run (a second run
  // then takes no fresh page), bounded by the largest run so far.
  void reset();
  // Gives the kept memory back (the positions are dropped).
  virtual void ReleaseKept();
  // The opening and the current stock files (the opening one alone for a
  // run without SetOstToDay) read beside the passes, on kept threads, from
  // now until EndStockScans (a part of the opening one by the caller when
  // SetOstFile takes it, the current one from then on): SetOstFile and
  // SetOstToDay then take the records those reads kept instead of reading
  // the files themselves. The
  // caller holds the store's lock from before this until after
  // EndStockScans, which waits for the reads (ScansBeside calls both);
  // without it each pass reads its file itself, as it comes.
  void StartStockScans(bool current = true);
  void EndStockScans();
  class ScansBeside {
   public:
    ScansBeside(StockMoves& m, bool current) : m_(m) { m_.StartStockScans(current); }
    ~ScansBeside() { m_.EndStockScans(); }
    ScansBeside(const ScansBeside&) = delete;
    ScansBeside& operator=(const ScansBeside&) = delete;

   private:
    StockMoves& m_;
  };
  // The bytes kept for the next run.
  virtual size_t KeptBytes() const;

  // The positions in list order: key order (byte order of the key text,
  // one position per key), or the order the last reordering left (Sort /
  // SortForFast of the snapshot builder).
  std::vector<TRecTest*> ordered() const;
  // The live positions in the order they were made: no list order is built.
  std::vector<TRecTest*> positions() const;
  // The same, each with its name's bytes (NameBytesOnly; else empty).
  struct NamedPosition {
    TRecTest* r;
    QByteArrayView name;
  };
  std::vector<NamedPosition> namedPositions() const;
  // The batch identity of a card as FindRec02 compares it.
  QByteArray batchIdentity(const Baz& b) const { return identity(b).bytes(); }
  StockBatchId batchId(const Baz& b) const { return identity(b); }
  // The batch identity of the card a position's batch fields make (the
  // fields BatchCard sets), without the card.
  StockBatchId cardBatchId(const TRecTest& r) const;
  int size() const { return live_; }

 protected:
  // Whether a document of this date is taken by the file-mode collectors.
  virtual bool inWindow(TDateTime d) const = 0;
  // End date of the SQL variants, -1 = open.
  virtual TDateTime sqlEndDate() const = 0;
  // Whether booking copies name5..name7 as well.
  virtual bool copiesExtraNames() const = 0;
  // The goods and stock files of the opening stock in file mode.
  virtual QString openingBazaPath() const;
  virtual QString openingKccPath() const;
  // The SQL filtered forms (every filter "any") or the plain ones.
  virtual bool filteredSqlForms() const = 0;

  std::vector<TRecTest*> order_;  // empty: key order
  // A new position, or a booking or stock that left a position empty, since
  // the last Clear: the positions left by a Clear hold stock, and a pass
  // that left none empty leaves them so.
  bool touched_ = false;

 private:
  static constexpr uint32_t kNone = 0xffffffffu;
  TRecTest* add(TRecTest r) { return &at(addAt(std::move(r))); }
  // The index of the position add gives.
  uint32_t addAt(TRecTest r);
  void remove(uint32_t i);
  TRecTest& at(uint32_t i) const { return chunks_[i >> kChunkBits][i & (kChunk - 1)]; }
  // The live position of the batch on account sh, or kNone.
  uint32_t findExact(const StockBatchId& batch, uint8_t sh) const;
  uint32_t onAccount(uint32_t first, uint8_t sh) const;
  // The live position whose key text is the probe's (the probe's dates in
  // the storage's form), or null.
  TRecTest* findByKey(const TRecTest& probe) const;
  uint32_t findAtKey(const TRecTest& probe) const;
  // The batch identity, the account aside.
  StockBatchId identity(const TRecTest& r) const;
  StockBatchId identity(const Baz& b) const;
  void bookSales(const QString& zPath, const QString& tPath, bool recipe);
  // The batch identity of a line's position, prices as a position stores them.
  StockBatchId exactKey(const Prihod_2& tl, uint8_t sek, double zc, double uc, double opt, double opt2, double opt3,
                        double opt4) const;
  // The positions in creation order, in chunks that never move; a removed
  // one stays as a dead slot until reset. The list order is made from the
  // key texts only when a walk asks for it: a booking finds its position by
  // the binary batch identity and never formats a key.
  // Raw storage: a position is built in place when it comes, so that the
  // memory is written once.
  static constexpr int kChunkBits = 10, kChunk = 1 << kChunkBits;
  // On cache lines: a position's leading fields then span the fewest.
  static constexpr std::align_val_t kChunkAlign{64};
  // Chunks past count_ are kept empty for the next run.
  std::vector<TRecTest*> chunks_;
  void destroyPositions();
  // Beside each position, in arrays a lookup reads without touching it:
  // the next position of the same batch, the account, the batch.
  std::vector<uint32_t> next_;
  std::vector<uint8_t> sh_;
  std::vector<uint32_t> batchOf_;
  enum : uint8_t { Dead, Plain, Loose };
  // Plain: every real of the key whole and the key short of 255 bytes, so
  // that its text is equal to another plain one only for the same batch
  // and account. Loose positions (a real with more decimals than the key
  // shows, or a cut key) are found by their key text as well.
  std::vector<uint8_t> state_;
  uint32_t count_ = 0;
  int live_ = 0;
  // The batches (identity, the account aside) in the order they came, with
  // their first position; one whose positions were all removed stays with
  // none. The passes over the cards meet them in that order. An identity
  // is kept as the mask of its non-zero words and those words (most fields
  // are empty), so that the identities of a store stay in the cache.
  struct Batch {
    uint32_t off, words, first;
  };
  std::vector<Batch> batchList_;
  std::vector<uint32_t> idWords_;
  // The batch identity to its batch: open addressing over small slots of
  // the identity's hash and the batch, so that the table stays in the cache
  // and a probe reads an identity only when the hashes agree.
  struct Slot {
    uint32_t h = 0, batch = kNone;
  };
  std::vector<Slot> slots_;
  uint32_t batchCount_ = 0;
  // The slot of the batch (its identity as compactId writes it), or the
  // empty slot where it would go.
  Slot& slotOf(const uint32_t* w, uint32_t n, uint32_t h) const;
  // The pieces of add: the index of the next position (its chunk made when
  // it is the first of one), a new batch in the empty slot where its
  // identity goes, and the position at i (built) entered into batch bi.
  uint32_t newIndex();
  uint32_t newBatch(Slot& slot, const uint32_t* w, uint32_t n, uint32_t h);
  TRecTest* link(uint32_t i, uint32_t bi, bool plain);
  // The live batch of that identity among the last one found and the one
  // after it, or kNone: the passes over the cards meet the batches in the
  // order they came, and a line of a transfer books one batch twice.
  uint32_t guess(const uint32_t* w, uint32_t n) const;
  mutable uint32_t lastBatch_ = kNone;
  void eraseSlot(Slot& s);
  // Room in the table for that many batches more.
  void reserveBatches(size_t more);
  uint32_t firstOf(const StockBatchId& id) const;
  // h: the identity's wordsHash, if known.
  uint32_t firstOf(const uint32_t* w, uint32_t n, const uint32_t* h) const;
  // A line booked by a file-mode pass, with the section, prices and
  // account that pass takes.
  // The prices are read from the line where the pass's fields lie: only a
  // new position decodes them all.
  struct Booking {
    const Prihod_2* t;
    const stockmoves::LinePricesAt* prices;
    uint8_t sek, kind, sh;
  };
  // Books a document's lines in their order, as SetData does one by one;
  // the positions of all of them are looked up first, their memory fetched
  // ahead, so that the misses of one document's lines overlap.
  void book(const std::vector<Booking>& v);
  void apply(uint32_t i, const Prihod_2& tl, uint8_t kind);
  // The non-empty records of a stock file; [0] the opening one, [1] the
  // current one. Kept between runs, as the positions are.
  struct StockScan;
  std::unique_ptr<StockScan> scans_[2];
  // The current stock file's read, asked for beside and started once the
  // opening one is in (see StartStockScans); the kept thread it goes to.
  bool currentAsked_ = false;
  int currentThread_ = 0;
  // The scan of that file: the one started beside (waited for), else read
  // now. Raises what its read raised.
  const StockScan& scanOf(int which, const QString& kccPath);
  // The buffers the passes read the documents' lines ahead into, kept as
  // the positions are.
  std::unique_ptr<AheadBuffers> ahead_;
  AheadBuffers& aheadBuffers();
  // The names' bytes of NameBytesOnly, a slot of a length byte and 80
  // bytes for each position index, in chunks beside the positions' (made
  // as they are, never filled or moved).
  static constexpr int kNameCut = 80, kNameSlot = kNameCut + 1;
  std::vector<std::unique_ptr<unsigned char[]>> names_;
  unsigned char* nameSlot(uint32_t i) const {
    return names_[i >> kChunkBits].get() + size_t(i & (kChunk - 1)) * kNameSlot;
  }
  void setNameBytes(uint32_t i, const unsigned char* p, int len);
  struct Probe {
    uint32_t w[StockBatchId::kBytes / 4 + 1];
    uint32_t n, h;
  };
  std::vector<Probe> probes_;
  // The new position of a booked line whose batch is bi (kNone: none yet,
  // its empty slot given), the line's identity words p.
  uint32_t addLine(const Booking& b, const Probe& p, uint32_t bi, Slot* slot);
  std::vector<uint32_t> found_;
  std::vector<Booking> bookings_;
  // The key texts of the loose positions.
  QHash<QByteArray, uint32_t> loose_;
  // The list order's sort entries and key texts, kept between walks.
  struct OrderEntry {
    uint64_t w0, w1;
    uint32_t off, len;
    TRecTest* r;
  };
  mutable std::vector<OrderEntry> orderEntries_;
  mutable std::vector<char> orderText_;
};

// The snapshot builder's configuration: documents from BeginDate (0: no
// lower bound) up to EndDate, the list reordered by name and account.
class TDadezRun : public StockMoves {
 public:
  TDateTime BeginDate = 0;
  TDateTime EndDate = -1;
  // The opening files of BeginDate's month, when the caller has one.
  QString SnapshotBaza, SnapshotKcc;
  void Sort() override;
  void SortForFast();
  // The passes of the storage mode from BeginDate up to EndDate, the
  // positions then in goods-code order.
  void CollectForFast();
  // Its passes and the drop of the empty positions, without the two
  // reorderings (for a caller that orders what it needs itself).
  void CollectUnordered();
  // Builds and writes the snapshot of EndDate: from the snapshot of
  // BeginDate's month when BeginDate is above 0, else from the opening
  // balances, with the documents from BeginDate up to EndDate.
  void Work(TDateTime NewBeginDate, TDateTime NewEndDate);
  // Writes the positions into the snapshot pair of EndDate and stores
  // EndDate as the cut-off date.
  void FastRestoreInit();

 protected:
  bool inWindow(TDateTime d) const override;
  TDateTime sqlEndDate() const override { return EndDate; }
  bool copiesExtraNames() const override { return false; }
  bool filteredSqlForms() const override { return false; }
  QString openingBazaPath() const override;
  QString openingKccPath() const override;
};

// The stock check's configuration: documents dated before EndDat (-1 open).
class TRepBTestCore : public StockMoves {
 public:
  TDateTime EndDat = -1;
  bool FlagSNom = true;

 protected:
  bool inWindow(TDateTime d) const override { return EndDat == -1 || d < EndDat; }
  TDateTime sqlEndDate() const override { return EndDat; }
  bool copiesExtraNames() const override { return true; }
  bool filteredSqlForms() const override { return true; }
};

// Whether a position holds no stock at all (the reserved container counts
// are not looked at).
bool positionEmpty(const TRecTest& r);
// Whether its turnover and current stock differ by more than 0.001.
bool positionDiffers(const TRecTest& r);

}  // namespace lmw
