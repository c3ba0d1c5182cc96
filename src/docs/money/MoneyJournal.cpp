#include "docs/money/MoneyJournal.h"

#include "docs/DocStandartStorage.h"
#include "docs/money/MoneyStorage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/Prefetch.h"
#include "clients/KlientDir.h"
#include "common/AccessChecks.h"
#include "common/CodeSets.h"
#include "db/DataMod.h"
#include "model/clients/KlientLookup.h"
#include "model/journals/OperList.h"
#include "platform/fb/Query.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Cores.h"
#include "platform/sys/KeptThreads.h"
#include "store/FileTable.h"
#include "store/MoneyRecords.h"
#include "store/NamedLists.h"

namespace lmw::money {

MoneyHooks& moneyHooks() {
  static MoneyHooks h;
  return h;
}

void MoneyState::reset() { *this = MoneyState(); }

MoneyState& moneyState() {
  static MoneyState s;
  return s;
}

EditorKind ChooseEditor() {
  const Globals& g = globals();
  // The split has no columns in BALANS: there it would be dropped on
  // saving, so the plain editor serves there.
  if (g.UseDivA && moneyStorage().KeepsSplit()) return EditorKind::Split;
  if (g.FlagUseVal2) return EditorKind::Currency;
  return EditorKind::Plain;
}

TDateTime MoneyToday() { return fromQDate(sys::clock().today()); }

void DateToRecDMY(TDateTime x, TAccountRec& r) {
  const QDate q = toQDate(x);
  r.setD(static_cast<uint8_t>(q.day()));
  r.setM(static_cast<uint8_t>(q.month()));
  r.setG(static_cast<uint8_t>(q.year() >= 2000 ? q.year() - 2000 : q.year() - 1900));
}

TDateTime RecDate(const TAccountRec& r) { return EncodeDateSafe(r.d(), r.m(), r.g()); }

QString PayTypeName(int code) {
  if (code < 1 || code > 200) return QStringLiteral("?");
  return namedLists().ActNames[static_cast<size_t>(code - 1)].Name();
}

QString SideText(const QString& name, int32_t code) {
  return name.trimmed().isEmpty() ? QStringLiteral("[%1]").arg(code) : name;
}

int ReadRLimit() {
  const QString path = fs::joinPath(globals().DirCommon, QStringLiteral("\\Global.ini"));
  return ini::IniFile(path).readInteger(QStringLiteral("Modific"), QStringLiteral("RLimit"), 0);
}

namespace {

bool isMoneyAccount(int32_t code) {
  return code >= 0 && code < 700 && (code == globals().DefShMoney || IsMoneyKS(code));
}

bool validAccount(int32_t c) { return (c >= 0 && c <= 100) || (c >= 500 && c <= 699); }

// A side of a new operation by the typical operation's kind; -1 when the
// operator cancelled the picker.
int32_t sideOf(int32_t kind, int32_t sh, int32_t kl, int32_t gr, int32_t other) {
  MoneyHooks& h = moneyHooks();
  switch (kind) {
    case 0: return sh;
    case 1: return kl;
    case 2: {
      const int32_t c = h.chooseAccount ? h.chooseAccount() : -1;
      return validAccount(c) ? c : -1;
    }
    case 3:
    case 4: {
      const int32_t c = h.chooseClient ? h.chooseClient(kind == 4 ? gr : -1) : -1;
      return c > 1000 ? c : -1;
    }
    default: return other;
  }
}

}  // namespace

TMoneyJournal::TMoneyJournal(bool planned, TDataMod* dm) : planned_(planned), dm_(dm) { VedSh = globals().DefShMoney; }

TDataMod& TMoneyJournal::dm() const { return dm_ ? *dm_ : DataMod(); }

bool TMoneyJournal::AccessChecks() const { return !planned_ && (globals().FlagVideoS || globals().FlagCloud); }
bool TMoneyJournal::FullVisibility() const { return operList().IsDopRight(76, false); }

void TMoneyJournal::SetDefaultPeriod(int32_t FindNom) {
  TDateTime day = 0;
  if (FindNom > 0 && !planned_ && moneyStorage().OperationDay(*this, FindNom, day)) {
    VedDatB = day;
    VedDatE = VedDatB + 1;
    DTPBegin = VedDatB, DTPEnd = VedDatE;
    return;
  }
  const QDate t = sys::clock().today();
  QDate b = globals().ConfigCode == QLatin1String("Delgor") ? QDate(t.year(), 1, 1) : QDate(t.year(), t.month(), 1);
  const QDate e = QDate(t.year(), t.month(), 1).addMonths(1);
  if (t.day() < 10) b = b.addMonths(-1);
  VedDatB = fromQDate(b);
  VedDatE = fromQDate(e);
  DTPBegin = VedDatB, DTPEnd = VedDatE;
}

int TMoneyJournal::TestR(const TAccountRec& r) const { return TestR(r.KodI(), r.KodP()); }

void TMoneyJournal::insertSorted(TAccElem e) {
  StGList.push_back(std::move(e));
  Sort();
}

// The list put into the order of keys_ (by date and number, equal ones in
// the order they came; the reverse of that when descending). The place
// breaks ties, so the sort needs no buffer of its own as a stable one does.
// Each key's place is its index; the range tells whether every date is a
// whole day and which are the first and the last.
void TMoneyJournal::sortInto(const KeyRange& range) {
  if (!sortByDay(range)) {
    std::sort(keys_.begin(), keys_.end(), [](const SortKey& a, const SortKey& b) {
      return a.dat != b.dat ? a.dat < b.dat : a.n != b.n ? a.n < b.n : a.at < b.at;
    });
    from_.resize(keys_.size());
    for (size_t i = 0; i < keys_.size(); ++i) from_[i] = keys_[i].at;
  }
  if (Descending) std::reverse(from_.begin(), from_.end());
  StGList.Reorder(from_);
}

namespace {

// The same order in linear time where it can be had: dates of whole days
// within a span not much longer than the list. The keys are counted into
// their days, which keeps the order they came in, and only a day whose
// numbers came out of order is sorted. dayOf(i) is key i's day from the
// first, numOf(i) its number; a key's place is its index, so from then
// holds the places already.
template <class Tally, class DayOf, class NumOf>
void countIntoDays(size_t n, size_t days, std::vector<Tally>& tally, std::vector<uint32_t>& from, DayOf dayOf,
                   NumOf numOf) {
  tally.assign(days, Tally{});
  for (size_t i = 0; i < n; ++i) ++tally[dayOf(i)].next;
  uint32_t at = 0;
  for (Tally& t : tally) at += t.next, t.next = at - t.next;  // now where each day starts
  from.resize(n);
  // Each key to its day's next place; a day whose numbers came out of order
  // is marked as it fills.
  bool outOfOrder = false;
  for (size_t i = 0; i < n; ++i) {
    Tally& t = tally[dayOf(i)];
    const int32_t num = numOf(i);
    from[t.next++] = uint32_t(i);
    if (t.lastN > num) t.unsorted = true, outOfOrder = true;
    t.lastN = num;
  }
  // Within a marked day by number, then by place.
  for (size_t d = 0; outOfOrder && d < days; ++d) {
    if (!tally[d].unsorted) continue;
    const auto first = from.begin() + std::ptrdiff_t(d ? tally[d - 1].next : 0);
    const auto last = from.begin() + std::ptrdiff_t(tally[d].next);
    std::sort(first, last, [&](uint32_t x, uint32_t y) { return numOf(x) != numOf(y) ? numOf(x) < numOf(y) : x < y; });
  }
}

// The order countIntoDays makes, in parts at once: each part counts its run
// of the keys into its own tally of the days, the places of each day are
// shared out to the parts in their order, and each part puts its keys
// there. A day is sorted where its numbers, part after part, came out of
// order. tally ends as countIntoDays leaves it: each day's end and mark.
template <class Tally, class PartTally, class DayOf, class NumOf>
void countIntoDaysInParts(size_t n, size_t days, int parts, std::vector<Tally>& tally,
                          std::vector<PartTally>& partTally, std::vector<uint32_t>& from, DayOf dayOf, NumOf numOf) {
  tally.assign(days, Tally{});
  partTally.resize(days * size_t(parts));
  from.resize(n);
  auto run = [&](int p) { return std::pair{n * size_t(p) / size_t(parts), n * size_t(p + 1) / size_t(parts)}; };
  sys::InParts(parts, [&](int p) {
    PartTally* const t = partTally.data() + size_t(p) * days;
    std::fill(t, t + days, PartTally{});
    const auto [b, e] = run(p);
    for (size_t i = b; i < e; ++i) {
      PartTally& d = t[dayOf(i)];
      const int32_t num = numOf(i);
      if (d.next++ == 0) d.firstN = num;
      if (d.lastN > num) d.unsorted = true;
      d.lastN = num;
    }
  });
  uint32_t at = 0;
  bool outOfOrder = false;
  for (size_t d = 0; d < days; ++d) {
    int32_t last = INT32_MIN;
    bool unsorted = false;
    for (int p = 0; p < parts; ++p) {
      PartTally& t = partTally[size_t(p) * days + d];
      if (!t.next) continue;
      if (t.unsorted || last > t.firstN) unsorted = true;
      last = t.lastN;
      const uint32_t count = t.next;
      t.next = at;
      at += count;
    }
    tally[d].next = at;
    tally[d].unsorted = unsorted;
    outOfOrder = outOfOrder || unsorted;
  }
  sys::InParts(parts, [&](int p) {
    PartTally* const t = partTally.data() + size_t(p) * days;
    const auto [b, e] = run(p);
    for (size_t i = b; i < e; ++i) from[t[dayOf(i)].next++] = uint32_t(i);
  });
  for (size_t d = 0; outOfOrder && d < days; ++d) {
    if (!tally[d].unsorted) continue;
    const auto first = from.begin() + std::ptrdiff_t(d ? tally[d - 1].next : 0);
    const auto last = from.begin() + std::ptrdiff_t(tally[d].next);
    std::sort(first, last, [&](uint32_t x, uint32_t y) { return numOf(x) != numOf(y) ? numOf(x) < numOf(y) : x < y; });
  }
}

// Whether the keys of range can be counted into their days: whole days
// within a span not much longer than the n keys.
bool countable(size_t n, bool wholeDays, double lo, double hi) {
  return n >= 2 && wholeDays && hi - lo <= double(n) + 4096;  // false also when the span is no number
}

}  // namespace

bool TMoneyJournal::sortByDay(const KeyRange& range) {
  const size_t n = keys_.size();
  if (!countable(n, range.wholeDays, range.lo, range.hi)) return false;
  const double lo = range.lo;
  countIntoDays(
      n, size_t(range.hi - lo) + 1, dayTally_, from_, [&](size_t i) { return size_t(keys_[i].dat - lo); },
      [&](size_t i) { return keys_[i].n; });
  return true;
}

void TMoneyJournal::sortLoaded(const KeyRange& range) {
  const size_t n = dayKeys_.size();
  // The days as numbers of the keys: whole days a 32-bit number holds.
  if (countable(n, range.wholeDays, range.lo, range.hi) && range.lo >= INT32_MIN && range.hi <= INT32_MAX) {
    const int32_t lo = int32_t(range.lo);
    const size_t days = size_t(int64_t(range.hi) - lo) + 1;
    auto dayOf = [&](size_t i) { return size_t(int64_t(dayKeys_[i].day) - lo); };
    auto numOf = [&](size_t i) { return dayKeys_[i].n; };
    // In the load's parts where their tallies of the days are small beside
    // the keys.
    if (const size_t parts = size_t(loadParts_); parts > 1 && days * parts * 4 <= n)
      countIntoDaysInParts(n, days, int(parts), dayTally_, partTally_, from_, dayOf, numOf);
    else
      countIntoDays(n, days, dayTally_, from_, dayOf, numOf);
    if (Descending) std::reverse(from_.begin(), from_.end());
    StGList.Reorder(from_);
    return;
  }
  // Dates the day keys cannot hold, or too far apart: full keys, as the
  // list has each item's date and number.
  keys_.clear();
  keys_.reserve(n);
  for (size_t i = 0; i < n; ++i) keys_.push_back({StGList.Dat(i), dayKeys_[i].n, uint32_t(i)});
  sortInto(range);
}

void TMoneyJournal::KeyRange::add(TDateTime d) {
  if (!(d == std::floor(d))) wholeDays = false;  // NaN too
  if (empty) lo = hi = d, empty = false;
  lo = std::min(lo, d);
  hi = std::max(hi, d);
}

void TMoneyJournal::Sort() {
  keys_.clear();
  keys_.reserve(StGList.size());
  KeyRange range;
  for (size_t i = 0; i < StGList.size(); ++i) {
    keys_.push_back({StGList.Dat(i), planned_ ? 0 : std::abs(StGList.N(i)), uint32_t(i)});
    range.add(StGList.Dat(i));
  }
  sortInto(range);
}

void TMoneyJournal::ReleaseKept() {
  StGList.release();
  fileBytes_.release();
  std::vector<SortKey>().swap(keys_);
  decltype(dayKeys_)().swap(dayKeys_);
  std::vector<uint32_t>().swap(from_);
  std::vector<DayTally>().swap(dayTally_);
  std::vector<PartTally>().swap(partTally_);
  std::vector<QString>().swap(orgNames_);
}

size_t TMoneyJournal::KeptBytes() const {
  return StGList.keptBytes() + keys_.capacity() * sizeof(SortKey) + dayKeys_.capacity() * sizeof(DayKey) +
         from_.capacity() * sizeof(uint32_t) + dayTally_.capacity() * sizeof(DayTally) +
         partTally_.capacity() * sizeof(PartTally) + fileBytes_.capacity();
}

namespace {

int g_loadParts = 0;

// The records a part of a load takes at the least: fewer cost more in the
// threads' start than they save.
constexpr size_t kRecordsPerPart = 16384;

// A record's date from its bytes. Neighbouring records mostly share their
// date: the last one is kept, and the dates of the days met lately, by
// their bytes (a late entry and its neighbours then cost no date
// arithmetic).
class JournalDates {
 public:
  JournalDates() { seenKey_.fill(0xFFFFFFFFu); }  // no key: the bytes make 24 bits
  TDateTime of(const TAccountRec& r) {
    const uint32_t dk = uint32_t(r.d()) | uint32_t(r.m()) << 8 | uint32_t(r.g()) << 16;
    if (dk != lastKey_) {
      lastKey_ = dk;
      const size_t slot = (dk * 2654435761u) >> 24;
      if (seenKey_[slot] != dk) seenKey_[slot] = dk, seenDat_[slot] = EncodeDateSafe(r.d(), r.m(), r.g());
      lastDat_ = seenDat_[slot];
    }
    return lastDat_;
  }

