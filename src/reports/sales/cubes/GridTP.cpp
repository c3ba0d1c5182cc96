#include "reports/sales/cubes/GridTP.h"

#include <QSaveFile>
#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <numeric>
#include <span>
#include <thread>
#include <utility>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/KeyBits.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "clients/KlientDir.h"
#include "db/dm/Docs.h"
#include "db/dm/Reports.h"
#include "model/clients/KlientCard.h"
#include "model/clients/KlientLookup.h"
#include "platform/fb/Query.h"
#include "platform/fs/IoError.h"
#include "platform/sys/KeptThreads.h"
#include "reports/framework/FigureUnits.h"
#include "reports/framework/FlatIndex.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/framework/RepStorage.h"
#include "reports/sales/SalesText.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"
#include "store/lock/FlatStoreLock.h"
#include "platform/sys/Cores.h"
#include "platform/sys/PartCuts.h"

namespace lmw::reports {

namespace gridtp {

using namespace salestext;

// Rows compare their goods by ==, so a -0 goods is the 0 goods' row.
uint64_t keyBits(int32_t kod, double nn) { return spreadBits(realKeyBits(nn)) ^ uint64_t(uint32_t(kod)); }

QString qty(double v) { return FmtKolType(1, 2, QStringLiteral("f"), v); }

double cellValue(const QString& s) {
  bool ok = false;
  const double v = s.trimmed().toDouble(&ok);
  return ok ? v : 0;
}

// Moves the grid's rows (or columns) first..last into the order given.
void permuteRows(RepGrid& g, int first, const std::vector<int>& order) {
  const RepGrid old = g;
  for (size_t i = 0; i < order.size(); ++i)
    for (int c = 0; c < g.cols; ++c) g.cell(c, first + int(i)) = old.cell(c, order[i]);
}
void permuteCols(RepGrid& g, int first, const std::vector<int>& order) {
  const RepGrid old = g;
  for (size_t i = 0; i < order.size(); ++i)
    for (int r = 0; r < g.rows; ++r) g.cell(first + int(i), r) = old.cell(order[i], r);
}

std::vector<int> span(int first, int last) {
  std::vector<int> v;
  for (int i = first; i <= last; ++i) v.push_back(i);
  return v;
}

}  // namespace gridtp

using namespace gridtp;

bool TGridTP::BuyerPasses(int32_t h, int32_t kod) const {
  if (SelSh != -1 && h != SelSh) return false;
  if (SelMCode != 1000 && !TestMCodeKl(kod, SelMCode)) return false;
  return klPasses_(kod);
}

TRecGridTP& TGridTP::GetRowTP(int32_t codeKl, double nn) {
  std::vector<size_t>* slot = index_.emplace(keyBits(codeKl, nn), {}).first;
  for (size_t i : *slot)
    if (StGRep[i]->CodeKl == codeKl && StGRep[i]->NN == nn) return *StGRep[i];
  slot->push_back(StGRep.size());
  StGRep.push_back(std::make_unique<TRecGridTP>(TRecGridTP::CreateNul(codeKl, nn)));
  return *StGRep.back();
}

void TGridTP::AddLine(int32_t kod, const Prihod_2& t) {
  TRecGridTP& r = GetRowTP(kod, t.nn());
  r.Name = t.name().left(80);
  if (t.kmp() > 0) r.Mip = t.kmp();
  if (t.kmp2() > 0) r.Mip2 = t.kmp2();
  r.Kol += t.kol();
  r.Sum += t.kol() * t.czg();
}

void TGridTP::Work() {
  const TParamRec& p = ParamRec();
  StGRep.clear();
  index_.clear();
  SelCode = p.k;
  klPasses_ = KlCondOnce::group(SelCode);
  SelSh = p.h;
  datb = EncodeDateSafe(p.db, p.mb, p.gb);
  date = EncodeDateSafe(p.de, p.me, p.ge);
  SetSelGr = checkedSet(true, C.GrChecked);
  SetNotSelGr = checkedSet(true, C.NotGrChecked);
  SelName = C.EdName.trimmed();
  if (!C.CBoxSelKl) KodSelPst = -1;
  SelMCode = C.MgCode;
  struct Hide {
    TGridTP* s;
    ~Hide() {
      s->index_.clear();
      if (s->progress) s->progress(-1, 0);
    }
  } hide{this};
  if (progress) progress(1, 0);
  repStorage().RunTwin([&] { SetNkFile(); }, [&] { SetNkSQL(); });
  finishRows();
  PrintGrid();
}

void TGridTP::SetNkFile() {
  RepCopySwitch copy;
  copy.UseCopy();
  FlatStoreLocker lock(FlatLockRead);
  HeaderGauge gauge(progress, fileTable().nz_a.path, Naklad_1::kSize);
  forEachDocument<Naklad_1>(fileTable().nz_a.path, fileTable().nt_a.path, [&](const Naklad_1& h, auto lines) {
    gauge.next();
    if (!counts(h)) return;
    const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
    if (!(datb <= d && d < date) || !BuyerPasses(h.h(), h.kod())) return;
    for (const Prihod_2& t : lines()) {
      if (KodSelPst != -1 && t.pst() != KodSelPst) continue;
      if (!SetSelGr.empty() && !SetSelGr.count(t.s())) continue;
      if (SetNotSelGr.count(t.s())) continue;
      if (!SelName.isEmpty() && !t.name().contains(SelName)) continue;
      AddLine(h.kod(), t);
    }
  });
}

void TGridTP::SetNkSQL() {
  fb::Query* z = opened(DataModReports().SelectRepNklNoBuf(
      datb, date, -1, 1000, -1, KodSelPst, SelName, QString(), groupBits(SetSelGr), groupBits(SetNotSelGr), true,
      false, C.ListSelModel.isEmpty() ? nullptr : &C.ListSelModel, false, false));
  if (!z) return;
  if (progress) progress(1, SqlProgressMark);
  while (!z->eof()) {
    const Naklad_1 h = TDmDocs::FieldsToZagNkl(*z);
    if (BuyerPasses(h.h(), h.kod())) {
      const Prihod_2 t = TDmDocs::FieldsToRecTlDadez(*z);
      AddLine(h.kod(), t);
    }
    z->next();
  }
  z->close();
}

void TGridTP::finishRows() {
  std::stable_sort(StGRep.begin(), StGRep.end(), [](const auto& a, const auto& b) {
    return a->CodeKl != b->CodeKl ? a->CodeKl < b->CodeKl : a->NN < b->NN;
  });
}

namespace gridtp {

// A board of this many cells and more is filled in up to kGridParts parts
// at once, on the kept threads from kGridThreadsFrom on, and so are the
// rows walked where they are this many and more.
constexpr qsizetype kPartsFromCells = 65536;
constexpr size_t kPartsFromRows = 16384;
constexpr int kGridParts = 8, kGridThreadsFrom = 1;
constexpr size_t kRowsAhead = 24;  // the rows walked ahead of their fields' loads
constexpr size_t kSlotsAhead = 8, kSlotsRing = 16;  // and of their goods' slots
constexpr size_t kCopiesAhead = 64;  // a buyer's copies of the rows read ahead of their use

// A quantity cell's units (and its price or sum after the separator) into
// b, of room for 400; -1 where the fast formatter declines a value.
int cellUnits(char16_t* b, double shown, QStringView sep, const double* second) {
  int n = KolZeroInto(b, 1, 2, u"0", shown);
  if (n >= 0 && second) {
    std::copy(sep.utf16(), sep.utf16() + sep.size(), b + n);
    const int m = NumDashInto(b + n + sep.size(), 1, 2, *second);
    n = m >= 0 ? int(n + sep.size() + m) : -1;
  }
  return n;
}

// The slow way, where the fast formatter declines a value.
QString cellTextApart(double shown, QStringView sep, const double* second) {
  QString t = qty(shown);
  if (second) t += sep.toString() + FmtNumDash(1, 2, *second);
  return t;
}

// A quantity cell's text into the grid's shared blocks: a board has
// hundreds of thousands of cells, each a text of a few units.
QString cellText(RepCellTexts& cells, double shown, QStringView sep, const double* second) {
  char16_t b[400];
  const int n = cellUnits(b, shown, sep, second);
  return n >= 0 ? cells.text(QStringView(b, n)) : cellTextApart(shown, sep, second);
}

// The texts of one kind of cell (one separator, with or without a second
// figure) through the reports' memo of figures' units: a board's cells
// repeat a few quantities and sums, and the same figures make the same
// text, given again instead of formatted anew.
class CellsByFigures {
  using Memo = FigureUnits<2, 28>;

