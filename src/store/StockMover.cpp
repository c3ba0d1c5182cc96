#include "store/StockMover.h"

#include <sys/stat.h>

#include <QFile>
#include <zlib.h>
#include <atomic>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

#include "base/Fnv1a.h"
#include "base/Globals.h"

#include "platform/fs/IoError.h"
#include "platform/fs/RecordFile.h"
#include "platform/fs/WriteSteps.h"
#include "platform/sys/KeptThreads.h"
#include "store/lock/FlatStoreRecovery.h"
#include "store/lock/PostingGuard.h"
#include "store/records/RecordFields.h"

namespace lmw {

namespace {

// The intent log, in bytes (little-endian):
//   "LWMI" u32 version, i32 kind, i32 number,
//   u32 n, n x { u8 file, i64 old length in bytes }        files appended to
//   u32 m, m x { u8 file, i64 record, u32 size, bytes }    old records
//   u32 end mark, u64 hash of everything before it.
// Version 1 hashes with FNV-1a, version 2 with the CRC-32 of zlib (its high
// 32 bits zero). Both are read; only version 1 is written, for a workstation
// still on a build that reads only it takes any other log for one cut while
// it was written and drops it, leaving a posting cut short half done. A
// build may write version 2 (a fifteenth of FNV-1a's time a byte at a time,
// about half of it the wide way) once no workstation of a folder can be
// on such a build.
// Files are named by their place in kLogFiles, never by path: another
// workstation may see the data folder under another path.
constexpr uint32_t kMagic = 0x494D574C;  // "LWMI" as bytes
constexpr uint32_t kFnvVersion = 1, kCrcVersion = 2;
constexpr uint32_t kEndMark = 0x21444E45;  // "END!"

using FileRef = StoreFile FileTable::*;
const FileRef kLogFiles[] = {&FileTable::baza, &FileTable::b_kcc, &FileTable::nz_a,    &FileTable::pz_a,
                             &FileTable::az_a, &FileTable::vz_a,  &FileTable::wz_a,    &FileTable::nz_food,
                             &FileTable::nz_it, &FileTable::pz_arh};
constexpr uint8_t kBaza = 0, kKcc = 1;
// A stock record's entry in the log: its file, place and size, its bytes.
constexpr qsizetype kStockEntryBytes = 13 + Kcc::kSize;
// A stock record's entry laid out at p + at, as IntentLog::layRecord lays
// one out, of a size known here (a fixed copy, not a call).
inline void layStockEntry(unsigned char* p, qsizetype at, qint64 pos, const unsigned char* stored) {
  p[at] = kKcc;
  rec::setI64(p, int(at) + 1, static_cast<int64_t>(pos));
  rec::setI32(p, int(at) + 9, Kcc::kSize);
  std::memcpy(p + at + 13, stored, Kcc::kSize);
}
// The run of places from the first on whose records the held bytes hold in
// record order (each past the last laid out, or the last again): each
// record in out[i] and laid out for the log at log + end on (end from
// `head` where none is yet), end and last moved on. How many were so.
// Apart from the rest of the check's pass, its steps keep every value in a
// register: a value kept on the stack at each step stalled on the log's
// stores where their places alias.
size_t heldRunLaidOut(const CheckedStock::Place* places, size_t n, int ksMax, const unsigned char* held,
                      qint64 heldRecords, const Kcc** out, unsigned char* log, qsizetype& endAt, qint64& lastAt,
                      qsizetype head) {
  qsizetype end = endAt;
  qint64 last = lastAt;
  size_t i = 0;
  for (; i < n; ++i) {
    const int account = places[i].account;
    const int32_t uk = places[i].uk;
    // The places KccFile::record refuses are left to the pass, to be refused.
    if (account < 0 || account > ksMax || uk < 0) break;
    const qint64 at = qint64(uk) + account;
    if (at >= heldRecords || at < last) break;
    const unsigned char* stored = held + at * Kcc::kSize;
    out[i] = std::launder(reinterpret_cast<const Kcc*>(stored));
    if (at == last) continue;
    last = at;
    if (end == 0) end = head;
    __builtin_prefetch(log + end + 1024, 1);
    layStockEntry(log, end, at, stored);
    end += kStockEntryBytes;
  }
  endAt = end;
  lastAt = last;
  return i;
}
// Stock writes whose writeback is started together: few enough that what
// their writes touched in the kernel is still in the processor's cache,
// enough that the disk is not woken for every record (1 to 32 measured
// alike; starting none early is clearly slower).
constexpr int kRunsPerWriteback = 8;
// Changed stock records at most this many records apart are written as one
// stretch, up to the span's bound: a write costs the system far more than
// the few kilobytes between them.
constexpr qint64 kMergeGapRecords = 8192 / Kcc::kSize, kMergeSpanRecords = 65536 / Kcc::kSize;
// A log this long is hashed on a kept thread (an eighth of a millisecond at
// a long document's half megabyte, three times that with the 256-bit
// registers alone, five a byte at a time) while the files are synced, the stock's
// stretches made ready and the log's body written; a shorter one costs less
// than the handing over.
constexpr qsizetype kHashBesideBytes = 64 * 1024;
// The stock's stretches made ready to write before the log is, up to this
// many bytes of them.
constexpr size_t kReadyStockBytes = size_t(8) << 20;
// A posting of at least one stock record in this many of the file's
// looks at the file through its mapping (or the whole of it read once):
// thousands of records read window by window cost more.
constexpr qint64 kMappedStockShare = 16;

uint8_t logFileOf(const StoreFile* f) {
  for (size_t i = 0; i < std::size(kLogFiles); ++i)
    if (&(fileTable().*kLogFiles[i]) == f) return static_cast<uint8_t>(i);
  throw std::logic_error("a posting's header file outside the intent log's files");
}

// Version 1's FNV-1a starts from this value (not the usual one).
constexpr uint64_t kFnvStart = 1469598103934665603ull;
uint64_t fnv1a(const char* p, size_t n) { return Fnv1a(p, n, kFnvStart); }

uint64_t crc(const char* p, size_t n) {
  uLong c = crc32(0, nullptr, 0);
  // zlib takes its lengths as 32 bits.
  constexpr size_t kStep = size_t(1) << 30;
  for (; n > kStep; p += kStep, n -= kStep) c = crc32(c, reinterpret_cast<const Bytef*>(p), uInt(kStep));
  return uint64_t(crc32(c, reinterpret_cast<const Bytef*>(p), uInt(n)));
}

uint64_t logHash(uint32_t version, const char* p, size_t n) { return version == kFnvVersion ? fnv1a(p, n) : crc(p, n); }

// A record's bytes are not owned here: they lie in the mover's changes
// while a log is written, and in the log's own bytes while one is read.
struct LogRecord {
  uint8_t file;
  qint64 pos;
  const char* data;
  int size;
};
// A changed stock record as the commit goes over it: its record number and
// its old and new bytes, where the mover's changes hold them.
struct LoggedStock {
  qint64 pos;
  const char* before;
  const char* after;
};
struct IntentLog {
  int32_t kind = 0, number = 0;
  using Appended = std::vector<std::pair<uint8_t, qint64>>;
  Appended appended;
  std::vector<LogRecord> records;
  // The stock records' old bytes, logged before records[stockAt]: a long
  // posting's thousands are laid out from the mover's changes themselves,
  // not listed again one by one. A parsed log has them all in records.
  std::span<const LoggedStock> stock;
  size_t stockAt = 0;

