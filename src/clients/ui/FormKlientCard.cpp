// The card pages of the directory window and the editing commands.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "base/Globals.h"
#include "base/MessageCatalog.h"
#include "clients/KlientCard.h"
#include "clients/KlientDir.h"
#include "clients/KlientEdit.h"
#include "clients/ui/FormKlient.h"
#include "common/ui/NamedListFill.h"
#include "db/DataMod.h"
#include "model/OperList.h"
#include "store/FileTable.h"
#include "store/FlatStoreLock.h"
#include "store/NamedLists.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

struct TextField {
  int page;  // 0 requisites, 1 additional requisites
  const char* control;
  const char* label;
  QString (Pk::*get)() const;
  void (Pk::*set)(const QString&);
};

const TextField kTextFields[] = {
    {0, "EditName", "Наименование", &Pk::name, &Pk::setName},
    {0, "EditFullName", "Полное наименование", &Pk::FullName, &Pk::setFullName},
    {0, "EditAdres", "Адрес", &Pk::adress, &Pk::setAdress},
    {0, "EditBank", "Банк", &Pk::bank, &Pk::setBank},
    {0, "EditRs", "Р/счет", &Pk::rs, &Pk::setRs},
    {0, "EditKrs", "Кор/счет", &Pk::krs, &Pk::setKrs},
    {0, "EditBik", "БИК", &Pk::bik, &Pk::setBik},
    {0, "EditKpp", "КПП", &Pk::kpp, &Pk::setKpp},
    {0, "EditInn", "ИНН", &Pk::inn, &Pk::setInn},
    {0, "EditTelefon", "Телефон", &Pk::telefon, &Pk::setTelefon},
    {0, "EditBarCode", "Штрих-код", &Pk::barcode, &Pk::setBarcode},
    {0, "EditEMail", "E-mail", &Pk::email, &Pk::setEmail},
    {0, "EditKod01", "Примечание", &Pk::okkod01, &Pk::setOkkod01},
    {0, "EditKod02", "Примечание 2", &Pk::okkod02, &Pk::setOkkod02},
    {0, "EdPrim3", "Доп.информ.", &Pk::Prim3, &Pk::setPrim3},
    {0, "EdDogNum", "Номер договора", &Pk::DogNum, &Pk::setDogNum},
    {0, "EdUID", "Уникальный код", &Pk::UID, &Pk::setUID},
    {1, "EditDopName", "Доп. наименование", &Pk::DopName, &Pk::setDopName},
    {1, "EditDopAdres", "Доп. адрес", &Pk::DopAdres, &Pk::setDopAdres},
    {1, "EditDopBank", "Доп. банк", &Pk::DopBank, &Pk::setDopBank},
    {1, "EditDopRs", "Доп. р/счет", &Pk::DopRs, &Pk::setDopRs},
    {1, "EditDopKrs", "Доп. кор/счет", &Pk::DopKrs, &Pk::setDopKrs},
    {1, "EditDopBik", "Доп. БИК", &Pk::DopBik, &Pk::setDopBik},
    {1, "EditDopKpp", "Доп. КПП", &Pk::DopKpp, &Pk::setDopKpp},
    {1, "EditDopTel", "Доп. телефон", &Pk::DopTel, &Pk::setDopTel},
    {1, "EditDopInn", "Доп. ИНН", &Pk::DopInn, &Pk::setDopInn},
    {1, "EditOKPO", "ОКПО", &Pk::OKPO, &Pk::setOKPO},
    {1, "EditOGRN", "ОГРН", &Pk::OGRN, &Pk::setOGRN},
    {1, "EditOKPD", "ОКПД", &Pk::OKPD, &Pk::setOKPD},
    {1, "EditDopOKPO", "Доп. ОКПО", &Pk::DopOKPO, &Pk::setDopOKPO},
    {1, "EditDopOGRN", "Доп. ОГРН", &Pk::DopOGRN, &Pk::setDopOGRN},
    {1, "EditDopOKPD", "Доп. ОКПД", &Pk::DopOKPD, &Pk::setDopOKPD},
};

// Managers: the stored code is the item's object; "(нет)" is code 0.
void selectCode(QComboBox* box, int32_t code) {
  const int i = box->findData(code);
  box->setCurrentIndex(i >= 0 ? i : 0);
}

// Boxes of codes from named lists (the first item "(нет)" is code 0).
struct CodeBox {
  const char* control;
  const char* label;
  TGrupNameList NamedLists::*list;  // null: the own organisations
  int32_t (*get)(const Pk&);
  void (*set)(Pk&, int32_t);
};