 public:
  CellsByFigures(RepCellTexts& cells, QStringView sep) : cells_(cells), sep_(sep) {}
  // The text of the figures into out (a cell let go before).
  [[gnu::always_inline]] void put(QString& out, double shown, const double* second) {
    const Memo::Key k = Memo::keyOf(shown, second ? *second : 0.0);
    Memo::Slot& s = memo_.slotOf(k);
    if (Memo::holds(s, k)) {
      out = Memo::cellOf(s, cells_);
      return;
    }
    make(s, k, out, shown, second);
  }
  long long made() const { return memo_.made() + apart_; }  // the texts formatted, not given again

 private:
  // Out of line, so that the loop over the cells stays small.
  [[gnu::noinline]] void make(Memo::Slot& s, const Memo::Key& k, QString& out, double shown, const double* second) {
    char16_t b[400];
    const int n = cellUnits(b, shown, sep_, second);
    if (n >= 0 && memo_.keep(s, k, QStringView(b, n))) {
      out = Memo::cellOf(s, cells_);
      return;
    }
    ++apart_;
    out = n >= 0 ? cells_.text(QStringView(b, n)) : cellTextApart(shown, sep_, second);
  }
  RepCellTexts& cells_;
  QStringView sep_;
  Memo memo_;
  long long apart_ = 0;
};

}  // namespace gridtp

void TGridTP::PrintGrid() {
  KlientCardsKept cards;  // each client's card read once for the run
  // Goods columns and buyer rows in the order of first appearance from the
  // last row; each cell the last row of its buyer and goods pair.
  // What a cell shows of its row, copied in one walk over the rows and then
  // dealt out by buyer: each buyer's cells are then found among a few
  // hundred copies at hand instead of in rows spread over the heap.
  const size_t n = StGRep.size();
  // Rooms kept for the next board, each written whole by the parts.
  seen_.resize(n), byBuyer_.resize(n), shownCol_.resize(n), shownAt_.resize(n);
  Seen* const seen = seen_.data();
  Seen* const byBuyer = byBuyer_.data();
  int32_t* const shownCol = shownCol_.data();
  double* const shownAt = shownAt_.data();
  // Many rows are walked in parts at once, each part from its last row to
  // its first finding its own goods and buyers (seen by their numbers
  // there); the parts' lists, joined from the last part to the first, are
  // the order of first appearance from the last row.
  const int rowParts = fillParts > 0 ? fillParts
                       : n < kPartsFromRows ? 1
                                            : sys::partsOnCores(kGridParts);
  if (found_.size() < size_t(rowParts)) found_.resize(size_t(rowParts));
  const std::span<Found> found(found_.data(), size_t(rowParts));
  const auto rowsOf = [&](int k) {
    return std::pair(n * size_t(k) / size_t(rowParts), n * size_t(k + 1) / size_t(rowParts));
  };
  const auto inParts = [&](const std::function<void(int)>& part) {
    if (rowParts <= 1) return part(0);
    sys::InParts(rowParts, part, kGridThreadsFrom);
  };
  inParts([&](int k) {
    Found& f = found[size_t(k)];
    f.goods.clear(), f.goodsKey.clear(), f.buyers.clear(), f.perBuyer.clear();
    f.goodsTo.clear(), f.buyerTo.clear(), f.at.clear();
    FlatIndex<uint64_t, int, SpreadHash>& goodsAt = f.goodsAt;
    FlatIndex<uint64_t, int, SpreadHash>& buyerAt = f.buyerAt;
    goodsAt.reset(), buyerAt.reset();
    int32_t lastKod = 0;
    int lastBuyer = -1;  // the rows come by buyer: a run of them finds its buyer once
    const auto [lo, hi] = rowsOf(k);
    // The rows lie apart on the heap, walked from the last: the ones
    // kRowsAhead steps on are asked for (their key's and figures' lines),
    // and the goods slots of those kSlotsAhead on, their keys hashed once.
    struct Ahead {
      uint64_t key;
      size_t hash;
    };
    std::array<Ahead, kSlotsRing> ahead;
    const auto askSlot = [&](size_t j) {
      const uint64_t key = realKeyBits(StGRep[j]->NN);
      const size_t h = goodsAt.hashOf(key);
      goodsAt.prefetchHashed(h);
      ahead[j % kSlotsRing] = {key, h};
    };
    for (size_t j = hi; j-- > lo && j + kSlotsAhead >= hi;) askSlot(j);
    for (size_t i = hi; i-- > lo;) {
      if (i >= lo + kRowsAhead) {
        const auto* row = reinterpret_cast<const char*>(StGRep[i - kRowsAhead].get());
        prefetchLine(row), prefetchLine(row + offsetof(TRecGridTP, Sum));
      }
      if (i >= lo + kSlotsAhead) askSlot(i - kSlotsAhead);
      const TRecGridTP& r = *StGRep[i];
      const auto [key, hash] = ahead[i % kSlotsRing];
      const auto gi = goodsAt.emplaceHashed(key, hash, int(f.goods.size()));
      if (gi.second) f.goods.push_back(&r), f.goodsKey.push_back(key);
      if (lastBuyer < 0 || r.CodeKl != lastKod) {
        const auto bi = buyerAt.emplace(uint64_t(uint32_t(r.CodeKl)), int(f.buyers.size()));
        if (bi.second) f.buyers.push_back(r.CodeKl), f.perBuyer.push_back(0);
        lastKod = r.CodeKl, lastBuyer = *bi.first;
      }
      seen[i] = {lastBuyer, *gi.first, r.Kol, r.Sum};
      ++f.perBuyer[size_t(lastBuyer)];
    }
  });
  std::vector<const TRecGridTP*> goods;
  std::vector<int32_t> buyers;
  std::vector<uint32_t> perBuyer;
  {
    FlatIndex<uint64_t, int, SpreadHash> goodsAt, buyerAt;
    for (size_t k = found.size(); k-- > 0;) {
      Found& f = found[k];
      f.goodsTo.resize(f.goods.size());
      for (size_t j = 0; j < f.goods.size(); ++j) {
        const auto gi = goodsAt.emplace(f.goodsKey[j], int(goods.size()));
        if (gi.second) goods.push_back(f.goods[j]);
        f.goodsTo[j] = *gi.first;
      }
      for (size_t j = 0; j < f.buyers.size(); ++j) {
        const auto bi = buyerAt.emplace(uint64_t(uint32_t(f.buyers[j])), int(buyers.size()));
        if (bi.second) buyers.push_back(f.buyers[j]), perBuyer.push_back(0);
        f.buyerTo.push_back(*bi.first);
      }
    }
  }
  const int g = int(goods.size()), b = int(buyers.size());
  // Each buyer's cells from the last row on; the first of a pair is its cell.
  std::vector<uint32_t> firstOf(size_t(b) + 1, 0);
  {
    // A buyer's rows of a part follow those of the parts after it.
    std::vector<uint32_t> at(static_cast<size_t>(b), 0);
    for (size_t k = found.size(); k-- > 0;) {
      Found& f = found[k];
      f.at.resize(f.buyers.size());
      for (size_t j = 0; j < f.buyers.size(); ++j) {
        const auto to = size_t(f.buyerTo[j]);
        f.at[j] = at[to];
        at[to] += f.perBuyer[j];
      }
    }
    for (int i = 0; i < b; ++i) firstOf[size_t(i) + 1] = firstOf[size_t(i)] + at[size_t(i)];
  }
  inParts([&](int k) {
    Found& f = found[size_t(k)];
    for (size_t j = 0; j < f.at.size(); ++j) f.at[j] += firstOf[size_t(f.buyerTo[j])];
    const auto [lo, hi] = rowsOf(k);
    for (size_t i = hi; i-- > lo;) {
      const Seen& s = seen[i];
      byBuyer[f.at[size_t(s.buyer)]++] = {f.buyerTo[size_t(s.buyer)], f.goodsTo[size_t(s.goods)], s.kol, s.sum};
    }
  });
  std::vector<double> mip(static_cast<size_t>(g)), mip2(static_cast<size_t>(g));
  for (int c = 0; c < g; ++c) mip[size_t(c)] = goods[size_t(c)]->Mip, mip2[size_t(c)] = goods[size_t(c)]->Mip2;
  StGrid.remakeUncleared(b + 4, g + 5);
  StGrid.fixedRows = 3;
  StGrid.fixedCols = 1;
  StGrid.widthsPx.assign(size_t(g + 5), 70);
  StGrid.setWidth(0, 40);
  StGrid.setWidth(1, 170);
  StGrid.setWidth(2, 40);
  QString* const table = StGrid.texts.data();
  const size_t cols = size_t(g + 5);
  const bool units = C.CBoxNotMip;
  const bool prices = units && C.CBoxCen, sums = !prices && C.CBoxSum;
  const QStringView sep = prices ? u" * " : u" / ";
  std::atomic<long long> figuresMade{0};
  // Each buyer's row totals, and what each cell shows at its place among
  // the buyer's rows (no column where the pair's row is not its cell), for
  // the column totals summed afterwards in the buyers' order.
  std::vector<double> buyerQty(static_cast<size_t>(b)), buyerWeight(static_cast<size_t>(b));
  // The buyers' rows first..last, each row's texts the table kept let go
  // just before its cells are written, while the row is at hand; then the
  // rows after them up to letGoTo (the totals' row, for the last part).
  const bool nil = C.CBoxNil;
  const auto fill = [&](int first, int last, size_t letGoTo) {
    constexpr uint32_t kNone = UINT32_MAX;
    std::vector<uint32_t> cellOf(size_t(g), kNone);  // one buyer's row at a time
    // The columns of the row that have a cell, a bit each: the row's
    // cells are visited in their order without a look at every column.
    std::vector<uint64_t> taken((size_t(g) + 63) / 64, 0);
    RepCellTexts cells;
    CellsByFigures texts(cells, sep);
    for (int i = first; i < last; ++i) {
      double q = 0, w = 0;
      // A buyer's copies follow the last one's: those a few lines on are
      // asked for while these are read.
      for (uint32_t k = firstOf[size_t(i)]; k < firstOf[size_t(i) + 1]; ++k) {
        if (k + kCopiesAhead < n) prefetchLine(byBuyer + k + kCopiesAhead);
        shownCol[k] = -1;
        const auto c = size_t(byBuyer[k].goods);
        if (cellOf[c] == kNone) cellOf[c] = k, taken[c / 64] |= uint64_t(1) << (c % 64);
      }
      QString* const row = table + size_t(i + 3) * cols;
      RepLetGoTexts(row, cols);
      QString* const line = row + 3;
      if (nil) {
        const QString zero = QStringLiteral("0");
        for (int c = 0; c < g; ++c) line[c] = zero;
      }
      for (size_t word = 0; word < taken.size(); ++word)
        for (uint64_t bits = std::exchange(taken[word], 0); bits; bits &= bits - 1) {
          const int c = int(word * 64) + std::countr_zero(bits);
          const uint32_t at = std::exchange(cellOf[size_t(c)], kNone);
          const Seen& r = byBuyer[at];
          const double shown = units ? r.kol : r.kol / mip[size_t(c)];
          const double price = r.kol == 0 ? 0 : r.sum / r.kol;
          texts.put(line[c], shown, prices ? &price : sums ? &r.sum : nullptr);
          q += shown;
          w += r.kol * mip2[size_t(c)];
          shownCol[at] = c, shownAt[at] = shown;
        }
      line[g] = cellText(cells, q, {}, nullptr);
      line[g + 1] = cellText(cells, w, {}, nullptr);
      buyerQty[size_t(i)] = q, buyerWeight[size_t(i)] = w;
    }
    if (letGoTo > size_t(last) + 3)
      RepLetGoTexts(table + (size_t(last) + 3) * cols, (letGoTo - size_t(last) - 3) * cols);
    figuresMade.fetch_add(texts.made(), std::memory_order_relaxed);
  };
  // A large board's rows in parts at once: formatting their figures is
  // nearly all of its time, and no row depends on another.
  const int parts = fillParts > 0 ? fillParts
                    : StGrid.texts.size() < kPartsFromCells
                        ? 1
                        : sys::partsOnCores(kGridParts);
  // The heads: each goods item's name, weight and pack, a part of their own.
  const auto heads = [&] {
    RepLetGoTexts(table, 3 * cols);
    RepCellTexts cells;
    for (int c = 0; c < g; ++c) {
      table[c + 3] = TrimStrMode(goods[size_t(c)]->Name, 5);
      table[cols + size_t(c) + 3] = cellText(cells, goods[size_t(c)]->Mip2, {}, nullptr);
      table[2 * cols + size_t(c) + 3] = cellText(cells, goods[size_t(c)]->Mip, {}, nullptr);
    }
  };
  if (parts <= 1) {
    heads();
    fill(0, b, size_t(b) + 4);
    lastRowParts_ = b > 0 ? 1 : 0;
  } else {
    // Every part takes rows, the first the heads as well: cut by the
    // cells each writes, so that no part (and no core) is left with the
    // rows alone while another had only the heads.
    std::vector<int64_t> weight(size_t(b) + 1);
    weight[0] = 3 * int64_t(g);
    for (int i = 0; i < b; ++i)
      weight[size_t(i) + 1] = 2 * int64_t(firstOf[size_t(i) + 1] - firstOf[size_t(i)]) + (C.CBoxNil ? g : 0) + 4;
    const int64_t total = std::accumulate(weight.begin(), weight.end(), int64_t(0));
    const std::vector<size_t> cuts = sys::CutsByWeight(weight, parts, total, [](int64_t w) { return w; });
    lastRowParts_ = 0;
    for (int k = 0; k < parts; ++k)
      lastRowParts_ += std::max<size_t>(cuts[size_t(k) + 1], 1) > std::max<size_t>(cuts[size_t(k)], 1) ? 1 : 0;
    sys::InParts(parts, [&](int k) {
      const size_t lo = cuts[size_t(k)], hi = cuts[size_t(k) + 1];
      if (lo == 0 && hi > 0) heads();
      const int first = int(std::max<size_t>(lo, 1) - 1), last = int(std::max<size_t>(hi, 1) - 1);
      fill(first, last, k == parts - 1 ? size_t(b) + 4 : size_t(last) + 3);
    }, kGridThreadsFrom);
  }
  lastParts_ = parts;
  lastFigures_ = figuresMade.load(std::memory_order_relaxed);
  StGrid.cell(1, 0) = QStringLiteral("          Наименование товаров");
  StGrid.cell(1, 1) = QStringLiteral("                   Вес единицы");
  StGrid.cell(1, 2) = QStringLiteral("Покупатели \\ Кол-во в упаковке");
  StGrid.cell(0, 2) = QStringLiteral(" NN");
  StGrid.cell(g + 3, 0) = C.CBoxNotMip ? QStringLiteral("Итого") : QStringLiteral("Итого упаковок");
  StGrid.cell(g + 4, 0) = QStringLiteral("Итого вес");
  double allQty = 0, allWeight = 0;
  for (int i = 0; i < b; ++i) {
    const int row = i + 3;
    const int32_t kod = buyers[size_t(i)];
    StGrid.cell(0, row) = QLatin1Char(' ') + QString::number(i + 1);
    StGrid.cell(1, row) = NameKl(kod, false);
    StGrid.cell(2, row) = AttrKS(kod).krs().left(3);
    allQty += buyerQty[size_t(i)], allWeight += buyerWeight[size_t(i)];
  }
  // Every figure's text, the heads' and totals' too, in the shared blocks.
  RepCellTexts cells;
  std::vector<double> itemTotals(size_t(g), 0);
  for (size_t k = 0; k < n; ++k)
    if (shownCol[k] >= 0) itemTotals[size_t(shownCol[k])] += shownAt[k];
  StGrid.cell(1, b + 3) = QStringLiteral("         Итого");
  for (int c = 0; c < g; ++c) StGrid.cell(c + 3, b + 3) = cellText(cells, itemTotals[size_t(c)], {}, nullptr);
  StGrid.cell(g + 3, b + 3) = cellText(cells, allQty, {}, nullptr);
  StGrid.cell(g + 4, b + 3) = cellText(cells, allWeight, {}, nullptr);
}

void TGridTP::SortRowsByColumn(RepGrid& g, int col) {
  const int first = 3, last = g.rows - 2;
  if (last - first < 1 || col < 0 || col >= g.cols) return;
  std::vector<int> order = span(first, last);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return cellValue(g.cell(col, a)) > cellValue(g.cell(col, b)); });
  permuteRows(g, first, order);
}

