// The card pages of the directory window and the editing commands.
#include "clients/ClientStorage.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "clients/KlientCard.h"
#include "clients/KlientDir.h"
#include "clients/KlientEdit.h"
#include "clients/KlientLookups.h"
#include "clients/ui/FormLongAdres.h"
#include "clients/ui/FormNewGr.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "shell/WindowRegistry.h"
#include <QPointer>
#include <cmath>
#include "model/exchange/RecMercuryOst.h"
#include "platform/fs/Path.h"
#include <QDir>
#include <QFileInfo>
#include "clients/ui/FormKlient.h"
#include "common/ui/fields/NamedListFill.h"
#include "model/journals/OperList.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

// One row describes one line edit of the card: the tab it sits on, its object name, its caption
// and the Pk getter and setter behind it. Building, loading and saving all loop over these rows,
// so a new text field needs only a new row here, plus the accessors in Pk.
struct TextField {
  // Indexes the two-element pages[] and forms[] arrays in buildCardPages, so no value other than 0
  // or 1 is valid.
  int page;  // 0 requisites, 1 additional requisites
  const char* control;
  const char* label;
  QString (Pk::*get)() const;
  void (Pk::*set)(const QString&);
};

// Control names must be unique: LoadDetals and SaveDetals find the edit through textEdit(), which
// returns the first match, so two rows with one name would read and write the same edit. Row order
// is the order of the fields on the page.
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
  // findData gives -1 for a code that is not among the items, and the box then falls back to item
  // 0, "(нет)". With codes 0, 5 and 7 in the list, a card holding 6 shows "(нет)", and SaveDetals
  // reads that item as code 0.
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

// Position matters: buildCardPages pushes one combo box per row into codeBoxes_, and the other
// methods pair codeBoxes_[i] with kCodeBoxes[i]. SetEditMode also picks out some rows by control
// name, so renaming a control can change when it is enabled. The lambdas capture nothing, which
// lets them convert to the plain function pointers of CodeBox. CarCodeW counts from 0 while the
// captions count from 1.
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
    {"ComBoxDocType", "Тип документа", &NamedLists::ProvNames, [](const Pk& k) { return k.DocType(); },
     [](Pk& k, int32_t v) { k.setDocType(v); }},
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

