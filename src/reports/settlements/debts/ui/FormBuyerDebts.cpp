/*
 * Each window here gathers report conditions from its controls and hands them to a calculation
 * object, Core. The constructors build the controls on the TFormRepStandart sheet; Work then
 * copies their state into Core, runs it and, when it returns true, takes over its PrintFN and
 * loads that print file for display. A false result leaves the window's PrintFN and the shown text
 * alone. TFormRepDolgNk2 and TFormRepRealizDay reuse the Work of their base window by putting a
 * derived object into Core in their constructors. TFormRepRealizDay also parses its edits as the
 * user leaves them, so its Core holds numbers as well as the texts handed over at the run.
 */
#include "reports/settlements/debts/ui/FormBuyerDebts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QShowEvent>
#include <QVBoxLayout>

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
  // Spontaneous show events come from the window system, for instance on restoring a minimized
  // window. Only a show made by the program fills the managers, so a restore doesn't disturb the
  // user's choice.
  if (!e->spontaneous()) FillManagerCombo(ComBoxMg);
}

void TFormRepDolgNk::Work() {
  TDolgNk& c = *Core;
  c.ComponentName = objectName();
  c.EdDay = EdDay->text();
  // The combo is filled in showEvent, not in the constructor, so it is empty if Work runs before
  // the first show. The fallback 1000 with "(все)" then stands for no choice of manager.
  c.MgObj = ComBoxMg->count() > 0 ? ComBoxMg->currentData().toInt() : 1000;
  c.MgText = ComBoxMg->count() > 0 ? ComBoxMg->currentText() : QStringLiteral("(все)");
  c.progress = SettleProgress(this);
  if (!c.Work()) return;
  PrintFN = c.PrintFN;
  LoadPrintFile();
}

