/*
 * Puts a window of tabs around an OrderWatch core, which holds the settings, maps, folders and
 * journal. The option boxes write their setting as they are toggled, while the map tables and the
 * EDI fields are copied back by mapsFromEditors and ediFromEdits, so a step that uses them has to
 * call these first. The core reports back through onStatus and onJournal. Members 99 and 95 also
 * get EDI pages, where exchange_ moves the files and orders_ handles the orders, with links_
 * mirroring the order grid row by row.
 */
#include "exchange/orders/ui/FormAuto9x7.h"

#include "exchange/orders/members/MemberWatches.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/SmallProcs.h"
#include "clients/KlientDir.h"
#include "clients/KlientLookups.h"
#include "common/ui/windows/SmallDialogs.h"
#include "docs/ui/ShowErrors.h"
#include "exchange/orders/EdiExchange.h"
#include "exchange/orders/EdiOrders.h"
#include "exchange/orders/OrderWatch.h"
#include "exchange/orders/ui/FormAutoBatch.h"
#include "exchange/orders/ui/InvoiceBoxes.h"
#include "exchange/orders/ui/JournalPage.h"
#include "model/clients/KlientLookup.h"
#include "reports/stock/ui/orders/FormRepDif.h"
#include "platform/sys/Clock.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/EditorChoice.h"
#include "store/NamedLists.h"
#include "store/records/RecordsLogs.h"
#include "shell/menu/MainMenu.h"

namespace lmw::orders {

namespace {

// The last row is empty and has no items at all, so code reading the table has to allow for a null
// item. Two pairs make three rows.
QTableWidget* mapEditor(QWidget* owner, const QString& key, const QString& value, const TextKeyMap& map) {
  auto* t = new QTableWidget(owner);
  t->setColumnCount(2);
  t->setHorizontalHeaderLabels({key, value});
  t->horizontalHeader()->setStretchLastSection(true);
  t->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);  // the whole key title
  // One empty row at the end to add a pair.
  t->setRowCount(int(map.rows().size()) + 1);
  int r = 0;
  for (const auto& [k, v] : map.rows()) {
    auto* key = new QTableWidgetItem(k);
    key->setData(Qt::UserRole, k);  // the key the row had in the file
    t->setItem(r, 0, key);
    t->setItem(r, 1, new QTableWidgetItem(v));
    ++r;
  }
  return t;
}

// Rebuilds the map from the table alone, so a pair whose key was blanked is gone. The spare last
// row falls out the same way; item is null for a cell never filled, which counts as empty text.
void editorToMap(QTableWidget* t, TextKeyMap& map) {
  map.clear();
  for (int r = 0; r < t->rowCount(); ++r) {
    const QString k = t->item(r, 0) ? t->item(r, 0)->text() : QString();
    if (k.trimmed().isEmpty()) continue;
    map.set(k, t->item(r, 1) ? t->item(r, 1)->text() : QString());  // a key stands once
  }
}

}  // namespace

