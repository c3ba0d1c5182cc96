#include "exchange/makers/engine/StockDays.h"

#include <emmintrin.h>
#include <immintrin.h>

#include <QDate>
#include <algorithm>
#include <bit>
#include <atomic>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "base/ByteOrder.h"
#include "base/NumberText.h"
#include "exchange/makers/engine/MakerRepStorage.h"
#include "platform/sys/HeapPolicy.h"
#include "platform/sys/KeptThreads.h"
#include "platform/sys/LargeBlocks.h"
#include "service/InitBaz.h"
#include "store/records/RecordSpan.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "platform/sys/Cores.h"
#include "platform/sys/PartCuts.h"

namespace lmw::maker {

namespace {

struct InitBazCloser {
  ~InitBazCloser() { CloseInitBaz(); }
};

// Where a line holds a 6-byte field: the first byte the field's setter
// writes (a real's exponent byte, never 0 for 1.0).
int heldAt(void (Prihod_2::*set)(double)) {
  Prihod_2 p;
  (p.*set)(1.0);
  const unsigned char* b = p.data();
  return int(std::find_if(b, b + Prihod_2::kSize, [](unsigned char c) { return c != 0; }) - b);
}
const int kKolAt = heldAt(&Prihod_2::setKol), kCzAt = heldAt(&Prihod_2::setCz);
const int kNdsAt = heldAt(&Prihod_2::setPnds), kMip2At = heldAt(&Prihod_2::setKmp2);

constexpr size_t kLine = 64;
size_t wholeLines(size_t bytes) { return (bytes + kLine - 1) / kLine * kLine; }
uintptr_t lineOfAddress(const void* p) { return reinterpret_cast<uintptr_t>(p) / kLine; }

// Code run before (the libraries' own) may leave the vector registers'
// upper halves in use, and some processors then make every narrow vector
// instruction after it wait to keep those halves: a code's sums are narrow
// ones, and go faster from registers cleared first (where the
// processor has the wide ones at all).
[[gnu::target("avx"), gnu::noinline]] void clearUpperHalves() { _mm256_zeroupper(); }

bool hasWideRegisters() {
  static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx"));
  return has;
}

// The block that holds the rows of the walks' rounds a kept thread adds up,
// kept for the next walk: a report run again (or another of the makers'
// reports) writes its rows where the last one did, on pages it already
// holds, instead of taking each round's rows afresh.
sys::SpareBlock& spareRows() {
  static auto* s = new sys::SpareBlock();
  return *s;
}

void letGoRows(sys::LargeBlock block) {
  static const bool dropsWhenIdle = (sys::AddIdleSpare([] { spareRows().drop(); }), true);
  (void)dropsWhenIdle;
  spareRows().give(std::move(block));
}

}  // namespace

long long StockDays::keptRowBlocksMade() { return spareRows().made(); }

namespace {
sys::SpareBlock& spareEntries() {
  static auto* s = new sys::SpareBlock();
  return *s;
}
}  // namespace

void StockDays::GiveBackEntries::operator()(sys::LargeBlock* b) const {
  static const bool dropsWhenIdle = (sys::AddIdleSpare([] { spareEntries().drop(); }), true);
  (void)dropsWhenIdle;
  spareEntries().give(std::move(*b));
  delete b;
}

long long StockDays::keptEntryBlocksMade() { return spareEntries().made(); }

size_t StockDays::entryBytes() {
  // Half a cache line: a walk writes and reads each one twice over.
  static_assert(sizeof(Entry) == 32);
  return sizeof(Entry);
}

StockDays::StockDays(TDateTime date, const GroupSet& groups, StockDaysOptions options)
    : date_(std::trunc(date)), groups_(groups), allGroups_(groups.none()), o_(options), index_(0) {
  if (o_.DayCount < 0) o_.DayCount = 0;
}

bool StockDays::numberCode(std::vector<uint32_t>& direct, CodeIndex& far, int32_t code, uint32_t& number) {
  if (code >= 0 && code < kDirect) {
    if (size_t(code) >= direct.size()) direct.resize(std::min<size_t>(kDirect, size_t(code) * 2 + 1024), kNone);
    uint32_t& c = direct[size_t(code)];
    if (c != kNone) {
      number = c;
      return false;
    }
    c = number;
    return true;
  }
  auto [slot, isNew] = far.emplace(uint64_t(uint32_t(code)), number);
  number = *slot;
  return isNew;
}

[[gnu::noinline]] uint32_t StockDays::newCode(int32_t code) {
  uint32_t c = uint32_t(codes_.size());
  if (!numberCode(direct_, index_, code, c)) return c;
  codes_.push_back(code);
  made_.push_back(0);
  entriesOf_.push_back(0);
  return c;
}

[[gnu::noinline]] int32_t StockDays::make(uint32_t c, int upto, double nds, double mip2, const QString* name) {
  if (made_[c] >= upto) return -1;
  made_[c] = upto;
  return keepMaking(nds, mip2, name);
}

int32_t StockDays::keepMaking(double nds, double mip2, const QString* name) {
  int32_t n = -1;
  if (name) {
    names_ << name->trimmed().left(120);
    n = int32_t(names_.size() - 1);
  }
  makings_.push_back({nds, mip2, n});
  return int32_t(makings_.size() - 1);
}

[[gnu::noinline]] void StockDays::newSlab() { addSlab(std::make_unique_for_overwrite<Entry[]>(kSlab), 0); }

void StockDays::addSlab(std::unique_ptr<Entry[]> s, size_t n, int32_t part) {
  if (!slabs_.empty() && slabPart_.back() < 0) slabFill_.back() = uint32_t(slabAt_);
  slabs_.push_back(std::move(s));
  slabFill_.push_back(uint32_t(n));
  slabPart_.push_back(part);
  slabAt_ = part >= 0 ? kSlab : n;
}

size_t StockDays::rowCount() const {
  size_t n = 0;
  for (const int32_t m : made_) n += size_t(m);
  return n;
}

void StockDays::AddOpening(const Baz& card, double q0, double v0) {
  if (!GroupPasses(groups_, card.s()) || o_.DayCount == 0) return;
  if (o_.wholeUnits) q0 = std::trunc(q0);
  const uint32_t c = codeOf(static_cast<int32_t>(std::trunc(card.model())));
  Entry e;
  e.code = c;
  e.upto = o_.DayCount;
  e.making = -1;
  if (made_[c] < e.upto) {
    const QString name = o_.nameFromCard ? card.name() : QString();
    e.making = make(c, e.upto, o_.ndsFromCard ? card.pnds() : 0, o_.mip2FromCard ? card.mip2() : 0,
                    o_.nameFromCard ? &name : nullptr);
  }
  e.sign = 1;
  e.kind = 0;
  std::memcpy(e.held, &q0, sizeof q0);
  std::memcpy(e.held + sizeof q0, &v0, sizeof v0);
  push(e);
}

[[gnu::noinline]] int32_t StockDays::lineMaking(uint32_t c, int upto, const Prihod_2& t, double mip2) {
  const QString name = o_.nameFromCard ? t.name() : QString();
  return make(c, upto, t.pnds(), o_.mip2OfFirstLine ? t.kmp2() : mip2, o_.nameFromCard ? &name : nullptr);
}

void StockDays::settleMakings(const std::vector<LaterMaking>& later) {
  // A making reads its line's VAT rate and weight, cache lines no other
  // step reads: those of the lines a few makings on are asked for first.
  constexpr size_t kAhead = 8;
  for (size_t j = 0; j < later.size(); ++j) {
    if (j + kAhead < later.size()) {
      const char* l = reinterpret_cast<const char*>(later[j + kAhead].line->data());
      __builtin_prefetch(l + kNdsAt);
      __builtin_prefetch(l + kMip2At);
    }
    const Prihod_2& t = *later[j].line;
    const QString name = o_.nameFromCard ? t.name() : QString();
    later[j].entry->making = keepMaking(t.pnds(), t.kmp2(), o_.nameFromCard ? &name : nullptr);
  }
}

void StockDays::AddOpeningBalances() {
  ForEachOpeningBalance(groups_, o_.FlagS ? o_.ShS : -1,
                        [this](const Baz& b, double q, double z) { AddOpening(b, q, z); });
}

void ForEachOpeningBalance(const GroupSet& groups, int exclude,
                           const std::function<void(const Baz& card, double q, double value)>& fn) {
  OpenInitBaz(0);  // the store's own opening balances: every document is added to them
  InitBazCloser closer;
  TInitBazCollect* ib = CurInitBaz();
  if (!ib) return;
  for (int i = 0; i < ib->Count(); ++i) {
    Baz b;
    ib->InitBzRec(i, b);
    if (!GroupPasses(groups, b.s())) continue;
    double q = 0, z = 0, u = 0;
    ib->ReadRecKolSumD(b, -1, ib->GetID(i), q, z, u);
    if (exclude >= 0) {
      double q1 = 0, z1 = 0, u1 = 0;
      ib->ReadRecKolSumD(b, exclude, ib->GetID(i), q1, z1, u1);
      q -= q1;
      z -= z1;
    }
    fn(b, q, z);
  }
}

// Where a line of a document dated T falls; its movement of day T is the
// row of T + 1.
[[gnu::always_inline]] inline StockDays::LineSpan StockDays::lineSpan(TDateTime T) const {
  // Only the rows after the document's day see it: k < date - T.
  const double span = date_ - std::trunc(T);
  // Lines' days fall either side of the day count at random: the choices
  // are made without jumps (a mispredicted one costs more than the line).
  const double least = _mm_cvtsd_f64(_mm_min_sd(_mm_set_sd(span), _mm_set_sd(o_.DayCount)));  // span < count ? span : count
  const int upto = span <= 0 ? 0 : int(least);
  if (upto == 0) return {0, -1};
  const int k = int(span) - 1;
  return {upto, k | -int32_t(uint32_t(k) >= uint32_t(upto))};  // -1 outside 0 .. upto - 1
}

[[gnu::always_inline]] inline void StockDays::fillLine(Entry& e, uint32_t c, LineSpan s, const Prihod_2& t,
                                                       int sign) const {
  e.code = c;
  e.upto = s.upto;
  std::memcpy(e.held, t.data() + kKolAt, 6);
  std::memcpy(e.held + 6, t.data() + kCzAt, 6);
  // The VAT rate, and with mip2OfFirstLine the weight, matter only where
  // the line makes rows: most lines leave their cache lines unread.
  if (!o_.mip2OfFirstLine) std::memcpy(e.held + 12, t.data() + kMip2At, 6);
  e.making = -1;
  e.sign = int8_t(sign);
  // A line's movement, where it has one, is the last row it reaches.
  e.kind = Entry::kLine | (s.moveAt >= 0 ? Entry::kMoves : 0);
}

// A line costs a few dozen instructions where the documents hold hundreds
// of thousands: its field reads and the steps above are put in place here
// (a large unit stops inlining them by itself); what is rare stays a call.
[[gnu::flatten]] void StockDays::AddLine(TDateTime T, const Prihod_2& t, int sign) { addLine(T, t, sign, nullptr); }

[[gnu::flatten]] void StockDays::addLine(TDateTime T, const Prihod_2& t, int sign, std::vector<LaterMaking>* later) {
  if (!allGroups_ && !GroupPasses(groups_, t.s())) return;
  const LineSpan s = lineSpan(T);
  if (s.upto == 0) return;
  const uint32_t c = codeOf(static_cast<int32_t>(t.nn()));  // the conversion drops the fraction itself
  // Written where it stays: an entry put together apart and copied over
  // is read back wide from its narrow pieces, which waits at every line.
  if (slabAt_ == kSlab) newSlab();
  Entry& e = slabs_.back()[slabAt_];
  fillLine(e, c, s, t, sign);
  if (made_[c] < s.upto) [[unlikely]] {
    if (later) {
      made_[c] = s.upto;
      later->push_back({&e, &t});
    } else {
      e.making = lineMaking(c, s.upto, t, o_.mip2OfFirstLine ? 0 : t.kmp2());
    }
  }
  ++slabAt_;
  ++entryCount_;
  ++entriesOf_[c];
}

// On cache lines of its own: its count and code tables change with every
// line, and parts side by side writing one line in turn wait on each other.
struct alignas(128) StockDays::LinePart {
  // Room for every line of the part, made on the caller's thread.
  std::vector<std::unique_ptr<Entry[]>> slabs;
  size_t count = 0;
  Entry& at(size_t i) { return slabs[i / kSlab][i % kSlab]; }
  // Goods code to the part's own code number, as codeOf does it.
  std::vector<uint32_t> direct;
  CodeIndex far{0};
  std::vector<int32_t> codes, made;  // each own code's goods code and rows made within the part
  std::vector<uint32_t> entries;     // each own code's entries
  // The entries that made rows within the part: whether they make any
  // depends on the parts before, so the makings are settled at the join.
  struct Maybe {
    size_t at;
    const Prihod_2* line;
    uint32_t code;
    int32_t upto;
  };
  std::vector<Maybe> makes;
  std::vector<uint32_t> global;  // each own code's number among codes_
  uint32_t codeOf(int32_t code) {
    if (uint32_t(code) < direct.size() && direct[size_t(code)] != kNone) return direct[size_t(code)];
    uint32_t c = uint32_t(codes.size());
    if (!numberCode(direct, far, code, c)) return c;
    codes.push_back(code);
    made.push_back(0);
    entries.push_back(0);
    return c;
  }
};

// What AddLine does to a line, on the part's own thread, with the part's
// own code numbers; whether a line makes rows depends on the parts before,
// so those that made rows within the part are kept for the join.
void StockDays::readLines(const std::vector<DocLines>& docs, size_t from, size_t to, LinePart& p) const {
  const bool weight = !o_.mip2OfFirstLine;
  for (size_t d = from; d < to; ++d) {
    const DocLines& doc = docs[d];
    // A document's lines share its day, so their rows' span.
    const LineSpan s = lineSpan(doc.T);
    if (s.upto == 0) continue;
    LinesInPlace(doc.lines, doc.count).forEachAsking(242, 285, weight ? 437 : 0, weight ? 443 : 0, [&](const Prihod_2& t) {
      if (!allGroups_ && !GroupPasses(groups_, t.s())) return;
      const uint32_t c = p.codeOf(static_cast<int32_t>(t.nn()));
      fillLine(p.at(p.count), c, s, t, doc.sign);
      if (p.made[c] < s.upto) {
        p.made[c] = s.upto;
        p.makes.push_back({p.count, &t, c, s.upto});
      }
      ++p.count;
      ++p.entries[c];
    });
  }
}

void StockDays::AddDocuments(const std::vector<DocLines>& docs, int parts) {
  int64_t lines = 0;
  for (const DocLines& d : docs) lines += d.count;
  constexpr int64_t kLinesForParts = 32768;
  const int kParts = sys::partsOnCores(8);
  if (parts <= 0) parts = lines < kLinesForParts ? 1 : kParts;
  parts = int(std::clamp<int64_t>(parts, 1, std::max<int64_t>(int64_t(docs.size()), 1)));
  documentsAdded_ += docs.size();
  linePartsRead_ = parts;
  if (parts == 1) {
    // The makings are settled after the lines, in their order: a line that
    // makes rows would wait for its VAT rate and weight, which no other
    // step reads.
    const bool weight = !o_.mip2OfFirstLine;
    std::vector<LaterMaking> later;
    for (const DocLines& d : docs)
      LinesInPlace(d.lines, d.count).forEachAsking(242, 285, weight ? 437 : 0, weight ? 443 : 0,
                                                   [&](const Prihod_2& t) { addLine(d.T, t, d.sign, &later); });
    settleMakings(later);
    makingsSettledLater_ += later.size();
    return;
  }
  // Parts of about as many lines each, whole documents, in order.
  std::vector<int64_t> partLines;
  const std::vector<size_t> firstDoc =
      sys::CutsByWeight(docs, parts, lines, [](const DocLines& d) { return d.count; }, &partLines);
  std::vector<LinePart> part(static_cast<size_t>(parts));
  linePartsSharing_ = 0;
  for (size_t q = 0; q + 1 < part.size(); ++q)
    linePartsSharing_ += lineOfAddress(reinterpret_cast<const std::byte*>(&part[q] + 1) - 1) ==
                         lineOfAddress(&part[q + 1]);
  for (int q = 0; q < parts; ++q)
    for (int64_t s = 0; s < partLines[size_t(q)]; s += int64_t(kSlab))
      part[size_t(q)].slabs.push_back(std::make_unique_for_overwrite<Entry[]>(kSlab));
  sys::InParts(parts, [&](int q) { readLines(docs, firstDoc[size_t(q)], firstDoc[size_t(q) + 1], part[size_t(q)]); });
  // Joined in the documents' order: each part's codes numbered as one walk
  // would have met them, and a part's rows made only where no earlier part
  // made them (its lines that made rows within it, in their order).
  for (LinePart& p : part) {
    p.global.resize(p.codes.size());
    for (size_t j = 0; j < p.codes.size(); ++j) {
      const uint32_t g = StockDays::codeOf(p.codes[j]);
      p.global[j] = g;
      entriesOf_[g] += p.entries[j];
    }
    // A making reads its line's VAT rate and weight, far in memory: the
    // lines of those a few on that will likely make rows are asked for.
    constexpr size_t kAhead = 8;
    for (size_t j = 0; j < p.makes.size(); ++j) {
      if (j + kAhead < p.makes.size()) {
        const LinePart::Maybe& a = p.makes[j + kAhead];
        if (made_[p.global[a.code]] < a.upto) {
          const char* l = reinterpret_cast<const char*>(a.line->data());
          __builtin_prefetch(l + kNdsAt);
          __builtin_prefetch(l + kMip2At);
        }
      }
      const LinePart::Maybe& m = p.makes[j];
      const uint32_t g = p.global[m.code];
      if (made_[g] < m.upto) p.at(m.at).making = lineMaking(g, m.upto, *m.line, o_.mip2OfFirstLine ? 0 : m.line->kmp2());
    }
  }
  // The entries keep the parts' numbers: the slabs say how to read them.
  for (LinePart& p : part) {
    partCodes_.push_back(std::move(p.global));
    partCounts_.push_back(std::move(p.entries));
    for (size_t s = 0; s * kSlab < p.count; ++s)
      addSlab(std::move(p.slabs[s]), std::min(kSlab, p.count - s * kSlab), int32_t(partCodes_.size() - 1));
  }
  for (const LinePart& p : part) entryCount_ += p.count;
}

std::vector<uint32_t> StockDays::walkOf(const TextKeyMap<bool>& LT) {
  // Keys of digits alone equal a code's text exactly when they are that
  // text, so such a list is read once into numbers; a list with other keys
  // is asked code by code.
  // The list holds its keys in their text order, which for keys of digits
  // is their bytes' order (as the rows' keys compare): the codes come out
  // in the walk's order, no sort needed. That order is checked as they are
  // read (each code's text as two numbers, as walkOf sorts them).
  std::vector<int32_t> listed;
  bool digitsOnly = true, inOrder = true;
  uint64_t lastHi = 0, lastLo = 0;
  for (const auto& [key, v] : LT) {
    int64_t x = 0;
    uint64_t hi = 0, lo = 0;
    int at = 0;
    for (const QChar ch : key) {
      if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) {
        digitsOnly = false;
        break;
      }
      if (x <= INT32_MAX) x = x * 10 + (ch.unicode() - '0');
      if (at < 8)
        hi |= uint64_t(ch.unicode()) << (56 - 8 * at);
      else if (at < 16)
        lo |= uint64_t(ch.unicode()) << (56 - 8 * (at - 8));
      ++at;
    }
    if (!digitsOnly) break;
    // "012" or a number past the codes' range is no code's text.
    if (!key.isEmpty() && x <= INT32_MAX && (key.size() == 1 || key[0] != QLatin1Char('0'))) {
      if (!listed.empty() && !(lastHi < hi || (lastHi == hi && lastLo < lo))) inOrder = false;
      lastHi = hi, lastLo = lo;
      listed.push_back(int32_t(x));
    }
  }
  if (digitsOnly && inOrder) {
    std::vector<uint32_t> walk;
    walk.reserve(listed.size());
    for (const int32_t code : listed)
      if (const uint32_t c = numberOf(code); c != kNone) walk.push_back(c);
    codesSorted_ = 0;
    placeWalk(walk);
    return walk;
  }
  if (digitsOnly) return walkOf(listed);
  std::vector<char> on(codes_.size());
  for (size_t c = 0; c < codes_.size(); ++c) on[c] = LT.contains(QString::number(codes_[c]));
  return walkOf(on);
}

