/*
 * Turns the goods turnover rows gathered by TObVedom into a ranked sales and stock list, or into a
 * purchase proposal. Work sets the account and the line limit and hands the collecting to the base
 * class, whose documents pass through SetData on the way. Clear then changes the opening figures
 * of a row into closing ones and drops the rows not asked for. Print sorts what is left and writes
 * it as one block or as a block for each goods group, so it needs a finished Work before it.
 */
#include "reports/sales/structures/HitSaleOst.h"

#include <algorithm>
#include <cmath>

#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/SmallProcs.h"
#include "common/Utilities.h"
#include "model/clients/KlientLookup.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/SalesText.h"
#include "store/NamedLists.h"
#include "store/records/RecordsDocs.h"

namespace lmw::reports {

using namespace salestext;

namespace {

// Quantities and sums pile up rounding errors, so a figure within 0.0001 of zero counts as zero
// here.
bool hitsoNil(double v) { return std::fabs(v) <= 0.0001; }

QString hitsoKol(double v) { return num(12, KolDigits2(v), v); }

}  // namespace

void THitSaleOst::Work() {
  // Only the single account of the conditions (or all) filters the
  // documents.
  SetRepAccount(ParamRec(), ParamRec().h, {});
  // Sort leaves CodeSort at the last printed ranking. Back at 0, RowBefore falls through to the
  // base order while the new rows are collected.
  CodeSort = 0;
  bool ok = false;
  // Text that is not a whole number, an empty field included, gives 1000 lines. A typed 0 or a
  // negative number is accepted as it is and prints no goods lines.
  MaxStrCount = EdKolStr.trimmed().toInt(&ok);
  if (!ok) MaxStrCount = 1000;
  TObVedom::Work();
}

// A line of another supplier is dropped before the base class counts it. With the box ticked but
// KodPst still -1 the lines of every supplier pass.
void THitSaleOst::SetData(const Prihod_2& zt, int8_t OperKod, int8_t DocKod) {
  if (CBoxSelPst && KodPst != -1 && zt.pst() != KodPst) return;
  TObVedom::SetData(zt, OperKod, DocKod);
}

// Larger figures come first, and a tie is settled by the same figure of the closing stock. Case 2
// ranks by the markup sum, not its percentage: goods bought for 120 and sold for 200 (80) go ahead
// of goods bought for 250 and sold for 300 (50).
bool THitSaleOst::RowBefore(const TRepObVed& a, const TRepObVed& b) const {
  switch (CodeSort) {
    case 1:
      if (a.rrs != b.rrs) return a.rrs > b.rrs;
      return a.ors > b.ors;
    case 2:
      if (a.rrs - a.rzs != b.rrs - b.rzs) return a.rrs - a.rzs > b.rrs - b.rzs;
      return a.ors - a.ozs > b.ors - b.ozs;
    case 3:
      if (a.rk != b.rk) return a.rk > b.rk;
      return a.ok > b.ok;
    default: return TObVedom::RowBefore(a, b);
  }
}

// Opening plus receipts less sales gives the closing stock: 10 + 5 - 8 leaves 7 in ok. The sums
// ozs and ors also take in dzs and drs. The result overwrites the opening figures, so a second
// call on the same rows would add the turnover twice.
void THitSaleOst::Clear() {
  for (auto& r : StGRep) {
    r->ok = r->ok + r->pk - r->rk;
    r->ozs = r->ozs + r->pzs - r->rzs + r->dzs;
    r->ors = r->ors + r->prs - r->rrs + r->drs;
  }
  // In the collection's order: by sort number and name.
  TObVedom::sortRows(StGRep);
  std::vector<std::unique_ptr<TRepObVed>> kept;
  for (auto& r : StGRep) {
    const bool sold = !hitsoNil(r->rk) || !hitsoNil(r->rzs);
    // ok is already the closing stock, so taking pk off again gives back the opening stock of an
    // unsold item. With 5 at the start and 3 received, 8 - 3 = 5 and the item is listed; with 0 at
    // the start and 3 received the result is 0, and goods that merely arrived in the period stay
    // out.
    const bool hadStock = !hitsoNil(r->ok - r->pk) || !hitsoNil(r->ozs - r->pzs);
    // With both boxes off no row is kept.
    if ((CBoxSale && sold) || (CBoxNotSale && !sold && hadStock)) kept.push_back(std::move(r));
  }
  // The rows left out are freed here. The kept ones stay at their address, as only their pointers
  // move.
  StGRep = std::move(kept);
  ListRep.clear();
  if (progress) progress(7, 100);
}

// RGCode counts from 0 and CodeSort from 1, because 0 stands for the base order: choice 2,
// quantity, becomes case 3 of RowBefore.
void THitSaleOst::Sort() {
  CodeSort = RGCode + 1;
  // Equal rows keep the order of names.
  std::stable_sort(StGRep.begin(), StGRep.end(),
                   [this](const std::unique_ptr<TRepObVed>& a, const std::unique_ptr<TRepObVed>& b) {
                     return RowBefore(*a, *b);
                   });
}

QStringList THitSaleOst::headLines(bool order) const {
  const TParamRec& p = ParamRec();
  QStringList out;
  out << LogStampOperator(Start) << QString();
  const QString account =
      QStringLiteral(" по учетному счету ") + NameKl(p.h, false) + QLatin1Char('/') + QString::number(p.h) + QLatin1Char('/');
  const QString period = QStringLiteral(" с ") + DMYToStr(p.db, p.mb, p.gb) + QStringLiteral(" по ") +
                         DMYToStr(p.de, p.me, p.ge) + QLatin1Char('.');
  if (order) {
    out << QStringLiteral(" Заказ на закупку товаров ") + account;
    out << QStringLiteral(" по результатам продаж ") + period;
  } else {
    QString title;
    if (CBoxSale && CBoxNotSale) title = QStringLiteral(" Проданные и не проданные товары и их остатки ");
    else if (CBoxSale) title = QStringLiteral(" Проданные товары и остатки ");
    else if (CBoxNotSale) title = QStringLiteral(" Остатки не проданных товаров ");
    out << title + account;
    out << period;
  }
  // The group list is indexed from 0 and group codes start at 1. Print has already brought KodGr
  // to -1 or 1..200, which keeps this index in range.
  if (KodGr != -1)
    out << QStringLiteral(" только товары группы ") + namedLists().GrupNames[size_t(KodGr - 1)].Name() +
               QStringLiteral(" /") + QString::number(KodGr) + QLatin1Char('/');
  if (CBoxSelPst && KodPst != -1)
    out << QStringLiteral(" только товары поставщика ") + NameKl(KodPst, false) + QStringLiteral(" /") +
               QString::number(KodPst) + QLatin1Char('/');
  if (order) out << QString();
  return out;
}

// Writes the heading, up to MaxStrCount lines and, for the sales list, the totals. The limit is
// counted afresh on each call, so a report divided by groups can show that many lines in each
// group.
void THitSaleOst::block(QStringList& out, const std::vector<const TRepObVed*>& rows, bool order) const {
  const int W = CBoxName ? 80 : 30;
  QString head = QString(10, QLatin1Char(' ')) + right(W, QStringLiteral("Наименование      "));
  auto heads = [&](std::initializer_list<const char16_t*> hs) {
    for (const char16_t* h : hs) head += right(12, QString::fromUtf16(h));
  };
  const bool sales = order || CBoxSale;
  // These columns must follow the order in which the row loop below appends its figures, 12
  // characters each.
  if (order) heads({u"Кол-во прод.", u" Кол-во ост.", u"Зак.цена", u" Розн.цена", u"Кол-во зак."});
  else {
    if (CBoxSale) heads({u"Кол-во прод.", u"Зак.сумма", u" Розн.сумма", u"Наценка", u"% наценки"});
    heads({u" Кол-во ост.", u"Зак.цена", u" Розн.цена"});
  }
  if (CBoxName5) head += right(31, QStringLiteral("Код производителя"));
  out << head << QString();
  // Unit prices are averages: 4 pieces left worth 100 at purchase give 25.00. When nothing is left
  // the average of the period's sales stands in, and without sales either there are dashes.
  auto prices = [](const TRepObVed& r) {
    if (!hitsoNil(r.ok)) return num(12, 2, r.ozs / r.ok) + num(12, 2, r.ors / r.ok);
    if (!hitsoNil(r.rk)) return num(12, 2, r.rzs / r.rk) + num(12, 2, r.rrs / r.rk);
    return right(12, QStringLiteral("-")) + right(12, QStringLiteral("-"));
  };
  long double tk = 0, tz = 0, tr = 0;
  int n = 0;
  for (const TRepObVed* r : rows) {
    // Tested before the counter, so goods that need no order do not use up the line limit.
    if (order && !(r->ok < r->rk)) continue;
    if (n >= MaxStrCount) break;
    ++n;
    QString mark = QString(5, QLatin1Char(' '));
    // Two marks mean the goods have run out, one that the stock left is smaller than the period's
    // sales. In an order each row has one or the other.
    if (order) mark = hitsoNil(r->ok) ? QStringLiteral("  !! ") : QStringLiteral("   ! ");
    else if (r->rk > r->ok) mark = hitsoNil(r->ok) ? QStringLiteral("  !! ") : QStringLiteral("   ! ");
    QString line = mark + right(4, QString::number(n)) + QLatin1Char('.') +
                   r->name.left(W).leftJustified(W, QLatin1Char('_'));
    if (order) {
      // The proposed quantity tops the stock up to the period's sales: 10 sold and 4 left give 6.
      line += hitsoKol(r->rk) + hitsoKol(r->ok) + prices(*r) + hitsoKol(r->rk - r->ok);
    } else {
      if (CBoxSale) {
        // Markup percentage is taken on the purchase sum: bought for 200 and sold for 250 gives
        // 25. A zero purchase sum shows a dash instead of a division by zero.
        line += hitsoKol(r->rk) + num(12, 2, r->rzs) + num(12, 2, r->rrs) + num(12, 2, r->rrs - r->rzs) +
                (hitsoNil(r->rzs) ? right(12, QStringLiteral("-")) : num(12, 2, (r->rrs - r->rzs) * 100 / r->rzs));
        tk += r->rk, tz += r->rzs, tr += r->rrs;
      }
      line += hitsoKol(r->ok) + prices(*r);
    }
    if (CBoxName5) line += QLatin1Char(' ') + r->name5;
    out << line;
  }
  if (!order && sales) {
    out << QString();
    // The indent of 10 + W covers the mark (5), the number (4), the point and the name, which puts
    // the totals under their columns. They add up the printed lines, not the goods cut off by the
    // limit.
    out << QString(10 + W, QLatin1Char(' ')) + hitsoKol(double(tk)) + num(12, 2, tz) + num(12, 2, tr) +
               num(12, 2, tr - tz) + (tz > 0 ? num(12, 2, (tr - tz) * 100 / tz) : right(12, QStringLiteral("-")));
  }
}

void THitSaleOst::Print() {
  Sort();
  PrintFN = QStringLiteral("hitso-") + ComponentName + QStringLiteral(".txt");
  const bool order = CBoxZakaz;
  // An unticked box or a code outside 1..200 means no group filter. The field itself is changed,
  // so headLines sees the same choice.
  if (!CBoxSelGT || KodGr < 1 || KodGr > 200) KodGr = -1;
  const int32_t gr = KodGr;
  QStringList out = headLines(order);
  // The pointers follow the sorted order of StGRep and hold as long as the list is not changed.
  auto rowsOf = [&](int32_t g) {
    std::vector<const TRepObVed*> rows;
    for (const auto& r : StGRep)
      if (g == -1 || r->gr == g) rows.push_back(r.get());
    return rows;
  };
  if (!CBoxDivGr) {
    block(out, rowsOf(gr), order);
  } else {
    for (int g = 1; g <= 200; ++g) {
      if (gr != -1 && g != gr) continue;
      const TGrupName& e = namedLists().GrupNames[size_t(g - 1)];
      if (!e.inUse()) continue;
      std::vector<const TRepObVed*> rows = rowsOf(g);
      // Filtered here as well as in block, so that a group with nothing to order gets no heading.
      if (order) rows.erase(std::remove_if(rows.begin(), rows.end(), [](auto r) { return !(r->ok < r->rk); }), rows.end());
      if (rows.empty()) continue;
      out << QString() << QString(5, QLatin1Char(' ')) + QStringLiteral("Товарная группа - ") + e.Name();
      block(out, rows, order);
    }
  }
  writeAndLoad(out);
}

void THitSaleOst::PrintZakaz() {
  const bool was = CBoxZakaz;
  CBoxZakaz = true;
  Print();
  CBoxZakaz = was;
}

}  // namespace lmw::reports
