#pragma once
// Pieces of the invoice register's handheld exports that the registers'
// storage sides (RegisterStorage.cpp) share with the exports
// (ListNkExports.cpp).
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "clients/KlCondOnce.h"
#include "model/reports/RecReport.h"

namespace lmw {
struct Naklad_1;
struct Prihod_2;
}  // namespace lmw

namespace lmw::fb {
class Query;
}

namespace lmw::reports::nkrows {

// Whether a buyer passes one of the 25 conditions (0 is no condition), each
// condition asked once a buyer a run: the walks ask it of every invoice.
class GroupsPass {
 public:
  explicit GroupsPass(const std::array<int32_t, 25>& grk);
  bool operator()(int32_t kod) const;

 private:
  std::vector<KlCondOnce> groups_;
};
// An export row of an invoice's header.
TRecReport rowOf(const Naklad_1& h);
// The row with the invoice's totals of the database's current record (the
// purchase sum with the right to see it).
TRecReport rowWithTotals(const Naklad_1& h, const fb::Query& q, bool r31);
// Each invoice header of a query of the database, the query open on its
// record; the query is closed after, and an error ends the walk, logged
// under `what`.
void forEachInvoice(fb::Query* q, const char* what, const std::function<void(const Naklad_1&)>& each);
// Adds a line's sums to its row (the purchase sum with the right to see it).
void addLineSums(TRecReport& r, const Prihod_2& t, bool r31);
// The debt-list lines of the buyers' opening debts kept by the database.
void openingDebts(QStringList& lines, const std::array<int32_t, 25>& grk);

}  // namespace lmw::reports::nkrows