// number must be one FindWatcherMember knows, for m is dereferenced without a test. The order
// inside matters: the core first, since the widgets take their values from it; the EDI pages
// before the view-only pass, which disables three of their buttons; FillJournal once the grid
// exists.
TFormAuto9x7::TFormAuto9x7(QWidget* parent, int number, bool viewOnly) : TFormFundament(parent) {
  const WatcherMember* m = FindWatcherMember(number);
  core_ = MakeOrderWatch(number, viewOnly);
  OrderWatch& c = *core_;
  MonitorSettings& s = c.Settings;
  setObjectName(QLatin1String(m->className));
  auto* root = new QVBoxLayout(this);
  auto* tabs = new QTabWidget(this);
  root->addWidget(tabs);

  // "Журнал"
  auto* pj = new QWidget(tabs);
  auto* lj = new QVBoxLayout(pj);
  StGMag = NewJournalGrid(pj, c.Journal);
  lj->addWidget(StGMag);
  auto* bj = new QHBoxLayout;
  ButShow = new QPushButton(QStringLiteral("Показать документ"), pj);
  ButMark = new QPushButton(QStringLiteral("Отметить документ"), pj);
  ButTest = new QPushButton(QStringLiteral("Проверить немедленно"), pj);
  ButClearFlag = new QPushButton(QStringLiteral("Убрать флаг блокировки"), pj);
  ButExit = new QPushButton(QStringLiteral("Выход"), pj);
  for (QPushButton* b : {ButShow, ButMark, ButTest, ButClearFlag, ButExit}) bj->addWidget(b);
  lj->addLayout(bj);
  tabs->addTab(pj, QStringLiteral("Журнал"));

  // "Настройка"
  auto* ps = new QWidget(tabs);
  auto* fs = new QFormLayout(ps);
  EdNameM = new QLineEdit(s.NameM, ps);
  fs->addRow(QStringLiteral("Наименование монитора"), EdNameM);
  ComBoxInt = new QComboBox(ps);
  ComBoxInt->setEditable(true);
  for (int v : {1, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 60}) ComBoxInt->addItem(QString::number(v));
  ComBoxInt->setCurrentText(QString::number(s.TimeInt));
  LabInfo = new QLabel(QString::number(c.IntervalMs()), ps);
  auto* li = new QHBoxLayout;
  li->addWidget(ComBoxInt);
  li->addWidget(LabInfo);
  if (m->timers) fs->addRow(QStringLiteral("Интервал проверки (минуты)"), li);
  EdMinProcExe = new QSpinBox(ps);
  EdMinProcExe->setRange(0, 100);
  EdMinProcExe->setValue(s.MinProcExe);
  fs->addRow(QStringLiteral("Минимальный % исполнения"), EdMinProcExe);
  LBoxDir = new QListWidget(ps);
  LBoxDir->setSelectionMode(QAbstractItemView::ExtendedSelection);
  LBoxDir->addItems(c.Folders);
  if (*m->mask) fs->addRow(QStringLiteral("Папки"), LBoxDir);
  EdDir = new QLineEdit(ps);
  ButDirFTP = new QPushButton(QStringLiteral("Обзор"), ps);
  ButAdd = new QPushButton(QStringLiteral("Добавить"), ps);
  ButDel = new QPushButton(QStringLiteral("Удалить"), ps);
  ButClear = new QPushButton(QStringLiteral("Очистка"), ps);
  auto* ld = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{EdDir, ButDirFTP, ButAdd, ButDel, ButClear}) ld->addWidget(w);
  if (*m->mask) fs->addRow(QString(), ld);
  // One row per check box: box is the address of the window's member, so the loop can fill it;
  // field is the setting it mirrors; key is its name for writeBool.
  struct Opt {
    QCheckBox** box;
    const char* key;
    const char* label;
    bool* field;
  };
  const Opt opts[] = {
      {&CBoxItOnly, "ItOnly", "только проверка итогов дня", &s.ItOnly},
      {&CBoxZOnly, "ZOnly", "только проверка заказов", &s.ZOnly},
      {&CBoxAutoCar, "AutoCar", "автоматическое добавление документов в маршрутный лист", &s.AutoCar},
      {&CBoxUseSale, "UseSale", "использовать скидки из карточки клиента", &s.UseSale},
      {&CBoxDivSek, "DivSek", "разбивать накладные по секциям", &s.DivSek},
      {&CBoxUseOrg, "UseOrg", "использовать организацию из карточки клиента", &s.UseOrg},
      {&CBoxUseLastDay, "UseLastDay", "ставить в накладные завтрашнее число", &s.UseLastDay},
      {&CBoxUseSelPrc, "UseSelPrc", "использовать матрицу", &s.UseSelPrc},
      {&CBoxUseNetReserv, "UseNetReserv", "учитывать резерв для сетей", &s.UseNetReserv},
  };
  for (const Opt& o : opts) {
    auto* b = new QCheckBox(QString::fromUtf8(o.label), ps);
    b->setChecked(*o.field);
    *o.box = b;
    fs->addRow(QString(), b);
    // o is captured by value because opts ends with the constructor; the pointers copied with it
    // lead to members of the window and the core.
    connect(b, &QCheckBox::toggled, this, [this, o](bool on) {
      *o.field = on;
      // Clearing the other box below emits its own toggled, which stores its false as well; with
      // on false neither branch runs, so it ends there. Ticking ItOnly over a set ZOnly writes
      // ItOnly true, then ZOnly false.
      core_->Settings.writeBool(o.key, on);
      // The two check kinds exclude each other.
      if (on && o.box == &CBoxItOnly && CBoxZOnly->isChecked()) CBoxZOnly->setChecked(false);
      if (on && o.box == &CBoxZOnly && CBoxItOnly->isChecked()) CBoxItOnly->setChecked(false);
    });
  }
  const InvoiceBoxes boxes = MakeInvoiceBoxes(ps, s.ShCode, s.DocType, s.OrgCode);
  ComBoxSh = boxes.sh;
  ComBoxDocType = boxes.docType;
  ComBoxOrg = boxes.org;
  fs->addRow(QStringLiteral("Учетный счет склада"), ComBoxSh);
  fs->addRow(QStringLiteral("Организация"), ComBoxOrg);
  fs->addRow(QStringLiteral("Тип документа"), ComBoxDocType);
  tabs->addTab(ps, QStringLiteral("Настройка"));

  // "Настройка 2"
  auto* p2 = new QWidget(tabs);
  auto* l2 = new QHBoxLayout(p2);
  ValEdKlient = mapEditor(p2, QString::fromUtf8(m->clientTitle), QStringLiteral("Код клиента"), c.ClientMap);
  l2->addWidget(ValEdKlient);
  // Connected after mapEditor has filled the table, so the filling is not taken for edits.
  if (c.SharedClientMap()) {
    // Each edit goes to the file at once, over what the other window wrote.
    connect(ValEdKlient, &QTableWidget::cellChanged, this, [this](int row, int) { clientMapEdited(row); });
  }
  // ValEdCode is made only for a member with a goods map, and ValEdCode2 below only for one with a
  // local map; mapsFromEditors tests both pointers.
  if (*m->goodsMap) {
    ValEdCode = mapEditor(p2, QString::fromUtf8(m->goodsTitles[0]), QString::fromUtf8(m->goodsTitles[1]), c.GoodsMap);
    l2->addWidget(ValEdCode);
  }
  if (number == 98) {
    CBoxFVariant2 = new QCheckBox(QStringLiteral("Код магазина в поле DELIVERYPLACE"), p2);
    CBoxFVariant2->setObjectName(QStringLiteral("CBoxFVariant2"));
    CBoxFVariant2->setChecked(s.FVariant2);
    // Read at the next file, stored when the window closes.
    connect(CBoxFVariant2, &QCheckBox::toggled, this, [this](bool on) { core_->Settings.FVariant2 = on; });
    l2->addWidget(CBoxFVariant2, 0, Qt::AlignTop);
  }
  if (*m->localMap) {
    ValEdCode2 = mapEditor(p2, QStringLiteral("Код или штрих-код товара Рагули"),
                           QStringLiteral("Код товара (локальный)"), c.LocalMap);
    l2->addWidget(ValEdCode2);
  }
  if (number == 92) largonExtras(p2, l2);
  // The logistics window keeps no maps: no "Настройка 2".
  if (*m->clientMap)
    tabs->addTab(p2, QStringLiteral("Настройка 2"));
  else
    p2->hide();
  if (number == 99 || number == 95) buildEdiPages(tabs, number == 95 ? EdiRagul() : Edi9x7());
  // ComBoxInt and LabInfo were put into no form row above when the member has no timers, and a
  // child widget outside a layout would be drawn in the corner of its page.
  if (!m->timers) {
    ButTest->hide();
    ButClear->hide();
    ComBoxInt->hide();
    LabInfo->hide();
  }

  auto* bar = new QHBoxLayout;
  LInfo0 = new QLabel(this);
  LInfo1 = new QLabel(this);
  bar->addWidget(LInfo0, 1);
  bar->addWidget(LInfo1, 1);
  root->addLayout(bar);

  // In read-only mode no cycle runs, and nothing may answer or change what
  // the workstation holding the window does.
  if (viewOnly)
    for (QPushButton* b : {ButMark, ButTest, ButClear, ButClearFlag, ButProcess, ButResp, ButDesadv})
      if (b) b->setEnabled(false);

  c.onStatus = [this] {
    LInfo0->setText(core_->Panel0);
    LInfo1->setText(core_->Panel1);
  };
  c.onJournal = [this] { FillJournal(); };
  auto sel = [this] {
    core_->Settings.ShCode = ComBoxSh->currentData().toInt();
    core_->Settings.DocType = ComBoxDocType->currentData().toInt();
    core_->Settings.OrgCode = ComBoxOrg->currentData().toInt();
  };
  // Run once by hand so that the settings equal what the boxes show even when a stored code is not
  // in a list; with nothing chosen currentData is invalid and gives 0.
  sel();
  for (QComboBox* b : {ComBoxSh, ComBoxDocType, ComBoxOrg})
    connect(b, qOverload<int>(&QComboBox::currentIndexChanged), this, sel);
  // The box is editable, so this fires at each typed character as well as at a choice from the
  // list: typing 45 into the emptied box passes 4 and then 45 to the core.
  connect(ComBoxInt, &QComboBox::currentTextChanged, this, [this](const QString& t) {
    core_->ComBoxIntChange(t);
    LabInfo->setText(QString::number(core_->IntervalMs()));
  });
  connect(EdMinProcExe, qOverload<int>(&QSpinBox::valueChanged), this,
          [this](int v) { core_->Settings.setMinProcExeText(QString::number(v)); });
  connect(EdNameM, &QLineEdit::editingFinished, this,
          [this] { core_->Settings.writeString("NameM", EdNameM->text().trimmed()); });
  connect(ButTest, &QPushButton::clicked, this, [this] {
    mapsFromEditors();
    core_->ButTestClick();
    FillJournal();
  });
  connect(ButShow, &QPushButton::clicked, this, &TFormAuto9x7::StGMagDblClick);
  connect(StGMag, &QTableView::doubleClicked, this, [this] { StGMagDblClick(); });
  ConnectJournalButtons(this, *core_, StGMag, ButMark, ButClearFlag, ButClear, [this] { FillJournal(); });
  connect(ButExit, &QPushButton::clicked, this, &QWidget::close);
  connect(ButAdd, &QPushButton::clicked, this, &TFormAuto9x7::ButAddClick);
  connect(ButDel, &QPushButton::clicked, this, &TFormAuto9x7::ButDelClick);
  connect(ButDirFTP, &QPushButton::clicked, this, [this] {
    TFormSetDir d(this);
    d.SetCurrentFolder(EdDir->text());
    if (d.exec() == QDialog::Accepted) EdDir->setText(d.CurrentFolder());
  });

  setWindowTitle(ModeCaption(c.Caption()));
  resize(900, 560);
  FillJournal();
  FormCreate();
}