  // f(record) for every record in the order of the log.
  template <class F>
  void forEachRecord(F f) const {
    for (size_t i = 0; i <= records.size(); ++i) {
      if (i == stockAt)
        for (const LoggedStock& k : stock) f(LogRecord{kKcc, k.pos, k.before, Kcc::kSize});
      if (i < records.size()) f(records[i]);
    }
  }

  // Laid out in one buffer of its final size: appends of a few bytes at a
  // time cost more than the copy of the records themselves. The last 8
  // bytes, the hash, are left for sealLog().
  QByteArray unsealedBytes() const {
    qsizetype size = headBytes(appended.size()) + 12;  // and 12 of end
    for (const LogRecord& r : records) size += 13 + r.size;
    size += qsizetype(stock.size()) * kStockEntryBytes;
    QByteArray b(size, Qt::Uninitialized);
    auto* p = reinterpret_cast<unsigned char*>(b.data());
    int at = layHead(p, kind, number, appended, uint32_t(records.size() + stock.size()));
    forEachRecord([&](const LogRecord& r) { at = layRecord(p, at, r); });
    rec::setI32(p, at, static_cast<int32_t>(kEndMark));
    return b;
  }
  // The head's bytes before the first record's entry.
  static constexpr qsizetype headBytes(size_t appended) { return 24 + 9 * qsizetype(appended); }
  // The head laid out at the start: where the first record's entry begins.
  static int layHead(unsigned char* p, int32_t kind, int32_t number, const Appended& appended, uint32_t records) {
    int at = 0;
    const auto u32 = [&](uint32_t v) {
      rec::setI32(p, at, static_cast<int32_t>(v));
      at += 4;
    };
    u32(kMagic);
    u32(kFnvVersion);
    u32(static_cast<uint32_t>(kind));
    u32(static_cast<uint32_t>(number));
    u32(static_cast<uint32_t>(appended.size()));
    for (const auto& [file, length] : appended) {
      p[at++] = file;
      rec::setI64(p, at, static_cast<int64_t>(length));
      at += 8;
    }
    u32(records);
    return at;
  }
  // A record's entry laid out at `at`; where the next one begins.
  static int layRecord(unsigned char* p, int at, const LogRecord& r) {
    p[at++] = r.file;
    rec::setI64(p, at, static_cast<int64_t>(r.pos));
    rec::setI32(p, at + 8, static_cast<int32_t>(r.size));
    std::memcpy(p + at + 12, r.data, size_t(r.size));
    return at + 12 + r.size;
  }

  // The hash of an unhashed log's bytes, for its last 8.
  static uint64_t hashOf(const char* b, qsizetype size) { return fnv1a(b, size_t(size) - 8); }

  // False for anything but a whole log: one cut while it was written was
  // never acted on. The records point into b.
  bool parse(const QByteArray& b) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData());
    const qint64 n = b.size();
    qint64 at = 0;
    auto has = [&](qint64 k) { return at + k <= n; };
    auto u32 = [&] {
      const uint32_t v = static_cast<uint32_t>(rec::getI32(p, static_cast<int>(at)));
      at += 4;
      return v;
    };
    auto i64 = [&] {
      const int64_t v = rec::getI64(p, static_cast<int>(at));
      at += 8;
      return v;
    };
    if (n < 32 || n > std::numeric_limits<int>::max()) return false;
    const qint64 body = n - 12;
    if (static_cast<uint32_t>(rec::getI32(p, static_cast<int>(body))) != kEndMark) return false;
    if (u32() != kMagic) return false;
    const uint32_t version = u32();
    if (version != kCrcVersion && version != kFnvVersion) return false;
    if (static_cast<uint64_t>(rec::getI64(p, static_cast<int>(body + 4))) !=
        logHash(version, b.constData(), static_cast<size_t>(body + 4)))
      return false;
    kind = static_cast<int32_t>(u32());
    number = static_cast<int32_t>(u32());
    const uint32_t na = u32();
    for (uint32_t i = 0; i < na; ++i) {
      if (!has(9)) return false;
      const uint8_t file = p[at++];
      const qint64 length = i64();
      if (file >= std::size(kLogFiles) || length < 0) return false;
      appended.emplace_back(file, length);
    }
    if (!has(4)) return false;
    const uint32_t nr = u32();
    for (uint32_t i = 0; i < nr; ++i) {
      if (!has(13)) return false;
      const uint8_t file = p[at++];
      const qint64 pos = i64();
      const uint32_t size = u32();
      if (file >= std::size(kLogFiles) || pos < 0 || !has(size)) return false;
      records.push_back({file, pos, b.constData() + at, static_cast<int>(size)});
      at += size;
    }
    return at == body;
  }
};

// The changed records' list of a commit: the thread's kept one while no
// other commit holds it, given back emptied.
struct KeptChanges {
  std::vector<LoggedStock> list;
  KeptChanges() { list.swap(kept()); }
  ~KeptChanges() {
    list.clear();
    if (kept().capacity() < list.capacity()) list.swap(kept());
  }
  KeptChanges(const KeptChanges&) = delete;
  KeptChanges& operator=(const KeptChanges&) = delete;
  static std::vector<LoggedStock>& kept() {
    thread_local std::vector<LoggedStock> k;
    return k;
  }
};

const QString& logPath() { return fileTable().trigerjrn.path; }

// The log is a journal against a power cut as well as a killed process: it
// is on disk before the first record it covers is written, and every file
// the posting wrote is on disk before the log is cleared, so the disk holds
// a whole log or a whole posting. The clearing is synced too: a log that came
// back after a later change would put old records over it. A sync of a file
// says nothing of its folder entry: a log file made here syncs its folder.
// The log stays open in f from its writing to its clearing: a posting
// opens it once. Written at its start after the cut, which no length can
// refuse.
// Its body goes first, while its hash is still being worked out: a log
// without its hash is one cut while it was written, which nothing acts on,
// and nothing it covers is written before the whole log is synced. The
// answer: whether the file was made (its folder entry to be synced).
bool writeLogBody(fs::RecordFile& f, const QByteArray& bytes) {
  f.bind(logPath(), 1);
  const bool made = !f.tryOpen(fs::RecordFile::ReadWrite);
  if (made) f.rewrite();
  f.truncate(0);
  f.writeManyWithin(0, 0, bytes.size() - 8, bytes.constData());
  return made;
}

// The hash after the body, and the whole log to disk.
void sealLog(fs::RecordFile& f, QByteArray& bytes, uint64_t hash, bool made) {
  const qsizetype body = bytes.size() - 8;
  rec::setI64(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(body), static_cast<int64_t>(hash));
  f.writeManyWithin(body, body, 8, bytes.constData() + body);
  f.syncData();
  if (made) f.syncEntry();
}

void clearLog(fs::RecordFile& f) {
  if (!f.isOpen()) {
    f.bind(logPath(), 1);
    if (!f.tryOpen(fs::RecordFile::ReadWrite)) return;
  }
  f.truncate(0);
  f.syncData();
}

void clearLog() {
  fs::RecordFile f;
  clearLog(f);
}

