#include "store/StockMover.h"

#include <QFile>
#include <QFileInfo>
#include <limits>
#include <stdexcept>

#include "base/Globals.h"

#include "platform/fs/IoError.h"
#include "platform/fs/RecordFile.h"
#include "store/lock/PostingGuard.h"
#include "store/RecordFields.h"

namespace lmw {

namespace {

// The intent log, in bytes (little-endian):
//   "LMWI" u32 version=1, i32 kind, i32 number,
//   u32 n, n x { u8 file, i64 old length in bytes }        files appended to
//   u32 m, m x { u8 file, i64 record, u32 size, bytes }    old records
//   u32 end mark, u64 FNV-1a of everything before it.
// Files are named by their place in kLogFiles, never by path: another
// workstation may see the data folder under another path.
constexpr uint32_t kMagic = 0x494D574C;  // "LMWI"
constexpr uint32_t kVersion = 1;
constexpr uint32_t kEndMark = 0x21444E45;  // "END!"

using FileRef = StoreFile FileTable::*;
const FileRef kLogFiles[] = {&FileTable::baza, &FileTable::b_kcc, &FileTable::nz_a,    &FileTable::pz_a,
                             &FileTable::az_a, &FileTable::vz_a,  &FileTable::wz_a,    &FileTable::nz_food,
                             &FileTable::nz_it, &FileTable::pz_arh};
constexpr uint8_t kBaza = 0, kKcc = 1;

uint8_t logFileOf(const StoreFile* f) {
  for (size_t i = 0; i < std::size(kLogFiles); ++i)
    if (&(fileTable().*kLogFiles[i]) == f) return static_cast<uint8_t>(i);
  throw std::logic_error("a posting's header file outside the intent log's files");
}

uint64_t fnv1a(const char* p, size_t n) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < n; ++i) {
    h ^= static_cast<unsigned char>(p[i]);
    h *= 1099511628211ull;
  }
  return h;
}

void put32(QByteArray& b, uint32_t v) {
  unsigned char x[4];
  rec::setI32(x, 0, static_cast<int32_t>(v));
  b.append(reinterpret_cast<const char*>(x), 4);
}
void put64(QByteArray& b, uint64_t v) {
  unsigned char x[8];
  rec::setI64(x, 0, static_cast<int64_t>(v));
  b.append(reinterpret_cast<const char*>(x), 8);
}

struct LogRecord {
  uint8_t file;
  qint64 pos;
  QByteArray bytes;
};
struct IntentLog {
  int32_t kind = 0, number = 0;
  std::vector<std::pair<uint8_t, qint64>> appended;
  std::vector<LogRecord> records;

  QByteArray bytes() const {
    QByteArray b;
    qsizetype size = 40 + 9 * qsizetype(appended.size());
    for (const LogRecord& r : records) size += 13 + r.bytes.size();
    b.reserve(size);
    put32(b, kMagic);
    put32(b, kVersion);
    put32(b, static_cast<uint32_t>(kind));
    put32(b, static_cast<uint32_t>(number));
    put32(b, static_cast<uint32_t>(appended.size()));
    for (const auto& [file, length] : appended) {
      b.append(static_cast<char>(file));
      put64(b, static_cast<uint64_t>(length));
    }
    put32(b, static_cast<uint32_t>(records.size()));
    for (const LogRecord& r : records) {
      b.append(static_cast<char>(r.file));
      put64(b, static_cast<uint64_t>(r.pos));
      put32(b, static_cast<uint32_t>(r.bytes.size()));
      b.append(r.bytes);
    }
    put32(b, kEndMark);
    put64(b, fnv1a(b.constData(), static_cast<size_t>(b.size())));
    return b;
  }

  // False for anything but a whole log: one cut while it was written was
  // never acted on.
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
    if (static_cast<uint64_t>(rec::getI64(p, static_cast<int>(body + 4))) !=
        fnv1a(b.constData(), static_cast<size_t>(body + 4)))
      return false;
    if (u32() != kMagic || u32() != kVersion) return false;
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
      records.push_back({file, pos, b.mid(static_cast<int>(at), static_cast<int>(size))});
      at += size;
    }
    return at == body;
  }
};

const QString& logPath() { return fileTable().trigerjrn.path; }

// No fsync: the log guards against a workstation killed or cut off while it
// posts, and what it wrote before that is in the system's cache for the next
// one to read. Against a power cut it would guard nothing, since the tables
// it protects are not synced either, and a sync per posting costs more than
// the posting of a short document.
void writeLog(const QByteArray& bytes) {
  fs::RecordFile f(logPath(), 1);
  if (!f.tryOpen(fs::RecordFile::ReadWrite)) f.rewrite();
  f.truncate(0);
  f.writeMany(0, bytes.size(), bytes.constData());
}

void clearLog() {
  fs::RecordFile f(logPath(), 1);
  if (f.tryOpen(fs::RecordFile::ReadWrite)) f.truncate(0);
}

std::pair<int32_t, int32_t> readGuard() {
  TypedFile<StoreInt32> g(fileTable().triger);
  if (!g.tryOpen() || g.count() < 2) return {0, 0};
  return {g.read(0).value(), g.read(1).value()};
}

// Puts the logged records back and cuts the appended files to their old
// length. Records past an old length lie in what is cut off anyway.
void putBack(const IntentLog& log) {
  std::map<uint8_t, qint64> oldLength(log.appended.begin(), log.appended.end());
  for (const LogRecord& r : log.records) {
    const StoreFile& sf = fileTable().*kLogFiles[r.file];
    fs::RecordFile f(sf.path, static_cast<int>(r.bytes.size()));
    f.open(fs::RecordFile::ReadWrite);
    auto cut = oldLength.find(r.file);
    if (cut != oldLength.end() && (r.pos + 1) * r.bytes.size() > cut->second) continue;
    if (r.pos >= f.count()) continue;
    f.write(r.pos, r.bytes.constData());
  }
  for (const auto& [file, length] : log.appended) {
    fs::RecordFile f((fileTable().*kLogFiles[file]).path, 1);
    f.open(fs::RecordFile::ReadWrite);
    if (f.count() > length) f.truncate(length);
  }
}

}  // namespace

