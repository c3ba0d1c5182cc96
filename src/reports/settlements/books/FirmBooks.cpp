// The goods book's run ("Книга учета доходов и расходов" and its two
// variants): its rows read from the files in parts and put in order, its
// print and grid then made side by side; and the codes of the books' type
// lists.
#include "reports/settlements/books/FirmBooks.h"

#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "platform/sys/Cores.h"
#include "platform/sys/KeptThreads.h"
#include "platform/sys/LargeBlocks.h"
#include "reports/settlements/books/BookPMCells.h"
#include "reports/settlements/books/BookPages.h"
#include "reports/settlements/books/BookWalk.h"
#include "reports/settlements/SettlementStorage.h"
#include "store/records/RecordsDocs.h"

namespace lmw::reports {

std::set<int> BookTypeSet(const std::set<int>& checked) {
  std::set<int> out;
  for (int t : checked)
    if (t >= 0 && t < 208) out.insert(t);
  return out;
}

namespace {

// Lets the grid's thread go on once the rows are in order, or tells it to
// stop.
struct FillGate {
  std::mutex m;
  std::condition_variable cv;
  bool opened = false;
  std::atomic<bool> stop{false};
  std::exception_ptr failed;
  void open(bool stopping) {
    {
      std::lock_guard<std::mutex> lock(m);
      opened = true;
      if (stopping) stop = true;
    }
    cv.notify_one();
  }
  // False when the thread is to stop.
  bool waitOpen() {
    std::unique_lock<std::mutex> lock(m);
    cv.wait(lock, [&] { return opened; });
    return !stop;
  }
};

}  // namespace

TBookPMRun::TBookPMRun(Kind k) : kind(k) {
  ComponentName = k == Envd ? QStringLiteral("FormRepBookENVD")
                  : k == Opt ? QStringLiteral("FormRepBookOpt")
                             : QStringLiteral("FormRepBookPM");
}

bool TBookPMRun::Takes(int32_t n, bool f1, bool f2, int32_t h, const std::set<int>& types, int prov,
                       TDateTime datt) const {
  return n >= 1 && f2 && f1 && (Account == -1 || h == Account) && (types.empty() || types.count(prov) > 0) &&
         datb <= datt && datt < date;
}

void TBookPMRun::AddReceipt(RowsOut& out, const Prihod_1& h, const LinesInPlace& lines) const {
  const TRepBookPMDoc doc = TRepBookPMDoc::Of(h);
  for (Prihod_2 t : lines) {
    if (kind == Opt) {
      t.setCz(t.cbut());
      t.setPnds(t.ppnds());
    } else {
      if (CBoxComNDS) t.setPnds(globals().ComNDS);
      if (!SetPNDS.count(h.prov())) t.setPnds(0);
    }
    out.rows.emplace_back(MadeBy{[&] { return TRepBookPM::CreateP(doc, t, out.texts.of(t)); }});
  }
}

void TBookPMRun::AddInvoice(RowsOut& out, const Naklad_1& h, const LinesInPlace& lines) const {
  const TRepBookPMDoc doc = TRepBookPMDoc::Of(h);
  if (kind == Envd) {
    for (Prihod_2 t : lines) {
      t.setPnds(0);
      out.rows.emplace_back(MadeBy{[&] { return TRepBookPM::CreateRBuh(doc, t, out.texts.of(t)); }});
    }
    return;
  }
  if (kind == Opt) {
    // Transfer rows come from the "Перемещение" types alone, whether or not
    // types are ticked under "Расход".
    if (SetM.count(h.prov()))
      for (Prihod_2 t : lines) {
        t.setCzg(t.cbut());
        out.rows.emplace_back(MadeBy{[&] { return TRepBookPM::CreateR(doc, t, out.texts.of(t)); }});
      }
    if (SetR.empty() || SetR.count(h.prov()))
      for (const Prihod_2& t : lines)
        out.rows.emplace_back(MadeBy{[&] { return TRepBookPM::CreateR(doc, t, out.texts.of(t)); }});
    return;
  }
  // A line is copied only when its rate is to change.
  const bool comNds = CBoxComNDS, noNds = !SetRNDS.count(h.prov());
  Prihod_2 t;
  for (const Prihod_2& line : lines) {
    // The texts' bytes of a line a few ahead (the walk asks for the goods
    // fields only); the address is only counted, never read, past the end.
    prefetchFields(&line, 4, 561, 562);
    prefetchFields(&line, 4, 640, 641);
    prefetchFields(&line, 4, 690, 691);
    const Prihod_2* x = &line;
    if (comNds || noNds) {
      t = line;
      if (comNds) t.setPnds(globals().ComNDS);
      if (noNds) t.setPnds(0);
      x = &t;
    }
    const TRepBookPMText& text = out.texts.of(line);
    out.rows.emplace_back(MadeBy{[&] {
      return CBoxDA ? TRepBookPM::CreateR2(doc, *x, text, &out.sums) : TRepBookPM::CreateR(doc, *x, text, &out.sums);
    }});
  }
}

bool TBookPMRun::Work() {
  BookRowsPerPage(EdCount, 40);
  bookPeriod(datb, date);
  Account = ParamRec().h;
  SetP = BookTypeSet(CheckedP), SetPNDS = BookTypeSet(CheckedPNDS), SetR = BookTypeSet(CheckedR);
  SetRNDS = BookTypeSet(CheckedRNDS), SetM = BookTypeSet(CheckedM);
  Rows.clear();
  RowsAfter.clear();
  {
    HideProgress hide{progress};
    if (progress) progress(1, 0);
    if (!settlementStorage().ReadBookPM(*this)) return false;
  }
  // The print of the run before is emptied beside while the rows are put in
  // order: a large one gives its pages back for some milliseconds, which the
  // print's own open would otherwise wait for. Where no thread starts, that
  // open empties it.
  std::optional<sys::Beside> emptied;
  try {
    emptied.emplace([path = QFile::encodeName(globals().DirTemp + QLatin1Char('/') + printName())] {
      const int failed = ::truncate(path.constData(), 0);  // none there yet is as good
      (void)failed;
    });
  } catch (const std::system_error&) {
  }
  // The grid is filled on a second thread: its table is made while the
  // rows are put in order, its rows while the print is written. Both sides
  // only read the rows and the texts made before; each makes its own.
  size_t read = Rows.size();
  for (const std::vector<TRepBookPM>& part : RowsAfter) read += part.size();
  const int rowCount = int(read), first = BookIntOr(EdBegin, 1);
  BookRowNames names;
  std::optional<BookRowDays> days;
  FillGate gate;
  StGrid.reserve(rowCount + 1, 21);  // the table's room taken here, its cells made there
  std::thread filler([&, rowCount, first] {
    try {
      QString* cell = gridHead(rowCount);
      if (gate.waitOpen()) fillGrid(cell, first, &names, *days, &gate.stop);
    } catch (...) {
      gate.failed = std::current_exception();
    }
  });
  struct Joined {
    std::thread& t;
    FillGate& gate;
    ~Joined() {
      if (t.joinable()) {
        gate.open(true);
        t.join();
      }
    }
  } joined{filler, gate};
  {
    std::vector<TDateTime> dayOfRow;
    sortRows(names, dayOfRow);
    days.emplace(dayOfRow);
  }
  gate.open(false);
  if (emptied) {
    emptied->doHereIfNotBegun();
    emptied->wait();
  }
  printRows(&names, &*days);
  filler.join();
  if (gate.failed) std::rethrow_exception(gate.failed);
  return true;
}

namespace {

std::atomic<long long> g_sortPasses{0};

// The rows' order by date, then name rank, equal keys in their order, where
// a day's rank and a name's rank fit in 32 bits together (and no date is
// NaN): the row numbers are sorted by the ranks, a few bits at a time, each
// pass keeping the order of the one before. The names are counted by their
// distinct bytes: a name has an entry for every text the read made of it,
// and counting those would widen the key by a pass. The rows' dates come in
// dayOf, taken in the walk that found their names: the rows are large, and
// a walk over them brings in a cache line of each. False, with order
// untouched, otherwise.
template <class RankOf>
bool rankedOrder(const std::vector<TDateTime>& dayOf, std::vector<uint32_t>& order, RankOf rankOf, uint32_t names) {
  const size_t n = dayOf.size();
  std::vector<TDateTime> days;
  for (size_t i = 0; i < n; ++i) {
    const TDateTime d = dayOf[i];
    if (std::isnan(d)) return false;
    if (i == 0 || d != dayOf[i - 1]) days.push_back(d);
  }
  std::sort(days.begin(), days.end());
  days.erase(std::unique(days.begin(), days.end()), days.end());
  auto width = [](uint64_t count) { return count <= 1 ? 0 : int(std::bit_width(count - 1)); };
  const int nameBits = width(names), bits = nameBits + width(days.size());
  if (bits > 32) return false;
  std::vector<uint32_t> key(n);
  uint32_t day = 0;
  for (size_t i = 0; i < n; ++i) {
    if (i == 0 || dayOf[i] != dayOf[i - 1])
      day = uint32_t(std::lower_bound(days.begin(), days.end(), dayOf[i]) - days.begin());
    key[i] = uint32_t((uint64_t(day) << nameBits) | rankOf(i));
  }
  constexpr int kDigit = 11;
  std::vector<uint32_t> from(n), to(n);
  for (size_t i = 0; i < n; ++i) from[i] = uint32_t(i);
  for (int shift = 0; shift < bits; shift += kDigit) {
    g_sortPasses.fetch_add(1, std::memory_order_relaxed);
    size_t at[(1 << kDigit) + 1] = {};
    for (size_t i = 0; i < n; ++i) ++at[((key[i] >> shift) & ((1u << kDigit) - 1)) + 1];
    for (int d = 0; d < (1 << kDigit); ++d) at[d + 1] += at[d];
    for (size_t i = 0; i < n; ++i) {
      const uint32_t r = from[i];
      to[at[(key[r] >> shift) & ((1u << kDigit) - 1)]++] = r;
    }
    from.swap(to);
  }
  order = std::move(from);
  return true;
}

}  // namespace

namespace {
std::atomic<long long> g_namesCompared{0};
}

long long bookNamesCompared() { return g_namesCompared.load(std::memory_order_relaxed); }
long long bookSortPasses() { return g_sortPasses.load(std::memory_order_relaxed); }

namespace {
std::atomic<long long> g_moneyLookups{0};
}

void addBookMoneyLookups(long long n) { g_moneyLookups.fetch_add(n, std::memory_order_relaxed); }
long long bookMoneyLookups() { return g_moneyLookups.load(std::memory_order_relaxed); }

// By date, then by the names' bytes as stored (Windows-1251), equal keys in
// their order: every name is encoded once and ranked among the others, so
// the sort compares numbers; each row's name entry is kept for the print.
void TBookPMRun::sortRows(BookRowNames& rowNames, std::vector<TDateTime>& sortedDays) {
  // The rows as read: Rows, then those the read left with its later parts.
  std::vector<std::vector<TRepBookPM>*> parts{&Rows};
  for (std::vector<TRepBookPM>& part : RowsAfter) parts.push_back(&part);
  size_t n = 0;
  for (const std::vector<TRepBookPM>* part : parts) n += part->size();
  struct Name {
    std::string bytes;
    uint32_t rank = 0;
    QString text;
  };
  PerText<Name> names;
  std::vector<uint32_t> nameOf(n);
  std::vector<TDateTime> dayOf(n);
  std::vector<TRepBookPM*> rowAt(n);
  size_t at = 0;
  for (std::vector<TRepBookPM>* part : parts)
    for (TRepBookPM& row : *part) {
      rowAt[at] = &row;
      dayOf[at] = row.k2;
      const Name& e = names.of(row.Name, [](const QString& s) {
        Name x;
        appendBytes(x.bytes, s);
        x.text = s;
        return x;
      });
      nameOf[at++] = uint32_t(&e - names.entries().data());
    }
  // Equal bytes take equal ranks: comparing ranks is comparing the names.
  // Each part of the read decoded its own texts, so a name has an entry for
  // each part: the entries of one name's bytes are found by them first, and
  // the sort orders each name's bytes once.
  std::vector<Name>& all = names.entries();
  std::vector<uint32_t> distinct, distinctOf(all.size());  // an entry of each name's bytes; each entry's
  {
    std::unordered_map<std::string_view, uint32_t> byBytes;
    byBytes.reserve(all.size());
    for (size_t i = 0; i < all.size(); ++i) {
      const auto [it, added] = byBytes.try_emplace(std::string_view(all[i].bytes), uint32_t(distinct.size()));
      if (added) distinct.push_back(uint32_t(i));
      distinctOf[i] = it->second;
    }
  }
  std::vector<uint32_t> byBytes(distinct.size()), rankOf(distinct.size());
  for (size_t d = 0; d < distinct.size(); ++d) byBytes[d] = uint32_t(d);
  long long compared = 0;
  std::sort(byBytes.begin(), byBytes.end(), [&](uint32_t a, uint32_t b) {
    ++compared;
    return all[distinct[a]].bytes < all[distinct[b]].bytes;
  });
  g_namesCompared.fetch_add(compared, std::memory_order_relaxed);
  for (size_t r = 0; r < byBytes.size(); ++r) rankOf[byBytes[r]] = uint32_t(r);
  for (size_t i = 0; i < all.size(); ++i) all[i].rank = rankOf[distinctOf[i]];
  // The entries by rank, those of a rank in their order.
  std::vector<uint32_t> byName(all.size());
  {
    std::vector<uint32_t> at(distinct.size() + 1, 0);
    for (const Name& e : all) ++at[e.rank + 1];
    for (size_t r = 0; r < distinct.size(); ++r) at[r + 1] += at[r];
    for (size_t i = 0; i < all.size(); ++i) byName[at[all[i].rank]++] = uint32_t(i);
  }
  // An entry of the same text as one before it (a name that more than one
  // part of the read decoded) gives its rows to that one: the print and the grid
  // make each name's cells once.
  std::vector<uint32_t> same(all.size());
  for (size_t i = 0, run = 0; i < byName.size(); ++i) {
    if (i > 0 && all[byName[i]].rank != all[byName[i - 1]].rank) run = i;
    const uint32_t e = byName[i];
    same[e] = e;
    for (size_t j = run; j < i; ++j)
      if (all[byName[j]].text == all[e].text) {
        same[e] = same[byName[j]];
        break;
      }
  }
  // The rows' order: by the days' and the names' ranks where they fit in
  // one number together; otherwise the dates sit beside the row numbers.
  // Either way the sort reads no row.
  std::vector<uint32_t> order(n);
  if (!rankedOrder(dayOf, order, [&](size_t i) { return all[nameOf[i]].rank; }, uint32_t(distinct.size()))) {
    struct Key {
      TDateTime day;
      uint32_t name;
      uint32_t row;
    };
    std::vector<Key> keys(n);
    for (size_t i = 0; i < n; ++i) keys[i] = {dayOf[i], all[nameOf[i]].rank, uint32_t(i)};
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Key& a, const Key& b) { return a.day != b.day ? a.day < b.day : a.name < b.name; });
    for (size_t i = 0; i < n; ++i) order[i] = keys[i].row;
  }
  rowNames.ofRow.resize(n);
  sortedDays.resize(n);
  for (size_t i = 0; i < n; ++i) {
    rowNames.ofRow[i] = same[nameOf[order[i]]];
    sortedDays[i] = dayOf[order[i]];
  }
  rowNames.text.resize(all.size());
  for (size_t i = 0; i < all.size(); ++i) rowNames.text[i] = std::move(all[i].text);
  // The rows moved into a new table in their order, each asked for a few
  // rows ahead (the reads jump, the writes run on).
  std::vector<TRepBookPM> sorted;
  sorted.reserve(n);
  sys::adviseHugePages(sorted.data(), n * sizeof(TRepBookPM));
  // Each row's money columns numbered as it is moved, where they are at hand.
  BookRowMoney& money = rowNames.money;
  money.ofRow.resize(n);
  MoneyCells<uint32_t> moneyNumbers;
  auto number = [&money](const double*, uint32_t& out) {
    out = money.count < BookRowMoney::kMost ? money.count++ : BookRowMoney::kNone;
  };
  constexpr size_t kAhead = 8;
  for (size_t i = 0; i < n; ++i) {
    if (i + kAhead < n) {
      const char* p = reinterpret_cast<const char*>(rowAt[order[i + kAhead]]);
      for (size_t off = 0; off < sizeof(TRepBookPM); off += 64) __builtin_prefetch(p + off);
    }
    sorted.push_back(std::move(*rowAt[order[i]]));
    money.ofRow[i] = moneyNumbers.of(&sorted.back().k[6], number);
  }
  addBookMoneyLookups(moneyNumbers.looked());
  Rows.swap(sorted);
  RowsAfter.clear();
}

