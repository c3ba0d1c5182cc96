/*
 * Turns the entries of a named list into combo or check list items that keep the entry's code as
 * item data. The combo fillers share one template and differ in its switches; the code functions
 * read or look up that data, so a choice is known by code, not by row. No filler clears its box:
 * new items follow those already there.
 */
#include "common/ui/fields/NamedListFill.h"

#include <QComboBox>
#include <QListWidget>

namespace lmw {

namespace {

template <class List>
void fill(QComboBox* box, const List& list, const QString& filter, bool skipBlank, bool except, bool trim) {
  const bool blankFilter = filter.trimmed().isEmpty();
  for (const auto& e : list) {
    if (e.Nom() <= 0) continue;
    const QString name = e.Name();
    if (skipBlank && name.trimmed().isEmpty()) continue;
    const bool contains = name.contains(filter);
    // A blank filter stops no name in either mode. With the filter "AB", the name "xABy" stays in
    // the plain mode and is dropped in the except mode; the match is case-sensitive.
    if (!blankFilter && (except ? contains : !contains)) continue;
    box->addItem(trim ? name.trimmed() : name, static_cast<int>(e.Kod()));
  }
}

void addCheck(QListWidget* box, const QString& text, int kod) {
  // Passing the box to the constructor adds the item and makes the box its owner.
  auto* item = new QListWidgetItem(text, box);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(Qt::Unchecked);
  item->setData(Qt::UserRole, kod);
}

}  // namespace

void FillComboGrup(QComboBox* box, const TGrupNameList& list, const QString& filter) {
  fill(box, list, filter, false, false, false);
}
void FillComboGrupTrim(QComboBox* box, const TGrupNameList& list, const QString& filter) {
  fill(box, list, filter, true, false, true);
}
void FillComboGrupExcept(QComboBox* box, const TGrupNameList& list, const QString& filter) {
  fill(box, list, filter, true, true, true);
}
void FillComboGrupLong(QComboBox* box, const TGrupNameLongList& list, const QString& filter) {
  fill(box, list, filter, false, false, false);
}

void FillCheckListGrup(QListWidget* box, const TGrupNameList& list) {
  for (const auto& e : list)
    if (e.Nom() > 0) addCheck(box, e.Name(), e.Kod());
}

void FillCheckListGrupExcept(QListWidget* box, const TGrupNameList& list, const QString& filter) {
  const bool blankFilter = filter.trimmed().isEmpty();
  for (const auto& e : list) {
    const QString name = e.Name();
    if (e.Nom() <= 0 || name.trimmed().isEmpty() || (!blankFilter && name.contains(filter))) continue;
    addCheck(box, name.trimmed(), e.Kod());
  }
}

int32_t GetComboKod(const QComboBox* box) {
  if (box->currentIndex() < 0) return 0;
  return box->currentData().toInt();
}

void SetComboKod(QComboBox* box, int32_t code) {
  if (box->count() == 0) return;
  const int i = box->findData(static_cast<int>(code));
  // An unknown code selects the first item, so GetComboKod then returns that item's code.
  box->setCurrentIndex(i >= 0 ? i : 0);
}

void SetComboText(QComboBox* box, const QString& text) {
  if (box->count() == 0) return;
  // Both sides are trimmed because FillComboGrup and FillComboGrupLong keep a name's outer blanks.
  const QString want = text.trimmed();
  for (int i = 0; i < box->count(); ++i)
    if (box->itemText(i).trimmed() == want) {
      box->setCurrentIndex(i);
      return;
    }
  box->setCurrentIndex(0);
}

int32_t CheckListKod(const QListWidget* box, int row) {
  const QListWidgetItem* it = box->item(row);
  return it ? it->data(Qt::UserRole).toInt() : 0;
}

}  // namespace lmw
