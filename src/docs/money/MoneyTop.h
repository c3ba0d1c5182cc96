#pragma once
// The typical money operations of "atopn.top" in the forms folder. A
// template's place in the file is its identity: the list keeps each
// template's position, so the template at position 0, whose number cannot be
// negated, is marked deleted with the number -1 and restored by its position.
#include <QString>
#include <vector>

#include "store/records/RecordsTop.h"

namespace lmw::money {

// A template with its place in the file (the list item of both windows).
struct TTopItem {
  TTopRec rec;
  qint64 pos = 0;
  bool deleted() const { return rec.n() < 0; }
};

// The default template of a new file and of "Добавить".
TTopRec DefaultTopRec(qint64 pos);
// Loads the templates ordered by name (deleted ones skipped), creating the
// file (from "acctop.top" when that exists, else with the default template)
// when it is missing: under the exclusive lock with exclusive, else the
// shared one and the creation under the exclusive lock.
std::vector<TTopItem> LoadTops(bool exclusive);
// Writes a template back at its position.
void WriteTop(const TTopItem& e);
// Appends a new default template and returns it.
TTopItem AddTop();
// Toggles the deletion mark and writes the template back.
void ToggleDeleteTop(TTopItem& e);
// Inserts by name: before an equal name.
void InsertTopSorted(std::vector<TTopItem>& list, TTopItem e);

}  // namespace lmw::money