// The journal grid's model reads the journal the core holds: the grid goes
// before the core does.
TFormAuto9x7::~TFormAuto9x7() { delete StGMag; }

void TFormAuto9x7::FillJournal() { FillJournalGrid(StGMag, core_->Journal); }

// The invoice of the selected record in the editor the settings choose;
// nothing for a record without an invoice or of a code below 1001.
void TFormAuto9x7::StGMagDblClick() {
  const OrderJournal& j = core_->Journal;
  const int r = StGMag->currentIndex().row();
  // The row is -1 while nothing is selected, and size_t would turn that into a huge index, hence
  // the test before the access.
  if (r < 0 || r >= int(j.Items.size())) return;
  const TLogPPC& rec = j.Items[size_t(r)].Rec;
  // Ларгон: the execution column opens what stayed unfulfilled that day.
  if (core_->Member.number == 92 && StGMag->currentIndex().column() == 8) {
    // This stands before the invoice check, so a record without an invoice opens the report too.
    reports::ShowRepDif5ForDay(this, rec.KlCode(), rec.DT());
    return;
  }
  if (rec.DocNom() < 1 || rec.KlCode() < 1001) return;
  const QString cls = shell::SaleInvoiceEditorClass();
  QObject* w = shell::windowRegistry().create(
      {cls, shell::SaleInvoiceEditorSubsystem(cls), QString(), this, {3, rec.DocNom()}});
  if (!w) return;
  shell::InvokeWindow(w, "Find", {3, rec.DocNom()});
  shell::ShowWindowModal(w);
}

