/*
 * Builds a list of receipts and sales invoices whose document date lies in one period and whose
 * last change lies in another. SetDefaults or the caller sets the two periods and the
 * organisation, Load runs up to two queries into Rows and sorts them, and the cell and editor
 * methods then read Rows by index. The document dates are filtered by the queries, the change
 * dates here.
 */
#include "docs/cash/journal/ListDoc.h"

#include <QDate>
#include <algorithm>
#include <cmath>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "db/dm/Docs.h"
#include "db/dm/Journals.h"
#include "db/QueryWalk.h"
#include "store/records/RecordsDocs.h"

namespace lmw {

// On 15 March 2024 this gives documents from 1 February up to 1 March, changed from 1 March up to
// 1 April, the end days excluded.
void TListDoc::SetDefaults(TDateTime today) {
  const QDate d = toQDate(today);
  const QDate first(d.year(), d.month(), 1);
  DatBE = fromQDate(first);
  DatEE = fromQDate(first.addMonths(1));
  DatB = fromQDate(first.addMonths(-1));
  DatE = DatBE;
}

void TListDoc::Load() {
  Rows.clear();
  const TDateTime b = std::trunc(DatB), e = std::trunc(DatE), be = std::trunc(DatBE), ee = std::trunc(DatEE);
  // The queries take the organisation's own number, the client code less 101: 103 becomes 2. The
  // value 1000 goes through unchanged and means all.
  const int32_t org = OrgCode == 1000 ? 1000 : OrgCode - 101;
  auto& dm = DataModJournals();
  // The end day is excluded, so a change at midnight of DatEE belongs to the next period.
  const auto changed = [&](TDateTime t) { return t >= be && t < ee; };
  if (Prh) {
    forEachRow(dm.SelectRepPrhSumForMag(b, e, org), nullptr, [&](fb::Query& q) {
      const Prihod_1 z = TDmDocs::FieldsToZagPrh(q);
      if (!changed(z.LastTime())) return;
      // The leading 0 marks a receipt and 1 below marks an invoice; CellText and EditorOf choose
      // by it. The header's year has two digits, hence the 2000.
      Rows.push_back(TRecListDoc::CreateNew(0, z.k_p(), z.n(), EncodeDateSafe(z.d(), z.m(), 2000 + z.g()),
                                            z.LastTime(), TDmDocs::FieldsToCz(q), 0));
    });
  }
  if (Nkl) {
    forEachRow(dm.SelectRepNklSumForMag(b, e, org), nullptr, [&](fb::Query& q) {
      const Naklad_1 z = TDmDocs::FieldsToZagNkl(q);
      if (!changed(z.LastTime())) return;
      Rows.push_back(TRecListDoc::CreateNew(1, z.kod(), z.n(), EncodeDateSafe(z.d(), z.m(), 2000 + z.g()),
                                            z.LastTime(), TDmDocs::FieldsToCzg(q), 0));
    });
  }
  // The sort is stable, so a receipt stays ahead of an invoice with the same day and number.
  std::stable_sort(Rows.begin(), Rows.end(), [](const TRecListDoc& x, const TRecListDoc& y) {
    if (std::trunc(x.DatD) != std::trunc(y.DatD)) return x.DatD < y.DatD;
    return x.DocN < y.DocN;
  });
}

QStringList TListDoc::Headers() {
  return {QStringLiteral("N"),           QStringLiteral("Вид документа"),  QStringLiteral("Наименование клиента"),
          QStringLiteral("N документа"), QStringLiteral("Дата документа"), QStringLiteral("Сумма"),
          QStringLiteral("Сумма НДС"),   QStringLiteral("Дата изменения")};
}

const int* TListDoc::Widths() {
  // One width per heading, in the order of Headers; a new column needs an entry in both and a case
  // in CellText.
  static const int w[] = {50, 70, 200, 120, 100, 70, 70, 100};
  return w;
}

QString TListDoc::CellText(int col, size_t row) const {
  if (row >= Rows.size()) return {};
  const TRecListDoc& r = Rows[row];
  switch (col) {
    case 0: return QString::number(row + 1);
    case 1: return r.CodeT == 0 ? QStringLiteral("приход") : QStringLiteral("расход");
    case 2: return r.NameK;
    case 3: return QString::number(r.DocN);
    case 4: return DateToShortStr(r.DatD);
    case 5: return FmtNumPoint(4, 2, r.SumDoc);
    case 7: return DateToShortStr(r.DatE);
    default: return {};
  }
}

QString TListDoc::EditorOf(size_t row) const {
  if (row >= Rows.size()) return {};
  const Globals& g = globals();
  // An invoice needs UseNal, while a receipt needs both FlagUseFastOpt and FlagUseUkrPr off.
  if (Rows[row].CodeT == 1) return g.UseNal ? QStringLiteral("TFormNaklNal") : QString();
  return !g.FlagUseFastOpt && !g.FlagUseUkrPr ? QStringLiteral("TFormPrh") : QString();
}

}  // namespace lmw
