/*
 * Shows the journal of powers of attorney in a tabbed window, with the dialogs that edit one power
 * or ask for a handheld's file. The window owns a Journal and a Persons list, loads both on
 * creation and shows them in grids whose row numbers are the indexes into those lists. Handlers
 * therefore change the list first and then redraw with VideoList or VideoDL. The text form, the
 * register and the control report are built when their tab is opened, the last two through files
 * in the temporary folder which the print buttons then send out. Window settings are read at the
 * end of creation and written on the first close.
 */
#include "docs/trust/ui/FormMagTrust.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "base/dates/DateTime.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/Rounding.h"
#include "clients/KlientDir.h"
#include "model/clients/KlientLookup.h"
#include "platform/fs/IoError.h"
#include "docs/trust/TrustExchange.h"
#include "docs/trust/TrustPrint.h"
#include "base/text/CodePage.h"
#include "common/office/PrintForms.h"
#include "common/text/TextKeyMap.h"
#include "common/ui/grids/GridExport.h"
#include "platform/report/Report.h"
#include "platform/report/ui/PreviewWidget.h"
#include "print/text/TextPrint.h"
#include "platform/sys/Clock.h"
#include <QFile>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include "platform/printer/Canvas.h"
#include "platform/printer/Printer.h"
#include "platform/report/Barcode.h"
#include "docs/money/ui/MoneyUiParts.h"
#include "docs/money/ui/MoneyWindows.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "shell/WindowRegistry.h"
#include "shell/ui/main/MainMenuBar.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {

namespace {

// Keeps the one picker shared by all editors in a function-local static, so it exists whenever it
// is first asked for. Until SetTrustPayerPicker fills it, the payer button does nothing.
TrustPayerPicker& payerPicker() {
  static TrustPayerPicker p;
  return p;
}

QDateEdit* formMagTrustDateEdit(QWidget* parent, const char* name) {
  auto* d = new QDateEdit(parent);
  d->setObjectName(QLatin1String(name));
  d->setCalendarPopup(true);
  d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  return d;
}

TDateTime dayOf(const QDateEdit* d) { return fromQDate(d->date()); }

}  // namespace

void SetTrustPayerPicker(TrustPayerPicker picker) { payerPicker() = std::move(picker); }

