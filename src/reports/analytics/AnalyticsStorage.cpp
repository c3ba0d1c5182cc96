/*
 * Answers, for either storage mode, the report calls that mode cannot serve, and picks the side
 * that serves the mode in force. A report's Work() calls analyticsStorage() and then one virtual
 * method; the refusals here show a message and return false, so TRepOLAPRun::Work, for one, stops
 * before it prints. The class template gives these methods no general body, so a side without its
 * own specialization fails to link.
 */
#include "reports/analytics/AnalyticsStorage.h"

#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"

namespace lmw::reports {

namespace {

// The reports over the store's record files only: SQL mode does not keep
// those files current.
bool refuse() {
  ShowMessCode(300);
  return false;
}

}  // namespace

template <>
bool AnalyticsStorageSide<StoreSide::Sql>::Stock(TAnalitOst&) {
  return refuse();
}
template <>
bool AnalyticsStorageSide<StoreSide::Sql>::Profitability(TRepOLAPRun&) {
  return refuse();
}
template <>
bool AnalyticsStorageSide<StoreSide::Sql>::LoadMonth(TRepOLAPA&) {
  return refuse();
}
template <>
bool AnalyticsStorageSide<StoreSide::Sql>::CollectSales(TRepSaleOrevand&) {
  return refuse();
}
template <>
bool AnalyticsStorageSide<StoreSide::Sql>::Delivery(TRepDelivery&) {
  return refuse();
}
template <>
bool AnalyticsStorageSide<StoreSide::Sql>::MeraInflation(TMeraInflation&) {
  return refuse();
}

// The refusal the other way round: these read the database, so the file mode is the one turned
// away.
template <>
bool AnalyticsStorageSide<StoreSide::File>::Suppliers(TRepPstPlanFakt&) {
  return refuse();
}
template <>
bool AnalyticsStorageSide<StoreSide::File>::SupplierPayments(TRepPstPlanFakt&) {
  return refuse();
}

// The single analyses of the database.
template <>
bool AnalyticsStorageSide<StoreSide::File>::GroupPL2(TRepGroupPL2&) {
  return refuse();
}
template <>
bool AnalyticsStorageSide<StoreSide::File>::StoreInfoValue(int, const QString&, double) {
  return refuse();
}
template <>
bool AnalyticsStorageSide<StoreSide::File>::GroupTags(int, QStringList&) {
  return refuse();
}
template <>
bool AnalyticsStorageSide<StoreSide::File>::PstOst(TRepPstOst&, bool) {
  return refuse();
}
template <>
bool AnalyticsStorageSide<StoreSide::File>::LoadDaysM(std::vector<TRecDaysM>&) {
  return refuse();
}
template <>
bool AnalyticsStorageSide<StoreSide::File>::UpdateDaysM(const TRecDaysM&) {
  return refuse();
}
template <>
bool AnalyticsStorageSide<StoreSide::File>::DeleteDaysM(const TRecDaysM&) {
  return refuse();
}
template <>
bool AnalyticsStorageSide<StoreSide::File>::NextUniverID(int32_t&) {
  // id keeps the caller's value, so the result must be checked before it is used.
  return refuse();
}
template <>
bool AnalyticsStorageSide<StoreSide::File>::GroupNotes(QStringList&) {
  return false;  // the journal refused already
}
template <>
bool AnalyticsStorageSide<StoreSide::File>::RebuildStatSale() {
  return refuse();
}
template <>
bool AnalyticsStorageSide<StoreSide::File>::ApproxVat(TRepNds&) {
  return refuse();
}

AnalyticsStorage& analyticsStorage() {
  // Both sides are made at the first call, whatever the mode, and live until the program ends, so
  // the returned reference stays valid.
  static AnalyticsStorageSide<StoreSide::File> fileOne;
  static AnalyticsStorageSide<StoreSide::Sql> sqlOne;
  // The two sides are unrelated types, so one branch is cast to the base to give the conditional a
  // common type.
  return globals().FlagSQL ? static_cast<AnalyticsStorage&>(sqlOne) : fileOne;
}

}  // namespace lmw::reports
