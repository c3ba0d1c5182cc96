#include "reports/stock/ROstSelPst.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/text/CellTexts.h"
#include "base/text/CodePage.h"
#include "base/records/Real48.h"
#include "base/ByteOrder.h"
#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "base/Identity.h"
#include "base/KeyBits.h"
#include "base/Prefetch.h"
#include "base/NumberText.h"
#include "base/SmallProcs.h"
#include "clients/KlCondOnce.h"
#include "common/Utilities.h"
#include "model/goods/BzElem.h"
#include "model/clients/KlientLookup.h"
#include "platform/sys/Cores.h"
#include "platform/sys/HeapPolicy.h"
#include "platform/sys/KeptThreads.h"
#include "reports/framework/FixedText.h"
#include "reports/framework/FlatIndex.h"
#include "reports/stock/StockNowText.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/TypedFile.h"
#include "store/records/RecordSpan.h"

namespace lmw::reports {

namespace {

// Where a receipt line keeps its code and quantity (242 .. 256).
constexpr int kLineFiguresAt = 242, kLineFiguresLast = 256;

// Where a card keeps its name (a short string of 120).
constexpr int kNameOffset = 612, kNameLen = 120;

// The name's bytes as the card stores them (valid while the card lives).
std::string_view storedName(const Baz& b) {
  const auto* p = reinterpret_cast<const char*>(b.data()) + kNameOffset;
  return {p + 1, std::min<size_t>(static_cast<unsigned char>(*p), kNameLen)};
}

QString kolText(int w, double x) { return FormatFixed(w, KolDigits2(x), x, FmtSetPoint()); }
QString rOstSelPstNum(int w, int d, double x) { return FormatFixed(w, d, x, FmtSetPoint()); }

// printf's "%w.df" without its format parsing (a grid cell per field of
// every row).
QString cFixed(int w, int d, double x) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, d);
  if (r.ec != std::errc()) return QString::asprintf("%*.*f", w, d, x);
  const int len = int(r.ptr - buf);
  QString out(std::max(w, len), QLatin1Char(' '));
  QChar* q = out.data() + (out.size() - len);
  for (int i = 0; i < len; ++i) q[i] = QLatin1Char(buf[i]);
  return out;
}

// A text given to many cells, its count stepped once for the copies made
// since the last settle(): a locked step per copy waits for every store
// before it, and the figures are most of a grid's cells. The copies are
// counted only once settled: the owner settles before they are read, and
// no copy may be let go before (it would free the text under the others),
// so the cells are written once each and read only after.
struct CountedText {
  QString text;
  int given = 0;
  explicit CountedText(QString t) : text(std::move(t)) {}
  // Moved, never copied: a copy would step the count again.
  CountedText(CountedText&&) = default;
  CountedText(const CountedText&) = delete;
  void copyInto(QString& cell) {
    const QString::DataPointer& p = text.data_ptr();
    if (!p.d) {
      cell = text;
      return;
    }
    if (given == INT_MAX / 2) settle();
    ++given;
    cell = QString(QString::DataPointer(p.d, p.ptr, p.size));
  }
  void settle() {
    if (given) text.data_ptr().d->ref_.fetchAndAddRelaxed(given);
    given = 0;
  }
};

// One figure of a row as the print's line and the grid's cell show it, made
// once for both: the line's bytes as the file keeps them (the line's text
// is decoded from its bytes whole), the cell's text shared by its cells.
struct Figure {
  std::string bytes;  // Windows-1251
  CountedText cell;
  void settle() { cell.settle(); }
};

// The bytes of a text the page holds whole (figures and dates are digits,
// points, minus and blanks).
std::string bytes1251(const QString& s) {
  std::string b(size_t(s.size()), '\0');
  cp::toCp1251(QStringView(s), b.data());
  return b;
}

// The figures made so far by their keys; their cells' copies are settled
// when the map goes (before the cells are read).
template <class K, class H = std::hash<K>>
class GivenFigures {
 public:
  ~GivenFigures() {
    for (auto& [k, f] : map_) f.settle();
  }
  // The figure of k, made by make() the first time (its node stays where it
  // is).
  template <class Make>
  Figure& get(const K& k, Make&& make) {
    auto it = map_.find(k);
    if (it == map_.end()) it = map_.emplace(k, make()).first;
    return it->second;
  }

 private:
  std::unordered_map<K, Figure, H> map_;
};

// A report's numbers of one kind in the line's format and the cell's, each
// distinct one written once: the quantities, pack sizes and prices of a
// supplier's goods repeat. Only the forms asked for are made.
class NumFigures {
 public:
  using Fmt = QString (*)(int, int, double);
  struct Form {
    Fmt f;
    int w, d;
  };
  NumFigures(Form line, Form cell, bool lines, bool cells) : line_(line), cell_(cell), lines_(lines), cells_(cells) {}
  Figure& operator()(double x) {
    // Small whole figures (most quantities and pack sizes) are found by
    // their value, without a hash.
    if (x >= 0 && x < kSmall) {
      const int v = int(x);
      if (double(v) == x) {
        Figure*& f = small_[size_t(v)];
        if (!f) f = &find(x);
        return *f;
      }
    }
    return find(x);
  }