// Puts the logged records back and cuts the appended files to their old
// length, and syncs every file it changed: the log is cleared after this.
// Records past an old length lie in what is cut off anyway.
void putBack(const IntentLog& log) {
  std::map<uint8_t, qint64> oldLength(log.appended.begin(), log.appended.end());
  std::map<uint8_t, fs::RecordFile> files;
  auto fileOf = [&files](uint8_t file) -> fs::RecordFile& {
    fs::RecordFile& f = files[file];
    if (!f.isOpen()) {
      f.bind((fileTable().*kLogFiles[file]).path, 1);
      f.open(fs::RecordFile::ReadWrite);
    }
    return f;
  };
  log.forEachRecord([&](const LogRecord& r) {
    auto cut = oldLength.find(r.file);
    if (cut != oldLength.end() && (r.pos + 1) * r.size > cut->second) return;
    fs::RecordFile& f = fileOf(r.file);
    const qint64 at = r.pos * r.size;
    if (at + r.size > f.count()) return;
    f.writeMany(at, r.size, r.data);
  });
  for (const auto& [file, length] : log.appended) {
    fs::RecordFile& f = fileOf(file);
    if (f.count() > length) f.truncate(length);
  }
  for (auto& [file, f] : files) f.syncData();
}

// A new card's stock block is written before the card, neither synced (a
// receipt of new goods makes hundreds, a restore all of them), so a power cut
// may keep the card and lose its block: the card's stock would lie past the
// end of the stock file. What was lost is zero records, so they are written
// again. Only the trace of lost appends is taken for one: the last cards of
// the goods base whose blocks begin at or past the end of the stock file
// (among them, records of zeros: cards whose own append was lost), missing
// no more than their own blocks. Answers the stock records to add.
// Runs at every bracket, with the store's lock taken where there is one
// (nothing cuts the goods file meanwhile): where the goods file's mapping is
// kept, its last cards are read there, else from the file.
qint64 missingStockRecords(qint64 have) {
  const QString& goods = fileTable().baza.path;
  const std::shared_ptr<const fs::MappedFile> map = fs::keptMapping(goods);
  fs::RecordFile baza(goods, Baz::kSize);
  if (!map && !baza.tryOpen(fs::RecordFile::ReadOnly)) return 0;
  const qint64 block = globals().KSMax + 1;
  qint64 need = have, cards = 0;
  Baz c;
  // Record 0 is the head record, no goods card.
  for (qint64 i = (map ? qint64(map->size()) / Baz::kSize : baza.count()) - 1; i >= 1; --i) {
    // The one card straight: a read-ahead window here would read on to
    // the end of the file and once more to find it.
    if (map)
      std::memcpy(c.data(), map->data() + i * Baz::kSize, Baz::kSize);
    else
      baza.readDirect(i, 1, c.data());
    const bool lost = c == Baz();
    if (!lost && c.uk() < have) break;
    if (!lost) need = std::max(need, qint64(c.uk()) + block);
    ++cards;
  }
  return need - have <= cards * block ? need - have : 0;
}

}  // namespace

// ---- The walk in parts ----

int CardLineIndex::WalkParts(qint64 n) { return GoodsWalkParts(n); }

void CardLineIndex::cardsWithLines(const unsigned char* block, qint64 n, int parts, std::vector<Hit>& out) const {
  // Each part's finds on cache lines of their own: the parts would wait for
  // each other's stores otherwise.
  struct alignas(64) Part {
    std::vector<Hit> hits;
  };
  std::vector<Part> found(static_cast<size_t>(parts));
  // What a part raises is raised once every part is over.
  sys::InParts(parts, [&](int p) {
    const qint64 from = n * p / parts, to = n * (p + 1) / parts;
    Part& mine = found[size_t(p)];
    constexpr qint64 kAhead = 16;
    for (qint64 k = from; k < to; ++k) {
      const unsigned char* raw = block + k * Baz::kSize;
      __builtin_prefetch(raw + kAhead * Baz::kSize + kModelOffset);
      if (const Lines lines = of(rec::getReal48(raw, kModelOffset)); !lines.empty()) mine.hits.push_back({k, lines});
    }
  });
  size_t total = 0;
  for (const Part& x : found) total += x.hits.size();
  out.clear();
  out.reserve(total);
  for (const Part& x : found) out.insert(out.end(), x.hits.begin(), x.hits.end());
}

// ---- The cards through the goods index ----

bool CardLineIndex::indexedCards(TypedFile<Baz>& baza, qint64 from, Found& out) const {
  out.clear();
  if (lines_.empty()) return true;  // no line: no card of theirs
  std::vector<IndexedCard> at;
  if (!IndexedGoodsCards(baza.path(), lines_.keys(), from, at)) return false;
  noteGoodsCardsRead(qint64(at.size()));
  const qint64 count = at.empty() ? 0 : baza.count();
  const auto forget = [&out] {
    ForgetGoodsCardIndex();
    out.clear();
    return false;
  };
  out.at.reserve(at.size());
  for (const IndexedCard& c : at) {
    if (c.at >= count) return forget();
    out.at.push_back(c.at);
  }
  // Under the lock the cards are looked at in the goods file's mapping where
  // one is kept (a list or a walk made it). None is made for them: mapping a
  // large catalogue costs more than a few reads. Else the index gives the
  // cards in file order, and each run of records one after another is one
  // read straight into the list.
  if (!at.empty() && flatStoreLockHeld())
    out.map = fs::keptMapping(baza.path(), size_t(count) * Baz::kSize, flatStoreWriteBracket());
  if (!out.map) {
    if (out.cards.size() < at.size()) out.cards.resize(at.size());
    for (size_t i = 0; i < at.size();) {
      size_t j = i + 1;
      while (j < at.size() && at[j].at == at[j - 1].at + 1) ++j;
      baza.file().readDirect(at[i].at, qint64(j - i), out.cards[i].data());
      i = j;
    }
  }
  out.lines.reserve(at.size());
  for (size_t i = 0; i < at.size(); ++i) {
    // The code read once: the index's key and the lines' both come of it.
    const int64_t key = GoodsCodeKey(out.card(i).model());
    const Lines lines = key == at[i].key ? ofKey(key) : Lines();
    if (lines.empty()) return forget();
    out.lines.push_back(lines);
  }
  return true;
}

// ---- The check's reads ----

namespace {
// The bytes a check last read the stock file whole into, kept for the
// thread's next: fresh ones each time are megabytes asked of the system.
struct WholeStock {
  std::unique_ptr<unsigned char[]> bytes;
  size_t room = 0;
};
WholeStock& keptWholeStock() {
  thread_local WholeStock k;
  return k;
}
// Gives the bytes back to the thread's kept ones where they are more room.
void keepWholeStock(std::unique_ptr<unsigned char[]>& bytes, size_t& room) {
  WholeStock& k = keptWholeStock();
  if (k.room >= room) return;
  std::swap(k.bytes, bytes);
  std::swap(k.room, room);
}
}  // namespace

CheckedStock::CheckedStock()
    : baza_(fileTable().baza),
      kcc_(KccFile::live()),
      ksMax_(globals().KSMax),
      bracket_(flatStoreWriteBracket()),
      changes_(fs::changesBegun()) {
  baza_.open();
  kcc_.open();
}

CheckedStock::~CheckedStock() { keepWholeStock(whole_, wholeRoom_); }

void CheckedStock::fresh() {
  const quint64 now = fs::changesBegun();
  if (now == changes_) return;
  // A file changed or put in place by this process since: the paths may
  // name other files now, and the records read may be old.
  baza_.close();
  kcc_.close();
  records_.clear();
  logged_.clear();
  loggedEnd_ = 0;
  loggedLast_ = -1;
  loggedInOrder_ = true;
  map_.reset();
  wholeRecords_ = 0;
  changes_ = now;
  baza_.open();
  kcc_.open();
}

TypedFile<Baz>& CheckedStock::cards() {
  fresh();
  return baza_;
}

namespace {
thread_local uint64_t g_checkedOneByOne = 0;
}  // namespace

uint64_t CheckedStock::recordsAskedOneByOne() { return g_checkedOneByOne; }

