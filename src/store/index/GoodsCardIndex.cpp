#include "store/index/GoodsCardIndex.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <mutex>
#include <random>
#include <thread>

#include "base/records/RecordBytes.h"
#include "platform/fs/IoError.h"
#include "platform/fs/MappedFile.h"
#include "platform/fs/RecordFile.h"
#include "platform/fs/WriteSteps.h"
#include "platform/sys/KeptThreads.h"
#include "store/FileTable.h"
#include "store/records/RecordsGoods.h"
#include "store/lock/FlatStoreLock.h"
#include "platform/sys/Cores.h"

namespace lmw {

// Named, not anonymous: the store's files are compiled together in batches.
namespace goods_card_index {

constexpr int kModelOffset = 4;  // Baz::model
constexpr uint32_t kNone = 0xFFFFFFFFu, kUnused = 0xFFFFFFFEu;
constexpr qint64 kMostCards = 0xFFFFFF00;

std::atomic<uint64_t> g_cardsRead{0}, g_indexWalks{0}, g_bytesRead{0};

int64_t keyAt(const unsigned char* card) { return GoodsCodeKey(rec::getReal48(card, kModelOffset)); }

// Record numbers by key: an open-addressed table of each key's first and
// last card, the cards of a key chained both ways in file order.
class CodeIndex {
 public:
  CodeIndex() { reset(0); }
  void reset(qint64 cards) {
    keys_.clear();
    next_.clear();
    prev_.clear();
    keys_.reserve(size_t(cards));
    next_.reserve(size_t(cards));
    prev_.reserve(size_t(cards));
    sizeSlots(cards);
  }
  qint64 count() const { return qint64(keys_.size()); }
  int64_t keyOf(uint32_t at) const { return keys_[at]; }

  // The cards of a file, by their keys in file order.
  void assign(std::vector<int64_t> keys) {
    sizeSlots(qint64(keys.size()));
    keys_ = std::move(keys);
    next_.assign(keys_.size(), kNone);
    prev_.assign(keys_.size(), kNone);
    for (size_t at = 0; at < keys_.size(); ++at) chainLast(uint32_t(at));
  }
  // The card after the last.
  void append(int64_t key) {
    keys_.push_back(key);
    next_.push_back(kNone);
    prev_.push_back(kNone);
    chainLast(uint32_t(keys_.size() - 1));
  }
  // Card `at` (below count()) now of key.
  void change(uint32_t at, int64_t key) {
    if (keys_[at] == key) return;
    unlink(at);
    keys_[at] = key;
    Slot& s = slot(key);
    // After the last of its key before it, in file order.
    uint32_t after = s.last;
    while (after != kNone && after > at) after = prev_[after];
    prev_[at] = after;
    next_[at] = after == kNone ? s.first : next_[after];
    if (after == kNone)
      s.first = at;
    else
      next_[after] = at;
    if (next_[at] == kNone)
      s.last = at;
    else
      prev_[next_[at]] = at;
  }
  template <class F>
  void each(int64_t key, F f) const {
    const Slot* s = find(key);
    if (!s) return;
    for (uint32_t at = s->first; at != kNone; at = next_[at]) f(at);
  }

 private:
  // Room for the keys of `cards` cards, none held.
  void sizeSlots(qint64 cards) {
    size_t cap = 1024;
    while (cap < size_t(cards) * 2) cap *= 2;
    slots_.assign(cap, Slot{});
    used_ = 0;
  }
  // Card `at`, the last of the file so far, chained after its key's last.
  void chainLast(uint32_t at) {
    Slot& s = slot(keys_[at]);
    if (s.last == kNone) {
      s.first = s.last = at;
    } else {
      next_[s.last] = at;
      prev_[at] = s.last;
      s.last = at;
    }
  }
  struct Slot {
    int64_t key = 0;
    uint32_t first = kNone, last = kUnused;  // last kUnused: a slot never used
  };
  size_t home(int64_t key) const { return size_t((uint64_t(key) * 0x9E3779B97F4A7C15ull) >> 32) & (slots_.size() - 1); }
  const Slot* find(int64_t key) const {
    for (size_t i = home(key);; i = (i + 1) & (slots_.size() - 1)) {
      const Slot& s = slots_[i];
      if (s.last == kUnused) return nullptr;
      if (s.key == key) return &s;
    }
  }
  Slot& slot(int64_t key) {
    if ((used_ + 1) * 2 > slots_.size()) grow();
    for (size_t i = home(key);; i = (i + 1) & (slots_.size() - 1)) {
      Slot& s = slots_[i];
      if (s.last == kUnused) {
        ++used_;
        s.key = key;
        s.first = s.last = kNone;
        return s;
      }
      if (s.key == key) return s;
    }
  }
  void grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    for (const Slot& s : old) {
      if (s.last == kUnused) continue;
      for (size_t i = home(s.key);; i = (i + 1) & (slots_.size() - 1))
        if (slots_[i].last == kUnused) {
          slots_[i] = s;
          break;
        }
    }
  }
  void unlink(uint32_t at) {
    Slot& s = slot(keys_[at]);
    const uint32_t p = prev_[at], n = next_[at];
    if (p == kNone)
      s.first = n;
    else
      next_[p] = n;
    if (n == kNone)
      s.last = p;
    else
      prev_[n] = p;
    next_[at] = prev_[at] = kNone;
  }