// Creates the card tabs behind the list, which is page 0, and wires the buttons. The list-side
// buttons connected here, such as ButtonAdd and ButProcSale, and PCVideo itself must already
// exist. The tabs are added before currentChanged is connected, so adding them does not run the
// page handler on half-built pages.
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
    // Kept so that SetEditMode can switch all text fields at once and textEdit() can find one by
    // name.
    textEdits_.push_back(e);
  }
  // Takes the member pointer by reference, so the call itself fills ButDopInfo and the others.
  // Auto-default is turned off because in a QDialog the Enter key pressed in a line edit would
  // otherwise click such a button.
  auto pageButton = [this](QPushButton*& b, QWidget* page, QFormLayout* form, const char* name, const QString& text) {
    b = new QPushButton(text, page);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    form->addRow(b);
  };
  pageButton(ButDopInfo, SheetDetals, forms[0], "ButDopInfo", QStringLiteral("Доп.информация"));
  pageButton(ButListTT, SheetDetals, forms[0], "ButListTT", QStringLiteral("Список торговых точек"));
  pageButton(ButLongAdres, SheetDetals, forms[0], "ButLongAdres", QStringLiteral("Длинный адрес"));
  pageButton(ButLongDopAdres, sheetDetals2, forms[1], "ButLongDopAdres", QStringLiteral("Длинный адрес"));
  forms_ = {forms[0], forms[1]};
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
  // The first box has no number in its object name while its caption has one: i = 0 gives
  // "ComBoxMg" with "Менеджер 1", i = 1 gives "ComBoxMg2" with "Менеджер 2". Anything that looks
  // these boxes up by name must allow for that.
  for (int i = 0; i < 4; ++i) {
    ComBoxMg[size_t(i)] = new QComboBox(SheetOptions);
    ComBoxMg[size_t(i)]->setObjectName(i == 0 ? QStringLiteral("ComBoxMg") : QStringLiteral("ComBoxMg%1").arg(i + 1));
    opt->addRow(QStringLiteral("Менеджер %1").arg(i + 1), ComBoxMg[size_t(i)]);
  }
  auto* days = new QGridLayout;
  static const char* const kDays[] = {"Пн", "Вт", "Ср", "Чт", "Пт", "Сб", "Вс"};
  // Index 0 is Monday and 6 is Sunday; the same index is passed to FlagDayR and setFlagDayR, so
  // the order of kDays is part of the meaning of the stored flags.
  for (int i = 0; i < 7; ++i) {
    CBoxDay[size_t(i)] = new QCheckBox(QString::fromUtf8(kDays[i]), SheetOptions);
    CBoxDay[size_t(i)]->setObjectName(QStringLiteral("CBoxDay%1").arg(i));
    days->addWidget(CBoxDay[size_t(i)], 0, i);
  }
  opt->addRow(QStringLiteral("Дни доставки"), days);
  auto edit = [](QLineEdit*& e, QWidget* page, QFormLayout* form, const char* name, const QString& label) {
    e = new QLineEdit(page);
    e->setObjectName(QLatin1String(name));
    form->addRow(label, e);
  };
  edit(EdMinSum, SheetOptions, opt, "EdMinSum", QStringLiteral("Мин.сумма док-та"));
  edit(EditGr, SheetOptions, opt, "EditGr", QStringLiteral("Код группы"));
  edit(Ed_gN, SheetOptions, opt, "Ed_gN", QStringLiteral("Ш."));
  edit(Ed_gE, SheetOptions, opt, "Ed_gE", QStringLiteral("Д."));
  edit(EdTag1, SheetOptions, opt, "EdTag1", QStringLiteral("Филиал"));
  edit(EdTag2, SheetOptions, opt, "EdTag2", QStringLiteral("Контракт/команда"));
  CBoxBon = new QCheckBox(QStringLiteral("Бонус+"), SheetOptions);
  CBoxBon->setObjectName(QStringLiteral("CBoxBon"));
  opt->addRow(CBoxBon);
  CBoxNet = new QCheckBox(QStringLiteral("Сетевой клиент"), SheetOptions);
  CBoxNet->setObjectName(QStringLiteral("CBoxNet"));
  opt->addRow(CBoxNet);
  ComBoxPrc = new QComboBox(SheetOptions);
  ComBoxPrc->setObjectName(QStringLiteral("ComBoxPrc"));
  opt->addRow(QStringLiteral("Прайс-лист"), ComBoxPrc);
  SButDogovor = new QPushButton(QStringLiteral("Д"), SheetOptions);
  SButDogovor->setObjectName(QStringLiteral("SButDogovor"));
  SButDogovor->setAutoDefault(false);
  opt->addRow(QStringLiteral("Договор"), SButDogovor);
  forms_.push_back(opt);
  PCVideo->addTab(SheetOptions, QStringLiteral("Инфо.1"));

  auto* sheetOptions2 = new QWidget(PCVideo);
  sheetOptions2->setObjectName(QStringLiteral("SheetOptions2"));
  auto* opt2 = new QFormLayout(sheetOptions2);
  // The boxes are created empty. LoadDetals fills them when a card is first shown, so opening the
  // window does not depend on the lists.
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
  // Box i stands for bit i of FlagDoc, so the order of kDocBoxes is tied to stored data and
  // captions cannot be rearranged freely. The grid is three by three: i = 5 lands in row 1, column
  // 2.
  for (int i = 0; i < 9; ++i) {
    auto* c = new QCheckBox(QString::fromUtf8(kDocBoxes[i]), sheetOptions2);
    docs->addWidget(c, i / 3, i % 3);
    CBoxDoc[size_t(i)] = c;
  }
  opt2->addRow(docs);
  auto* rights = new QGridLayout;
  // The caption is one more than the bit: the box marked "1" is bit 0 of UserR, the box marked "7"
  // is bit 6.
  for (int i = 0; i < 7; ++i) {
    CBoxR[size_t(i)] = new QCheckBox(QString::number(i + 1), sheetOptions2);
    CBoxR[size_t(i)]->setObjectName(QStringLiteral("CBoxR%1").arg(i + 1));
    rights->addWidget(CBoxR[size_t(i)], 0, i);
  }
  opt2->addRow(QStringLiteral("Допуск"), rights);
  // Unlike pageButton, this only creates the button; the caller puts it into a row, since several
  // of these buttons share one line.
  auto button2 = [&](QPushButton*& b, const char* name, const QString& text) {
    b = new QPushButton(text, sheetOptions2);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
  };
  button2(ButUserRight, "ButUserRight", QStringLiteral("Права доступа"));
  button2(ButDelivery, "ButDelivery", QStringLiteral("Условия доставки"));
  // The two-widget form of addRow puts ButUserRight in the label column and ButDelivery in the
  // field column, so both stand on one line.
  opt2->addRow(ButUserRight, ButDelivery);
  LabBonus = new QLabel(sheetOptions2);
  LabBonus->setObjectName(QStringLiteral("LabBonus"));
  button2(ButBonus, "ButBonus", QStringLiteral("Списать бонусы"));
  button2(ButBonusInfo, "ButBonusInfo", QStringLiteral("История"));
  auto* bonus = new QHBoxLayout;
  bonus->addWidget(LabBonus, 1);
  bonus->addWidget(ButBonus);
  bonus->addWidget(ButBonusInfo);
  opt2->addRow(bonus);
  LabMercuruItemsName = new QLabel(sheetOptions2);
  LabMercuruItemsName->setObjectName(QStringLiteral("LabMercuruItemsName"));
  LabMercuruItemsAdres = new QLabel(sheetOptions2);
  LabMercuruItemsAdres->setObjectName(QStringLiteral("LabMercuruItemsAdres"));
  button2(ButFindLink, "ButFindLink", QStringLiteral("Поиск пл."));
  button2(ButFindLinkOrg, "ButFindLinkOrg", QStringLiteral("Поиск орг."));
  button2(ButDelLink, "ButDelLink", QStringLiteral("Удалить связь"));
  auto* vet = new QHBoxLayout;
  vet->addWidget(ButFindLink);
  vet->addWidget(ButFindLinkOrg);
  vet->addWidget(ButDelLink);
  opt2->addRow(QStringLiteral("Меркурий.ХС"), LabMercuruItemsName);
  opt2->addRow(QString(), LabMercuruItemsAdres);
  opt2->addRow(vet);
  forms_.push_back(opt2);
  PCVideo->addTab(sheetOptions2, QStringLiteral("Инфо.2"));

  SheetOptions3 = new QWidget(PCVideo);
  SheetOptions3->setObjectName(QStringLiteral("SheetOptions3"));
  auto* opt3 = new QFormLayout(SheetOptions3);
  edit(EdSbisUnit, SheetOptions3, opt3, "EdSbisUnit", QStringLiteral("Код подразделения СБИС"));
  edit(EdSbisFilial, SheetOptions3, opt3, "EdSbisFilial", QStringLiteral("Код филиала СБИС"));
  CBoxSbisAuto = new QCheckBox(QStringLiteral("Автоматическая отправка через СБИС"), SheetOptions3);
  CBoxSbisAuto->setObjectName(QStringLiteral("CBoxSbisAuto"));
  opt3->addRow(CBoxSbisAuto);
  PCVideo->addTab(SheetOptions3, QStringLiteral("СБИС"));

  connect(ButDopInfo, &QPushButton::clicked, this, &TFormKlient::ButDopInfoClick);
  connect(ButListTT, &QPushButton::clicked, this, &TFormKlient::ButListTTClick);
  connect(ButLongAdres, &QPushButton::clicked, this, &TFormKlient::ButLongAdresClick);
  // Both address buttons open the same window, which is given only the client's code.
  connect(ButLongDopAdres, &QPushButton::clicked, this, &TFormKlient::ButLongAdresClick);
  connect(SButDogovor, &QPushButton::clicked, this, &TFormKlient::SButDogovorClick);
  connect(ButUserRight, &QPushButton::clicked, this, &TFormKlient::ButUserRightClick);
  connect(ButDelivery, &QPushButton::clicked, this, &TFormKlient::ButDeliveryClick);
  connect(ButBonus, &QPushButton::clicked, this, &TFormKlient::ButBonusClick);
  connect(ButBonusInfo, &QPushButton::clicked, this, &TFormKlient::ButBonusInfoClick);
  // clicked carries a bool of its own, so a lambda is used to pass the org flag instead of the
  // checked state.
  connect(ButFindLink, &QPushButton::clicked, this, [this] { ButFindLinkClick(false); });
  connect(ButFindLinkOrg, &QPushButton::clicked, this, [this] { ButFindLinkClick(true); });
  connect(ButDelLink, &QPushButton::clicked, this, &TFormKlient::ButDelLinkClick);
  connect(ButProcSale, &QPushButton::clicked, this, &TFormKlient::ButProcSaleClick);

  connect(ButtonAdd, &QPushButton::clicked, this, &TFormKlient::ButtonInsClick);
  connect(ButtonEdit, &QPushButton::clicked, this, &TFormKlient::ButtonEditClick);
  connect(ButtonSave, &QPushButton::clicked, this, &TFormKlient::ButtonSaveClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &TFormKlient::ButtonNotSaveClick);
  // Runs on each page change, whether made by the user or by setCurrentIndex in the code. It moves
  // data between row and fields: the page being left is saved into the row first, then the page
  // being entered is loaded from it. Reversing these would overwrite what was just typed.
  connect(PCVideo, &QTabWidget::currentChanged, this, [this](int page) {
    if (pageGuard_) return;
    // A card page needs the extra right 90 while operator rights are in force.
    if (page != 0 && globals().FlagVideoS && !operList().IsDopRight(90, true)) {
      // Going back with setCurrentIndex emits currentChanged again; the guard makes that nested
      // call return at once. prevPage_ has not been changed yet, so it still names the page to
      // return to.
      pageGuard_ = true;
      PCVideo->setCurrentIndex(prevPage_);
      pageGuard_ = false;
      return;
    }
    const int prev = prevPage_;
    prevPage_ = page;
    if (prev != 0) SaveDetals();  // the edits of the page left stay in the row
    // Returning to the list during an edit counts as saving it. Once FlagEdit is off the handler
    // only records the page, which is why the save and cancel commands can switch to page 0
    // themselves without starting another save.
    if (page == 0) {
      if (view_->FlagEdit) ButtonSaveClick();
      return;
    }
    LoadDetals();
  });
  // Must come last: it touches widgets from all the pages built above and ends by calling
  // setButtons().
  SetEditMode(false);
}

