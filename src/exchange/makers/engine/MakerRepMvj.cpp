// The money totals of family C's income and expense report on both sides
// of the manufacturer reports' storage: the database's operations through
// the data module; the store keeps none of them.
#include "db/QueryWalk.h"
#include "db/dm/Money.h"
#include "exchange/makers/engine/MakerRepStorage.h"

namespace lmw::maker {

namespace {

std::vector<MakerRepStorage::MoneyTotal> totals(fb::Query* q) {
  std::vector<MakerRepStorage::MoneyTotal> out;
  forEachRow(q, nullptr, [&](const fb::Query& row) {
    out.push_back({row.asInt(QStringLiteral("KOD")), row.asText(QStringLiteral("NAME")),
                   row.asDouble(QStringLiteral("ITSUM"))});
  });
  return out;
}

}  // namespace

template <>
bool MakerRepStorageSide<StoreSide::File>::ReadsMoney() const {
  return false;
}
template <>
std::vector<MakerRepStorage::MoneyTotal> MakerRepStorageSide<StoreSide::File>::GroupMoney(TDateTime, TDateTime,
                                                                                         int32_t) {
  return {};
}
template <>
std::vector<MakerRepStorage::MoneyTotal> MakerRepStorageSide<StoreSide::File>::GroupBalances(TDateTime, int32_t) {
  return {};
}
template <>
double MakerRepStorageSide<StoreSide::File>::GroupTurnover(TDateTime, TDateTime, int32_t) {
  return 0;
}
template <>
double MakerRepStorageSide<StoreSide::File>::Balance(TDateTime, int32_t) {
  return 0;
}

template <>
bool MakerRepStorageSide<StoreSide::Sql>::ReadsMoney() const {
  return true;
}
// A database error gives empty sections and zero totals (the module's rule).
template <>
std::vector<MakerRepStorage::MoneyTotal> MakerRepStorageSide<StoreSide::Sql>::GroupMoney(TDateTime begin,
                                                                                        TDateTime end, int32_t group) {
  return totals(DataModMoney().SelectItogGrMVJ(begin, end, group));
}
template <>
std::vector<MakerRepStorage::MoneyTotal> MakerRepStorageSide<StoreSide::Sql>::GroupBalances(TDateTime end,
                                                                                           int32_t group) {
  return totals(DataModMoney().SelectOstGrMVJ(end, group));
}
template <>
double MakerRepStorageSide<StoreSide::Sql>::GroupTurnover(TDateTime begin, TDateTime end, int32_t group) {
  return DataModMoney().SelectItogOborotGrMVJ(begin, end, group);
}
template <>
double MakerRepStorageSide<StoreSide::Sql>::Balance(TDateTime end, int32_t kod) {
  return DataModMoney().SelectOstMVJ(end, kod);
}

}  // namespace lmw::maker