Kcc CheckedStock::stock(int account, int32_t uk) {
  ++g_checkedOneByOne;
  if (fs::changesBegun() != changes_) fresh();
  const qint64 at = kcc_.record(account, uk, ksMax_);
  Kcc k;
  // The mover looks at the same mapping or takes the same bytes whole.
  const unsigned char* stored = nullptr;
  if (map_ && at >= 0 && (at + 1) * Kcc::kSize <= qint64(map_->size()))
    stored = map_->data() + at * Kcc::kSize;
  else if (at >= 0 && at < wholeRecords_)
    stored = whole_.get() + at * Kcc::kSize;
  if (stored) {
    std::memcpy(k.data(), stored, Kcc::kSize);
  } else {
    k = kcc_.ReadKccApart(account, uk);
    records_.emplace_back(at, k);
    stored = k.data();
  }
  noteLogged(at, stored);
  return k;
}

void CheckedStock::storedStocks(std::span<const Place> places, std::vector<const Kcc*>& out) {
  out.resize(places.size());
  if (fs::changesBegun() != changes_) fresh();
  // Room for every record read apart: the places of those before stay put.
  records_.reserve(records_.size() + places.size());
  const unsigned char* held = nullptr;
  qint64 heldRecords = 0;
  if (map_) {
    held = map_->data();
    heldRecords = qint64(map_->size()) / Kcc::kSize;
  } else if (wholeRecords_ > 0) {
    held = whole_.get();
    heldRecords = wholeRecords_;
  }
  // The log's laid-out end and last record kept here for the pass, and room
  // made for all of them first.
  bool logging = logging_ && loggedInOrder_;
  qsizetype end = loggedEnd_;
  qint64 last = loggedLast_;
  unsigned char* log = nullptr;
  if (logging) {
    const qsizetype need = (end == 0 ? IntentLog::headBytes(2) : end) + qsizetype(places.size()) * kStockEntryBytes;
    if (need > logged_.size()) logged_.resize(std::max(need, std::max(logged_.capacity(), 2 * logged_.size())));
    log = reinterpret_cast<unsigned char*>(logged_.data());
  }
  // A record is only its stored bytes (alignment 1, nothing to construct).
  static_assert(alignof(Kcc) == 1 && std::is_trivially_copyable_v<Kcc>);
  size_t i = 0;
  if (logging && held)
    i = heldRunLaidOut(places.data(), places.size(), ksMax_, held, heldRecords, out.data(), log, end, last,
                       IntentLog::headBytes(2));
  for (; i < places.size(); ++i) {
    const auto [account, uk] = places[i];
    const qint64 at = kcc_.record(account, uk, ksMax_);
    const unsigned char* stored = nullptr;
    if (at >= 0 && at < heldRecords) {
      stored = held + at * Kcc::kSize;
    } else {
      records_.emplace_back(at, kcc_.ReadKccApart(account, uk));
      stored = records_.back().second.data();
    }
    out[i] = std::launder(reinterpret_cast<const Kcc*>(stored));
    if (!logging || at == last) continue;
    if (at < last) {
      // Out of record order: no log laid out ahead.
      logging = false;
      loggedInOrder_ = false;
      logged_ = QByteArray();
      end = 0;
      continue;
    }
    last = at;
    if (end == 0) end = IntentLog::headBytes(2);
    // As noteLogged lays an entry out.
    __builtin_prefetch(log + end + 1024, 1);
    layStockEntry(log, end, at, stored);
    end += kStockEntryBytes;
  }
  if (logging_ && loggedInOrder_) {
    loggedEnd_ = end;
    loggedLast_ = last;
  } else if (!loggedInOrder_) {
    loggedEnd_ = 0;
  }
}

void CheckedStock::noteLogged(qint64 at, const unsigned char* stored) {
  if (!logging_ || !loggedInOrder_ || at == loggedLast_) return;
  if (at < loggedLast_) {
    loggedInOrder_ = false;
    logged_ = QByteArray();
    loggedEnd_ = 0;
    return;
  }
  loggedLast_ = at;
  // The bytes' length grows a room at a time, the laid-out end apart: a
  // resize for each record cost more than its entry.
  if (loggedEnd_ == 0) loggedEnd_ = IntentLog::headBytes(2);
  if (loggedEnd_ + kStockEntryBytes > logged_.size())
    logged_.resize(std::max(loggedEnd_ + kStockEntryBytes, std::max(logged_.capacity(), 2 * logged_.size())));
  const qsizetype end = std::exchange(loggedEnd_, loggedEnd_ + kStockEntryBytes);
  auto* p = reinterpret_cast<unsigned char*>(logged_.data());
  // The lines a few entries on asked for ahead: each entry's store waited
  // for its line otherwise, between the check's reads elsewhere.
  __builtin_prefetch(p + end + 1024, 1);
  layStockEntry(p, end, at, stored);
}

void CheckedStock::expectStock(size_t n, bool forLog) {
  fresh();
  logging_ = logging_ || forLog;
  // Room for the log's head, these records and a header's entry and end.
  if (forLog && loggedInOrder_) logged_.reserve(IntentLog::headBytes(2) + qsizetype(n) * kStockEntryBytes + 4096);
  fs::RecordFile& f = kcc_.file().file();
  const qint64 count = f.count();
  if (map_ || wholeRecords_ > 0 || count <= 0 || qint64(n) * kMappedStockShare < count) return;
  // Only under the write lock: no other workstation writes the file while
  // the check and the posting look at these bytes.
  if (bracket_ == 0 || bracket_ != flatStoreWriteBracket()) return;
  map_ = fs::keptMapping(f.path(), size_t(count) * Kcc::kSize, bracket_);
  if (!map_) map_ = fs::mapKept(f.path(), size_t(count) * Kcc::kSize);
  if (map_) return;
  const size_t bytes = size_t(count) * Kcc::kSize;
  if (wholeRoom_ < bytes) {
    WholeStock& k = keptWholeStock();
    if (k.room >= bytes) {
      whole_ = std::move(k.bytes);
      wholeRoom_ = std::exchange(k.room, 0);
    } else {
      whole_ = std::make_unique_for_overwrite<unsigned char[]>(bytes);
      wholeRoom_ = bytes;
    }
  }
  f.readDirect(0, count, whole_.get());
  wholeRecords_ = count;
}

bool CheckedStock::handable() {
  const fs::RecordFile &baza = baza_.file(), &kcc = kcc_.file().file();
  return !spent_ && bracket_ != 0 && bracket_ == flatStoreWriteBracket() && changes_ == fs::changesBegun() &&
         baza.path() == fileTable().baza.path && kcc.path() == fileTable().b_kcc.path && baza.isOpen() &&
         kcc.isOpen() && baza.writable() && kcc.writable();
}

StockMover::StockMover(CheckedStock* checked)
    : lock_(FlatLockWrite), ksMax_(globals().KSMax), baza_(fileTable().baza), kcc_(KccFile::live()) {
  if (checked && checked->handable()) {
    baza_ = std::move(checked->baza_);
    kcc_ = std::move(checked->kcc_);
    checked_.swap(checked->records_);
    if (checked->logging_ && checked->loggedInOrder_) {
      checked->logged_.resize(checked->loggedEnd_);
      checkedLog_ = std::move(checked->logged_);
    }
    whole_ = std::move(checked->whole_);
    wholeRoom_ = std::exchange(checked->wholeRoom_, 0);
    wholeRecords_ = std::exchange(checked->wholeRecords_, 0);
    checkedChanges_ = checked->changes_;
    checked->spent_ = true;
    const auto byRecord = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (!std::is_sorted(checked_.begin(), checked_.end(), byRecord))
      std::sort(checked_.begin(), checked_.end(), byRecord);
  } else {
    baza_.open();
    kcc_.open();
  }
  bazaBytes_ = baza_.count() * Baz::kSize;
  kccBytes_ = kcc_.file().count() * Kcc::kSize;
  stockRecords_ = kccBytes_ / Kcc::kSize;
  // The stock file's bytes as they are now, where its mapping is kept; the
  // lock keeps them (a posting undone cuts the file back to this length).
  stockMap_ = fs::keptMapping(kcc_.file().path(), size_t(kccBytes_), flatStoreWriteBracket());
  std::swap(read_, keptWindow());
}