const CodeBox kCodeBoxes[] = {
    {"ComBoxCar", "Экспедитор", &NamedLists::CarNames, [](const Pk& k) { return k.CarCode(); },
     [](Pk& k, int32_t v) { k.setCarCode(v); }},
    {"ComBoxCar1", "Экспедитор (1)", &NamedLists::CarNames, [](const Pk& k) { return k.CarCodeW(0); },
     [](Pk& k, int32_t v) { k.setCarCodeW(0, v); }},
    {"ComBoxCar2", "Экспедитор (2)", &NamedLists::CarNames, [](const Pk& k) { return k.CarCodeW(1); },
     [](Pk& k, int32_t v) { k.setCarCodeW(1, v); }},
    {"ComBoxCar3", "Экспедитор (3)", &NamedLists::CarNames, [](const Pk& k) { return k.CarCodeW(2); },
     [](Pk& k, int32_t v) { k.setCarCodeW(2, v); }},
    {"ComBoxCar4", "Экспедитор (4)", &NamedLists::CarNames, [](const Pk& k) { return k.CarCodeW(3); },
     [](Pk& k, int32_t v) { k.setCarCodeW(3, v); }},
    {"ComBoxCar5", "Экспедитор (5)", &NamedLists::CarNames, [](const Pk& k) { return k.CarCodeW(4); },
     [](Pk& k, int32_t v) { k.setCarCodeW(4, v); }},
    {"ComBoxCell", "Сота (район)", &NamedLists::CellNames, [](const Pk& k) { return k.CellCode(); },
     [](Pk& k, int32_t v) { k.setCellCode(v); }},
    {"ComBoxTT", "Тип покупателя", &NamedLists::TTNames, [](const Pk& k) { return k.TTCode(); },
     [](Pk& k, int32_t v) { k.setTTCode(v); }},
    {"ComBoxNet", "Сеть", &NamedLists::NetNames, [](const Pk& k) { return k.CodeNet(); },
     [](Pk& k, int32_t v) { k.setCodeNet(v); }},
    {"ComBoxChan", "Канал сбыта", &NamedLists::ChanNames, [](const Pk& k) { return k.CodeChan(); },
     [](Pk& k, int32_t v) { k.setCodeChan(v); }},
    {"ComBoxChan2", "Канал сбыта 2", &NamedLists::ChanNames, [](const Pk& k) { return k.CodeChan2(); },
     [](Pk& k, int32_t v) { k.setCodeChan2(v); }},
    {"ComBoxOrg", "Организация", nullptr, [](const Pk& k) { return k.OrgCode(); },
     [](Pk& k, int32_t v) { k.setOrgCode(v); }},
};

// FlagDoc and UserR bits on check boxes.
const char* const kDocBoxes[] = {"Учредительные документы", "Директора", "Налоговые документы", "Договор аренды",
                                 "Право собственности", "Контроль лимита отгрузки", "Не использовать",
                                 "Подключен ЭДО", "Подключен ЭДО+"};

}  // namespace

