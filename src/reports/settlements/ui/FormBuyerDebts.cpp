/*
 * Takes the conditions chosen in the buyers' debt windows into their Core report objects and shows
 * the printed result. Work() copies the widget values, installs the progress hook, runs Core and
 * loads the print file when the run returned true. The constructors add the conditions before
 * FormCreate() and hook the tab bar, so leaving the conditions page starts the same run as the
 * button.
 */
#include "reports/settlements/ui/FormBuyerDebts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QShowEvent>

#include "reports/settlements/ui/BuyerUi.h"
#include "reports/settlements/ui/SettleUi.h"

namespace lmw::reports {

TFormRepDolgNk::TFormRepDolgNk(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepDolgNk"));
  setWindowTitle(QStringLiteral("Просроченные долги покупателей"));
  PrintFN = QStringLiteral("repdnk-FormRepDolgNk.txt");
  EdDay = ConditionEdit(*this, "EdDay", QStringLiteral("Кол-во дней отсрочки"), QStringLiteral("0"));
  ComBoxMg = ConditionCombo(*this, "ComBoxMg", QStringLiteral("Менеджер"));
  RunOnLeavingConditions(*this);
  FormCreate();
}

void TFormRepDolgNk::showEvent(QShowEvent* e) {
  TFormRepStandart::showEvent(e);
  // Spontaneous show events come from the window system, as when a minimised window is restored;
  // refilling then would throw away the chosen manager.
  if (!e->spontaneous()) FillManagerCombo(ComBoxMg);
}

void TFormRepDolgNk::Work() {
  TDolgNk& c = *Core;
  c.ComponentName = objectName();
  c.EdDay = EdDay->text();
  // The managers are filled in when the window is shown, so a run before that finds an empty combo
  // box and falls back to 1000, the code of the "(все)" item.
  c.MgObj = ComBoxMg->count() > 0 ? ComBoxMg->currentData().toInt() : 1000;
  c.MgText = ComBoxMg->count() > 0 ? ComBoxMg->currentText() : QStringLiteral("(все)");
  c.progress = SettleProgress(this);
  // After a run that returns false, this method leaves PrintFN and the print page as they were.
  if (!c.Work()) return;
  PrintFN = c.PrintFN;
  LoadPrintFile();
}

TFormRepDolgNk2::TFormRepDolgNk2(QWidget* parent) : TFormRepDolgNk(parent) {
  setObjectName(QStringLiteral("FormRepDolgNk2"));
  setWindowTitle(QStringLiteral("Долги покупателей по накладным"));
  PrintFN = QStringLiteral("repdnk2-FormRepDolgNk2.txt");
  // Replaces the object made by the base class, so that the inherited Work() runs this report
  // through the same pointer.
  Core = std::make_unique<TDolgNk2>();
  // The edit is hidden but not removed, because the inherited Work() still reads its text, which
  // stays at the "0" given by the base constructor.
  ShowCondition(EdDay, false);
}

TFormRepDolgPokup::TFormRepDolgPokup(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepDolgPokup"));
  setWindowTitle(QStringLiteral("Долги покупателей"));
  PrintFN = QStringLiteral("rep_pur-FormRepDolgPokup.txt");
  SetPeriodEndTomorrow();
  ComBoxOrg = ConditionCombo(*this, "ComBoxOrg", QStringLiteral("Организация"));
  ComBoxMg = ConditionCombo(*this, "ComBoxMg", QStringLiteral("Менеджер (продавец)"));
  CLBoxTD = DocTypeList(*this);
  RunOnLeavingConditions(*this);
  FormCreate();
  // Filled once here and not at each show, so the choices survive hiding and showing the window
  // again.
  FillOrganisations(ComBoxOrg);
  FillManagerCombo(ComBoxMg);
}

void TFormRepDolgPokup::Work() {
  TDolgPokup& c = Core;
  c.ComponentName = objectName();
  c.SetTD = CheckedDocTypes(CLBoxTD);
  c.OrgObj = ComBoxOrg->currentData().toInt();
  c.MgObj = ComBoxMg->currentData().toInt();
  c.MgText = ComBoxMg->currentText();
  c.RGValRub = RadioIndex(RGValRub);
  c.progress = SettleProgress(this);
  if (!c.Work()) return;
  PrintFN = c.PrintFN;
  LoadPrintFile();
}

}  // namespace lmw::reports
