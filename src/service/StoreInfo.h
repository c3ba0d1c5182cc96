#pragma once
// Two service reports over the file-mode store: the information about the
// database (record counts of the documents, money, stock and counterparties,
// and the main switches of the system and its accounting policy), and the
// check of the posted documents' lines for amounts that cannot be right,
// which zeroes them and lists each line repaired.
#include <QString>

#include "base/dates/DateTime.h"

namespace lmw {

struct Prihod_2;

// Writes "InfoBD-" + component + ".txt" into the temporary folder under the
// store's read lock; returns its path.
QString WriteInfoBD(const QString& component, TDateTime start);

// Zeroes kol, cen, sum, cz and czg above 1e10 or below 1e-10 (but not 0);
// true when something changed.
bool TestTl(Prihod_2& tl);
// Checks every kind under the store's write lock, the repairs going into
// the store as one set, and writes "DocTest.txt" into the temporary folder;
// returns its path.
QString WriteTestDoc(TDateTime start);

}  // namespace lmw