 private:
  Figure& find(double x) {
    const double k = x + 0.0;  // -0 as 0
    // The figures a row met last are in a small table of direct places
    // before the map.
    const size_t h = Hash()(k);
    Recent& r = recent_[h & (kRecent - 1)];
    if (r.figure && r.key == k) return *r.figure;
    Figure& f = figures_.get(k, [&] {
      return Figure{lines_ ? bytes1251(line_.f(line_.w, line_.d, x)) : std::string(),
                    CountedText(cells_ ? cell_.f(cell_.w, cell_.d, x) : QString())};
    });
    r = {k, &f};
    return f;
  }
  static constexpr int kSmall = 1024;
  // The figure's bits spread by one product: the library's hash of a double
  // runs a byte-wise hash over its eight bytes.
  struct Hash {
    size_t operator()(double x) const {
      uint64_t bits;
      std::memcpy(&bits, &x, sizeof bits);
      return size_t(spreadBits(bits));
    }
  };
  struct Recent {
    double key = 0;
    Figure* figure = nullptr;  // the map's, whose nodes stay where they are
  };
  static constexpr size_t kRecent = 256;
  Form line_, cell_;
  bool lines_, cells_;
  GivenFigures<double, Hash> figures_;
  std::array<Recent, kRecent> recent_{};
  std::array<Figure*, kSmall> small_{};  // by value: the map's figures
};

QString kolTextWD(int w, int, double x) { return kolText(w, x); }

// The few receipt dates of a report, each written once: the same text in
// the line and the cell.
class DateFigures {
 public:
  Figure& operator()(int32_t key) {
    // A row's three dates are mostly among the last few met: a small table
    // of direct places before the map.
    Recent& r = recent_[size_t(uint32_t(key) * 0x9E3779B1u >> 22) & (kRecent - 1)];
    if (r.figure && r.key == key) return *r.figure;
    Figure& f = figures_.get(key, [key] {
      QString t = PackDateToStr(key, false);
      std::string b = bytes1251(t);
      return Figure{std::move(b), CountedText(std::move(t))};
    });
    r = {key, &f};
    return f;
  }

 private:
  struct Recent {
    int32_t key = 0;
    Figure* figure = nullptr;  // the map's, whose nodes stay where they are
  };
  static constexpr size_t kRecent = 1024;  // a report's dates of some years
  GivenFigures<int32_t> figures_;
  std::array<Recent, kRecent> recent_{};
};

}  // namespace

void TLastPrh::Prefetch(double nn) const {
  const uint64_t h = spreadBits(realKeyBits(nn));
  const Table& t = parts_[partOf(h)];
  if (t.at.empty()) return;
  __builtin_prefetch(&t.at[size_t(h) & (t.at.size() - 1)]);
}

inline size_t TLastPrh::Table::slotOf(uint64_t key, uint64_t hash) const {
  const size_t mask = at.size() - 1;
  size_t i = size_t(hash) & mask;
  while (at[i].used && at[i].key != key) i = (i + 1) & mask;
  return i;
}

void TLastPrh::Table::grow() {
  std::vector<Slot> old = std::move(at);
  at.assign(old.empty() ? 1024 : old.size() * 2, Slot());
  for (Slot& s : old)
    if (s.used) at[slotOf(s.key, spreadBits(s.key))] = s;
}

void TLastPrh::Table::reserve(size_t codes) {
  size_t want = 1024;
  while (want < codes * 2 + 2) want *= 2;
  if (want <= std::max(at.size(), pending)) return;
  if (count == 0) {
    at.clear();
    at.reserve(want);
    pending = want;
    return;
  }
  while (at.size() < want) grow();
}

inline void TLastPrh::Table::add(uint64_t key, uint64_t hash, double kol, int32_t date) {
  if ((count + 1) * 2 > at.size()) {
    make();
    if ((count + 1) * 2 > at.size()) grow();
  }
  Slot& s = at[slotOf(key, hash)];
  if (!s.used) s.used = true, s.key = key, ++count;
  LastPrhEntry& e = s.e;
  // Newest first; a line goes before the kept ones of its own date, and
  // one not newer than the oldest kept is left out.
  if (e.dat[3] >= date) return;
  if (e.dat[2] > date) {
    e.kol[3] = kol, e.dat[3] = date;
    return;
  }
  e.kol[3] = e.kol[2], e.dat[3] = e.dat[2];
  if (e.dat[1] > date) {
    e.kol[2] = kol, e.dat[2] = date;
    return;
  }
  e.kol[2] = e.kol[1], e.dat[2] = e.dat[1];
  e.kol[1] = kol, e.dat[1] = date;
}

void TLastPrh::Reserve(size_t codes, int parts) {
  if (Count() == 0 && parts > 1 && int(parts_.size()) != parts) parts_ = std::vector<Table>(size_t(parts));
  // A part's share, and some over: the codes do not fall quite evenly.
  const size_t each = parts_.size() == 1 ? codes : codes / parts_.size() + codes / (8 * parts_.size()) + 64;
  for (Table& t : parts_) t.reserve(each);
}

size_t TLastPrh::Count() const {
  size_t n = 0;
  for (const Table& t : parts_) n += t.count;
  return n;
}

void TLastPrh::Add(double nn, double kol, int32_t date) {
  const uint64_t key = realKeyBits(nn), h = spreadBits(key);
  parts_[partOf(h)].add(key, h, kol, date);
}

const LastPrhEntry* TLastPrh::Find(double nn) const {
  const uint64_t key = realKeyBits(nn), h = spreadBits(key);
  const Table& t = parts_[partOf(h)];
  if (t.at.empty()) return nullptr;
  const Slot& s = t.at[t.slotOf(key, h)];
  return s.used ? &s.e : nullptr;
}

