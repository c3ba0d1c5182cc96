// The SQL side of the sales-force exchanges: the data module's goods,
// client, invoice, money and movement queries.
#include <stdexcept>
#include <variant>

#include "base/Dates.h"
#include "clients/ClientStorage.h"
#include "db/QueryWalk.h"
#include "db/docs/DocLinesAhead.h"
#include "db/dm/Clients.h"
#include "db/dm/Docs.h"
#include "db/dm/Goods.h"
#include "db/dm/Journals.h"
#include "db/dm/Money.h"
#include "db/dm/Reports.h"
#include "exchange/salesforce/shared/SalesForceStorage.h"
#include "exchange/salesforce/shared/SfaSkeleton.h"
#include "model/clients/KlElem.h"
#include "service/InitBaz.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/records/RecordsMoney.h"

namespace lmw::sfa {

namespace {

// The data module gives no query after a database error (it has kept the
// error): the run ends with it rather than writing files without rows.
fb::Query* need(fb::Query* q) {
  if (!q)
    throw std::runtime_error((QStringLiteral("Ошибка базы данных: ") + DataModReports().lastError()).toStdString());
  return q;
}

}  // namespace

template <>
void SalesForceStorageSide<StoreSide::Sql>::GoodsNewestFirst(const std::function<void(const Baz&)>& fn) {
  std::vector<Baz> rows;
  forEachRow(need(DataModGoods().SelectBazaFromRep()), nullptr,
             [&](const fb::Query& q) { rows.push_back(TDmGoods::FieldsToBaz(q)); });
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) fn(*it);
}

template <>
void SalesForceStorageSide<StoreSide::Sql>::StockOn(const std::vector<int32_t>& accounts,
                                                    const std::function<void(const Baz&, size_t, double)>& fn) {
  for (size_t i = 0; i < accounts.size(); ++i)
    forEachRow(need(DataModGoods().SelectBazaFromRepWithCountOneSh(accounts[i], true)), nullptr,
               [&](const fb::Query& q) { fn(TDmGoods::FieldsToBaz(q), i, TDmGoods::FieldsToBazaKol(q)); });
}

template <>
bool SalesForceStorageSide<StoreSide::Sql>::StockOfBlocks(const std::vector<int32_t>&, const std::vector<int32_t>&,
                                                          const std::function<void(size_t, const double*)>&) {
  return false;
}

template <>
void SalesForceStorageSide<StoreSide::Sql>::Clients(const std::function<void(const SfaClient&)>& fn) {
  TDmClients& dm = DataModClients();
  dm.SelectListKlient(2, 1);
  struct Clear {
    TDmClients& dm;
    ~Clear() { dm.ClearListBufKl(); }
  } clear{dm};
  for (const auto& v : dm.ListBufKl) {
    const TKlElemMid* k = std::get_if<TKlElemMid>(&v);
    if (!k || k->Kod <= 1000) continue;
    fn(SfaClient{k->Kod, k->Gr, k->Name, k->Adress, k->Inn});
  }
}

template <>
void SalesForceStorageSide<StoreSide::Sql>::SaleInvoices(
    const std::function<void(const Naklad_1&, const std::vector<Prihod_2>&)>& fn) {
  std::vector<std::pair<Naklad_1, int32_t>> heads;
  forEachRow(need(DataModJournals().SelectRepNklAll()), nullptr,
             [&](const fb::Query& q) { heads.emplace_back(TDmDocs::FieldsToZagNkl(q), TDmDocs::FieldsToNklID(q)); });
  // The lines a window of neighbouring invoices in a statement, not one an
  // invoice.
  std::vector<int32_t> ids;
  for (const auto& head : heads) ids.push_back(head.second);
  DocLinesAhead ahead = invoiceLinesAhead(ids, need);
  std::vector<Prihod_2> lines;
  for (const auto& [z, id] : heads) {
    ahead.Lines(id, lines);
    fn(z, lines);
  }
}

template <>
void SalesForceStorageSide<StoreSide::Sql>::Payments(const std::function<void(const TAccountRec&)>& fn) {
  forEachRow(need(DataModReports().SelectRepBalansAllNoBuf()), nullptr, [&](const fb::Query& q) {
    TAccountRec r;
    TDmMoney::FieldsToBalans(q, r);
    fn(r);
  });
}

template <>
QString SalesForceStorageSide<StoreSide::Sql>::GroupTag1(int32_t group) {
  return clientStorage().klTag(1, group);
}

template <>
void SalesForceStorageSide<StoreSide::Sql>::StockMoves(int32_t Sh, TDateTime Before,
                                                       const std::function<void(const SfaMove&)>& fn) {
  OpenInitBaz(0);
  struct Close {
    ~Close() { CloseInitBaz(); }
  } close;
  if (TInitBazCollect* init = CurInitBaz())
    for (int i = 0; i < init->Count(); ++i) {
      Baz b;
      init->InitBzRec(i, b);
      double kol = 0, sumZ = 0, sumU = 0;
      init->ReadRecKolSum(b, Sh, init->GetID(i), kol, sumZ, sumU);
      fn(SfaMove{int32_t(b.model()), int32_t(b.s()), 0, kol, sumZ});
    }
  TDmReports& dm = DataModReports();
  forEachRow(need(dm.SelectRepPrhForMoveNoBuf(-1, Sh, -1, -1, TDataModCore::TGrSet{})), nullptr,
             [&](const fb::Query& q) {
               const TDateTime T = HeadDate(TDmDocs::FieldsToZagPrh(q));
               const Prihod_2 t = TDmDocs::FieldsToRecTlDadez(q);
               if (T < Before) fn(SfaMove{int32_t(t.nn()), int32_t(t.s()), T, t.kol(), t.kol() * t.cz()});
             });
  forEachRow(need(dm.SelectRepVnkForMoveNoBuf()), nullptr, [&](const fb::Query& q) {
    const Vdok_1 z = TDmDocs::FieldsToZagVnk(q);
    if ((z.hi() == Sh) == (z.hp() == Sh)) return;  // neither or both: no move on the account
    const TDateTime T = HeadDate(z);
    const Prihod_2 t = TDmDocs::FieldsToRecTlDadez(q);
    const double sign = z.hi() == Sh ? -1 : 1;
    if (T < Before) fn(SfaMove{int32_t(t.nn()), int32_t(t.s()), T, sign * t.kol(), sign * t.kol() * t.cz()});
  });
  forEachRow(need(dm.SelectRepNklForMoveDadezNoBuf(-1, Sh, -1, -1, TDataModCore::TGrSet{})), nullptr,
             [&](const fb::Query& q) {
               const TDateTime T = HeadDate(TDmDocs::FieldsToZagNklDadez(q));
               const Prihod_2 t = TDmDocs::FieldsToRecTlDadez(q);
               if (T < Before) fn(SfaMove{int32_t(t.nn()), int32_t(t.s()), T, -t.kol(), -t.kol() * t.czg()});
             });
}

}  // namespace lmw::sfa
