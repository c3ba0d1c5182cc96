/*
 * Builds the tabbed window of transfer conditions and moves them between its controls and cond.
 * The constructor creates the pages and connects the buttons. ReadCond then copies the controls
 * into cond, and ShowCond copies cond back. The counterparty and account codes take another path:
 * their buttons write them straight into cond, because the labels show only names. Saving runs
 * ReadCond before the file is written, and loading ends with ShowCond. "Выполнить" asks first and
 * then hands over to the descendant's Work.
 */
#include "exchange/files/ui/FormIE.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/Dates.h"
#include "base/messages/FileDialog.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "common/ui/windows/FormFind.h"
#include "model/clients/KlientLookup.h"
#include "store/NamedLists.h"

namespace lmw::exchange {

// A missing directory gives -1, the same answer as no choice, so callers need no separate check
// for it.
int32_t ChooseInDirectory(int view) {
  TFindCounterparties* dir = FindCounterparties();
  return dir ? dir->ChooseCode(view) : -1;
}

namespace {

// The item order is a contract: ReadCond stores the current index as the condition's flag. Index 0
// ignores the condition. Index 1 takes only the chosen value, or only marked documents when mark
// is set. Index 2 takes everything but the chosen value, or only unmarked documents. Reordering
// the items would change the meaning of the stored flags.
QComboBox* modeCombo(QWidget* parent, const QString& name, bool mark) {
  auto* c = new QComboBox(parent);
  c->setObjectName(name);
  if (mark)
    c->addItems({QStringLiteral("игнорировать"), QStringLiteral("только с отметкой"), QStringLiteral("только без отметки")});
  else
    c->addItems({QStringLiteral("игнорировать"), QStringLiteral("только выбранный"), QStringLiteral("кроме выбранного")});
  return c;
}

// The in-use entries of a named list, each with its one-byte code.
QComboBox* typeCombo(QWidget* parent, const QString& name, const TGrupNameList& list) {
  auto* c = new QComboBox(parent);
  c->setObjectName(name);
  // Entries whose Nom() is 0 or less are skipped, so an item's position can differ from its place
  // in the list. With the second of three entries skipped, the third becomes item 1. The code
  // therefore travels as item data and must not be worked out from the index.
  for (const TGrupName& e : list)
    if (e.Nom() > 0) c->addItem(e.Name(), int(e.Kod()));
  if (c->count() > 0) c->setCurrentIndex(0);
  return c;
}

// The mask admits digits only, in the order day, month, two-digit year. It does not check the
// calendar: 45.13.20 fits the mask, and ReadCond is what rejects it. The initial text is a real
// date, so an untouched field passes that check.
QLineEdit* dateEdit(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setInputMask(QStringLiteral("99.99.99;_"));
  e->setText(QStringLiteral("01.01.00"));
  return e;
}

// With nothing selected, as in an empty list, the type code falls back to 1; otherwise it is the
// code stored with the item.
int typeCode(const QComboBox* c) { return c->currentIndex() >= 0 ? c->currentData().toInt() : 1; }

}  // namespace

TFormIE::TFormIE(QWidget* parent) : TFormFundament(parent) {
  auto* root = new QVBoxLayout(this);
  PCOptions = new QTabWidget(this);
  PCOptions->setObjectName(QStringLiteral("PCOptions"));
  root->addWidget(PCOptions);
  const NamedLists& nl = namedLists();
  // Both pointers come in by reference, so one call sets the page member and its column. The tabs
  // stand in the order of these calls. A page must be made before useBox or a group is given its
  // pointers, which have no value until then.
  auto page = [&](QWidget*& w, const char* name, const QString& caption, QVBoxLayout*& box) {
    w = new QWidget(PCOptions);
    w->setObjectName(QString::fromLatin1(name));
    box = new QVBoxLayout(w);
    PCOptions->addTab(w, caption);
  };
  auto useBox = [](QWidget* page, QVBoxLayout* box, const char* name) {
    auto* c = new QCheckBox(QStringLiteral("Включить  в операцию переноса документов"), page);
    c->setObjectName(QString::fromLatin1(name));
    box->addWidget(c);
    return c;
  };
  // A counterparty or account condition: its mode, the directory's button
  // and the label of the chosen name; objects named by kind and page.
  auto chooser = [](QWidget* page, QFormLayout* f, const QString& label, const QString& kind, const QString& sfx,
                    QComboBox*& mode, QPushButton*& but, const QString& butText, QLabel*& lab) {
    // Object names are put together from the parts: kind "Kl" and suffix "Prh" give
    // ComBoxKlIndPrh, ButKlPrh and LabKlPrh, matching the member names. A changed part renames all
    // three objects at once.
    mode = modeCombo(page, QStringLiteral("ComBox") + kind + QStringLiteral("Ind") + sfx, false);
    auto* row = new QHBoxLayout;
    row->addWidget(mode);
    but = new QPushButton(butText, page);
    but->setObjectName(QStringLiteral("But") + kind + sfx);
    row->addWidget(but);
    lab = new QLabel(QStringLiteral("Все"), page);
    lab->setObjectName(QStringLiteral("Lab") + kind + sfx);
    row->addWidget(lab, 1);
    f->addRow(label, row);
  };

  // A type condition: its mode and the list it picks from, on one row.
  auto typeRow = [](QWidget* g, QFormLayout* f, const QString& label, QComboBox*& mode, const char* modeName,
                    QComboBox*& type, const char* typeName, const TGrupNameList& list) {
    mode = modeCombo(g, QString::fromLatin1(modeName), false);
    type = typeCombo(g, QString::fromLatin1(typeName), list);
    auto* row = new QHBoxLayout;
    row->addWidget(mode);
    row->addWidget(type, 1);
    f->addRow(label, row);
  };

  // The common page.
  QVBoxLayout* com = nullptr;
  page(ShCom, "ShCom", QStringLiteral("Общие условия"), com);
  // Published so that descendants can add their own groups below the common fields.
  ComBox = com;
  auto* grid = new QFormLayout;
  com->addLayout(grid);
  auto* dirRow = new QHBoxLayout;
  EdDir = new QLineEdit(ShCom);
  EdDir->setObjectName(QStringLiteral("EdDir"));
  ButDir = new QPushButton(QStringLiteral("Обзор..."), ShCom);
  ButDir->setObjectName(QStringLiteral("ButDir"));
  dirRow->addWidget(EdDir, 1);
  dirRow->addWidget(ButDir);
  grid->addRow(QStringLiteral("Папка для данных"), dirRow);
  EdWorkP = new QLineEdit(QStringLiteral("0"), ShCom);
  EdWorkP->setObjectName(QStringLiteral("EdWorkP"));
  // Display only: the field is disabled, and neither ReadCond nor ShowCond touches it.
  EdWorkP->setEnabled(false);
  Label2 = new QLabel(QStringLiteral("База данных номер"), ShCom);
  grid->addRow(Label2, EdWorkP);
  MEDataB = dateEdit(ShCom, "MEDataB");
  MEDataE = dateEdit(ShCom, "MEDataE");
  Label3 = new QLabel(QStringLiteral("Начальная дата"), ShCom);
  Label4 = new QLabel(QStringLiteral("Конечная дата"), ShCom);
  grid->addRow(Label3, MEDataB);
  grid->addRow(Label4, MEDataE);
  CBoxAutoCalc = new QCheckBox(QStringLiteral("Автоматический пересчет остатков"), ShCom);
  CBoxAutoCalc->setObjectName(QStringLiteral("CBoxAutoCalc"));
  com->addWidget(CBoxAutoCalc);
  auto* buttons = new QHBoxLayout;
  ButWork = new QPushButton(QStringLiteral("Выполнить"), ShCom);
  ButWork->setObjectName(QStringLiteral("ButWork"));
  ButClose = new QPushButton(QStringLiteral("Выход"), ShCom);
  ButClose->setObjectName(QStringLiteral("ButClose"));
  ButSave = new QPushButton(QStringLiteral("Сохранить условия в файле"), ShCom);
  ButSave->setObjectName(QStringLiteral("ButSave"));
  ButLoad = new QPushButton(QStringLiteral("Загрузить условия из файла"), ShCom);
  ButLoad->setObjectName(QStringLiteral("ButLoad"));
  for (QPushButton* b : {ButWork, ButClose, ButSave, ButLoad}) buttons->addWidget(b);
  // The buttons were created on the common page, but adding their row to the window's own layout
  // makes the window their parent. They therefore stand below the tabs and stay visible whichever
  // page is open.
  root->addLayout(buttons);

  // Receipts.
  page(ShPrh, "ShPrh", QStringLiteral("Приходные накладные"), BoxPrh);
  CBoxUsePrh = useBox(ShPrh, BoxPrh, "CBoxUsePrh");
  {
    auto* g = new QGroupBox(QStringLiteral("Дополнительные условия"), ShPrh);
    auto* f = new QFormLayout(g);
    typeRow(g, f, QStringLiteral("Тип документа "), ComBoxTypeIndPrh, "ComBoxTypeIndPrh", ComBoxTypePrh, "ComBoxTypePrh",
            nl.ProvNames);
    const QString p = QStringLiteral("Prh");
    // The mode, button and label members are set inside chooser through references. The handlers
    // connected at the end of the constructor rely on them, so each chooser call has to come
    // before the connections.
    chooser(g, f, QStringLiteral("Поставщик"), QStringLiteral("Kl"), p, ComBoxKlIndPrh, ButKlPrh, QStringLiteral("Клиент"),
            LabKlPrh);
    chooser(g, f, QStringLiteral("Учетный счет"), QStringLiteral("Sh"), p, ComBoxShIndPrh, ButShPrh,
            QStringLiteral("Уч.счет"), LabShPrh);
    BoxPrh->addWidget(g);
  }
  // Sales invoices.
  page(ShNkl, "ShNkl", QStringLiteral("Расходные накладные"), BoxNkl);
  CBoxUseNkl = useBox(ShNkl, BoxNkl, "CBoxUseNkl");
  {
    auto* g = new QGroupBox(QStringLiteral("Дополнительные условия"), ShNkl);
    auto* f = new QFormLayout(g);
    typeRow(g, f, QStringLiteral("Тип документа"), ComBoxTypeIndNkl, "ComBoxTypeIndNkl", ComBoxTypeNkl, "ComBoxTypeNkl",
            nl.ProvNames);
    const QString n = QStringLiteral("Nkl");
    chooser(g, f, QStringLiteral("Покупатель"), QStringLiteral("Kl"), n, ComBoxKlIndNkl, ButKlNkl, QStringLiteral("Клиент"),
            LabKlNkl);
    chooser(g, f, QStringLiteral("Учетный счет"), QStringLiteral("Sh"), n, ComBoxShIndNkl, ButShNkl,
            QStringLiteral("Уч.счет"), LabShNkl);
    // These two conditions test a mark on the document, so they have the mark wording and need no
    // second control for a value.
    ComBoxNalIndNkl = modeCombo(g, QStringLiteral("ComBoxNalIndNkl"), true);
    f->addRow(QStringLiteral("Отметка \"Нал.расчет\""), ComBoxNalIndNkl);
    ComBoxWbIndNkl = modeCombo(g, QStringLiteral("ComBoxWbIndNkl"), true);
    f->addRow(QStringLiteral("Отметка \"Учет\""), ComBoxWbIndNkl);
    BoxNkl->addWidget(g);
  }
  // Transfers, revaluation acts, production acts, money.
  page(ShVnk, "ShVnk", QStringLiteral("Внутренние накладные"), BoxVnk);
  CBoxUseVnk = useBox(ShVnk, BoxVnk, "CBoxUseVnk");
  {
    auto* g = new QGroupBox(QStringLiteral("Дополнительные условия"), ShVnk);
    auto* f = new QFormLayout(g);
    typeRow(g, f, QStringLiteral("Тип документа"), ComBoxTypeIndVnk, "ComBoxTypeIndVnk", ComBoxTypeVnk, "ComBoxTypeVnk",
            nl.ProvNames);
    BoxVnk->addWidget(g);
  }
  QVBoxLayout* boxRePr = nullptr;
  page(ShRePr, "ShRePr", QStringLiteral("Акты переоценки"), boxRePr);
  CBoxUseRePr = useBox(ShRePr, boxRePr, "CBoxUseRePr");
  // This page has only its check box; the stretch keeps it at the top.
  boxRePr->addStretch();
  QVBoxLayout* boxWork = nullptr;
  page(ShWork, "ShWork", QStringLiteral("Приемо-сдаточные акты"), boxWork);
  CBoxUseWork = useBox(ShWork, boxWork, "CBoxUseWork");
  boxWork->addStretch();
  page(ShAc, "ShAc", QStringLiteral("Операции с деньгами"), BoxAc);
  CBoxUseAc = useBox(ShAc, BoxAc, "CBoxUseAc");
  {
    auto* g = new QGroupBox(QStringLiteral("Дополнительные условия"), ShAc);
    auto* f = new QFormLayout(g);
    typeRow(g, f, QStringLiteral("Тип оплаты"), ComBoxTypeIndAc, "ComBoxTypeIndAc", ComBoxTypeAc, "ComBoxTypeAc",
            nl.ActNames);
    // Both payment conditions offer the same named list, but each has its own mode and selection,
    // which ReadCond stores in separate fields.
    typeRow(g, f, QStringLiteral("Тип оплаты (нал)"), ComBoxTypeIndAcNal, "ComBoxTypeIndAcNal", ComBoxTypeAcNal,
            "ComBoxTypeAcNal", nl.ActNames);
    BoxAc->addWidget(g);
  }

  // The lambdas call the handlers through this, so a virtual handler overridden in a descendant,
  // such as ButKlNklClick, is the one that runs on a click.
  connect(ButDir, &QPushButton::clicked, this, [this] { ButDirClick(); });
  connect(ButWork, &QPushButton::clicked, this, [this] { ButWorkClick(); });
  connect(ButClose, &QPushButton::clicked, this, [this] { close(); });
  connect(ButSave, &QPushButton::clicked, this, [this] { ButSaveClick(); });
  connect(ButLoad, &QPushButton::clicked, this, [this] { ButLoadClick(); });
  connect(ButKlNkl, &QPushButton::clicked, this, [this] { ButKlNklClick(); });
  connect(ButKlPrh, &QPushButton::clicked, this, [this] { ButKlPrhClick(); });
  connect(ButShNkl, &QPushButton::clicked, this, [this] { ButShNklClick(); });
  connect(ButShPrh, &QPushButton::clicked, this, [this] { ButShPrhClick(); });
}

// Each showing begins on the common page, also when a hidden window is opened again with another
// tab left current.
void TFormIE::showEvent(QShowEvent* e) {
  PCOptions->setCurrentWidget(ShCom);
  TFormFundament::showEvent(e);
}

void TFormIE::ButDirClick() {
  // An empty answer leaves the folder as it was.
  const QString d = AskFolder(this, QStringLiteral("Выбор папки"), EdDir->text());
  if (!d.isEmpty()) EdDir->setText(d);
}

void TFormIE::ButWorkClick() {
  if (MesQuestionWarn(QStringLiteral("Начать перенос документов ?"))) Work();
}

// The code goes straight into cond, since no control holds it and ReadCond does not set it. If
// nothing is chosen, -1 replaces the earlier code, and the label is redrawn from the new value
// either way.
void TFormIE::ButKlNklClick() {
  cond.CodeKlNkl = ChooseInDirectory(3);
  LabKlNkl->setText(NameKl(cond.CodeKlNkl, false));
}
void TFormIE::ButKlPrhClick() {
  cond.CodeKlPrh = ChooseInDirectory(3);
  LabKlPrh->setText(NameKl(cond.CodeKlPrh, false));
}
// Works as for the counterparties, but with directory view 1, which lists accounts.
void TFormIE::ButShNklClick() {
  cond.CodeShNkl = ChooseInDirectory(1);
  LabShNkl->setText(NameKl(cond.CodeShNkl, false));
}
void TFormIE::ButShPrhClick() {
  cond.CodeShPrh = ChooseInDirectory(1);
  LabShPrh->setText(NameKl(cond.CodeShPrh, false));
}

// The dates are checked before the other controls are read. On false the flags, types and folder
// in cond keep their earlier values, though DtB may already be new if only the end date was bad.
// The method shows no message; it only puts the focus on the bad field, so telling the operator is
// left to the caller.
bool TFormIE::ReadCond() {
  TIECond& c = cond;
  for (auto [edit, field] : {std::pair{MEDataB, &TIECond::DtB}, std::pair{MEDataE, &TIECond::DtE}}) {
    const QDate d = QDate::fromString(edit->text(), QStringLiteral("dd.MM.yy"));
    if (!d.isValid()) {
      edit->setFocus();
      return false;
    }
    // Qt reads a two-digit year as 19yy, so the century is dropped again here: 24.03.15 is parsed
    // as 1915 and passed on as day 24, month 3, year 15.
    c.*field = EncodeDateSafe(d.day(), d.month(), d.year() % 100);
  }
  c.Dir = EdDir->text();
  c.AutoCalc = CBoxAutoCalc->isChecked();
  c.UsePrh = CBoxUsePrh->isChecked();
  c.UseNkl = CBoxUseNkl->isChecked();
  c.UseVnk = CBoxUseVnk->isChecked();
  c.UseRePr = CBoxUseRePr->isChecked();
  c.UseWork = CBoxUseWork->isChecked();
  c.UseAc = CBoxUseAc->isChecked();
  c.FlagTypeNkl = ComBoxTypeIndNkl->currentIndex();
  c.FlagKlNkl = ComBoxKlIndNkl->currentIndex();
  c.FlagShNkl = ComBoxShIndNkl->currentIndex();
  c.FlagNalNkl = ComBoxNalIndNkl->currentIndex();
  c.FlagWbNkl = ComBoxWbIndNkl->currentIndex();
  c.FlagTypePrh = ComBoxTypeIndPrh->currentIndex();
  c.FlagKlPrh = ComBoxKlIndPrh->currentIndex();
  c.FlagShPrh = ComBoxShIndPrh->currentIndex();
  c.FlagTypeVnk = ComBoxTypeIndVnk->currentIndex();
  c.FlagTypeAc = ComBoxTypeIndAc->currentIndex();
  c.FlagTypeAcNal = ComBoxTypeIndAcNal->currentIndex();
  // Each type is kept twice: the code identifies the chosen entry, while the index stored further
  // down lets ShowCond select the same item again.
  c.CodeTypeNkl = typeCode(ComBoxTypeNkl);
  c.CodeTypePrh = typeCode(ComBoxTypePrh);
  c.CodeTypeVnk = typeCode(ComBoxTypeVnk);
  c.CodeTypeAc = typeCode(ComBoxTypeAc);
  c.CodeTypeAcNal = typeCode(ComBoxTypeAcNal);
  c.IndTypeNkl = ComBoxTypeNkl->currentIndex();
  c.IndTypePrh = ComBoxTypePrh->currentIndex();
  c.IndTypeVnk = ComBoxTypeVnk->currentIndex();
  c.IndTypeAc = ComBoxTypeAc->currentIndex();
  c.IndTypeAcNal = ComBoxTypeAcNal->currentIndex();
  return true;
}

void TFormIE::ShowCond() {
  const TIECond& c = cond;
  EdDir->setText(c.Dir);
  CBoxAutoCalc->setChecked(c.AutoCalc);
  CBoxUsePrh->setChecked(c.UsePrh);
  CBoxUseNkl->setChecked(c.UseNkl);
  CBoxUseVnk->setChecked(c.UseVnk);
  CBoxUseRePr->setChecked(c.UseRePr);
  CBoxUseWork->setChecked(c.UseWork);
  CBoxUseAc->setChecked(c.UseAc);
  const std::pair<QComboBox*, int> idx[] = {
      {ComBoxTypeIndNkl, c.FlagTypeNkl}, {ComBoxKlIndNkl, c.FlagKlNkl},       {ComBoxShIndNkl, c.FlagShNkl},
      {ComBoxNalIndNkl, c.FlagNalNkl},   {ComBoxWbIndNkl, c.FlagWbNkl},       {ComBoxTypeIndPrh, c.FlagTypePrh},
      {ComBoxKlIndPrh, c.FlagKlPrh},     {ComBoxShIndPrh, c.FlagShPrh},       {ComBoxTypeIndVnk, c.FlagTypeVnk},
      {ComBoxTypeIndAc, c.FlagTypeAc},   {ComBoxTypeIndAcNal, c.FlagTypeAcNal}, {ComBoxTypeNkl, c.IndTypeNkl},
      {ComBoxTypePrh, c.IndTypePrh},     {ComBoxTypeVnk, c.IndTypeVnk},       {ComBoxTypeAc, c.IndTypeAc},
      {ComBoxTypeAcNal, c.IndTypeAcNal}};
  // An index outside the box is skipped and the current selection stays. This covers -1, stored
  // when a list was empty, and a list that is now shorter: index 5 is ignored in a box of three
  // items.
  for (const auto& [box, i] : idx)
    if (i >= 0 && i < box->count()) box->setCurrentIndex(i);
  // The names are looked up again from the codes, as cond holds no names.
  LabKlNkl->setText(NameKl(c.CodeKlNkl, false));
  LabShNkl->setText(NameKl(c.CodeShNkl, false));
  LabKlPrh->setText(NameKl(c.CodeKlPrh, false));
  LabShPrh->setText(NameKl(c.CodeShPrh, false));
  update();
}

void TFormIE::ButSaveClick() {
  // The folder is created before the dialog, because the suggested file name lies in it.
  QDir().mkpath(IEUslDir());
  const QString path = AskSaveFileName(this, QStringLiteral("Сохранение условий переноса данных"),
                                       IEUslDir() + QStringLiteral("/Def.usl"),
                                       FilterOfPairs(QStringLiteral("Файлы условий переноса|*.usl")), QStringLiteral("usl"));
  if (path.isEmpty()) return;
  // The controls are read only after a file has been picked, so a cancelled dialog leaves cond
  // unchanged.
  ReadCond();
  SaveIECond(path, cond);
}

void TFormIE::ButLoadClick() {
  const QString path = AskOpenFileName(this, QStringLiteral("Загрузка условий переноса данных"), IEUslDir(),
                                       FilterOfPairs(QStringLiteral("Файлы условий переноса|*.usl")));
  if (path.isEmpty()) return;
  // The order matters: ReadCond has to precede the loading, or it would overwrite the loaded
  // conditions with those on the screen. ShowCond comes last to bring the result into the
  // controls.
  ReadCond();
  LoadIECond(path, cond);
  ShowCond();
}

}  // namespace lmw::exchange
