#pragma once
// The pieces of a file-mode posting and its checks that walk the goods cards
// against a document's lines, and the head of a line's entry in the error
// list of the checks.
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

#include "base/dates/DateTime.h"
#include "base/Globals.h"
#include "base/Identity.h"
#include "base/Prefetch.h"
#include "common/StGCollect.h"
#include "docs/DocCardWalkMatch.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "store/FileTable.h"
#include "store/records/RecordsGoods.h"
#include "store/index/CodeLists.h"
#include "store/StockMover.h"
#include "store/TypedFile.h"

namespace lmw {

// The record numbers of the goods cards of the lines' codes, by code, in
// file order, found by one pass that reads only the codes. Valid while the
// caller holds the write lock (a posting and its checks).
using LineCards = CodeLists<qint64>;

// A card of a line's code met by a walk: its code key and record number.
struct NotedCard {
  int64_t key;
  qint64 at;
};
// The walk's list of the cards it met, cleared and kept by the calling
// thread: each posting and check of a long document walks its thousands of
// cards, and a list made afresh each walk takes fresh pages each time.
std::vector<NotedCard>& KeptNotedCards();
// The times CollectLinePairs made the lines' cards list by code (only a
// walk that left a side without its card needs it).
long long LineCardListsMade();
void NoteLineCardListMade();
// The times a document's lines were indexed by goods code (DocLines).
long long LineIndexesMade();
void NoteLineIndexMade();

// Whether a card's 6-byte real at `at` and a line's at `lineAt` are the
// same bytes, as two loads (a call of memcmp for each costs more than the
// comparison).
inline bool SameStoredReal(const Baz& c, int at, const Prihod_2& t, int lineAt) {
  uint32_t a4, b4;
  uint16_t a2, b2;
  std::memcpy(&a4, c.data() + at, 4);
  std::memcpy(&a2, c.data() + at + 4, 2);
  std::memcpy(&b4, t.data() + lineAt, 4);
  std::memcpy(&b2, t.data() + lineAt + 4, 2);
  return a4 == b4 && a2 == b2;
}

// The bits in which N stored bytes at a and at b differ (0: the same
// bytes), as loads of eight, four and two bytes, each into a number of its
// own size (a load of fewer bytes into a wider number goes through memory,
// and waits there).
template <size_t N>
inline uint64_t StoredBytesDiff(const unsigned char* a, const unsigned char* b) {
  static_assert(N % 2 == 0);
  const auto diff = [&]<class U>(U) {
    U x, y;
    std::memcpy(&x, a, sizeof(U));
    std::memcpy(&y, b, sizeof(U));
    return uint64_t(x ^ y);
  };
  if constexpr (N >= 8) {
    const uint64_t d = diff(uint64_t());
    if constexpr (N == 8) return d;
    else return d | StoredBytesDiff<N - 8>(a + 8, b + 8);
  } else if constexpr (N >= 4) {
    const uint64_t d = diff(uint32_t());
    if constexpr (N == 4) return d;
    else return d | StoredBytesDiff<N - 4>(a + 4, b + 4);
  } else {
    return diff(uint16_t());
  }
}

// Whether a card and a transfer's line store the same bytes in every field
// that SameBzTlVNkl compares (goods number, supplier, purchase prices,
// dates, wholesale prices, attribute codes and dimensions): such a pair is
// the same goods. False says nothing.
// The differences are gathered without a branch, the neighbouring reals of
// both records compared as one run: a long transfer's walk compares
// thousands of pairs, nearly all of them the same, and each field tested
// apart cost more than the loads.
inline bool SameStoredTransferGoods(const Baz& c, const Prihod_2& t) {
  static_assert(Baz::opt2At == Baz::optAt + 6 && Prihod_2::opt2At == Prihod_2::optAt + 6);
  static_assert(Baz::opt4At == Baz::opt3At + 6 && Prihod_2::opt4At == Prihod_2::opt3At + 6);
  static_assert(Baz::LyAt == Baz::LxAt + 6 && Baz::LzAt == Baz::LyAt + 6);
  static_assert(Prihod_2::LyAt == Prihod_2::LxAt + 6 && Prihod_2::LzAt == Prihod_2::LyAt + 6);
  const unsigned char* a = c.data();
  const unsigned char* b = t.data();
  const uint64_t reals = StoredBytesDiff<6>(a + Baz::modelAt, b + Prihod_2::nnAt) |
                         StoredBytesDiff<6>(a + Baz::z_cAt, b + Prihod_2::czAt) |
                         StoredBytesDiff<6>(a + Baz::cbutAt, b + Prihod_2::cbutAt) |
                         StoredBytesDiff<12>(a + Baz::optAt, b + Prihod_2::optAt) |
                         StoredBytesDiff<12>(a + Baz::opt3At, b + Prihod_2::opt3At) |
                         StoredBytesDiff<18>(a + Baz::LxAt, b + Prihod_2::LxAt);
  const uint32_t ints = uint32_t(c.ps() ^ t.pst()) | uint32_t(c.dat_r() ^ t.dt_r()) | uint32_t(c.dt_pr() ^ t.dt_pr()) |
                        uint32_t(c.org_code() ^ t.org_code()) | uint32_t(c.size_code() ^ t.size_code()) |
                        uint32_t(c.color_code() ^ t.color_code());
  return (reals | ints) == 0;
}

// The same for SameBzTl, which compares the accounting price and the
// section too (an invoice's, a receipt's line): a line made from its card
// stores that card's bytes.
inline bool SameStoredGoods(const Baz& c, const Prihod_2& t) {
  return SameStoredTransferGoods(c, t) && SameStoredReal(c, Baz::p_cAt, t, Prihod_2::cenAt) && c.sek() == t.sek();
}

// A document's lines met with their goods cards: the store's one index by
// goods code (so one pass over the cards meets each line's cards without
// comparing every card with every line) and the lines' goods data.
class DocLines {
 public:
  DocLines() = default;
  explicit DocLines(TStGCollect& body) { build(body); }
  // Holds body's lines from here on. The index is made anew unless every
  // line is the one it was made of and stores the same goods code's bytes
  // (the lines' other data are read afresh either way): a document posted
  // and cancelled again and again is thousands of lines looked up each time
  // otherwise. Only the lines' own addresses and bytes are compared, never
  // anything through a kept address.
  void refresh(TStGCollect& body) {
    const int n = body.Count();
    ids_.clear();
    bool same = indexed_ && size_t(n) == lines_.size();
    for (int i = 0; i < n && same; ++i) {
      const TNkElem* l = body.As<TNkElem>(i);
      same = l == lines_[size_t(i)] && StoredCode(l->tl) == codes_[size_t(i)];
    }
    if (!same) build(body);
  }
  int count() const { return static_cast<int>(lines_.size()); }
  TNkElem& line(int i) const { return *lines_[static_cast<size_t>(i)]; }
  // The lines' goods data, read from every line when first asked for.
  const GoodsIdentity& id(int i) const {
    if (ids_.empty() && !lines_.empty()) {
      ids_.reserve(lines_.size());
      for (const TNkElem* l : lines_) ids_.push_back(l->Identity());
    }
    return ids_[static_cast<size_t>(i)];
  }
  const CardLineIndex& index() const { return index_; }
  // Whether the lines' goods data was read (a match by value asked for it).
  bool idsRead() const { return !ids_.empty(); }