void TLastPrh::CollectLastPrh(const QString& zPath, const QString& tPath,
                              const std::function<bool(int32_t)>& test) {
  // The lines are looked at where they lie (mapped under the store's lock,
  // else where the read put them): of a 1218-byte line only the code and
  // the quantity count here.
  RecordSpan<Prihod_1> z(zPath);
  RecordSpan<Prihod_2> t(tPath);
  // The receipts counted, their supplier asked here (the test is this
  // thread's): the lines of each, and its date.
  struct Run {
    qint64 first, count;
    int32_t date;
  };
  std::vector<Run> runs;
  const qint64 n = z.count();
  qint64 total = 0;
  bool past = false;  // a receipt's lines past the end: read alone, to raise as the file does
  for (qint64 from = 0; from < n; from += kWalkChunk) {
    const qint64 heads = std::min<qint64>(kWalkChunk, n - from);
    const auto* head = reinterpret_cast<const Prihod_1*>(z.view(from, heads));
    for (qint64 hi = 0; hi < heads; ++hi) {
      const Prihod_1& h = head[hi];
      if (h.n() < 1 || !h.f1() || !h.f2() || !test(h.k_p()) || h.ep() <= h.bp()) continue;
      const qint64 cnt = qint64(h.ep()) - h.bp();
      runs.push_back({qint64(h.bp()) + 1, cnt, DMYToPackDate(h.d(), h.m(), h.g())});
      total += cnt;
      past = past || h.bp() < 0 || qint64(h.ep()) >= t.count();
    }
  }
  // The code's place in the table is asked for lines ahead of its adding
  // instead of waited for at each line. Beside other threads, the lines
  // are taken a round at a time, then added: mapped, a round's lines are
  // taken in pieces at once and added in the table's parts at once; read,
  // the file's one read window serves one taker.
  struct Line {
    uint64_t key, hash;
    double kol;
    int32_t date;
  };
  // Line j of a receipt's lines: of a line of 1218 bytes only the code and
  // the quantity count here, on one or two cache lines; those of the line
  // 8 on are asked for while these are read. (An address past the
  // receipt's lines is only a hint, never read.)
  const auto lineOf = [](const Prihod_2* lines, qint64 j, int32_t date) -> Line {
    const unsigned char* ahead = reinterpret_cast<const unsigned char*>(lines) + (j + 8) * Prihod_2::kSize;
    prefetchLine(ahead + kLineFiguresAt);
    prefetchLine(ahead + kLineFiguresLast);
    const uint64_t key = realKeyBits(lines[j].nn());
    return {key, spreadBits(key), lines[j].kol(), date};
  };
  const bool mapped = t.mapped() != nullptr;
  constexpr qint64 kRound = 65536, kPiece = 8192;
  const int takers = mapped && !past ? sys::partsOnCores(std::min(total, kRound) / kPiece) : 1;
  const int adders = int(parts_.size());
  if (takers == 1 && adders == 1) {
    // This thread alone: each line is added as it is read, its code's
    // place asked for a few lines before, so that the waits for the lines
    // and for the places overlap instead of coming one round after another.
    Table& tab = parts_[0];
    tab.make();
    constexpr size_t kRing = 16;  // the lines between their reading and their adding
    std::array<Line, kRing> ring;
    size_t read = 0;
    for (const Run& run : runs) {
      const auto* lines = reinterpret_cast<const Prihod_2*>(t.view(run.first, run.count));
      for (qint64 j = 0; j < run.count; ++j) {
        const Line line = lineOf(lines, j, run.date);
        if (!tab.at.empty()) __builtin_prefetch(&tab.at[size_t(line.hash) & (tab.at.size() - 1)]);
        Line& l = ring[read++ % kRing];
        if (read > kRing) tab.add(l.key, l.hash, l.kol, l.date);
        l = line;
      }
    }
    for (size_t k = read > kRing ? read - kRing : 0; k < read; ++k) {
      const Line& l = ring[k % kRing];
      tab.add(l.key, l.hash, l.kol, l.date);
    }
    return;
  }
  std::unique_ptr<Line[]> taken(new Line[size_t(std::min(total, kRound))]);
  // Each line's part, and the lines of each part in their order.
  std::unique_ptr<uint8_t[]> partTaken(new uint8_t[size_t(std::min(total, kRound))]);
  std::vector<std::unique_ptr<uint32_t[]>> own(parts_.size());
  if (adders > 1)
    for (auto& o : own) o.reset(new uint32_t[size_t(std::min(total, kRound))]);
  // Pieces of whole receipts of about kPiece lines: [runs, runs) and where
  // their lines go in taken.
  struct Piece {
    size_t from, to;
    qint64 at;
  };
  std::vector<Piece> pieces;
  size_t r = 0;
  while (r < runs.size()) {
    pieces.clear();
    qint64 inRound = 0;
    while (r < runs.size() && (inRound == 0 || inRound + runs[r].count <= kRound)) {
      Piece p{r, r, inRound};
      qint64 inPiece = 0;
      while (r < runs.size() && (inPiece == 0 || inPiece + runs[r].count <= kPiece) &&
             (inRound == 0 || inRound + runs[r].count <= kRound)) {
        inPiece += runs[r].count, inRound += runs[r].count;
        ++r;
      }
      p.to = r;
      pieces.push_back(p);
    }
    // A receipt longer than a round is a round of its own.
    if (inRound > kRound) {
      taken.reset(new Line[size_t(inRound)]);
      partTaken.reset(new uint8_t[size_t(inRound)]);
      if (adders > 1)
        for (auto& o : own) o.reset(new uint32_t[size_t(inRound)]);
    }
    const auto take = [&](int, size_t k) {
      const Piece& p = pieces[k];
      Line* out = taken.get() + p.at;
      uint8_t* outPart = partTaken.get() + p.at;
      for (size_t i = p.from; i < p.to; ++i) {
        const Run& run = runs[i];
        const auto* lines = reinterpret_cast<const Prihod_2*>(t.view(run.first, run.count));
        for (qint64 j = 0; j < run.count; ++j) {
          *out = lineOf(lines, j, run.date);
          *outPart++ = uint8_t(partOf(out++->hash));
        }
      }
    };
    if (takers > 1)
      sys::InPieces(takers, pieces.size(), take);
    else
      for (size_t k = 0; k < pieces.size(); ++k) take(0, k);
    const auto add = [&](int part) {
      Table& tab = parts_[size_t(part)];
      tab.make();
      // The part's lines picked out without a branch a line.
      const uint32_t* mine = nullptr;
      qint64 count = inRound;
      if (adders > 1) {
        uint32_t* o = own[size_t(part)].get();
        qint64 m = 0;
        for (qint64 k = 0; k < inRound; ++k) {
          o[m] = uint32_t(k);
          m += partTaken[size_t(k)] == part;
        }
        mine = o, count = m;
      }
      const auto lineAt = [&](qint64 k) -> const Line& { return taken[mine ? mine[k] : size_t(k)]; };
      constexpr qint64 kAhead = 16;
      for (qint64 k = 0; k < count; ++k) {
        if (k + kAhead < count && !tab.at.empty())
          __builtin_prefetch(&tab.at[size_t(lineAt(k + kAhead).hash) & (tab.at.size() - 1)]);
        const Line& l = lineAt(k);
        tab.add(l.key, l.hash, l.kol, l.date);
      }
    };
    if (adders > 1)
      sys::InParts(adders, add);
    else
      add(0);
  }
}