void StockMover::expectStock(size_t n) {
  stock_.reserve(n);
  // Thousands of records read a window at a time cost more than mapping the
  // file once for this and the next long postings; a few records, less.
  // The check's whole read of the file serves as well.
  if (!stockMap_ && !wholeHolds() && kccBytes_ > 0 && qint64(n) * kMappedStockShare >= stockRecords_)
    stockMap_ = fs::mapKept(kcc_.file().path(), size_t(kccBytes_));
}

bool StockMover::wholeHolds() const { return wholeRecords_ > 0 && checkedChanges_ == fs::changesBegun(); }

// ---- The log laid out ahead ----

namespace {
// A hash beside that is not wanted any more ends within this many bytes.
constexpr size_t kAheadHashStep = size_t(64) << 10;
thread_local uint64_t g_logsTakenAhead = 0;
}  // namespace

struct StockMover::AheadLog {
  int kind = 0;
  int32_t number = 0;
  int headerSize = 0;
  size_t records = 0;      // the stock records it logs (in record order)
  QByteArray bytes;        // the whole log, its header record and end left to fill in
  qsizetype hashed = 0;    // the bytes [0, hashed) hashed beside: all but the header record and end
  uint64_t hash = 0;
  std::atomic<bool> stop{false};
  std::optional<sys::Beside> hashing;
  ~AheadLog() {
    stop = true;
    hashing.reset();
  }
};

uint64_t StockMover::logsTakenAhead() { return g_logsTakenAhead; }

void StockMover::logAhead(int kind, int32_t number, int headerSize) {
  const qsizetype head = IntentLog::headBytes(2), entry = kStockEntryBytes;
  // A short log is hashed at the commit for less than the handing over.
  if (ahead_ || committed_ || !cards_.empty() || headerSize <= 0 || checkedLog_.size() - head < kHashBesideBytes)
    return;
  auto a = std::make_unique<AheadLog>();
  a->kind = kind;
  a->number = number;
  a->headerSize = headerSize;
  a->bytes = std::move(checkedLog_);
  checkedLog_ = QByteArray();
  a->records = size_t((a->bytes.size() - head) / entry);
  a->hashed = a->bytes.size();
  // The header's entry and the end after the records (in the room the check
  // kept for them), and the head before them.
  a->bytes.resize(a->hashed + 13 + headerSize + 12);
  IntentLog::layHead(reinterpret_cast<unsigned char*>(a->bytes.data()), kind, number,
                     {{kBaza, bazaBytes_}, {kKcc, kccBytes_}}, uint32_t(a->records + 1));
  a->hashing.emplace(sys::Beside::orHere([a = a.get(), p = a->bytes.constData()] {
    uint64_t h = kFnvStart;
    for (qsizetype done = 0; done < a->hashed; done += qsizetype(kAheadHashStep)) {
      if (a->stop.load(std::memory_order_relaxed)) return;
      h = Fnv1a(p + done, size_t(std::min<qsizetype>(qsizetype(kAheadHashStep), a->hashed - done)), h);
    }
    a->hash = h;
  }));
  ahead_ = std::move(a);
}

StockMover::~StockMover() {
  ahead_.reset();
  keepWholeStock(whole_, wholeRoom_);
  ReadWindow& kept = keptWindow();
  if (kept.records < read_.records) std::swap(kept, read_);
}

StockMover::ReadWindow& StockMover::keptWindow() {
  thread_local ReadWindow w;
  return w;
}

bool StockMover::checkedStock(qint64 at, Kcc& k) const {
  if (checked_.empty() || checkedChanges_ != fs::changesBegun()) return false;
  const auto it = std::lower_bound(checked_.begin(), checked_.end(), at,
                                   [](const std::pair<qint64, Kcc>& r, qint64 x) { return r.first < x; });
  if (it == checked_.end() || it->first != at) return false;
  k = it->second;
  return true;
}

Kcc StockMover::storedStock(qint64 at) {
  Kcc k;
  if (stockMap_ && at >= 0 && (at + 1) * Kcc::kSize <= qint64(stockMap_->size())) {
    std::memcpy(k.data(), stockMap_->data() + at * Kcc::kSize, Kcc::kSize);
    return k;
  }
  if (at >= 0 && at < wholeRecords_ && wholeHolds()) {
    std::memcpy(k.data(), whole_.get() + at * Kcc::kSize, Kcc::kSize);
    return k;
  }
  if (checkedStock(at, k)) return k;
  const qint64 end = readFirst_ + readCount_;
  if (at >= readFirst_ && at < end) {
    ++readUsed_;
    std::memcpy(k.data(), read_.bytes.get() + (at - readFirst_) * Kcc::kSize, Kcc::kSize);
    return k;
  }
  // A page's worth from the record on is as cheap to read as the record
  // alone. While the lines' records lie close together (a sixteenth of what
  // was read was asked for, and this one follows on), each read takes twice
  // as many, up to the file's own read-ahead.
  constexpr qint64 kPage = 4096 / Kcc::kSize, kMost = (qint64(1) << 20) / Kcc::kSize;
  const qint64 size = readCount_;
  const bool close = size > 0 && readUsed_ * 16 >= size && at >= end && at - end < size;
  const qint64 want = close ? std::min(2 * size, kMost) : kPage;
  readUsed_ = 1;
  fs::RecordFile& f = kcc_.file().file();
  if (at < 0 || at >= stockRecords_) stockRecords_ = f.count();
  if (at < 0 || at >= stockRecords_) return kcc_.file().read(at);  // raises as the file's read does
  const qint64 n = std::min(want, stockRecords_ - at);
  if (n > read_.records) {
    read_.bytes = std::make_unique_for_overwrite<unsigned char[]>(size_t(n) * Kcc::kSize);
    read_.records = n;
  }
  readFirst_ = at;
  readCount_ = 0;
  f.readDirect(at, n, read_.bytes.get());
  readCount_ = n;
  std::memcpy(k.data(), read_.bytes.get(), Kcc::kSize);
  return k;
}

namespace {
size_t slotOf(qint64 at, size_t mask) { return size_t(uint64_t(at) * 0x9E3779B97F4A7C15ull >> 32) & mask; }
thread_local uint64_t g_stockTableProbes = 0, g_stockLookups = 0, g_stockInPasses = 0;
}  // namespace

uint64_t StockMover::stockTableProbes() { return g_stockTableProbes; }
uint64_t StockMover::stockLookups() { return g_stockLookups; }
uint64_t StockMover::stockAskedInPasses() { return g_stockInPasses; }

static_assert(std::is_trivially_copyable_v<Kcc> && std::is_trivially_destructible_v<Kcc>,
              "a change is put in its cell whole and never destroyed");

struct StockMover::StockChanges::Kept {
  std::vector<std::unique_ptr<Cell[]>> blocks;
  std::vector<uint32_t> table;
};

