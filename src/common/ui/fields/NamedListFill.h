#pragma once
// Combo and check lists filled from a named list, each item carrying its code.
#include <QString>
#include <cstdint>

#include "store/NamedLists.h"

class QComboBox;
class QListWidget;

namespace lmw {

void FillComboGrup(QComboBox* box, const TGrupNameList& list, const QString& filter);
void FillComboGrupTrim(QComboBox* box, const TGrupNameList& list, const QString& filter);
void FillComboGrupExcept(QComboBox* box, const TGrupNameList& list, const QString& filter);
void FillComboGrupLong(QComboBox* box, const TGrupNameLongList& list, const QString& filter);
void FillCheckListGrup(QListWidget* box, const TGrupNameList& list);
void FillCheckListGrupExcept(QListWidget* box, const TGrupNameList& list, const QString& filter);
// The code of the selected item, 0 when none is selected.
int32_t GetComboKod(const QComboBox* box);
void SetComboKod(QComboBox* box, int32_t code);
void SetComboText(QComboBox* box, const QString& text);
// The code an item of a filled check list carries.
int32_t CheckListKod(const QListWidget* box, int row);

}  // namespace lmw
