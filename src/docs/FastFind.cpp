/*
 * Finds goods by a piece of text and carries out the operator's choice. FastFindEntries returns
 * texts paired with positions in the goods list, and such a position is what the other functions
 * take to move the cursor, select a quantity and price, or add to a document's lines. They check
 * that position only against the list's bounds, so the list must not be reordered or reloaded
 * between the search and the choice.
 */
#include "docs/FastFind.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "base/text/StrUtils.h"
#include "common/StGCollect.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"

namespace lmw {

namespace {

// Bar code, name, maker's code and second code, each piece cut where the
// search has always cut it, then the goods code, so that a typed code finds
// its goods too.
QString searchText(const Baz& b) {
  // The limits apply to the text built so far, not to each piece, so a short bar code leaves the
  // name more room: after 13 characters and a space the name may take 137, after a full 31 only
  // 119.
  QString s = b.name6().left(31);
  s = (s + QLatin1Char(' ') + b.name()).left(151);
  s = (s + QLatin1Char(' ')).left(152);
  s = (s + b.name5()).left(182);
  s = (s + QLatin1Char(' ')).left(183);
  s = (s + b.name51()).left(203);
  // The code is held as a double; cutting it to a whole number makes 1234 searchable as "1234",
  // with no decimals or exponent.
  s += QLatin1Char(' ') + QString::number(static_cast<qint64>(std::trunc(b.model())));
  return s.toUpper();
}

QString entryText(const Baz& b, int mode) {
  if (mode == kFastFindGoTo) return TrimStrMode(b.name(), 5) + QStringLiteral("   штрих-код - ") + b.name6();
  // A negative DigCen counts as no decimals.
  return b.name() + QStringLiteral("   цена - ") + QString::number(b.p_c(), 'f', std::max(0, globals().DigCen)) +
         QStringLiteral("   штрих-код - ") + b.name6();
}

}  // namespace

std::vector<TFastFindEntry> FastFindEntries(const TStGCollect& baza, const QString& text, int mode) {
  std::vector<TFastFindEntry> out;
  // Spaces count towards the length, since the text is not trimmed.
  if (text.size() <= 2) return out;
  // Both sides are put in upper case, which makes the search ignore case.
  const QString want = text.toUpper();
  for (int i = 0; i < baza.Count(); ++i) {
    const Baz& b = baza.As<TBzElem>(i)->b;
    if (searchText(b).contains(want)) out.push_back({entryText(b, mode), i});
  }
  // Batches with equal texts keep the order of the goods list; the index travels with its text, so
  // sorting does not disturb it.
  std::stable_sort(out.begin(), out.end(), [](const TFastFindEntry& a, const TFastFindEntry& b) {
    return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
  });
  return out;
}

void FastFindGoTo(TStGCollect& baza, int index) {
  if (index >= 0 && index < baza.Count()) baza.GoToInd(index);
}

// A typed 0 is a number and is returned as 0, which FastFindSelect takes as clearing the batch; 1
// is only for text that does not parse.
double FastFindKol(const QString& text) {
  double v = 0;
  return TryStrToFloat(text.trimmed(), DefaultFormatSettings(), v) ? v : 1;
}

void FastFindSelect(TStGCollect& baza, int index, double kol, int codeC,
                    const std::function<double(const TBzElem&)>& promoPercent) {
  if (index < 0 || index >= baza.Count()) return;
  baza.GoToInd(index);
  TBzElem& e = *baza.As<TBzElem>(index);
  e.KolSel = kol;
  e.KeySel = kol != 0;
  if (!e.KeySel) {
    // Zeroing the price makes the next selection choose it afresh, because a price is picked only
    // while CenSel is 0.
    e.CenSel = e.RCenSel = 0;
  } else if (e.CenSel == 0) {
    // Columns 1 to 7, 15 and 101 to 107 are looked up by DopCen, 11 to 14 are the four opt prices,
    // and other codes fall back to p_c. With codeC 3 and opt2 at 90, the DopCen(3) price is set
    // first and then replaced by 90.
    if ((codeC >= 1 && codeC <= 7) || codeC == 15 || (codeC >= 101 && codeC <= 107))
      e.CenSel = e.DopCen(codeC);
    else if (codeC == 11)
      e.CenSel = e.b.opt();
    else if (codeC == 12)
      e.CenSel = e.b.opt2();
    else if (codeC == 13)
      e.CenSel = e.b.opt3();
    else if (codeC == 14)
      e.CenSel = e.b.opt4();
    else
      e.CenSel = e.b.p_c();
    if (e.b.opt2() != 0) e.CenSel = e.b.opt2();
  }
  if (e.KeySel && promoPercent) {
    try {
      const double pct = promoPercent(e);
      if (pct > 0) {
        double p = e.CenSel * (100 - pct) / 100;
        // The step depends on the price after the reduction: 2100 less 10 percent is 1890 and is
        // rounded to tens, while 2600 less 10 percent is 2340 and becomes 2300.
        if (p > 0 && p < 2000)
          p = RoundDigits(-1, p);
        else if (p >= 2000)
          p = RoundDigits(-2, p);
        e.CenSel = p;
      }
    } catch (...) {
      // A promotion that cannot be read leaves the price as it is.
    }
  }
  baza.SelRefresh();
}

int FastFindAdd(const TStGCollect& baza, TStGCollect& body, int index, double kol, bool ret, double sale) {
  if (index < 0 || index >= baza.Count()) return -1;
  const Baz& b = baza.As<TBzElem>(index)->b;
  int at = -1;
  for (int i = 0; i < body.Count() && at < 0; ++i) {
    TNkElem& l = *body.As<TNkElem>(i);
    // Lines are matched by goods code alone. A line already there changes only its quantity and
    // keeps its price, so `sale` matters just for a new line.
    if (l.tl.nn() != b.model()) continue;
    l.tl.setKol(l.tl.kol() + (ret ? -kol : kol));
    at = i;
  }
  if (at < 0) {
    // A price of 80 with a sale of 10 gives 72. With no sale p_c is taken as it is, without
    // rounding.
    const double price = sale != 0 ? RoundDigits(1, b.p_c() * (1 - sale / 100)) : b.p_c();
    body.Insert(std::make_unique<TNkElem>(TNkElem::Create01(b, ret ? -kol : kol, price, QString())));
    // The new line is looked up by its goods code instead of being assumed last, so the cursor and
    // the returned index do not depend on where Insert puts it.
    for (int i = 0; i < body.Count() && at < 0; ++i)
      if (body.As<TNkElem>(i)->tl.nn() == b.model()) at = i;
  }
  body.GridRefresh();
  if (at >= 0) body.GoToInd(at);
  return at;
}

}  // namespace lmw
