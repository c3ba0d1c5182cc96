// The SQL side of the Зелмарк-М reads: the goods table and its stock, the
// invoices of the period with their lines read in the header query's
// transaction, the clients of the data module's buffer.
#include <QString>
#include <cmath>
#include <stdexcept>
#include <variant>
#include <vector>

#include "base/Dates.h"
#include "db/HeadsWithLines.h"
#include "db/QueryWalk.h"
#include "db/dm/Clients.h"
#include "db/dm/Docs.h"
#include "db/dm/Goods.h"
#include "db/dm/Journals.h"
#include "exchange/makers/familyc/principals/ZqxStorage.h"
#include "model/clients/KlElem.h"
#include "platform/fb/Query.h"
#include "store/records/RecordsDocs.h"

namespace lmw::maker {

namespace zqx_sql {

fb::Query* need(fb::Query* q, const QString& error) {
  if (!q) throw std::runtime_error((QStringLiteral("Ошибка базы данных: ") + error).toStdString());
  return q;
}
QString keyOf(double code) { return QString::number(static_cast<long long>(std::trunc(code))); }

// The data module's client buffer, emptied again whatever happens.
struct ClientBuffer {
  ClientBuffer() { DataModClients().SelectListKlient(2, 1); }
  ~ClientBuffer() { DataModClients().ClearListBufKl(); }
};

}  // namespace zqx_sql

template <>
void ZqxStorageSide<StoreSide::Sql>::LoadGoodsList(const GroupSet& groups, ZqxGoodsList& list) {
  TDmGoods& dm = DataModGoods();
  forEachRow(zqx_sql::need(dm.SelectBazaFromRep(), dm.lastError()), nullptr, [&](const fb::Query& q) {
    const Baz b = TDmGoods::FieldsToBaz(q);
    if (!(b.model() > 1000) || !GroupPasses(groups, b.s())) return;
    list.try_emplace(zqx_sql::keyOf(b.model()), ZqxGoods{b, 0});  // the first row of a code wins
  });
}

template <>
void ZqxStorageSide<StoreSide::Sql>::AddStock(const GroupSet& groups, ZqxGoodsList& list) {
  TDmGoods& dm = DataModGoods();
  forEachRow(zqx_sql::need(dm.SelectBazaFromRepWithCount(-1, {}, true), dm.lastError()), nullptr,
             [&](const fb::Query& q) {
               const Baz b = TDmGoods::FieldsToBaz(q);
               const double kol = TDmGoods::FieldsToBazaKol(q);
               if (!(b.model() > 1000) || !GroupPasses(groups, b.s()) || !(kol > 0.001)) return;
               auto it = list.find(zqx_sql::keyOf(b.model()));
               if (it != list.end()) it->second.OstCount += kol;
             });
}

// Heads and lines of one state of the database.
template <>
void ZqxStorageSide<StoreSide::Sql>::ForEachInvoice(
    TDateTime datb, TDateTime date, const std::function<void(const Naklad_1&, std::span<const Prihod_2>)>& fn) {
  TDmJournals& j = DataModJournals();
  forEachHeadWithLines<Naklad_1>(zqx_sql::need(j.SelectRepNklAll(datb, date), j.lastError()), &TDmDocs::FieldsToZagNkl,
                                 &TDmDocs::SelectNklItemsTrans, fn);
}

template <>
void ZqxStorageSide<StoreSide::Sql>::ForEachClient(const std::function<void(const ZqxClient&)>& fn) {
  zqx_sql::ClientBuffer buffer;
  for (const auto& e : DataModClients().ListBufKl) {
    if (const TKlElemMid* k = std::get_if<TKlElemMid>(&e)) fn({k->Kod, k->Name, k->Adress, k->Inn});
  }
}

}  // namespace lmw::maker
