#include "reports/sales/selections/SelectSale.h"

#include <QDate>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/text/FixedChars.h"
#include "base/Globals.h"
#include "base/KeyBits.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "clients/KlientDir.h"
#include "common/CodeSets.h"
#include "common/Utilities.h"
#include "common/office/ReportFrame.h"
#include "db/dm/Docs.h"
#include "db/dm/Reports.h"
#include "model/clients/KlientLookup.h"
#include "platform/fb/Query.h"
#include "platform/sys/Clock.h"
#include "platform/sys/HeapPolicy.h"
#include "platform/sys/KeptThreads.h"
#include "platform/sys/PartCuts.h"
#include "reports/framework/FigureUnits.h"
#include "reports/framework/FixedText.h"
#include "reports/framework/FlatIndex.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/framework/RepStorage.h"
#include "reports/sales/SalesText.h"
#include "shell/operators/OperRights.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/records/RecordsDocs.h"
#include "store/lock/FlatStoreLock.h"
#include "platform/sys/Cores.h"

namespace lmw::reports {

namespace selsale {

using namespace salestext;

QString kolText(double v) { return FmtKolZero(12, globals().DigitsKol, QStringLiteral("- "), v); }
QString money(double v) { return QString::number(v, 'f', 2); }
QString longDate(int32_t packed) {
  const TDateTime d = PackDateToDate(packed);
  return d == EmptyDate ? QString() : toQDateTime(d).date().toString(QStringLiteral("dd.MM.yyyy"));
}
// The facet of a line: name, "INN/KPP" and address; empty without a facet.
struct Facet {
  QString name, innKpp, adres;
};
Facet facetOf(int s) {
  if (s < 1 || s > 200) return {};
  const TRecINN& i = namedLists().FacetINN[size_t(s - 1)];
  return {namedLists().FacetNames[size_t(s - 1)].Name(), i.StINN() + QLatin1Char('/') + i.StKPP(), i.StAdres()};
}
QString goodsName(const TSelSaleLine& t) { return TrimStrMode(t.name(), 5); }
// The lists and bytes a text made in pieces is made in, kept for the next
// run with their room: tens of megabytes made afresh each run were fresh
// pages each run.
struct TextPieces {
  std::vector<QStringList> lines;
  std::vector<QByteArray> bytes;
};
// Every byte of the page decodes to a character of its own: a field's text
// encodes back to the field's bytes, and a goods name's bytes are the ones
// its line holds.
bool namesRoundTrip() {
  static const bool all = [] {
    for (int b = 0; b < 256; ++b)
      if (cp::toCp1251(QChar(cp::kCp1251ToUnicode[b])) != char(b)) return false;
    return true;
  }();
  return all;
}
QByteArray bytes(const QString& s) { return cp::toCp1251(s); }

// The units of steps of 10^-d (d up to 15) with their point, '-' first when
// neg, before e: what the fixed notation writes for them, as
// FixedStepsChars does in bytes. Their start.
char16_t* stepsUnitsBefore(char16_t* e, unsigned long long steps, int d, bool neg) {
  char16_t* p;
  if (steps <= 0xFFFFFFFFull) {
    auto k = static_cast<uint32_t>(steps);
    p = smallpoint::DecimalsBefore(e, k, d);
    if (d > 0) *--p = u'.';
    p = smallpoint::Whole(p, k);
  } else {
    p = smallpoint::DecimalsBefore(e, steps, d);
    if (d > 0) *--p = u'.';
    p = smallpoint::Whole(p, steps);
  }
  if (neg) *--p = u'-';
  return p;
}
// The fixed text of v with d decimals before e, where one product decides
// it (FixedStepsOf), without the bytes between; null for the others.
char16_t* fixedUnitsBefore(char16_t* e, double v, int d) {
  unsigned long long steps;
  return FixedStepsOf(v, d, steps) ? stepsUnitsBefore(e, steps, d, std::signbit(v)) : nullptr;
}

// The figures converted to text so far by the selections' texts and grids,
// not taken from those made already.
std::atomic<long long> figuresMade{0};
// The rows the sorts have moved into their places so far.
std::atomic<long long> rowsMoved{0};
// The lists and byte buffers of text pieces given more room than they had.
std::atomic<long long> piecesGrown{0};

// The framework's memo of figures' units, its figures made counted into
// figuresMade when it goes.
template <int K, int Room>
class FigureUnits : public ::lmw::reports::FigureUnits<K, Room> {
 public:
  ~FigureUnits() {
    if (const long long n = this->made()) figuresMade.fetch_add(n, std::memory_order_relaxed);
  }
};

// A line of the text written in place, without a text of its own until it
// is whole: the goods name cut or filled to 50, then the figures.
class LineChars {
 public:
  QStringView view() const { return QStringView(c_, n_); }
  void clear() { n_ = 0; }
  // name().leftJustified(50, ' ', true), from the line's bytes.
  void name50(const TSelSaleLine& t) {
    const std::string_view name = t.nameView();
    const int shown = std::min(int(name.size()), 50);
    cp::fromCp1251Into(c_ + n_, name.data(), shown);
    // The blanks copied whole: a loop of them a unit at a time took more
    // than the rest of the line.
    static constexpr auto kBlanks = [] {
      std::array<char16_t, 50> b{};
      b.fill(u' ');
      return b;
    }();
    std::memcpy(c_ + n_ + shown, kBlanks.data(), sizeof(char16_t) * size_t(50 - shown));
    n_ += 50;
  }
  // kolText(v).
  void kol(double v) {
    const int k = KolZeroInto(c_ + n_, 12, digitsKol_, u"- ", v);
    if (k < 0) append(kolText(v));
    else n_ += k;
  }
  // A line's quantity, its price and amount in 12 with 2 decimals, taken
  // from memo where that quantity and price were written before.
  using Figures = FigureUnits<2, 48>;
  void kolPriceAmount(Figures& memo, double kol, double price, double amount) {
    const Figures::Key k = Figures::keyOf(kol, price);
    Figures::Slot& slot = memo.slotOf(k);
    if (Figures::holds(slot, k)) return append(Figures::units(slot));
    const int from = n_;
    this->kol(kol);
    fixed(price, 12, 2);
    fixed(amount, 12, 2);
    (void)memo.keep(slot, k, QStringView(c_ + from, n_ - from));
  }
  // printf("%*.*f", width, decimals, v).
  void fixed(double v, int width, int decimals) {
    char16_t u[32];
    if (const char16_t* p = fixedUnitsBefore(u + 32, v, decimals)) {
      const int k = int(u + 32 - p);
      for (int i = k; i < width; ++i) c_[n_++] = u' ';
      std::memcpy(c_ + n_, p, sizeof(char16_t) * size_t(k));
      n_ += k;
      return;
    }
    char b[400];
    const auto r = fixedChars(b, b + sizeof b, v, decimals);
    if (r.ec != std::errc()) return append(QString::asprintf("%*.*f", width, decimals, v));
    const int k = int(r.ptr - b);
    for (int i = k; i < width; ++i) c_[n_++] = u' ';
    for (int i = 0; i < k; ++i) c_[n_++] = char16_t(b[i]);
  }

 private:
  void append(QStringView s) {
    std::memcpy(c_ + n_, s.utf16(), size_t(s.size()) * sizeof(char16_t));
    n_ += int(s.size());
  }
  // Room for the name and three figures of printf's longest (a finite
  // double's "%f" is at most 309 digits and 4 more) with some to spare.
  char16_t c_[2048];
  int n_ = 0;
  int digitsKol_ = globals().DigitsKol;
};

// The texts of a selection's hundreds of thousands of lines and cells: kept
// in shared blocks, numbers written straight into them, the names of the
// few suppliers and facets looked up once a run.
class Texts {
 public:
  // kolText(v), trimmed when asked: a figure's digits without the padding,
  // nought's dash without its blank.
  [[gnu::always_inline]] QString kol(double v, bool trim) {
    Figure& memo = kols_[trim ? 1 : 0];
    const Figure::Key k = Figure::keyOf(v);
    Figure::Slot& slot = memo.slotOf(k);
    if (Figure::holds(slot, k)) return Figure::cellOf(slot, cells_);
    return kolMade(v, trim, memo, slot, k);
  }
  // money(v), as moneyMade makes it.
  [[gnu::always_inline]] QString money(double v) {
    const Figure::Key k = Figure::keyOf(v);
    Figure::Slot& slot = money_.slotOf(k);
    if (Figure::holds(slot, k)) return Figure::cellOf(slot, cells_);
    return moneyMade(v, slot, k);
  }

 private:
  using Figure = FigureUnits<1, 32>;
  // kol(v, trim) where none was made for v.
  [[gnu::noinline]] QString kolMade(double v, bool trim, Figure& memo, Figure::Slot& slot, const Figure::Key& k) {
    const int n = KolZeroInto(u_, trim ? 0 : 12, digitsKol_, u"- ", v);
    if (n < 0) return trim ? kolText(v).trimmed() : kolText(v);
    const QStringView t = trim && v == 0 ? QStringView(u_, n).trimmed() : QStringView(u_, n);
    return memo.keep(slot, k, t) ? Figure::cellOf(slot, cells_) : cells_.text(t);
  }
  // money(v). The number's own conversion rounds a tie (a value of
  // eighths, the only ones that lie halfway between two cents) away from
  // nought, where the exact rounding goes to the even cent: ties are written
  // here so, and nought takes the conversion's text, made once a run.
  [[gnu::noinline]] QString moneyMade(double v, Figure::Slot& slot, const Figure::Key& k) {
    if (v == 0) {
      QString& z = nought_[std::signbit(v) ? 1 : 0];
      if (z.isNull()) z = selsale::money(v);
      return z;
    }
    if (!(std::fabs(v) < 1e15)) return selsale::money(v);
    const double e = v * 8;
    unsigned long long cents;
    bool decided = true;
    if (e == std::trunc(e) && (int64_t(e) & 1) != 0) {
      // |v| * 100 is an odd number of eighths times 12.5: a half cent over
      // (|e| * 25 - 1) / 2 cents.
      cents = (uint64_t(std::fabs(e)) * 25 + 1) / 2;
    } else {
      decided = FixedStepsOf(v, 2, cents);
    }
    QStringView t;
    if (decided) {
      const char16_t* p = stepsUnitsBefore(u_ + 32, cents, 2, v < 0);
      t = QStringView(p, u_ + 32 - p);
    } else {
      char b[64];
      const auto r = FixedChars(b, b + sizeof b, v, 2);
      if (r.ec != std::errc()) return selsale::money(v);
      // Digits, point and sign are the same characters in the code page.
      const auto n = qsizetype(r.ptr - b);
      for (qsizetype i = 0; i < n; ++i) u_[i] = char16_t(static_cast<unsigned char>(b[i]));
      t = QStringView(u_, n);
    }
    return money_.keep(slot, k, t) ? Figure::cellOf(slot, cells_) : cells_.text(t);
  }