// Linear search by object name. The callers use the result without a null check, so they may only
// pass names that stand in kTextFields.
QLineEdit* TFormKlient::textEdit(const char* name) const {
  for (QLineEdit* e : textEdits_)
    if (e->objectName() == QLatin1String(name)) return e;
  return nullptr;
}

// Finds the row the commands work on. The grid's current row wins; view_->Current is used when the
// grid has none (-1). The chosen index is written back to Current so that grid and view agree.
// Returns null for an empty list or an index out of range. The pointer leads into Rows, so fetch
// it again after rows are added or sorted instead of keeping it.
TKlElem* TFormKlient::selected() {
  const int row = StGVideo->currentRow() >= 0 ? StGVideo->currentRow() : view_->Current;
  if (row < 0 || row >= static_cast<int>(view_->Rows.size())) return nullptr;
  view_->Current = row;
  return &view_->Rows[size_t(row)];
}

// Fills the card pages from the selected row, for viewing and for editing alike. Order counts: the
// combo boxes must have their items before the codes are selected, and the card must be reloaded
// before its fields are read.
void TFormKlient::LoadDetals() {
  TKlElem* e = selected();
  if (!e) return;
  // The first manager box stands for all the manager and code boxes: they are filled together, and
  // each gets at least "(нет)", so the block runs once. A change in the named lists does not reach
  // boxes that are already filled.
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
        // With no own organisations the box still offers a second item, "*", also with code 0.
        // findData returns the first match, so code 0 still selects "(нет)".
        if (orgs.empty()) b->addItem(QStringLiteral("*"), 0);
        for (const auto& [name, code] : orgs) b->addItem(name, code);
      }
    }
  }
  // Price lists are kept by name, not by code: the items are the base names of the *.prc files in
  // the PRICE folder. If the folder is missing only "(нет)" is added, and as the box is then no
  // longer empty, the folder is not read again.
  if (ComBoxPrc->count() == 0) {
    QStringList names;
    const QDir prices(fs::joinPath(globals().DirBase, QStringLiteral("\\PRICE")));
    if (prices.exists())
      for (const QFileInfo& fi : prices.entryInfoList({QStringLiteral("*.prc")}, QDir::Files)) names << fi.completeBaseName();
    names.sort();
    ComBoxPrc->addItem(QStringLiteral("(нет)"));
    ComBoxPrc->addItems(names);
  }
  // The card is read from storage only when another client is shown. During an edit each page
  // change comes through here, and a reload would replace the values SaveDetals has just put into
  // the row. For example, a name typed on the first page survives a move to "Инфо.1" because the
  // code equals OldKodDetals.
  if (e->kl.kod() != OldKodDetals) {
    OldKodDetals = e->kl.kod();
    e->kl = clientStorage().reloadKlient(view_->VideoType, e->kl);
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
  // Bit i drives box i: FlagDoc = 5 is bits 0 and 2, so "Учредительные документы" and "Налоговые
  // документы" are ticked.
  for (int i = 0; i < 9; ++i) CBoxDoc[size_t(i)]->setChecked(k.FlagDoc() & (1 << i));
  for (int i = 0; i < 7; ++i) CBoxR[size_t(i)]->setChecked(k.UserR() & (1 << i));
  EdMinSum->setText(QString::number(k.MinSum()));
  EditGr->setText(QString::number(k.GrKod()));
  Ed_gN->setText(FormatCardNumber(k.gN(), 6));
  Ed_gE->setText(FormatCardNumber(k.gE(), 6));
  CBoxBon->setChecked(k.FlagBon());
  // The search is by text. A name that matches no item gives -1 and is shown as item 0, "(нет)".
  const int prc = ComBoxPrc->findText(k.PrcName());
  ComBoxPrc->setCurrentIndex(prc >= 0 ? prc : 0);
  // The tags are not part of the card record: they are looked up by client code here and written
  // separately in ButtonSaveClick, not in SaveDetals.
  EdTag1->setText(view_->GetTag1(k.kod()));
  EdTag2->setText(view_->GetTag2(k.kod()));
  CBoxNet->setChecked(view_->GetTag3(k.kod()));
  const int v = view_->VideoType;
  if (v == 2) showMercury(k.kod());
  // The balance is looked up only when it will be shown, in view 2 with bonuses on display. The
  // history button needs UseBonus as well.
  const bool bonus = v == 2 && BonusShown();
  LabBonus->setVisible(bonus);
  ButBonus->setVisible(bonus);
  ButBonusInfo->setVisible(bonus && globals().UseBonus);
  if (bonus) LabBonus->setText(BonusLabel(BonusBalance(k.kod(), k.FlagBon())));
  ClientStorage& st = clientStorage();
  // These three fields live in tags 1001 to 1003 and are filled only under the same conditions
  // under which ButtonSaveClick writes them. The check box is ticked for exactly "1"; any other
  // text leaves it clear.
  if (v == 2 && globals().ConfigCode == QLatin1String("Varnet") && st.keepsTags()) {
    EdSbisUnit->setText(st.klTag(1001, k.kod()));
    EdSbisFilial->setText(st.klTag(1002, k.kod()));
    CBoxSbisAuto->setChecked(st.klTag(1003, k.kod()) == QLatin1String("1"));
  }
}