 private:
  uint32_t lastKey_ = 0xFFFFFFFFu;
  TDateTime lastDat_ = 0;
  std::array<uint32_t, 256> seenKey_;
  std::array<TDateTime, 256> seenDat_;
};

// The file's pages fetched ahead of their use: the hardware's own fetching
// stops at every 4 KB page, and the list is built at the pace of the
// memory. Record i + ahead of the n from recs.
inline void fetchAhead(const TAccountRec* recs, size_t i, size_t n) {
  constexpr size_t kAhead = 6;
  const char* bytes = reinterpret_cast<const char*>(recs);
  const size_t from = (i + kAhead) * TAccountRec::kSize, len = n * TAccountRec::kSize;
  for (size_t off = from & ~size_t(63); off < from + TAccountRec::kSize && off < len; off += 64)
    prefetchLine(bytes + off);
}

// The day of a date as a key; a date that is no whole day leaves the range
// marked, and the order is then made from the list's own dates.
inline int32_t dayOfKey(TDateTime dat) { return dat >= INT32_MIN && dat <= INT32_MAX ? int32_t(dat) : 0; }

}  // namespace

void TMoneyJournal::SetLoadParts(int parts) { g_loadParts = std::max(0, parts); }

void TMoneyJournal::KeyRange::add(const KeyRange& o) {
  if (o.empty) return;
  wholeDays = wholeDays && o.wholeDays;
  if (empty) lo = o.lo, hi = o.hi, empty = false;
  lo = std::min(lo, o.lo);
  hi = std::max(hi, o.hi);
}

int TMoneyJournal::TestR(int32_t kodI, int32_t kodP) const {
  const TOperList& ol = operList();
  if (ol.IsAllAccessR()) return 2;
  TKlientDir& kd = KlientDir();
  int n = 0;
  if (ol.IsAccessR(kd.RightKl(kodI), kodI, false)) ++n;
  if (ol.IsAccessR(kd.RightKl(kodP), kodP, false)) ++n;
  return n;
}

// Each part takes its own run of the records into slots of the list and
// keys of its own, from its run's first record on; the runs then follow
// each other in the records' order, so the list is the one a single pass
// makes. What the parts may not ask at once is asked here after them: the
// organisations' names, and the sides' access where it is checked.
void TMoneyJournal::loadInParts(const TAccountRec* recs, size_t n, int parts, bool access, KeyRange& range) {
  struct Part {
    size_t count = 0, wordsEnd = 0;
    KeyRange range;
    std::array<bool, 256> orgs{};
  };
  std::vector<Part> done(static_cast<size_t>(parts));
  const size_t base = StGList.size();
  StGList.OpenSlots(n);
  dayKeys_.resize(base + n);
  auto first = [&](int p) { return n * size_t(p) / size_t(parts); };
  auto part = [&](int p) {
    // Kept here until the part ends: the parts' tallies lie side by side.
    Part own;
    const size_t end = first(p + 1);
    size_t slot = base + first(p), at = StGList.SlotWords(slot);
    JournalDates dates;
    TDateTime ranged = std::nan("");  // the date range took last: it changes seldom
    const int32_t ra = access ? 0 : 2;
    for (size_t i = first(p); i < end; ++i) {
      fetchAhead(recs, i, end);
      const TAccountRec& r = recs[i];
      if (r.n() < 0) continue;
      const TDateTime dat = dates.of(r);
      if (!(dat == ranged)) own.range.add(dat), ranged = dat;
      dayKeys_[slot] = {dayOfKey(dat), planned_ ? 0 : r.n()};
      const uint8_t o = r.org_code();
      own.orgs[o] = true;
      StGList.PutSlot(slot++, at, r, ra, o, dat);
    }
    own.count = slot - base - first(p);
    own.wordsEnd = at;
    done[size_t(p)] = own;
  };
  try {
    sys::InParts(parts, part);
  } catch (...) {
    StGList.CloseSlots({}, 0);
    dayKeys_.resize(base);
    throw;
  }
  std::vector<std::pair<size_t, size_t>> runs;
  size_t to = base, wordsEnd = 0;
  for (int p = 0; p < parts; ++p) {
    const Part& pt = done[size_t(p)];
    const size_t from = base + first(p);
    runs.emplace_back(from, pt.count);
    if (from != to) std::memmove(&dayKeys_[to], &dayKeys_[from], pt.count * sizeof(DayKey));
    to += pt.count;
    wordsEnd = std::max(wordsEnd, pt.wordsEnd);
    range.add(pt.range);
  }
  StGList.CloseSlots(runs, wordsEnd);
  dayKeys_.resize(to);
  // An item's name index is its organisation's code; the names of the
  // codes met, once each.
  std::vector<QString>& names = orgNames_;
  names.assign(256, QString());
  for (int o = 0; o < 256; ++o)
    for (const Part& pt : done)
      if (pt.orgs[size_t(o)]) {
        names[size_t(o)] = NameOrg(o + 1).left(40);
        break;
      }
  StGList.NamesByCode(names);
  if (access)
    for (size_t i = base; i < to; ++i) StGList.SetRAccess(i, TestR(StGList.KodI(i), StGList.KodP(i)));
}

void TMoneyJournal::StGListSetData() {
  StGList.clear();
  Init100.fill(0);
  loadParts_ = 1;
  const TDateTime today = MoneyToday();
  const bool checks = AccessChecks();
  const bool limited = checks && !FullVisibility();
  // Organisation names by code, looked up once per load.
  std::array<uint16_t, 256> orgIndex;
  std::array<bool, 256> orgKnown{};
  std::vector<DayKey, fs::UnsetAllocator<DayKey>>& keys = dayKeys_;
  keys.clear();
  JournalDates dates;
  // Whether an operation is listed; one of an earlier day out of sight
  // still counts in the opening balances.
  auto admit = [&](const TAccountRec& r, TDateTime& dat) {
    dat = dates.of(r);
    if (limited) {
      if (dat < today) {
        if (isMoneyAccount(r.KodI())) Init100[size_t(r.KodI())] -= r.Sum();
        if (isMoneyAccount(r.KodP())) Init100[size_t(r.KodP())] += r.Sum();
        return false;
      }
      if (dat > today) return false;
    }
    return true;
  };
  auto orgOf = [&](const TAccountRec& r) {
    const uint8_t o = r.org_code();
    if (!orgKnown[o]) orgIndex[o] = StGList.NameIndex(NameOrg(o + 1).left(40)), orgKnown[o] = true;
    return orgIndex[o];
  };
  auto access = [&](const TAccountRec& r) { return planned_ ? 2 : (checks ? TestR(r) : 2); };
  // Records are stored in the order they come, in one pass over the file's
  // bytes, and the small items are put in order afterwards.
  KeyRange range;
  TDateTime ranged = std::nan("");  // the date range took last: it changes seldom
  auto take = [&](const TAccountRec& r) {
    TDateTime dat;
    if (!admit(r, dat)) return;
    if (!(dat == ranged)) range.add(dat), ranged = dat;
    keys.push_back({dayOfKey(dat), planned_ ? 0 : r.n()});
    StGList.Append(r, access(r), orgOf(r), dat);
  };
  struct Sink final : OperationSink {
    std::function<void(const TAccountRec*, size_t)> block;
    std::function<void(const TAccountRec&)> one;
    std::function<void(size_t)> expect;
    void Expect(size_t n) override { expect(n); }
    void Block(const TAccountRec* recs, size_t n) override { block(recs, n); }
    void One(const TAccountRec& r) override { one(r); }
  } sink;
  // The list and its order are sized for the whole file before the first
  // block (a reload into the same journal then takes no new memory).
  sink.expect = [&](size_t n) {
    keys.reserve(keys.size() + n);
    StGList.reserve(StGList.size() + n);
  };
  sink.block = [&](const TAccountRec* recs, size_t n) {
    // A journal in full sight is taken in parts where it is large: in one
    // block, into an empty list (whose names are then by code). The
    // opening sums of a limited sight are summed in the records' order.
    const bool inParts = !limited && StGList.empty();
    if (inParts) {
      const int parts = g_loadParts > 0 ? g_loadParts
                                        : sys::partsOnCores(static_cast<long long>(n / kRecordsPerPart));
      if (parts > 1) {
        loadParts_ = parts;
        loadInParts(recs, n, parts, !planned_ && checks && !operList().IsAllAccessR(), range);
        return;
      }
    }
    for (size_t i = 0; i < n; ++i) {
      fetchAhead(recs, i, n);
      if (recs[i].n() >= 0) take(recs[i]);
    }
  };
  sink.one = take;
  moneyStorage().ReadJournal(*this, sink);
  sortLoaded(range);
}

int32_t TMoneyJournal::Accept(TAccountRec& Rec, int32_t Pos) { return moneyStorage().StoreOperation(*this, Rec, Pos); }

void TMoneyJournal::DeleteBalans(int32_t Pos) { moneyStorage().DeleteOperation(*this, Pos); }

void TMoneyJournal::Find(int32_t FNom) {
  for (size_t i = 0; i < StGList.size(); ++i)
    if (StGList.N(i) == FNom) {
      InitInd = static_cast<int>(i);
      return;
    }
}

bool TMoneyJournal::FindRec(int32_t FNom, TAccountRec& Rec) const {
  for (size_t i = 0; i < StGList.size(); ++i)
    if (StGList.N(i) == FNom) {
      Rec = StGList.Rec(i);
      return true;
    }
  return false;
}

bool TMoneyJournal::CheckGuards(TDateTime date, bool dayBlock) const {
  const Globals& g = globals();
  const TDateTime today = MoneyToday();
  const QDate q = toQDate(date);
  const int d = q.day(), m = q.month(), y = q.year() % 100;
  bool ok = true;
  if (g.BlockOldDateM && date < today) {
    const auto& pw = moneyHooks().servicePassword;
    ok = pw && pw();
  }
  const bool checks = g.FlagVideoS || g.FlagCloud;
  if (ok && checks && !operList().IsDopRight(74, false) && date < today) ok = false;
  if (ok && checks && !operList().IsDopRight(72, false) && IsDateBeforeOpenPeriod(d, m, y)) ok = false;
  if (ok && dayBlock && g.DayBlockMoney && g.BlockDayMoney >= 1 && date < today - g.BlockDayMoney &&
      !(g.BlockAdminMoney && operList().IsRight(kAdminRight, false)))
    ok = false;
  if (!ok) ShowMessCode(201);
  return ok;
}

void TMoneyJournal::reason(int work, const TAccountRec& r) const {
  if (!globals().UseInsp || RecDate(r) >= MoneyToday()) return;
  if (moneyHooks().askReason) moneyHooks().askReason(work, r);
}

bool TMoneyJournal::PrepareFromTop(TAccountRec& r) {
  const Globals& g = globals();
  const TTopRec& t = moneyState().TopSelRec;
  const int32_t other = planned_ ? 100 : g.DefShMoney;
  r = TAccountRec();
  r.clearSplit();
  if (planned_ && g.WorkYear >= 1900) {
    r.setD(uint8_t(g.WorkDay));
    r.setM(uint8_t(g.WorkMonth));
    r.setG(uint8_t(g.WorkYear >= 2000 ? g.WorkYear - 2000 : g.WorkYear - 1900));
  } else {
    DateToRecDMY(MoneyToday(), r);
  }
  const int32_t kodI = sideOf(t.CodeSdal(), t.KodShSdal(), t.KodKlSdal(), t.KodGrSdal(), other);
  if (kodI < 0) return false;
  const int32_t kodP = sideOf(t.CodePol(), t.KodShPol(), t.KodKlPol(), t.KodGrPol(), other);
  if (kodP < 0) return false;
  r.setKodI(kodI);
  r.setKodP(kodP);
  r.setNameI(NameKl(kodI, false).left(30));
  r.setNameP(NameKl(kodP, false).left(30));
  r.setDocKod(255);
  if (planned_) {
    r.setCodeB(1);
    r.setOrg_code(0);
    return true;
  }
  r.setCodeB(static_cast<uint8_t>(t.CodeProv()));
  int32_t org;
  const int32_t co = t.CodeOrg();
  if (co >= 101)
    org = co - 101;
  else if (co == -10)
    org = KlientDir().OrgCodeKl(kodP) - 101;
  else if (co == -20)
    org = KlientDir().OrgCodeKl(kodI) - 101;
  else
    org = g.DefOrgCode >= 1 ? g.DefOrgCode - 1 : 0;
  r.setOrg_code(static_cast<uint8_t>(std::clamp(org, 0, 255)));
  r.setOper(static_cast<uint8_t>(g.CurOperCode));
  r.setS_time(fromQDateTime(sys::clock().now()));
  return true;
}

int32_t NextNom(int kind) {
  const int32_t sh = globals().DefShMoney;
  const int32_t mx = moneyStorage().MaxDocNom(kind, sh);
  const int32_t next = mx + 1;
  return next > 65500 ? 0 : next;
}

bool ReadMoney(const QString& text, double& out) {
  QString t = text.trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  t.remove(QChar(0x00A0));
  t.remove(QLatin1Char(' '));
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (!ok) return false;
  out = v;
  return true;
}

bool ReadInt(const QString& text, int32_t& out) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  if (!ok) return false;
  out = v;
  return true;
}