void TFormAuto9x7::ButAddClick() {
  AddWatchedFolder(*core_, LBoxDir, EdDir->text());
  if (!EdDir->text().trimmed().isEmpty()) EdDir->clear();
}

void TFormAuto9x7::ButDelClick() { RemoveSelectedFolders(*core_, LBoxDir); }

// Called for number 92 alone: the cast to LargonWatch is unchecked, and ValEdCode is used without
// a null test, so that member has to have a goods table.
void TFormAuto9x7::largonExtras(QWidget* page, QBoxLayout* lay) {
  auto& core = static_cast<LargonWatch&>(*core_);
  CBoxUseCode2 = new QCheckBox(QStringLiteral("использовать только коды товара у покупателя"), page);
  CBoxUseCode2->setObjectName(QStringLiteral("CBoxUseCode"));
  CBoxUseCode2->setChecked(core.Settings.UseCode);
  // Read now, stored when the window closes.
  connect(CBoxUseCode2, &QCheckBox::toggled, this, [this](bool on) { core_->Settings.UseCode = on; });
  lay->addWidget(CBoxUseCode2, 0, Qt::AlignTop);
  ValEdCode->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* menu = new QMenu(this);
  MenuSortBarCode = menu->addAction(QStringLiteral("Выполнить сортировку по штрих-кодам"));
  MenuFind = menu->addAction(QStringLiteral("Поиск"));
  // A table reports the position in viewport coordinates, so the viewport does the mapping;
  // mapping from the table itself would shift the menu by the size of the headers.
  connect(ValEdCode, &QWidget::customContextMenuRequested, this,
          [this, menu](const QPoint& at) { menu->popup(ValEdCode->viewport()->mapToGlobal(at)); });
  connect(MenuSortBarCode, &QAction::triggered, this, [this] { MenuSortBarCodeClick(); });
  connect(MenuFind, &QAction::triggered, this, [this] { MenuFindClick(); });
  // The missing codes are shown without waiting: the cycle goes on.
  core.onWarning = [this](const QString& text) {
    auto* box = new QMessageBox(QMessageBox::Critical, QStringLiteral("Сообщение"), text, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose, true);
    box->setModal(false);
    box->show();
  };
}

// The table goes into the map first, so that pairs just typed are sorted too, and the sorted map
// then replaces the table's contents. An error in the sort skips the refill and the closing
// message, and the table keeps its order.
void TFormAuto9x7::MenuSortBarCodeClick() {
  if (!MesQuestionWarn(QStringLiteral("Выполнить сортировку по штрих-кодам ?"))) return;
  editorToMap(ValEdCode, core_->GoodsMap);
  ShowErrorsOf([&] {
    static_cast<LargonWatch&>(*core_).SortGoodsMap();
    fillMapEditor(ValEdCode, core_->GoodsMap);
    MesInfo(QStringLiteral("Сортировка завершена."));
  });
}

// The dialog stays open between searches: a match moves the current row of ValEdCode, and the next
// press hands that row to FindMapKey. The lambda may hold the local widgets by reference, because
// exec returns before they go.
void TFormAuto9x7::MenuFindClick() {
  QDialog d(this);
  d.setWindowTitle(QStringLiteral("Поиск"));
  auto* lay = new QFormLayout(&d);
  auto* text = new QLineEdit(&d);
  auto* matchCase = new QCheckBox(QStringLiteral("С учетом регистра"), &d);
  auto* up = new QCheckBox(QStringLiteral("Вверх"), &d);
  auto* next = new QPushButton(QStringLiteral("Найти далее"), &d);
  lay->addRow(QStringLiteral("Образец"), text);
  lay->addRow(matchCase);
  lay->addRow(up);
  lay->addRow(next);
  // While the dialog is shown whole rows are selected.
  ValEdCode->setSelectionBehavior(QAbstractItemView::SelectRows);
  connect(next, &QPushButton::clicked, &d, [&] { FindDFind(text->text(), matchCase->isChecked(), !up->isChecked()); });
  d.exec();
  ValEdCode->setSelectionBehavior(QAbstractItemView::SelectItems);
}