std::vector<uint32_t> StockDays::walkOf(const std::vector<int32_t>& listed) {
  // Each code listed found by its number, as the lines found theirs.
  std::vector<char> on(codes_.size());
  for (const int32_t code : listed)
    if (const uint32_t c = numberOf(code); c != kNone) on[c] = 1;
  return walkOf(on);
}

uint32_t StockDays::numberOf(int32_t code) const {
  if (code >= 0 && code < kDirect) return size_t(code) < direct_.size() ? direct_[size_t(code)] : kNone;
  const uint32_t* c = index_.find(uint64_t(uint32_t(code)));
  return c ? *c : kNone;
}

std::vector<uint32_t> StockDays::walkOf(const std::vector<char>& on) {
  // Each code's decimal text, sorted: the keys hold digits, "-" and a date
  // of fixed width, so compared as text they order by the code's text,
  // then by date, and the bytes of that text order as the sorted lists'
  // collation does ("10" before "9", "-" before every digit).
  // The text, at most 11 bytes, is kept as two numbers, its bytes from the
  // highest padded with zero bytes: a text that is a prefix of another has
  // 0 where the other has a character, so the numbers order as the texts.
  struct Code {
    uint64_t hi, lo;
    uint32_t code;
    bool operator<(const Code& o) const { return hi != o.hi ? hi < o.hi : lo < o.lo; }
  };
  // The listed codes alone are put in order.
  std::vector<Code> order;
  order.reserve(codes_.size());
  bool longTexts = false;
  for (uint32_t c = 0; c < codes_.size(); ++c) {
    if (!on[c]) continue;
    char text[16] = {};
    std::to_chars(text, text + 12, codes_[c]);
    uint64_t hi = 0, lo = 0;
    for (int i = 0; i < 8; ++i) hi = hi << 8 | uint8_t(text[i]);
    for (int i = 8; i < 16; ++i) lo = lo << 8 | uint8_t(text[i]);
    order.push_back({hi, lo, c});
    longTexts = longTexts || lo != 0;
  }
  // Texts of at most eight bytes (codes below 10^8) order by their first
  // number alone, counted out in a few passes; no two codes share it.
  if (longTexts)
    std::sort(order.begin(), order.end());
  else
    SortByKeyBits(order, [](const Code& x) { return x.hi; });
  std::vector<uint32_t> walk;  // the code numbers listed, in their keys' order
  walk.reserve(order.size());
  for (const Code& x : order)
    if (on[x.code]) walk.push_back(x.code);
  codesSorted_ = order.size();
  placeWalk(walk);
  return walk;
}