int TRepROstSelPst::Compare2(const TOstKlElem& a, const TOstKlElem& b) {
  if (a.b.model() == b.b.model() && a.b.z_c() == b.b.z_c() && a.b.opt2() == b.b.opt2()) return 0;
  return cp::toCp1251(a.b.name()) > cp::toCp1251(b.b.name()) ? 1 : -1;
}

QString NameSlashCode(int32_t code) {
  const KlientSource* ks = klientSource();
  return (ks ? ks->NameKS(code) : QString()) + QLatin1Char('/') + QString::number(code) + QLatin1Char('/');
}

QString TRepROstSelPst::klText() const { return NameSlashCode(Kl); }

QString TRepROstSelPst::Name(const TOstSelRow& r) const {
  const std::string_view n = NameBytes(r);
  return cp::fromCp1251(n.data(), qsizetype(n.size()));
}

std::pair<int, int> TRepROstSelPst::StockAccounts() const {
  // An account beyond the store's slots has no stock (its record would be
  // the next card's).
  if (Sh >= 0 && Sh <= globals().KSMax) return {Sh, Sh};
  return {1, 0};
}

double TRepROstSelPst::StockOf(const Kcc* records) const { return records[0].kol(); }

namespace {

// A sum as the card's 6-byte field keeps it: the rows' stocks stood in
// cards before, and their figures are the rounded ones.
double asStored(double v) {
  unsigned char b[6];
  doubleToReal48(v, b);
  return real48ToDouble(b);
}

}  // namespace

void TRepROstSelPst::AddRow(const Baz& b, uint32_t at, double kl, const LastPrhEntry* e) {
  TOstSelRow r;
  r.model = b.model();
  r.z_c = b.z_c();
  r.opt2 = b.opt2();
  r.mip = b.mip();
  r.kl = asStored(kl);
  if (e) r.kol = e->kol, r.dat = e->dat;
  const std::string_view name = storedName(b);
  r.card = at;
  r.nameAt = uint32_t(names_.size());
  r.nameLen = uint8_t(name.size());
  names_.append(name);
  rows_.push_back(r);
}