// keys gets one entry per table row, an empty text for a cell without an item, so that the index
// FindMapKey returns is the row itself. Leaving blank rows out would shift it.
void TFormAuto9x7::FindDFind(const QString& text, bool matchCase, bool down) {
  QStringList keys;
  for (int r = 0; r < ValEdCode->rowCount(); ++r) keys << (ValEdCode->item(r, 0) ? ValEdCode->item(r, 0)->text() : QString());
  const int found = FindMapKey(keys, ValEdCode->currentRow(), text, matchCase, down);
  if (found >= 0) ValEdCode->setCurrentCell(found, 0);
}

// Carries one edited row into the shared file and the core's map through ApplyMapEdit. The old key
// kept under Qt::UserRole tells a new pair from a changed one: retyping 15 as 16 passes old key 15
// and key 16, while a pair typed in the last row passes an empty old key.
void TFormAuto9x7::clientMapEdited(int row) {
  const QString path = CommonFile(QLatin1String(core_->Member.clientMap));
  QTableWidgetItem* k = ValEdKlient->item(row, 0);
  QTableWidgetItem* v = ValEdKlient->item(row, 1);
  const QString oldKey = k ? k->data(Qt::UserRole).toString() : QString();
  const QString key = k ? k->text().trimmed() : QString();
  if (key.isEmpty() && oldKey.isEmpty()) return;  // a value typed before its key
  // Three outcomes have to be told apart: done, refused because the key is taken, and failed with
  // an error ShowErrorsOf has dealt with. threw is cleared only when ApplyMapEdit returns, so the
  // message about a taken key does not follow an error.
  bool ok = false, threw = true;
  ShowErrorsOf([&] {
    ok = ApplyMapEdit(path, core_->ClientMap, oldKey, key, v ? v->text() : QString());
    threw = false;
  });
  if (!threw && !ok) MesInfo(QStringLiteral("Такой код уже есть в списке."));
  // Refilled in each case, so a refused edit does not stay in the table. setItem deletes the items
  // it replaces, so k and v must not be used after this line.
  fillMapEditor(ValEdKlient, core_->ClientMap);
  // The edited row stays under the cursor wherever the file put it.
  for (int r = 0; ok && r < ValEdKlient->rowCount(); ++r)
    if (QTableWidgetItem* it = ValEdKlient->item(r, 0); it && it->text().compare(key, Qt::CaseInsensitive) == 0) {
      ValEdKlient->setCurrentCell(r, ValEdKlient->currentColumn() < 0 ? 0 : ValEdKlient->currentColumn());
      break;
    }
}

// Shows the map again in a table that already exists. The blocker silences cellChanged, which
// would otherwise run clientMapEdited for the cells set here; the view still redraws, since its
// model is a separate object.
void TFormAuto9x7::fillMapEditor(QTableWidget* t, const TextKeyMap& map) {
  const QSignalBlocker quiet(t);
  t->setRowCount(int(map.rows().size()) + 1);
  int r = 0;
  for (const auto& [k, v] : map.rows()) {
    auto* key = new QTableWidgetItem(k);
    key->setData(Qt::UserRole, k);
    t->setItem(r, 0, key);
    t->setItem(r, 1, new QTableWidgetItem(v));
    ++r;
  }
  // setRowCount keeps the items of the rows that remain, so the spare row has to be blanked: when
  // three pairs become two, row 2 still holds the third pair and would go on showing it.
  t->setItem(r, 0, new QTableWidgetItem);
  t->setItem(r, 1, new QTableWidgetItem);
}

// Where the client map is shared the file wins, because clientMapEdited writes edits to it as they
// are made; otherwise the table wins. Copying the table over a shared map would drop pairs added
// in the other window since.
void TFormAuto9x7::mapsFromEditors() {
  if (core_->SharedClientMap()) {
    core_->ClientMap.load(CommonFile(QLatin1String(core_->Member.clientMap)));  // the other window's edits too
    fillMapEditor(ValEdKlient, core_->ClientMap);
  } else {
    editorToMap(ValEdKlient, core_->ClientMap);
  }
  if (ValEdCode) editorToMap(ValEdCode, core_->GoodsMap);
  if (ValEdCode2) editorToMap(ValEdCode2, core_->LocalMap);
}