void TFormKlient::showMercury(int32_t code) {
  const TRecMercuryKl r = view_->MercuryCard(code);
  LabMercuruItemsName->setText(r.ItemsName);
  LabMercuruItemsAdres->setText(r.OwnerAdres);
}

// Copies the fields into the selected row in memory; writing to storage is left to SaveKlRecord in
// ButtonSaveClick. Outside an edit it does nothing, so it must be called before FlagEdit is
// cleared. It writes disabled fields back too, so a field must have been loaded by LoadDetals
// before this runs.
void TFormKlient::SaveDetals() {
  if (!view_->FlagEdit) return;
  TKlElem* e = selected();
  if (!e) return;
  Pk& k = e->kl;
  for (const TextField& f : kTextFields) (k.*f.set)(textEdit(f.control)->text());
  k.setPSale(ReadCardNumber(EdPSale->text(), k.PSale()));
  k.setDayOnCred(ReadCardInt(EdDayOnCred->text(), k.DayOnCred()));
  // A box with no current item has index -1 and counts as code 0, the same as "(нет)".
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
  // Only the day is compared, so an untouched date keeps its stored value exactly. If the card has
  // 14:30 on the 1st and the picker is moved to the 5th, the result is 14:30 on the 5th.
  if (DTPDogBegin->date() != toQDateTime(k.DogDateBegin()).date()) k.setDogDateBegin(withTime(k.DogDateBegin(), DTPDogBegin->date()));
  if (DTPDog->date() != toQDateTime(k.DogDate()).date()) k.setDogDate(withTime(k.DogDate(), DTPDog->date()));
  // Clears only the bits that have check boxes, nine in FlagDoc and seven in UserR, and keeps the
  // higher ones. With FlagDoc = 0x203 and only the third box ticked, the mask leaves 0x200 and the
  // loop adds 0x4, giving 0x204. A tenth box would need a wider mask.
  int32_t doc = k.FlagDoc() & ~0x1FF, rights = k.UserR() & ~0x7F;
  for (int i = 0; i < 9; ++i) doc |= CBoxDoc[size_t(i)]->isChecked() ? (1 << i) : 0;
  for (int i = 0; i < 7; ++i) rights |= CBoxR[size_t(i)]->isChecked() ? (1 << i) : 0;
  k.setFlagDoc(doc);
  k.setUserR(rights);
  k.setMinSum(ReadCardInt(EdMinSum->text(), k.MinSum()));
  k.setGrKod(ReadCardInt(EditGr->text(), k.GrKod()));
  k.setGN(ReadCardNumber(Ed_gN->text(), k.gN()));
  k.setGE(ReadCardNumber(Ed_gE->text(), k.gE()));
  k.setFlagBon(CBoxBon->isChecked());
  // A card without a price list keeps its empty name under "(нет)".
  if (!(ComBoxPrc->currentIndex() <= 0 && k.PrcName().trimmed().isEmpty())) k.setPrcName(ComBoxPrc->currentText().trimmed());
}