void StockDays::placeWalk(const std::vector<uint32_t>& walk) {
  // Each listed code's place among the grouped entries, in the walk's
  // order: a part's codes lie together. The entries are copied there
  // before the walk (groupEntries).
  firstOf_.assign(codes_.size(), 0);
  uint32_t at = 0;
  for (const uint32_t c : walk) {
    firstOf_[c] = at;
    at += entriesOf_[c];
  }
  // Every place is written before it is read: none is made first.
  if (byCodeRoom_ < at) {
    byCodeBlock_.reset();
    byCodeBlock_.reset(new sys::LargeBlock(spareEntries().take(at * sizeof(Entry))));
    byCode_ = static_cast<Entry*>(byCodeBlock_->data());
    byCodeRoom_ = byCodeBlock_->size() / sizeof(Entry);
  }
}

size_t StockDays::slabEntries(size_t k) const {
  return k + 1 == slabs_.size() && slabPart_[k] < 0 ? slabAt_ : slabFill_[k];
}

void StockDays::groupEntries(const std::vector<uint32_t>& walk) {
  // The slabs come in runs of one origin: the caller's own entries, or one
  // part of documents (numbered its own way). Each run's entries of a code
  // go after those of the runs before, so with each run's count of every
  // code known, the runs are copied at once, each entry read once: a part
  // of documents brought its counts; the caller's own runs are counted,
  // the last of them being what the others leave of each code's entries.
  struct Run {
    size_t from, to;  // slabs
    int32_t part;     // in partCodes_, -1 own
    size_t entries = 0;
    std::vector<uint32_t> at;  // each own code's count, then its next place (kNone: not walked)
  };
  std::vector<Run> runs;
  for (size_t k = 0; k < slabs_.size(); ++k) {
    if (runs.empty() || runs.back().part != slabPart_[k]) runs.push_back({k, k, slabPart_[k], 0, {}});
    runs.back().to = k + 1;
    runs.back().entries += slabEntries(k);
  }
  entriesGrouped_ = 0;
  Run* lastOwn = nullptr;
  for (Run& r : runs)
    if (r.part < 0) lastOwn = &r;
  std::vector<uint32_t> left;  // of each code, the entries no other run holds
  if (lastOwn) left.assign(entriesOf_.begin(), entriesOf_.end());
  for (Run& r : runs) {
    if (&r == lastOwn) continue;
    if (r.part >= 0) {
      const std::vector<uint32_t>& global = partCodes_[size_t(r.part)];
      r.at = partCounts_[size_t(r.part)];
      if (lastOwn)
        for (size_t j = 0; j < global.size(); ++j) left[global[j]] -= r.at[j];
      continue;
    }
    r.at.assign(codes_.size(), 0);
    for (size_t k = r.from; k < r.to; ++k) {
      const Entry* p = slabs_[k].get();
      for (size_t i = 0, n = slabEntries(k); i < n; ++i) ++r.at[p[i].code];
    }
    entriesGrouped_ += r.entries;
    for (size_t c = 0; c < codes_.size(); ++c) left[c] -= r.at[c];
  }
  if (lastOwn) lastOwn->at = std::move(left);
  // Each walked code's next place, run after run.
  std::vector<uint32_t> next(codes_.size(), kNone);
  for (const uint32_t c : walk) next[c] = firstOf_[c];
  for (Run& r : runs) {
    const uint32_t* global = r.part >= 0 ? partCodes_[size_t(r.part)].data() : nullptr;
    for (size_t j = 0; j < r.at.size(); ++j) {
      uint32_t& n = next[global ? global[j] : j];
      const uint32_t count = r.at[j];
      r.at[j] = n;
      if (n != kNone) n += count;
    }
  }
  auto copy = [&](const Run& r, std::vector<uint32_t>& at) {
    for (size_t k = r.from; k < r.to; ++k) {
      const Entry* p = slabs_[k].get();
      for (size_t i = 0, n = slabEntries(k); i < n; ++i) {
        uint32_t& a = at[p[i].code];
        if (a != kNone) byCode_[a++] = p[i];
      }
    }
  };
  entriesGrouped_ += entryCount_;
  constexpr size_t kEntriesForParts = 32768;
  const int parts = entryCount_ < kEntriesForParts ? 1 : sys::partsWithin(int64_t(runs.size()), sys::partsOnCores(8));
  if (parts <= 1) {
    for (Run& r : runs) copy(r, r.at);
    return;
  }
  // Runs write apart places: whole runs a part, about as many entries each.
  const std::vector<size_t> cut = sys::CutsByWeight(runs, parts, int64_t(entryCount_), [](const Run& r) { return r.entries; });
  sys::InParts(parts, [&](int q) {
    for (size_t i = cut[size_t(q)]; i < cut[size_t(q) + 1]; ++i) copy(runs[i], runs[i].at);
  });
}