// edi_ is loaded before exchange_ and orders_ are built from it, and both exist before the
// callbacks join them and LoadEdiJournal at the end uses them. The dialect is recognised by
// address, so d must be the very object EdiRagul() returns: a copy would leave the local map out.
void TFormAuto9x7::buildEdiPages(QTabWidget* tabs, const EdiDialect& d) {
  edi_ = std::make_unique<EdiSettings>();
  edi_->load(d);
  exchange_ = std::make_unique<EdiExchange>(d, *edi_);
  orders_ = std::make_unique<EdiOrders>(d, *edi_, core_->Journal, core_->ClientMap, core_->GoodsMap,
                                        &d == &EdiRagul() ? &core_->LocalMap : nullptr);
  // "Настройка EDI"
  auto* pe = new QWidget(tabs);
  auto* fe = new QFormLayout(pe);
  auto edit = [&](QLineEdit*& e, const QString& v, const char* label) {
    e = new QLineEdit(v, pe);
    fe->addRow(QString::fromUtf8(label), e);
  };
  edit(EdMobDir, edi_->MobDir, "Папка обмена");
  ButDir = new QPushButton(QStringLiteral("Обзор"), pe);
  fe->addRow(QString(), ButDir);
  edit(EdServer, edi_->Server, "FTP сервер");
  edit(EdSDir, edi_->SDir, "FTP папка");
  edit(EdUser, edi_->User, "FTP пользователь");
  edit(EdPass, edi_->Pass, "FTP пароль");
  EdPass->setEchoMode(QLineEdit::Password);
  edit(EdSellerGLN, edi_->SELLER_GLN, "GLN");
  edit(EdBuyerGLN, edi_->BUYER_GLN, "GLN покупателя");
  CBoxTest = new QCheckBox(QStringLiteral("Режим тестирования"), pe);
  CBoxTest->setChecked(edi_->FlagTest);
  fe->addRow(QString(), CBoxTest);
  CBoxUseCode = new QCheckBox(QStringLiteral("Использовать локальные коды товаров "), pe);
  CBoxUseCode->setChecked(edi_->FlagUseCode);
  // The box is made even for a dialect without local codes: ediFromEdits reads it in either case,
  // and so keeps the loaded value.
  if (d.useCode) fe->addRow(QString(), CBoxUseCode);
  else CBoxUseCode->hide();
  edit(EdCodeTT, edi_->CodeTT, "Код торговой точки");
  ButSave = new QPushButton(QStringLiteral("Сохранить настройки"), pe);
  fe->addRow(QString(), ButSave);
  tabs->addTab(pe, QStringLiteral("Настройка EDI"));

  // "Обмен EDI"
  auto* px = new QWidget(tabs);
  auto* lx = new QVBoxLayout(px);
  auto* bx = new QHBoxLayout;
  ButReceive = new QPushButton(QStringLiteral("Получить с FTP"), px);
  ButProcess = new QPushButton(QStringLiteral("Обработать"), px);
  ButSend = new QPushButton(QStringLiteral("Отправить на FTP"), px);
  for (QPushButton* b : {ButReceive, ButProcess, ButSend}) bx->addWidget(b);
  lx->addLayout(bx);
  CBoxNotAccept = new QCheckBox(QStringLiteral("Не делать расход со склада"), px);
  CBoxNotAccept->setVisible(globals().ConfigCode == QLatin1String("Delgor"));
  lx->addWidget(CBoxNotAccept);
  MemoInf = new QPlainTextEdit(px);
  MemoInf->setReadOnly(true);
  lx->addWidget(MemoInf);
  tabs->addTab(px, QStringLiteral("Обмен EDI"));

  // "Журнал EDI"
  auto* pj = new QWidget(tabs);
  auto* lj = new QVBoxLayout(pj);
  auto* bj = new QHBoxLayout;
  const QDateTime now = sys::clock().now();
  // From three days back to tomorrow: at noon on the 10th the range is the 7th to the 11th.
  DatB = new QDateEdit(now.addSecs(-72 * 3600).date(), pj);
  DatE = new QDateEdit(now.addSecs(24 * 3600).date(), pj);
  for (QDateEdit* e : {DatB, DatE}) e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  ButRefresh = new QPushButton(QStringLiteral("Обновить"), pj);
  ButResp = new QPushButton(QStringLiteral("Подтвердить готовые заказы"), pj);
  ButDesadv = new QPushButton(QStringLiteral("Создать уведомления"), pj);
  bj->addWidget(new QLabel(QStringLiteral("Дата"), pj));
  bj->addWidget(DatB);
  bj->addWidget(new QLabel(QStringLiteral("до"), pj));
  bj->addWidget(DatE);
  for (QPushButton* b : {ButRefresh, ButResp, ButDesadv}) bj->addWidget(b);
  lj->addLayout(bj);
  StGOrder = new QTableWidget(pj);
  StGOrder->setColumnCount(6);
  StGOrder->setHorizontalHeaderLabels({QStringLiteral("NN"), QStringLiteral("Дата"), QStringLiteral("Заказ"),
                                       QStringLiteral("Место доставки"), QStringLiteral("№ документа"),
                                       QStringLiteral("Статус")});
  StGOrder->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  StGOrder->setSelectionBehavior(QAbstractItemView::SelectRows);
  StGItems = new QTableWidget(pj);
  StGItems->setColumnCount(4);
  StGItems->setHorizontalHeaderLabels(
      {QStringLiteral("NN"), QStringLiteral("Наименование"), QStringLiteral("Заказ"), QStringLiteral("Факт")});
  StGItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lj->addWidget(StGOrder, 2);
  lj->addWidget(StGItems, 1);
  tabs->addTab(pj, QStringLiteral("Журнал EDI"));

  exchange_->onMemo = [this] { MemoInf->setPlainText(exchange_->Memo.join(QLatin1Char('\n'))); };
  // The lines of orders_ go into the exchange's Memo, so one list keeps both in the order they
  // came.
  orders_->memo = [this](const QString& l) {
    exchange_->Memo << l;
    MemoInf->setPlainText(exchange_->Memo.join(QLatin1Char('\n')));
  };
  exchange_->readOrder = [this](const QString& path) { orders_->ReadEdiOrder(path); };
  connect(ButSave, &QPushButton::clicked, this, &TFormAuto9x7::ButSaveClick);
  connect(ButDir, &QPushButton::clicked, this, [this] {
    TFormSetDir dlg(this);
    dlg.SetCurrentFolder(EdMobDir->text());
    if (dlg.exec() == QDialog::Accepted) EdMobDir->setText(dlg.CurrentFolder());
  });
  connect(ButReceive, &QPushButton::clicked, this, [this] { ediRun([this] { exchange_->ReceiveFromFtp(); }); });
  connect(ButSend, &QPushButton::clicked, this, [this] { ediRun([this] { exchange_->SendToFtp(); }); });
  connect(ButProcess, &QPushButton::clicked, this, &TFormAuto9x7::ProcessInBox);
  connect(ButRefresh, &QPushButton::clicked, this, &TFormAuto9x7::LoadEdiJournal);
  // The two steps run separately, so an error in the responses is shown and the despatch advices
  // are still tried. The grid is read anew after each.
  connect(ButResp, &QPushButton::clicked, this, [this] {
    ediRun([this] { orders_->WriteOrderResponses(); });
    LoadEdiJournal();
    ediRun([this] { orders_->WriteDespatchAdvices(); });
    LoadEdiJournal();
  });
  connect(ButDesadv, &QPushButton::clicked, this, [this] {
    ediRun([this] { orders_->WriteDespatchAdvices(); });
    LoadEdiJournal();
  });
  connect(StGOrder, &QTableWidget::currentCellChanged, this, [this](int r, int, int, int) { LoadEdiItems(r); });
  connect(StGOrder, &QTableWidget::cellDoubleClicked, this, &TFormAuto9x7::StGOrderDblClick);
  connect(StGOrder, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
    if (!it || it->column() != 4 || it->row() >= int(links_.size()) || !(it->flags() & Qt::ItemIsEditable)) return;
    // Copied out, because the queued call runs after this handler has returned and the reload
    // replaces links_.
    const TRecOrder link = links_[size_t(it->row())].Order;
    const QString text = it->text();
    // Queued, since LoadEdiJournal replaces the very item whose change is being reported and so
    // has to wait until the signal has been delivered.
    QMetaObject::invokeMethod(this, [this, link, text] {
      ShowErrorsOf([&] { orders_->SetDocNom(link, text); });
      LoadEdiJournal();
    }, Qt::QueuedConnection);
  });
  LoadEdiJournal();
}