namespace {

// A document file's headers read in parts at once: the first here (with
// the progress), each other on a thread of its own into rows of its own,
// which then follow in the parts' order, so that the rows come out as one
// walk in file order makes them; each part reads its own bytes. A failure
// is the one the walk in order meets first.
template <class Head, class Add>
void walkInParts(const StoreFile& zf, const StoreFile& tf, int stage, const std::function<void(int, int)>& progress,
                 std::vector<TRepBookPM>& first, std::vector<std::vector<TRepBookPM>>& after, Add add) {
  constexpr qint64 kParts = 4;
  const qint64 total = QFileInfo(zf.path).size() / qint64(Head::kSize);
  // Room for every line in each part's rows, of which only those used are
  // touched.
  const qint64 lines = std::max<qint64>(QFileInfo(tf.path).size() / Prihod_2::kSize, 0);
  // This walk's first rows follow those of the walk before. The list of
  // parts takes its room first: these rows are filled through a reference.
  after.reserve(after.size() + 1 + size_t(kParts));
  std::vector<TRepBookPM>& rows = after.empty() ? first : after.emplace_back();
  if (&rows != &first) rows.reserve(size_t(lines));
  TRepBookPMTexts texts;
  TRepBookPMSums sums;
  TBookPMRun::RowsOut out{rows, texts, sums};
  if (total < 2) {
    bool first = true;
    forEachDocumentInPlace<Head>(zf.path, tf.path, [&](const Head& h, auto lines) {
      if (progress && first) progress(stage, 0);
      first = false;
      add(out, h, lines);
    });
    return;
  }
  const qint64 parts = sys::partsOnCores(std::min(kParts, total));
  auto from = [&](qint64 part) { return part == parts ? std::numeric_limits<qint64>::max() : total * part / parts; };
  struct Part {
    std::vector<TRepBookPM> rows;
    TRepBookPMTexts texts;
    TRepBookPMSums sums;
    std::exception_ptr failed;
    std::thread thread;
  };
  std::vector<Part> later(size_t(parts - 1));
  struct Joined {
    std::vector<Part>& parts;
    ~Joined() {
      for (Part& p : parts)
        if (p.thread.joinable()) p.thread.join();
    }
  } joined{later};
  for (qint64 k = 1; k < parts; ++k) {
    Part& p = later[size_t(k - 1)];
    p.rows.reserve(size_t(lines));
    sys::adviseHugePages(p.rows.data(), p.rows.capacity() * sizeof(TRepBookPM));
    p.thread = std::thread([&, k, part = &p] {
      try {
        TBookPMRun::RowsOut o{part->rows, part->texts, part->sums};
        forEachDocumentRangeInPlace<Head>(zf.path, tf.path, from(k), from(k + 1),
                                          [&](const Head& h, auto lines) { add(o, h, lines); });
      } catch (...) {
        part->failed = std::current_exception();
      }
    });
  }
  const qint64 mine = from(1);
  qint64 at = 0;
  forEachDocumentRangeInPlace<Head>(zf.path, tf.path, 0, mine, [&](const Head& h, auto lines) {
    if (progress && at % kWalkChunk == 0) progress(stage, int(at * 100 / mine));
    ++at;
    add(out, h, lines);
  });
  for (Part& p : later) p.thread.join();
  for (Part& p : later)
    if (p.failed) std::rethrow_exception(p.failed);
  // The later parts' rows stay where their parts made them, after these:
  // the sort takes every row into its place once.
  for (Part& p : later)
    if (!p.rows.empty()) after.push_back(std::move(p.rows));
}

}  // namespace