std::vector<size_t> StockDays::partsOf(const std::vector<uint32_t>& walk, int parts, bool halfFirst) const {
  // Part p starts where the entries before reach (p - w) / (parts - w) of
  // all, w = 1/2 where part 0 has other work too, else 0.
  std::vector<size_t> from(size_t(parts) + 1, walk.size());
  from[0] = 0;
  size_t total = 0;
  for (const uint32_t c : walk) total += entriesOf_[c];
  const double w = halfFirst ? 0.5 : 0;
  size_t done = 0;
  int p = 1;
  for (size_t i = 0; i < walk.size() && p < parts; ++i) {
    while (p < parts && double(done) * (parts - w) >= double(total) * (p - w)) from[size_t(p++)] = i;
    done += entriesOf_[walk[i]];
  }
  return from;
}

void StockDays::walkRows(const TextKeyMap<bool>& LT, const CodeHand& write) {
  const std::vector<uint32_t> walk = walkOf(LT);
  auto addUpAndWrite = [&](uint32_t c) {
    CodeRows head;
    addUp(c, scratch_[0], scratch_[0].out, scratch_[0].moved, head);
    write(head, scratch_[0].out, scratch_[0].moved);
  };
  // Codes are added up apart: many lines are added up in rounds of codes,
  // the caller taking them from the first on and kept threads from the
  // last back, until they meet. The caller hands its own rounds' rows over
  // as they are made, then those of the threads' rounds, in order, from the
  // rows kept. So a round costs the caller no copy of its rows unless a
  // thread took it, and the caller never waits for a thread that has not
  // begun (woken late on a busy machine): it goes on taking rounds. A round
  // adds its codes up as one pass would (each code's rows start anew), so
  // the rows are the same however the codes are split.
  const int parts = partCount(walk.size(), 0);
  groupEntries(walk);
  roundsHere_ = 0, keptAsked_ = 0;
  if (parts <= 1) {
    for (const uint32_t c : walk) addUpAndWrite(c);
    roundsHere_ = walk.empty() ? 0 : 1;
    return;
  }
  constexpr int kRoundsAPart = 8;
  const size_t rounds = std::min(walk.size(), size_t(parts) * kRoundsAPart);
  const std::vector<size_t> from = partsOf(walk, int(rounds), false);
  // A thread's round keeps its codes' rows as added up (CodeRows, a
  // few numbers a stretch and a row that moved, where the rows themselves
  // would be tens of bytes each) in one block for the walk, at the round's
  // own place: where the bytes its codes take at most begin.
  std::vector<size_t> rowAt(rounds + 1, 0), keptRows(rounds, 0);
  for (size_t k = 0; k < rounds; ++k) {
    size_t n = 0;
    for (size_t i = from[k]; i < from[k + 1]; ++i) n += keptBytes(walk[i]);
    rowAt[k + 1] = rowAt[k] + n;
  }
  struct KeptRows {
    sys::LargeBlock block;
    ~KeptRows() { letGoRows(std::move(block)); }
  } kept{spareRows().take(rowAt[rounds])};
  keptAsked_ = rowAt[rounds];
  std::byte* const keptAt = static_cast<std::byte*>(kept.block.data());
  // The rounds no one has taken, [low, high): low in the low half, high in
  // the high half, taken from either end at once.
  std::atomic<uint64_t> untaken{uint64_t(rounds) << 32};
  auto take = [&](bool last, size_t& k) {
    uint64_t v = untaken.load();
    for (;;) {
      const uint64_t low = v & 0xffffffffu, high = v >> 32;
      if (low >= high) return false;
      if (untaken.compare_exchange_weak(v, last ? v - (uint64_t(1) << 32) : v + 1)) {
        k = size_t(last ? high - 1 : low);
        return true;
      }
    }
  };
  // A thread's round that fails is marked so, and nothing of it or after
  // it is handed over; no round is taken once one failed or the caller is
  // done. The error is raised once every part is over.
  enum : int { kRunning, kDone, kFailed };
  std::vector<std::atomic<int>> state(rounds);
  std::atomic<bool> stop{false};
  sys::InParts(parts, [&](int p) {
    if (p != 0) {
      size_t k = 0;
      while (!stop.load() && take(true, k)) {
        struct Mark {
          std::atomic<int>& s;
          std::atomic<bool>& stop;
          int to = kFailed;
          ~Mark() {
            if (to == kFailed) stop.store(true);
            s.store(to);
            s.notify_one();
          }
        } mark{state[k], stop};
        // Each code's rows as added up: its head, its stretches, its moves.
        std::byte* at = keptAt + rowAt[k];
        Scratch& sc = scratch_[size_t(p)];
        for (size_t i = from[k]; i < from[k + 1]; ++i) {
          CodeRows* const head = reinterpret_cast<CodeRows*>(at);
          Stretch* const st = reinterpret_cast<Stretch*>(at + sizeof(CodeRows));
          addUp(walk[i], sc, st, sc.moved, *head);
          Move* const mv = reinterpret_cast<Move*>(st + head->stretches);
          std::copy(sc.moved, sc.moved + head->moves, mv);
          at = reinterpret_cast<std::byte*>(mv + head->moves);
        }
        keptRows[k] = size_t(at - (keptAt + rowAt[k]));
        mark.to = kDone;
      }
      return;
    }
    struct StopAtEnd {
      std::atomic<bool>& stop;
      ~StopAtEnd() { stop.store(true); }
    } stopAtEnd{stop};
    size_t k = 0, mine = 0;
    while (take(false, mine)) {  // mine == k: the caller alone takes from the first on
      for (size_t i = from[k]; i < from[k + 1]; ++i) addUpAndWrite(walk[i]);
      ++roundsHere_, ++k;
    }
    for (; k < rounds; ++k) {
      state[k].wait(kRunning);
      if (state[k].load() != kDone) return;
      for (const std::byte *at = keptAt + rowAt[k], *end = at + keptRows[k]; at != end;) {
        const CodeRows& head = *reinterpret_cast<const CodeRows*>(at);
        const Stretch* const st = reinterpret_cast<const Stretch*>(at + sizeof(CodeRows));
        const Move* const mv = reinterpret_cast<const Move*>(st + head.stretches);
        write(head, st, mv);
        at = reinterpret_cast<const std::byte*>(mv + head.moves);
      }
    }
  });
}