 public:
  // goodsName(t), from the line's bytes.
  QString goods(const TSelSaleLine& t) { return cells_.text1251(TrimStrMode5Cp(t.nameView())); }
  QString text(QStringView s) { return cells_.text(s); }
  // The text's line figures made already, for this part's lines.
  LineChars::Figures& lineFigures() { return lineFigures_; }
  // known: every supplier's name looked up already, or null.
  explicit Texts(const std::unordered_map<int32_t, QString>* known = nullptr)
      : cells_(&TSelectSale::CellBlocks()), known_(known) {}
  // A name looked up before is copied once into this part's own text: the
  // cells of parts made at once then never share one text's count, which
  // each would take and give back by turns (at the fill and at the grid's
  // end) for every row.
  const QString& supplier(int32_t pst) {
    if (pst == lastPst_ && lastSupplier_) return *lastSupplier_;
    auto [at, fresh] = suppliers_.try_emplace(pst);
    if (fresh) {
      const auto it = known_ ? known_->find(pst) : decltype(known_->end()){};
      at->second = known_ && it != known_->end() ? cells_.text(it->second) : NameKl(pst, false);
    }
    lastPst_ = pst, lastSupplier_ = &at->second;
    return at->second;
  }
  // A grid cell of supplier(pst): the cell made last for the same supplier
  // again while its block is the one written to.
  QString supplierCell(int32_t pst) {
    if (pst != cellPst_ || !cellPstHeld_) {
      cellPst_ = pst, cellPstHeld_ = true;
      auto [at, fresh] = supplierCells_.try_emplace(pst);
      cellSupplier_ = &at->second;
    }
    QString t;
    if (cells_.again(*cellSupplier_, t)) return t;
    const QString& name = supplier(pst);
    if (name.isEmpty()) return name;
    t = cells_.text(name);
    *cellSupplier_ = cells_.lastGiven();
    return t;
  }
  struct FacetCells {
    Facet f;
    QString inn;  // the grid's "INN/KPP address" cell
  };
  const FacetCells& facet(int s) {
    const size_t i = s >= 1 && s <= 200 ? size_t(s) : 0;
    if (!facetHeld_[i]) {
      FacetCells& c = facets_[i];
      c.f = facetOf(s);
      c.inn = c.f.name.isEmpty() && c.f.innKpp.isEmpty() ? QString() : c.f.innKpp + QLatin1Char(' ') + c.f.adres;
      facetHeld_[i] = true;
    }
    return facets_[i];
  }

 private:
  RepCellTexts cells_;
  char16_t u_[160];
  int digitsKol_ = globals().DigitsKol;
  // Money and quantity texts (untrimmed, trimmed) made already.
  Figure money_, kols_[2];
  LineChars::Figures lineFigures_;
  const std::unordered_map<int32_t, QString>* known_;
  std::unordered_map<int32_t, QString> suppliers_;
  int32_t lastPst_ = 0;
  const QString* lastSupplier_ = nullptr;
  std::unordered_map<int32_t, RepCellTexts::Given> supplierCells_;
  int32_t cellPst_ = 0;
  bool cellPstHeld_ = false;
  RepCellTexts::Given* cellSupplier_ = nullptr;
  std::array<FacetCells, 201> facets_;
  std::array<bool, 201> facetHeld_{};
  QString nought_[2];  // money(0) and money(-0)
};

// The parts the text and the grid of a large selection are made in at once:
// the text also writes its file when its parts are done.
constexpr int kTextParts = 6, kGridParts = 5;
// The pieces a part of the text takes in turn, so that the file is written
// while the last ones are made.
constexpr size_t kTextPiecesAPart = 4;
// The kept threads each part goes to: the text on thread 0, its parts
// beside on the next ones, the grid's beside on those after. Each part so
// comes to the thread, and the heap, it had at the run before, and finds
// the memory it freed there instead of fresh pages.
constexpr int kTextThread = 0, kTextPartsFrom = 1, kGridPartsFrom = kTextPartsFrom + kTextParts - 1;

// A run's rows, text and grid let go, a large run's millions of texts in
// parts at once, each part's texts of one block giving its count back in
// one step: one locked instruction a text, one text after another, took
// longer than half the run again. The parts take the rows in order, so that
// the texts of one block mostly fall to one part. The rows keep their room
// for the next run, and so does the grid its table (every cell the null
// text then), which the next grid of the same size is made in. A text or
// grid another holds as well (a copy) is left to it whole. With keep, the
// rows, their texts let go, are put there whole instead of ended.
void letGoInParts(QStringList& text, RepGrid& grid, std::vector<TSelSaleRow>& rows,
                  std::vector<TSelSaleRow>* keep = nullptr) {
  const size_t texts = size_t(text.size()), cells = size_t(grid.texts.size()), n = rows.size();
  QString* const lines = texts && text.isDetached() ? text.data() : nullptr;
  QString* const cell = cells && grid.texts.isDetached() ? grid.texts.data() : nullptr;
  auto part = [&](int k, int parts) {
    auto range = [k, parts](size_t count) {
      return std::pair(count * size_t(k) / size_t(parts), count * size_t(k + 1) / size_t(parts));
    };
    if (lines) {
      const auto [i, e] = range(texts);
      RepLetGoTexts(lines + i, e - i);
    }
    if (cell) {
      const auto [i, e] = range(cells);
      RepLetGoTexts(cell + i, e - i);
    }
    for (auto [i, e] = range(n); i < e; ++i) rows[i].NameKl = QString(), rows[i].Prim = QString();
  };
  if (texts + cells + 2 * n < 65536) {
    part(0, 1);
  } else {
    const int parts = sys::partsOnCores(kTextParts);
    sys::InParts(parts, [&](int k) { part(k, parts); }, kTextThread);
  }
  text.clear();
  if (!cell) grid.clear();
  if (keep) keep->swap(rows);
  rows.clear();
}

}  // namespace selsale

using namespace selsale;

// A row's sort key: the client name's place among the run's clients'
// names, and the first sixteen bytes of the goods name, blank-filled with
// noughts and read as two numbers: where they differ they order the names
// alone; past them the row's own bytes do (name is then unused), or the
// bytes encoded into the sort's buffer where a name's text does not give
// them back.
struct TSelectSale::SortKey {
  uint64_t klHead, nameHead, nameHead2;
  uint32_t kl, klLen, name, nameLen;
  TDateTime dat;
  int32_t n;
  uint32_t row;
};

struct TSelectSale::SortKept {
  std::vector<SortKey> keys, sorted;
  std::string bytes;  // the names' bytes the keys point into
  std::vector<uint32_t> from, steps;
  std::vector<uint8_t> placed;
  std::vector<TSelSaleRow*> rows;  // the rows read in parts, in their order
};

struct TSelectSale::TextKept : selsale::TextPieces {};

struct TSelectSale::ReadKept {
  // A document that passes: its lines and its header's part of the rows.
  struct Doc {
    qint64 bp, lines;
    int32_t n, kod, oper;
    TDateTime dat;
    QString prim, nameKl;
  };
  std::vector<Doc> docs;
  // The documents in the sort's order, and where each one's rows go when
  // they are placed as they are read.
  std::vector<uint32_t> docOrder;
  std::vector<qint64> placeOf;
  std::vector<std::vector<TSelSaleRow>> rows;  // each part's, in the file's order
  bool pending = false;  // rows read and not yet taken into StGRep
  // The last run's rows, their texts let go: the sort moves the rows read
  // into these in parts at once, where rows made one after another in
  // StGRep would take one thread.
  std::vector<TSelSaleRow> spare;
  // The suppliers of each part's lines in the order first met, for the
  // grid's names; held from the reading to the next run's start.
  std::vector<std::vector<int32_t>> suppliers;
  bool suppliersHeld = false;
};

namespace selsale {
// Each row adds into the first row of its client and goods, as the pairwise
// merge did, in one pass over rows 0 .. n - 1 in their order; the others
// are left with no quantity, for mergedAway.
template <class RowAt>
void addIntoFirsts(size_t n, RowAt rowAt) {
  struct Key {
    int32_t kod;
    double nn;
    bool operator==(const Key& o) const { return kod == o.kod && nn == o.nn; }
  };
  // Keys compare their goods by ==: a -0 goods hashes as the 0 goods.
  struct KeyHash {
    size_t operator()(const Key& k) const { return spreadBits(realKeyBits(k.nn) ^ (uint64_t(uint32_t(k.kod)) << 32)); }
  };
  FlatIndex<Key, TSelSaleRow*, KeyHash> first(n);
  constexpr size_t kAhead = 8;
  for (size_t k = 0; k < n; ++k) {
    // The fields read of a row a few rows ahead (see prefetchRow).
    if (k + kAhead < n) {
      const TSelSaleRow& a = rowAt(k + kAhead);
      prefetchLine(&a.Kod), prefetchLine(&a.RecT), prefetchLine(&a.ISum);
    }
    TSelSaleRow& r = rowAt(k);
    auto [slot, fresh] = first.emplace(Key{r.Kod, r.RecT.nn()}, &r);
    if (!fresh) {
      TSelSaleRow& i = **slot;
      i.ISum += r.ISum, i.IKol += r.IKol, i.IMip2 += r.IMip2, i.IMip += r.IMip;
      r.IKol = 0;
    }
  }
}
// Asks for a row's bytes: the sort's moves and merge take the rows in its
// order, where the rows read in parts lie scattered.
void prefetchRow(const TSelSaleRow* row) {
  const char* r = reinterpret_cast<const char*>(row);
  for (size_t b = 0; b < sizeof(TSelSaleRow); b += 64) prefetchLine(r + b);
}

// A document's lines that pass, in the order of their goods names' bytes,
// stably: the rows made of them in this order, of the documents in theirs,
// are the sort's by document, with no rows moved after.
class LinesByName {
 public:
  void clear() { lines_.clear(); }
  void add(const Prihod_2& t) {
    const std::string_view v = t.nameView();
    const auto* b = reinterpret_cast<const unsigned char*>(v.data());
    lines_.push_back({leadingBytesKey(b, v.size()), leadingBytesKey(b, v.size(), 8), &t});
  }
  template <class Each>
  void inOrder(Each each) {
    auto less = [](const Line& a, const Line& b) {
      if (a.head != b.head) return a.head < b.head;
      if (a.head2 != b.head2) return a.head2 < b.head2;
      return a.t->nameView() < b.t->nameView();
    };
    const size_t n = lines_.size();
    if (n > 32) {
      std::stable_sort(lines_.begin(), lines_.end(), less);
    } else {
      // Insertion where the lines are few: stable, and no table.
      for (size_t i = 1; i < n; ++i) {
        if (!less(lines_[i], lines_[i - 1])) continue;
        const Line k = lines_[i];
        size_t j = i;
        for (; j > 0 && less(k, lines_[j - 1]); --j) lines_[j] = lines_[j - 1];
        lines_[j] = k;
      }
    }
    for (const Line& l : lines_) each(*l.t);
  }