  // f(line number) for every line that `same` (SameBzTl and its variants)
  // finds of the card's goods, in line order.
  // A card and a line that store the same bytes in every field the match
  // compares (a transfer's or an invoice's) are the same goods without a
  // look at their values: the values of equal bytes are equal. Only the
  // others are compared by value (the same value may be stored two ways).
  template <class Same, class F>
  void match(const Baz& card, Same same, F f) const {
    match(card, index_.of(card.model()), same, f);
  }
  // The same over the lines of the card's code as the index gave them (a
  // walk of the cards found them already).
  template <class Same, class F>
  void match(const Baz& card, CardLineIndex::Lines lines, Same same, F f) const {
    if (lines.empty()) return;
    bool (*byBytes)(const Baz&, const Prihod_2&) = nullptr;
    if constexpr (std::is_convertible_v<Same, bool (*)(const GoodsIdentity&, const GoodsIdentity&)>) {
      const auto fn = static_cast<bool (*)(const GoodsIdentity&, const GoodsIdentity&)>(same);
      if (fn == &SameBzTlVNkl)
        byBytes = &SameStoredTransferGoods;
      else if (fn == &SameBzTl)
        byBytes = &SameStoredGoods;
    }
    // Lines stored alike come first and most often alone: the card's goods
    // data is made ready only from the first line that needs it.
    size_t k = 0;
    if (byBytes)
      for (; k < lines.size() && byBytes(card, line(lines[k]).tl); ++k) f(lines[k]);
    if (k < lines.size()) matchByValue(card, lines.subspan(k), same, f, byBytes);
  }
  // Every pair that `same` finds of the cards from record `from` on, with
  // sides(card, line number), appended to `out`; with `cards`, each card of
  // the lines' codes is noted there too, in file order, by the same one pass
  // (read as CardLineIndex::forEachCard reads the goods file).
  template <class Same, class Sides>
  void collectMatches(TypedFile<Baz>& baza, Same same, Sides sides, CardMatches& out,
                      std::vector<NotedCard>* cards, qint64 from = 0) const {
    const auto each = [&](qint64 at, const Baz& card, CardLineIndex::Lines of) {
      if (cards) cards->push_back({GoodsCodeKey(card.model()), at});
      match(card, of, same, [&](int i) { out.push_back({at, card.uk(), i, static_cast<uint8_t>(sides(card, i))}); });
    };
    index_.forEachCardAhead(baza, each, [this](const Baz& card, CardLineIndex::Lines of) { askAhead(card, of); }, from);
  }
  // f(record number, card, line number) for every card from record `from`
  // on, in file order, and every line of its goods.
  template <class Same, class F>
  void forEachMatch(TypedFile<Baz>& baza, Same same, F f, qint64 from = 0) const {
    index_.forEachCard(
        baza,
        [&](qint64 at, const Baz& card, CardLineIndex::Lines of) { match(card, of, same, [&](int i) { f(at, card, i); }); },
        from);
  }

