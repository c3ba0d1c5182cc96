// The two sides of the exchange seam for the direct-orders portal and the
// CRM money import: the portal's tables live in the database only; the
// money import writes the data folder's money file only.
#include <set>

#include "base/messages/MessageCatalog.h"
#include "db/dm/Goods.h"
#include "db/dm/SalesForce.h"
#include "db/dm/Trade.h"
#include "db/QueryWalk.h"
#include "db/trade/SiJson.h"
#include "exchange/web/WebStorage.h"
#include "model/goods/BzListRec.h"
#include "platform/fb/Query.h"
#include "store/FileTable.h"
#include "store/MoneyRecords.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::web {

namespace {
// InvInfo leaves the switch by its break and shares the return below, so a value without a case
// also gets a result. A new PortalSet value needs its own case here and in PortalDataSet.
SIUpload uploadOf(PortalSet s) {
  switch (s) {
    case PortalSet::Groups: return SIUpload::Groups;
    case PortalSet::Klients: return SIUpload::Klients;
    case PortalSet::Price: return SIUpload::Price;
    case PortalSet::InvInfo: break;
  }
  return SIUpload::InvInfo;
}

// A writer of the data module swallows its error and counts it.
template <class Write>
bool written(Write&& write) {
  // The error count is compared before and after: 4 and 4 means written, 4 and 5 means failed.
  // Errors counted earlier therefore do not spoil the result.
  const int before = DataModCore().errorCount();
  write();
  return DataModCore().errorCount() == before;
}

// Only the value 1 counts as set. Where a column can be null, the caller tests that first, as
// PortalGoods does for FLAGUSE.
bool flagOf(const fb::Query& q, const char* name) { return q.asInt(QLatin1String(name)) == 1; }
}  // namespace

// On the file side the portal members answer false, 0 or an empty container, or do nothing, so a
// caller can run through them without a crash but must read the result. Here json stays as it was,
// and TSendSI::send posts nothing.
template <>
bool WebStorageSide<StoreSide::File>::PortalDataSet(PortalSet, QByteArray&) {
  return false;
}
// The rows become the value of "data" in one JSON object. json is assigned only after the
// conversion of the rows has succeeded, so on false the caller's bytes are unchanged.
template <>
bool WebStorageSide<StoreSide::Sql>::PortalDataSet(PortalSet set, QByteArray& json) {
  TDmTrade& dm = DataModTrade();
  fb::Query* q = nullptr;
  switch (set) {
    case PortalSet::Groups: q = dm.SelectSIGr(); break;
    case PortalSet::Klients: q = dm.SelectSIKlients(QString()); break;
    case PortalSet::Price: q = dm.SelectSIPrice(0); break;
    case PortalSet::InvInfo: q = dm.SelectSIInvInfo(); break;
  }
  // Covers a select that gave no query as well as a set without a case above.
  if (!q) return false;
  QByteArray rows;
  try {
    rows = SIRowsJson(*q, uploadOf(set));
  } catch (const std::exception&) {
    finishRead(*q, false);
    return false;
  }
  json = "{\"data\":" + rows + '}';
  return true;
}

template <>
std::map<int32_t, int32_t> WebStorageSide<StoreSide::File>::PortalGoodsGroups() {
  return {};
}
// Maps the goods code, model(), to its group, s(). The list's own key is not used; where several
// entries carry the same code, the last one in the list's order wins.
template <>
std::map<int32_t, int32_t> WebStorageSide<StoreSide::Sql>::PortalGoodsGroups() {
  TDmGoods::TBzListRecs list;
  DataModGoods().SelectBazaUnic(list, false);
  std::map<int32_t, int32_t> out;
  for (const auto& [key, rec] : list) out[static_cast<int32_t>(rec.BzRec.model())] = rec.BzRec.s();
  return out;
}

template <>
int32_t WebStorageSide<StoreSide::File>::PortalNewID() {
  return 0;
}
template <>
int32_t WebStorageSide<StoreSide::Sql>::PortalNewID() {
  return DataModCore().GetUniverID();
}