// Lays out the fields but leaves them without values. The caller sets Rec, then calls AddDL and
// SetParam before showing the dialog. The save button closes it just when Save() accepts the
// input, so a wrong number keeps the dialog open with what was typed.
TFormNewPosRT::TFormNewPosRT(QWidget* owner) : TFormFundament(owner) {
  setWindowTitle(QStringLiteral("Доверенность"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  auto* form = new QFormLayout(this);
  DTPicDat = formMagTrustDateEdit(this, "DTPicDat");
  DTPicDatB = formMagTrustDateEdit(this, "DTPicDatB");
  DTPicDatE = formMagTrustDateEdit(this, "DTPicDatE");
  DTPicDocDate = formMagTrustDateEdit(this, "DTPicDocDate");
  ComBoxOrg = new QComboBox(this);
  ComBoxOrg->setObjectName(QStringLiteral("ComBoxOrg"));
  ComBoxDL = new QComboBox(this);
  ComBoxDL->setObjectName(QStringLiteral("ComBoxDL"));
  ButKl = new QPushButton(QStringLiteral("Покупатель"), this);
  LabKl = new QLabel(QStringLiteral("***"), this);
  LabKl->setObjectName(QStringLiteral("LabKl"));
  EdDocNom = new QLineEdit(this);
  EdSum = new QLineEdit(this);
  EdFineSum = new QLineEdit(this);
  form->addRow(QStringLiteral("Дата выдачи"), DTPicDat);
  auto* valid = new QHBoxLayout;
  valid->addWidget(DTPicDatB);
  valid->addWidget(new QLabel(QStringLiteral("до"), this));
  valid->addWidget(DTPicDatE);
  form->addRow(QStringLiteral("Срок действия с"), valid);
  form->addRow(QStringLiteral("Организация (доверитель)"), ComBoxOrg);
  form->addRow(QStringLiteral("Представитель (доверенное лицо)"), ComBoxDL);
  form->addRow(ButKl, LabKl);
  form->addRow(QStringLiteral("Номер документа"), EdDocNom);
  form->addRow(QStringLiteral("Сумма документа"), EdSum);
  form->addRow(QStringLiteral("Дата документа "), DTPicDocDate);
  form->addRow(QStringLiteral("Сумма штрафа"), EdFineSum);
  auto* buttons = new QHBoxLayout;
  ButSave = new QPushButton(QStringLiteral("Сохранить"), this);
  ButCancel = new QPushButton(QStringLiteral("Не сохранять"), this);
  buttons->addWidget(ButSave);
  buttons->addWidget(ButCancel);
  form->addRow(buttons);
  connect(ButSave, &QPushButton::clicked, this, [this] {
    if (Save()) accept();
  });
  connect(ButCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ButKl, &QPushButton::clicked, this, [this] {
    // The picker receives the present payer's code and may replace it. Rec takes the new payer
    // when the picker returns true with a code above 1000; the label then shows the name as Rec
    // gives it back, after the cut to 30 characters.
    int32_t code = Rec.KodPlat();
    QString name;
    // A group picked instead of a client changes nothing.
    if (payerPicker() && payerPicker()(code, name) && code > 1000) {
      Rec.setKodPlat(code);
      Rec.setNamePlat(name.left(30));
      LabKl->setText(Rec.NamePlat());
    }
  });
  FormCreate();
}

// The code travels as item data, where SetParam looks for the record's person and Save reads it
// back. It has to run before SetParam, or the person would not be found.
void TFormNewPosRT::AddDL(const QList<std::pair<QString, int32_t>>& persons) {
  for (const auto& [name, code] : persons) ComBoxDL->addItem(name, code);
}

void TFormNewPosRT::SetParam() {
  ComBoxOrg->clear();
  for (const auto& [name, code] : KlientDir().LoadOrgStrings()) ComBoxOrg->addItem(name, code);
  if (ComBoxOrg->count() == 0) ComBoxOrg->addItem(QStringLiteral("*"), 0);
  DTPicDat->setDate(toQDate(Rec.dat()));
  DTPicDatB->setDate(toQDate(Rec.datB()));
  DTPicDatE->setDate(toQDate(Rec.datE()));
  LabKl->setText(Rec.NamePlat());
  // OrgCode is a position in this list and not the code held as item data. A position past the end
  // falls back to the last entry: 4 with three organisations selects index 2.
  ComBoxOrg->setCurrentIndex(std::min<int>(Rec.OrgCode(), ComBoxOrg->count() - 1));
  EdSum->setText(QString::number(Rec.DocSum(), 'f', 2).rightJustified(10));
  EdDocNom->setText(QString::number(Rec.DocNom()).rightJustified(10));
  DTPicDocDate->setDate(toQDate(Rec.DocDat()));
  EdFineSum->setText(QString::number(Rec.FineSum(), 'f', 2).rightJustified(10));
  // A person no longer in the list gives -1 from findData; the first entry is then selected, or
  // nothing when the list is empty.
  const int at = ComBoxDL->findData(Rec.KodDL());
  ComBoxDL->setCurrentIndex(at >= 0 ? at : (ComBoxDL->count() > 0 ? 0 : -1));
}

// Takes the fields into Rec and returns false at the first number that can't be read; an empty
// field is no number either. Fields read before the failure are already in Rec by then, which does
// no harm because the callers in this file take Rec over only after the dialog was accepted.
bool TFormNewPosRT::Save() {
  bool ok = false;
  // A sum with a decimal comma is no number: the dialog stays open.
  const double sum = EdSum->text().trimmed().toDouble(&ok);
  if (!ok) return false;
  Rec.setDocSum(Round2(sum));
  const int32_t nom = EdDocNom->text().trimmed().toInt(&ok);
  if (!ok) return false;
  Rec.setDocNom(nom);
  const double fine = EdFineSum->text().trimmed().toDouble(&ok);
  if (!ok) return false;
  Rec.setFineSum(Round2(fine));
  Rec.setDocDat(dayOf(DTPicDocDate));
  Rec.setDat(dayOf(DTPicDat));
  Rec.setDatB(dayOf(DTPicDatB));
  Rec.setDatE(dayOf(DTPicDatE));
  // The position in the list is stored, matching SetParam. The field is one byte, so the cast is
  // kept from wrapping by the limit of 255.
  if (ComBoxOrg->currentIndex() >= 0) Rec.setOrgCode(static_cast<uint8_t>(std::min(ComBoxOrg->currentIndex(), 255)));
  // The name is looked up afresh from the payer's code, so it replaces the one the picker
  // supplied.
  Rec.setNamePlat(NameKl(Rec.KodPlat(), false).left(30));
  // With no person selected, code 0 and an empty name are stored.
  Rec.setKodDL(ComBoxDL->currentIndex() >= 0 ? ComBoxDL->currentData().toInt() : 0);
  Rec.setNameDL(ComBoxDL->currentText().left(30));
  AddSave();
  return true;
}

TFormNewPosRT1::TFormNewPosRT1(QWidget* owner) : TFormNewPosRT(owner) {
  setWindowTitle(QStringLiteral("Загрузка доверенностей  с КПК"));
  // The hidden fields still take part in Save(): SetParam fills them with numbers from Rec, so
  // they parse without the operator seeing them. A field's row label is a separate widget and has
  // to be hidden along with it.
  for (QWidget* w : std::initializer_list<QWidget*>{ButKl, LabKl, EdDocNom, EdSum, DTPicDocDate, EdFineSum}) {
    w->hide();
    if (auto* form = qobject_cast<QFormLayout*>(layout()))
      if (QWidget* l = form->labelForField(w)) l->hide();
  }
  auto* row = new QHBoxLayout;
  EdFileName = new QLineEdit(this);
  EdFileName->setObjectName(QStringLiteral("EdFileName"));
  auto* browse = new QPushButton(QStringLiteral("..."), this);
  row->addWidget(EdFileName);
  row->addWidget(browse);
  CBoxOrgByDoc = new QCheckBox(QStringLiteral("определять организацию по документу"), this);
  if (auto* form = qobject_cast<QFormLayout*>(layout())) {
    // The last row holds the buttons, so inserting at rowCount() - 1 puts a row just above them.
    // With ten rows, the file name goes to index 9 and the buttons move to 10; the check box then
    // goes to 10 and the buttons to 11.
    form->insertRow(form->rowCount() - 1, row);
    form->insertRow(form->rowCount() - 1, CBoxOrgByDoc);
  }
  connect(browse, &QPushButton::clicked, this, [this] {
    const QString f = shell::AskOpenFile(this, QStringLiteral("Файлы с КПК (*.zz);;Все файлы (*.*)"));
    if (!f.isEmpty()) EdFileName->setText(f);
  });
}

// Runs at the end of Save(), once the other fields were accepted. LoadPPCClick reads these two
// members after the dialog has closed.
void TFormNewPosRT1::AddSave() {
  TrustLoadFileName = EdFileName->text().left(255);
  TrustOrgByDoc = CBoxOrgByDoc->isChecked();
}

// Works in an order that matters: widgets and connections first, then the journal and the persons,
// then the filter boxes with their signals blocked, and last the settings and the grids. The
// settings may tick the sort action, which sorts and redraws the journal and so needs it loaded.
TFormMagTrust::TFormMagTrust(QWidget* owner) : TFormFundament(owner) {
  setObjectName(QStringLiteral("FormMagTrust"));
  setWindowTitle(QStringLiteral("Журнал учета доверенностей"));
  setModal(false);
  resize(900, 560);
  auto* top = new QVBoxLayout(this);
  Pages = new QTabWidget(this);
  top->addWidget(Pages);

  auto* list = new QWidget(Pages);
  auto* ll = new QVBoxLayout(list);
  auto* bar = new QHBoxLayout;
  bar->addWidget(new QLabel(QStringLiteral("Быстрый поиск"), list));
  EdFind = new QLineEdit(list);
  EdFind->setObjectName(QStringLiteral("EdFind"));
  bar->addWidget(EdFind);
  bar->addWidget(new QLabel(QStringLiteral("Срок действия доверенности (дней)"), list));
  EdDays = new QLineEdit(QStringLiteral("5"), list);
  EdDays->setObjectName(QStringLiteral("EdDays"));
  bar->addWidget(EdDays);
  ll->addLayout(bar);
  StGList = new QTableWidget(0, 11, list);
  StGList->setObjectName(QStringLiteral("StGList"));
  StGList->setHorizontalHeaderLabels({QString(), "Дата", "Ном.дов.", "Ном.док-та", "Сумма", "Покупатель", "Доверитель",
                                      "Доверенное лицо", "Даты действия", "Статус", "Штраф"});
  StGList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StGList->setSelectionBehavior(QAbstractItemView::SelectRows);
  StGList->verticalHeader()->hide();
  StGList->setContextMenuPolicy(Qt::CustomContextMenu);
  ll->addWidget(StGList, 1);
  auto* buttons = new QHBoxLayout;
  ButAdd = new QPushButton(QStringLiteral("Добавить"), list);
  ButEdit = new QPushButton(QStringLiteral("Изменить"), list);
  ButDelete = new QPushButton(QStringLiteral("Удалить"), list);
  ButCopy = new QPushButton(QStringLiteral("Копировать"), list);
  ButLoadPPC = new QPushButton(QStringLiteral("Добавить с КПК "), list);
  ButExit = new QPushButton(QStringLiteral("Выход"), list);
  for (QPushButton* b : {ButAdd, ButEdit, ButDelete, ButCopy, ButLoadPPC, ButExit}) buttons->addWidget(b);
  ll->addLayout(buttons);
  Pages->addTab(list, QStringLiteral("Список доверенностей"));

  auto* menu = new QMenu(this);
  // Adds a menu entry with its key. The action is also added to the form itself, so the key works
  // while the popup menu is closed. It is returned so that the editing ones can be disabled
  // further down.
  auto act = [&](const char* text, QKeySequence key, std::function<void()> run) {
    QAction* a = menu->addAction(QString::fromUtf8(text));
    if (!key.isEmpty()) a->setShortcut(key);
    addAction(a);
    connect(a, &QAction::triggered, this, run);
    return a;
  };
  QAction* aAdd = act("Довавить запись", QKeySequence(Qt::Key_Insert), [this] { AddClick(); });
  QAction* aEdit = act("Исправить запись", QKeySequence(Qt::CTRL | Qt::Key_Insert), [this] { EditClick(); });
  QAction* aDel = act("Удалить запись", QKeySequence(Qt::Key_Delete), [this] { DeleteClick(); });
  QAction* aCopy = act("Копировать запись", QKeySequence(Qt::CTRL | Qt::Key_C), [this] { CopyClick(); });
  QMenu* status = menu->addMenu(QStringLiteral("Изменить статус"));
  const char* captions[3] = {"доверенность выдана", "доверенность возвращена", "корешок возвращен"};
  // The index of the caption is the status value that gets stored, so the order of the captions
  // must not change.
  for (int s = 0; s < 3; ++s) {
    ActStatus[s] = status->addAction(QString::fromUtf8(captions[s]));
    ActStatus[s]->setCheckable(true);
    connect(ActStatus[s], &QAction::triggered, this, [this, s] { SetStatusClick(s); });
  }
  ActLoadPPC = act("Ввод новых доверенностей с КПК ", {}, [this] { LoadPPCClick(); });
  ActLoadRepPPC = act("Ввод отчета по использованию доверенностей с КПК", {}, [this] { LoadRepPPCClick(); });
  ActSort = menu->addAction(QStringLiteral("Сортировка по убыванию даты операции"));
  ActSort->setCheckable(true);
  // Connected to toggled and not to triggered, so that ticking it from LoadSettings sorts the
  // journal too.
  connect(ActSort, &QAction::toggled, this, [this](bool on) {
    Journal.SortDesc = on;
    Journal.Sort();
    VideoList();
  });
  connect(StGList, &QWidget::customContextMenuRequested, this, [this, menu](const QPoint& p) {
    const int row = currentRow();
    // With no current row, -1 matches none of the three and no status is ticked. Setting the ticks
    // emits toggled but not triggered, so opening the menu changes no power's status.
    const int32_t s = row >= 0 ? Journal.Items[size_t(row)].bl.Status() : -1;
    for (int i = 0; i < 3; ++i) ActStatus[i]->setChecked(i == s);
    ActLoadPPC->setVisible(globals().WorkPPC);
    menu->popup(StGList->viewport()->mapToGlobal(p));
  });
  connect(ButAdd, &QPushButton::clicked, this, [this] { AddClick(); });
  connect(ButEdit, &QPushButton::clicked, this, [this] { EditClick(); });
  connect(ButDelete, &QPushButton::clicked, this, [this] { DeleteClick(); });
  connect(ButCopy, &QPushButton::clicked, this, [this] { CopyClick(); });
  connect(ButLoadPPC, &QPushButton::clicked, this, [this] { LoadPPCClick(); });
  connect(ButExit, &QPushButton::clicked, this, &QWidget::close);
  connect(StGList, &QTableWidget::cellDoubleClicked, this, [this] { EditClick(); });
  connect(EdFind, &QLineEdit::returnPressed, this, [this] { FindEnter(); });

  auto* persons = new QWidget(Pages);
  auto* pl = new QHBoxLayout(persons);
  auto* left = new QVBoxLayout;
  StGListDL = new QTableWidget(0, 2, persons);
  StGListDL->setObjectName(QStringLiteral("StGListDL"));
  StGListDL->setHorizontalHeaderLabels({QStringLiteral("Код"), QStringLiteral("Ф.И.О.")});
  StGListDL->verticalHeader()->hide();
  left->addWidget(StGListDL, 1);
  auto* dlButtons = new QHBoxLayout;
  ButAddDL = new QPushButton(QStringLiteral("Добавить"), persons);
  auto* butEditDL = new QPushButton(QStringLiteral("Изменить"), persons);
  auto* butDelDL = new QPushButton(QStringLiteral("Удалить"), persons);
  butDelDL->setEnabled(false);  // a person is never removed: powers of attorney name them
  ButSaveDL = new QPushButton(QStringLiteral("Сохранить"), persons);
  for (QPushButton* b : {ButAddDL, butEditDL, butDelDL, ButSaveDL}) dlButtons->addWidget(b);
  left->addLayout(dlButtons);
  pl->addLayout(left, 1);
  auto* right = new QFormLayout;
  EdName = new QLineEdit(persons);
  EdDName = new QLineEdit(persons);
  EdPas1 = new QLineEdit(persons);
  EdPas2 = new QLineEdit(persons);
  EdPas3 = new QLineEdit(persons);
  EdDopCode = new QLineEdit(persons);
  right->addRow(QStringLiteral("Ф.И.О."), EdName);
  right->addRow(QStringLiteral("Должность"), EdDName);
  right->addRow(QStringLiteral("Паспорт"), EdPas1);
  right->addRow(QStringLiteral("выдан"), EdPas2);
  right->addRow(QStringLiteral("дата выдачи"), EdPas3);
  right->addRow(QStringLiteral("Дополнительный код"), EdDopCode);
  ButSaveRec = new QPushButton(QStringLiteral("Сохранить запись"), persons);
  right->addRow(ButSaveRec);
  pl->addLayout(right, 1);
  Pages->addTab(persons, QStringLiteral("Список доверенных лиц"));
  // Runs an action that touches the store. A cancelled wait for the lock is the operator's own
  // choice and passes silently; its handler stands ahead of the general one, which shows the
  // error's text.
  auto guarded = [this](std::function<void()> f) {
    try {
      f();
    } catch (const StoreLockCancelled&) {
    } catch (const std::exception& e) {
      MesError(QString::fromUtf8(e.what()));
    }
  };
  connect(ButAddDL, &QPushButton::clicked, this, [this] {
    Persons.AddNew();
    VideoDL();
    // A new person is appended, so it sits in the last row. Making that row current fills the edit
    // fields on the right through currentCellChanged.
    StGListDL->setCurrentCell(StGListDL->rowCount() - 1, 1);
  });
  connect(butEditDL, &QPushButton::clicked, this, [this] {
    if (StGListDL->currentRow() >= 0) StGListDL->editItem(StGListDL->item(StGListDL->currentRow(), 1));
  });
  // Passes a name typed in the grid to the list, in memory. VideoDL blocks this signal while it
  // fills the cells, or filling them would write the names back into the list.
  connect(StGListDL, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
    if (it->column() != 1) return;
    Persons.SetName(size_t(it->row()), it->text());
  });
  connect(StGListDL, &QTableWidget::currentCellChanged, this, [this](int row) {
    if (row < 0 || size_t(row) >= Persons.List.size()) return;
    const TRecDL& p = Persons.List[size_t(row)];
    EdName->setText(p.Name);
    EdDName->setText(p.DName);
    EdPas1->setText(p.Pas1);
    EdPas2->setText(p.Pas2);
    EdPas3->setText(p.Pas3);
    EdDopCode->setText(p.DopCode);
  });
  // The lambda takes guarded by value, because the local variable is gone by the time the button
  // is clicked.
  connect(ButSaveDL, &QPushButton::clicked, this, [this, guarded] { guarded([this] { Persons.SaveDL(); }); });
  connect(ButSaveRec, &QPushButton::clicked, this, [this, guarded] {
    guarded([this] {
      const int row = StGListDL->currentRow();
      if (row < 0) return;
      Persons.SaveRec(size_t(row), EdName->text(), EdDName->text(), EdPas1->text(), EdPas2->text(), EdPas3->text(),
                      EdDopCode->text());
      // Redrawn so that the grid shows the name as SaveRec stored it, which may be shorter than
      // what was typed.
      VideoDL();
    });
  });

  // The text form of the selected one.
  auto* view = new QWidget(Pages);
  auto* vl = new QVBoxLayout(view);
  MemoTrust = new QPlainTextEdit(view);
  MemoTrust->setReadOnly(true);
  MemoTrust->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  vl->addWidget(MemoTrust, 1);
  ButPrintDoc = new QPushButton(QStringLiteral("Начать печать документа"), view);
  vl->addWidget(ButPrintDoc);
  // Placed second although built later. The handler of currentChanged finds its page by caption
  // and not by index, so pages may move, but a caption must be changed in both places.
  Pages->insertTab(1, view, QStringLiteral("Печатный вид операции"));
  // The register of a period and person.
  auto* reg = new QWidget(Pages);
  auto* rl = new QVBoxLayout(reg);
  auto* rbar = new QHBoxLayout;
  DTPicRegB = new QDateEdit(reg);
  DTPicRegE = new QDateEdit(reg);
  ComBoxRegDL = new QComboBox(reg);
  for (QDateEdit* d : {DTPicRegB, DTPicRegE}) {
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    d->setCalendarPopup(true);
    rbar->addWidget(d);
  }
  rbar->addWidget(ComBoxRegDL, 1);
  rl->addLayout(rbar);
  MemoReestr = new QPlainTextEdit(reg);
  MemoReestr->setReadOnly(true);
  MemoReestr->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  rl->addWidget(MemoReestr, 1);
  auto* rbut = new QHBoxLayout;
  ButPrintReestr = new QPushButton(QStringLiteral("Начать печать реестра"), reg);
  ButPrintAll = new QPushButton(QStringLiteral("Печать всех доверенностей"), reg);
  rbut->addWidget(ButPrintReestr);
  rbut->addWidget(ButPrintAll);
  rl->addLayout(rbut);
  Pages->addTab(reg, QStringLiteral("Реестр доверенностей"));
  // The control report with its table.
  auto* ctrl = new QWidget(Pages);
  auto* cl = new QVBoxLayout(ctrl);
  auto* cbar = new QHBoxLayout;
  ComBoxCtrlDL = new QComboBox(ctrl);
  ComBoxCtrlMode = new QComboBox(ctrl);
  // BuildControl takes index 0 as the overdue mode, so the order of these two entries is part of
  // the logic.
  ComBoxCtrlMode->addItems({QStringLiteral("выданные и просроченные доверенности"), QStringLiteral("все выданные доверенности")});
  cbar->addWidget(ComBoxCtrlDL, 1);
  cbar->addWidget(ComBoxCtrlMode, 1);
  cl->addLayout(cbar);
  auto* ctabs = new QTabWidget(ctrl);
  MemoControl = new QPlainTextEdit(ctabs);
  MemoControl->setReadOnly(true);
  MemoControl->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  ctabs->addTab(MemoControl, QStringLiteral("Текст"));
  StGControl = new QTableWidget(ctabs);
  StGControl->setContextMenuPolicy(Qt::CustomContextMenu);
  ctabs->addTab(StGControl, QStringLiteral("Таблица"));
  cl->addWidget(ctabs, 1);
  ButPrintControl = new QPushButton(QStringLiteral("Начать печать"), ctrl);
  cl->addWidget(ButPrintControl);
  Pages->addTab(ctrl, QStringLiteral("Контрольный отчет"));
  auto* ctrlMenu = new QMenu(this);
  connect(ctrlMenu->addAction(QStringLiteral("Экспорт в Excel")), &QAction::triggered, this,
          [this] { ExportGridToExcel(StGControl, this); });
  connect(ctrlMenu->addAction(QStringLiteral("Экспорт в OpenOffice.org Calc")), &QAction::triggered, this,
          [this] { ExportGridToCalc(StGControl, this); });
  connect(StGControl, &QWidget::customContextMenuRequested, this,
          [this, ctrlMenu](const QPoint& p) { ctrlMenu->popup(StGControl->viewport()->mapToGlobal(p)); });
  QAction* aPrint = menu->addAction(QStringLiteral("Печать доверенности"));
  connect(aPrint, &QAction::triggered, this, [this] {
    if (auto r = PrintTrustReport(false)) report::showPreviewDialog(this, r.get(), QStringLiteral("Доверенность"));
  });
  connect(ButPrintAll, &QPushButton::clicked, this, [this] {
    if (auto r = PrintTrustReport(true)) report::showPreviewDialog(this, r.get(), QStringLiteral("Доверенности"));
  });
  connect(ButPrintDoc, &QPushButton::clicked, this, [this] {
    const int row = currentRow();
    if (row >= 0) PrintTrustPrinter(Journal.Items[size_t(row)].bl, Persons);
  });
  // Prints the file BuildRegister last had written, without building it again; opening the
  // register's page is what creates it. The control report's button works the same way with its
  // own file.
  connect(ButPrintReestr, &QPushButton::clicked, this,
          [this] { print::TextPrint().PrintFile(globals().DirTemp + QStringLiteral("/ltrust.txt"), true); });
  connect(ButPrintControl, &QPushButton::clicked, this,
          [this] { print::TextPrint().PrintFile(globals().DirTemp + QStringLiteral("/ctrust.txt"), true); });
  connect(Pages, &QTabWidget::currentChanged, this, [this](int i) {
    const QString t = Pages->tabText(i);
    if (t == QStringLiteral("Печатный вид операции")) ShowTrustText();
    if (t == QStringLiteral("Реестр доверенностей")) BuildRegister();
    if (t == QStringLiteral("Контрольный отчет")) BuildControl();
  });
  for (QDateEdit* d : {DTPicRegB, DTPicRegE}) connect(d, &QDateEdit::dateChanged, this, [this] { BuildRegister(); });
  // A right-button press on a print button opens the printer settings instead.
  for (QPushButton* b : {ButPrintDoc, ButPrintReestr, ButPrintAll, ButPrintControl}) {
    b->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(b, &QWidget::customContextMenuRequested, this, [] {
      try {
        TFormSetPrn::ShowModal();
      } catch (const std::exception& e) {
        MesError(QString::fromUtf8(e.what()));
      }
    });
  }
  connect(ComBoxRegDL, &QComboBox::currentIndexChanged, this, [this] { BuildRegister(); });
  connect(ComBoxCtrlDL, &QComboBox::currentIndexChanged, this, [this] { BuildControl(); });
  connect(ComBoxCtrlMode, &QComboBox::currentIndexChanged, this, [this] { BuildControl(); });

  // Creation: the files in file mode, the validity days, the list and the persons.
  guarded([this] {
    // The files are made before they are read. An error in any of the three calls skips the rest,
    // shows its message and still lets the window open with whatever was loaded.
    TTrustJournal::EnsureFiles();
    Journal.Load();
    Persons.LoadDL();
  });
  // The actions are disabled along with the buttons, since their keys would otherwise still reach
  // the same handlers.
  if (globals().FlagCD) {
    for (QPushButton* b : {ButAdd, ButEdit, ButDelete, ButCopy}) b->setEnabled(false);
    for (QAction* a : {aAdd, aEdit, aDel, aCopy}) a->setEnabled(false);
  }
  {
    // The boxes and dates are already connected to BuildRegister and BuildControl. Without the
    // blockers, each change made here could build a report before the window is ready.
    const QSignalBlocker b1(ComBoxRegDL), b2(ComBoxCtrlDL), b3(DTPicRegB), b4(DTPicRegE);
    for (const auto& [name, code] : Persons.FilterItems()) {
      ComBoxRegDL->addItem(name, code);
      ComBoxCtrlDL->addItem(name, code);
    }
    const QDate today = sys::clock().now().date();
    DTPicRegB->setDate(today);
    // The end day is not included, so today and tomorrow together select today's powers alone.
    DTPicRegE->setDate(today.addDays(1));
  }
  LoadSettings();
  VideoList(0);
  VideoDL();
  FormCreate();
}

TFormMagTrust::~TFormMagTrust() = default;

// Gives the index into Journal.Items of the selected row, or -1 when nothing is selected or the
// grid has more rows than the journal. Handlers test for -1 before they index the list.
int TFormMagTrust::currentRow() const {
  const int r = StGList->currentRow();
  return r >= 0 && size_t(r) < Journal.Items.size() ? r : -1;
}

// Redraws the journal and selects the given row; a negative row keeps the current selection. That
// is read before setRowCount, which can move it when the grid shrinks. The row is then held within
// the list: row 9 with nine powers left becomes 8. An empty list selects nothing, as clamp needs a
// lower bound not above the upper one.
void TFormMagTrust::VideoList(int row) {
  const int keep = row >= 0 ? row : StGList->currentRow();
  StGList->setRowCount(int(Journal.Items.size()));
  for (size_t r = 0; r < Journal.Items.size(); ++r) {
    // A negative number marks a deleted power that stays in the list; it is shown in red.
    const bool deleted = Journal.Items[r].bl.n() < 0;
    for (int c = 0; c < 11; ++c) {
      auto* it = new QTableWidgetItem(Journal.CellText(r, c));
      if (deleted) it->setForeground(Qt::red);
      StGList->setItem(int(r), c, it);
    }
  }
  if (!Journal.Items.empty()) StGList->setCurrentCell(std::clamp(keep, 0, int(Journal.Items.size()) - 1), 1);
}

void TFormMagTrust::VideoDL() {
  const QSignalBlocker block(StGListDL);
  StGListDL->setRowCount(int(Persons.List.size()));
  for (size_t r = 0; r < Persons.List.size(); ++r) {
    auto* code = new QTableWidgetItem(QString::number(Persons.List[r].Code).rightJustified(5));
    // The code can't be edited in the grid, because powers of attorney name their person by it.
    code->setFlags(code->flags() & ~Qt::ItemIsEditable);
    StGListDL->setItem(int(r), 0, code);
    StGListDL->setItem(int(r), 1, new QTableWidgetItem(Persons.List[r].Name));
  }
}

// Lets the operator edit rec and returns whether the edit was accepted; when the dialog is
// cancelled, rec is unchanged. A function set in Edit takes the dialog's place altogether. The
// dialog works on its own copy, and the persons are added before SetParam so that the record's
// person can be selected.
bool TFormMagTrust::runEditor(TTrustRec& rec) {
  if (Edit) return Edit(rec);
  TFormNewPosRT dlg(this);
  dlg.Rec = rec;
  dlg.AddDL(Persons.ListDL());
  dlg.SetParam();
  if (dlg.exec() != QDialog::Accepted) return false;
  rec = dlg.Rec;
  return true;
}

// The text is cleared once shown, so a later failure without a text of its own does not repeat it.
void TFormMagTrust::showFailure() {
  if (!Journal.LastError.isEmpty()) MesError(Journal.LastError);
  Journal.LastError.clear();
}

void TFormMagTrust::editNew(TTrustRec rec) {
  if (!runEditor(rec)) return;
  if (rec.DocSum() == 0) return;  // a power of attorney without a sum is not kept
  // SaveNew gives the position the power took in the list, which depends on the sorting, or
  // nothing on failure. That position becomes the selected row.
  const auto at = Journal.SaveNew(rec);
  if (!at) {
    showFailure();
    return;
  }
  VideoList(int(*at));
}

void TFormMagTrust::AddClick() { editNew(TTrustJournal::NewRecord(EdDays->text(), 0)); }

void TFormMagTrust::CopyClick() {
  const int row = currentRow();
  if (row >= 0) editNew(TTrustJournal::CopyOf(Journal.Items[size_t(row)].bl));
}

void TFormMagTrust::EditClick() {
  const int row = currentRow();
  if (row < 0) return;
  // The edit is made on a copy, so the list changes only through SaveEdit. The grid is redrawn
  // from the list after a failure too.
  TTrustRec rec = Journal.Items[size_t(row)].bl;
  if (!runEditor(rec)) return;
  if (!Journal.SaveEdit(size_t(row), rec)) showFailure();
  VideoList(row);
}

void TFormMagTrust::DeleteClick() {
  const int row = currentRow();
  if (row < 0) return;
  // The question is asked just for a power not yet deleted. A marked one has a negative number,
  // and the same command restores it without asking.
  if (Journal.Items[size_t(row)].bl.n() > 0 && !MesQuestion(QStringLiteral("Удалить доверенность ?"))) return;
  if (!Journal.ToggleDelete(size_t(row))) showFailure();
  VideoList(row);
}

void TFormMagTrust::SetStatusClick(int32_t status) {
  // The row numbers are copied out before any status is set. Without selected rows the current one
  // is taken, and a failure on one row is shown and does not stop the others.
  QList<int> rows;
  for (const QModelIndex& i : StGList->selectionModel()->selectedRows()) rows << i.row();
  if (rows.isEmpty() && currentRow() >= 0) rows << currentRow();
  for (int r : rows)
    if (!Journal.SetStatus(size_t(r), status)) showFailure();
  VideoList();
}

void TFormMagTrust::FindEnter() {
  const auto f = Journal.QuickSearch(EdFind->text());
  if (!f) return;
  // Thirteen characters is the length of a full barcode: the "2", three digits of kind, eight of
  // number and one check digit. After such a text, or a search that reports a status, the field is
  // emptied for the next code; otherwise the text stays for further searching.
  if (f->status.has_value() || EdFind->text().trimmed().size() == 13) EdFind->clear();
  VideoList(int(f->row));
}

void TFormMagTrust::ShowTrustText() {
  const int row = currentRow();
  if (row < 0) {
    MemoTrust->clear();
    return;
  }
  QStringList text;
  // A line with an empty but non-null text is a blank line of the form. A null text or a filled
  // barcode marks a barcode line, shown here as its digits after two spaces. PrintTrustCanvas
  // tells the lines apart by the same test.
  for (const TrustFormLine& l : TrustFormLines(Journal.Items[size_t(row)].bl, Persons))
    text << (l.barcode.isEmpty() && !l.text.isNull() ? l.text : QStringLiteral("  ") + l.barcode);
  MemoTrust->setPlainText(text.join(QLatin1Char('\n')));
}

void TFormMagTrust::BuildRegister() {
  if (runningReg_) return;  // a date changed while it is being built starts no second one
  const int32_t code = ComBoxRegDL->currentIndex() >= 0 ? ComBoxRegDL->currentData().toInt() : -10;
  const TDateTime b = fromQDate(DTPicRegB->date()), e = fromQDate(DTPicRegE->date());
  // The last period and person are remembered, so coming back to the page with the same filter
  // leaves the text standing and does no work. They are noted before the build starts.
  if (b == oldB_ && e == oldE_ && code == oldCode_) return;
  oldB_ = b;
  oldE_ = e;
  oldCode_ = code;
  runningReg_ = true;
  try {
    const QString path = BuildTrustRegister(Journal, {b, e, code, ComBoxRegDL->currentText()});
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) MemoReestr->setPlainText(cp::fromCp1251(f.readAll()));
  } catch (const std::exception& ex) {
    MesError(QString::fromUtf8(ex.what()));
  }
  // Reached after an error as well, because the handler above does not leave the method. Otherwise
  // one failed build would block all later ones.
  runningReg_ = false;
}