// The one place that turns editing on or off: it sets FlagEdit, which the other commands test, and
// brings all widgets in line with it. What opens depends on VideoType, the operator's rights, the
// storage and the configuration, so those must be set before the call. Later lines may narrow what
// earlier ones enabled.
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
  EdPSale->setEnabled(on);
  const bool dates = v == 2 || v == 3;
  DTPDogBegin->setEnabled(on && dates);
  DTPDog->setEnabled(on && dates);
  // By default a code box is open in view 2 only; the names below are the exceptions. The prefix
  // test covers both ComBoxChan and ComBoxChan2. In view 4, for example, only the organisation box
  // and the two channel boxes can be edited.
  for (size_t i = 0; i < codeBoxes_.size(); ++i) {
    const QString n = QLatin1String(kCodeBoxes[i].control);
    bool en = v == 2;
    if (n == QLatin1String("ComBoxCell")) en = v == 1 || v == 2;
    if (n == QLatin1String("ComBoxOrg")) en = v == 1 || v == 2 || v == 4;
    if (n.startsWith(QLatin1String("ComBoxChan"))) en = true;
    codeBoxes_[i]->setEnabled(on && en);
  }
  const Globals& g = globals();
  // The tags, the minimum sum and the veterinary link are kept by the database.
  const bool sql = clientStorage().keepsTags(), varnet = g.ConfigCode == QLatin1String("Varnet");
  const bool admin = operList().IsDopRight(17, false);
  // The casts give all list elements the one type QWidget*, without which the braced list of
  // different widget classes would not compile in a range for.
  for (QWidget* w : {static_cast<QWidget*>(Ed_gN), static_cast<QWidget*>(Ed_gE), static_cast<QWidget*>(CBoxBon),
                     static_cast<QWidget*>(ComBoxPrc)})
    w->setEnabled(on);
  // Replaces the plain setting made near the top of the method: the number of days also needs
  // right 83, so this line has to come after it.
  EdDayOnCred->setEnabled(on && operList().IsDopRight(83, false));
  EdMinSum->setEnabled(on && (v == 1 || v == 3) && sql && g.ConfigCode == QLatin1String("Delgor") && admin);
  EdTag1->setEnabled(on && v == 3 && sql);
  EdTag2->setEnabled(on && v == 3 && sql);
  CBoxNet->setEnabled(on && v == 2 && sql);
  // Outside view 1 the group code can be typed only with FlagMaster on; otherwise a client changes
  // group through MenuGrClick.
  EditGr->setEnabled(on && (v == 1 || g.FlagMaster));
  SButDogovor->setEnabled(on && v == 3 && varnet);
  const bool vet = v == 2 && (sql || MercuryOn());
  for (QPushButton* b : {ButFindLink, ButFindLinkOrg, ButDelLink}) b->setEnabled(on && vet);
  for (QWidget* w : {static_cast<QWidget*>(EdSbisUnit), static_cast<QWidget*>(EdSbisFilial),
                     static_cast<QWidget*>(CBoxSbisAuto)})
    w->setEnabled(on && v == 2 && varnet);
  // These work the other way round from the card fields. selected() finds the row by its position,
  // so a list rearranged during an edit would make SaveDetals write into another client's row.
  for (QCheckBox* c : {CBoxLiter, CBoxMen, CBoxLiterR, CBoxFMode}) c->setEnabled(!on);
  // With Exit hidden as well, Save and Cancel take the place of these buttons while a card is
  // being edited.
  for (QPushButton* b : {ButtonSelect, ButtonAdd, ButtonExit, ButtonEdit}) b->setVisible(!on);
  if (on) {  // moving between views waits for the edit's end
    ButtonExp->setVisible(false);
    ButtonExp2->setVisible(false);
  }
  ButtonAdd->setEnabled(!on);
  ButtonEdit->setEnabled(!on);
  ButtonSave->setVisible(on);
  ButtonSave->setEnabled(on);
  ButtonCancel->setVisible(on);
  ButtonCancel->setEnabled(on);
  // ButtonExp and ButtonExp2 are hidden above but not shown again here; after an edit the state of
  // the buttons is left to setButtons().
  if (!on) setButtons();
}