template <>
bool WebStorageSide<StoreSide::File>::PortalOrderStored(int32_t, int32_t) {
  return false;
}
// An order is looked up by the pair of server number and section, so server order 70 split over
// sections 1 and 2 needs two lookups, and one being stored says nothing about the other.
template <>
bool WebStorageSide<StoreSide::Sql>::PortalOrderStored(int32_t idServer, int32_t sek) {
  return DataModTrade().TestSIInv(idServer, sek);
}

template <>
bool WebStorageSide<StoreSide::File>::SavePortalOrder(const TRecInvZag&) {
  return false;
}
// True means that the data module counted no error during the update. The header and each line
// report separately, so a caller who needs the whole order stored has to look at every result.
template <>
bool WebStorageSide<StoreSide::Sql>::SavePortalOrder(const TRecInvZag& z) {
  return written([&] { DataModTrade().UpdateSIInvZ(z); });
}
template <>
bool WebStorageSide<StoreSide::File>::SavePortalOrderLine(const TRecInvTl&) {
  return false;
}
template <>
bool WebStorageSide<StoreSide::Sql>::SavePortalOrderLine(const TRecInvTl& t) {
  return written([&] { DataModTrade().UpdateSIInvTl(t); });
}

template <>
std::vector<TRecInvZag> WebStorageSide<StoreSide::File>::PortalOrders() {
  return {};
}
// The rows keep the order of the select. A fresh record is built for each row, so no field carries
// over from the one before.
template <>
std::vector<TRecInvZag> WebStorageSide<StoreSide::Sql>::PortalOrders() {
  std::vector<TRecInvZag> out;
  forEachRow(DataModTrade().SelectSIInv(), nullptr, [&](fb::Query& q) {
    TRecInvZag z;
    z.ID = q.asInt(QStringLiteral("ID"));
    z.IDServer = q.asInt(QStringLiteral("ID_SERVER"));
    z.CodeKl = q.asInt(QStringLiteral("CODE_KL"));
    z.DocDate = q.asDateTime(QStringLiteral("DOC_DATE"));
    z.ShCode = q.asInt(QStringLiteral("SHCODE"));
    z.PriceCode = q.asInt(QStringLiteral("PRICECODE"));
    z.DelivDate = q.asDateTime(QStringLiteral("DELIV_DATE"));
    z.Status = q.asInt(QStringLiteral("STATUS"));
    z.Prim1 = q.asText(QStringLiteral("PRIM1"));
    z.Prim2 = q.asText(QStringLiteral("PRIM2"));
    z.Prim3 = q.asText(QStringLiteral("PRIM3"));
    z.Sek = q.asInt(QStringLiteral("SEK"));
    z.DocN = q.asInt(QStringLiteral("DOC_N"));
    z.KlientName = q.asText(QStringLiteral("KLIENT_NAME"));
    z.InvSum = q.asDouble(QStringLiteral("INV_SUM"));
    z.DocSum = q.asDouble(QStringLiteral("DOC_SUM"));
    z.PayCode = q.asInt(QStringLiteral("PAYCODE"));
    z.PayDate = q.asDateTime(QStringLiteral("PAY_DATE"));
    z.FlagWork = q.asInt(QStringLiteral("FLAG_WORK"));
    out.push_back(z);
  });
  return out;
}

