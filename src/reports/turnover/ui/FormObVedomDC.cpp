/*
 * Builds the windows of the turnover statements with prices. Each constructor passes its own
 * calculating core to the base window, adds or hides controls, and finishes with finishCreate,
 * which has to see the complete set of controls. Before a run take() copies the controls into the
 * core behind Ved, the inherited part first and the window's own part after it. The casts of Ved
 * hold only because each constructor supplies the matching core type.
 */
#include "reports/turnover/ui/FormObVedomDC.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "reports/turnover/ui/FormObVedomSek.h"

namespace lmw::reports {

namespace {

void showClient(TFormRepStandart* w, const QString& caption) {
  if (w->BKl) {
    w->BKl->setVisible(true);
    w->BKl->setText(caption);
  }
  if (w->LabKl) w->LabKl->setVisible(true);
}

}  // namespace

// Only the public constructor calls finishCreate. Windows derived from this one go through the
// protected constructor and call it themselves, after their own controls are in place.
TFormRepObVedomDivCenDivSek::TFormRepObVedomDivCenDivSek(QWidget* parent)
    : TFormRepObVedomDivCenDivSek(parent, std::make_unique<TObVedomDivCenDivSek>(),
                                  QStringLiteral("FormRepObVedomDivCenDivSek"),
                                  QStringLiteral("Оборотно-сальдовая ведомость с ценами по секциям")) {
  finishCreate();
}

TFormRepObVedomDivCenDivSek::TFormRepObVedomDivCenDivSek(QWidget* parent, std::unique_ptr<TObVedomDivCenDivSek> core,
                                                         const QString& name, const QString& caption)
    : TFormRepObVedomDivCen(parent, std::move(core), name, caption, false) {
  // Ticked before finishCreate, so this is a default that a remembered state may replace.
  CBoxZC->setChecked(true);
  if (BKl) BKl->setVisible(false);
  if (LabKl) LabKl->setVisible(false);
  EdSek = ObAddSectionEdit(SheetOptions, OptionsBox, "EdSek", QStringLiteral("Только секция номер"), &Label3);
  CBoxPrintCode = ObAddBox(SheetOptions, OptionsBox, "CBoxPrintCode", QStringLiteral("Показывать коды товаров"));
  CBoxFullName = ObAddBox(SheetOptions, OptionsBox, "CBoxFullName", QStringLiteral("Полные наименования товаров"));
}

// Raises the edit's own signal, so code gets the same check as an operator leaving the field: "12"
// stays, "12a" is cleared.
void TFormRepObVedomDivCenDivSek::EdSekExit() { emit EdSek->editingFinished(); }

void TFormRepObVedomDivCenDivSek::take() {
  TFormRepObVedomDivCen::take();
  sek().CBoxFullName = CBoxFullName->isChecked();
  sek().CBoxPrintCode = CBoxPrintCode->isChecked();
  sek().EdSek = EdSek->text();
}

TFormRVed02::TFormRVed02(QWidget* parent)
    : TFormRepObVedomDivCenDivSek(parent, std::make_unique<TRVed02>(), QStringLiteral("FormRVed02"),
                                  QStringLiteral("Ведомость остатков товаров")) {
  // These boxes are hidden and not deleted, because the inherited take() goes on reading
  // CBoxPrintCode.
  for (QCheckBox* c : {CBoxZC, CBoxRC, CBoxDopKol, CBoxPrintCode}) c->setVisible(false);
  EdSekDel = ObAddSectionEdit(SheetOptions, OptionsBox, "EdSekDel", QStringLiteral("Кроме секции номер"), &Label4);
  ObHideGridPage(this);
  finishCreate();
  // The hidden switches keep their opening state whatever was stored.
  CBoxZC->setChecked(true);
  CBoxRC->setChecked(false);
}

void TFormRVed02::EdSekDelExit() { emit EdSekDel->editingFinished(); }

void TFormRVed02::take() {
  TFormRepObVedomDivCenDivSek::take();
  // The fixed values must follow the inherited take(), which has just written the state of the
  // hidden CBoxPrintCode into the core.
  Ved->CBoxZC = true;
  Ved->CBoxRC = Ved->CBoxDopKol = false;
  sek().CBoxPrintCode = false;
  static_cast<TRVed02&>(*Ved).EdSekDel = EdSekDel->text();
}

TFormRepMovRez::TFormRepMovRez(QWidget* parent)
    : TFormRepObVedomDivCenDivSek(parent, std::make_unique<TRepMovRez>(), QStringLiteral("FormRepMovRez"),
                                  QStringLiteral("Отчет по витрине")) {
  for (QCheckBox* c : {CBoxZC, CBoxRC, CBoxDopKol}) c->setVisible(false);
  CBoxNulSkl = ObAddBox(SheetOptions, OptionsBox, "CBoxNulSkl", QStringLiteral("Только \"есть на складе нет на витрине\""));
  CBoxNulRez = ObAddBox(SheetOptions, OptionsBox, "CBoxNulRez", QStringLiteral("Только \"есть на витрине нет на складе\""));
  finishCreate();
  // The parent constructor ticked CBoxZC and finishCreate may have restored either box, so both
  // are cleared last.
  CBoxZC->setChecked(false);
  CBoxRC->setChecked(false);
}

void TFormRepMovRez::take() {
  TFormRepObVedomDivCenDivSek::take();
  // Set after the inherited copy, so the hidden boxes have no say in this report.
  Ved->CBoxZC = Ved->CBoxRC = Ved->CBoxDopKol = false;
  auto& v = static_cast<TRepMovRez&>(*Ved);
  v.CBoxNulSkl = CBoxNulSkl->isChecked();
  v.CBoxNulRez = CBoxNulRez->isChecked();
}

TFormRepObVedomDivCenSelPst::TFormRepObVedomDivCenSelPst(QWidget* parent)
    : TFormRepObVedomDivCen(parent, std::make_unique<TObVedomDivCenSelPst>(),
                            QStringLiteral("FormRepObVedomDivCenSelPst"),
                            QStringLiteral("Оборотно-сальдовая ведомость по товарам выбранного поставщика с ценами"),
                            false) {
  CBoxZC->setChecked(true);
  showClient(this, QStringLiteral("Клиент"));
  Label3 = new QLabel(QStringLiteral("Валютный курс"), SheetOptions);
  EdVK = new QLineEdit(SheetOptions);
  EdVK->setObjectName(QStringLiteral("EdVK"));
  OptionsBox->addWidget(Label3);
  OptionsBox->addWidget(EdVK);
  // VK takes what RateOf returns in either case; a text it refuses is also wiped from the edit.
  connect(EdVK, &QLineEdit::editingFinished, this, [this] {
    bool ok = false;
    VK = TObVedomDivCenSelPst::RateOf(EdVK->text(), &ok);
    if (!ok) EdVK->clear();
  });
  ObHideGridPage(this);
  // A rate restored into the edit is shown but not in use until the edit
  // is left.
  finishCreate();
}

void TFormRepObVedomDivCenSelPst::EdVKExit() { emit EdVK->editingFinished(); }

void TFormRepObVedomDivCenSelPst::take() {
  TFormRepObVedomDivCen::take();
  // The rate comes from the member and not from the edit. Code that fills EdVK with setText must
  // call EdVKExit before the run, since setText does not raise editingFinished.
  static_cast<TObVedomDivCenSelPst&>(*Ved).VK = VK;
}

TFormRepOstPst::TFormRepOstPst(QWidget* parent)
    : TFormRepObVedomDivCen(parent, std::make_unique<TRepOstPst>(), QStringLiteral("FormRepOstPst"),
                            QStringLiteral("Остатки по поставщику"), false) {
  // This report offers no choice on these switches; the boxes stay alive for the base window,
  // which owns them.
  for (QCheckBox* c : {CBoxZC, CBoxRC, CBoxDopKol}) c->setVisible(false);
  showClient(this, QStringLiteral("Поставщик"));
  ObHideGridPage(this);
  finishCreate();
}

TFormRepObVedomKl::TFormRepObVedomKl(QWidget* parent)
    : TFormRepObVedomDivCen(parent, std::make_unique<TObVedomKl>(), QStringLiteral("FormRepObVedomKl"),
                            QStringLiteral("Оборотно-сальдовая ведомость по клиенту"), false) {
  CBoxZC->setChecked(true);
  showClient(this, QStringLiteral("Клиент"));
  finishCreate();
}

// Runs the core directly in place of the inherited Work. take() has to come first, because the
// core works from its own copies of the conditions and not from the controls.
void TFormRepObVedomKl::Work() {
  take();
  auto& v = static_cast<TObVedomKl&>(*Ved);
  v.Work();
  if (v.Ran) showResults();
}

}  // namespace lmw::reports
