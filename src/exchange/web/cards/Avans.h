#pragma once
// The prepayment orders of a shop: their five statuses with texts and
// colours, the journal's default period, the list of a period, the storing
// of one order, the grid's texts and the values of the printed order
// document and lists.
#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/docs/TrustElem.h"

class QDate;

namespace lmw::web {

// The statuses in code order; each a single bit.
inline constexpr std::array<int32_t, 5> kAvansStatuses{1, 2, 4, 8, 16};
QString AvansStatusText(int32_t code);  // empty for any other code
uint32_t AvansStatusColor(int32_t code);  // RGB, 0 for the window colour

// The journal's period from today: this month after the 9th, else the
// previous and this month.
void AvansDefaultPeriod(const QDate& today, QDate& from, QDate& to);

// The orders of a period that are stored (Ind ≥ 0), not deleted, with a
// status of the set and, unless shop is empty, of that shop; by date, then
// position. False when the database did not answer; a store error raises.
bool LoadAvansList(TDateTime from, TDateTime to, const std::vector<int32_t>& statuses, const QString& shop,
                   std::vector<TAvansElem>& out);
// Stores the order as the current operator's, stamped now: its Ind is its
// position afterwards. False when the database refused it.
bool StoreAvans(TRecAvans& rec);

// The journal file made empty when the data folder lacks it (under the
// store's write lock); nothing where the orders live in the database.
void EnsureAvansFile();

// The grid's cells (9 columns); row is the item's index.
QString AvansCell(const TAvansElem& e, int col, int row);

// The prepayment in words: the roubles in words, then the kopecks.
QString SumAvansSlovo(double sum);
// The value of an order document's variable ("Ind", …, "SumAvansSlovo",
// "OrgName", "OrgAdresTel"); empty for any other name.
QVariant AvansDocValue(const TRecAvans& r, const QString& var);

}  // namespace lmw::web
