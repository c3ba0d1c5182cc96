/*
 * Edits twenty text details of one client in a dialog backed by a lite::Db. RecID and RecName have
 * to be set before the dialog is shown: the first show fills the fields from the record stored
 * under RecID, or from defaults made from RecName. Saving reads the fields back into one array and
 * writes it under the same RecID. Index i means the same detail in kLabels, LEdit and TDopInf, so
 * the three must keep one order.
 */
#include "exchange/statesys/ui/FormDopInfKl.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "docs/ui/ShowErrors.h"
#include "exchange/statesys/alco/DopInfKl.h"
#include "platform/lite/Lite.h"

namespace lmw {

namespace {
const char16_t* const kLabels[20] = {
    u"1. Наименование",           u"2. Код страны",             u"3. Индекс",
    u"4. Код региона",            u"5. Район",                  u"6. Город",
    u"7. Населенный пункт",       u"8. Улица",                  u"9. Дом",
    u"10. Корпус",                u"11. Литера",                u"12. Квартира",
    u"13. Руководитель, фамилия", u"14. Руководитель, имя",     u"15. Руководитель, отчество",
    u"16. Главбух, фамилия",      u"17. Главбух, имя",          u"18. Главбух, отчество",
    u"19. Телефон",               u"20. Email"};
}  // namespace

TFormDopInfKl::TFormDopInfKl(QWidget* parent) : TFormFundament(parent), MyDB(std::make_unique<lite::Db>()) {
  setObjectName(QStringLiteral("FormDopInfKl"));
  setWindowTitle(QStringLiteral("Дополнительная информация"));
  auto* lay = new QVBoxLayout(this);
  LabInfo = new QLabel(this);
  LabInfo->setObjectName(QStringLiteral("LabInfo"));
  lay->addWidget(LabInfo);
  auto* form = new QFormLayout;
  for (int i = 0; i < 20; ++i) {
    LEdit[i] = new QLineEdit(this);
    LEdit[i]->setObjectName(QStringLiteral("LEdit%1").arg(i + 1));
    form->addRow(QString::fromUtf16(kLabels[i]), LEdit[i]);
  }
  lay->addLayout(form);
  auto* buttons = new QHBoxLayout;
  ButtonSave = new QPushButton(QStringLiteral("Сохранить"), this);
  ButtonSave->setObjectName(QStringLiteral("ButtonSave"));
  ButtonExit = new QPushButton(QStringLiteral("Выход"), this);
  ButtonExit->setObjectName(QStringLiteral("ButtonExit"));
  buttons->addStretch(1);
  buttons->addWidget(ButtonSave);
  buttons->addWidget(ButtonExit);
  lay->addLayout(buttons);
  connect(ButtonSave, &QPushButton::clicked, this, [this] { ButtonSaveClick(); });
  connect(ButtonExit, &QPushButton::clicked, this, [this] { reject(); });
  resize(520, 640);
  FormCreate();
}

TFormDopInfKl::~TFormDopInfKl() = default;

void TFormDopInfKl::showEvent(QShowEvent* e) {
  TFormFundament::showEvent(e);
  // A second show must not load again, or it would overwrite what has been typed since the first
  // one.
  if (opened_) return;
  opened_ = true;
  LabInfo->setText(QString::number(RecID) + QLatin1Char(' ') + RecName);
  // The defaults go in first, so they remain when there is no record or when opening or reading
  // throws. Reading into a separate array keeps a read that breaks off halfway from leaving v half
  // replaced.
  alco::TDopInf v = alco::DopInfKlDefaults(RecName);
  try {
    alco::OpenDopInfKl(*MyDB);
    alco::TDopInf stored;
    if (alco::ReadDopInfKl(*MyDB, RecID, stored)) v = stored;
  } catch (const std::exception&) {
    // A file that cannot be read shows the defaults; saving tells the error.
  }
  for (int i = 0; i < 20; ++i) LEdit[i]->setText(v[size_t(i)]);
}

void TFormDopInfKl::ButtonSaveClick() {
  alco::TDopInf v;
  for (int i = 0; i < 20; ++i) v[size_t(i)] = LEdit[i]->text();
  bool ok = false;
  ShowErrorsOf([&] {
    // The open in showEvent may have failed silently, so it is tried again here, where
    // ShowErrorsOf deals with the exception.
    if (!MyDB->isOpen()) alco::OpenDopInfKl(*MyDB);
    alco::SaveDopInfKl(*MyDB, RecID, v);
    // Reached only when neither call threw; otherwise the dialog stays open with the typed text.
    ok = true;
  });
  if (ok) accept();
}

void TFormDopInfKl::done(int r) {
  // Both buttons end the dialog through done, so the database is closed whichever way it is left.
  MyDB->close();
  TFormFundament::done(r);
}

}  // namespace lmw