void TRepROstSelPst::CollectRows(const std::function<bool(int32_t)>& supplier) {
  const FileTable& ft = fileTable();
  // Room for a code a card: the table then grows only where the receipts
  // name more codes than there are cards.
  const size_t cards = size_t(QFileInfo(ft.baza.path).size() / Baz::kSize);
  hist_.Reserve(cards, sys::partsOnCores(qint64(cards / 8192)));
  // The archive is absent in a data folder that was never archived.
  if (QFile::exists(ft.pz_arh.path) && QFile::exists(ft.pt_arh.path))
    hist_.CollectLastPrh(ft.pz_arh.path, ft.pt_arh.path, supplier);
  if (progress) progress(1, 100);
  hist_.CollectLastPrh(ft.pz_a.path, ft.pt_a.path, supplier);
  if (progress) progress(2, 100);
  // The cards of received codes are looked at where they lie, and of each
  // only the fields a row shows are copied out (a card is 935 bytes); of
  // its stock, only the records of the accounts.
  rows_.clear();
  names_.clear();
  RecordSpan<Baz> baza(ft.baza.path);
  RecordSpan<Kcc> kcc(ft.b_kcc.path);
  const auto [first, last] = StockAccounts();
  const qint64 accounts = last - first + 1;
  const unsigned char* stock = accounts > 0 ? kcc.mapped() : nullptr;
  const qint64 n = baza.count();
  rows_.reserve(std::min<size_t>(size_t(n), hist_.Count()));
  names_.reserve(rows_.capacity() * 16);
  for (qint64 from = 0; from < n; from += kWalkChunk) {
    const qint64 cnt = std::min<qint64>(kWalkChunk, n - from);
    const auto* cards = reinterpret_cast<const Baz*>(baza.view(from, cnt));
    // The codes' places in the table for the cards a few on, and of the
    // cards farther on their code and other fields (the places are asked
    // for by the code, so the code comes in first).
    constexpr qint64 kAhead = 8;
    for (qint64 i = 0; i < std::min(cnt, kAhead); ++i) hist_.Prefetch(cards[i].model());
    for (qint64 i = 0; i < cnt; ++i) {
      if (i + 2 * kAhead < cnt) {
        prefetchFields(&cards[i], 2 * kAhead, 0, 38);
        prefetchFields(&cards[i], 2 * kAhead, 442, 448);
        prefetchFields(&cards[i], 2 * kAhead, 612, 644);
      }
      // Its stock record too (a hint only: never read past the file).
      if (i + kAhead < cnt) {
        hist_.Prefetch(cards[i + kAhead].model());
        if (stock) prefetchLine(stock + (qint64(cards[i + kAhead].uk()) + first) * Kcc::kSize);
      }
      const LastPrhEntry* e = hist_.Find(cards[i].model());
      if (!e) continue;
      const double kl =
          accounts > 0 ? StockOf(reinterpret_cast<const Kcc*>(kcc.view(qint64(cards[i].uk()) + first, accounts))) : 0;
      AddRow(cards[i], uint32_t(from + i), kl, e);
    }
  }
  if (progress) progress(3, 100);
  // (The sort reads a card again only for two rows of one name.)
  SortAndMerge([&baza](uint32_t at) { return BazIdentity(baza.at(at)); });
}

void TRepROstSelPst::SortAndMerge(const std::function<GoodsIdentity(uint32_t)>& identityOf) {
  // Ascending names, equal names in reading order; a batch equal to one
  // already taken is left out.
  // The names' stored bytes are the keys: they compare as the text's
  // Windows-1251 bytes do, without decoding a name per comparison.
  // Counted out by the bytes (base/ByteOrder.h), equal names in their
  // order.
  const std::vector<uint32_t> order = OrderByBytes(rows_.size(), [this](size_t i) { return NameBytes(rows_[i]); });
  std::vector<TOstSelRow> taken;
  taken.reserve(rows_.size());
  for (const uint32_t at : order) {
    const TOstSelRow& r = rows_[at];
    const std::string_view name = NameBytes(r);
    bool same = false;
    // The rows of the same name are the last ones taken.
    for (size_t t = taken.size(); t-- > 0 && NameBytes(taken[t]) == name;)
      if (SameBz(identityOf(taken[t].card), identityOf(r.card))) {
        same = true;
        break;
      }
    if (!same) taken.push_back(r);
  }
  rows_.clear();
  // One line per code and prices: the first keeps the sum of the stocks.
  // The firsts are found in the reports' open index: a row costs a probe,
  // not a node of the heap.
  struct Key {
    double m = 0, z = 0, o = 0;
    bool operator==(const Key& k) const { return m == k.m && z == k.z && o == k.o; }
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return size_t(spreadBits(realKeyBits(k.m) ^ spreadBits(realKeyBits(k.z) ^ spreadBits(realKeyBits(k.o)))));
    }
  };
  FlatIndex<Key, uint32_t, KeyHash> firsts(taken.size());
  StGRep.clear();
  StGRep.reserve(taken.size());
  for (const TOstSelRow& r : taken) {
    const auto [at, fresh] = firsts.emplace(Key{r.model + 0.0, r.z_c + 0.0, r.opt2 + 0.0}, uint32_t(StGRep.size()));
    if (fresh) {
      StGRep.push_back(r);
    } else {
      double& kl = StGRep[*at].kl;
      kl = asStored(kl + r.kl);
    }
  }
}

namespace {

// The blocks of the report's print lines and grid cells, kept for the
// next run (its texts then go to no fresh pages).
RepCellBlocks& rowTextBlocks() {
  static RepCellBlocks blocks;
  static const bool dropsWhenIdle = (sys::AddIdleSpare([] { rowTextBlocks().drop(); }), true);
  (void)dropsWhenIdle;
  return blocks;
}

}  // namespace

void TRepROstSelPst::Work() {
  StGRep.clear();
  hist_ = TLastPrh();
  {
    ScopedVideo shown(video);
    FlatStoreLocker lock(FlatLockRead);
    const KlCondOnce passes = KlCondOnce::group(Kl);  // a supplier's receipts come many times
    CollectRows([&passes](int32_t k_p) { return passes(k_p); });
  }
  hist_ = TLastPrh();
  TextAndGrid(true, true);
  StGRep.clear();
  names_.clear();
}

void TRepROstSelPst::Print() { TextAndGrid(true, false); }

void TRepROstSelPst::VideoGrid() { TextAndGrid(false, true); }

