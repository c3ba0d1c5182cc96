#pragma once
// What the register windows of receipts, transfers, revaluation and
// acceptance acts share: leaving the conditions page runs the register, the
// first cell of the grid's current row read as a document number, the
// progress window of a run.
#include <QString>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLayout;
class QRadioButton;
class QTableWidget;
class QWidget;

namespace lmw::reports {

class TFormRepStandart;

// Leaving the conditions page for another page runs the window's run button.
void RunOnLeavingConditions(TFormRepStandart* w);
// The number of the current row's first cell; false when the cell holds no
// number (the header or the totals row) or there is no current row.
bool CurrentDocNumber(const QTableWidget* grid, int& n);
// A progress callback over a progress window owned by parent: (stage,
// percent), a percent below 0 hides it.
std::function<void(int, int)> ProgressOf(QWidget* parent);
// The two items of the base's sums choice, "суммы в рублях" chosen.
void AddSumsChoice(QGroupBox* box, QRadioButton*& rub, QRadioButton*& val);
// "Показать документ" (Ctrl+V) in the grid's popup menu.
QAction* AddShowDocumentAction(QTableWidget* grid, QWidget* owner);
// A named check box added to a layout.
QCheckBox* AddCheck(QWidget* parent, QLayout* into, const char* name, const QString& caption, bool on = false);
// "Только выбранный тип документов" and its list: the box enables the list;
// the first time it is ticked the list gets the document types in use and
// the first is chosen.
void DocTypesOnlyClick(QCheckBox* box, QComboBox* list, bool& filled);
// The same for the own organisations.
void OrgsOnlyClick(QCheckBox* box, QComboBox* list, bool& filled);

}  // namespace lmw::reports
