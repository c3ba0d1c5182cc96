#include "exchange/web/WebStorage.h"

#include "base/Globals.h"
#include "db/DataMod.h"
#include "db/QueryWalk.h"
#include "db/dm/Docs.h"
#include "db/dm/Reports.h"
#include "db/dm/Trade.h"
#include "platform/fb/Query.h"
#include "model/exchange/RecDocHub.h"

namespace lmw::web {

// A shop's data folder has no table of the shops' state: only the central
// office sends transfers and asks what became of them.
template <>
bool WebStorageSide<StoreSide::File>::SaveDocOutStatus(const TRecDocHub&) {
  return false;
}
template <>
bool WebStorageSide<StoreSide::Sql>::SaveDocOutStatus(const TRecDocHub& rec) {
  return DataModTrade().UpdateHubDocStatus(rec);
}

template <>
std::vector<TDocOutRow> WebStorageSide<StoreSide::File>::DocsOut(TDateTime, TDateTime) {
  return {};
}
template <>
bool WebStorageSide<StoreSide::File>::Transfer(int32_t, Vdok_1&, std::vector<Prihod_2>&) {
  return false;
}

template <>
std::vector<TDocOutRow> WebStorageSide<StoreSide::Sql>::DocsOut(TDateTime first, TDateTime last) {
  std::vector<TDocOutRow> out;
  forEachRow(DataModReports().SelectRepVnkSumCountForMagNoBuf(first, last), nullptr, [&](fb::Query& q) {
    TDocOutRow r;
    r.rec = TDataMod::FieldsToZagVnk(q);
    r.itKol = q.asDouble(QStringLiteral("IT_KOL"));
    r.sumCzg = q.asDouble(QStringLiteral("DOCS_CZG"));
    r.sumCen = q.asDouble(QStringLiteral("DOCS_CEN"));
    // An empty state column means the server has never been asked.
    auto num = [&](const char* col) {
      const QString c = QString::fromLatin1(col);
      return q.isNull(c) ? -1 : q.asInt(c);
    };
    auto sum = [&](const char* col) {
      const QString c = QString::fromLatin1(col);
      return q.isNull(c) ? 0.0 : q.asDouble(c);
    };
    r.state.DocN_tt = num("DOC_N_TT");
    r.state.DocStatus_tt = num("DOC_STATUS_TT");
    r.state.DocSum_tt = sum("DOC_SUM_TT");
    r.state.DocN_tt_i = num("DOC_N_TT_I");
    r.state.DocStatus_tt_i = num("DOC_STATUS_TT_I");
    r.state.DocSum_tt_i = sum("DOC_SUM_TT_I");
    r.state.DocN_tt_p = num("DOC_N_TT_P");
    r.state.DocStatus_tt_p = num("DOC_STATUS_TT_P");
    r.state.DocSum_tt_p = sum("DOC_SUM_TT_P");
    out.push_back(r);
  });
  return out;
}
template <>
bool WebStorageSide<StoreSide::Sql>::Transfer(int32_t n, Vdok_1& header, std::vector<Prihod_2>& lines) {
  TDataMod& dm = DataMod();
  header = Vdok_1{};
  dm.SelectVnk(n, header);
  if (header.n() != n || n <= 0) return false;
  lines.clear();
  forEachRow(dm.SelectVnkItems(n), nullptr, [&](fb::Query& q) { lines.push_back(TDataMod::FieldsToRecTl(q)); });
  return true;
}

WebStorage& webStorage() {
  static WebStorageSide<StoreSide::File> fileSide;
  static WebStorageSide<StoreSide::Sql> sqlSide;
  return globals().FlagSQL ? static_cast<WebStorage&>(sqlSide) : fileSide;
}

}  // namespace lmw::web