template <>
bool SettlementStorageSide<StoreSide::File>::ReadBookPM(TBookPMRun& r) {
  BookStoreRead read;
  const int stages = r.kind == TBookPMRun::Envd ? 1 : 2;
  // Room for a row per stored line: a book over the whole store moves no
  // row while it grows.
  qint64 lines = QFileInfo(fileTable().nt_a.path).size() / Prihod_2::kSize;
  if (stages == 2) lines += QFileInfo(fileTable().pt_a.path).size() / Prihod_2::kSize;
  r.Rows.reserve(size_t(std::max<qint64>(lines, 0)));
  sys::adviseHugePages(r.Rows.data(), r.Rows.capacity() * sizeof(TRepBookPM));
  if (stages == 2)
    walkInParts<Prihod_1>(fileTable().pz_a, fileTable().pt_a, 1, r.progress, r.Rows, r.RowsAfter,
                         [&r](TBookPMRun::RowsOut& out, const Prihod_1& h, auto lines) {
                           if (r.Takes(h.n(), h.f1(), h.f2(), h.h(), r.SetP, h.prov(),
                                       EncodeDateSafe(h.d(), h.m(), h.g())))
                             r.AddReceipt(out, h, lines());
                         });
  walkInParts<Naklad_1>(fileTable().nz_a, fileTable().nt_a, stages, r.progress, r.Rows, r.RowsAfter,
                       [&r](TBookPMRun::RowsOut& out, const Naklad_1& h, auto lines) {
                         const TDateTime datt = r.kind == TBookPMRun::Goods && r.CBoxDA
                                                    ? h.ptime()
                                                    : EncodeDateSafe(h.d(), h.m(), h.g());
                         // The wholesale book offers every invoice of the period to its
                         // two blocks, which test the types themselves.
                         const std::set<int> none;
                         if (r.Takes(h.n(), h.f1(), h.f2(), h.h(), r.kind == TBookPMRun::Opt ? none : r.SetR,
                                     h.prov(), datt))
                           r.AddInvoice(out, h, lines());
                       });
  return true;
}

template <>
bool SettlementStorageSide<StoreSide::Sql>::ReadBookPM(TBookPMRun&) {
  ShowMessCode(300);
  return false;
}

}  // namespace lmw::reports
