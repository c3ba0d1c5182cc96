/*
 * Appends lookup items to combo boxes of other windows, with each code kept as item data; entries
 * already in a box stay.
 */
#include "clients/ui/KlientCombos.h"

#include <QComboBox>

#include "clients/KlientLookups.h"

namespace lmw {

namespace {
void klientCombosAdd(QComboBox* Box, const CodeItems& items) {
  for (const auto& [text, code] : items) Box->addItem(text, code);
}
}  // namespace

void LoadShCombo(QComboBox* Box) { klientCombosAdd(Box, lmw::LoadShCombo()); }
void LoadShComboFilter(QComboBox* Box, const QString& Filter) { klientCombosAdd(Box, lmw::LoadShComboFilter(Filter)); }
void LoadOrgCombo(QComboBox* Box) { klientCombosAdd(Box, lmw::LoadOrgCombo()); }

void LoadOrgComboSort(QComboBox* Box) {
  bool sorted = false;
  const CodeItems items = lmw::LoadOrgComboSort(sorted);
  klientCombosAdd(Box, items);
  // The lookup only reports that sorting is wanted; the model orders the rows by text, and codes
  // move with them.
  if (sorted) Box->model()->sort(0);
}

}  // namespace lmw
