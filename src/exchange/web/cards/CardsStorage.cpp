// The prepayment journal and the shops' sales log of the retail services,
// per side of the chain exchange's storage seam.
#include <QDate>
#include <algorithm>

#include "db/dm/SalesForce.h"
#include "db/dm/Trade.h"
#include "db/QueryWalk.h"
#include "exchange/web/WebStorage.h"
#include "platform/fb/Query.h"
#include "exchange/web/cards/CardsFiles.h"

namespace lmw::web {

// The range is half-open: a prepayment dated exactly last is left out, so back-to-back periods
// never list one twice. The result of WithJournal is ignored on purpose, since a missing file is
// an empty list and still a success.
template <>
bool WebStorageSide<StoreSide::File>::AvansList(TDateTime first, TDateTime last, std::vector<TRecAvans>& out) {
  out.clear();
  // Taken before the file is opened, because WithJournal relies on its caller to hold the lock.
  FlatStoreLocker lock(FlatLockRead);
  // No file: no prepayment yet.
  WithJournal<TRecAvans>(fileTable().mavans, false, [&](TypedFile<TRecAvans>& f) {
    f.forEach(0, f.count(), [&](const TRecAvans& r, qint64) {
      if (r.DocDat() >= first && r.DocDat() < last) out.push_back(r);
    });
  });
  return true;
}
// Success is judged by the error count staying the same across the query. On false, out may
// already hold some rows and must not be taken as the full list.
template <>
bool WebStorageSide<StoreSide::Sql>::AvansList(TDateTime first, TDateTime last, std::vector<TRecAvans>& out) {
  out.clear();
  const int errors = DataModCore().errorCount();
  forEachRow(DataModTrade().SelectAvans(first, last), nullptr,
             [&](fb::Query& q) { out.push_back(TDmTrade::FieldsToAvans(q)); });
  return DataModCore().errorCount() == errors;
}

template <>
bool WebStorageSide<StoreSide::File>::StoreAvans(TRecAvans& rec) {
  FlatStoreLocker lock(FlatLockWrite);
  WithJournal<TRecAvans>(fileTable().mavans, true, [&](TypedFile<TRecAvans>& f) {
    const qint64 n = f.count();
    // Ind is the record's place in the file. With 5 records, Ind 3 overwrites the fourth, while -1
    // or 7 becomes 5 and appends without leaving a gap. The write lock spans count and write, so
    // two appends cannot get the same place.
    if (rec.Ind() < 0 || rec.Ind() >= n) rec.setInd(static_cast<int32_t>(n));
    f.write(rec.Ind(), rec);
  });
  return true;
}
template <>
bool WebStorageSide<StoreSide::Sql>::StoreAvans(TRecAvans& rec) {
  if (rec.Ind() < 0) {
    std::vector<TRecAvans> all;
    // A failed read stops the save, since a partial list could yield a number already in use.
    if (!AvansList(0, fromQDate(QDate(9999, 12, 31)), all)) return false;
    int32_t next = 0;
    // One past the greatest number: 0, 4 and 2 give 5, and an empty table gives 0.
    for (const TRecAvans& a : all) next = std::max(next, a.Ind() + 1);
    rec.setInd(next);
  }
  return SaveAvans({rec});
}

template <>
std::vector<TNklLog> WebStorageSide<StoreSide::File>::LogSales(TDateTime, TDateTime) {
  return {};  // a shop keeps its own log in the data folder, not the shops'
}
template <>
std::vector<TNklLog> WebStorageSide<StoreSide::Sql>::LogSales(TDateTime first, TDateTime last) {
  std::vector<TNklLog> out;
  forEachRow(DataModSalesForce().SelectLogNkl(first, last), nullptr, [&](fb::Query& q) {
    TNklLog r;
    r.setDat(q.asDateTime(QStringLiteral("DAT")));
    r.setDocNom(q.asInt(QStringLiteral("DOCNOM")));
    r.setCodeTT(q.asText(QStringLiteral("CODETT")));
    r.setNameT(q.asText(QStringLiteral("NAMET")));
    r.setCount(q.asDouble(QStringLiteral("KOL")));
    r.setDatWork(q.asDateTime(QStringLiteral("DATWORK")));
    r.setCardNom(q.asInt(QStringLiteral("CARDNOM")));
    r.setPrim(q.asText(QStringLiteral("PRIM")));
    r.setRCen(q.asDouble(QStringLiteral("SUMR")));
    r.setUCen(q.asDouble(QStringLiteral("SUMU")));
    out.push_back(r);
  });
  return out;
}

// Nothing to mark here, as LogSales returns no sales on this side.
template <>
void WebStorageSide<StoreSide::File>::SetLogCardNom(const TNklLog&, int32_t) {}
template <>
void WebStorageSide<StoreSide::Sql>::SetLogCardNom(const TNklLog& sale, int32_t card) {
  DataModSalesForce().UpdateLogNklCardNom(sale, card);
}

}  // namespace lmw::web
