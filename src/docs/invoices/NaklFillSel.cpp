/*
 * Works out how one goods item is taken from its batches, and the texts shown meanwhile.
 * SelectInfoTFromList fills the shared goodsCardBuf and returns the goods identity. With code and
 * identity TSelList copies the matching batches in grid order, and TSelSpread shares a quantity
 * over those copies from the top down. TSelEnteredKol checks typed text against the same buffer,
 * so the buffer has to be filled before it is called.
 */
#include "docs/invoices/NaklFillSel.h"

#include <cmath>
#include <memory>

#include "base/Dates.h"
#include "base/text/Evaluator.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "common/StGCollect.h"
#include "model/goods/BzElem.h"

namespace lmw {

TGoodsCardBuf& goodsCardBuf() {
  static TGoodsCardBuf g;
  return g;
}

namespace {

// Leading zeros make text order agree with number order: 7 becomes "000007" and sorts before
// "000012". A longer number is not cut.
QString naklFillSelPad(int width, int64_t v) { return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0')); }

// SetPrvSek holds one bit for each sek: sek 10 is bit 2 of byte 1. A set bit lifts the batch to
// priority 255 whatever its own prv is.
int priority(const TBzElem& e) {
  const int s = e.b.sek();
  return (globals().SetPrvSek[static_cast<size_t>(s / 8)] >> (s % 8)) & 1 ? 255 : e.b.prv();
}

// The priority is inverted so that a higher one sorts first: 255 becomes "000" and 10 becomes
// "245".
QString naklFillSelKey(const TBzElem& e) {
  return naklFillSelPad(6, e.b.tvUID()) + QLatin1Char(' ') + naklFillSelPad(3, 255 - priority(e)) + QLatin1Char(' ');
}

int cmp(double a, double b) { return a < b ? -1 : a > b ? 1 : 0; }

}  // namespace

int32_t SelectInfoTFromList(const TStGCollect& baza, double code) {
  TGoodsCardBuf& g = goodsCardBuf();
  g.DifCen = g.DifMP = false;
  g.OstAll = g.Kol = 0;
  // Model -1 marks the buffer as empty; it stays so when no batch matches, and it lets the loop
  // below recognise the first match.
  g.b.setModel(-1);
  // The identity of the goods, from its first item of this code that has one.
  int32_t uid = 0;
  for (int i = 0; i < baza.Count() && uid == 0; ++i) {
    const Baz& b = baza.As<TBzElem>(i)->b;
    if (b.model() == code && b.tvUID() > 0) uid = b.tvUID();
  }
  for (int i = 0; i < baza.Count(); ++i) {
    const Baz& b = baza.As<TBzElem>(i)->b;
    // Here the whole part of the model is compared, so batch 1234.5 counts for code 1234, while
    // the search for the identity above needs an exact match.
    if (!(std::trunc(b.model()) == code || (uid > 0 && b.tvUID() == uid))) continue;
    if (g.b.model() == -1) {
      // The first match is the yardstick for DifCen and DifMP. It is given the identity found
      // above, since its own record may have none.
      g.b = b;
      g.b.setTvUID(uid);
    }
    g.OstAll += b.kl();
    if (b.p_c() != g.b.p_c()) g.DifCen = true;
    if (b.mip() != g.b.mip()) g.DifMP = true;
  }
  return uid;
}

// Both numbers are rounded to whole ones first: 25 pieces in packs of 10 give "  2 /   5". A pack
// size of 0.4 rounds to 0, and the inner check keeps it from being a divisor.
QString TSelPacks(double kol, double mip) {
  int64_t packs = 0, rest = 0;
  if (mip > 0) {
    const int64_t k = std::llround(kol), m = std::llround(mip);
    if (m > 0) {
      packs = k / m;
      rest = k % m;
    }
  }
  return QStringLiteral("%1 / %2").arg(packs, 3).arg(rest, 3);
}

QString TSelCell(const TBzElem& e, int col) {
  const Baz& b = e.b;
  // What is already selected on the row is taken off its stock, so columns 2 and 3 show what is
  // still free.
  const double free = b.kl() - e.KolSel;
  switch (col) {
    case 0: return naklFillSelPad(6, static_cast<int64_t>(b.model())) + QLatin1Char(' ') + b.name();
    case 1: return FormatFixed(4, 0, b.mip(), DefaultFormatSettings());
    case 2: return FmtKolZero(12, 2, QStringLiteral("0"), free);
    case 3: return b.mip() > 0 ? TSelPacks(free, b.mip()) : QString();
    case 4: return FormatFixed(12, 2, b.p_c(), DefaultFormatSettings(), true);
    case 5: return e.KolSel != 0 && b.mip() > 0 ? FmtKolZero(12, 2, QStringLiteral("0"), e.KolSel / b.mip()) : QString();
    case 6: return e.KolSel != 0 ? FmtKolZero(12, 3, QStringLiteral("0"), e.KolSel) : QString();
    default: return QString();
  }
}

// Equal batches give -1 in both directions, so this is not an ordering that std::sort accepts;
// TSelList allows for it by asking both ways round.
int TSelCompare(const TBzElem& a, const TBzElem& b) {
  const int k = QString::compare(naklFillSelKey(a), naklFillSelKey(b));
  if (k != 0) return k < 0 ? -1 : 1;
  if (const int c = cmp(a.b.p_c(), b.b.p_c())) return c;
  if (globals().UseSortDatReal)
    if (const int c = cmp(a.b.dat_real(), b.b.dat_real())) return c;
  if (const int c = cmp(a.b.dt_pr(), b.b.dt_pr())) return c;
  return -1;  // equal batches keep the order they came in
}

void TSelList(const TStGCollect& baza, TStGCollect& sel, double code, int32_t uid) {
  sel.FreeAll();
  for (int i = 0; i < baza.Count(); ++i) {
    const TBzElem& e = *baza.As<TBzElem>(i);
    if (e.b.model() != code && !(uid > 0 && e.b.tvUID() == uid)) continue;
    // Rows of sel are new elements, so quantities spread over them don't touch the selections in
    // baza.
    auto copy = std::make_unique<TBzElem>(TBzElem::Create05(e.b, false, 0));
    int at = sel.Count();
    // A row is passed unless it sorts strictly after the copy. One comparison would not do: for an
    // equal batch it answers -1 and would put the later batch in front of the earlier.
    for (int j = 0; j < sel.Count(); ++j)
      if (TSelCompare(*copy, *sel.As<TBzElem>(j)) < 0 && TSelCompare(*sel.As<TBzElem>(j), *copy) > 0) {
        at = j;
        break;
      }
    sel.AtInsert(at, std::move(copy));
  }
}

// Stocks of 5, 10 and 8 with kol 12 give 5, 7 and 0, the last row being left unselected. With kol
// 30 all 23 are taken and the result is false. Each row is cleared first, so a repeated call
// replaces the earlier spread, and kol 0 clears every row and returns true.
bool TSelSpread(TStGCollect& sel, double kol) {
  double rest = kol;
  for (int i = 0; i < sel.Count(); ++i) {
    TBzElem& e = *sel.As<TBzElem>(i);
    e.KolSel = e.CenSel = 0;
    e.KeySel = false;
    if (rest == 0) continue;
    e.KeySel = true;
    e.CenSel = e.b.p_c();
    if (e.b.kl() >= rest) {
      e.KolSel = rest;
      rest = 0;
    } else {
      e.KolSel = e.b.kl();
      rest -= e.b.kl();
    }
  }
  return !(rest > 0);
}

QString TSelOstLine(const TGoodsCardBuf& g) {
  const double mip = g.b.mip();
  const double free = g.OstAll - g.Kol;
  return QStringLiteral("МП = ") + FormatFixed(1, 0, mip, DefaultFormatSettings()) + QStringLiteral("  ") +
         FmtKolZero(4, 2, QStringLiteral("0"), free) + QStringLiteral(" = ") + TSelPacks(free, mip) +
         QStringLiteral("  ") + QStringLiteral("  ") + FormatFixed(4, 2, g.b.p_c(), DefaultFormatSettings(), true);
}

QString TSelStatusLine(const TBzElem& e) {
  const Globals& gl = globals();
  const Baz& b = e.b;
  const TFormatSettings fs = DefaultFormatSettings();
  // A missing pack size counts as 1, so the line shows each piece as a pack.
  const double mip = b.mip() == 0 ? 1 : b.mip();
  QString s;
  if (gl.UseSek) s += QString::number(b.sek()) + QStringLiteral(" # ");
  s += QString::number(static_cast<int64_t>(b.model()));
  s += b.prv() != 0 ? QStringLiteral("(%1)").arg(b.prv()) : QStringLiteral(" ");
  s += b.name().left(30);
  s += QStringLiteral(" # МП ") + FormatFixed(1, 0, mip, fs, true);
  if (gl.DivDate) s += QStringLiteral(" # ДП ") + PackDateToStr(b.dt_pr(), true);
  if (gl.VideoDate)
    s += QStringLiteral(" # ДР ") + FormatDateTimeSettings(fs.ShortDateFormat, b.dat_real(), fs);
  if (gl.DivPost) s += QStringLiteral(" # КП ") + QStringLiteral("%1").arg(b.ps(), 4);
  if (gl.FlagPrintMP) {
    // Stock and pack size are rounded before dividing: 25 in packs of 10 is shown as 2 + 5. A size
    // that rounds to 0 shows 0 + 0.
    const int64_t k = std::llround(b.kl()), m = std::llround(mip);
    s += QStringLiteral(" # Кол.МП ") + FormatFixed(1, 0, double(m > 0 ? k / m : 0), fs, true) +
         QStringLiteral(" + ") + FormatFixed(1, 0, double(m > 0 ? k % m : 0), fs, true);
  }
  if (gl.UseOptCen)
    s += QStringLiteral(" # Учет1цен ") + FormatFixed(4, 2, b.opt(), fs, true) + QStringLiteral(" # Учет2цен ") +
         FormatFixed(4, 2, b.opt2(), fs, true);
  if (gl.FlagUseFastOpt) {
    s += QStringLiteral(" # Кол-во ") + FormatFixed(4, 2, b.kl(), fs, true) + QLatin1Char(' ');
    if (gl.ZakCenRep) {
      s += QStringLiteral(" # УП ") + FormatFixed(3, 1, b.snac(1), fs, true) + QLatin1Char('%');
      if (b.snac(2) != 0) s += QStringLiteral(" # Ск ") + FormatFixed(3, 1, b.snac(2), fs, true) + QLatin1Char('%');
    }
  }
  return s;
}

// Returns the quantity in pieces without storing it in the buffer; that is left to the caller.
double TSelEnteredKol(const QString& text, bool packs, double old, bool& ok) {
  TGoodsCardBuf& g = goodsCardBuf();
  double v = 0;
  int32_t err = 0;
  EvalExpression(text.trimmed(), 6, v, err);
  ok = err == 0;
  if (!ok) return old;
  // With packs of 12, a typed 3 becomes 36 pieces and is refused if the stock is 30. A pack size
  // of 0 is set to 1 in the shared buffer itself, so later readers see 1 as well.
  if (packs) {
    if (g.b.mip() == 0) g.b.setMip(1);
    v *= g.b.mip();
  }
  if (v > g.OstAll) {
    ok = false;
    return old;
  }
  return v;
}

}  // namespace lmw
