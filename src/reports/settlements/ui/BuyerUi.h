#pragma once
// What the buyers' debt and turnover windows share: a labelled edit or
// combo box on the conditions page, the managers' combo box, and the run
// started by leaving the conditions page.
#include <QString>

class QComboBox;
class QLineEdit;
class QWidget;

namespace lmw::reports {

class TFormRepStandart;

QLineEdit* ConditionEdit(TFormRepStandart& w, const char* name, const QString& caption, const QString& text);
QComboBox* ConditionCombo(TFormRepStandart& w, const char* name, const QString& caption);
// "(все)" (1000), "(нет)" (0) and the managers list; item 0 chosen.
void FillManagerCombo(QComboBox* c);
// "(все)" (1000) and the own organisations with their directory codes.
void FillOrganisations(QComboBox* c);
// Leaving the conditions page for another page runs the report.
void RunOnLeavingConditions(TFormRepStandart& w);
// The caption row of an edit (its label beside it) shown or hidden with it.
void ShowCondition(QWidget* edit, bool on);

}  // namespace lmw::reports
