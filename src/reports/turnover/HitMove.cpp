/*
 * Walks the transfer documents of the data folder or of the database, keeps the lines that pass
 * the filters and hands them, repriced, to SetData. Both walks use the same account, line and
 * price helpers, so the filter fields and the callback must be set before either starts. No lines
 * are stored here.
 */
#include "reports/turnover/HitMove.h"

#include "common/text/ChosenCodes.h"

#include <cmath>

#include "base/Dates.h"
#include "common/AccessChecks.h"
#include "common/CodeSets.h"
#include "db/dm/Docs.h"
#include "db/dm/Reports.h"
#include "model/RowHelpers.h"
#include "platform/fb/Query.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"

namespace lmw::reports {

bool THitMoveSource::accountPasses(int32_t h) const {
  // Marked accounts override sh. The bound 103 is the last bit of the 13-byte set (13 * 8 = 104).
  // Without marks, sh of -1 lets every account through.
  if (!isEmptySet(h_set)) return h >= 0 && h <= 103 && inSet(h_set, h);
  return sh == -1 || h == sh;
}

bool THitMoveSource::linePasses(const Prihod_2& t) const {
  // An empty set, an empty name or -1 switches its filter off. A group in both GrSet and NotGrSet
  // is dropped. The name match is case-sensitive.
  return IsGrupRight(t.s()) && (GrSet.empty() || GrSet.count(t.s())) && !NotGrSet.count(t.s()) &&
         (SelName.isEmpty() || t.name().contains(SelName)) && (KodPst == -1 || t.pst() == KodPst) &&
         (SelSek == -1 || t.sek() == SelSek);
}

namespace {
Prihod_2 priced(Prihod_2 t, double proc) {
  // With 10 percent a price of 200 becomes 180 before R48; a negative percent raises the price.
  t.setCzg(R48(static_cast<long double>(t.czg()) * (1 - static_cast<long double>(proc) / 100)));
  return t;
}
}  // namespace

void THitMoveSource::SetDk() {
  forEachDocument<Vdok_1>(fileTable().vz_a.path, fileTable().vt_a.path, [&](const Vdok_1& h, auto lines) {
    if (h.n() <= 0 || !h.f1() || !h.f2() || h.hi() == h.hp() || !accountPasses(h.hi())) return;
    if (KodProv != -1 && h.prov() != KodProv) return;
    const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
    // The period is half-open: a document dated datb counts, one dated date does not.
    if (!(datb <= d && d < date)) return;
    for (const Prihod_2& t : lines())
      if (linePasses(t) && SetData) SetData(priced(t, h.proc()), kDocKind);
  });
}

void THitMoveSource::SetDkSQL() {
  bool ok = false;
  const int h2v = EdH2.trimmed().toInt(&ok);
  // Text that is no number gives -1, which means no second account. 0 cannot serve for that, as it
  // is a valid account.
  const int32_t h2 = ok ? h2v : -1;
  auto& dm = DataModReports();
  try {
    fb::Query* q = dm.SelectRepVnkForMoveNoBuf(-1, -1, datb, date, -1, TDataModCore::TGrSet{});
    if (!q) return;
    if (!q->isOpen()) q->open();
    while (!q->eof()) {
      const Vdok_1 h = TDmDocs::FieldsToZagVnk(*q);
      const Prihod_2 t = TDmDocs::FieldsToRecTlDadez(*q);
      // Moves on only after both records are read from the current row, and before the filters, so
      // that no continue can stay on the same row.
      q->next();
      const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
      if (!(datb <= d && d < date) || h.hi() == h.hp()) continue;
      if (!accountPasses(CBoxUseShP ? h.hp() : h.hi())) continue;
      if (KodProv != -1 && h.prov() != KodProv) continue;
      if (h2 != -1 && h.hi() != h2 && h.hp() != h2) continue;
      if (linePasses(t) && SetData) SetData(priced(t, h.proc()), kDocKind);
    }
    q->close();
  } catch (const std::exception&) {
  }
}

void THitMoveSource::RunPostFilter(const QString& StSelModel, std::vector<double>& codes) {
  // An empty selection keeps all codes instead of dropping them.
  if (StSelModel.isEmpty()) return;
  const ChosenCodes chosen(StSelModel);
  std::erase_if(codes, [&](double nn) { return !chosen.has(TruncInt32(nn)); });
}

}  // namespace lmw::reports
