#pragma once
// The journal of goods that must be sold by a date (table DAYSM): each
// entry with the stock, the sales of the last 30 days and the purchase
// price the database gives for its goods. The database only.
#include <QString>
#include <QStringList>
#include <vector>

#include "model/reports/sales/RecPlanFakt.h"

namespace lmw::reports {

class TDaysMJournal {
 public:
  static constexpr int ColCount = 12;
  static QString Heading(int col);
  static int Width(int col);
  // The text of a cell (row: the entry's place in the journal, from 0).
  static QString CellText(const TRecDaysM& r, int row, int col);
  // The journal's order: cluster, goods name (bytes of the text), date
  // added; an equal entry goes before the ones it equals.
  static bool Less(const TRecDaysM& a, const TRecDaysM& b);

  std::vector<TRecDaysM> Rows;
  // "Обновить": the entries anew (false: refused in this storage mode).
  bool Load();
  void Insert(const TRecDaysM& r);
  // A new entry: the next id of the generator, today's dates.
  bool NewEntry(TRecDaysM& r);
  bool Store(const TRecDaysM& r);
  bool Remove(const TRecDaysM& r);
  // The notes offered: the second classification code of the client groups.
  static QStringList NoteSuggestions();
};

}  // namespace lmw::reports