 private:
  struct Line {
    uint64_t head, head2;
    const Prihod_2* t;
  };
  std::vector<Line> lines_;
};

// The rows the merge leaves out: merged into another, or of no quantity.
bool mergedAway(const TSelSaleRow& r) { return std::fabs(r.IKol) < 1e-12; }

// From this many lines on a file's lines are read in parts, in up to so many.
constexpr qint64 kReadPartsFromLines = 32768;
constexpr int kReadParts = 4;
// A merged row's figures (ISum, IKol, IMip2, IMip) from its line alone.
void lineFiguresOf(TSelSaleRow& r);
}  // namespace selsale

TSelectSale::TSelectSale() = default;

bool TSelectSale::rowsInParts() const { return readKept_ && readKept_->pending; }

bool TSelectSale::sortsAsRead() const { return !grouped() && !C.CBoxSortKl && namesRoundTrip(); }

void TSelectSale::reclaimSpare() {
  if (!readKept_ || readKept_->spare.capacity() <= StGRep.capacity()) return;
  readKept_->spare.clear();
  StGRep.clear();
  StGRep.swap(readKept_->spare);
}

void TSelectSale::dropReadParts() {
  if (!readKept_) return;
  // The parts' rows stay, to be written over by the next reading: ending
  // a year of them one by one took a thread longer than their sort.
  readKept_->docs.clear();
  readKept_->pending = false;
}

TSelectSale::~TSelectSale() { letGoInParts(Text, StGrid, StGRep); }

RepCellBlocks& TSelectSale::CellBlocks() {
  static RepCellBlocks blocks;
  static const bool dropsWhenIdle = (sys::AddIdleSpare([] { CellBlocks().drop(); }), true);
  (void)dropsWhenIdle;
  return blocks;
}

long long TSelectSale::FigureTextsMade() { return figuresMade.load(std::memory_order_relaxed); }

long long TSelectSale::RowsMovedBySort() { return rowsMoved.load(std::memory_order_relaxed); }

long long TSelectSale::TextPiecesGrown() { return piecesGrown.load(std::memory_order_relaxed); }

TSelectSale::XmlHook& TSelectSale::RunXML() {
  static XmlHook hook;
  return hook;
}

bool TSelectSale::headerPasses(int32_t n, bool f1, bool f2, TDateTime d, int prov, int32_t org, int32_t h,
                               int32_t kod) const {
  if (!(n > 0 && f1 && f2) || !(datb <= d && d < date)) return false;
  if (KodProv != -1 && prov != KodProv) return false;
  if (SelOrg != 1000 && org != SelOrg) return false;
  const TParamRec& p = ParamRec();
  return MatchKSFilter(h, p.h, p.h_set) && klPasses_(kod);
}

bool TSelectSale::linePasses(int32_t s) const {
  return (GrSet.empty() || GrSet.count(s)) && !NotGrSet.count(s);
}

void TSelectSale::Work() {
  const TParamRec& p = ParamRec();
  // The last run's text and grid go first: a window runs its report again
  // on the same object, and the new run then takes their memory instead of
  // fresh pages beside them.
  letGoInParts(Text, StGrid, StGRep, readKept_ ? &readKept_->spare : nullptr);
  gridLetGo_ = true;
  dropReadParts();
  if (readKept_) readKept_->suppliersHeld = false;
  headHeld_ = false;
  headRow_ = {};
  headNames_.clear();
  datb = EncodeDateSafe(p.db, p.mb, p.gb);
  date = EncodeDateSafe(p.de, p.me, p.ge);
  Start = fromQDateTime(sys::clock().now());
  purchase_ = shell::CurrentOperDopRight(31);
  GrSet = checkedSet(C.CBoxSelGT, C.GrChecked);
  NotGrSet = checkedSet(C.CBoxNotGT, C.NotGrChecked);
  KodProv = C.CBoxTypeOnly && C.TypeChosen >= 0 ? C.TypeChosen : -1;
  SelOrg = C.OrgObj == 1000 ? 1000 : C.OrgObj - 101;
  ProgressHide hide{progress};
  if (progress) progress(1, 0);
  figuresHeld_ = false;
  rowsSorted_ = false;
  klPasses_ = KlCondOnce(p.k, p.k_set);
  repStorage().RunTwin([&] { WorkFile(); }, [&] { WorkSQL(); });
  const bool merged = mergesGoods();
  // The merged lines' figures are taken in the order the lines were read,
  // which is the order their rows lie in memory, before the sort moves
  // them (the lines read in parts have them already).
  if (merged && !figuresHeld_) lineFigures();
  goodsMerged_ = false;
  sortRows();
  if (merged && !goodsMerged_) RunDopWork();
  if (receipts_) {
    Print();
    PrintGrid();
  } else {
    // The text and the grid are made at once, the grid beside: each reads
    // the rows alone, once the packs of nought are made one as both would
    // make them, and the grid takes the suppliers' names looked up here.
    std::unordered_map<int32_t, QString> suppliers;
    if (!merged && readKept_ && readKept_->suppliersHeld) {
      // The lines read in parts have their packs made already, and their
      // suppliers listed.
      for (const std::vector<int32_t>& part : readKept_->suppliers)
        for (const int32_t pst : part)
          if (auto [at, fresh] = suppliers.try_emplace(pst); fresh) at->second = NameKl(pst, false);
      suppliersKnown_ = &suppliers;
    } else if (!merged) {
      int32_t last = 0;
      bool any = false;
      for (TSelSaleRow& r : StGRep) {
        if (r.RecT.kmp() == 0) r.RecT.setKmp(1);
        const int32_t pst = r.RecT.pst();
        if (any && pst == last) continue;
        if (auto [at, fresh] = suppliers.try_emplace(pst); fresh) at->second = NameKl(pst, false);
        last = pst, any = true;
      }
      suppliersKnown_ = &suppliers;
    }
    fillBeside_ = true;
    struct Unset {
      TSelectSale& s;
      ~Unset() {
        s.suppliersKnown_ = nullptr;
        s.fillBeside_ = false;
      }
    } unset{*this};
    sys::Beside text([&] { merged ? PrintT() : Print(); }, kTextThread);
    merged ? PrintGridT() : PrintGrid();
    text.join();
  }
  if (!receipts_ && C.CBoxXML && !C.EdExpDir.trimmed().isEmpty() && globals().ConfigCode == QLatin1String("Tarin") &&
      RunXML())
    RunXML()(*this, C.EdExpDir.trimmed());
}

void TSelectSale::WorkFile() {
  RepCopySwitch copy;
  copy.UseCopy();
  FlatStoreLocker lock(FlatLockRead);
  const qint64 fileLines = QFileInfo(fileTable().nt_a.path).size() / Prihod_2::kSize;
  const int parts = ReadParts > 0 ? ReadParts : fileLines < kReadPartsFromLines ? 1 : sys::partsOnCores(kReadParts);
  LastReadParts = parts;
  // In the order by document alone with every line passing, the rows are
  // made in their places (readInParts), in one part as in several.
  if (parts > 1 || (sortsAsRead() && GrSet.empty() && NotGrSet.empty())) return readInParts(parts);
  reclaimSpare();
  HeaderGauge gauge(progress, fileTable().nz_a.path, Naklad_1::kSize);
  // Room for every line of the file at once: the rows are moved no more
  // while they are read, and pages never touched cost nothing.
  StGRep.reserve(size_t(QFileInfo(fileTable().nt_a.path).size() / Prihod_2::kSize));
  forEachDocumentView<Naklad_1>(fileTable().nz_a.path, fileTable().nt_a.path, [&](const Naklad_1& h, auto lines) {
    gauge.next();
    if (!headerPasses(h.n(), h.f1(), h.f2(), EncodeDateSafe(h.d(), h.m(), h.g()), h.prov(), h.org_code(), h.h(),
                      h.kod()))
      return;
    bool held = false;
    for (const Prihod_2& t : lines()) {
      // The fields a row keeps, asked for a few lines ahead: a line spans
      // twenty cache lines, and the kept ones lie apart. (An address past
      // the document's lines is only a hint, never read.)
      const uintptr_t ahead = reinterpret_cast<uintptr_t>(&t) + 3 * sizeof(Prihod_2);
      for (uintptr_t at : {25, 238, 290, 437, 494, 640, 1214}) prefetchLine(reinterpret_cast<const void*>(ahead + at));
      if (!linePasses(t.s())) continue;
      // The header's part of the rows made at its first line that passes,
      // without comparing the header again at every line.
      if (!held) holdHead(h), held = true;
      insertRow(t);
    }
  }, SpanMode::Mapped);
}

void TSelectSale::readInParts(int parts) {
  if (!readKept_) readKept_ = std::make_unique<ReadKept>();
  ReadKept& kept = *readKept_;
  dropReadParts();
  using Doc = ReadKept::Doc;
  std::vector<Doc>& docs = kept.docs;
  const QString linesPath = fileTable().nt_a.path;
  HeaderGauge gauge(progress, fileTable().nz_a.path, Naklad_1::kSize);
  // The headers that pass and their part of the rows, here: the clients'
  // directory is not to be asked from two threads at once.
  int64_t total = 0;
  {
    TypedFile<Naklad_1> z(fileTable().nz_a.path);
    z.open();
    const qint64 n = z.count();
    for (qint64 i = 0; i < n; i += kWalkChunk) {
      const qint64 m = std::min<qint64>(kWalkChunk, n - i);
      const Naklad_1* heads = headsAt(z, i, m);
      for (qint64 j = 0; j < m; ++j) {
        gauge.next();
        const Naklad_1& h = heads[j];
        if (h.ep() <= h.bp() || !headerPasses(h.n(), h.f1(), h.f2(), EncodeDateSafe(h.d(), h.m(), h.g()), h.prov(),
                                              h.org_code(), h.h(), h.kod()))
          continue;
        holdHead(h);
        const qint64 lines = qint64(h.ep()) - h.bp();
        docs.push_back({h.bp(), lines, headRow_.N, headRow_.Kod, headRow_.Oper, headRow_.Dat, headRow_.Prim,
                        headRow_.NameKl});
        total += lines;
      }
    }
  }
  // In the order by document alone, with every line passing, each
  // document's rows have their places known from the headers: the lines
  // are read in the file's order and each document's rows are made sorted
  // by goods in their places, so that no year of rows is moved after.
  bool placeAsRead = sortsAsRead() && GrSet.empty() && NotGrSet.empty();
  std::vector<qint64>& placeOf = kept.placeOf;
  if (placeAsRead) {
    // By date and number, as the sort orders them; two documents of one
    // date and number, whose lines the sort takes together, leave the
    // sort to it.
    auto before = [&docs](uint32_t a, uint32_t b) {
      const Doc &x = docs[a], &y = docs[b];
      return x.dat < y.dat || (x.dat == y.dat && x.n < y.n);
    };
    std::vector<uint32_t>& order = kept.docOrder;
    order.resize(docs.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = uint32_t(i);
    if (!std::is_sorted(order.begin(), order.end(), before)) std::stable_sort(order.begin(), order.end(), before);
    for (size_t i = 1; i < order.size() && placeAsRead; ++i) placeAsRead = before(order[i - 1], order[i]);
    placeOf.resize(docs.size());
    qint64 at = 0;
    for (const uint32_t i : order) placeOf[i] = at, at += docs[i].lines;
  }
  std::vector<int64_t> weights;
  const std::vector<size_t> cuts =
      sys::CutsByWeight(docs, parts, total, [](const Doc& d) { return d.lines; }, &weights);
  // A client's name is one text the directory shares: each part takes a
  // copy of its own, so that the parts' rows never raise one text's count
  // from two cores at once.
  for (int k = 0; k < parts; ++k) {
    std::unordered_map<QString, QString> own;
    for (size_t i = cuts[size_t(k)]; i < cuts[size_t(k) + 1]; ++i) {
      QString& name = docs[i].nameKl;
      if (name.isEmpty()) continue;
      auto [at, fresh] = own.try_emplace(name);
      if (fresh) at->second = QString(name.constData(), name.size());
      name = at->second;
    }
  }
  if (kept.rows.size() < size_t(parts)) kept.rows.resize(size_t(parts));
  for (size_t k = size_t(parts); k < kept.rows.size(); ++k) kept.rows[k].clear();
  // The rows placed go into the last run's (their texts let go), written
  // over; else each part's list has room for its lines.
  std::vector<TSelSaleRow>& placed = kept.spare;
  if (placeAsRead) {
    placed.resize(size_t(total));
  } else {
    for (int k = 0; k < parts; ++k) kept.rows[size_t(k)].reserve(size_t(weights[size_t(k)]));
  }
  const bool merged = mergesGoods();
  std::array<bool, 256> passes{};
  for (int g = 0; g < 256; ++g) passes[size_t(g)] = linePasses(g);
  kept.suppliers.resize(size_t(parts));
  sys::InParts(parts, [&](int k) {
    const size_t from = cuts[size_t(k)], to = std::max(from, cuts[size_t(k) + 1]);
    std::vector<TSelSaleRow>& out = kept.rows[size_t(k)];
    std::vector<int32_t>& suppliers = kept.suppliers[size_t(k)];
    suppliers.clear();
    if (from == to) return out.clear();
    std::unordered_set<int32_t> met;
    int32_t lastPst = 0;
    RecordSpan<Prihod_2> t(linesPath, SpanMode::Mapped);
    // The last run's rows are written over, then as many more made.
    size_t made = 0;
    LinesByName byName;
    for (size_t i = from; i < to; ++i) {
      const Doc& d = docs[i];
      const auto* lines = reinterpret_cast<const Prihod_2*>(t.view(d.bp + 1, d.lines));
      // Row r, made before, made of line.
      auto writeOver = [&d](TSelSaleRow& r, const Prihod_2& line) {
        r.N = d.n, r.Dat = d.dat, r.RecT = TSelSaleLine(line), r.Kod = d.kod, r.Oper = d.oper;
        r.ISum = r.IKol = r.IMip2 = r.IMip = 0;
        // Taken by a copy and a swap: the library's assignment is a call.
        QString prim(d.prim), name(d.nameKl);
        r.Prim.swap(prim), r.NameKl.swap(name);
      };
      auto madeOf = [&](TSelSaleRow& r) {
        ++made;
        if (merged) {
          lineFiguresOf(r);
        } else {
          if (r.RecT.kmp() == 0) r.RecT.setKmp(1);
          const int32_t pst = r.RecT.pst();
          if ((made == 1 || pst != lastPst) && met.insert(pst).second) suppliers.push_back(pst);
          lastPst = pst;
        }
      };
      if (placeAsRead) {
        // Every line passes: the document's rows in their places, by goods.
        byName.clear();
        for (qint64 l = 0; l < d.lines; ++l) {
          const uintptr_t ahead = reinterpret_cast<uintptr_t>(&lines[l]) + 3 * sizeof(Prihod_2);
          for (uintptr_t at : {25, 238, 290, 437, 494, 640, 1214})
            prefetchLine(reinterpret_cast<const void*>(ahead + at));
          byName.add(lines[l]);
        }
        TSelSaleRow* row = placed.data() + placeOf[i];
        byName.inOrder([&](const Prihod_2& line) {
          writeOver(*row, line);
          madeOf(*row++);
        });
        continue;
      }
      for (qint64 l = 0; l < d.lines; ++l) {
        const Prihod_2& line = lines[l];
        // The fields a row keeps, asked for a few lines ahead, as the
        // reading in one part does.
        const uintptr_t ahead = reinterpret_cast<uintptr_t>(&line) + 3 * sizeof(Prihod_2);
        for (uintptr_t at : {25, 238, 290, 437, 494, 640, 1214})
          prefetchLine(reinterpret_cast<const void*>(ahead + at));
        if (!passes[line.s()]) continue;
        if (made < out.size()) {
          writeOver(out[made], line);
        } else {
          out.emplace_back(d.n, d.dat, d.prim, TSelSaleLine(line), d.kod, d.nameKl, d.oper);
        }
        madeOf(out[made]);
      }
    }
    if (!placeAsRead) out.resize(made);
  }, kTextPartsFrom);
  kept.suppliersHeld = !merged;
  figuresHeld_ = merged;
  if (placeAsRead) {
    // The rows are StGRep's as they lie, sorted.
    StGRep.clear();
    StGRep.swap(placed);
    rowsSorted_ = true;
    return;
  }
  kept.pending = true;
}

void TSelectSale::WorkSQL() {
  reclaimSpare();
  fb::Query* z = opened(DataModReports().SelectRepNklNoBuf(
      datb, date, KodProv, SelOrg, -1, -1, QString(), QString(), groupBits(GrSet), groupBits(NotGrSet), false, false,
      C.ListSelModel.isEmpty() ? nullptr : &C.ListSelModel, false, false));
  if (!z) return;
  if (progress) progress(1, 31);
  const TParamRec& p = ParamRec();
  while (!z->eof()) {
    const Naklad_1 h = TDmDocs::FieldsToZagNkl(*z);
    if (MatchKSFilter(h.h(), p.h, p.h_set) && klPasses_(h.kod()))
      InsertToRep(h, TDmDocs::FieldsToRecTlDadez(*z));
    z->next();
  }
  z->close();
}

void TSelectSale::InsertToRep(const Naklad_1& z, const Prihod_2& t) {
  // A document's lines come one after another: its header's part of the row
  // (the client's name, the notes) is made once and shared by its lines.
  if (!headHeld_ || std::memcmp(z.data(), lastHead_.data(), Naklad_1::kSize) != 0) holdHead(z);
  insertRow(t);
}

void TSelectSale::holdHead(const Naklad_1& z) {
  lastHead_ = z;
  headHeld_ = true;
  // The fields TSelSaleRow::Create takes of the header, without a line made
  // and decoded for it (a line is ten times the header).
  int32_t n = z.n(), kod = z.kod();
  uint8_t d = z.d(), m = z.m(), g = z.g();
  if (grouped()) {
    const TParamRec& p = ParamRec();
    n = 0, d = uint8_t(p.db), m = uint8_t(p.mb), g = uint8_t(p.gb);
    if (C.CBoxGroupGK) kod = GrupOfKl(kod);
  }
  headRow_.N = n;
  headRow_.Dat = EncodeDateSafe(d, m, g);
  headRow_.Kod = kod;
  headRow_.Oper = z.oper();
  // A client's name is looked up once a run: its documents are many.
  auto [name, fresh] = headNames_.try_emplace(kod);
  if (fresh) name->second = TrimCtl(NameKl(kod, false)).left(TRecSelectSale::kPrim);
  headRow_.NameKl = name->second;
  // The notes, " // " and the second notes, cut to their room, decoded
  // straight into one text.
  const std::string_view a = z.primView(), b = z.prim2View();
  constexpr std::string_view between = " // ";
  const size_t len = std::min(a.size() + between.size() + b.size(), size_t(TRecSelectSale::kSalePrim));
  QString prim(qsizetype(len), Qt::Uninitialized);
  char16_t* out = reinterpret_cast<char16_t*>(prim.data());
  size_t at = 0;
  for (const std::string_view piece : {a, between, b})
    for (size_t i = 0; i < piece.size() && at < len; ++i)
      out[at++] = cp::kCp1251ToUnicode[static_cast<unsigned char>(piece[i])];
  headRow_.Prim = std::move(prim);
}

void TSelectSale::insertRow(const Prihod_2& t) {
  TSelSaleRow& r = StGRep.emplace_back();
  r.N = headRow_.N, r.Dat = headRow_.Dat, r.Prim = headRow_.Prim, r.RecT = TSelSaleLine(t);
  r.Kod = headRow_.Kod, r.NameKl = headRow_.NameKl, r.Oper = headRow_.Oper;
}

bool TSelectSale::StGRepCompXE(const TSelSaleRow& a, const TSelSaleRow& b) const {
  const QByteArray na = bytes(a.NameKl), nb = bytes(b.NameKl);
  if (grouped() || C.CBoxSortKl) {
    if (na != nb) return na < nb;
  }
  if (!grouped()) {
    if (a.Dat != b.Dat) return a.Dat < b.Dat;
    if (a.N != b.N) return a.N < b.N;
  }
  return bytes(a.RecT.name()) < bytes(b.RecT.name());
}

void TSelectSale::sortRows() {
  // The order of StGRepCompXE, each row's names encoded once into one
  // buffer instead of at every comparison; equal rows keep the order they
  // were read in.
  const bool byClient = grouped() || C.CBoxSortKl, byDocument = !grouped();
  using Key = SortKey;
  // The sort's tables are the ones the last run left: tens of megabytes
  // made afresh each run would be fresh pages each run, the text and the
  // grid made since having taken the memory the last ones freed.
  if (!sortKept_) sortKept_ = std::make_unique<SortKept>();
  SortKept& kept = *sortKept_;
  // Rows read in parts are taken from their parts' lists into StGRep in
  // their order at the end, each moved once as the rows in place are.
  const bool fromParts = rowsInParts();
  // Rows placed in their order as they were read are in place.
  if (std::exchange(rowsSorted_, false) && !fromParts) return;
  std::vector<TSelSaleRow*>& src = kept.rows;
  src.clear();
  if (fromParts)
    for (std::vector<TSelSaleRow>& part : readKept_->rows)
      for (TSelSaleRow& r : part) src.push_back(&r);
  const size_t n = fromParts ? src.size() : StGRep.size();
  std::vector<Key>& keys = kept.keys;
  keys.resize(n);
  std::string& bytes = kept.bytes;
  bytes.clear();
  const bool namesRoundTrip = selsale::namesRoundTrip();
  if (!namesRoundTrip) bytes.reserve(n * 24);
  auto put = [&bytes](QStringView s, uint32_t& at, uint32_t& len) {
    at = uint32_t(bytes.size());
    len = uint32_t(s.size());
    bytes.resize(bytes.size() + size_t(s.size()));
    cp::toCp1251(s, bytes.data() + at);
  };
  auto view = [&bytes](uint32_t at, uint32_t len) { return std::string_view(bytes.data() + at, len); };
  auto rowAt = [&](size_t i) -> const TSelSaleRow& { return fromParts ? *src[i] : StGRep[i]; };
  // A client's name is kept once, with its place among the clients' names
  // in their bytes' order (names of the same bytes at one place): rows of
  // one name compare by the place without reading it.
  struct Client {
    uint32_t at, len;
    uint64_t place;
  };
  std::unordered_map<QString, Client> clients;
  if (byClient) {
    auto add = [&](const QString& name) {
      if (auto [at, fresh] = clients.try_emplace(name); fresh) put(name, at->second.at, at->second.len);
    };
    if (fromParts) {
      // The rows' names are their documents' names.
      for (const ReadKept::Doc& d : readKept_->docs) add(d.nameKl);
    } else {
      const QChar* last = nullptr;
      qsizetype lastSize = -1;
      for (size_t i = 0; i < n; ++i) {
        const QString& name = StGRep[i].NameKl;
        if (i > 0 && name.constData() == last && name.size() == lastSize) continue;
        add(name);
        last = name.constData(), lastSize = name.size();
      }
    }
    std::vector<Client*> names;
    names.reserve(clients.size());
    for (auto& [text, c] : clients) names.push_back(&c);
    std::sort(names.begin(), names.end(),
              [&](const Client* a, const Client* b) { return view(a->at, a->len) < view(b->at, b->len); });
    for (size_t i = 0, place = 0; i < names.size(); ++i) {
      if (i > 0 && view(names[i]->at, names[i]->len) != view(names[i - 1]->at, names[i - 1]->len)) ++place;
      names[i]->place = place;
    }
  }
  // Each row's key, in pieces at once where the names need no encoding (the
  // clients' table is only read then); the first sixteen bytes of the goods
  // name as two numbers.
  auto keysOf = [&](size_t from, size_t to) {
    QString name;
    const QChar* lastKl = nullptr;
    qsizetype lastKlSize = -1;
    const Client* client = nullptr;
    for (size_t i = from; i < to; ++i) {
      const TSelSaleRow& r = rowAt(i);
      Key& k = keys[i];
      k.dat = r.Dat, k.n = r.N, k.row = uint32_t(i);
      if (byClient) {
        if (!client || r.NameKl.constData() != lastKl || r.NameKl.size() != lastKlSize) {
          client = &clients.find(r.NameKl)->second;
          lastKl = r.NameKl.constData(), lastKlSize = r.NameKl.size();
        }
        k.kl = client->at, k.klLen = client->len, k.klHead = client->place;
      } else {
        k.kl = k.klLen = 0, k.klHead = 0;
      }
      std::string_view v;
      if (namesRoundTrip) {
        v = r.RecT.nameView();
        k.name = 0, k.nameLen = uint32_t(v.size());
      } else {
        name = r.RecT.name();
        put(name, k.name, k.nameLen);
        v = view(k.name, k.nameLen);
      }
      const auto* b = reinterpret_cast<const unsigned char*>(v.data());
      k.nameHead = leadingBytesKey(b, v.size());
      k.nameHead2 = leadingBytesKey(b, v.size(), 8);
    }
  };
  {
    const int pieces = !namesRoundTrip || n < 4096 ? 1 : sys::partsOnCores(kReadParts);
    sys::InParts(pieces, [&](int k) { keysOf(n * size_t(k) / size_t(pieces), n * size_t(k + 1) / size_t(pieces)); },
                 kTextPartsFrom);
  }
  // The client (by client) and the document (by document) come before the
  // goods name: each its place or its numbers, never the name's bytes.
  auto partLess = [&](const Key& a, const Key& b) {
    if (byClient && a.klHead != b.klHead) return a.klHead < b.klHead;
    if (byDocument) {
      if (a.dat != b.dat) return a.dat < b.dat;
      if (a.n != b.n) return a.n < b.n;
    }
    return false;
  };
  auto samePart = [&](const Key& a, const Key& b) { return !partLess(a, b) && !partLess(b, a); };
  auto nameLess = [&](const Key& a, const Key& b) {
    if (a.nameHead != b.nameHead) return a.nameHead < b.nameHead;
    if (a.nameHead2 != b.nameHead2) return a.nameHead2 < b.nameHead2;
    if (namesRoundTrip) return rowAt(a.row).RecT.nameView() < rowAt(b.row).RecT.nameView();
    return view(a.name, a.nameLen) < view(b.name, b.nameLen);
  };
  // A document's (and a client's) lines are read one after another: the
  // runs of one part are put in the parts' order, stably, then the rows of
  // each part (its runs together, as read) by the goods name alone, the
  // parts in up to four pieces at once. That is the one stable sort by the
  // whole order, with a few comparisons for each row instead of a
  // merge's many.
  std::vector<std::pair<uint32_t, uint32_t>> runs;  // first, end
  for (size_t i = 0; i < n;) {
    size_t j = i + 1;
    while (j < n && samePart(keys[i], keys[j])) ++j;
    runs.emplace_back(uint32_t(i), uint32_t(j));
    i = j;
  }
  auto runLess = [&](const auto& a, const auto& b) { return partLess(keys[a.first], keys[b.first]); };
  std::vector<std::pair<size_t, size_t>> parts;  // each part's place in sorted
  if (std::is_sorted(runs.begin(), runs.end(), runLess)) {
    // The runs come in order already (documents stored by date and
    // number): each is a part of its own, where it lies. The room of the
    // sorted keys is kept for a later run all the same.
    parts.assign(runs.begin(), runs.end());
    kept.sorted.reserve(n);
  } else {
    std::stable_sort(runs.begin(), runs.end(), runLess);
    std::vector<Key>& sorted = kept.sorted;
    sorted.resize(n);
    for (size_t r = 0, at = 0; r < runs.size();) {
      const size_t first = at;
      const Key& part = keys[runs[r].first];
      for (; r < runs.size() && samePart(keys[runs[r].first], part); ++r) {
        std::copy(keys.begin() + runs[r].first, keys.begin() + runs[r].second, sorted.begin() + std::ptrdiff_t(at));
        at += runs[r].second - runs[r].first;
      }
      parts.emplace_back(first, at);
    }
    keys.swap(sorted);
  }
  // Rows read in parts and merged by goods are merged here, each client's
  // part (a client's rows all lie in it) once it is sorted, where its keys
  // are at hand and the merge's table is the part's size; the rows merged
  // away are not moved into StGRep then.
  const bool mergeHere = fromParts && mergesGoods();
  if (mergeHere && !figuresHeld_) lineFigures();
  std::vector<size_t> left(mergeHere ? parts.size() : 0);  // each part's rows kept
  auto sortParts = [&](size_t from, size_t to) {
    for (size_t p = from; p < to; ++p) {
      const auto [first, end] = parts[p];
      if (end - first > 1)
        std::stable_sort(keys.begin() + std::ptrdiff_t(first), keys.begin() + std::ptrdiff_t(end), nameLess);
      if (mergeHere) {
        auto rowAt = [&, first = first](size_t i) -> TSelSaleRow& { return *src[keys[first + i].row]; };
        addIntoFirsts(end - first, rowAt);
        for (size_t i = 0; i < end - first; ++i) left[p] += mergedAway(rowAt(i)) ? 0 : 1;
      }
    }
  };
  // Piece k begins with the first part that starts at or past k / pieces
  // of the rows.
  constexpr int kMostPieces = 4;
  const int pieces = n < 4096 ? 1 : sys::partsOnCores(kMostPieces);
  std::array<size_t, kMostPieces + 1> piece{};
  piece[size_t(pieces)] = parts.size();
  for (size_t k = 1; k < size_t(pieces); ++k)
    piece[k] = std::max(piece[k - 1], size_t(std::lower_bound(parts.begin(), parts.end(), n * k / size_t(pieces),
                                                              [](const auto& p, size_t at) { return p.first < at; }) -
                                              parts.begin()));
  if (pieces == 1) {
    sortParts(0, parts.size());
  } else {
    sys::InParts(pieces, [&](int k) { sortParts(piece[size_t(k)], piece[size_t(k) + 1]); }, -1);  // any idle threads
  }
  if (fromParts) {
    std::vector<TSelSaleRow>& to = readKept_->spare;
    if (!mergeHere) to.resize(n);
    auto move = [&](size_t from, size_t end) {
      constexpr size_t kAhead = 8;
      for (size_t i = from; i < end; ++i) {
        if (i + kAhead < end) prefetchRow(src[keys[i + kAhead].row]);
        to[i] = std::move(*src[keys[i].row]);
      }
    };
    if (mergeHere) {
      // Each part's rows kept go where the parts before leave off.
      std::vector<size_t> at(parts.size() + 1, 0);
      for (size_t p = 0; p < parts.size(); ++p) at[p + 1] = at[p] + left[p];
      to.resize(at.back());
      sys::InParts(pieces, [&](int k) {
        for (size_t p = piece[size_t(k)]; p < piece[size_t(k) + 1]; ++p) {
          size_t j = at[p];
          for (size_t i = parts[p].first; i < parts[p].second; ++i) {
            if (i + 8 < parts[p].second) prefetchRow(src[keys[i + 8].row]);
            TSelSaleRow& r = *src[keys[i].row];
            if (!mergedAway(r)) to[j++] = std::move(r);
          }
        }
      }, kTextPartsFrom);
      goodsMerged_ = true;
      figuresHeld_ = false;
    } else {
      sys::InParts(pieces, [&](int k) { move(n * size_t(k) / size_t(pieces), n * size_t(k + 1) / size_t(pieces)); },
                   kTextPartsFrom);
    }
    rowsMoved.fetch_add(static_cast<long long>(to.size()), std::memory_order_relaxed);
    StGRep.clear();
    StGRep.swap(to);
    src.clear();
    dropReadParts();
    return;
  }
  // The rows put in their places where they lie, cycle by cycle, without a
  // second year of rows. Each cycle's places are listed first, from the
  // small list of where each row comes from, so that the moves can ask for
  // the rows a few moves ahead: in the list's order the rows lie scattered.
  constexpr uint32_t kEnd = UINT32_MAX;
  std::vector<uint32_t>& from = kept.from;
  from.resize(n);
  for (size_t i = 0; i < n; ++i) from[i] = keys[i].row;
  std::vector<uint32_t>& steps = kept.steps;  // each cycle's places, then kEnd
  steps.clear();
  steps.reserve(n + n / 2 + 1);
  std::vector<uint8_t>& placed = kept.placed;
  placed.assign(n, 0);
  for (uint32_t start = 0; start < n; ++start) {
    if (placed[start] || from[start] == start) continue;
    uint32_t at = start;
    do {
      steps.push_back(at);
      placed[at] = 1;
      at = from[at];
    } while (at != start);
    steps.push_back(kEnd);
  }
  constexpr size_t ahead = 8;
  auto prefetchStep = [&](size_t k) {
    if (k < steps.size() && steps[k] != kEnd) prefetchRow(&StGRep[steps[k]]);
  };
  for (size_t k = 0; k < steps.size();) {
    TSelSaleRow held = std::move(StGRep[steps[k]]);
    size_t j = k;
    // Place steps[j] takes the row of the next place of its cycle.
    for (; steps[j + 1] != kEnd; ++j) {
      prefetchStep(j + 1 + ahead);
      StGRep[steps[j]] = std::move(StGRep[steps[j + 1]]);
    }
    StGRep[steps[j]] = std::move(held);
    rowsMoved.fetch_add(static_cast<long long>(j + 1 - k), std::memory_order_relaxed);
    k = j + 2;
  }
}

void TSelectSale::RunDopWork() {
  if (!figuresHeld_) lineFigures();
  figuresHeld_ = false;
  addIntoFirsts(StGRep.size(), [this](size_t i) -> TSelSaleRow& { return StGRep[i]; });
  std::erase_if(StGRep, mergedAway);
}

namespace selsale {
void lineFiguresOf(TSelSaleRow& r) {
  TSelSaleLine& t = r.RecT;
  const double kol = t.kol();
  r.ISum = kol * t.czg();
  r.IKol = kol;
  r.IMip2 = kol * t.kmp2();
  if (t.kmp() == 0) t.setKmp(1);
  r.IMip = kol / t.kmp();
}
}  // namespace selsale

void TSelectSale::lineFigures() {
  auto figures = [](std::vector<TSelSaleRow>& rows) {
    for (TSelSaleRow& r : rows) lineFiguresOf(r);
  };
  if (rowsInParts()) {
    for (std::vector<TSelSaleRow>& part : readKept_->rows) figures(part);
  } else {
    figures(StGRep);
  }
  figuresHeld_ = true;
}

QString TSelectSale::GetCode(int32_t s) {
  if (s < 1 || s > 200) return QStringLiteral("0");
  const QString name = namedLists().GrupNames[size_t(s - 1)].Name();
  const int a = name.indexOf(QLatin1Char('[')), b = name.indexOf(QLatin1Char(']'));
  if (a < 0 || b < 0) return QStringLiteral("0");
  return b > a ? name.mid(a + 1, b - a - 1) : QString();
}

QString TSelectSale::GetKey(const TSelSaleRow& r) {
  const QDate d = toQDateTime(r.Dat).date();
  return (GetCode(r.RecT.s()) + QLatin1Char('=') + QString::number(r.RecT.sub_gr()) + QLatin1Char('=') +
          QString::number(r.Kod) + QLatin1Char('=') + d.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('=') +
          QString::number(r.N) + QLatin1Char('='))
      .left(255);
}

void TSelectSale::titleBlock(QStringList& out, const QString& title, bool orgFirst) const {
  const TParamRec& p = ParamRec();
  out << LogStampOperator(Start) << QString();
  out << title + QStringLiteral(" с ") + DMYToStr(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb)) + QStringLiteral(" по ") +
             DMYToStr(uint8_t(p.de), uint8_t(p.me), uint8_t(p.ge)) + QLatin1Char('.');
  KlSelToMemo(p.k, p.k_set, out);
  const QString org = QStringLiteral(" организация ") + C.OrgText;
  if (orgFirst) out << org;
  out << QStringLiteral(" учетные счета ");
  bool any = false;
  for (int a = 0; a <= std::min(int(globals().KSMax), 103); ++a)
    if (p.h_set[size_t(a / 8)] & (1u << (a % 8))) {
      out << QLatin1Char(' ') + NameKl(a, false) + QLatin1Char('/') + QString::number(a) + QLatin1Char('/');
      any = true;
    }
  if (!any) out << QLatin1Char(' ') + NameKl(p.h, false) + QLatin1Char('/') + QString::number(p.h) + QLatin1Char('/');
  if (KodProv >= 0) {
    const QString name = KodProv >= 1 && KodProv <= 200 ? namedLists().ProvNames[size_t(KodProv - 1)].Name() : QString();
    out << QStringLiteral(" только документы типа ") + name + QLatin1Char('/') + QString::number(KodProv) + QLatin1Char('/');
  }
  if (!orgFirst) out << org;
  if (C.CBoxSelGT) groupLines(out, u" только товары из групп ", GrSet);
  if (C.CBoxNotGT) groupLines(out, u" кроме товаров из групп ", NotGrSet);
  if (!C.StSelModel.isEmpty()) out << QStringLiteral(" выборка по отдельным товарам ");
  out << QString() << QString();
}

namespace selsale {

// The blocks of sorted rows (a document's or a client's lines): where each
// starts, for the texts and grids filled in parts of about as many lines
// at once. A block's grid rows are its title, its lines and its total, so
// that where each block's rows lie is known before any is filled.
template <class Rows, class Key>
std::vector<size_t> blockStarts(const Rows& rows, Key keyOf) {
  std::vector<size_t> starts;
  for (size_t i = 0; i < rows.size(); ++i)
    if (i == 0 || keyOf(rows[i - 1]) != keyOf(rows[i])) starts.push_back(i);
  return starts;
}

// Block b of the lines: its lines first .. end and its title's grid row.
struct Block {
  size_t first, end;
  int titleRow;
};
Block blockAt(const std::vector<size_t>& starts, size_t b, size_t lines) {
  return {starts[b], b + 1 < starts.size() ? starts[b + 1] : lines, int(1 + starts[b] + 2 * b)};
}
// A block's title made at once in a text of its length: the text and the
// grid make one for every document, and a title joined piece by piece
// grew its text again at each piece.
QString joined(std::initializer_list<QStringView> pieces) {
  qsizetype n = 0;
  for (QStringView s : pieces) n += s.size();
  QString t(n, Qt::Uninitialized);
  QChar* at = t.data();
  for (QStringView s : pieces) {
    if (!s.isEmpty()) std::memcpy(static_cast<void*>(at), s.data(), sizeof(QChar) * size_t(s.size()));
    at += s.size();
  }
  return t;
}
// QString::number(v) written at the end of u (room for 12 units); its
// units.
QStringView numberUnits(char16_t (&u)[12], int32_t v) {
  const bool neg = v < 0;
  char16_t* p = smallpoint::Whole(u + 12, neg ? 0u - uint32_t(v) : uint32_t(v));
  if (neg) *--p = u'-';
  return QStringView(p, u + 12 - p);
}
// The title of a client's (or a client group's) block.
QString clientTitle(const TSelSaleRow& r) {
  char16_t kod[12];
  return joined({u"*** ", QStringView(r.NameKl).trimmed(), u" /", numberUnits(kod, r.Kod), u"/"});
}
// The title of a document's block.
QString docTitle(const TSelSaleRow& r) {
  char16_t n[12];
  const QString date = DateToShortStr(r.Dat);
  return joined({u"*** Нак. N ", numberUnits(n, r.N), u" от ", date, u" ", QStringView(r.NameKl).trimmed(), u" ",
                 r.Prim});
}


// fill(part, firstBlock, endBlock, texts) for the parts 0 .. parts - 1 of
// about as many lines each, all but the first beside (part k on the kept
// thread threadsFrom + k - 1); raises what one raised.
template <class Fill>
void fillInParts(int parts, int threadsFrom, const std::vector<size_t>& starts, size_t lines,
                 const std::unordered_map<int32_t, QString>* known, Fill fill) {
  // No more parts than the machine has cores: the results are the same
  // whatever their count.
  parts = sys::partsOnCores(parts);
  // Part k begins with the first block that starts at or past k / parts of
  // the lines.
  std::vector<size_t> from(size_t(parts) + 1, starts.size());
  from[0] = 0;
  for (size_t k = 1; k < size_t(parts); ++k)
    from[k] = std::max(from[k - 1], size_t(std::lower_bound(starts.begin(), starts.end(), lines * k / size_t(parts)) -
                                           starts.begin()));
  sys::InParts(
      parts,
      [&](int k) {
        Texts texts(known);
        fill(k, from[size_t(k)], from[size_t(k) + 1], texts);
      },
      threadsFrom);
}

// fill over every block: in parts at once when asked, else alone here.
template <class Fill>
void fillBlocks(bool inParts, int parts, int threadsFrom, const std::vector<size_t>& starts, size_t lines,
                const std::unordered_map<int32_t, QString>* known, Fill fill) {
  if (inParts) return fillInParts(parts, threadsFrom, starts, lines, known, fill);
  Texts texts(known);
  fill(0, 0, starts.size(), texts);
}

// Encoded straight into bytes, without a buffer between to copy from; the
// bytes' room kept.
void encodeLines(const QStringList& lines, QByteArray& bytes) {
  bytes.resize(0);
  AppendTextLines(lines, bytes);
}

// A text's file (cp1251, CRLF lines). A text made in pieces is written as
// it is made: the lines before the pieces, then each piece's bytes as soon
// as it and those before it are made, while the later ones are still being
// made; the lines after them last. Otherwise the whole text at its end.
class TextFile {
 public:
  // kept: where the pieces are made, or null for pieces of this text alone.
  explicit TextFile(QString path, TextPieces* kept = nullptr) : path_(std::move(path)), f_(path_), kept_(kept) {}
  TextPieces* kept() const { return kept_; }
  void open() {
    if (!f_.open(QIODevice::WriteOnly)) fail();
    open_ = true;
  }
  // out's lines from the first one not written yet.
  void lines(const QStringList& out) {
    EncodeTextLines(out.mid(done_), qsizetype(1) << 16, [this](const char* p, qsizetype n) { put(p, n); });
    done_ = out.size();
  }
  void bytes(const QByteArray& b) { put(b.constData(), b.size()); }
  // Lines that went as bytes.
  void wrote(qsizetype lines) { done_ += lines; }
  // The rest of out, and the file in its place.
  void finish(const QStringList& out) {
    if (!open_) return WriteTextLines(path_, out);
    lines(out);
    if (!f_.commit()) fail();
  }