// Builds the control report anew on each call and shows it twice, as text read back from the file
// and as a grid. An error leaves the grid as it was.
void TFormMagTrust::BuildControl() {
  const int32_t code = ComBoxCtrlDL->currentIndex() >= 0 ? ComBoxCtrlDL->currentData().toInt() : -10;
  std::vector<QStringList> table;
  try {
    const QString path = BuildTrustControl(Journal, code, ComBoxCtrlDL->currentText(), ComBoxCtrlMode->currentIndex() == 0,
                                           &table);
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) MemoControl->setPlainText(cp::fromCp1251(f.readAll()));
  } catch (const std::exception& ex) {
    MesError(QString::fromUtf8(ex.what()));
    return;
  }
  StGControl->clear();
  StGControl->setColumnCount(7);
  // The first entry of the table is the header and becomes the column titles. Four entries thus
  // give three grid rows, with table[1] in row 0. The table must hold at least the header, and its
  // rows seven texts.
  StGControl->setRowCount(int(table.size()) - 1);
  StGControl->setHorizontalHeaderLabels(table.front());
  const int widths[] = {70, 70, 70, 70, 70, 200, 200};
  for (int c = 0; c < 7; ++c) StGControl->setColumnWidth(c, widths[c]);
  for (size_t r = 1; r < table.size(); ++r)
    for (int c = 0; c < 7; ++c) StGControl->setItem(int(r) - 1, c, new QTableWidgetItem(table[r][c]));
}

