#include "reports/dashboards/GridTPG.h"

#include "base/Dates.h"
#include "db/dm/Docs.h"
#include "db/dm/Reports.h"
#include "model/clients/KlientCard.h"
#include "model/ShortText.h"
#include "platform/fb/Query.h"
#include "reports/framework/RepCopy.h"
#include "reports/sales/SalesText.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/RecordsDocs.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

using namespace salestext;

void TGridTPG::AddGroupLine(int32_t kod, const Prihod_2& t) {
  const int32_t s = t.s();
  TRecGridTP& r = GetRowTP(ByGroup ? GrupKl(kod) : kod, s);
  r.Name = s >= 1 && s <= 200 ? ListEntryName(namedLists().GrupNames, s) : QString();
  if (t.kmp() > 0) r.Mip = t.kmp();
  if (t.kmp2() > 0) r.Mip2 = t.kmp2();
  r.Kol += t.kol();
  r.Sum += t.kol() * t.czg();
}

void TGridTPG::SetNkFile() {
  // The file scan applies neither the goods chosen in the tree nor the
  // operator's goods-group rights.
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
      AddGroupLine(h.kod(), t);
    }
  });
}

void TGridTPG::SetNkSQL() {
  fb::Query* z = opened(DataModReports().SelectRepNklNoBuf(
      datb, date, -1, 1000, -1, KodSelPst, SelName, QString(), groupBits(SetSelGr), groupBits(SetNotSelGr), true,
      false, C.ListSelModel.isEmpty() ? nullptr : &C.ListSelModel, false, false));
  if (!z) return;
  if (progress) progress(1, ByGroup ? 53 : 52);
  while (!z->eof()) {
    const Naklad_1 h = TDmDocs::FieldsToZagNkl(*z);
    if (BuyerPasses(h.h(), h.kod())) AddGroupLine(h.kod(), TDmDocs::FieldsToRecTlDadez(*z));
    z->next();
  }
  z->close();
}

}  // namespace lmw::reports
