#pragma once
// What the buyers' debt and turnover windows share: a labelled edit or
// combo box on the conditions page, the managers' combo box, and the run
// started by leaving the conditions page.
#include <QString>
#include <cstdint>
#include <functional>

#include <set>

class QComboBox;
class QListWidget;
class QLineEdit;
class QWidget;

class QObject;

namespace lmw::reports {

class TFormRepStandart;
struct RepViews;

QLineEdit* ConditionEdit(RepViews& w, const char* name, const QString& caption, const QString& text);
QComboBox* ConditionCombo(RepViews& w, const char* name, const QString& caption);
// "(все)" (1000), "(нет)" (0) and the managers list; item 0 chosen.
void FillManagerCombo(QComboBox* c);
// "(все)" (1000) and the own organisations with their directory codes.
void FillOrganisations(QComboBox* c);
// The group "Только выбранные типы документов": one checkable item per
// entry of the document-type list with a code above 0 (the code as item
// data), and the codes checked (up to 207).
QListWidget* DocTypeList(RepViews& w);
std::set<int32_t> CheckedDocTypes(const QListWidget* list);
// Leaving the conditions page for another page runs the report.
void RunOnLeavingConditions(TFormRepStandart& w);
void RunOnLeavingConditions(QObject* owner, RepViews& v, const std::function<void()>& run);
// The caption row of an edit (its label beside it) shown or hidden with it.
void ShowCondition(QWidget* edit, bool on);

}  // namespace lmw::reports