// The exchange steps take the edits as they stand, saved or not.
void TFormAuto9x7::ediFromEdits() {
  EdiSettings& e = *edi_;
  e.MobDir = EdMobDir->text().trimmed();
  e.Server = EdServer->text().trimmed();
  e.SDir = EdSDir->text().trimmed();
  e.User = EdUser->text().trimmed();
  e.Pass = EdPass->text().trimmed();
  e.SELLER_GLN = EdSellerGLN->text().trimmed();
  e.BUYER_GLN = EdBuyerGLN->text().trimmed();
  e.FlagTest = CBoxTest->isChecked();
  e.FlagUseCode = CBoxUseCode->isChecked();
  e.CodeTT = EdCodeTT->text().trimmed();
  orders_->DatB = DatB->date();
  orders_->DatE = DatE->date();
  // StepValues overwrites the whole Step, so NotAccept is set after it. isVisible is true only
  // while the box's page is on screen, as it is when ButProcess is pressed.
  orders_->Step = core_->StepValues();
  orders_->Step.NotAccept = CBoxNotAccept->isVisible() && CBoxNotAccept->isChecked();
}

void TFormAuto9x7::ediRun(const std::function<void()>& run) {
  ediFromEdits();
  ShowErrorsOf(run);
}

// The one place in this window that stores the EDI settings; the other steps only change edi_ in
// memory, and such edits are lost with the window unless saved here.
void TFormAuto9x7::ButSaveClick() {
  ediFromEdits();
  ShowErrorsOf([this] { edi_->save(exchange_->D); });
}

// The button is disabled so that a second press cannot start another pass inside this one. Errors
// of the pass are swallowed, which lets the lines after the catch run whatever happened: the bar
// code list is held only for the pass, the button comes back unless the window is view-only, and
// both journals show what was done up to the failure.
void TFormAuto9x7::ProcessInBox() {
  ButProcess->setEnabled(false);
  mapsFromEditors();
  ediFromEdits();
  try {
    orders_->ListBar = OrderWatch::LoadListBar();
    exchange_->ProcessInBox();
  } catch (...) {
    // The run's lines say what happened.
  }
  orders_->ListBar.clear();
  ButProcess->setEnabled(!core_->FlagViewOnly);
  FillJournal();
  LoadEdiJournal();
}

