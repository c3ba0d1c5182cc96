#pragma once
// What the discount-card window shows of the local journals: the card-sale
// journal of a period with its filters and the buyers' rating, and the
// sales-line log of a period; their cell texts and colours.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/exchange/RecDocHub.h"

namespace lmw::web {

// The journal view's conditions.
struct TJournalFilter {
  TDateTime from = 0, to = 0;  // from ≤ dat < to
  QString name;                // contained in the goods name ignoring case; empty: any
  bool byCard = false;         // the card edit was not empty
  int32_t card = 0;            // its number (0 when it is not one)
  QString shops;               // ";" + the ticked codes joined by ";" + ";", empty: any
};

struct TJournalView {
  std::vector<TDisSaleElem> rows;    // by date, shop, card
  std::vector<TDisSaleElem> rating;  // one per card: by sum, count descending, card ascending
  QStringList shops;                 // every shop of the file, sorted (when asked)
  int32_t MaxID = 0;                 // the greatest ID of the file
};

// Reads the journal under the store's read lock (made empty under the write
// lock when missing). A rating item's SumSale is the total of its sales'
// discounts by the journal's rule.
TJournalView LoadJournalView(const TJournalFilter& f, bool withShops);

// "#.##": at most two decimals, no trailing zeros, nothing before the point
// for less than one, nothing at all for zero.
QString FmtHash2(double v);

// Cell texts of the journal grid (10 columns) and of the rating (5); row is
// the item's index.
QString JournalCell(const TDisSaleElem& e, int col, int row);
QString RatingCell(const TDisSaleElem& e, int col, int row);
// The background of an unsent journal row ($00C1B6FF as RGB), 0 for the
// window colour.
uint32_t JournalRowColor(const TDisSaleElem& e);

// The sales-line log of [from, to) by its write time, under the read lock
// (made empty when missing).
std::vector<TNklLogElem> LoadLogView(TDateTime from, TDateTime to);
QString LogCell(const TNklLogElem& e, int col, int row);

// The date and time text of the grids.
QString DateTimeText(TDateTime t);

}  // namespace lmw::web