void TFormKlient::buildCardPages() {
  SheetDetals = new QWidget(PCVideo);
  SheetDetals->setObjectName(QStringLiteral("SheetDetals"));
  auto* sheetDetals2 = new QWidget(PCVideo);
  sheetDetals2->setObjectName(QStringLiteral("SheetDetals2"));
  QFormLayout* forms[] = {new QFormLayout(SheetDetals), new QFormLayout(sheetDetals2)};
  QWidget* pages[] = {SheetDetals, sheetDetals2};
  for (const TextField& f : kTextFields) {
    auto* e = new QLineEdit(pages[f.page]);
    e->setObjectName(QLatin1String(f.control));
    forms[f.page]->addRow(QString::fromUtf8(f.label), e);
    textEdits_.push_back(e);
  }
  PCVideo->addTab(SheetDetals, QStringLiteral("Реквизиты"));
  PCVideo->addTab(sheetDetals2, QStringLiteral("Доп.реквизиты"));

  SheetOptions = new QWidget(PCVideo);
  SheetOptions->setObjectName(QStringLiteral("SheetOptions"));
  auto* opt = new QFormLayout(SheetOptions);
  EdPSale = new QLineEdit(SheetOptions);
  EdPSale->setObjectName(QStringLiteral("EdPSale"));
  opt->addRow(QStringLiteral("Процент скидки"), EdPSale);
  EdDayOnCred = new QLineEdit(SheetOptions);
  EdDayOnCred->setObjectName(QStringLiteral("EdDayOnCred"));
  opt->addRow(QStringLiteral("Кол-во дней на реализацию"), EdDayOnCred);
  for (int i = 0; i < 4; ++i) {
    ComBoxMg[size_t(i)] = new QComboBox(SheetOptions);
    ComBoxMg[size_t(i)]->setObjectName(i == 0 ? QStringLiteral("ComBoxMg") : QStringLiteral("ComBoxMg%1").arg(i + 1));
    opt->addRow(QStringLiteral("Менеджер %1").arg(i + 1), ComBoxMg[size_t(i)]);
  }
  auto* days = new QGridLayout;
  static const char* const kDays[] = {"Пн", "Вт", "Ср", "Чт", "Пт", "Сб", "Вс"};
  for (int i = 0; i < 7; ++i) {
    CBoxDay[size_t(i)] = new QCheckBox(QString::fromUtf8(kDays[i]), SheetOptions);
    CBoxDay[size_t(i)]->setObjectName(QStringLiteral("CBoxDay%1").arg(i));
    days->addWidget(CBoxDay[size_t(i)], 0, i);
  }
  opt->addRow(QStringLiteral("Дни доставки"), days);
  PCVideo->addTab(SheetOptions, QStringLiteral("Инфо.1"));

  auto* sheetOptions2 = new QWidget(PCVideo);
  sheetOptions2->setObjectName(QStringLiteral("SheetOptions2"));
  auto* opt2 = new QFormLayout(sheetOptions2);
  for (const CodeBox& c : kCodeBoxes) {
    auto* b = new QComboBox(sheetOptions2);
    b->setObjectName(QLatin1String(c.control));
    opt2->addRow(QString::fromUtf8(c.label), b);
    codeBoxes_.push_back(b);
  }
  DTPDogBegin = new QDateEdit(sheetOptions2);
  DTPDogBegin->setObjectName(QStringLiteral("DTPDogBegin"));
  DTPDog = new QDateEdit(sheetOptions2);
  DTPDog->setObjectName(QStringLiteral("DTPDog"));
  opt2->addRow(QStringLiteral("Договор с"), DTPDogBegin);
  opt2->addRow(QStringLiteral("до"), DTPDog);
  auto* docs = new QGridLayout;
  for (int i = 0; i < 9; ++i) {
    auto* c = new QCheckBox(QString::fromUtf8(kDocBoxes[i]), sheetOptions2);
    docs->addWidget(c, i / 3, i % 3);
    CBoxDoc[size_t(i)] = c;
  }
  opt2->addRow(docs);
  auto* rights = new QGridLayout;
  for (int i = 0; i < 7; ++i) {
    CBoxR[size_t(i)] = new QCheckBox(QString::number(i + 1), sheetOptions2);
    CBoxR[size_t(i)]->setObjectName(QStringLiteral("CBoxR%1").arg(i + 1));
    rights->addWidget(CBoxR[size_t(i)], 0, i);
  }
  opt2->addRow(QStringLiteral("Допуск"), rights);
  PCVideo->addTab(sheetOptions2, QStringLiteral("Инфо.2"));

  connect(ButtonAdd, &QPushButton::clicked, this, &TFormKlient::ButtonInsClick);
  connect(ButtonEdit, &QPushButton::clicked, this, &TFormKlient::ButtonEditClick);
  connect(ButtonSave, &QPushButton::clicked, this, &TFormKlient::ButtonSaveClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &TFormKlient::ButtonNotSaveClick);
  connect(PCVideo, &QTabWidget::currentChanged, this, [this](int page) {
    if (page == 0) {
      if (view_->FlagEdit) ButtonSaveClick();
      return;
    }
    LoadDetals();
  });
  SetEditMode(false);
}

QLineEdit* TFormKlient::textEdit(const char* name) const {
  for (QLineEdit* e : textEdits_)
    if (e->objectName() == QLatin1String(name)) return e;
  return nullptr;
}

TKlElem* TFormKlient::selected() {
  const int row = StGVideo->currentRow() >= 0 ? StGVideo->currentRow() : view_->Current;
  if (row < 0 || row >= static_cast<int>(view_->Rows.size())) return nullptr;
  view_->Current = row;
  return &view_->Rows[size_t(row)];
}