StockMover::StockChanges::Kept& StockMover::StockChanges::kept() {
  thread_local Kept k;
  return k;
}

StockMover::StockChanges::StockChanges() {
  Kept& k = kept();
  blocks_.swap(k.blocks);
  slots_.swap(k.table);
  slots_.clear();  // its room alone
}

StockMover::StockChanges::~StockChanges() {
  Kept& k = kept();
  if (k.blocks.size() < blocks_.size()) k.blocks.swap(blocks_);
  if (k.table.capacity() < slots_.capacity()) k.table.swap(slots_);
}

StockMover::StockChange* StockMover::StockChanges::findApart(qint64 at) const {
  if (size_ == 0) return nullptr;
  if (slots_.empty()) {
    // No table yet: the changes lie in record order. A record past the last
    // is new; the last two are the ones a card's next side asks for again.
    StockChange& last = (*this)[size_ - 1];
    if (at >= last.at) return at == last.at ? &last : nullptr;
    if (size_ > 1 && (*this)[size_ - 2].at == at) return &(*this)[size_ - 2];
    size_t lo = 0, hi = size_ - 1;
    while (lo < hi) {
      const size_t mid = lo + (hi - lo) / 2;
      if ((*this)[mid].at < at)
        lo = mid + 1;
      else
        hi = mid;
    }
    return (*this)[lo].at == at ? &(*this)[lo] : nullptr;
  }
  const size_t mask = slots_.size() - 1;
  for (size_t s = slotOf(at, mask);; s = (s + 1) & mask) {
    ++g_stockTableProbes;
    if (slots_[s] == 0) return nullptr;
    StockChange& c = (*this)[slots_[s] - 1];
    if (c.at == at) return &c;
  }
}

size_t StockMover::StockChanges::addRun(std::span<const CheckedStock::Place> places, int ksMax,
                                       const unsigned char* held, qint64 records, Kcc** out) {
  if (!slots_.empty() || !held) return 0;
  StockChange* last = size_ == 0 ? nullptr : &(*this)[size_ - 1];
  size_t i = 0;
  for (; i < places.size(); ++i) {
    const auto [account, uk] = places[i];
    // The places KccFile::record refuses go one at a time, to be refused.
    if (account < 0 || account > ksMax || uk < 0) break;
    const qint64 at = qint64(uk) + account;
    if (last && at == last->at) {
      out[i] = &last->after;
      continue;
    }
    if ((last && at < last->at) || at >= records) break;
    if (size_ == blocks_.size() * kBlock) blocks_.push_back(std::make_unique_for_overwrite<Cell[]>(kBlock));
    last = ::new (&blocks_[size_ >> kBlockBits][size_ & (kBlock - 1)]) StockChange;
    last->at = at;
    std::memcpy(last->before.data(), held + at * Kcc::kSize, Kcc::kSize);
    std::memcpy(last->after.data(), held + at * Kcc::kSize, Kcc::kSize);
    ++size_;
    out[i] = &last->after;
  }
  return i;
}

void StockMover::StockChanges::reserve(size_t n) {
  want_ = std::max(want_, n);
  if (slots_.empty()) return;  // made when the records first come out of order
  size_t room = 64;
  while (room < 2 * n) room *= 2;
  if (room > slots_.size()) rehash(room);
}

void StockMover::StockChanges::rehash(size_t room) {
  // At most half full: a miss ends within a slot or two.
  slots_.assign(room, 0);
  const size_t mask = slots_.size() - 1;
  for (size_t i = 0; i < size_; ++i) {
    size_t s = slotOf((*this)[i].at, mask);
    while (slots_[s] != 0) {
      ++g_stockTableProbes;
      s = (s + 1) & mask;
    }
    slots_[s] = uint32_t(i + 1);
  }
}

StockMover::StockChange& StockMover::StockChanges::addApart(qint64 at, const unsigned char* bytes) {
  // While the records come in record order (a document's lines met in file
  // order), find() needs no table: it is made once one comes out of order.
  const bool inOrder = slots_.empty() && (size_ == 0 || at > (*this)[size_ - 1].at);
  if (!inOrder) {
    if (slots_.empty()) {
      size_t room = 64;
      while (room < 2 * std::max(size_ + 1, want_)) room *= 2;
      rehash(room);
    } else if (2 * (size_ + 1) > slots_.size()) {
      grow();
    }
  }
  if (size_ == blocks_.size() * kBlock) blocks_.push_back(std::make_unique_for_overwrite<Cell[]>(kBlock));
  StockChange& c = *::new (&blocks_[size_ >> kBlockBits][size_ & (kBlock - 1)]) StockChange;
  c.at = at;
  std::memcpy(c.before.data(), bytes, Kcc::kSize);
  std::memcpy(c.after.data(), bytes, Kcc::kSize);
  ++size_;
  if (inOrder) return c;
  const size_t mask = slots_.size() - 1;
  size_t s = slotOf(at, mask);
  while (slots_[s] != 0) {
    ++g_stockTableProbes;
    s = (s + 1) & mask;
  }
  ++g_stockTableProbes;
  slots_[s] = uint32_t(size_);
  return c;
}

std::pair<const unsigned char*, qint64> StockMover::heldStock() const {
  if (stockMap_) return {stockMap_->data(), qint64(stockMap_->size()) / Kcc::kSize};
  if (wholeHolds()) return {whole_.get(), wholeRecords_};
  return {nullptr, 0};
}

StockMover::StockChange& StockMover::changeAt(qint64 at, const unsigned char* held, qint64 heldRecords) {
  if (StockChange* c = stock_.find(at)) return *c;
  // Where the stock file's mapping or the check's whole read of it holds the
  // record, its bytes go straight into the change: a long posting takes
  // thousands, each copied twice more on its way otherwise.
  if (at >= 0 && at < heldRecords) return stock_.add(at, held + at * Kcc::kSize);
  return stock_.add(at, storedStock(at));
}

Kcc& StockMover::stock(int account, int32_t uk) {
  ++g_stockLookups;
  const auto [held, records] = heldStock();
  return changeAt(kcc_.record(account, uk, ksMax_), held, records).after;
}

void StockMover::stocks(std::span<const CheckedStock::Place> places, std::vector<Kcc*>& out) {
  g_stockInPasses += places.size();
  out.resize(places.size());
  // Nothing changes the file's bytes at hand while the records are found.
  const auto [held, records] = heldStock();
  for (size_t i = stock_.addRun(places, ksMax_, held, records, out.data()); i < places.size(); ++i)
    out[i] = &changeAt(kcc_.record(places[i].account, places[i].uk, ksMax_), held, records).after;
}

void StockMover::addAmount(Kcc& k, const LineAmount& a, int sign) {
  // A line of no containers leaves the stored counts as they are: most
  // lines have none, and a long posting adds thousands.
  if ((a.box1 | a.box2 | a.box3) == 0) {
    k.setKol(k.kol() + sign * a.kol);
    return;
  }
  // The container counts are worked out before the record changes: a count
  // that does not fit leaves it as it was.
  const int32_t b1 = storedBoxCount(int64_t(k.box1()) + int64_t(sign) * a.box1);
  const int32_t b2 = storedBoxCount(int64_t(k.box2()) + int64_t(sign) * a.box2);
  const int32_t b3 = storedBoxCount(int64_t(k.box3()) + int64_t(sign) * a.box3);
  k.setKol(k.kol() + sign * a.kol);
  k.setBox1(b1);
  k.setBox2(b2);
  k.setBox3(b3);
}

