/*
 * Adds document lines to the cells of buyer (or buyer group) by goods group, summing quantity and
 * quantity times price.
 */
#include "reports/dashboards/GridTPG.h"

#include "model/ShortText.h"
#include "model/clients/KlientCard.h"
#include "store/NamedLists.h"
#include "store/records/RecordsDocs.h"

namespace lmw::reports {

void TGridTPG::AddLine(int32_t kod, const Prihod_2& t) {
  const int32_t s = t.s();
  TRecGridTP& r = GetRowTP(ByGroup ? GrupKl(kod) : kod, s);
  r.Name = s >= 1 && s <= 200 ? ListEntryName(namedLists().GrupNames, s) : QString();
  // A line without a positive value keeps the one already in the cell.
  if (t.kmp() > 0) r.Mip = t.kmp();
  if (t.kmp2() > 0) r.Mip2 = t.kmp2();
  r.Kol += t.kol();
  r.Sum += t.kol() * t.czg();
}

}  // namespace lmw::reports