void TRepROstSelPst::TextAndGrid(bool text, bool grid) {
  const qsizetype n = qsizetype(StGRep.size());
  QStringList out;
  if (text) {
    // The heading asks the clients' directory, here only.
    PrintFN = QStringLiteral("ost3-") + ComponentName + QStringLiteral(".txt");
    out << LogStampOperator(0) << QString() << QStringLiteral(" Отчет по остаткам товаров поставщика ") + klText();
    const KlientSource* ks = klientSource();
    out << QStringLiteral(" на учетном счете ") + (ks ? ks->NameKS(Sh) : QString()) + QLatin1Char('/') +
               QString::number(Sh) + QLatin1Char('/') + QStringLiteral(" на ") + DateToShortStr(DatToday);
    out << QString()
        << QStringLiteral("               Наименование              Ост.кол.   МП") +
               QStringLiteral("  Зак.цен  Учт2цен Кол.прих.  Дт.прих. Кол.прих.  Дт.прих. Кол.прих.  Дт.прих.")
        << QString();
  }
  const qsizetype headLines = out.size();
  if (text) out.resize(headLines + n + 2);  // the rows' lines, then two empty ones
  if (grid) {
    StGrid.clear();
    StGrid.resize(int(n) + 1, 13);
    StGrid.fixedRows = n == 0 ? 0 : 1;
    StGrid.fixedCols = 2;
    StGrid.widthsPx = {40, 200, 60, 60, 40, 60, 60, 60, 60, 60, 60, 60, 60};
    const char* const heads[] = {"Номер",        "Наименование", "Заказ",        "Остаток",    "МП",
                                 "Зак.цена",     "Учет2.цена",   "Кол-во прих.", "Дата прих.", "Кол-во прих.",
                                 "Дата прих.",   "Кол-во прих.", "Дата прих."};
    for (int c = 0; c < 13; ++c) StGrid.cell(c, 0) = QString::fromUtf8(heads[c]);
  }
  // The rows in pieces, made at once on the process's cores: each piece's
  // lines and cells, and the lines' bytes for the file, which this thread
  // writes in order as the pieces are over.
  constexpr qsizetype kRows = 2048;
  const size_t pieces = size_t((n + kRows - 1) / kRows);
  const int parts = sys::partsOnCores(qint64(pieces));
  // Each part's own figures (shared within it; the cells' copies are
  // counted when these go, at the end here) and its own taker of room in
  // the shared blocks. A row's figures are found once for its line and its
  // cells.
  struct PartTexts {
    explicit PartTexts(bool text, bool grid)
        : qty({kolTextWD, 10, 0}, {cFixed, 10, 0}, text, grid),
          mip({rOstSelPstNum, 5, 0}, {cFixed, 10, 0}, text, grid),
          price({rOstSelPstNum, 9, 2}, {cFixed, 10, 2}, text, grid) {}
    DateFigures dates;
    NumFigures qty, mip, price;
    RepCellTexts texts{&rowTextBlocks()};
  };
  std::vector<std::unique_ptr<PartTexts>> partTexts;
  for (int p = 0; p < parts; ++p) partTexts.push_back(std::make_unique<PartTexts>(text, grid));
  // Room for a piece's bytes taken here, not on the threads.
  std::vector<QByteArray> bytes(text ? pieces : 0);
  for (QByteArray& b : bytes) b.reserve(kRows * 136);
  constexpr std::string_view none = "        -         - ";  // "- " in 10, twice
  const QString gridNone = QStringLiteral("- ");
  // The lists' texts as they lie, detached once here: the pieces write
  // their own places only.
  QString* const lineAt = text ? out.data() + headLines : nullptr;
  QString* const cellAt = grid ? StGrid.texts.data() : nullptr;
  const auto piece = [&](int part, size_t k) {
    PartTexts& pt = *partTexts[size_t(part)];
    const qsizetype from = qsizetype(k) * kRows, to = std::min(n, from + kRows);
    for (qsizetype i = from; i < to; ++i) {
      const TOstSelRow& r = StGRep[size_t(i)];
      char number[24];
      const qsizetype numberLen = std::to_chars(number, number + sizeof number, i + 1).ptr - number;
      Figure& kl = pt.qty(r.kl);
      Figure& mip = pt.mip(r.mip);
      Figure& zc = pt.price(r.z_c);
      Figure& opt2 = pt.price(r.opt2);
      std::array<Figure*, 4> kols{}, dats{};
      for (int j = 1; j <= 3; ++j)
        if (r.kol[j] != 0) kols[size_t(j)] = &pt.qty(r.kol[j]), dats[size_t(j)] = &pt.dates(r.dat[j]);
      if (text) {
        // The heading's columns stand over a name of 35 (a byte a letter).
        const std::string_view name = NameBytes(r).substr(0, 35);
        const qsizetype numberAt = std::max<qsizetype>(numberLen, 3);
        qsizetype len = numberAt + 1 + 35;
        len += qsizetype(kl.bytes.size() + mip.bytes.size() + zc.bytes.size() + opt2.bytes.size());
        for (int j = 1; j <= 3; ++j)
          len += kols[size_t(j)] ? qsizetype(kols[size_t(j)]->bytes.size()) +
                                       std::max<qsizetype>(10, qsizetype(dats[size_t(j)]->bytes.size()))
                                 : qsizetype(none.size());
        // The line's bytes for the file put together from its pieces (most
        // of them the bytes of repeated figures), then its text decoded
        // from them in one text of its length in the shared blocks.
        QByteArray& b = bytes[k];
        const qsizetype at = b.size();
        b.resize(at + len + 2);
        char* const line = b.data() + at;
        char* d = line;
        const auto put = [&d](std::string_view s) {
          std::memcpy(d, s.data(), s.size());
          d += s.size();
        };
        const auto blanks = [&d](qsizetype m) {
          if (m > 0) std::memset(d, ' ', size_t(m)), d += m;
        };
        blanks(3 - numberLen);
        put({number, size_t(numberLen)});
        *d++ = '.';
        put(name);
        blanks(35 - qsizetype(name.size()));
        put(kl.bytes), put(mip.bytes), put(zc.bytes), put(opt2.bytes);
        for (int j = 1; j <= 3; ++j) {
          if (!kols[size_t(j)]) {
            put(none);
            continue;
          }
          put(kols[size_t(j)]->bytes);
          blanks(10 - qsizetype(dats[size_t(j)]->bytes.size()));
          put(dats[size_t(j)]->bytes);
        }
        d[0] = '\r', d[1] = '\n';
        lineAt[i] = pt.texts.made(len, [&](char16_t* u) { cp::fromCp1251Into(u, line, len); });
      }
      if (grid) {
        QString* const c = cellAt + (i + 1) * 13;
        // The row's own texts (its number in 5, its name) in the shared
        // blocks.
        c[0] = pt.texts.made(std::max<qsizetype>(numberLen, 5), [&](char16_t* d) {
          for (qsizetype j = numberLen; j < 5; ++j) *d++ = u' ';
          for (qsizetype j = 0; j < numberLen; ++j) *d++ = char16_t(number[j]);
        });
        c[1] = pt.texts.text1251(NameBytes(r));
        kl.cell.copyInto(c[3]);
        mip.cell.copyInto(c[4]);
        zc.cell.copyInto(c[5]);
        opt2.cell.copyInto(c[6]);
        for (int j = 1; j <= 3; ++j) {
          if (!kols[size_t(j)]) {
            c[5 + 2 * j] = c[6 + 2 * j] = gridNone;
            continue;
          }
          kols[size_t(j)]->cell.copyInto(c[5 + 2 * j]);
          dats[size_t(j)]->cell.copyInto(c[6 + 2 * j]);
        }
      }
    }
  };
  if (!text) {
    sys::InPieces(parts, pieces, piece);
    return;
  }
  WriteStockStream(PrintFN, [&](const std::function<void(const char*, qsizetype)>& write) {
    QByteArray head;
    AppendTextLines(out.mid(0, headLines), head);
    write(head.constData(), head.size());
    sys::InPiecesInOrder(parts, pieces, piece, [&](size_t k) {
      write(bytes[k].constData(), bytes[k].size());
      bytes[k] = QByteArray();
    });
    write("\r\n\r\n", 4);
  });
  MemoPrint = out;
}