bool DivRefsDiffer(const TAccountRec& a, const TAccountRec& b) {
  for (int i = 0; i < TAccountRec::kSplitSlots; ++i)
    if (a.DNomAr(i) != b.DNomAr(i) || std::fabs(a.SumAr(i) - b.SumAr(i)) > 1e-9) return true;
  return false;
}

bool OperChanged(const TAccountRec& a, const TAccountRec& b, EditorKind kind, bool planned) {
  bool ch = a.d() != b.d() || a.m() != b.m() || a.g() != b.g() || a.Sum() != b.Sum() || a.KodI() != b.KodI() ||
            a.KodP() != b.KodP() || a.Coment() != b.Coment() || a.Coment2() != b.Coment2() || a.DNom() != b.DNom() ||
            a.SumB() != b.SumB() || a.CodeB() != b.CodeB();
  if (planned) return ch;
  ch = ch || a.DocNom() != b.DocNom() || a.org_code() != b.org_code();
  if (kind == EditorKind::Plain) ch = ch || a.NameI() != b.NameI() || a.NameP() != b.NameP();
  if (kind == EditorKind::Split) ch = ch || DivRefsDiffer(a, b);
  return ch;
}

namespace {
int indexOfN(const TAccList& l, int32_t n) {
  for (size_t i = 0; i < l.size(); ++i)
    if (l.N(i) == n) return static_cast<int>(i);
  return -1;
}
}  // namespace