void TGridTP::SortColumnsByRow(RepGrid& g, int row) {
  const int first = 3, last = g.cols - 3;
  if (last - first < 1 || row < 0 || row >= g.rows) return;
  std::vector<int> order = span(first, last);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return cellValue(g.cell(a, row)) > cellValue(g.cell(b, row)); });
  permuteCols(g, first, order);
}

void TGridTP::SortBuyersByName(RepGrid& g) {
  const int first = 3, last = g.rows - 2;
  if (last - first < 1) return;
  std::vector<int> order = span(first, last);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return cp::toCp1251(g.cell(1, a)) < cp::toCp1251(g.cell(1, b)); });
  permuteRows(g, first, order);
}

void TGridTP::SortGoodsByName(RepGrid& g) {
  const int first = 3, last = g.cols - 3;
  if (last - first < 1) return;
  std::vector<int> order = span(first, last);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return cp::toCp1251(g.cell(a, 0)) < cp::toCp1251(g.cell(b, 0)); });
  permuteCols(g, first, order);
}

void TGridTP::ExportTXT(const RepGrid& g, const QString& path) {
  QByteArray out;
  for (int c = 0; c < g.cols; ++c) {
    for (int r = 0; r < g.rows; ++r) out += cp::toCp1251(TrimStrMode(g.cell(c, r), 3).toUpper()) + ';';
    out += "\r\n";
  }
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size() || !f.commit())
    throw fs::IoError(f.errorString(), path, 0);
}

}  // namespace lmw::reports