void TRepROstSelPst::Print3(const RepGrid& g) {
  PrintFN2 = QStringLiteral("ost3t.txt");
  QStringList out;
  out << LogStampOperator(0) << QString() << QStringLiteral(" Заказ поставщику ") + klText()
      << QStringLiteral(" Дата ") + DateToShortStr(DatToday) << QString()
      << QStringLiteral("Наименование        ").rightJustified(39) + QStringLiteral("Кол-во").rightJustified(12) +
             QStringLiteral("МП").rightJustified(12) + QStringLiteral("Зак.цена").rightJustified(12) +
             QStringLiteral("Сумма").rightJustified(12)
      << QString();
  double total = 0;
  int n = 0;
  for (int row = 1; row < g.rows; ++row) {
    const QString zak = g.cell(2, row);
    if (zak.isEmpty()) continue;
    double q = 0, p = 0;
    if (!TryStrToFloat(zak.trimmed(), FmtSetPoint(), q) || !TryStrToFloat(g.cell(5, row).trimmed(), FmtSetPoint(), p))
      q = p = 0;
    total += q * p;
    out << QString::number(++n).rightJustified(3) + QLatin1Char('.') + g.cell(1, row).left(35).leftJustified(35) +
               zak.rightJustified(12) + g.cell(4, row).rightJustified(12) + g.cell(5, row).rightJustified(12) +
               rOstSelPstNum(12, 2, q * p);
  }
  out << QString() << QStringLiteral(" Итого : ").rightJustified(75) + rOstSelPstNum(12, 2, total) << QString();
  WriteStockText(PrintFN2, out);
  MemoPrint3 = out;
}

}  // namespace lmw::reports