Kcc& StockMover::applyLine(int account, const Baz& card, const Prihod_2& t, int sign) {
  Kcc& k = stock(account, card.uk());
  addAmount(k, LineAmount::of(t), sign);
  return k;
}

Kcc& StockMover::applyReserve(int account, const Baz& card, const Prihod_2& t, int sign) {
  Kcc& k = stock(account, card.uk());
  const int32_t b1 = storedBoxCount(int64_t(k.r_box1()) + int64_t(sign) * t.box1());
  const int32_t b2 = storedBoxCount(int64_t(k.r_box2()) + int64_t(sign) * t.box2());
  const int32_t b3 = storedBoxCount(int64_t(k.r_box3()) + int64_t(sign) * t.box3());
  k.setR_kol(k.r_kol() + sign * t.kol());
  k.setR_box1(b1);
  k.setR_box2(b2);
  k.setR_box3(b3);
  return k;
}

void StockMover::setCard(qint64 at, const Baz& card) {
  auto it = cards_.find(at);
  if (it == cards_.end()) {
    const Baz before = baza_.read(at);
    it = cards_.emplace(at, CardChange{before, before}).first;
  }
  it->second.after = card;
}

std::map<qint64, Kcc> StockMover::changedStock() const {
  std::map<qint64, Kcc> out;
  for (size_t i = 0; i < stock_.size(); ++i) out.emplace(stock_[i].at, stock_[i].after);
  return out;
}

void StockMover::commitBytes(int kind, int32_t number, const StoreFile* headers, qint64 pos, const QByteArray& header) {
  if (committed_) throw std::logic_error("a stock mover committed twice");
  // Looked at before the commit's own writes: the records it fills in
  // from the check's bytes are those it does not write.
  const qint64 wholeRecords = wholeHolds() ? wholeRecords_ : 0;
  // Those bytes take the changed records below: never the stored stock
  // again, even for a commit tried once more after this one failed.
  wholeRecords_ = 0;
  IntentLog log;
  log.kind = kind;
  log.number = number;
  log.appended = {{kBaza, bazaBytes_}, {kKcc, kccBytes_}};
  auto bytesOf = [](const auto& r) { return reinterpret_cast<const char*>(r.data()); };
  for (const auto& [at, c] : cards_)
    if (!(c.before == c.after)) log.records.push_back({kBaza, at, bytesOf(c.before), Baz::kSize});
  // The changed stock records in record order: the log and the writes go
  // through the file front to back. The list is the thread's kept one while
  // no other commit holds it: a long posting's is a quarter megabyte.
  KeptChanges kept;
  std::vector<LoggedStock>& changed = kept.list;
  changed.reserve(stock_.size());
  for (size_t i = 0; i < stock_.size(); ++i) {
    const StockChange& c = stock_[i];
    if (!(c.before == c.after)) changed.push_back({c.at, bytesOf(c.before), bytesOf(c.after)});
  }
  // A document's lines met in file order ask for their records in order.
  const auto byRecord = [](const LoggedStock& a, const LoggedStock& b) { return a.pos < b.pos; };
  if (!std::is_sorted(changed.begin(), changed.end(), byRecord)) std::sort(changed.begin(), changed.end(), byRecord);
  log.stockAt = log.records.size();
  log.stock = changed;
  fs::RecordFile hf;
  QByteArray old;  // the header's stored bytes, in the log to the end
  if (headers) {
    hf.bind(headers->path, static_cast<int>(header.size()));
    hf.open(fs::RecordFile::ReadWrite);
    old = QByteArray(header.size(), '\0');
    hf.read(pos, old.data());
    log.records.push_back({logFileOf(headers), pos, old.constData(), static_cast<int>(old.size())});
  }
  // The cards made before this (by the checks, or under the mover) are the
  // old state the log goes back to: on disk before the log. A file with
  // nothing unsynced costs no write here.
  // Changed records a little apart (the blocks of the new batches a
  // revaluation made lie one after another at the end of the file) go in
  // one write of the stretch from the first to the last, read first: the
  // records between are written back as they are, so the file comes out
  // byte for byte as writes of the records alone leave it, and nothing else
  // writes the stock under the write lock meanwhile.
  struct Stretch {
    qint64 first, end;  // records [first, end)
    size_t from, to;    // changed[from, to)
  };
  std::vector<Stretch> stretches;
  for (size_t i = 0; i < changed.size();) {
    const qint64 first = changed[i].pos;
    qint64 end = first + 1;
    size_t j = i + 1;
    while (j < changed.size() && changed[j].pos - end <= kMergeGapRecords &&
           changed[j].pos + 1 - first <= kMergeSpanRecords)
      end = changed[j++].pos + 1;
    stretches.push_back({first, end, i, j});
    i = j;
  }
  fs::RecordFile& f = kcc_.file().file();
  // The records between are copied from the stock file's mapping where one
  // is kept and holds them, else read.
  const auto fill = [&](const Stretch& r, unsigned char* out) {
    if (r.end - r.first > qint64(r.to - r.from)) {
      if (stockMap_ && r.end * Kcc::kSize <= qint64(stockMap_->size()))
        std::memcpy(out, stockMap_->data() + r.first * Kcc::kSize, size_t(r.end - r.first) * Kcc::kSize);
      else if (r.end <= wholeRecords)
        std::memcpy(out, whole_.get() + r.first * Kcc::kSize, size_t(r.end - r.first) * Kcc::kSize);
      else
        f.readDirect(r.first, r.end - r.first, out);
    }
    for (size_t k = r.from; k < r.to; ++k)
      std::memcpy(out + (changed[k].pos - r.first) * Kcc::kSize, changed[k].after, Kcc::kSize);
  };
  // Where the check read the stock file whole into the mover's own bytes (a
  // share, where it is not mapped), a stretch is written from there, its
  // changed records put in place first: a copy of it elsewhere cost as much
  // as its write. Nothing reads those bytes after the commit begins.
  const auto inWhole = [&](const Stretch& r) {
    return !(stockMap_ && r.end * Kcc::kSize <= qint64(stockMap_->size())) && r.end <= wholeRecords;
  };
  const auto putInWhole = [&](const Stretch& r) {
    for (size_t k = r.from; k < r.to; ++k)
      std::memcpy(whole_.get() + changed[k].pos * Kcc::kSize, changed[k].after, Kcc::kSize);
  };
  const auto stretchBytes = [](const Stretch& r) { return size_t(r.end - r.first) * Kcc::kSize; };
  // The first stretches, made ready before the log is written; kept
  // unzeroed, as each of their bytes is read or copied in.
  size_t readyCount = 0, readyBytes = 0;
  for (; readyCount < stretches.size(); ++readyCount) {
    const Stretch& r = stretches[readyCount];
    if (inWhole(r)) continue;
    if (readyBytes + stretchBytes(r) > kReadyStockBytes) break;
    readyBytes += stretchBytes(r);
  }
  std::unique_ptr<unsigned char[]> ready;
  // The log laid out ahead, where it is the one laid out here: the same
  // kind and number, no card, the stock records changed the ones it holds
  // with the same old bytes, and the header last. Else its hash is let go.
  std::unique_ptr<AheadLog> ahead = std::move(ahead_);
  bool takeAhead = ahead && headers && ahead->kind == kind && ahead->number == number &&
                   ahead->headerSize == header.size() && log.stockAt == 0 && log.records.size() == 1 &&
                   ahead->records == changed.size();
  if (takeAhead) {
    const auto* entry = reinterpret_cast<const unsigned char*>(ahead->bytes.constData()) + IntentLog::headBytes(2);
    for (size_t i = 0; i < changed.size() && takeAhead; ++i, entry += kStockEntryBytes)
      takeAhead = rec::getI64(entry, 1) == changed[i].pos && std::memcmp(entry + 13, changed[i].before, Kcc::kSize) == 0;
  }
  if (!takeAhead) ahead.reset();
  QByteArray ownLog;
  if (takeAhead) {
    // The header's entry and the end mark after what is being hashed.
    auto* p = reinterpret_cast<unsigned char*>(ahead->bytes.data());
    const int end = IntentLog::layRecord(p, int(ahead->hashed), log.records.back());
    rec::setI32(p, end, static_cast<int32_t>(kEndMark));
  } else {
    ownLog = log.unsealedBytes();
  }
  QByteArray& logBytes = takeAhead ? ahead->bytes : ownLog;
  fs::RecordFile logFile;
  bool logMade = false;
  uint64_t logHash = 0;
  {
    std::optional<sys::Beside> hashing;
    if (takeAhead) {
      // Its hash goes on beside from where it is.
    } else if (logBytes.size() >= kHashBesideBytes)
      hashing.emplace(
          sys::Beside::orHere([&logHash, b = logBytes.constData(), n = logBytes.size()] { logHash = IntentLog::hashOf(b, n); }));
    else
      logHash = IntentLog::hashOf(logBytes.constData(), logBytes.size());
    baza_.file().syncData();
    kcc_.file().file().syncData();
    for (const StoreFile* lines : restsOn_) {
      fs::RecordFile rf(lines->path, 1);
      if (rf.tryOpen(fs::RecordFile::ReadOnly)) rf.syncData();
    }
    if (readyBytes > 0) ready = std::make_unique_for_overwrite<unsigned char[]>(readyBytes);
    for (size_t r = 0, at = 0; r < readyCount; ++r) {
      if (inWhole(stretches[r])) {
        putInWhole(stretches[r]);
        continue;
      }
      fill(stretches[r], ready.get() + at);
      at += stretchBytes(stretches[r]);
    }
    // After the syncs above: what the log goes back to is on disk first.
    logMade = writeLogBody(logFile, logBytes);
    if (hashing) hashing->join();
    if (takeAhead) {
      ahead->hashing->join();
      logHash = Fnv1a(logBytes.constData() + ahead->hashed, size_t(logBytes.size() - 8 - ahead->hashed), ahead->hash);
      ++g_logsTakenAhead;
    }
  }
  PostingGuardFile guard;
  sealLog(logFile, logBytes, logHash, logMade);
  guard.set(kind, number);
  try {
    bool cardsWritten = baza_.count() * Baz::kSize != bazaBytes_;
    for (const auto& [at, c] : cards_)
      if (!(c.before == c.after)) {
        baza_.write(at, c.after);
        cardsWritten = true;
      }
    // Changed records that lie side by side (the two accounts of one card's
    // block) go in one write; each of them is in the log all the same.
    // Every few writes, the system is told to start writing the stock
    // written since to disk. Each record lands in a page-cache folio of its
    // own (a card's block lies megabytes from the next one's), and writing a
    // folio back walks the same bookkeeping its write just went through:
    // done while that is still in the processor's cache, it costs a fraction
    // of what the sync at the end pays for it cold. This moves nothing in
    // the order of what reaches the disk: the log is synced before the first
    // write, and the sync below still waits for every one of them.
    // A stretch past the ready ones is gathered here before its write.
    std::unique_ptr<unsigned char[]> run;
    size_t runCap = 0, readyAt = 0;
    qint64 batchAt = 0;
    int runsUnstarted = 0;
    const qint64 stockLength = changed.empty() ? 0 : f.count();
    for (size_t r = 0; r < stretches.size(); ++r) {
      const Stretch& x = stretches[r];
      const qint64 n = x.end - x.first;
      const unsigned char* bytes;
      if (inWhole(x)) {
        if (r >= readyCount) putInWhole(x);
        bytes = whole_.get() + x.first * Kcc::kSize;
      } else if (r < readyCount) {
        bytes = ready.get() + readyAt;
        readyAt += size_t(n) * Kcc::kSize;
      } else {
        if (size_t(n) * Kcc::kSize > runCap) {
          runCap = size_t(n) * Kcc::kSize;
          run = std::make_unique_for_overwrite<unsigned char[]>(runCap);
        }
        fill(x, run.get());
        bytes = run.get();
      }
      f.writeManyWithin(stockLength, x.first, n, bytes);
      if (runsUnstarted++ == 0) batchAt = x.first;
      if (runsUnstarted == kRunsPerWriteback) {
        f.startWriteback(batchAt, x.end - batchAt);
        runsUnstarted = 0;
      }
    }
    if (headers) hf.write(pos, header.constData());
    // Every file written or appended to is on disk before the log goes.
    if (cardsWritten) baza_.file().syncData();
    if (!changed.empty() || kcc_.file().count() * Kcc::kSize != kccBytes_) kcc_.file().file().syncData();
    if (headers) hf.syncData();
  } catch (...) {
    // What was written goes back at once; when even that fails, the guard
    // and the log stay for the next workstation to take the lock, and the
    // write's own error is the one reported.
    try {
      putBack(log);
      guard.clear();
      clearLog(logFile);
    } catch (...) {
    }
    throw;
  }
  guard.clear();
  clearLog(logFile);
  committed_ = true;
}