 private:
  [[noreturn]] void fail() const {
    throw std::runtime_error(QStringLiteral("Не удалось записать файл %1").arg(path_).toStdString());
  }
  void put(const char* p, qsizetype n) {
    if (f_.write(p, n) != n) fail();
  }
  QString path_;
  QSaveFile f_;
  TextPieces* kept_;
  bool open_ = false;
  qsizetype done_ = 0;  // the lines of the text written
};

// The last run's text, emptied, for the new one to be written into: its
// table kept instead of a new one grown line by line.
QStringList keptLines(QStringList& last) {
  QStringList out = std::move(last);
  out.clear();
  return out;
}

// The text's lines, fill(part, firstBlock, endBlock, texts) adding each
// part's, then all added to out in order. Made in parts with a file given,
// the lines are made in pieces, a few a part, which the parts take in turn,
// each piece encoded where it is made; part 0 writes each piece to the
// file once it and those before it are made, between its own.
template <class Fill>
void textInParts(bool inParts, const std::vector<size_t>& starts, size_t lines,
                 const std::unordered_map<int32_t, QString>* known, QStringList& out, Fill fill,
                 TextFile* file = nullptr) {
  if (!inParts || !file) {
    std::vector<QStringList> parts(kTextParts);
    fillBlocks(inParts, kTextParts, kTextPartsFrom, starts, lines, known,
               [&](int k, size_t first, size_t end, Texts& texts) { fill(parts[size_t(k)], first, end, texts); });
    qsizetype more = 4;
    for (const QStringList& part : parts) more += part.size();
    out.reserve(out.size() + more);
    // Moved, not copied: each line's text changes hands without a count
    // taken and given back for it.
    for (QStringList& part : parts) out += std::move(part);
    return;
  }
  const int parts = sys::partsOnCores(kTextParts);
  const size_t pieces = size_t(parts) * kTextPiecesAPart;
  // Piece i begins with the first block that starts at or past i / pieces
  // of the lines.
  std::vector<size_t> from(pieces + 1, starts.size());
  from[0] = 0;
  for (size_t i = 1; i < pieces; ++i)
    from[i] = std::max(from[i - 1],
                       size_t(std::lower_bound(starts.begin(), starts.end(), lines * i / pieces) - starts.begin()));
  TextPieces own;
  TextPieces& kept = file->kept() ? *file->kept() : own;
  std::vector<QStringList>& lineOf = kept.lines;
  std::vector<QByteArray>& bytesOf = kept.bytes;
  lineOf.resize(pieces), bytesOf.resize(pieces);
  for (QStringList& l : lineOf) l.clear();
  enum : int { kMaking, kMade, kFailed };
  std::unique_ptr<std::atomic<int>[]> state(new std::atomic<int>[pieces]);
  for (size_t i = 0; i < pieces; ++i) state[i].store(kMaking, std::memory_order_relaxed);
  std::atomic<size_t> next{0};
  file->open();
  file->lines(out);
  sys::InParts(
      parts,
      [&](int k) {
        Texts texts(known);
        auto make = [&](size_t i) {
          try {
            const qsizetype lineRoom = lineOf[i].capacity(), byteRoom = bytesOf[i].capacity();
            fill(lineOf[i], from[i], from[i + 1], texts);
            encodeLines(lineOf[i], bytesOf[i]);
            const int grown = (lineOf[i].capacity() > lineRoom ? 1 : 0) + (bytesOf[i].capacity() > byteRoom ? 1 : 0);
            if (grown) piecesGrown.fetch_add(grown, std::memory_order_relaxed);
          } catch (...) {
            // The part raises it; the writer stops at this piece.
            state[i].store(kFailed, std::memory_order_release);
            state[i].notify_all();
            throw;
          }
          state[i].store(kMade, std::memory_order_release);
          state[i].notify_all();
        };
        size_t i;
        if (k != 0) {
          while ((i = next.fetch_add(1)) < pieces) make(i);
          return;
        }
        // Only pieces another part has taken are waited for: it is at work
        // on them.
        size_t written = 0;
        auto writeMade = [&](bool wait) {
          for (; written < pieces; ++written) {
            int st = state[written].load(std::memory_order_acquire);
            if (st == kMaking) {
              if (!wait) return;
              state[written].wait(kMaking, std::memory_order_acquire);
              st = state[written].load(std::memory_order_acquire);
            }
            if (st == kFailed) return;
            file->bytes(bytesOf[written]);
            bytesOf[written].resize(0);
          }
        };
        while ((i = next.fetch_add(1)) < pieces) {
          make(i);
          writeMade(false);
        }
        writeMade(true);
      },
      kTextPartsFrom);
  qsizetype more = 4;
  for (const QStringList& piece : lineOf) more += piece.size();
  out.reserve(out.size() + more);
  for (QStringList& piece : lineOf) out += std::move(piece);
  file->wrote(more - 4);
}

// The text of the plain selection, at sale prices (sales) or purchase
// prices (purchases).
void printLines(TSelectSale& s, QStringList& out, bool receipts, const std::unordered_map<int32_t, QString>* known,
                bool inParts, TextFile* file = nullptr) {
  const auto& C = s.C;
  const bool grouped = !receipts && (C.CBoxGroupKl || C.CBoxGroupGK);
  QString head = right(50, QStringLiteral("Наименование товара    ")) + right(12, QStringLiteral(" Кол-во")) +
                 right(12, QStringLiteral("Цена")) + right(12, QStringLiteral("Сумма"));
  if (C.CBoxVideoMP) head += right(12, QStringLiteral(" Кол-во МП")) + right(12, QStringLiteral("Цена МП"));
  if (C.CBoxVol) head += right(12, QStringLiteral(" Объем (дал)"));
  if (C.CBoxDatReal) head += right(12, QStringLiteral(" Дата реал."));
  if (C.CBoxPost1) head += right(41, QStringLiteral(" Поставщик"));
  if (C.CBoxPost2) head += right(41, QStringLiteral(" Производитель  ")) + right(25, QStringLiteral("ИНН/КПП  "));
  out << head;
  const QString caption = C.CBoxGroupGK && !receipts ? QStringLiteral("Итого по группе : ")
                          : grouped                 ? QStringLiteral("Итого по клиенту : ")
                                                    : QStringLiteral("Итого по документу : ");
  auto totals = [&](const QString& cap, double sum, double vol) {
    QString l = right(74, cap) + num(12, 2, sum);
    if (C.CBoxVideoMP) l += QString(24, QLatin1Char(' '));
    if (C.CBoxVol) l += num(12, 2, vol);
    return l;
  };
  auto& rows = s.StGRep;
  const size_t n = rows.size();
  const std::vector<size_t> starts = blockStarts(rows, [grouped](const TSelSaleRow& r) { return grouped ? r.Kod : r.N; });
  const bool extras = C.CBoxVideoMP || C.CBoxVol || C.CBoxDatReal || C.CBoxPost1 || C.CBoxPost2;
  // Each line's amount and volume, for the grand total added up line by
  // line in their order.
  std::vector<std::pair<double, double>> figures(n);
  auto fill = [&](QStringList& part, size_t firstBlock, size_t endBlock, Texts& texts) {
    // Each line is built in one kept buffer; the ticked extra columns are
    // added to a text of it.
    LineChars line;
    QString l;
    for (size_t b = firstBlock; b < endBlock; ++b) {
      const auto [first, end, title] = blockAt(starts, b, n);
      const TSelSaleRow& h = rows[first];
      part << QString();
      part << (grouped ? clientTitle(h) : docTitle(h));
      part << QString();
      double bSum = 0, bVol = 0;
      for (size_t i = first; i < end; ++i) {
        TSelSaleLine& t = rows[i].RecT;
        // In parts the rows are read by the grid at once, and were made so
        // before (Work): none is written then.
        if (!inParts && t.kmp() == 0) t.setKmp(1);
        const double price = receipts ? t.cz() : t.czg(), kol = t.kol(), amount = kol * price,
                     volume = t.vol() * kol / 10;
        line.clear();
        line.name50(t);
        line.kolPriceAmount(texts.lineFigures(), kol, price, amount);
        if (!extras) {
          part << texts.text(line.view());
        } else {
          l = line.view().toString();
          if (C.CBoxVideoMP) l += kolText(kol / t.kmp()) + num(12, 2, price * t.kmp());
          if (C.CBoxVol) l += kolText(volume);
          if (C.CBoxDatReal) l += QStringLiteral("  ") + longDate(t.dt_r());
          if (C.CBoxPost1) l += right(41, texts.supplier(t.pst()).left(40));
          if (C.CBoxPost2) {
            const Facet f = facetOf(t.sub_gr());
            l += right(41, f.name) + right(25, f.innKpp) + QLatin1Char(' ') + f.adres;
          }
          part << texts.text(l);
        }
        bSum += amount, bVol += volume;
        figures[i] = {amount, volume};
      }
      part << totals(caption, bSum, bVol);
    }
  };
  textInParts(inParts, starts, n, known, out, fill, file);
  double sum = 0, vol = 0;
  for (const auto& [amount, volume] : figures) sum += amount, vol += volume;
  out << QString() << totals(QStringLiteral("Итого : "), sum, vol) << QString() << QString();
}

// A grid filled row by row: the title row, then each written row. Made
// for the rows it will hold when they are known (the title and rows more),
// in the table the grid kept from the last run where that one fits.
struct GridWriter {
  RepGrid& g;
  int at = 1;
  // cellsNull: every cell of the kept table let go already (Work lets the
  // last run's go first, in parts), so that millions of cells are not read
  // again here on one thread to find them null.
  GridWriter(RepGrid& grid, std::initializer_list<std::pair<const char*, int>> cols, size_t rows = 1,
             bool cellsNull = false)
      : g(grid) {
    const int height = int(std::max<size_t>(rows, 1)) + 1, width = int(cols.size());
    const qsizetype n = qsizetype(height) * width, room = g.texts.capacity();
    if (g.texts.isDetached() && room >= n && room <= 2 * n + 1024) {
      if (cellsNull) {
        g.remakeUncleared(height, width);
      } else {
        g.remake(height, width);
      }
    } else {
      g = RepGrid{};
      g.resize(2, width);
      g.texts.resize(n);
      g.rows = height;
    }
    g.fixedRows = 1;
    int c = 0;
    for (const auto& [title, w] : cols) {
      g.cell(c, 0) = QString::fromUtf8(title);
      g.setWidth(c, w);
      ++c;
    }
  }
  static size_t blockRows(size_t lines, size_t blocks) { return lines + 2 * blocks + 1; }
  // The next row to write (the grid grows by one row per written row).
  int next() {
    if (at >= g.rows) {
      g.texts += QStringList(g.cols, QString());
      ++g.rows;
    }
    return at++;
  }
};

}  // namespace selsale

void TSelectSale::Print() {
  PrintFN = QStringLiteral("selsale-") + ComponentName + QStringLiteral(".txt");
  QStringList out = keptLines(Text);
  titleBlock(out, QStringLiteral(" Выборка продаж"), false);
  if (!textKept_) textKept_ = std::make_unique<TextKept>();
  TextFile file(globals().DirTemp + QLatin1Char('/') + PrintFN, textKept_.get());
  printLines(*this, out, false, suppliersKnown_, fillBeside_, &file);
  file.finish(out);
  Text = std::move(out);
}


void TSelectSale::PrintGrid() {
  const QString caption = C.CBoxGroupGK ? QStringLiteral("Итого по группе :")
                          : grouped()   ? QStringLiteral("Итого по клиенту :")
                                        : QStringLiteral("Итого по документу :");
  const bool byClient = grouped();
  const std::vector<size_t> starts =
      blockStarts(StGRep, [byClient](const TSelSaleRow& r) { return byClient ? r.Kod : r.N; });
  const size_t n = StGRep.size();
  GridWriter w(StGrid,
               {{"", 30}, {"Наименование товара", 250}, {"Кол-во", 70}, {"Цена", 70}, {"Сумма", 70},
                {"Зак.цена", 70}, {"Зак.сумма", 70}, {"Кол-во МП", 70}, {"Цена МП", 70}, {"Вес", 70},
                {"Объем (дал)", 70}, {"Дата реализации", 80}, {"Поставщик", 120}, {"Производитель", 120},
                {"ИНН/КПП", 200}},
               GridWriter::blockRows(n, starts.size()), std::exchange(gridLetGo_, false));
  // Beside the text the rows were made so before (Work), and the text reads
  // them meanwhile: none is written then.
  if (!fillBeside_)
    for (TSelSaleRow& x : StGRep)
      if (x.RecT.kmp() == 0) x.RecT.setKmp(1);
  // Each line's sum, purchase sum, weight and volume, for the grand total
  // added up line by line in their order.
  std::vector<std::array<double, 4>> figures(n);
  QString* cells = StGrid.texts.data();
  const int cols = StGrid.cols;
  auto totalRow = [&](Texts& texts, int r, const QString& cap, double s, double z, double m, double v) {
    QString* cell = cells + qsizetype(r) * cols;
    cell[1] = cap;
    cell[4] = texts.money(s);
    if (purchase_) cell[6] = texts.money(z);
    cell[9] = texts.money(m);
    cell[10] = texts.money(v);
  };
  auto fill = [&](int, size_t firstBlock, size_t endBlock, Texts& texts) {
    for (size_t b = firstBlock; b < endBlock; ++b) {
      const auto [first, end, title] = blockAt(starts, b, n);
      int r = title;
      const TSelSaleRow& h = StGRep[first];
      cells[qsizetype(r) * cols + 1] = byClient ? clientTitle(h) : docTitle(h);
      double bSum = 0, bZ = 0, bW = 0, bVol = 0;
      for (size_t i = first; i < end; ++i) {
        const TSelSaleLine& t = StGRep[i].RecT;
        const double kol = t.kol(), czg = t.czg(), kmp = t.kmp();
        QString* cell = cells + qsizetype(++r) * cols;
        const Texts::FacetCells& f = texts.facet(t.sub_gr());
        cell[1] = texts.goods(t);
        cell[2] = texts.kol(kol, true);
        cell[3] = texts.money(czg);
        const double s = kol * czg, z = purchase_ ? kol * t.cz() : 0, m = kol * t.kmp2(), v = kol * t.vol() / 10;
        cell[4] = texts.money(s);
        if (purchase_) {
          cell[5] = texts.money(t.cz());
          cell[6] = texts.money(z);
        }
        cell[7] = texts.kol(kol / kmp, true);
        cell[8] = texts.money(czg * kmp);
        cell[9] = texts.kol(m, true);
        cell[10] = texts.kol(v, true);
        // The cells are null as the grid is made: a null text is not
        // written again.
        cell[11] = longDate(t.dt_r());
        cell[12] = texts.supplierCell(t.pst());
        if (!f.f.name.isNull()) cell[13] = f.f.name;
        if (!f.inn.isNull()) cell[14] = f.inn;
        bSum += s, bZ += z, bW += m, bVol += v;
        figures[i] = {s, z, m, v};
      }
      totalRow(texts, ++r, caption, bSum, bZ, bW, bVol);
    }
  };
  // Beside the text the suppliers' names come looked up, and the grid is
  // filled in parts at once; alone it is filled on one thread.
  fillBlocks(fillBeside_, kGridParts, kGridPartsFrom, starts, n, suppliersKnown_, fill);
  double sum = 0, zsum = 0, wt = 0, vol = 0;
  for (const auto& [s, z, m, v] : figures) sum += s, zsum += z, wt += m, vol += v;
  Texts texts;
  totalRow(texts, int(1 + n + 2 * starts.size()), QStringLiteral("Итого :"), sum, zsum, wt, vol);
}

void TSelectSale::PrintT() {
  PrintFN = QStringLiteral("selsale-") + ComponentName + QStringLiteral(".txt");
  QStringList out = keptLines(Text);
  titleBlock(out, QStringLiteral(" Выборка продаж"), false);
  out << right(50, QStringLiteral("Наименование товара    ")) + right(12, QStringLiteral(" Кол-во")) +
             right(12, QStringLiteral("Сумма")) + right(12, QStringLiteral("Вес"));
  const QString caption = C.CBoxGroupGK ? QStringLiteral("Итого по группе : ") : QStringLiteral("Итого по клиенту : ");
  const std::vector<size_t> starts = blockStarts(StGRep, [](const TSelSaleRow& r) { return r.Kod; });
  const size_t n = StGRep.size();
  auto fill = [&](QStringList& part, size_t firstBlock, size_t endBlock, Texts& texts) {
    LineChars line;
    for (size_t b = firstBlock; b < endBlock; ++b) {
      const auto [first, end, title] = blockAt(starts, b, n);
      part << QString() << clientTitle(StGRep[first]) << QString();
      double bSum = 0, bW = 0;
      for (size_t i = first; i < end; ++i) {
        const TSelSaleRow& r = StGRep[i];
        line.clear();
        line.name50(r.RecT);
        line.kol(r.IKol);
        line.fixed(r.ISum, 12, 2);
        line.fixed(r.IMip2, 12, 2);
        part << texts.text(line.view());
        bSum += r.ISum, bW += r.IMip2;
      }
      part << right(62, caption) + num(12, 2, bSum) + num(12, 2, bW);
    }
  };
  if (!textKept_) textKept_ = std::make_unique<TextKept>();
  TextFile file(globals().DirTemp + QLatin1Char('/') + PrintFN, textKept_.get());
  textInParts(fillBeside_, starts, n, nullptr, out, fill, &file);
  double sum = 0, wt = 0;
  for (const TSelSaleRow& r : StGRep) sum += r.ISum, wt += r.IMip2;
  out << QString() << right(62, QStringLiteral("Итого : ")) + num(12, 2, sum) + num(12, 2, wt) << QString() << QString();
  file.finish(out);
  Text = std::move(out);
}

void TSelectSale::PrintGridT() {
  const QString caption = C.CBoxGroupGK ? QStringLiteral("Итого по группе :") : QStringLiteral("Итого по клиенту :");
  const std::vector<size_t> starts = blockStarts(StGRep, [](const TSelSaleRow& r) { return r.Kod; });
  const size_t n = StGRep.size();
  GridWriter w(StGrid, {{"", 30}, {"Наименование товара", 250}, {"Кол-во", 70}, {"Сумма", 70}, {"Вес", 70},
                        {"Кол-во МП", 70}},
               GridWriter::blockRows(n, starts.size()), std::exchange(gridLetGo_, false));
  QString* cells = StGrid.texts.data();
  const int cols = StGrid.cols;
  auto totalRow = [&](Texts& texts, int r, const QString& cap, double s, double m, double p) {
    QString* cell = cells + qsizetype(r) * cols;
    cell[1] = cap;
    cell[3] = texts.money(s);
    cell[4] = texts.money(m);
    cell[5] = texts.money(p);
  };
  auto fill = [&](int, size_t firstBlock, size_t endBlock, Texts& texts) {
    for (size_t b = firstBlock; b < endBlock; ++b) {
      const auto [first, end, title] = blockAt(starts, b, n);
      int r = title;
      cells[qsizetype(r) * cols + 1] = clientTitle(StGRep[first]);
      double bSum = 0, bW = 0, bMp = 0;
      for (size_t i = first; i < end; ++i) {
        const TSelSaleRow& x = StGRep[i];
        QString* cell = cells + qsizetype(++r) * cols;
        cell[1] = texts.goods(x.RecT);
        cell[2] = texts.kol(x.IKol, true);
        cell[3] = texts.money(x.ISum);
        cell[4] = texts.money(x.IMip2);
        cell[5] = texts.money(x.IMip);
        bSum += x.ISum, bW += x.IMip2, bMp += x.IMip;
      }
      totalRow(texts, ++r, caption, bSum, bW, bMp);
    }
  };
  fillBlocks(fillBeside_, kGridParts, kGridPartsFrom, starts, n, nullptr, fill);
  double sum = 0, wt = 0, mp = 0;
  for (const TSelSaleRow& x : StGRep) sum += x.ISum, wt += x.IMip2, mp += x.IMip;
  Texts texts;
  totalRow(texts, int(1 + n + 2 * starts.size()), QStringLiteral("Итого :"), sum, wt, mp);
}

// ---- purchases ----

void TSelectPk::WorkFile() {
  RepCopySwitch copy;
  copy.UseCopy();
  FlatStoreLocker lock(FlatLockRead);
  HeaderGauge gauge(progress, fileTable().pz_a.path, Prihod_1::kSize);
  forEachDocument<Prihod_1>(fileTable().pz_a.path, fileTable().pt_a.path, [&](const Prihod_1& h, auto lines) {
    gauge.next();
    if (!headerPasses(h.n(), h.f1(), h.f2(), EncodeDateSafe(h.d(), h.m(), h.g()), h.prov(), h.org_code(), h.h(),
                      h.k_p()))
      return;
    for (const Prihod_2& t : lines())
      if (linePasses(t.s())) StGRep.push_back(TSelSaleRow::Create(h, t));
  });
}

void TSelectPk::WorkSQL() {
  fb::Query* z = opened(DataModReports().SelectRepPrhNoBuf(datb, date, KodProv, SelOrg, -1, -1, QString(),
                                                           groupBits(GrSet), groupBits(NotGrSet), false, false,
                                                           C.ListSelModel.isEmpty() ? nullptr : &C.ListSelModel));
  if (!z) return;
  if (progress) progress(1, 32);
  const TParamRec& p = ParamRec();
  while (!z->eof()) {
    const Prihod_1 h = TDmDocs::FieldsToZagPrh(*z);
    if (MatchKSFilter(h.h(), p.h, p.h_set) && klPasses_(h.k_p()))
      StGRep.push_back(TSelSaleRow::Create(h, TDmDocs::FieldsToRecTlDadez(*z)));
    z->next();
  }
  z->close();
}

void TSelectPk::Print() {
  PrintFN = QStringLiteral("selpk-") + ComponentName + QStringLiteral(".txt");
  QStringList out;
  titleBlock(out, QStringLiteral(" Выборка покупок"), true);
  printLines(*this, out, true, nullptr, false);
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, out);
  Text = out;
}

