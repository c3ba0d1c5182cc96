/*
 * Extends the shared ATOL 10 window for the web server: it adds widgets to the inherited layouts,
 * fills the settings and device list from w_ on each show, and writes the settings back on hide.
 */
#include "kkm/ui/FormKKM2019AtolWeb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "kkm/ui/KkmUi.h"

namespace lmw::kkm {

namespace {
const QString kFormKKM2019AtolWebCaption = QStringLiteral("Работа с фискальным регистратором \"Атол\" вер.10 (Web)");
}

// The base receives the work object and w_ refers to that same object under its own type. The cast
// holds only while the type made here matches, so change both together.
TFormKKM2019AtolWeb::TFormKKM2019AtolWeb(QWidget* parent)
    : FormKkmAtol10(std::make_unique<TKkm2019AtolWeb>(), parent), w_(static_cast<TKkm2019AtolWeb&>(c_)) {
  setObjectName(QStringLiteral("FormKKM2019AtolWeb"));
  setWindowTitle(kFormKKM2019AtolWebCaption);
  idRow->insertWidget(0, new QLabel(QStringLiteral("Идентификатор ККТ")));
  CBoxNotAutoTestKM->setText(QStringLiteral("без проверки КМ"));
  CBoxNot2108 = NamedCheck(QStringLiteral("без тега 2108 (ФФД < 1.2)"), "CBoxNot2108");
  checkPage->insertWidget(checkPage->indexOf(CBoxNotAutoTestKM) + 1, CBoxNot2108);
  ButGetResult = NamedButton(QStringLiteral("Результат последней операции"), "ButGetResult");
  // Inserts before the last item of the page: with seven items the button takes index 6.
  opsPage->insertWidget(opsPage->count() - 1, ButGetResult);
  ComBoxID->model()->sort(0);

  w_.FormCreate();
  connect(ButGetResult, &QPushButton::clicked, this, [this] {
    pull();
    pullOwn();
    if (w_.ResultButton()) done(QDialog::Accepted);
  });
  // An empty answer leaves the typed number as it is.
  connect(SButTel, &QToolButton::clicked, this, [this] {
    const QString t = w_.TelFromSelTel();
    if (!t.isEmpty()) EdTelNum->setText(t);
  });
  // Keeps w_ current at once, since pullOwn runs only for the result button and on hide.
  connect(CBoxNot2108, &QCheckBox::toggled, this, [this](bool on) { w_.CBoxNot2108 = on; });
}

TFormKKM2019AtolWeb::~TFormKKM2019AtolWeb() = default;

void TFormKKM2019AtolWeb::pullOwn() { w_.CBoxNot2108 = CBoxNot2108->isChecked(); }

// The base runs first, so the values set below are the ones that stay.
void TFormKKM2019AtolWeb::showEvent(QShowEvent* e) {
  FormKkmAtol10::showEvent(e);
  w_.ReadShowSettings();
  EdFIO->setText(w_.EdFIO);
  CBoxINN->setChecked(w_.CBoxINN);
  CBoxNotVat->setChecked(w_.CBoxNotVat);
  CBoxNot2108->setChecked(w_.CBoxNot2108);
  w_.LoadDeviceList();
  ComBoxID->clear();
  QStringList items = w_.DeviceItems;
  items.sort();
  ComBoxID->addItems(items);
  // Comes last, because refilling the list changes the text of the box.
  ComBoxID->setEditText(w_.ComBoxID);
}

// Fields are copied first, so that the saved settings are the current ones.
void TFormKKM2019AtolWeb::hideEvent(QHideEvent* e) {
  pull();
  pullOwn();
  w_.WriteHideSettings();
  FormKkmAtol10::hideEvent(e);
}

}  // namespace lmw::kkm