// ---- Recovery ----

bool postingLogPending() {
  const QString& p = logPath();
  if (p.isEmpty()) return false;
  struct stat st;
  if (::stat(QFile::encodeName(p).constData(), &st) == 0 && st.st_size > 0) return true;
  // The stock file's length by its path, as it is looked at in every
  // bracket; where that finds something missing, or cannot tell, the file
  // is opened as it is to be mended.
  const QString& stock = fileTable().b_kcc.path;
  if (::stat(QFile::encodeName(stock).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
      missingStockRecords(qint64(st.st_size) / Kcc::kSize) == 0)
    return false;
  fs::RecordFile kcc(stock, Kcc::kSize);
  return kcc.tryOpen(fs::RecordFile::ReadOnly) && missingStockRecords(kcc.count()) > 0;
}

void finishPostingLog() {
  QByteArray bytes;
  {
    QFile f(logPath());
    if (f.open(QIODevice::ReadOnly)) bytes = f.readAll();
  }
  IntentLog log;
  // A whole log is a posting that did not end: its clearing is the last
  // thing a posting does. Its old records go back whether the posting was
  // cut before its first write, in the middle or after its last one (the
  // guard is not synced, so it cannot tell these apart after a power cut).
  // A log cut while it was written was never acted on.
  if (!bytes.isEmpty()) {
    if (log.parse(bytes)) {
      putBack(log);
      try {
        LogStoreEvent(trigerEventCode(log.kind), log.number, 0, 0);
      } catch (const std::exception&) {
        // the event log is a notice; the store is whole again either way
      }
      ClearTriger();
    }
    clearLog();
  }
  fs::RecordFile kcc(fileTable().b_kcc.path, Kcc::kSize);
  if (!kcc.tryOpen(fs::RecordFile::ReadOnly) || missingStockRecords(kcc.count()) == 0) return;
  // Raises when it cannot be written, rather than leave the lock to find it
  // pending again.
  kcc.open(fs::RecordFile::ReadWrite);
  const qint64 add = missingStockRecords(kcc.count());
  const std::vector<Kcc> zero(static_cast<size_t>(add));
  kcc.writeMany(kcc.count(), add, zero.data());
  kcc.syncData();
}

}  // namespace lmw