int TMoneyJournal::Insert(const EditorRun& editor) {
  MoneyState& st = moneyState();
  // The typical operation chooser is the caller's: TopSelRec holds the choice.
  TAccountRec& r = st.AccEditRec;
  if (!PrepareFromTop(r)) return -1;
  if (!planned_ && AccessChecks() && TestR(r) < 2) {
    ShowMessCode(201);
    return -1;
  }
  const EditorKind kind = planned_ ? EditorKind::Plain : ChooseEditor();
  if (!editor(kind)) return -1;
  if (planned_ ? r.Sum() == 0 : (r.Sum() == 0 && r.SumB() == 0)) return -1;
  if (!planned_ && !CheckGuards(RecDate(r), true)) return -1;
  return storeNew(r, 3);
}

int TMoneyJournal::storeNew(TAccountRec& r, int work) {
  if (!planned_ && moneyStorage().NewJoinsList()) {
    if (Accept(r, -1) == 0) return -1;
    insertSorted(TAccElem::CreateNew(r, 2));
  } else {
    Accept(r, -1);
    StGListSetData();
  }
  if (!planned_) reason(work, r);
  return indexOfN(StGList, r.n());
}

int TMoneyJournal::Change(int index, const EditorRun& editor) {
  if (index < 0 || index >= int(StGList.size())) return -1;
  const TAccElem e = StGList[size_t(index)];
  if (!planned_ && e.RAccess != 2) {
    ShowMessCode(201);
    return -1;
  }
  if (!planned_ && !CheckGuards(e.Dat, true)) return -1;
  // The stored operation is this workstation's while its editor is open:
  // another workstation changing it is told who has it.
  const QString lockName =
      QStringLiteral("edit_%1_%2").arg(QLatin1String(planned_ ? "plan" : "money")).arg(e.bl.n());
  const bool held = e.bl.n() > 0;
  if (held && !docStandartStorage().BeginEdit(lockName)) return -1;
  struct Release {
    const QString& name;
    bool held;
    ~Release() {
      if (held) docStandartStorage().EndEdit(name);
    }
  } release{lockName, held};
  TAccountRec& r = moneyState().AccEditRec;
  r = e.bl;
  const TAccountRec old = e.bl;
  const EditorKind kind = planned_ ? EditorKind::Plain : ChooseEditor();
  // A change counts only when the editor was confirmed: "Не сохранять"
  // stores nothing, whatever the editor held meanwhile.
  if (!editor(kind) || !OperChanged(r, old, kind, planned_)) return -1;
  if (!planned_ && !CheckGuards(RecDate(r), true)) return -1;
  Accept(r, r.n());
  const int32_t n = r.n();
  StGList.Set(size_t(index), TAccElem::CreateNew(r, e.RAccess));
  Sort();
  if (!planned_) reason(6, old);
  return indexOfN(StGList, n);
}