int StockDays::partCount(size_t codes, int asked) {
  constexpr size_t kEntriesForParts = 32768;
  const int kParts = sys::partsOnCores(8);
  int parts = asked > 0 ? asked : entryCount_ < kEntriesForParts ? 1 : kParts;
  parts = std::max(1, int(std::min<size_t>(size_t(parts), std::max<size_t>(codes, 1))));
  if (scratch_.size() < size_t(parts)) scratch_.resize(size_t(parts));
  for (Scratch& sc : scratch_) {
    sc.resize(size_t(o_.DayCount));
    sc.pairsAdded = 0;
  }
  return parts;
}

[[gnu::noinline]] void StockDays::nameOf(int32_t name, TRecMarvik& out, int32_t& outName) const {
  out.Name = name < 0 ? QString() : names_[name];
  outName = name;
}

void StockDays::ForEachDayRowInParts(const std::vector<int32_t>& codes,
                                     const std::function<void(const std::vector<size_t>&)>& begin,
                                     const std::function<void(int, const StockDayRow*, size_t)>& fn, int parts) {
  const std::vector<uint32_t> walk = walkOf(codes);
  const int threads = partCount(walk.size(), parts);
  // Unasked, a thread's share is cut into a few parts, each taken by the
  // next thread free: one whose core is taken away holds the round up by
  // the part it is on alone, not by its whole share.
  constexpr size_t kPartsAThread = 4;
  const size_t pieces =
      parts > 0 || threads == 1 ? size_t(threads) : std::min(walk.size(), size_t(threads) * kPartsAThread);
  // Every part hands its own rows over: parts of equal entries.
  const std::vector<size_t> from = partsOf(walk, int(pieces), false);
  std::vector<size_t> rows(pieces, 0);  // at most the rows each part's codes have
  for (size_t p = 0; p < pieces; ++p)
    for (size_t i = from[p]; i < from[p + 1]; ++i) rows[p] += size_t(made_[walk[i]]);
  groupEntries(walk);
  begin(rows);
  sys::InPieces(threads, pieces, [&](int t, size_t p) {
    // A code has at most a row a day; made on the thread that fills it.
    std::vector<StockDayRow> out(size_t(o_.DayCount));
    StockDayRow* o = out.data();
    for (size_t i = from[p]; i < from[p + 1]; ++i) {
      size_t n = 0;
      rowsOf(walk[i], scratch_[size_t(t)], [&](const Row& r) {
        o[n++] = StockDayRow{r.code,     date_ - r.k, r.kol,  r.sum,  r.kolPlus, r.sumPlus,
                             r.kolMinus, r.sumMinus,  r.nds,  r.mip2, r.name < 0 ? nullptr : &names_.at(r.name)};
      });
      if (n > 0) fn(int(p), o, n);
    }
  });
}