// Adds a record for the current view and opens it for editing. The refusals and questions come
// first, so up to AddKlRecord any return leaves the data untouched.
void TFormKlient::ButtonInsClick() {
  if (globals().FlagCD) {
    ShowMessCode(235);
    return;
  }
  if (view_->FlagEdit) return;
  if (globals().FlagVideoS && !operList().IsDopRight(70, true)) return;
  const int v = view_->VideoType;
  // Accounts are slots named in place, and a client goes into a group: say
  // so instead of doing nothing.
  if (v == 1) {
    MesInfo(QStringLiteral("Учетные счета не добавляются: их 101, с кодами от 0 до 100. Выберите в списке счет без "
                           "названия и нажмите \"Изменить\"."));
    return;
  }
  if (v == 5) {
    MesInfo(QStringLiteral("Клиент добавляется в группу: откройте группу в списке групп и нажмите \"Добавить\"."));
    return;
  }
  int32_t group = view_->GrKod;
  // A client needs a group from 101 to 999 unless UseTreeK is on. If the list is open on such a
  // group, say 105, it is used without asking; otherwise the operator chooses one. A list with
  // GrKod = -1 is not switched, and the new row simply joins it.
  if (v == 2 && !(group >= 101 && group <= 999) && !globals().UseTreeK) {
    group = askGroupForNewClient();
    if (group < 0) return;
    if (view_->GrKod != -1) {  // the list of another group's clients would not show the new one
      view_->GrKod = group;
      SetVideoType(2);
      FormShow();
    }
  }
  if (v == 3 && !MesQuestion(QStringLiteral("Добавить новую группу клиентов ?"))) return;
  // Two confirmations, and the second is asked only after a yes to the first; a no to either stops
  // the command.
  if (v == 4 && (!MesQuestionWarn(QStringLiteral("Добавить новую СВОЮ организацию в список ?")) ||
                 !MesQuestionWarn(QStringLiteral("Вы точно осознаете последствия своих действий по добавлению новой СВОЕЙ "
                                                 "организации в список ?"))))
    return;
  Pk card;
  // The group argument is the one just chosen for clients and the view's own group in other views.
  // card is filled by the call and is used only after Added; any result other than the two named
  // ends the command without a message.
  switch (AddKlRecord(v, v == 2 ? group : view_->GrKod, static_cast<int>(view_->Rows.size()), card)) {
    case KlAddResult::TooManyGroups:
      MesError(QStringLiteral("Максимальное количество групп клиентов 150."));
      return;
    case KlAddResult::Added: break;
    default: return;
  }
  // Sorting can move the new row, so it is found again by its code before the grid is redrawn and
  // ButtonEditClick opens the selected row. The record has been added by this point: if
  // ButtonEditClick refuses for lack of right 90, the client stays in the list unopened.
  view_->Rows.push_back(TKlElem::Create(card));
  view_->Sort();
  view_->FindCode(card.kod());
  fillGrid();
  ButtonEditClick();
}

// Returns a group from 101 to 999, or -1 when there are no groups, the dialog is cancelled or the
// choice is out of range. The caller treats any negative value as a cancel.
int32_t TFormKlient::askGroupForNewClient() {
  if (NewGrItems().empty()) {
    MesInfo(QStringLiteral("Групп клиентов еще нет. Клиент добавляется в группу: нажмите \"Свернуть\", в списке групп "
                           "нажмите \"Добавить\" и назовите группу, затем откройте ее кнопкой \"Раскрыть\"."));
    return -1;
  }
  // ChosenNewGr() is shared with the dialog and carries its answer back. It is reset first so that
  // a choice from an earlier call is not taken for a new one.
  ChosenNewGr() = -1;
  // QPointer turns null if the dialog is destroyed while exec() runs, for instance together with
  // its parent, and deleting a null pointer does nothing.
  QPointer<TFormNewGr> w = new TFormNewGr(this);
  w->setWindowTitle(QStringLiteral("Выбор группы для нового клиента"));
  const int rc = w->exec();
  delete w;
  const int32_t gr = ChosenNewGr();
  return rc == QDialog::Accepted && gr >= 101 && gr <= 999 ? gr : -1;
}

// Opens the selected row for editing. Called from the list it goes to the first card page; called
// on a card page it stays there. ButtonInsClick also ends here, so both ways into an edit pass the
// same checks.
void TFormKlient::ButtonEditClick() {
  if (globals().FlagCD) {
    ShowMessCode(235);
    return;
  }
  if (!selected()) return;
  if (globals().FlagVideoS && !operList().IsDopRight(90, true)) return;
  // Must precede the focus code below, because a disabled widget does not accept focus. Coming
  // from the list, the page change that follows loads the card through the page handler.
  SetEditMode(true);
  if (PCVideo->currentIndex() == 0) PCVideo->setCurrentWidget(SheetDetals);
  QWidget* page = PCVideo->currentWidget();
  if (page == SheetOptions) {
    // Focus goes to the first of the three that is enabled. In view 4 the manager boxes are
    // closed, so it is EdDayOnCred with right 83 and EdPSale without it.
    for (QWidget* f : {static_cast<QWidget*>(ComBoxMg[0]), static_cast<QWidget*>(EdDayOnCred), static_cast<QWidget*>(EdPSale)})
      if (f->isEnabled()) {
        f->setFocus();
        break;
      }
  } else if (page != SheetDetals && page->objectName() == QLatin1String("SheetOptions2")) {
    if (codeBoxes_.front()->isEnabled()) codeBoxes_.front()->setFocus();
  } else {
    textEdit("EditName")->setFocus();
  }
}