int TMoneyJournal::Copy(int index, const EditorRun& editor) {
  if (index < 0 || index >= int(StGList.size())) return -1;
  const TAccElem e = StGList[size_t(index)];
  if (!planned_ && e.RAccess != 2) {
    ShowMessCode(201);
    return -1;
  }
  MoneyState& st = moneyState();
  TAccountRec& r = st.AccEditRec;
  r = e.bl;
  if (!planned_ && st.LastSaveDate != 0 && moneyStorage().CopyTakesLastSaveDate()) DateToRecDMY(st.LastSaveDate, r);
  r.setN(0);
  r.setDNom(0);
  r.setDocNom(0);
  r.setDocKod(255);
  r.setOper(static_cast<uint8_t>(globals().CurOperCode));
  r.setS_time(fromQDateTime(sys::clock().now()));
  r.clearSplit();
  const EditorKind kind = planned_ ? EditorKind::Plain : ChooseEditor();
  if (!editor(kind)) return -1;
  if (r.Sum() == 0 && r.SumB() == 0) return -1;
  if (!planned_ && !CheckGuards(RecDate(r), false)) return -1;
  return storeNew(r, 3);
}

int TMoneyJournal::DeleteOrRestore(int index) {
  if (index < 0 || index >= int(StGList.size())) return -1;
  const TAccElem e = StGList[size_t(index)];
  const int32_t n = e.bl.n();
  if (planned_) {
    if (moneyStorage().PlannedDeletesForGood()) {
      if (!MesQuestionWarn(QStringLiteral("Удалить плановую операцию с деньгами ?"))) return -1;
      DeleteBalans(n);
      StGList.Erase(size_t(index));
      return std::min(index, int(StGList.size()) - 1);
    }
  } else {
    if (e.RAccess != 2) {
      ShowMessCode(201);
      return -1;
    }
    if (n > 0 && !MesQuestion(QStringLiteral("Удалить операцию с деньгами ?"))) return -1;
    if (!CheckGuards(e.Dat, false)) return -1;
  }
  const int32_t nn = -n;
  TAccountRec r = e.bl;
  if (nn < 0) {
    DeleteBalans(-nn);
  } else {
    r.setN(nn);
    if (!moneyStorage().RestoreOperation(*this, r)) return -1;  // never show a restore that stored nothing
  }
  r.setN(nn);
  StGList.SetRec(size_t(index), r);
  if (!planned_) reason(nn < 0 ? 4 : 5, r);
  return index;
}