void StockDays::Scratch::Free::operator()(std::byte* p) const { ::operator delete[](p, std::align_val_t(kLine)); }

void StockDays::Scratch::resize(size_t days) {
  if (block_ && days == days_) return;
  // Each array on lines of its own, the block whole lines from a line's
  // start: no other allocation shares them.
  const size_t d = wholeLines(days * sizeof(double)), i = wholeLines(days * sizeof(int32_t));
  const size_t d1 = wholeLines((days + 1) * sizeof(double)), w = wholeLines((days / 64 + 1) * sizeof(uint64_t));
  const size_t b = wholeLines((days + 1) * sizeof(int32_t));
  const size_t st = wholeLines(days * sizeof(Stretch)), mv = wholeLines(days * sizeof(Move));
  const size_t bytes = std::max(kLine, 4 * d1 + w + 2 * d + 3 * d + 3 * i + 2 * b + st + mv);
  block_.reset(static_cast<std::byte*>(::operator new[](bytes, std::align_val_t(kLine))));
  // The movements and the bounds start clear; the stretches are written
  // before they are read.
  std::memset(block_.get(), 0, bytes);
  days_ = days;
  bytes_ = bytes;
  std::byte* at = block_.get();
  const auto take = [&at](size_t n) {
    std::byte* p = at;
    at += n;
    return p;
  };
  // In then out, each quantity's row beside its sum's: an entry's side is
  // a step from the one to the other (see addUp).
  for (double** v : {&kolPlus, &sumPlus, &kolMinus, &sumMinus}) *v = reinterpret_cast<double*>(take(d1));
  movedBits = reinterpret_cast<uint64_t*>(take(w));
  kolSum = reinterpret_cast<double*>(take(2 * d));
  for (double** v : {&nds, &mip2, &lastMip2}) *v = reinterpret_cast<double*>(take(d));
  for (int32_t** v : {&name, &lastLine, &end}) *v = reinterpret_cast<int32_t*>(take(i));
  bound = reinterpret_cast<int32_t*>(take(b));
  stretchAt = reinterpret_cast<int32_t*>(take(b));
  out = reinterpret_cast<Stretch*>(take(st));
  moved = reinterpret_cast<Move*>(take(mv));
}

std::pair<uintptr_t, uintptr_t> StockDays::Scratch::lines() const {
  return {lineOfAddress(block_.get()), lineOfAddress(block_.get() + std::max<size_t>(bytes_, 1) - 1)};
}

size_t StockDays::pairsAdded() const {
  size_t n = 0;
  for (const Scratch& sc : scratch_) n += sc.pairsAdded;
  return n;
}

size_t StockDays::partsSharingLines() const {
  size_t shared = linePartsSharing_;
  for (size_t a = 0; a < scratch_.size(); ++a)
    for (size_t b = a + 1; b < scratch_.size(); ++b) {
      const auto [a0, a1] = scratch_[a].lines();
      const auto [b0, b1] = scratch_[b].lines();
      if (scratch_[a].kolSum && scratch_[b].kolSum && a0 <= b1 && b0 <= a1) ++shared;
    }
  return shared;
}

namespace {

std::atomic<bool> g_wideSums{true};

bool hasMaskedWideRegisters() {
  static const bool has =
      (__builtin_cpu_init(), __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("bmi2"));
  return has;
}

// Stretches l < n of sixteen: bits 2l and 2l + 1 (a stretch's quantity and
// value lie side by side).
[[gnu::target("bmi2"), gnu::always_inline]] inline uint32_t firstStretches(int32_t n) {
  return _bzhi_u32(~0u, uint32_t(2 * std::clamp(n, 0, 16)));
}

}  // namespace