void TFormKlient::LoadDetals() {
  TKlElem* e = selected();
  if (!e) return;
  if (ComBoxMg[0]->count() == 0) {
    for (QComboBox* b : ComBoxMg) {
      b->addItem(QStringLiteral("(нет)"), 0);
      FillComboGrup(b, namedLists().ManagerNames, QString());
    }
    for (size_t i = 0; i < codeBoxes_.size(); ++i) {
      QComboBox* b = codeBoxes_[i];
      b->addItem(QStringLiteral("(нет)"), 0);
      if (kCodeBoxes[i].list) {
        FillComboGrup(b, namedLists().*kCodeBoxes[i].list, QString());
      } else {
        const auto orgs = KlientDir().LoadOrgStrings();
        if (orgs.empty()) b->addItem(QStringLiteral("*"), 0);
        for (const auto& [name, code] : orgs) b->addItem(name, code);
      }
    }
  }
  if (e->kl.kod() != OldKodDetals) {
    OldKodDetals = e->kl.kod();
    const int v = view_->VideoType;
    Pk fresh = Pk::empty();
    if (globals().FlagSQL) {
      const int kind = v == 1 ? 1 : (v == 2 || v == 5) ? 2 : v == 3 ? 3 : v == 4 ? 4 : 0;
      if (kind) DataMod().SelectOneKlient(kind, e->kl.kod(), fresh);
    } else {
      FlatStoreLockerIfFree lock(FlatLockRead);
      TypedFile<Pk> f((v == 1 || v == 4) ? fileTable().bz_pk : fileTable().klient);
      f.open();
      if (e->kl.kod() >= 0 && e->kl.kod() < f.count()) fresh = f.read(e->kl.kod());
    }
    e->kl = fresh;
  }
  CardDateDefaults(e->kl);
  const Pk& k = e->kl;
  for (const TextField& f : kTextFields) textEdit(f.control)->setText((k.*f.get)());
  EdPSale->setText(FormatCardNumber(k.PSale(), 2));
  EdDayOnCred->setText(QString::number(k.DayOnCred()));
  const int32_t mg[] = {k.MCode(), k.MCode2(), k.MCode3(), k.MCode4()};
  for (int i = 0; i < 4; ++i) selectCode(ComBoxMg[size_t(i)], mg[i]);
  for (int i = 0; i < 7; ++i) CBoxDay[size_t(i)]->setChecked(k.FlagDayR(i));
  for (size_t i = 0; i < codeBoxes_.size(); ++i) selectCode(codeBoxes_[i], kCodeBoxes[i].get(k));
  DTPDogBegin->setDate(toQDateTime(k.DogDateBegin()).date());
  DTPDog->setDate(toQDateTime(k.DogDate()).date());
  for (int i = 0; i < 9; ++i) CBoxDoc[size_t(i)]->setChecked(k.FlagDoc() & (1 << i));
  for (int i = 0; i < 7; ++i) CBoxR[size_t(i)]->setChecked(k.UserR() & (1 << i));
}

void TFormKlient::SaveDetals() {
  if (!view_->FlagEdit) return;
  TKlElem* e = selected();
  if (!e) return;
  Pk& k = e->kl;
  for (const TextField& f : kTextFields) (k.*f.set)(textEdit(f.control)->text());
  k.setPSale(ReadCardNumber(EdPSale->text(), k.PSale()));
  k.setDayOnCred(ReadCardInt(EdDayOnCred->text(), k.DayOnCred()));
  auto code = [](const QComboBox* b) { return b->currentIndex() < 0 ? 0 : b->currentData().toInt(); };
  k.setMCode(code(ComBoxMg[0]));
  k.setMCode2(code(ComBoxMg[1]));
  k.setMCode3(code(ComBoxMg[2]));
  k.setMCode4(code(ComBoxMg[3]));
  for (int i = 0; i < 7; ++i) k.setFlagDayR(i, CBoxDay[size_t(i)]->isChecked());
  for (size_t i = 0; i < codeBoxes_.size(); ++i) kCodeBoxes[i].set(k, code(codeBoxes_[i]));
  // A date picker keeps the time of day the card had.
  auto withTime = [](TDateTime old, const QDate& d) {
    return fromQDateTime(QDateTime(d, toQDateTime(old).time()));
  };
  if (DTPDogBegin->date() != toQDateTime(k.DogDateBegin()).date()) k.setDogDateBegin(withTime(k.DogDateBegin(), DTPDogBegin->date()));
  if (DTPDog->date() != toQDateTime(k.DogDate()).date()) k.setDogDate(withTime(k.DogDate(), DTPDog->date()));
  int32_t doc = k.FlagDoc() & ~0x1FF, rights = k.UserR() & ~0x7F;
  for (int i = 0; i < 9; ++i) doc |= CBoxDoc[size_t(i)]->isChecked() ? (1 << i) : 0;
  for (int i = 0; i < 7; ++i) rights |= CBoxR[size_t(i)]->isChecked() ? (1 << i) : 0;
  k.setFlagDoc(doc);
  k.setUserR(rights);
}