int TMoneyJournal::DayMove(int index, int kind, bool month) const {
  const int cnt = int(StGList.size());
  if (index < 0 || index >= cnt) return index;
  auto key = [&](int i) { return month ? StGList.M(size_t(i)) : StGList.D(size_t(i)); };
  auto runStart = [&](int i) {
    while (i > 0 && key(i - 1) == key(i)) --i;
    return i;
  };
  if (kind == 0) return runStart(index);
  if (kind > 0) {
    for (int i = index + 1; i < cnt; ++i)
      if (key(i) != key(index)) return i;
    return index;
  }
  for (int i = index - 1; i >= 0; --i)
    if (key(i) != key(index)) return runStart(i);
  return index;
}

QString TMoneyJournal::SearchText(const TAccElem& e) const {
  const TAccountRec& b = e.bl;
  const QStringList parts{DMYToStr(b.d(), b.m(), b.g()),
                          FmtNumPoint(6, 0, b.DNom()),
                          FmtNumPoint(6, 0, b.DocNom()),
                          b.NameP(),
                          b.NameI(),
                          PayTypeName(b.CodeB()),
                          FmtNumN(12, 2, b.Sum()),
                          FmtNumN(12, 2, b.SumB()),
                          b.Coment(),
                          b.Coment2()};
  return parts.join(QLatin1Char(' ')).left(255);
}