// Sixteen stretches at a time, their sums in four registers over every
// addition: an addition adds to the stretches it reaches under a mask, the
// others keep their bits.
[[gnu::target("avx512f,bmi2")]] void StockDays::addStretchesWide(const Scratch::Addition* add, size_t n, int32_t made,
                                                                  double* kolSum) {
  for (int32_t t0 = 0; t0 < made; t0 += 16) {
    __m512d a0 = _mm512_setzero_pd(), a1 = a0, a2 = a0, a3 = a0;
    for (size_t i = 0; i < n; ++i) {
      const Scratch::Addition& x = add[i];
      const int32_t reached = x.reach - t0 + 1;
      if (x.from >= 0) [[unlikely]] {
        // The stretches a making makes start anew.
        const uint32_t keep = ~(firstStretches(reached) & ~firstStretches(x.from - t0));
        a0 = _mm512_maskz_mov_pd(__mmask8(keep), a0);
        a1 = _mm512_maskz_mov_pd(__mmask8(keep >> 8), a1);
        a2 = _mm512_maskz_mov_pd(__mmask8(keep >> 16), a2);
        a3 = _mm512_maskz_mov_pd(__mmask8(keep >> 24), a3);
      }
      const uint32_t m = firstStretches(reached);
      const __m512d qv = _mm512_castps_pd(_mm512_broadcast_f32x4(_mm_castpd_ps(_mm_loadu_pd(&x.q))));
      a0 = _mm512_mask_add_pd(a0, __mmask8(m), a0, qv);
      a1 = _mm512_mask_add_pd(a1, __mmask8(m >> 8), a1, qv);
      a2 = _mm512_mask_add_pd(a2, __mmask8(m >> 16), a2, qv);
      a3 = _mm512_mask_add_pd(a3, __mmask8(m >> 24), a3, qv);
    }
    const uint32_t out = firstStretches(made - t0);
    double* const at = kolSum + 2 * size_t(t0);
    _mm512_mask_storeu_pd(at, __mmask8(out), a0);
    _mm512_mask_storeu_pd(at + 8, __mmask8(out >> 8), a1);
    _mm512_mask_storeu_pd(at + 16, __mmask8(out >> 16), a2);
    _mm512_mask_storeu_pd(at + 24, __mmask8(out >> 24), a3);
  }
}

void StockDays::setWideSums(bool on) { g_wideSums.store(on); }
bool StockDays::wideSums() { return g_wideSums.load() && hasMaskedWideRegisters(); }

void StockDays::addUp(uint32_t c, Scratch& s, Stretch* st, Move* mv, CodeRows& head) const {
  if (hasWideRegisters()) clearUpperHalves();
  const bool wholeUnits = o_.wholeUnits, zeroTinySums = o_.zeroTinySums, keepZeroRows = o_.keepZeroRows;
  const bool onlyPositive = o_.onlyPositive, weightOfLast = !o_.mip2OfFirstLine;
  const int32_t days = o_.DayCount;
  // The movements out lie as far past the movements in as each other.
  const size_t outStride = size_t(s.kolMinus - s.kolPlus);
  const Entry* const first = byCode_ + firstOf_[c];
  const Entry* const last = first + entriesOf_[c];
  // The walk's next code's entries follow these: they are asked for now,
  // about as many as this code has, to be at hand when it comes.
  {
    const char* const from = reinterpret_cast<const char*>(last);
    const char* const to = from + std::min<size_t>(size_t(last - first) * sizeof(Entry), 4096);
    const char* const end = reinterpret_cast<const char*>(byCode_ + byCodeRoom_);
    for (const char* p = from; p < to && p < end; p += kLine) __builtin_prefetch(p);
  }
  // The code's bounds, and its rows: an entry reaching past those made
  // makes the rest, so the rows are those below the highest bound. What
  // made the rows lies apart, in the order the lines came: it is asked for
  // here, to be at hand when the stretches are made below.
  int made = 0;
  for (const Entry* e = first; e != last; ++e) {
    s.bound[e->upto] = 1;
    made = std::max(made, e->upto);
    if (e->making >= 0) __builtin_prefetch(&makings_[size_t(e->making)]);
  }
  // Stretch j holds the rows below bound end[j] and from the bound before.
  int32_t stretches = 0;
  for (int k = 1; k <= made; ++k) {
    s.stretchAt[k] = stretches;
    s.end[stretches] = k;
    stretches += s.bound[k];
    s.bound[k] = 0;
  }
  // Each stretch's additions in the order its entries came: the bits each
  // of its rows added up alone would hold. With wide registers they are
  // kept here, in order, and added up after, sixteen stretches at a time
  // (addStretchesWide).
  const bool wide = stretches > 1 && wideSums();
  const size_t entries = size_t(last - first);
  Scratch::Addition* add = nullptr;
  if (wide) {
    if (s.additions.size() < entries) s.additions.resize(std::max(entries, 2 * s.additions.size()));
    add = s.additions.data();
  }
  int32_t madeTo = 0;  // the stretches made
  size_t added = 0, moves = 0;
  for (const Entry* e = first; e != last; ++e) {
    const int32_t j = s.stretchAt[e->upto];  // the last stretch it reaches
    int32_t from = -1;                       // the first it makes
    if (e->making >= 0) {
      const Making& m = makings_[size_t(e->making)];
      if (madeTo <= j) from = madeTo;
      for (int32_t t = madeTo; t <= j; ++t) {
        if (!wide) s.kolSum[2 * size_t(t)] = s.kolSum[2 * size_t(t) + 1] = 0;
        s.nds[t] = m.nds;
        s.mip2[t] = m.mip2;
        s.name[t] = m.name;
        s.lastLine[t] = -1;
      }
      madeTo = j + 1;
    }
    // Signed once: the same figures each row would add, both in one
    // instruction (two separate additions).
    const bool line = e->kind & Entry::kLine;
    double q, v;
    if (line) {
      q = real48ToDouble(e->held);
      if (wholeUnits) q = std::trunc(q);
      v = q * real48ToDouble(e->held + 6);
    } else {
      std::memcpy(&q, e->held, sizeof q);
      std::memcpy(&v, e->held + sizeof q, sizeof v);
    }
    const double sq = e->sign * q, sv = e->sign * v;
    if (wide) {
      add[e - first] = {sq, sv, j, from};
    } else {
      for (int32_t t = 0; t <= j; ++t) {
        s.kolSum[2 * size_t(t)] += sq;
        s.kolSum[2 * size_t(t) + 1] += sv;
      }
    }
    added += size_t(j) + 1;
    if (line) {
      s.lastLine[j] = int32_t(e - byCode_);
      s.lastMip2[j] = weightOfLast ? real48ToDouble(e->held + 12) : 0;
    }
    // A return (a negative line) moves the other way, valued by its size
    // (|q| * price, which is -v for a negative q). An entry that moves no
    // row adds to the row past the rows, never read. Put together from
    // bits: the compiler makes jumps of the choices, and lines move or not,
    // in or out, at random.
    const int32_t moveAt = e->moveAt();
    const uint32_t none = uint32_t(moveAt) >> 31;
    const size_t at = size_t(int64_t(moveAt) + int64_t(none) * (int64_t(days) + 1));
    const uint32_t notUp = !(q >= 0), down = q < 0, sale = uint32_t(int32_t(e->sign)) >> 31;
    const size_t out = ((1 - sale) & notUp) | (sale & (1 - down));  // moves out
    const double aq = std::fabs(q);
    const double av = std::bit_cast<double>(std::bit_cast<uint64_t>(v) ^ uint64_t(notUp) << 63);
    s.kolPlus[at + out * outStride] += aq;
    s.sumPlus[at + out * outStride] += av;
    s.movedBits[at / 64] |= uint64_t(1 - none) << (at % 64);
  }
  s.kolPlus[days] = s.sumPlus[days] = s.kolMinus[days] = s.sumMinus[days] = 0;
  s.pairsAdded += added;
  if (wide) addStretchesWide(add, entries, madeTo, s.kolSum);
  // The rows that moved, from the last back, each once, with their sums
  // (a sum goes with its quantity where that is tiny); their rows back to
  // 0 for the next code. Their bits read from the highest are in that
  // order already.
  for (size_t word = size_t(days) / 64 + 1; word-- > 0;) {
    for (uint64_t bits = s.movedBits[word]; bits != 0;) {
      const int top = 63 - std::countl_zero(bits);
      bits &= ~(uint64_t(1) << top);
      const size_t k = word * 64 + size_t(top);
      Move& m = mv[moves++];
      m = {int32_t(k), s.kolPlus[k], s.sumPlus[k], s.kolMinus[k], s.sumMinus[k]};
      if (zeroTinySums) {
        if (std::fabs(m.kolPlus) <= 1e-12) m.sumPlus = 0;
        if (std::fabs(m.kolMinus) <= 1e-12) m.sumMinus = 0;
      }
      s.kolPlus[k] = s.sumPlus[k] = s.kolMinus[k] = s.sumMinus[k] = 0;
    }
    s.movedBits[word] = 0;
  }
  // A row keeps the weight of its last line (the latest of those ending
  // at or after it), or of what made it.
  int32_t latest = -1;
  double weight = 0;
  uint32_t out = 0;
  for (int32_t t = madeTo - 1; t >= 0; --t) {
    if (s.lastLine[t] > latest) {
      latest = s.lastLine[t];
      weight = s.lastMip2[t];
    }
    const double kol = s.kolSum[2 * size_t(t)];
    double sum = s.kolSum[2 * size_t(t) + 1];
    if (onlyPositive && !(kol > 0)) continue;
    if (zeroTinySums && std::fabs(kol) <= 1e-12) sum = 0;
    st[out++] = Stretch{kol,     sum, s.nds[t], weightOfLast && latest >= 0 ? weight : s.mip2[t], s.name[t],
                        t > 0 ? s.end[t - 1] : 0, s.end[t], !keepZeroRows && std::fabs(kol) <= 0.001};
  }
  head = {codes_[c], out, uint32_t(moves), 0};
}