 private:
  // match() from a line that the stored bytes did not tell on.
  template <class Same, class F>
  void matchByValue(const Baz& card, CardLineIndex::Lines lines, Same same, F f,
                    bool (*byBytes)(const Baz&, const Prihod_2&)) const {
    const GoodsIdentity ci = BazIdentity(card);
    for (int i : lines)
      if ((byBytes && byBytes(card, line(i).tl)) || same(ci, id(i))) f(i);
  }
  // What match() and a transfer's sides read of a card and of its lines
  // (the goods data, the prices, the counters), asked of memory ahead.
  // The lists of places unrolled: looped over, their steps cost several
  // times the asks themselves, for every card of a long walk.
  void askAhead(const Baz& card, CardLineIndex::Lines of) const {
#pragma GCC unroll 16
    for (int at : {0, 31, 276, 340, 349, 436, 447, 555, 603}) prefetchLine(card.data() + at);
    for (int i : of) {
      const TNkElem& l = line(i);
      prefetchLine(&l.c1);
#pragma GCC unroll 16
      for (int at : {238, 302, 309, 351, 368, 443, 467, 489, 572, 636, 1214}) prefetchLine(l.tl.data() + at);
    }
  }
  // The goods code's six stored bytes.
  static uint64_t StoredCode(const Prihod_2& t) {
    uint32_t lo;
    uint16_t hi;
    std::memcpy(&lo, t.data() + Prihod_2::nnAt, 4);
    std::memcpy(&hi, t.data() + Prihod_2::nnAt + 4, 2);
    return uint64_t(lo) | uint64_t(hi) << 32;
  }
  void build(TStGCollect& body) {
    NoteLineIndexMade();
    indexed_ = false;  // until every line is in (an add that throws leaves it so)
    const size_t n = size_t(body.Count());
    lines_.clear();
    codes_.clear();
    ids_.clear();
    index_.clear();
    lines_.reserve(n);
    codes_.reserve(n);
    index_.reserve(n);
    for (int i = 0; i < int(n); ++i) {
      TNkElem* l = body.As<TNkElem>(i);
      lines_.push_back(l);
      codes_.push_back(StoredCode(l->tl));
      index_.add(i, l->tl.nn());
    }
    indexed_ = true;
  }
  CardLineIndex index_;
  std::vector<TNkElem*> lines_;
  std::vector<uint64_t> codes_;  // each line's StoredCode as the index was made
  bool indexed_ = false;
  mutable std::vector<GoodsIdentity> ids_;
};

// The calling thread's lines of its last walk, taken for a walk and given
// back after it (a walk within that one makes its own), refreshed for
// `body` (DocLines::refresh).
class KeptDocLines {
 public:
  explicit KeptDocLines(TStGCollect& body);
  ~KeptDocLines();
  KeptDocLines(const KeptDocLines&) = delete;
  KeptDocLines& operator=(const KeptDocLines&) = delete;
  const DocLines& operator*() const { return lines_; }