// ---- The mover ----

StockMover::StockMover() : lock_(FlatLockWrite), baza_(fileTable().baza), kcc_(KccFile::live()) {
  baza_.open();
  kcc_.open();
  bazaBytes_ = baza_.count() * Baz::kSize;
  kccBytes_ = kcc_.file().count() * Kcc::kSize;
}

StockMover::~StockMover() = default;

Kcc& StockMover::stock(int account, int32_t uk) {
  const qint64 at = kcc_.record(account, uk);
  auto it = stock_.find(at);
  if (it == stock_.end()) {
    const Kcc k = kcc_.file().read(at);
    it = stock_.emplace(at, StockChange{k, k}).first;
  }
  return it->second.after;
}

Kcc& StockMover::applyLine(int account, const Baz& card, const Prihod_2& t, int sign) {
  Kcc& k = stock(account, card.uk());
  // The container counts are worked out before the record changes: a count
  // that does not fit leaves it as it was.
  const int32_t b1 = storedBoxCount(int64_t(k.box1()) + int64_t(sign) * t.box1());
  const int32_t b2 = storedBoxCount(int64_t(k.box2()) + int64_t(sign) * t.box2());
  const int32_t b3 = storedBoxCount(int64_t(k.box3()) + int64_t(sign) * t.box3());
  k.setKol(k.kol() + sign * t.kol());
  k.setBox1(b1);
  k.setBox2(b2);
  k.setBox3(b3);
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
  for (const auto& [at, c] : stock_) out.emplace(at, c.after);
  return out;
}

void StockMover::commitBytes(int kind, int32_t number, const StoreFile* headers, qint64 pos, const QByteArray& header) {
  if (committed_) throw std::logic_error("a stock mover committed twice");
  IntentLog log;
  log.kind = kind;
  log.number = number;
  log.appended = {{kBaza, bazaBytes_}, {kKcc, kccBytes_}};
  auto asBytes = [](const auto& r) { return QByteArray(reinterpret_cast<const char*>(r.data()), r.kSize); };
  for (const auto& [at, c] : cards_)
    if (!(c.before == c.after)) log.records.push_back({kBaza, at, asBytes(c.before)});
  // The changed stock records in record order: the log and the writes go
  // through the file front to back.
  std::vector<std::pair<qint64, const StockChange*>> changed;
  changed.reserve(stock_.size());
  for (const auto& [at, c] : stock_)
    if (!(c.before == c.after)) changed.emplace_back(at, &c);
  std::sort(changed.begin(), changed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  log.records.reserve(log.records.size() + changed.size() + 1);
  for (const auto& [at, c] : changed) log.records.push_back({kKcc, at, asBytes(c->before)});
  fs::RecordFile hf;
  if (headers) {
    hf.bind(headers->path, static_cast<int>(header.size()));
    hf.open(fs::RecordFile::ReadWrite);
    QByteArray old(header.size(), '\0');
    hf.read(pos, old.data());
    log.records.push_back({logFileOf(headers), pos, old});
  }
  writeLog(log.bytes());
  SetTriger(kind, number);
  try {
    for (const auto& [at, c] : cards_)
      if (!(c.before == c.after)) baza_.write(at, c.after);
    // Changed records that lie side by side (the two accounts of one card's
    // block) go in one write; each of them is in the log all the same.
    std::vector<unsigned char> run;
    qint64 runAt = 0;
    const auto flush = [&] {
      if (!run.empty()) kcc_.file().file().writeMany(runAt, qint64(run.size() / Kcc::kSize), run.data());
      run.clear();
    };
    for (const auto& [at, c] : changed) {
      if (!run.empty() && at != runAt + qint64(run.size() / Kcc::kSize)) flush();
      if (run.empty()) runAt = at;
      run.insert(run.end(), c->after.data(), c->after.data() + Kcc::kSize);
    }
    flush();
    if (headers) hf.write(pos, header.constData());
  } catch (...) {
    // What was written goes back at once; when even that fails, the guard
    // and the log stay for the next workstation to take the lock, and the
    // write's own error is the one reported.
    try {
      putBack(log);
      ClearTriger();
      clearLog();
    } catch (...) {
    }
    throw;
  }
  ClearTriger();
  clearLog();
  committed_ = true;
}

// ---- Recovery ----

bool postingLogPending() {
  const QString& p = logPath();
  if (p.isEmpty()) return false;
  const QFileInfo fi(p);
  return fi.exists() && fi.size() > 0;
}

void finishPostingLog() {
  QByteArray bytes;
  {
    QFile f(logPath());
    if (!f.open(QIODevice::ReadOnly)) return;
    bytes = f.readAll();
  }
  IntentLog log;
  if (log.parse(bytes)) {
    const auto [kind, number] = readGuard();
    // The guard set to the log's posting: it was cut between its first and
    // its last write. Else the log was cut before the guard was set (nothing
    // was written), or the posting ended and only the log's clearing was cut.
    if ((kind != 0 || number != 0) && kind == log.kind && number == log.number) {
      putBack(log);
      try {
        LogStoreEvent(trigerEventCode(kind), number, 0, 0);
      } catch (const std::exception&) {
        // the event log is a notice; the store is whole again either way
      }
      ClearTriger();
    }
  }
  clearLog();
}

}  // namespace lmw