// Row r of the grid is links_[r]; the item list, the edit handler and the double click all index
// by it, so the grid must not be sorted on its own. ediFromEdits passes the date range on before
// the journal is read.
void TFormAuto9x7::LoadEdiJournal() {
  if (!orders_) return;
  ediFromEdits();
  links_ = orders_->LoadEdiJournal();
  StGOrder->setRowCount(int(links_.size()));
  for (int r = 0; r < int(links_.size()); ++r) {
    const TRecOrder& o = links_[size_t(r)].Order;
    // The order's status outranks the document's: ORDER_STATUS 2 with DOC_STATUS 1 reads as
    // confirmed and sent, and ready to send shows only while ORDER_STATUS is neither 1 nor 2.
    const QString st = o.ORDER_STATUS == 1   ? QStringLiteral("Подтвержден")
                       : o.ORDER_STATUS == 2 ? QStringLiteral("Подтвержден и отправлен")
                       : o.DOC_STATUS == 1   ? QStringLiteral("Готов к отправке")
                                             : QString();
    const QStringList cells = {QString::number(r + 1), ProgramDateText(o.ORDER_DATE),
                               o.ORDER_NUMBER, o.SHIP_TO_INFO + QStringLiteral("  GLN - ") + o.SHIP_TO,
                               QString::number(o.DOC_NOM), st};
    for (int c = 0; c < cells.size(); ++c) {
      auto* it = new QTableWidgetItem(cells[c]);
      // Only the invoice number of a link not yet ready, only under "Delgor".
      if (c == 4 && o.DOC_STATUS == 0 && globals().ConfigCode == QLatin1String("Delgor"))
        it->setFlags(it->flags() | Qt::ItemIsEditable);
      else
        it->setFlags(it->flags() & ~Qt::ItemIsEditable);
      StGOrder->setItem(r, c, it);
    }
  }
  LoadEdiItems(links_.empty() ? -1 : 0);
}

void TFormAuto9x7::LoadEdiItems(int row) {
  StGItems->setRowCount(0);
  if (row < 0 || row >= int(links_.size())) return;
  auto items = orders_->LoadEdiItems(links_[size_t(row)].Order.ID);
  std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.DESCRIPT < b.DESCRIPT; });
  StGItems->setRowCount(int(items.size()));
  // Whole numbers lose the decimals and others get two: 12.0 gives 12 and 2.5 gives 2.50, padded
  // on the left to seven characters.
  const auto num = [](double v) { return (v == qint64(v) ? QString::number(qint64(v)) : QString::number(v, 'f', 2)).rightJustified(7); };
  for (int r = 0; r < int(items.size()); ++r) {
    const auto& it = items[size_t(r)];
    StGItems->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
    StGItems->setItem(r, 1, new QTableWidgetItem(it.DESCRIPT));
    StGItems->setItem(r, 2, new QTableWidgetItem(num(it.ORDER_COUNT)));
    auto* f = new QTableWidgetItem(num(it.CONFIRM_COUNT));
    // With 10 ordered, 10 confirmed stays plain, 4 turns yellow and 0 red.
    if (it.CONFIRM_COUNT < it.ORDER_COUNT) f->setBackground(it.CONFIRM_COUNT > 0 ? QColor(255, 255, 0) : QColor(255, 0, 0));
    StGItems->setItem(r, 3, f);
  }
}

// A double click on the status column marks a document ready or takes the mark back. One with
// DOC_STATUS 0 is marked at once; any other is unmarked only while ORDER_STATUS is 0 and after a
// question, so a confirmed or sent order stays as it is. o refers into links_, so the reload has
// to come last.
void TFormAuto9x7::StGOrderDblClick(int row, int col) {
  if (row < 0 || row >= int(links_.size()) || col != 5 || core_->FlagViewOnly) return;
  StGOrder->setEnabled(false);
  const TRecOrder& o = links_[size_t(row)].Order;
  ediFromEdits();
  if (o.DOC_STATUS == 0) {
    ShowErrorsOf([&] { orders_->MarkDocReady(o); });
  } else if (o.ORDER_STATUS == 0 &&
             MesQuestionWarn(QStringLiteral("Удаление статуса готовности можно выполнять только в крайнем случае. "
                                            "Результат операции полностью на вашей ответственности. Продолжить ?"))) {
    ShowErrorsOf([&] { orders_->UnmarkDocReady(o); });
  }
  StGOrder->setEnabled(true);
  LoadEdiJournal();
}

void TFormAuto9x7::closeEvent(QCloseEvent* e) {
  // The core's maps are brought up to date before FormClose, and an error there is shown without
  // keeping the window open, as the base handler still runs.
  mapsFromEditors();
  ShowErrorsOf([this] { core_->FormClose(); });
  TFormFundament::closeEvent(e);
}

void registerOrderWindows(shell::WindowRegistry& r) {
  registerBatchWindows(r);
  r.add(QStringLiteral("TFormAutoRagul"), 33, [](QObject* owner, const QVariantList&) -> QObject* {
    // The monitor's state is read when the window is opened, not at registration, so passive has
    // the value of that moment.
    const auto& m = shell::menuState().monitors[QStringLiteral("TFormAutoRagul")];
    auto* w = new TFormAutoRagul(qobject_cast<QWidget*>(owner), m.passive);
    w->setAttribute(Qt::WA_DeleteOnClose, true);
    return w;
  });
  for (const WatcherMember& member : watcherMembers()) {
    if (member.number == 95) continue;
    const QString cls = QString::fromLatin1(member.className);
    const int number = member.number;
    // cls and number are captured by value, since the lambda is called after the loop variables
    // are gone.
    r.add(cls, 33, [cls, number](QObject* owner, const QVariantList&) -> QObject* {
      const auto& m = shell::menuState().monitors[cls];
      auto* w = new TFormAuto9x7(qobject_cast<QWidget*>(owner), number, m.passive);
      w->setAttribute(Qt::WA_DeleteOnClose, true);
      return w;
    });
  }
}

}  // namespace lmw::orders
