#pragma once
// Combo boxes of other windows filled with the directory's accounts and own
// organisations (each item carries its code).
class QComboBox;
class QString;

namespace lmw {

void LoadShCombo(QComboBox* Box);
// Nothing is added for a blank filter.
void LoadShComboFilter(QComboBox* Box, const QString& Filter);
void LoadOrgCombo(QComboBox* Box);
// Sorted by the box when "UseSortOrg" is on, each item the UID and the name.
void LoadOrgComboSort(QComboBox* Box);

}  // namespace lmw