void TFormKlient::SetEditMode(bool on) {
  view_->FlagEdit = on;
  for (QLineEdit* e : textEdits_) e->setEnabled(on);
  EdPSale->setEnabled(on);
  EdDayOnCred->setEnabled(on);
  const int v = view_->VideoType;
  for (QComboBox* b : ComBoxMg) b->setEnabled(on && v >= 1 && v <= 3);
  for (QCheckBox* c : CBoxDay) c->setEnabled(on);
  for (QCheckBox* c : CBoxDoc) c->setEnabled(on);
  // The access classes only for an administrator.
  for (QCheckBox* c : CBoxR) c->setEnabled(on && operList().IsDopRight(17, false));
  const bool dates = v == 2 || v == 3;
  DTPDogBegin->setEnabled(on && dates);
  DTPDog->setEnabled(on && dates);
  for (size_t i = 0; i < codeBoxes_.size(); ++i) {
    const QString n = QLatin1String(kCodeBoxes[i].control);
    bool en = v == 2;
    if (n == QLatin1String("ComBoxCell")) en = v == 1 || v == 2;
    if (n == QLatin1String("ComBoxOrg")) en = v == 1 || v == 2 || v == 4;
    if (n.startsWith(QLatin1String("ComBoxChan"))) en = true;
    codeBoxes_[i]->setEnabled(on && en);
  }
  for (QCheckBox* c : {CBoxLiter, CBoxMen, CBoxLiterR, CBoxFMode}) c->setEnabled(!on);
  for (QPushButton* b : {ButtonSelect, ButtonAdd, ButtonExit, ButtonEdit}) b->setVisible(!on);
  ButtonAdd->setEnabled(!on);
  ButtonEdit->setEnabled(!on);
  ButtonSave->setVisible(on);
  ButtonSave->setEnabled(on);
  ButtonCancel->setVisible(on);
  ButtonCancel->setEnabled(on);
  if (!on) setButtons();
}

void TFormKlient::ButtonInsClick() {
  if (globals().FlagCD) {
    ShowMessCode(235);
    return;
  }
  if (view_->FlagEdit) return;
  if (globals().FlagVideoS && !operList().IsDopRight(70, true)) return;
  const int v = view_->VideoType;
  if (v == 3 && !MesQuestion(QStringLiteral("Добавить новую группу клиентов ?"))) return;
  if (v == 4 && (!MesQuestionWarn(QStringLiteral("Добавить новую СВОЮ организацию в список ?")) ||
                 !MesQuestionWarn(QStringLiteral("Вы точно осознаете последствия своих действий по добавлению новой СВОЕЙ "
                                                 "организации в список ?"))))
    return;
  Pk card;
  switch (AddKlRecord(v, view_->GrKod, static_cast<int>(view_->Rows.size()), card)) {
    case KlAddResult::TooManyGroups:
      MesError(QStringLiteral("Максимальное количество групп клиентов 150."));
      return;
    case KlAddResult::Added: break;
    default: return;
  }
  view_->Rows.push_back(TKlElem::Create(card));
  view_->Sort();
  view_->FindCode(card.kod());
  fillGrid();
  ButtonEditClick();
}

void TFormKlient::ButtonEditClick() {
  if (globals().FlagCD) {
    ShowMessCode(235);
    return;
  }
  if (!selected()) return;
  if (globals().FlagVideoS && !operList().IsDopRight(90, true)) return;
  SetEditMode(true);
  if (PCVideo->currentIndex() == 0) PCVideo->setCurrentWidget(SheetDetals);
  textEdit("EditName")->setFocus();
}

void TFormKlient::ButtonSaveClick() {
  SaveDetals();
  SetEditMode(false);
  PCVideo->setCurrentIndex(0);
  if (TKlElem* e = selected()) SaveKlRecord(view_->VideoType, e->kl);
  fillGrid();
  StGVideo->setFocus();
}

void TFormKlient::ButtonNotSaveClick() {
  SetEditMode(false);
  PCVideo->setCurrentIndex(0);
  StGVideo->setFocus();
}

void TFormKlient::MenuDelClick() {
  TKlElem* e = selected();
  if (!e || view_->FlagEdit) return;
  if (DeleteKlRecord(view_->VideoType, e->kl.kod()) && view_->VideoType == 3 && globals().FlagSQL) FormShow();
}

}  // namespace lmw