// Ends an edit and writes it out, from the Save button or from a return to page 0. The steps run
// in order: fields into the row, the required-field check, edit mode off, the record to storage,
// then the tags, which are kept apart from the record.
void TFormKlient::ButtonSaveClick() {
  SaveDetals();
  const int v = view_->VideoType;
  const Globals& g = globals();
  TKlElem* sel = selected();
  // In this configuration a client of group 101 must have Prim3 filled in; spaces alone do not
  // count. The return comes before SetEditMode(false), so the edit stays open and nothing is
  // written to storage.
  if (g.ConfigCode == QLatin1String("Tarin") && v == 2 && sel && sel->kl.GrKod() == 101 &&
      sel->kl.Prim3().trimmed().isEmpty()) {
    MesInfo(QStringLiteral("На странице \"Свойства\" должно быть заполнено поле \"Доп.информ\"\n\rВ это поле надо внести "
                           "сотовый телефон покупателя в формате 8XXXXXXXXXX без скобок,тире и пробелов."));
    return;
  }
  // Edit mode goes off before the page changes. With FlagEdit still set, the page handler would
  // see page 0 during an edit and call this method again from inside itself.
  SetEditMode(false);
  PCVideo->setCurrentIndex(0);
  if (TKlElem* e = selected()) {
    SaveKlRecord(v, e->kl);
    const int32_t code = e->kl.kod();
    ClientStorage& st = clientStorage();
    // The values come straight from the widgets. That works because the handler does not call
    // LoadDetals for page 0, so the fields still hold what the operator entered.
    if (st.keepsTags() && v == 2) {
      view_->SaveTag3(code, CBoxNet->isChecked());
      if (g.ConfigCode == QLatin1String("Varnet")) {
        st.saveKlTag(1001, code, EdSbisUnit->text().trimmed());
        st.saveKlTag(1002, code, EdSbisFilial->text().trimmed());
        st.saveKlTag(1003, code, CBoxSbisAuto->isChecked() ? QStringLiteral("1") : QString());
      }
    }
    if (st.keepsTags() && v == 3) {
      view_->SaveTag1(code, EdTag1->text());
      view_->SaveTag2(code, EdTag2->text());
    }
  }
  fillGrid();
  StGVideo->setFocus();
}

// Edit mode goes off first here too: the page change then finds FlagEdit clear, so the handler
// neither copies the visible fields into the row nor starts a save.
void TFormKlient::ButtonNotSaveClick() {
  SetEditMode(false);
  PCVideo->setCurrentIndex(0);
  StGVideo->setFocus();
}

void TFormKlient::MenuDelClick() {
  TKlElem* e = selected();
  if (!e || view_->FlagEdit) return;
  // The list is reloaded only after a group was really deleted in view 3 and the storage calls for
  // a reload; in other cases this method does not redraw the grid.
  if (DeleteKlRecord(view_->VideoType, e->kl.kod()) && view_->VideoType == 3 && clientStorage().reloadsGroupsAfterDelete())
    FormShow();
}

void TFormKlient::ChGr(int32_t NewGr) {
  if (view_->ChGr(NewGr)) fillGrid();
}

// Moves the selected client to another group, in views 2 and 5 only and not during an edit. The
// dialog starts from the current group, and choosing the same group or a code of 100 or less
// changes nothing.
void TFormKlient::MenuGrClick() {
  const int v = view_->VideoType;
  if (view_->FlagEdit || (v != 2 && v != 5) || !selected() || globals().FlagCD) return;
  ChosenNewGr() = view_->GrKod;
  QPointer<TFormNewGr> w = new TFormNewGr(this);
  const int rc = w->exec();
  const int32_t gr = ChosenNewGr();
  if (rc == QDialog::Accepted && gr != view_->GrKod && gr > 100) ChGr(gr);
}

void TFormKlient::MenuInfoClick() {
  TKlElem* e = selected();
  // Codes below 1001 have no such window, so the command quietly does nothing for them.
  if (!e || e->kl.kod() < 1001) return;
  QPointer<TFormInfoKl> w = new TFormInfoKl(this);
  try {
    w->Work(e->kl.kod());
  } catch (const std::exception& ex) {  // an unreadable invoice file: the window is not shown
    delete w;
    MesError(QString::fromUtf8(ex.what()));
    return;
  }
  w->exec();
}

// Appends the clients read from a file to the list. If LoadKlFromFile throws, the loop has not
// started and no row is added; the message is shown and the grid is still redrawn from the rows
// there are.
void TFormKlient::MenuLoadFileClick() {
  if (clientStorage().refuseCardFileService()) return;
  const QString path = KlientOpenFile(this);
  if (path.isEmpty()) return;
  try {
    for (const Pk& c : LoadKlFromFile(path)) view_->Rows.push_back(TKlElem::Create(c));
  } catch (const std::exception& ex) {
    MesError(QString::fromUtf8(ex.what()));
  }
  // The new clients stand last, or in their place by name.
  if (!view_->Rows.empty()) view_->Current = CBoxLiter->isChecked() ? 0 : int(view_->Rows.size()) - 1;
  fillGrid();
}

