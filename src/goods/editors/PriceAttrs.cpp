/*
 * Maps grid columns to elements of the snac and snac2 price arrays of a row and changes them by
 * typing, by a percent over a base price, or from a file. StNacCell is the link: the column
 * functions produce it, StNacValue and SetStNacValue use it, and index 0 means there is nothing to
 * edit. For the additional prices snac 1..3 hold prices and snac 4..6 their modes.
 * DCRewriteMonthInvoices carries the rows' snac into stored invoice lines.
 */
#include "goods/editors/PriceAttrs.h"

#include <cmath>

#include "base/Dates.h"
#include "base/Rounding.h"
#include "base/text/TextConv.h"
#include "common/StGCollect.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/TypedFile.h"

namespace lmw::goods {

StNacCell StNacCellOf(StNacKind kind, int col) {
  switch (kind) {
    case StNacKind::StNac:
      if (col >= 2 && col <= 8) return {false, col - 1};
      break;
    case StNacKind::StNac05:
      if (col >= 2 && col <= 8) return {false, col - 1};
      // The second array starts again at 1: column 9 is snac2[1] and column 15 is snac2[7].
      if (col >= 9 && col <= 15) return {true, col - 8};
      break;
    case StNacKind::StNac04:
      if (col == 2) return {false, 4};
      break;
    case StNacKind::Polit:
      if (col == 2) return {false, 1};
      break;
    case StNacKind::MaxSale:
      if (col == 2) return {false, 2};
      break;
    case StNacKind::DutySale:
      if (col == 2) return {false, 3};
      break;
  }
  return {};
}

double StNacValue(const Baz& b, StNacCell c) { return c.second ? b.snac2(c.index) : b.snac(c.index); }

void SetStNacValue(Baz& b, StNacCell c, double v) {
  if (c.second)
    b.setSnac2(c.index, v);
  else
    b.setSnac(c.index, v);
}

bool TakeStNacNumber(Baz& b, StNacCell c, const QString& text) {
  double v = 0;
  if (!c.index || !AttrReadNumber(text, v)) return false;
  const double old = StNacValue(b, c);
  SetStNacValue(b, c, v);
  // Reads the field back, so the answer rests on what the record now holds and not on the typed
  // number.
  return StNacValue(b, c) != old;
}

// Counts columns 0 and 1 as well, which come before the values: 9 means columns 0..8.
int StNacColumnCount(StNacKind kind) {
  switch (kind) {
    case StNacKind::StNac: return 9;
    case StNacKind::StNac05: return 16;
    default: return 3;
  }
}

// Choice 0 gives -2 (hundreds), 2 gives 0 (whole numbers), 4 gives 2. A choice outside 0..4 is
// pulled to the nearer end.
int StNacRoundDigits(int roundChoice) { return std::clamp(roundChoice, 0, 4) - 2; }

void StNacBulk(TStGCollect& g, StNacKind kind, int col, const TSaleValues& v, bool purchaseRight) {
  // The descendants with one value column compute the field they show.
  const StNacCell target = kind == StNacKind::StNac04 ? StNacCell{false, 4} : StNacCellOf(kind, col);
  if (target.index == 0) return;
  const int digits = StNacRoundDigits(v.Round);
  for (int i = 0; i < g.Count(); ++i) {
    TBzElem* e = g.As<TBzElem>(i);
    // Marked before the base is known, so a row also counts as changed when no base applies, for
    // instance base 0 without the purchase right.
    e->KeySel = true;
    double base = 0;
    bool has = false;
    if (v.Base == 0) {
      has = purchaseRight;
      base = e->b.z_c();
    } else if (v.Base == 1 || v.Base == 2) {
      has = true;
      base = e->b.p_c();
    } else if (kind != StNacKind::StNac04 && v.Base >= 3 && v.Base <= 9) {
      has = true;
      // Bases 3..9 become DopCen 1..7, whereas 101..107 below are passed on as they are.
      base = e->DopCen(v.Base - 2);
    } else if (kind == StNacKind::StNac05 && v.Base >= 101 && v.Base <= 107) {
      has = true;
      base = e->DopCen(v.Base);
    }
    // A base of 200 with 15 percent and rounding choice 2 gives 230; a negative percent is a
    // discount, so -10 gives 180.
    if (has) SetStNacValue(e->b, target, RoundCen(digits, base * (1 + v.Proc / 100)));
  }
}

void CopyStNacToCard(const TBzElem& row, Baz& rec) {
  for (int i = 1; i <= 7; ++i) {
    rec.setSnac(i, row.b.snac(i));
    rec.setSnac2(i, row.b.snac2(i));
  }
}

StNacCell DCPriceCell(int col) {
  switch (col) {
    case 2: return {false, 1};
    case 4: return {false, 2};
    case 6: return {false, 3};
    case 8: return {true, 1};
    case 9: return {true, 2};
    case 10: return {true, 3};
    default: return {};
  }
}

// Columns 3, 5, 7 give 4, 5, 6, so the mode of price k sits in snac[k + 3].
int DCModeElement(int col) { return (col == 3 || col == 5 || col == 7) ? 4 + (col - 3) / 2 : 0; }

QString DCModeText(double mode) {
  switch (static_cast<int>(std::lround(mode))) {
    case 0: return QStringLiteral("фикс.");
    case 1: return QStringLiteral("зак.цена + %");
    case 2: return QStringLiteral("учет.цена + %");
    default: return {};
  }
}

// Cycles 0, 1, 2 and back to 0, the three modes that DCModeText can name.
double DCNextMode(double mode) { return static_cast<double>((std::lround(mode) + 1) % 3); }

void DCSetAllFixed(TStGCollect& g) {
  for (int i = 0; i < g.Count(); ++i) {
    TBzElem* e = g.As<TBzElem>(i);
    for (int k = 4; k <= 6; ++k) e->b.setSnac(k, 0);
    e->KeySel = true;
  }
}

void DCLoadFile(TStGCollect& g, const QString& path, bool onlyEmpty) {
  const AttrRowsByCode rows(g);
  ReadAttrFile(path, [&](int32_t code, const QString& line) {
    double price[3] = {0, 0, 0};
    // Field 1 is the code, so the prices are fields 2..4. An unreadable price becomes 0 and is
    // passed over below, so the file cannot reset a price to zero.
    for (int k = 0; k < 3; ++k)
      if (!AttrReadNumber(GetSemicolonField(line, k + 2), price[k])) price[k] = 0;
    for (TBzElem* e : rows.Of(code)) {
      for (int k = 0; k < 3; ++k) {
        if (!(std::fabs(price[k]) > 1e-12)) continue;
        // Judged per price, not per row: over 100, 0, 0 the line prices 90, 80, 0 leave 100, 80,
        // 0.
        if (onlyEmpty && std::fabs(e->b.snac(k + 1)) > 1e-12) continue;
        e->b.setSnac(k + 1, price[k]);
        e->KeySel = true;
      }
    }
  });
}

int DCRewriteMonthInvoices(const TStGCollect& g, const QDate& today, const StageProgress& progress) {
  const QDate first(today.year(), today.month(), 1);
  const TDateTime from = EncodeDateSafe(first.day(), first.month(), first.year());
  const QDate next = first.addMonths(1);
  const TDateTime to = EncodeDateSafe(next.day(), next.month(), next.year());
  const AttrCodeIndex index(g, AttrCodeIndex::WholeCode, AttrCodeIndex::FirstRow);
  // Declared before both files, so it is destroyed after them and the lock still holds while they
  // are released, also when an exception leaves the function.
  FlatStoreLocker lock(FlatLockWrite);
  TypedFile<Prihod_2> lf(fileTable().nt_a);
  TypedFile<Naklad_1> hf(fileTable().nz_a);
  lf.open();
  hf.open();
  const qint64 n = hf.count();
  int written = 0;
  for (qint64 i = 0; i < n; ++i) {
    if (progress) progress(i, n, 1, 1);
    const Naklad_1 h = hf.read(i);
    if (h.n() <= 0 || !h.f2() || !h.f1()) continue;
    const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
    // The range is half open: the first of this month belongs to it, the first of the next does
    // not. addMonths carries December into January of the next year.
    if (d < from || d >= to) continue;
    for (qint64 j = static_cast<qint64>(h.bp()) + 1; j <= h.ep(); ++j) {
      Prihod_2 l = lf.read(j);
      const TBzElem* e = index.Find(l.nn());
      if (!e) continue;
      // The line was read whole and goes back to the same position, so fields other than snac
      // survive.
      for (int k = 1; k <= 7; ++k) l.setSnac(k, e->b.snac(k));
      lf.write(j, l);
      ++written;
    }
  }
  hf.close();
  lf.close();
  return written;
}

}  // namespace lmw::goods