template <>
std::vector<TPortalOrderLine> WebStorageSide<StoreSide::File>::PortalOrderLines(int32_t) {
  return {};
}
// id is the ID of the stored order, not its number on the server.
template <>
std::vector<TPortalOrderLine> WebStorageSide<StoreSide::Sql>::PortalOrderLines(int32_t id) {
  std::vector<TPortalOrderLine> out;
  forEachRow(DataModTrade().SelectSIInvItems(id), nullptr, [&](fb::Query& q) {
    TPortalOrderLine l;
    l.tl.ID = q.asInt(QStringLiteral("ID"));
    l.tl.ID_Z = q.asInt(QStringLiteral("ID_Z"));
    l.tl.Code = q.asInt(QStringLiteral("CODE"));
    l.tl.Kol = q.asDouble(QStringLiteral("KOL"));
    l.tl.Cen = q.asDouble(QStringLiteral("CEN"));
    l.tl.PCen = q.asDouble(QStringLiteral("PCEN"));
    l.tl.ProcSale = q.asDouble(QStringLiteral("PROCSALE"));
    l.tl.FactKol = q.asDouble(QStringLiteral("FACT_KOL"));
    // A null NAME gives an empty name, and the line is still returned, so its quantity and price
    // are not lost.
    l.name = q.isNull(QStringLiteral("NAME")) ? QString() : q.asText(QStringLiteral("NAME"));
    out.push_back(l);
  });
  return out;
}

template <>
void WebStorageSide<StoreSide::File>::LogAutoOrder(const QString&, const TLogPPC&) {}
template <>
void WebStorageSide<StoreSide::Sql>::LogAutoOrder(const QString& channel, const TLogPPC& rec) {
  DataModSalesForce().InsertFLogPPC(channel, rec);
}

template <>
std::vector<TRecList> WebStorageSide<StoreSide::File>::PortalList(int32_t) {
  return {};
}
// Rows marked deleted are returned too, with FlagDel set; TListSI::LoadList and
// TListGoodsSI::GroupChoices leave them out themselves.
template <>
std::vector<TRecList> WebStorageSide<StoreSide::Sql>::PortalList(int32_t codeL) {
  std::vector<TRecList> out;
  forEachRow(DataModTrade().SelectSIList(codeL), nullptr, [&](fb::Query& q) {
    out.push_back(TRecList::Create01(q.asInt(QStringLiteral("CODE")), q.asText(QStringLiteral("NAME")),
                                     flagOf(q, "FLAGDEL")));
  });
  return out;
}
template <>
void WebStorageSide<StoreSide::File>::SavePortalList(const TRecList&, int32_t) {}
// Takes the whole record, FlagDel included: TListSI::DeleteRec deletes a row through this same
// call. No result is returned, unlike the order writers.
template <>
void WebStorageSide<StoreSide::Sql>::SavePortalList(const TRecList& r, int32_t codeL) {
  DataModTrade().UpdateSIList(r, codeL);
}

template <>
std::vector<TRecGood> WebStorageSide<StoreSide::File>::PortalGoods(const QString&) {
  return {};
}
template <>
std::vector<TRecGood> WebStorageSide<StoreSide::Sql>::PortalGoods(const QString& find) {
  std::vector<TRecGood> out;
  forEachRow(DataModTrade().SelectSIGoods(find), nullptr, [&](fb::Query& q) {
    TRecGood g;
    g.Code = q.asInt(QStringLiteral("CODE"));
    // Any mix of blanks and underscores at the end is cut off, one character per turn: "Rosa 60 _
    // _" becomes "Rosa 60". Those inside the name stay.
    QString local = q.asText(QStringLiteral("LOCAL_NAME"));
    while (!local.isEmpty() && (local.back() == QLatin1Char(' ') || local.back() == QLatin1Char('_'))) local.chop(1);
    g.LocalName = local;
    // The columns from here on may be null; null becomes an empty text, 0 or false, so goods
    // without these values still appear in the list.
    auto text = [&](const char* n) { return q.isNull(QLatin1String(n)) ? QString() : q.asText(QLatin1String(n)); };
    g.Name = text("NAME");
    g.GrCode = q.isNull(QStringLiteral("GRCODE")) ? 0 : q.asInt(QStringLiteral("GRCODE"));
    g.FlagUse = !q.isNull(QStringLiteral("FLAGUSE")) && flagOf(q, "FLAGUSE");
    g.LongInfo = text("LONGINFO");
    g.GrName = text("GRNAME");
    g.OstKol = q.isNull(QStringLiteral("KOL")) ? 0 : q.asDouble(QStringLiteral("KOL"));
    out.push_back(g);
  });
  return out;
}
template <>
void WebStorageSide<StoreSide::File>::SavePortalGood(const TRecGood&) {}
template <>
void WebStorageSide<StoreSide::Sql>::SavePortalGood(const TRecGood& r) {
  DataModTrade().UpdateSIGoods(r);
}