int TMoneyJournal::Search(int from, const QString& text, bool down, bool caseSensitive) const {
  const QString needle = caseSensitive ? text : text.toUpper();
  const int cnt = int(StGList.size());
  auto hit = [&](int i) {
    const QString t = SearchText(StGList[size_t(i)]);
    return (caseSensitive ? t : t.toUpper()).contains(needle);
  };
  if (down) {
    for (int i = from + 1; i < cnt; ++i)
      if (hit(i)) return i;
  } else {
    for (int i = std::min(from, cnt) - 1; i >= 0; --i)
      if (hit(i)) return i;
  }
  return -1;
}

QString TMoneyJournal::Cell(const TAccElem& e, int row, int col) const {
  const TAccountRec& b = e.bl;
  const bool shown = e.RAccess > RLimit;
  switch (col) {
    case 0: return b.n() < 0 ? QStringLiteral("Удал.") : QString::number(row + 1);
    case 1: return DateToShortStr(e.Dat);
    case 2: return FmtNumPoint(6, 0, b.DNom());
    case 3: return FmtNumPoint(6, 0, b.DocNom());
    case 4: return SideText(b.NameP(), b.KodP());
    case 5: return SideText(b.NameI(), b.KodI());
    case 6: return shown ? FmtNumN(12, 2, b.Sum()) : QStringLiteral("- ");
    case 7: return shown ? FmtNumN(12, 2, b.SumB()) : QStringLiteral("- ");
    case 8: return PayTypeName(b.CodeB());
    case 9: return shown ? b.Coment() + QLatin1Char('/') + b.Coment2() : QStringLiteral("- ");
    case 10: return e.NOrg;
    default: return {};
  }
}

}  // namespace lmw::money