// Prepares a report of the selected power, or with all set, of those that match the register's
// period and person. Returns null when there is nothing to print or the form can't be loaded or
// prepared, so callers test the result before showing it. Keys sort as text, which puts number 10
// before number 9.
std::unique_ptr<report::Report> TFormMagTrust::PrintTrustReport(bool all) {
  // In the sorted text order of their numbers, as the list of the print keeps them.
  TextKeyMap<TTrustRec> pl;
  if (all) {
    const int32_t code = ComBoxRegDL->currentIndex() >= 0 ? ComBoxRegDL->currentData().toInt() : -10;
    const TDateTime b = fromQDate(DTPicRegB->date()), e = fromQDate(DTPicRegE->date());
    // The first day is included and the last is not, as in the register; -10 stands for every
    // person.
    for (const TTrustElem& it : Journal.Items)
      if (it.bl.dat() >= b && it.bl.dat() < e && (code == -10 || it.bl.KodDL() == code))
        pl.add(QString::number(it.bl.n()), it.bl);
  } else if (currentRow() >= 0) {
    const TTrustRec& t = Journal.Items[size_t(currentRow())].bl;
    pl.add(QString::number(t.n()), t);
  }
  if (pl.empty()) return nullptr;
  auto r = std::make_unique<report::Report>();
  try {
    r->loadFromXml(TrustReportXml());
  } catch (const std::exception& ex) {
    MesError(QString::fromUtf8(ex.what()));
    return nullptr;
  }
  std::vector<TTrustRec> items;
  for (const auto& [key, t] : pl) items.push_back(t);
  // The report keeps the function below after this method has returned, so it captures copies of
  // the powers and persons and not references to locals or to the window's lists.
  const TTrustedPersons persons = Persons;
  r->addDataSet({QStringLiteral("DSet"), int(items.size()), [items, persons](int rec, const QString& f, QVariant& v) {
                   if (rec >= 0 && rec < int(items.size())) {
                     const QVariant x = TrustReportValue(items[size_t(rec)], persons, f);
                     if (x.isValid()) v = x;
                   }
                 }});
  if (!r->prepare()) {
    MesError(r->lastError());
    return nullptr;
  }
  return r;
}