 private:
  DocLines lines_;
  bool taken_ = false;
};

// The lines' index by goods code alone, for a walk that compares nothing
// else of the cards.
CardLineIndex LineCodeIndex(TStGCollect& body);

// f(record number, card) for the cards of the lines' codes: the ones found
// before when `known` is given, else those of one pass over the file.
template <class F>
void ForLineCards(TStGCollect& body, const LineCards* known, F f) {
  TypedFile<Baz> baza(fileTable().baza);
  baza.open();
  if (known) {
    // In file order (each code's cards keep theirs): the reads then go on
    // through one read window instead of a jump, and a window, per card.
    std::vector<qint64> order;
    for (const int64_t code : known->keys()) {
      const std::span<const qint64> list = known->of(code);
      order.insert(order.end(), list.begin(), list.end());
    }
    std::sort(order.begin(), order.end());
    for (qint64 at : order) f(at, baza.read(at));
  } else {
    LineCodeIndex(body).forEachCard(baza, [&](qint64 at, const Baz& card, CardLineIndex::Lines) { f(at, card); });
  }
}

// Makes the missing card of either side of each line (side 1 where bit 1
// of found[line] is clear, side 2 where bit 2 is), with empty stock:
// appendSide(line, side, candidates) answers the new card's record number
// or -1 when an equal card was there. New cards join the line's cards. With
// `clearCounters`, each line's counters c1..c5 are set to 0 on the way.
template <class Append>
void AppendMissingSides(TStGCollect& body, LineCards& cards, Append appendSide, std::span<const uint8_t> found,
                        bool clearCounters) {
  for (int i = 0; i < body.Count(); ++i) {
    TNkElem& l = *body.As<TNkElem>(i);
    if (clearCounters) l.c1 = l.c2 = l.c3 = l.c4 = l.c5 = 0;
    const uint8_t has = found[size_t(i)];
    if (has == 3) continue;
    const int64_t key = GoodsCodeKey(l.tl.nn());
    for (int side : {1, 2}) {
      if (has & side) continue;
      const std::span<const qint64> list = cards.of(key);
      const qint64 at = appendSide(l.tl, side, &list);
      if (at >= 0) cards.add(key, at);
    }
  }
}

// The pairs of the lines with their cards, by one walk of the cards:
// sides(card, line) tells which sides
// of the line the card stands for (bit 1 side 1, bit 2 side 2), each line's
// cards of side 1 are counted in c1 and of side 2 in c2, the missing sides
// are made by appendSide (as AppendMissingSides), and the cards made so lie
// past the walked end, where a walk of that end meets their pairs, in file
// order after the others.
// With `clearCounters` (a check that counts them anew after) every line's
// c1..c5 are left at 0 instead: the sides found are noted apart, and the
// lines are gone over once less for the counts and once less to clear them.
// `cards` lists the lines' cards by code only where some side was missing
// (the candidates of the cards made); else it is left empty.
template <class Same, class Sides, class Append>
void CollectLinePairs(TStGCollect& body, Same same, Sides sides, Append appendSide, CardMatches& out,
                      LineCards& cards, bool clearCounters = false) {
  out.clear();
  if (!clearCounters) {
    NoteLineMarksGo();
    for (int i = 0; i < body.Count(); ++i) {
      TNkElem& l = *body.As<TNkElem>(i);
      l.c1 = l.c2 = 0;
    }
  }
  const KeptDocLines kept(body);
  const DocLines& lines = *kept;
  std::vector<NotedCard>& noted = KeptNotedCards();
  // The sides each line's cards stand for, as the walk meets them.
  std::vector<uint8_t> found(size_t(body.Count()), 0);
  bool noting = true;
  const auto side = [&](const Baz& card, int i) {
    const int s = sides(card, lines.line(i).tl);
    if (noting) found[size_t(i)] |= uint8_t(s & 3);
    return s;
  };
  qint64 walked = 0;
  {
    TypedFile<Baz> baza(fileTable().baza);
    baza.open();
    walked = baza.count();
    cards.clear();
    noted.clear();
    lines.collectMatches(baza, same, side, out, &noted);
  }
  noting = false;
  if (!clearCounters) {
    NoteLineMarksGo();
    for (const CardMatch& x : out) {
      if (x.sides & 1) ++lines.line(x.line).c1;
      if (x.sides & 2) ++lines.line(x.line).c2;
    }
  }
  if (std::any_of(found.begin(), found.end(), [](uint8_t f) { return f != 3; })) {
    NoteLineCardListMade();
    cards.reserve(noted.size());
    for (const NotedCard& c : noted) cards.add(c.key, c.at);
  }
  AppendMissingSides(body, cards, appendSide, found, clearCounters);
  TypedFile<Baz> baza(fileTable().baza);
  baza.open();
  if (baza.count() > walked) lines.collectMatches(baza, same, side, out, nullptr, walked);
}

// Posts (kod 1) or cancels a stored transfer or revaluation act under the
// guard of `kind`: the header stored at `pos` is read again, and a document
// another workstation posted or cancelled meanwhile is refused (false). The
// lines file is synced with the posting (StockMover::restsOn).
// Else move(mover) moves the stock, and the stored header, stamped as
// posted or cancelled at `now`, is written with it; the editor's copy takes
// the stamp. The mover takes what the check read where it still holds.
template <class H, class Move>
bool PostStoredDocument(H& doc, const StoreFile& headers, const StoreFile& lines, qint64 pos, int kind, int kod,
                        TDateTime now, Move move, CheckedStock* checked = nullptr) {
  TypedFile<H> hz(headers);
  hz.open();
  H stored = hz.read(pos);
  hz.close();
  if (stored.f1() != doc.f1()) return false;
  StockMover m(checked);
  // The log of the check's records is hashed while the stock moves.
  m.logAhead(kind, doc.n(), H::kSize);
  move(m);
  stored.setF1(kod == 1);
  // Headers that count their postings (an act's does not) are stamped.
  constexpr bool counted = requires(H& x) { x.setLastWork(0); };
  if constexpr (counted) {
    stored.setLastOper(globals().CurOperCode);
    stored.setLastWork(stored.LastWork() + 1);
    stored.setLastTime(now);
  } else {
    (void)now;
  }
  m.restsOn(lines);
  m.commit(kind, doc.n(), headers, pos, stored);
  doc.setF1(stored.f1());
  if constexpr (counted) {
    doc.setLastOper(stored.LastOper());
    doc.setLastWork(stored.LastWork());
    doc.setLastTime(stored.LastTime());
  }
  return true;
}

// "------------  строка N " and the code, group and name of the line.
inline void ErrorEntryHead(QStringList& out, int row, const Prihod_2& t) {
  out << QStringLiteral("------------  строка ") + QString::number(row + 1) + QLatin1Char(' ');
  out << QStringLiteral("%1 (%2)").arg(static_cast<qint64>(std::llround(t.nn())), 6, 10, QLatin1Char('0')).arg(t.s()) +
             QLatin1Char(' ') + t.name();
}

// The new card of a line's goods that has none: the line's goods data,
// supplier, code, purchase price and packages, accounting price cen, the
// line's date of manufacture, no stock on any account (its dates of arrival
// the caller's).
Baz NewCardOfLine(const Prihod_2& t, double cen);

// Appends card b (with empty stock on every account) unless a card with
// the same goods data is there: searched among the candidates (record
// numbers of the cards of its goods code) when given, else among the cards
// of its code from the file's end. The new card's record number, or -1 when
// one was there.
qint64 AppendCardUnlessPresent(Baz b, const std::span<const qint64>* candidates);

// The lines whose card counters c1..c5 are not all 2 (one batch of each
// side, each passing), with what went wrong.
QStringList CardCheckReport(TStGCollect& body);

// The lines of goods in containers whose container counts are missing or
// too few for the quantity.
QStringList ContainerWarnings(TStGCollect& body);

}  // namespace lmw