  std::vector<int64_t> keys_;
  std::vector<uint32_t> next_, prev_;
  std::vector<Slot> slots_;
  size_t used_ = 0;
};

// What the goods file was when the index was last true to it.
struct FileState {
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  int64_t mtime = 0, ctime = 0;
  uint64_t mark = 0;
  bool operator==(const FileState&) const = default;
};

void fromStat(const struct stat& st, FileState& s) {
  s.dev = st.st_dev;
  s.ino = st.st_ino;
  s.size = st.st_size;
  s.mtime = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  s.ctime = int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
}

// The change mark beside the goods file.
QString markPath(const QString& goods) {
  return goods.endsWith(QLatin1String(".dat"), Qt::CaseInsensitive) ? goods.chopped(4) + QStringLiteral(".chg")
                                                                    : goods + QStringLiteral(".chg");
}

// 0 when there is none (no process wrote the goods file since the mark came
// in), as for a mark that cannot be read: a file then seen again with a mark
// is made anew.
uint64_t readMark(const QString& goods) {
  const int fd = ::open(QFile::encodeName(markPath(goods)).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  unsigned char b[8];
  const ssize_t r = ::pread(fd, b, sizeof b, 0);
  ::close(fd);
  return r == ssize_t(sizeof b) ? uint64_t(rec::getI64(b, 0)) : 0;
}

// Through a record file of one 8-byte record, as any store file is
// written: the tests that watch every write of a posting see it too.
void writeMark(const QString& goods, uint64_t mark) {
  fs::RecordFile f(markPath(goods), 8);
  if (!f.tryOpen(fs::RecordFile::ReadWrite)) f.rewrite();
  unsigned char b[8];
  rec::setI64(b, 0, int64_t(mark));
  f.write(0, b);
}

uint64_t newMark() {
  static std::mt19937_64 gen([] {
    std::random_device rd;
    return (uint64_t(rd()) << 32) ^ rd() ^ uint64_t(::getpid()) ^
           uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
  }());
  uint64_t m = 0;
  while (m == 0) m = gen();
  return m;
}

// hold: as fs::statHeld takes it (0 outside a write bracket).
bool stateNow(const QString& goods, FileState& s, quint64 hold = 0) {
  struct stat st;
  if (!fs::statHeld(goods, hold, st)) return false;
  fromStat(st, s);
  s.mark = readMark(goods);
  return true;
}

struct Kept {
  std::mutex m;
  bool built = false;
  QString path;  // the goods file's path as the file table names it
  FileState state;
  CodeIndex index;
  uint64_t markedIn = 0;  // the write bracket whose mark this process wrote
  QString markedPath;
  uint64_t checkedIn = 0;  // the write bracket in which the file was last seen to be the index's
};
Kept& kept() {
  static Kept k;
  return k;
}

void drop(Kept& k) {
  k.built = false;
  k.index.reset(0);
}

// One walk of the file, under the store's lock: nothing changes it meanwhile.
bool build(Kept& k, const QString& goods, const FileState& now) {
  drop(k);
  const qint64 count = qint64(now.size) / Baz::kSize;
  if (count > kMostCards) return false;
  g_indexWalks.fetch_add(1, std::memory_order_relaxed);
  g_cardsRead.fetch_add(uint64_t(count), std::memory_order_relaxed);
  // The keys read first, in parts side by side when mapped (a walk of a
  // large file waits on memory at every card), then chained in file order.
  std::vector<int64_t> keys(static_cast<size_t>(count));
  const auto walk = [&](const unsigned char* p, qint64 first, qint64 n) {
    constexpr qint64 kAhead = 16;
    for (qint64 i = 0; i < n; ++i) {
      const unsigned char* raw = p + i * Baz::kSize;
      __builtin_prefetch(raw + kAhead * Baz::kSize + kModelOffset);
      keys[size_t(first + i)] = keyAt(raw);
    }
  };
  const auto map = count > 0 ? fs::mapKept(goods, size_t(count) * Baz::kSize) : nullptr;
  if (map) {
    const int parts = GoodsWalkParts(count);
    sys::InParts(parts, [&](int p) {
      const qint64 from = count * p / parts, to = count * (p + 1) / parts;
      walk(map->data() + from * Baz::kSize, from, to - from);
    });
  } else if (count > 0) {
    fs::RecordFile f(goods, Baz::kSize);
    if (!f.tryOpen(fs::RecordFile::ReadOnly)) return false;
    constexpr qint64 kBlock = 2048;
    for (qint64 first = 0; first < count; first += kBlock) {
      const qint64 n = std::min(kBlock, count - first);
      walk(f.view(first, n), first, n);
    }
  }
  k.index.assign(std::move(keys));
  k.path = goods;
  k.state = now;
  k.built = true;
  return true;
}

bool sameFile(const QString& a, const QString& b, int fdA) {
  struct stat sa, sb;
  const QByteArray pa = QFile::encodeName(a), pb = QFile::encodeName(b);
  if (::stat(pb.constData(), &sb) == 0 && (fdA >= 0 ? ::fstat(fdA, &sa) : ::stat(pa.constData(), &sa)) == 0)
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

class GoodsWatch final : public fs::FileWatch {
 public:
  bool watches(const QString& path, int fd) override {
    static const QLatin1String kName("baza.dat");
    if (!path.endsWith(kName, Qt::CaseInsensitive)) return false;
    if (path.size() > kName.size()) {
      const QChar c = path.at(path.size() - kName.size() - 1);
      if (c != QLatin1Char('/') && c != QLatin1Char('\\')) return false;
    }
    const QString& goods = fileTable().baza.path;
    if (goods.isEmpty()) return false;
    return path == goods || sameFile(path, goods, fd);
  }

  // Before the first change in a write bracket, the mark is written anew:
  // a process killed between it and its write leaves a mark that makes
  // every other index anew, never one that vouches for a file it changed.
  void changing(const QString&, bool whole) override {
    Kept& k = kept();
    const std::lock_guard<std::mutex> hold(k.m);
    const QString& goods = fileTable().baza.path;
    const uint64_t bracket = flatStoreWriteBracket();
    if (bracket == 0 || k.markedIn != bracket || k.markedPath != goods) {
      // The index was true to the file up to here only if nobody else
      // changed it since it was last looked at.
      if (k.built) {
        FileState now;
        if (k.path != goods || !stateNow(goods, now) || !(now == k.state)) drop(k);
      }
      // A goods file made where there was none and no mark yet: no index
      // was made of it under a mark (a new store's file stays as made).
      const bool fresh = whole && !QFileInfo::exists(goods) && !QFileInfo::exists(markPath(goods));
      if (!fresh) {
        const uint64_t mark = newMark();
        writeMark(goods, mark);
        if (k.built) k.state.mark = mark;
        k.markedIn = bracket;
        k.markedPath = goods;
      }
    }
    if (whole) drop(k);
  }

  void wrote(int fd, int recordSize, qint64 offset, const unsigned char* bytes, qint64 size) override {
    Kept& k = kept();
    const std::lock_guard<std::mutex> hold(k.m);
    if (!k.built) return;
    struct stat st;
    if (::fstat(fd, &st) != 0) return drop(k);
    // A file of the name replaced since it was opened: not the one indexed.
    if (st.st_dev != k.state.dev || st.st_ino != k.state.ino) return;
    const qint64 first = offset / Baz::kSize, n = size / Baz::kSize;
    if (recordSize != Baz::kSize || offset % Baz::kSize != 0 || first > k.index.count() || first + n > kMostCards)
      return drop(k);
    for (qint64 i = 0; i < n; ++i) {
      const int64_t key = keyAt(bytes + i * Baz::kSize);
      if (first + i < k.index.count())
        k.index.change(uint32_t(first + i), key);
      else
        k.index.append(key);
    }
    const uint64_t mark = k.state.mark;
    fromStat(st, k.state);
    k.state.mark = mark;
    if (qint64(st.st_size) / Baz::kSize != k.index.count()) drop(k);
  }

  void read(qint64 bytes) override { g_bytesRead.fetch_add(uint64_t(bytes), std::memory_order_relaxed); }
};

}  // namespace goods_card_index

bool IndexedGoodsCards(const QString& bazaPath, const std::vector<int64_t>& keys, qint64 from,
                       std::vector<IndexedCard>& out) {
  out.clear();
  if (bazaPath.isEmpty() || bazaPath != fileTable().baza.path) return false;
  goods_card_index::Kept& k = goods_card_index::kept();
  const std::lock_guard<std::mutex> hold(k.m);
  // Under one write lock no other workstation writes the goods file, and
  // this process's own writes keep the index true (the watch below): seen
  // to be the index's once in the bracket, the file is not looked at again
  // (a posting's check and its move walk its lines' cards twice).
  const uint64_t bracket = flatStoreWriteBracket();
  if (bracket == 0 || !k.built || k.path != bazaPath || k.checkedIn != bracket) {
    goods_card_index::FileState now;
    if (!goods_card_index::stateNow(bazaPath, now, bracket)) return false;
    if (!k.built || k.path != bazaPath || !(now == k.state)) {
      // Made only under the lock: a walk without it may meet another
      // workstation's write half done, and keep what it saw.
      if (!flatStoreLockHeld()) return false;
      try {
        if (!goods_card_index::build(k, bazaPath, now)) return false;
      } catch (const fs::IoError&) {
        goods_card_index::drop(k);
        return false;
      }
    }
    k.checkedIn = bracket;
  }
  // A long document's codes have a card each, mostly: the list is made once
  // for them, not grown from empty through a dozen blocks.
  out.reserve(keys.size());
  for (int64_t key : keys)
    k.index.each(key, [&](uint32_t at) {
      if (qint64(at) >= from) out.push_back({qint64(at), key});
    });
  // Lines entered in the order their goods were made find their cards in
  // file order already.
  const auto byPlace = [](const IndexedCard& a, const IndexedCard& b) { return a.at < b.at; };
  if (std::is_sorted(out.begin(), out.end(), byPlace)) return true;
  // Cards of a good part of the file (a long document's) are put in order
  // by a bit for each record from `from` on, read back in file order with
  // their keys from the index: a sort of thousands costs more.
  const qint64 span = k.index.count() - from;
  if (qint64(out.size()) * 64 < span) {
    std::sort(out.begin(), out.end(), byPlace);
    return true;
  }
  std::vector<uint64_t> bits(size_t(span + 63) / 64, 0);
  for (const IndexedCard& c : out) bits[size_t(c.at - from) / 64] |= uint64_t(1) << ((c.at - from) % 64);
  size_t n = 0;
  for (size_t w = 0; w < bits.size(); ++w)
    for (uint64_t b = bits[w]; b != 0; b &= b - 1) {
      const qint64 at = from + qint64(w * 64) + std::countr_zero(b);
      out[n++] = {at, k.index.keyOf(uint32_t(at))};
    }
  return true;
}

void ForgetGoodsCardIndex() {
  goods_card_index::Kept& k = goods_card_index::kept();
  const std::lock_guard<std::mutex> hold(k.m);
  goods_card_index::drop(k);
}

void InstallGoodsCardWatch() {
  static goods_card_index::GoodsWatch watch;
  fs::setFileWatch(&watch);
}

GoodsCardReads goodsCardReads() {
  return {goods_card_index::g_cardsRead.load(std::memory_order_relaxed),
          goods_card_index::g_indexWalks.load(std::memory_order_relaxed),
          goods_card_index::g_bytesRead.load(std::memory_order_relaxed)};
}

void noteGoodsCardsRead(qint64 cards) {
  if (cards > 0) goods_card_index::g_cardsRead.fetch_add(uint64_t(cards), std::memory_order_relaxed);
}

int GoodsWalkParts(qint64 n) {
  constexpr int kMostParts = 4;
  return sys::partsOnCores(std::min<qint64>(n / 16384, kMostParts));
}

}  // namespace lmw