void TFormMagTrust::LoadPPCClick() {
  TFormNewPosRT1 dlg(this);
  // This record is a pattern: the dialog sets its dates, organisation and person, and TrustLoadPPC
  // receives it along with the file name. A function set in LoadDialog stands in for showing the
  // dialog.
  dlg.Rec = TTrustJournal::NewRecord(EdDays->text(), 0);
  dlg.AddDL(Persons.ListDL());
  dlg.SetParam();
  const bool ok = LoadDialog ? LoadDialog(dlg) : dlg.exec() == QDialog::Accepted;
  if (!ok) return;
  try {
    TrustLoadPPC(Journal, dlg.TrustLoadFileName, dlg.Rec, dlg.TrustOrgByDoc);
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
  // Goes to the end of the list where the latest dates are: the first row when sorted by falling
  // date, else the last. It is redrawn after an error too, since the load may have changed the
  // journal before it failed. For an empty journal the row is -1 and nothing is selected.
  VideoList(Journal.SortDesc ? 0 : int(Journal.Items.size()) - 1);
}

void TFormMagTrust::LoadRepPPCClick() {
  const QString f = AskReportFile ? AskReportFile()
                                  : shell::AskOpenFile(this, QStringLiteral("Отчет об использовании доверенностей (trlist.zz)"));
  if (f.isEmpty()) return;
  try {
    TrustLoadRepPPC(Journal, f);
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
  VideoList(Journal.SortDesc ? 0 : int(Journal.Items.size()) - 1);
}

namespace {
// The section differs by operator, so each keeps an own window size and sort order: code 7 uses
// "FormMagTrust_7".
QString sizeSection() { return QStringLiteral("FormMagTrust_%1").arg(globals().CurOperCode); }
QString globalIni() { return fs::joinPath(globals().DirCommon, QStringLiteral("Global.ini")); }
}  // namespace

// Any error ends the reading silently and leaves the remaining settings as the constructor made
// them, with 5 days and no sorting. Ticking ActSort runs its handler, which sorts the journal and
// redraws the grid.
void TFormMagTrust::LoadSettings() {
  try {
    money::LoadListSize(sizeSection(), this, StGList, 11);
    if (money::ReadWinOpt(sizeSection(), QStringLiteral("SortMode"), 0) != 0) ActSort->setChecked(true);
    const ini::IniFile g(globalIni());
    EdDays->setText(QString::number(g.readInteger(QStringLiteral("Trust"), QStringLiteral("Day"), 5)));
  } catch (...) {
  }
}

void TFormMagTrust::SaveSettings() {
  // Errors while saving the window's settings are not the operator's concern.
  try {
    money::SaveListSize(sizeSection(), this, StGList, 11);
    money::WriteWinOpt(sizeSection(), QStringLiteral("SortMode"), ActSort->isChecked() ? 1 : 0);
    bool ok = false;
    int days = EdDays->text().trimmed().toInt(&ok);
    // Text that is not a whole number is stored as 5, the same default LoadSettings uses.
    if (!ok) days = 5;
    if (!globals().FlagCD) {
      // The days are shared by all operators through the common file, hence the lock. It is
      // declared before the ini object and so is released after that object is gone.
      FlatStoreLockerIfFree lock(FlatLockWrite);
      ini::IniFile g(globalIni());
      g.writeInteger(QStringLiteral("Trust"), QStringLiteral("Day"), days);
    }
  } catch (...) {
  }
}

void TFormMagTrust::closeEvent(QCloseEvent* e) {
  // A window can be closed and shown again; the flag lets the settings be written on the first
  // close alone.
  if (!saved_) {
    saved_ = true;
    SaveSettings();
  }
  TFormFundament::closeEvent(e);
}

void PrintTrustCanvas(printer::Canvas& c, const TTrustRec& t, const TTrustedPersons& persons) {
  printer::Font f;
  f.name = globals().PrintFontName;
  f.size = 8;
  f.fixedPitch = true;
  c.setFont(f);
  // The line step is the text height plus three percent: a height of 100 dots gives 103. Positions
  // are in printer dots, counted down from a margin of 30.
  const double h = c.textHeight(QStringLiteral("***")) * 103 / 100;
  const double x = 30;
  double y = 30;
  // Turns millimetres, in which the barcode is laid out, into dots. At 600 dots per inch this is
  // about 23.6.
  const double dotsPerMm = c.ppiX() / 25.4;
  for (const TrustFormLine& l : TrustFormLines(t, persons)) {
    if (l.barcode.isEmpty() && !l.text.isNull()) {
      c.textOut(x, y, l.text);
      y += h;
      continue;
    }
    // The bars of the code in a box four lines high.
    const report::BarcodeLayout bars = report::layoutBarcode(report::BarcodeType::EAN13, l.barcode.left(12), true, 2,
                                                             true, 1, QSizeF(40, 4 * h / dotsPerMm), 3);
    // The layout got the first twelve digits; in EAN-13 the thirteenth is a check digit that
    // follows from them. Its bars come in millimetres from the box's corner, so they are scaled to
    // dots and moved to x and y.
    if (bars.ok)
      for (const QRectF& b : bars.bars)
        c.fillRect(QRectF(x + b.x() * dotsPerMm, y + b.y() * dotsPerMm, b.width() * dotsPerMm, b.height() * dotsPerMm),
                   0);
    // The four lines are passed over even when no bars could be laid out, so the text below keeps
    // its place.
    y += 4 * h;
  }
}

// Prints one power directly on the current printer, without the report engine. Returns false when
// the print job can't be started, and then nothing is drawn; otherwise the result is that of
// ending the job.
bool PrintTrustPrinter(const TTrustRec& t, const TTrustedPersons& persons) {
  printer::Printer& p = printer::currentPrinter();
  p.settings.title = QStringLiteral("Лисмар : печать доверенностей.");
  if (!p.beginDoc()) return false;
  PrintTrustCanvas(p.canvas(), t, persons);
  return p.endDoc();
}

void registerTrustWindows(shell::WindowRegistry& registry) {
  // The window is made when the registry calls this function. An owner that is not a widget turns
  // into null, and the window is then created without a parent.
  registry.add(QStringLiteral("TFormMagTrust"), 14, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormMagTrust(qobject_cast<QWidget*>(owner));
  });
}

}  // namespace lmw