// Creates a window by class name through the registry, so this code needs no header for it. args
// go in with the creation request, while props are set on the finished window before it is shown.
// Returns the modal result, or 0 if the window could not be created; 0 equals QDialog::Rejected,
// so callers see that as a cancel.
int TFormKlient::openModal(const QString& cls, int subsystem, const QVariantList& args,
                           const std::vector<std::pair<const char*, QVariant>>& props) {
  shell::WindowRequest r;
  r.className = cls;
  r.subsystem = subsystem;
  r.owner = this;
  r.args = args;
  QObject* w = shell::windowRegistry().create(r);
  if (!w) return 0;
  for (const auto& [name, value] : props) shell::SetWindowProperty(w, name, value);
  return shell::ShowWindowModal(w);
}

void TFormKlient::ButDopInfoClick() {
  TKlElem* e = selected();
  const int v = view_->VideoType;
  if (!e || (v != 2 && v != 4)) return;
  openModal(QStringLiteral("TFormDopInfKl"), 28, {}, {{"RecID", e->kl.kod()}, {"RecName", e->kl.name()}});
}

void TFormKlient::ButListTTClick() {
  TKlElem* e = selected();
  if (!e || view_->VideoType != 2) return;
  openModal(QStringLiteral("TFormListTT"), 9, {e->kl.kod(), e->kl.name()});
}

void TFormKlient::ButLongAdresClick() {
  TKlElem* e = selected();
  if (!e || !clientStorage().keepsTags()) return;  // the long address is two tags
  QPointer<TFormLongAdres> w = new TFormLongAdres(this, e->kl.kod());
  w->exec();
}

void TFormKlient::ButProcSaleClick() {
  TKlElem* e = selected();
  if (!e || !clientStorage().keepsSalePercents()) return;
  openModal(QStringLiteral("TFormListProcSale"), 9, {e->kl.kod()});
}

void TFormKlient::SButDogovorClick() {
  TKlElem* e = selected();
  if (!e) return;
  openModal(QStringLiteral("TFormDogovor"), 9, {e->kl.kod()});
}

// SetEditMode does not manage this button, so all the conditions are tested at the click: the
// storage, view 3 and right 17.
void TFormKlient::ButUserRightClick() {
  TKlElem* e = selected();
  if (!e || !clientStorage().keepsLocalAccountRights() || view_->VideoType != 3 || !operList().IsDopRight(17, false)) return;
  openModal(QStringLiteral("TFormUserRightKl"), 6, {e->kl.kod()});
}

void TFormKlient::ButDeliveryClick() {
  TKlElem* e = selected();
  if (!e || !operList().IsDopRight(124, true)) return;
  openModal(QStringLiteral("TFormDelivery"), 9, {e->kl.kod()});
}

void TFormKlient::ButBonusInfoClick() {
  TKlElem* e = selected();
  if (!e) return;
  openModal(QStringLiteral("TFormHistBonus"), 9, {e->kl.kod(), QStringLiteral("История бонусов покупателя ") + TrimStrMode(e->kl.name(), 5)});
}

void TFormKlient::ButBonusClick() {
  TKlElem* e = selected();
  if (!e || !operList().IsDopRight(114, true)) return;
  const QString sumText = klientInput()(QStringLiteral("Списание бонусов"), QStringLiteral("Количество бонусов для списания"));
  bool ok = false;
  // Accepts a decimal comma and drops the sign: "12,5" and "-12,5" both give 12.5. Text that is
  // not a number becomes 0 and is stopped by the check below, as is a bad invoice number.
  double sum = sumText.trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
  sum = ok ? std::abs(sum) : 0;
  const QString nomText = klientInput()(QStringLiteral("Списание бонусов"), QStringLiteral("Номер накладной"));
  int32_t nom = nomText.trimmed().toInt(&ok);
  nom = ok ? std::abs(nom) : 0;
  if (sum <= 0 || nom <= 0) return;
  if (!MesQuestionWarn(QStringLiteral("С покупателя ") + KlientDir().NameKS(e->kl.kod()) + QStringLiteral(" будет списано ") +
                       FmtKolType(1, 1, QStringLiteral("f"), sum) + QStringLiteral(" бонусов. Продолжить ?")))
    return;
  // The balance is read again only after a successful write-off, and only where the label is in
  // use.
  if (WriteOffBonus(e->kl.kod(), sum, nom) && BonusShown())
    LabBonus->setText(BonusLabel(BonusBalance(e->kl.kod(), e->kl.FlagBon())));
}

// Opens the search window with the client's code and something to look for: name and INN for an
// organisation, the name alone otherwise. The labels are refreshed only if the window was
// accepted, so a cancel leaves the shown link as it was.
void TFormKlient::ButFindLinkClick(bool org) {
  TKlElem* e = selected();
  if (!e) return;
  std::vector<std::pair<const char*, QVariant>> props{{"SelLocalCode", e->kl.kod()}};
  if (org) {
    props.emplace_back("FindOrg", e->kl.name().trimmed());
    props.emplace_back("FindOrgINN", e->kl.inn().trimmed());
  } else {
    props.emplace_back("FindName", e->kl.name().trimmed());
  }
  if (openModal(QStringLiteral("TFormMercuryHub"), 28, {}, props) == QDialog::Accepted) showMercury(e->kl.kod());
}

void TFormKlient::ButDelLinkClick() {
  TKlElem* e = selected();
  if (!e) return;
  // The labels are filled from the record this call returns, so no separate lookup is needed after
  // the link is dropped.
  const TRecMercuryKl r = view_->DropMercuryLink(e->kl.kod());
  LabMercuruItemsName->setText(r.ItemsName);
  LabMercuruItemsAdres->setText(r.ItemsAdres);
}

}  // namespace lmw