size_t StockDays::keptBytes(uint32_t c) const {
  const size_t most = std::min<size_t>(size_t(made_[c]), entriesOf_[c]);
  return sizeof(CodeRows) + most * (sizeof(Stretch) + sizeof(Move));
}

// Inlined where the rows are handed: the rows of a stretch differ only in
// their day and movements.
template <class Hand>
[[gnu::always_inline]] inline void StockDays::handRows(const CodeRows& head, const Stretch* st, const Move* mv,
                                                      Hand&& hand) const {
  const Move* const mvEnd = mv + head.moves;
  for (const Stretch *x = st, *xEnd = st + head.stretches; x != xEnd; ++x) {
    const Stretch t = *x;
    for (int k = t.end - 1; k >= t.low; --k) {
      while (mv != mvEnd && mv->k > k) ++mv;
      if (mv != mvEnd && mv->k == k) {
        const Move m = *mv;
        if (t.onlyMoved && std::fabs(m.kolPlus) <= 0.001 && std::fabs(m.kolMinus) <= 0.001) continue;
        hand(Row{head.code, k, t.name, t.kol, t.sum, m.kolPlus, m.sumPlus, m.kolMinus, m.sumMinus, t.nds, t.mip2});
      } else if (!t.onlyMoved) {
        hand(Row{head.code, k, t.name, t.kol, t.sum, 0, 0, 0, 0, t.nds, t.mip2});
      }
    }
  }
}

template <class Hand>
void StockDays::rowsOf(uint32_t c, Scratch& s, Hand&& hand) const {
  CodeRows head;
  addUp(c, s, s.out, s.moved, head);
  handRows(head, s.out, s.moved, hand);
}

StockDaysOptions RunStockOptions(const MakerRun& run, MakerRepStorage& st) {
  StockDaysOptions o;
  o.DayCount = run.DayCount;
  o.FlagS = run.FlagS;
  o.ShS = run.ShS;
  o.zeroTinySums = st.ZeroesTinySums();
  return o;
}

void ForEachRunStockDay(const MakerRun& run, MakerRepStorage& st, const StockDaysOptions& o,
                        const std::function<void(const TRecMarvik&)>& fn) {
  StockDays days(run.date, run.GrSet, o);
  st.OpeningBalances(days);
  st.StockDocuments(run, days);
  days.ForEachRow(run.LT, fn);
}

void AppendDayText(QString& s, TDateTime t, bool yearFirst) {
  // The civil date of the day count (days from 01.01.1970, proleptic
  // Gregorian, as QDate counts them), without a date object a line.
  int64_t z = 0;
  int y = 0, m = 0, d = 0;
  if (t > -693594.0 && t < 2958466.0) {
    z = static_cast<int64_t>(t) - 25569 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(yoe + era * 400 + (m <= 2 ? 1 : 0));
  }
  if (y < 1000 || y > 9999) {
    s += toQDate(t).toString(yearFirst ? QStringLiteral("yyyyMMdd") : QStringLiteral("dd.MM.yyyy"));
    return;
  }
  char16_t digits[10];
  char16_t* p = digits;
  const auto two = [&](int v) { *p++ = char16_t(u'0' + v / 10), *p++ = char16_t(u'0' + v % 10); };
  if (yearFirst) {
    two(y / 100), two(y % 100), two(m), two(d);
  } else {
    two(d), *p++ = u'.', two(m), *p++ = u'.', two(y / 100), two(y % 100);
  }
  s.append(reinterpret_cast<const QChar*>(digits), p - digits);
}

QString StockDayLine(const TRecMarvik& r, const QString& store) {
  // A set writes a line a goods item and day: one text, its pieces put in
  // place rather than made apart.
  const QChar tab('\t');
  QString s;
  s.reserve(64 + store.size());
  AppendDayText(s, r.Dat - 1, false);
  s += tab;
  AppendNumPoint(s, 1, 3, r.KolBegin());
  s += tab;
  AppendNumPoint(s, 1, 3, r.Kol);
  s += tab;
  char code[16];
  const char* e = std::to_chars(code, code + sizeof code, r.Code).ptr;
  s += QLatin1String(code, e - code);
  s += tab;
  s += store;
  return s;
}

}  // namespace lmw::maker
