// The SQL side of the manufacturer reports' storage: the data module's
// report queries and mappers.
#include <stdexcept>

#include "base/Dates.h"
#include "clients/KlientDir.h"
#include "db/QueryWalk.h"
#include "db/dm/Docs.h"
#include "db/dm/Goods.h"
#include "db/dm/Reports.h"
#include "exchange/makers/engine/MakerDocLines.h"
#include "exchange/makers/engine/MakerRepStorage.h"
#include "exchange/makers/engine/StockDays.h"
#include "model/clients/KlElem.h"
#include "model/goods/BzListRec.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"

namespace lmw::maker {

namespace {

// The data module gives no query after a database error (it has kept the
// error): the run ends with it rather than writing a set without rows.
fb::Query* need(fb::Query* q) {
  if (!q)
    throw std::runtime_error(
        (QStringLiteral("Ошибка базы данных: ") + DataModReports().lastError()).toStdString());
  return q;
}

}  // namespace

// Each row is mapped and handed on while the query is being walked, so a caller that needs a card
// after the call must copy it.
template <>
void MakerRepStorageSide<StoreSide::Sql>::Goods(const std::function<void(const Baz&)>& fn) {
  forEachRow(need(DataModGoods().SelectBazaFromRep()), nullptr, [&](const fb::Query& q) { fn(TDmGoods::FieldsToBaz(q)); });
}

// The list is filled in full before fn gets its first card. The file side instead lets a later
// card overwrite an earlier one of the same code.
template <>
void MakerRepStorageSide<StoreSide::Sql>::NewestCards(const std::function<void(const QString&, const Baz&)>& fn) {
  TDmGoods::TBzListRecs cards;
  DataModGoods().SelectBazaUnicWithDopGr(cards, false);
  for (const auto& [code, rec] : cards) fn(code, rec.BzRec);
}

template <>
void MakerRepStorageSide<StoreSide::Sql>::Clients(const std::function<void(const Pk&, int)>& fn) {
  // Codes and channels come from the directory's buffer and the card itself from AttrKS; an entry
  // for which As gives null is passed over.
  TKlientDir& d = KlientDir();
  for (int i = 0; i < d.StGBufKl.Count(); ++i) {
    const TKlElemOpt* k = d.StGBufKl.As<TKlElemOpt>(i);
    if (k) fn(d.AttrKS(k->Kod), k->CodeChan);
  }
}

template <>
void MakerRepStorageSide<StoreSide::Sql>::OpeningBalances(StockDays& days) {
  days.AddOpeningBalances();  // the collection answers from the database
}

// Goes back to the base class's line walk, which calls ForEachStockLine below and gives each line
// to days.AddLine.
template <>
void MakerRepStorageSide<StoreSide::Sql>::StockDocuments(const MakerRun& run, StockDays& days) {
  MakerRepStorage::StockDocuments(run, days);
}

// The receipts are walked to the end before the sales query is opened, so an error there throws
// when fn has already had the receipts. The queries are not given the run's date; it is tested
// here, strictly: for a run of 10 March a document of 9 March counts, one of 10 March does not.
template <>
void MakerRepStorageSide<StoreSide::Sql>::ForEachStockLine(
    const MakerRun& run, const std::function<void(TDateTime, const Prihod_2&, int)>& fn) {
  TDmReports& dm = DataModReports();
  forEachRow(need(dm.SelectRepPrhForMoveNoBuf(-1, -1, -1, -1, {})), nullptr, [&](const fb::Query& q) {
    const TDateTime T = DocDate(TDmDocs::FieldsToZagPrh(q));
    if (T < run.date) fn(T, TDmDocs::FieldsToRecTlDadez(q), +1);
  });
  forEachRow(need(dm.SelectRepNklForMoveDadezNoBuf(-1, -1, -1, -1, {})), nullptr, [&](const fb::Query& q) {
    const TDateTime T = DocDate(TDmDocs::FieldsToZagNklDadez(q));
    if (T < run.date) fn(T, TDmDocs::FieldsToRecTlDadez(q), -1);
  });
}

// The lines with their headers read once, in xml/XmlDocsSql.cpp.
template <>
void MakerRepStorageSide<StoreSide::Sql>::ForEachSaleLine(MakerRun& run, const QString& notKl, const DocLineFn& fn) {
  QString skip = notKl.trimmed();
  // Framing both the list and the code keeps a short code from matching inside a longer one:
  // "12;45" becomes ";12;45;", which contains ";45;" but not ";4;". A blank list leaves every
  // client in.
  if (!skip.isEmpty()) skip = QLatin1Char(';') + skip + QLatin1Char(';');
  ForEachSaleHead(run, [&](TDateTime T, const Naklad_1& z, const Prihod_2& t) {
    if (!skip.isEmpty() && skip.contains(QLatin1Char(';') + QString::number(z.kod()) + QLatin1Char(';'))) return;
    fn(T, z.n(), z.kod(), t);
  });
}

template <>
void MakerRepStorageSide<StoreSide::Sql>::ForEachReceiptLine(MakerRun& run, const DocLineFn& fn) {
  ForEachReceiptHead(run, [&](TDateTime T, const Prihod_1& z, const Prihod_2& t) { fn(T, z.n(), z.k_p(), t); });
}

}  // namespace lmw::maker