namespace lmw::reports {

std::pair<int, int> TRepROstSelPstSet::StockAccounts() const { return {0, globals().KSMax}; }

double TRepROstSelPstSet::StockOf(const Kcc* records) const {
  double sum = 0;
  for (int j = 0; j <= globals().KSMax; ++j)
    if (InShSet(j)) sum += records[j].kol();
  return sum;
}

void TRepROstSelPstSet::Work() {
  StGRep.clear();
  hist_ = TLastPrh();
  {
    ScopedVideo shown(video);
    FlatStoreLocker lock(FlatLockRead);
    // The supplier's own receipts only, not a group's.
    CollectRows([this](int32_t k_p) { return k_p == Kl; });
  }
  hist_ = TLastPrh();
  Print();
  VideoGrid();
}

QStringList TRepROstSelPstSet::accountLines() const {
  const KlientSource* ks = klientSource();
  QStringList out;
  out << QStringLiteral(" на учетных счетах ");
  for (int j = 0; j <= globals().KSMax; ++j)
    if (InShSet(j))
      out << QStringLiteral("  ") + (ks ? ks->NameKS(j) : QString()) + QLatin1Char('/') + QString::number(j) +
                 QLatin1Char('/');
  out << QStringLiteral(" на ") + DateToShortStr(DatToday) << QString();
  return out;
}

void TRepROstSelPstSet::Print() {
  PrintFN = QStringLiteral("ost4-") + ComponentName + QStringLiteral(".txt");
  QStringList out;
  out << LogStampOperator(0) << QString() << QStringLiteral(" Отчет по остаткам товаров поставщика ") + klText();
  out << accountLines();
  QString head = QStringLiteral("               Наименование              Ост.кол.   МП");
  if (ZC) head += QStringLiteral("  Зак.цен Зак.сумма");
  if (Opt2) head += QStringLiteral("  Учт2цен Учт2сумма");
  out << head << QString();
  double sz = 0, so = 0;
  int i = 0;
  for (const TOstSelRow& b : StGRep) {
    if (b.kl == 0) continue;
    QString l = QString::number(++i).rightJustified(3) + QLatin1Char('.') + Name(b).left(35).leftJustified(35) +
                kolText(10, b.kl) + rOstSelPstNum(5, 0, b.mip);
    if (ZC) l += rOstSelPstNum(9, 2, b.z_c) + rOstSelPstNum(10, 2, b.kl * b.z_c);
    if (Opt2) l += rOstSelPstNum(9, 2, b.opt2) + rOstSelPstNum(10, 2, b.kl * b.opt2);
    sz += b.kl * b.z_c;
    so += b.kl * b.opt2;
    out << l;
  }
  QString tot = QStringLiteral("Итого : ").rightJustified(54);
  if (ZC) tot += rOstSelPstNum(19, 2, sz);
  if (Opt2) tot += rOstSelPstNum(19, 2, so);
  out << QString() << tot << QString();
  WriteStockText(PrintFN, out);
  MemoPrint = out;
}

void TRepROstSelPstSet::VideoGrid() {
  StGrid.clear();
  StGrid.resize(int(StGRep.size()) + 1, 6);
  StGrid.fixedRows = StGRep.empty() ? 0 : 1;
  StGrid.fixedCols = 2;
  StGrid.widthsPx = {40, 200, 60, 40, 60, 60};
  const char* const heads[] = {"Номер", "Наименование", "Остаток", "МП", "Зак.цена", "Учет2.цена"};
  for (int c = 0; c < 6; ++c) StGrid.cell(c, 0) = QString::fromUtf8(heads[c]);
  int row = 0;
  for (const TOstSelRow& b : StGRep) {
    ++row;
    StGrid.cell(0, row) = QString::asprintf("%5d", row);
    StGrid.cell(1, row) = Name(b);
    StGrid.cell(2, row) = QString::asprintf("%10.0f", b.kl);
    StGrid.cell(3, row) = QString::asprintf("%10.0f", b.mip);
    StGrid.cell(4, row) = QString::asprintf("%10.2f", b.z_c);
    StGrid.cell(5, row) = QString::asprintf("%10.2f", b.opt2);
  }
}

void TRepROstSelPstSet::Print2(const RepGrid& g, const std::vector<bool>& marked) {
  PrintFN2 = QStringLiteral("ost4t.txt");
  QStringList out;
  out << LogStampOperator(0) << QString() << QStringLiteral(" Отчет по остаткам товаров поставщика ") + klText();
  out << accountLines();
  QString head = QStringLiteral("               Наименование              Ост.кол.        МП");
  if (ZC) head += QStringLiteral("  Зак.цен Зак.сумма");
  if (Opt2) head += QStringLiteral("  Учт2цен Учт2сумма");
  out << head << QString();
  double sz = 0, so = 0;
  int n = 0;
  for (int row = 1; row < g.rows; ++row) {
    if (size_t(row) >= marked.size() || !marked[size_t(row)]) continue;
    double k = 0, z = 0, o = 0;
    const TFormatSettings& fs = FmtSetPoint();
    if (!TryStrToFloat(g.cell(2, row).trimmed(), fs, k) || !TryStrToFloat(g.cell(4, row).trimmed(), fs, z) ||
        !TryStrToFloat(g.cell(5, row).trimmed(), fs, o))
      k = z = o = 0;
    QString l = QString::number(++n).rightJustified(3) + QLatin1Char('.') + g.cell(1, row).left(35).leftJustified(35) + g.cell(2, row) +
                g.cell(3, row);
    if (ZC) l += rOstSelPstNum(9, 2, z) + rOstSelPstNum(10, 2, k * z);
    if (Opt2) l += rOstSelPstNum(9, 2, o) + rOstSelPstNum(10, 2, k * o);
    sz += k * z;
    so += k * o;
    out << l;
  }
  QString tot = QStringLiteral("Итого : ").rightJustified(59);
  if (ZC) tot += rOstSelPstNum(19, 2, sz);
  if (Opt2) tot += rOstSelPstNum(19, 2, so);
  out << QString() << tot << QString();
  WriteStockText(PrintFN2, out);
  MemoPrint2 = out;
}

}  // namespace lmw::reports
