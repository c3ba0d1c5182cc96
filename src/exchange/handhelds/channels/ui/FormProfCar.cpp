/*
 * Edits a profile for each car and runs the data exchange with its handheld folders. Choosing a
 * car in ComBoxM loads its folders and account into the fields, and shown() gathers the fields
 * back into a CarProfile. Saving, loading and receiving all start from shown(), so they use what
 * is on the screen, including edits not yet saved. Both combos carry a code as item data, and it
 * is this code, not the row, that goes into the profile.
 */
#include "exchange/handhelds/channels/ui/FormProfCar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <stdexcept>

#include "base/messages/MessageCatalog.h"
#include "base/SmallProcs.h"
#include "common/ui/windows/FormDuma.h"
#include "common/ui/windows/SmallDialogs.h"
#include "exchange/handhelds/packages/ProfTPLists.h"

namespace lmw::reps {

TFormProfCar::TFormProfCar(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormProfCar"));
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  ComBoxM = new QComboBox(this);
  ComBoxM->setObjectName(QStringLiteral("ComBoxM"));
  ButSave = new QPushButton(QStringLiteral("Сохранить профиль"), this);
  ButSave->setObjectName(QStringLiteral("ButSave"));
  top->addWidget(ComBoxM, 1);
  top->addWidget(ButSave);
  root->addLayout(top);
  PageControl1 = new QTabWidget(this);
  auto* p1 = new QWidget;
  auto* l1 = new QVBoxLayout(p1);
  auto* r1 = new QHBoxLayout;
  EdMobDir = new QLineEdit(p1);
  EdMobDir->setObjectName(QStringLiteral("EdMobDir"));
  ButDir = new QPushButton(QStringLiteral("Обзор"), p1);
  ButDir->setObjectName(QStringLiteral("ButDir"));
  r1->addWidget(EdMobDir, 1);
  r1->addWidget(ButDir);
  l1->addLayout(r1);
  CBoxDatDir = new QCheckBox(QStringLiteral("Раскладывать в папки по датам"), p1);
  CBoxDatDir->setObjectName(QStringLiteral("CBoxDatDir"));
  l1->addWidget(CBoxDatDir);
  BLoadInPPC = new QPushButton(QStringLiteral("Загрузить в папку КПК"), p1);
  BLoadInPPC->setObjectName(QStringLiteral("BLoadInPPC"));
  l1->addWidget(BLoadInPPC);
  l1->addStretch(1);
  PageControl1->addTab(p1, QStringLiteral("Загрузка данных на КПК"));
  auto* p2 = new QWidget;
  auto* l2 = new QVBoxLayout(p2);
  auto* r2 = new QHBoxLayout;
  EdInput = new QLineEdit(p2);
  EdInput->setObjectName(QStringLiteral("EdInput"));
  ButDirInput = new QPushButton(QStringLiteral("Обзор"), p2);
  ButDirInput->setObjectName(QStringLiteral("ButDirInput"));
  r2->addWidget(EdInput, 1);
  r2->addWidget(ButDirInput);
  l2->addLayout(r2);
  ComBoxMoney = new QComboBox(p2);
  ComBoxMoney->setObjectName(QStringLiteral("ComBoxMoney"));
  l2->addWidget(ComBoxMoney);
  BInput = new QPushButton(QStringLiteral("Получить информацию"), p2);
  BInput->setObjectName(QStringLiteral("BInput"));
  l2->addWidget(BInput);
  l2->addStretch(1);
  PageControl1->addTab(p2, QStringLiteral("Получение данных с КПК"));
  root->addWidget(PageControl1, 1);

  // Both combos are filled before the signals are connected: the first addItem makes row 0
  // current, which would otherwise load a profile halfway through. The accounts must be there by
  // the first ComBoxMChange, which looks one up.
  for (const auto& [text, code] : AccountItems()) ComBoxMoney->addItem(text, code);
  for (const auto& [text, code] : CarItems()) ComBoxM->addItem(text, code);
  connect(ComBoxM, &QComboBox::currentIndexChanged, this, [this] { ComBoxMChange(); });
  connect(ButSave, &QPushButton::clicked, this, &TFormProfCar::ButSaveClick);
  connect(ButDir, &QPushButton::clicked, this, [this] { pickFolder(EdMobDir); });
  connect(ButDirInput, &QPushButton::clicked, this, [this] { pickFolder(EdInput); });
  connect(BLoadInPPC, &QPushButton::clicked, this, &TFormProfCar::BLoadInPPCClick);
  connect(BInput, &QPushButton::clicked, this, &TFormProfCar::BInputClick);
  resize(560, 300);
  FormCreate();
  setWindowTitle(ModeCaption(QStringLiteral("Пакетная загрузка КПК экспедитора")));
  if (ComBoxM->count() > 0) ComBoxM->setCurrentIndex(0);
  // Called directly because row 0 is already current after filling, so setCurrentIndex(0) emits no
  // signal. With no cars in the list it runs with car 0, as an invalid QVariant converts to 0.
  ComBoxMChange();
}

TFormProfCar::~TFormProfCar() = default;

CarProfile TFormProfCar::shown() const {
  CarProfile p;
  p.Car = ComBoxM->currentData().toInt();
  p.MobDir = EdMobDir->text();
  p.Input = EdInput->text();
  // The validity check tells a missing account from one with code 0, since toInt() gives 0 for
  // both. With no account selected, 100 is used.
  p.ShMoney = ComBoxMoney->currentData().isValid() ? ComBoxMoney->currentData().toInt() : 100;
  return p;
}

void TFormProfCar::ComBoxMChange() {
  const int car = ComBoxM->currentData().toInt();
  // Set outside the try block, so the core follows the chosen car even if its profile cannot be
  // read.
  Core.IndCar = car;
  try {
    const CarProfile p = LoadCarProfile(car);
    EdMobDir->setText(p.MobDir);
    EdInput->setText(p.Input);
    // findData() returns -1 for an account code not in the list, and the first account is shown
    // instead.
    const int i = ComBoxMoney->findData(p.ShMoney);
    ComBoxMoney->setCurrentIndex(i >= 0 ? i : 0);
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
}

void TFormProfCar::ButSaveClick() {
  try {
    // Saving can fail in two ways: a false result gets the fixed text, an exception brings its
    // own.
    if (!SaveCarProfile(shown())) MesError(QStringLiteral("Профиль не сохранен: ошибка записи mob.ini"));
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
}

void TFormProfCar::pickFolder(QLineEdit* ed) {
  TFormSetDir d(this);
  d.setWindowTitle(QStringLiteral("Выбор папки"));
  d.SetCurrentFolder(ed->text());
  // Cancelling leaves the field as it was. An accepted folder changes only the field; the profile
  // is written by ButSaveClick.
  if (d.exec() == QDialog::Accepted) ed->setText(d.CurrentFolder());
}

void TFormProfCar::BLoadInPPCClick() {
  QString error;
  bool ok = false;
  try {
    // The wait window lives inside the try block, so it is gone before any of the messages below
    // appears, after an exception as well.
    TFormDuma wait(this);
    wait.show();
    ok = Core.LoadInPPC(shown(), CBoxDatDir->isChecked(), &error);
  } catch (const std::exception& e) {
    error = QString::fromUtf8(e.what());
  }
  // There are three outcomes: success shows message 92, a failure with a text shows that text, and
  // a failure without one ends silently.
  if (ok)
    ShowMessCode(92);
  else if (!error.isEmpty())
    MesError(error);
}

void TFormProfCar::BInputClick() {
  try {
    // A false result is not reported here; only success and exceptions produce a message.
    if (Core.InputFromPPC(shown())) ShowMessCode(93);
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
}

}  // namespace lmw::reps