void TSelectPk::PrintGrid() {
  GridWriter w(StGrid, {{"", 30}, {"Наименование товара", 250}, {"Кол-во", 70}, {"Цена", 70}, {"Сумма", 70},
                        {"Кол-во МП", 70}, {"Цена МП", 70}, {"Объем (дал)", 70}, {"Дата реализации", 70},
                        {"Поставщик", 120}, {"Производитель", 120}, {"ИНН/КПП", 200}},
               1, std::exchange(gridLetGo_, false));
  double sum = 0, vol = 0, bSum = 0, bVol = 0;
  auto totalRow = [&](const QString& cap, double s, double v) {
    const int r = w.next();
    StGrid.cell(1, r) = cap;
    StGrid.cell(4, r) = money(s);
    StGrid.cell(7, r) = money(v);
  };
  for (size_t i = 0; i < StGRep.size(); ++i) {
    TSelSaleRow& x = StGRep[i];
    if (i == 0 || StGRep[i - 1].N != x.N) {
      bSum = bVol = 0;
      StGrid.cell(1, w.next()) = docTitle(x);
    }
    TSelSaleLine& t = x.RecT;
    if (t.kmp() == 0) t.setKmp(1);
    const int r = w.next();
    const Facet f = facetOf(t.sub_gr());
    StGrid.cell(1, r) = goodsName(t);
    StGrid.cell(2, r) = kolText(t.kol()).trimmed();
    StGrid.cell(3, r) = money(t.cz());
    StGrid.cell(4, r) = money(t.kol() * t.cz());
    StGrid.cell(5, r) = kolText(t.kol() / t.kmp()).trimmed();
    StGrid.cell(6, r) = money(t.cz() * t.kmp());
    StGrid.cell(7, r) = kolText(t.kol() * t.vol() / 10).trimmed();
    StGrid.cell(8, r) = longDate(t.dt_r());
    StGrid.cell(9, r) = NameKl(t.pst(), false);
    StGrid.cell(10, r) = f.name;
    StGrid.cell(11, r) = f.name.isEmpty() && f.innKpp.isEmpty() ? QString() : f.innKpp + QLatin1Char(' ') + f.adres;
    const double s = t.kol() * t.cz(), v = t.kol() * t.vol() / 10;
    bSum += s, sum += s, bVol += v, vol += v;
    if (i + 1 == StGRep.size() || StGRep[i + 1].N != x.N) totalRow(QStringLiteral("Итого по документу :"), bSum, bVol);
  }
  totalRow(QStringLiteral("Итого :"), sum, vol);
}

}  // namespace lmw::reports