TFormRepDolgNk2::TFormRepDolgNk2(QWidget* parent) : TFormRepDolgNk(parent) {
  setObjectName(QStringLiteral("FormRepDolgNk2"));
  setWindowTitle(QStringLiteral("Долги покупателей по накладным"));
  PrintFN = QStringLiteral("repdnk2-FormRepDolgNk2.txt");
  // The base constructor has already made a TDolgNk; this assignment destroys it. The inherited
  // Work reads Core at each run and so drives the new object without being overridden.
  Core = std::make_unique<TDolgNk2>();
  // Hidden, not removed: the inherited Work still reads EdDay's text, so the edit must go on
  // existing.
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
  // Both lists are filled once, at construction, while TFormRepDolgNk refills its managers at each
  // show made by the program.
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

namespace {

// The box is a child of SheetOptions, which deletes it, so callers keep plain pointers. The name
// goes through QLatin1String and must be plain Latin text; the caption is a QString and may be
// Cyrillic.
QCheckBox* realizBox(TFormRepStandart& w, const char* name, const QString& caption) {
  auto* c = new QCheckBox(caption, w.SheetOptions);
  c->setObjectName(QLatin1String(name));
  w.OptionsBox->addWidget(c);
  return c;
}

// An edit's exit: the parsed value into the field, or the focus back.
template <class T, class Parse>
void exitEdit(QLineEdit* e, T& field, Parse parse) {
  // The text is parsed into a local first because a parser may write its output even when it
  // fails: parseInt leaves 0 there for "12a". Parsing straight into the field would lose its last
  // good value.
  T v{};
  if (parse(e->text(), v))
    field = v;
  else
    e->setFocus();
}

// Blanks around the number are dropped, but the rest must be a whole number: " 10 " gives 10,
// while "", "1.5" and "10 дн" return false and leave v at 0.
bool parseInt(const QString& t, int32_t& v) {
  bool ok = false;
  v = t.trimmed().toInt(&ok);
  return ok;
}

}  // namespace

TFormRepRealiz::TFormRepRealiz(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepRealiz"));
  setWindowTitle(QStringLiteral("Отчет по расчетам с реализаторами"));
  PrintFN = QStringLiteral("r_realiz-FormRepRealiz.txt");
  // The base may leave BSh and LabSh null, hence the checks. The button is disabled as well as
  // hidden, so it can't be triggered by other means.
  if (BSh) {
    BSh->setVisible(false);
    BSh->setEnabled(false);
  }
  if (LabSh) LabSh->setVisible(false);
  CBoxReal = realizBox(*this, "CBoxReal", QStringLiteral("Только накладные на реализацию"));
  CBoxDolg = realizBox(*this, "CBoxDolg", QStringLiteral("Только накладные с долгами"));
  RunOnLeavingConditions(*this);
  FormCreate();
}

void TFormRepRealiz::Work() {
  TRealiz& c = *Core;
  c.ComponentName = objectName();
  c.CBoxReal = CBoxReal->isChecked();
  c.CBoxDolg = CBoxDolg->isChecked();
  // The hook runs after the common conditions are set and before the calculation, so a derived
  // window can add its own without repeating Work.
  handConditions();
  c.progress = SettleProgress(this);
  if (!c.Work()) return;
  PrintFN = c.PrintFN;
  LoadPrintFile();
}

TFormRepRealizDay::TFormRepRealizDay(QWidget* parent) : TFormRepRealiz(parent) {
  setObjectName(QStringLiteral("FormRepRealizDay"));
  setWindowTitle(QStringLiteral("Отчет по реализаторам"));
  PrintFN = QStringLiteral("r_real_d-FormRepRealizDay.txt");
  // This must come before the first use of Day(), which casts Core to TRealizDay without a check.
  // The exit handlers connected below and the last line of this constructor all go through Day().
  Core = std::make_unique<TRealizDay>();
  // Work of the base still reads these two boxes, so they are only put out of the user's reach,
  // not deleted.
  for (QCheckBox* b : {CBoxReal, CBoxDolg}) {
    b->setVisible(false);
    b->setEnabled(false);
  }
  EdMin = ConditionEdit(*this, "EdMin", QStringLiteral("Отсрочка оплаты от"), QStringLiteral("0"));
  EdMax = ConditionEdit(*this, "EdMax", QStringLiteral("до (дней)"), QStringLiteral("10"));
  EdProcInt = ConditionEdit(*this, "EdProcInt", QStringLiteral("Процент оплаты накладной"), QStringLiteral("99"));
  CBoxNacProc = realizBox(*this, "CBoxNacProc", QStringLiteral("% от наценки"));
  EdProc = ConditionEdit(*this, "EdProc", QStringLiteral("Процент"), QStringLiteral("0"));
  // The percent can be edited only while CBoxNacProc is checked; CBoxNacProcClick switches it on
  // each toggle, and this line sets the state that matches the unchecked box.
  EdProc->setEnabled(false);
  connect(EdMin, &QLineEdit::editingFinished, this, &TFormRepRealizDay::EdMinExit);
  connect(EdMax, &QLineEdit::editingFinished, this, &TFormRepRealizDay::EdMaxExit);
  connect(EdProc, &QLineEdit::editingFinished, this, &TFormRepRealizDay::EdProcExit);
  connect(EdProcInt, &QLineEdit::editingFinished, this, &TFormRepRealizDay::EdProcIntExit);
  connect(CBoxNacProc, &QCheckBox::toggled, this, &TFormRepRealizDay::CBoxNacProcClick);
  // editingFinished comes when an edit is left or Enter is pressed, not for its starting text, so
  // the field is set here to agree with the "0" shown in EdProc.
  Day().ProcOfNac = 0;
}

// Day counts go through parseInt and must be whole; the two percents below are read by
// ReadRepNumber.
void TFormRepRealizDay::EdMinExit() { exitEdit(EdMin, Day().MinDay, parseInt); }
void TFormRepRealizDay::EdMaxExit() { exitEdit(EdMax, Day().MaxDay, parseInt); }
void TFormRepRealizDay::EdProcExit() { exitEdit(EdProc, Day().ProcOfNac, ReadRepNumber); }
void TFormRepRealizDay::EdProcIntExit() { exitEdit(EdProcInt, Day().ProcInt, ReadRepNumber); }
void TFormRepRealizDay::CBoxNacProcClick() { EdProc->setEnabled(CBoxNacProc->isChecked()); }

// Hands over the texts as they stand in the edits, even one that failed to parse. The parsed
// numbers are separate fields of the same object, written earlier by the exit handlers.
void TFormRepRealizDay::handConditions() {
  TRealizDay& d = Day();
  d.EdMin = EdMin->text();
  d.EdMax = EdMax->text();
  d.EdProcInt = EdProcInt->text();
  d.EdProc = EdProc->text();
  d.CBoxNacProc = CBoxNacProc->isChecked();
}

TFormRepPurchaser::TFormRepPurchaser(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepPurchaser"));
  setWindowTitle(QStringLiteral("Отчет по расчетам с покупателями"));
  PrintFN = QStringLiteral("rep_pur-FormRepPurchaser.txt");
  if (BSh) {
    BSh->setVisible(false);
    BSh->setEnabled(false);
  }
  if (LabSh) LabSh->setVisible(false);
  CLBoxTD = DocTypeList(*this);
  CBoxZSum = realizBox(*this, "CBoxZSum", QStringLiteral("Закупочная сумма"));
  CBoxNac = realizBox(*this, "CBoxNac", QStringLiteral("Оплаченная наценка"));
  CBoxNacAll = realizBox(*this, "CBoxNacAll", QStringLiteral("Полная наценка"));
  CBoxDolg = realizBox(*this, "CBoxDolg", QStringLiteral("Долг по документу"));
  CBoxDolgIt = realizBox(*this, "CBoxDolgIt", QStringLiteral("Долг по клиентам"));
  CBoxProblem = realizBox(*this, "CBoxProblem", QStringLiteral("Только проблемные док-ты"));
  CBoxNacSale = realizBox(*this, "CBoxNacSale", QStringLiteral("Опл. нац. с учетом скидок"));
  ComBoxOrg = ConditionCombo(*this, "ComBoxOrg", QStringLiteral("Организация"));
  RunOnLeavingConditions(*this);
  FormCreate();
  // The boxes start unchecked whatever the options kept.
  for (QCheckBox* b : {CBoxZSum, CBoxNac, CBoxNacAll, CBoxDolg, CBoxDolgIt, CBoxProblem, CBoxNacSale}) b->setChecked(false);
  // The organisations are filled after the boxes are reset and once per window, so Work can read
  // the current item's code directly.
  FillOrganisations(ComBoxOrg);
}

void TFormRepPurchaser::Work() {
  TPurchaser& c = Core;
  c.ComponentName = objectName();
  c.SetTD = CheckedDocTypes(CLBoxTD);
  c.CBoxZSum = CBoxZSum->isChecked();
  c.CBoxNac = CBoxNac->isChecked();
  c.CBoxNacAll = CBoxNacAll->isChecked();
  c.CBoxDolg = CBoxDolg->isChecked();
  c.CBoxDolgIt = CBoxDolgIt->isChecked();
  c.CBoxProblem = CBoxProblem->isChecked();
  c.CBoxNacSale = CBoxNacSale->isChecked();
  c.OrgObj = ComBoxOrg->currentData().toInt();
  c.progress = SettleProgress(this);
  if (!c.Work()) return;
  PrintFN = c.PrintFN;
  LoadPrintFile();
}

}  // namespace lmw::reports