template <>
std::vector<TRecKlient> WebStorageSide<StoreSide::File>::PortalKlients() {
  return {};
}
// Uses the same select, with the same empty argument, as the Klients set of PortalDataSet, so a
// change to that select reaches both this list and the upload. Blocked and deleted buyers are not
// filtered here; their flags are passed on.
template <>
std::vector<TRecKlient> WebStorageSide<StoreSide::Sql>::PortalKlients() {
  std::vector<TRecKlient> out;
  forEachRow(DataModTrade().SelectSIKlients(QString()), nullptr, [&](fb::Query& q) {
    TRecKlient k;
    k.Code = q.asInt(QStringLiteral("CODE"));
    k.ParentCode = q.asInt(QStringLiteral("PARENTCODE"));
    k.LocalName = q.asText(QStringLiteral("LOCAL_NAME"));
    k.Token = q.asText(QStringLiteral("TOKEN"));
    k.PriceCode = q.asInt(QStringLiteral("PRICECODE"));
    k.PriceName = q.asText(QStringLiteral("PRICENAME"));
    k.ShCode = q.asInt(QStringLiteral("SHCODE"));
    k.FlagBlock = flagOf(q, "FLAGBLOCK");
    k.FlagDel = flagOf(q, "FLAGDEL");
    out.push_back(k);
  });
  return out;
}
template <>
void WebStorageSide<StoreSide::File>::SavePortalKlient(const TRecKlient&) {}
template <>
void WebStorageSide<StoreSide::Sql>::SavePortalKlient(const TRecKlient& r) {
  DataModTrade().UpdateSIKlients(r);
}

// Appends the records whose key the money file does not hold yet and returns how many were added.
// With B in the file and the keys A, A, B coming in, the first A is appended, the second A and B
// are skipped, and the result is 1.
template <>
int WebStorageSide<StoreSide::File>::AppendMoneyOnce(std::vector<TMoneyImport>& recs,
                                                      const std::function<QString(const TAccountRec&)>& keyOf,
                                                      const std::function<bool(const TMoneyImport&)>& admit) {
  // Held from before the opening until after the close, so that reading the keys and appending
  // form one step. With a lock around the appending alone, another program could book the same key
  // in between.
  FlatStoreLocker lock(FlatLockWrite);
  TypedFile<TAccountRec> f(fileTable().balans);
  if (!f.tryOpen()) f.rewrite();
  std::set<QString> index;
  const qint64 count = f.count();
  for (qint64 i = 0; i < count; ++i) {
    const TAccountRec r = f.read(i);
    // Records with a negative n() do not enter the index, so they do not stop a new record with
    // the same key.
    if (r.n() < 0) continue;
    const QString k = keyOf(r);
    // An empty key from keyOf means that the stored record takes no part in the comparison.
    if (!k.isEmpty()) index.insert(k);
  }
  int added = 0;
  for (TMoneyImport& m : recs) {
    // The key is tested before admit is asked, so admit sees only records that are not yet booked.
    // A refused record leaves its key out of the index, and a later one with the same key is asked
    // about again.
    if (index.count(m.key)) continue;
    if (admit && !admit(m)) continue;
    AppendAccountRec(f, m.rec, true);
    // Entered at once, so that a repeat within the same batch is skipped as well.
    index.insert(m.key);
    ++added;
  }
  f.close();
  return added;
}
template <>
int WebStorageSide<StoreSide::Sql>::AppendMoneyOnce(std::vector<TMoneyImport>&,
                                                     const std::function<QString(const TAccountRec&)>&,
                                                     const std::function<bool(const TMoneyImport&)>&) {
  // The CRM exchange books into the data folder's money file only.
  ShowMessCode(300);
  // -1 tells a refused import from 0, which means that nothing new was found.
  return -1;
}

}  // namespace lmw::web
