/*
 * Shows and edits staff data held by cloudStorage(): a list of employees, a card for one of them,
 * a kiosk for marking codes, and a journal of days with a report over a period. The list and the
 * journal load records into a vector, sort it and fill the grid in that order, so a grid row is
 * also the vector's index. Changes go to the store first, and the view is then loaded again. The
 * card ends with Accepted only after a successful save, which is the list's signal to reload.
 */
#include "exchange/web/cloud/ui/FormStaff.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/dates/DateTime.h"
#include "base/messages/MessageCatalog.h"
#include "common/ui/grids/GridExport.h"
#include "exchange/web/cloud/CloudStorage.h"
#include "exchange/web/cloud/ui/CloudUi.h"
#include "platform/sys/Clock.h"

namespace lmw::web {

namespace {
// Builds the common look of the staff tables: one column per header, no rows yet, whole-row single
// selection, no editing in place.
QTableWidget* staffGrid(QWidget* owner, const char* name, const QStringList& headers) {
  auto* g = named(new QTableWidget(0, int(headers.size()), owner), name);
  g->setHorizontalHeaderLabels(headers);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // With this policy the grid's own actions form its right-click menu; the journal adds its export
  // and status items that way.
  g->setContextMenuPolicy(Qt::ActionsContextMenu);
  g->verticalHeader()->hide();  // column 0 numbers the rows
  // A tall screen shows smaller rows, as the other journals do.
  const QScreen* s = QGuiApplication::primaryScreen();
  // primaryScreen may return null, so it is tested first. A height of 768 keeps the default look,
  // 1080 gets the small one.
  if (s && s->geometry().height() > 768) {
    QFont f = g->font();
    f.setPointSize(9);
    g->setFont(f);
    // The hidden vertical header still decides the row height.
    g->verticalHeader()->setDefaultSectionSize(17);
  }
  return g;
}
// Fills one row that must already exist, so the callers set the row count first. A null back
// leaves the normal background; otherwise the colour is copied into the items and the pointer is
// not kept.
void staffRow(QTableWidget* g, int row, const QStringList& cells, const QColor* back = nullptr) {
  for (int c = 0; c < cells.size(); ++c) {
    auto* it = new QTableWidgetItem(cells[c]);
    if (back) it->setBackground(*back);
    g->setItem(row, c, it);
  }
}
void notSupportedHere() {
  // Only tells the user; the constructors that call this go on building their window.
  if (!cloudStorage().KeepsStaff()) ShowMessCode(300);
}
}  // namespace

// ---- the list ----

std::function<int(QDialog*)>& TFormListWorker::RunCard() {
  // One function object for the whole program, created on first use and empty until someone
  // assigns it. It is returned by reference so that a caller can put its own way of running the
  // card in place of ShowModal.
  static std::function<int(QDialog*)> run;
  return run;
}

TFormListWorker::TFormListWorker(QWidget* owner) : TFormFundament(owner) {
  setObjectName(QStringLiteral("FormListWorker"));
  setWindowTitle(QStringLiteral("Список сотрудников"));
  auto* l = new QVBoxLayout(this);
  auto* b = new QHBoxLayout;
  ButEdit = named(new QPushButton(QStringLiteral("Изменить"), this), "ButEdit");
  ButAdd = named(new QPushButton(QStringLiteral("Добавить"), this), "ButAdd");
  b->addWidget(ButEdit);
  b->addWidget(ButAdd);
  b->addStretch(1);
  l->addLayout(b);
  StGList = staffGrid(this, "StGList", {QStringLiteral("№"), QStringLiteral("ФИО"), QString()});
  StGList->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  l->addWidget(StGList, 1);
  connect(ButEdit, &QPushButton::clicked, this, [this] { ButEditClick(); });
  connect(ButAdd, &QPushButton::clicked, this, [this] { ButAddClick(); });
  connect(StGList, &QTableWidget::cellDoubleClicked, this, [this] { ButEditClick(); });
  // Called before LoadList, so the message comes ahead of the first read from the store.
  notSupportedHere();
  LoadList();
  resize(560, 520);
  FormCreate();
}

TFormListWorker::~TFormListWorker() = default;

void TFormListWorker::LoadList() {
  List = cloudStorage().WorkerList();
  // Must come before the grid is filled: ButEditClick uses the row number as an index into List.
  SortByFullName(List);
  StGList->setRowCount(int(List.size()));
  const QColor dismissed(255, 160, 122);
  for (size_t i = 0; i < List.size(); ++i) {
    const TRecWorker& w = List[i];
    // FlagDel 1 gives the word "Уволен" in the unnamed third column and a coloured row; other
    // values give an empty cell and the normal background.
    staffRow(StGList, int(i),
           {QString::number(i + 1), w.FullName(), w.FlagDel == 1 ? QStringLiteral("Уволен") : QString()},
           w.FlagDel == 1 ? &dismissed : nullptr);
  }
  StGList->resizeColumnToContents(0);
}

void TFormListWorker::edit(int32_t id) {
  auto* w = new TFormWorker(this, id);
  // An empty RunCard means the ordinary modal window. Both ways give a dialog result code.
  const int rc = RunCard() ? RunCard()(w) : w->ShowModal();
  // Any other result means the card saved nothing, so the grid and its current row stay as they
  // are.
  if (rc == QDialog::Accepted) LoadList();
}

void TFormListWorker::ButEditClick() {
  if (List.empty()) return;
  const int row = StGList->currentRow();
  // With no current row the first employee is opened. The id is passed on, not the record, so the
  // card reads fresh data from the store.
  edit(List[size_t(row >= 0 && size_t(row) < List.size() ? row : 0)].ID);
}

// Id 0 asks the card for a new employee.
void TFormListWorker::ButAddClick() { edit(0); }

// ---- one employee ----

TFormWorker::TFormWorker(QWidget* owner, int32_t id) : TFormFundament(owner) {
  setObjectName(QStringLiteral("FormWorker"));
  setWindowTitle(QStringLiteral("Сотрудник"));
  auto* l = new QVBoxLayout(this);
  auto* f = new QFormLayout;
  EdFirstName = named(new QLineEdit(this), "EdFirstName");
  EdLastName = named(new QLineEdit(this), "EdLastName");
  EdMiddleName = named(new QLineEdit(this), "EdMiddleName");
  EdPost = named(new QLineEdit(this), "EdPost");
  EdCode = named(new QLineEdit(this), "EdCode");
  f->addRow(QStringLiteral("Имя"), EdFirstName);
  f->addRow(QStringLiteral("Фамилия"), EdLastName);
  f->addRow(QStringLiteral("Отчество"), EdMiddleName);
  f->addRow(QStringLiteral("Должность"), EdPost);
  f->addRow(QStringLiteral("Номер пропуска"), EdCode);
  l->addLayout(f);
  CBoxFlagDel = named(new QCheckBox(QStringLiteral("сотрудник уволен"), this), "CBoxFlagDel");
  l->addWidget(CBoxFlagDel);
  ButSave = named(new QPushButton(QStringLiteral("Сохранить"), this), "ButSave");
  l->addWidget(ButSave);
  connect(ButSave, &QPushButton::clicked, this, [this] { ButSaveClick(); });
  // Ids above 0 are read from the store; 0 or less starts a new record. Rec is kept whole, so
  // values without a field here, such as the ID, go back unchanged on saving.
  Rec = id > 0 ? cloudStorage().Worker(id) : TRecWorker::CreateNew();
  EdFirstName->setText(Rec.FirstName);
  EdLastName->setText(Rec.LastName);
  EdMiddleName->setText(Rec.MiddleName);
  EdPost->setText(Rec.Post);
  EdCode->setText(Rec.Code);
  CBoxFlagDel->setChecked(Rec.FlagDel == 1);
  resize(420, 260);
  FormCreate();
}

TFormWorker::~TFormWorker() = default;

void TFormWorker::ButSaveClick() {
  Rec.FirstName = EdFirstName->text().trimmed();
  Rec.LastName = EdLastName->text().trimmed();
  Rec.MiddleName = EdMiddleName->text().trimmed();
  Rec.Post = EdPost->text().trimmed();
  Rec.Code = EdCode->text().trimmed();
  // The box is ticked for FlagDel 1 alone, and saving stores 1 or 0, so another value read from
  // the store becomes 0 if the box is left clear.
  Rec.FlagDel = CBoxFlagDel->isChecked() ? 1 : 0;
  // When saving fails the window stays open with the input, and no Accepted reaches the list.
  if (cloudStorage().SaveWorker(Rec)) done(QDialog::Accepted);
}

// ---- the kiosk ----

TFormHello::TFormHello(QWidget* owner) : TFormFundament(owner) {
  setObjectName(QStringLiteral("FormHello"));
  setWindowTitle(QStringLiteral("Регистрация времени прихода/ухода"));
  auto* l = new QVBoxLayout(this);
  LabName = named(new QLabel(QStringLiteral("***"), this), "LabName");
  LabTime = named(new QLabel(QStringLiteral("***"), this), "LabTime");
  QFont big = LabName->font();
  big.setPointSize(16);
  big.setBold(true);
  LabName->setFont(big);
  LabTime->setFont(big);
  l->addWidget(LabName);
  l->addWidget(LabTime);
  auto* h = new QHBoxLayout;
  EdCode = named(new QLineEdit(this), "EdCode");
  EdCode->setFont(big);
  SBClear = named(new QToolButton(this), "SBClear");
  SBClear->setText(QStringLiteral("X"));
  h->addWidget(EdCode, 1);
  h->addWidget(SBClear);
  l->addLayout(h);
  // Enter in the field completes a code, so the kiosk needs no button for it.
  connect(EdCode, &QLineEdit::returnPressed, this, [this] { EdCodeEnter(); });
  connect(SBClear, &QToolButton::clicked, this, [this] { SBClearClick(); });
  notSupportedHere();
  resize(520, 200);
  FormCreate();
}

TFormHello::~TFormHello() = default;

void TFormHello::EdCodeEnter() {
  // Taken before SBClearClick empties the field.
  const QString code = EdCode->text();
  LabTime->setText(sys::clock().now().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
  LabName->setText(KioskMark(code));
  // Clears the field and returns the focus to it, so the next person can enter a code at once;
  // both labels keep the last result.
  SBClearClick();
}

void TFormHello::SBClearClick() {
  EdCode->clear();
  EdCode->setFocus();
}

// ---- the journal ----

TFormWorkerLog::TFormWorkerLog(QWidget* owner) : TFormFundament(owner) {
  setObjectName(QStringLiteral("FormWorkerLog"));
  setWindowTitle(QStringLiteral("Журнал рабочего времени"));
  auto* l = new QVBoxLayout(this);
  Pages = named(new QTabWidget(this), "Pages");
  auto* day = new QWidget(Pages);
  {
    auto* v = new QVBoxLayout(day);
    auto* h = new QHBoxLayout;
    DTPSel = named(new QDateEdit(day), "DTPSel");
    DTPSel->setCalendarPopup(true);
    DTPSel->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    LabDay = named(new QLabel(day), "LabDay");
    h->addWidget(DTPSel);
    h->addWidget(LabDay, 1);
    v->addLayout(h);
    StGList = staffGrid(day, "StGList",
                   {QStringLiteral("№"), QStringLiteral("ФИО"), QStringLiteral("Начало работы"),
                    QStringLiteral("Конец работы"), QStringLiteral("Время работы"), QStringLiteral("Переработка"),
                    QStringLiteral("Недоработка")});
    StGList->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    v->addWidget(StGList, 1);
    menuItem(StGList, QStringLiteral("Экспорт в Excel"), [this] { ExportStGToExcel(StGList, this); });
    menuItem(StGList, QStringLiteral("Экспорт в OpenOffice.org Calc"), [this] { ExportStGToCalc(StGList, this); });
    // The position in this list is the status number that SetStatus stores: 0 for "Работает", 3
    // for "Отпуск". Reordering the texts would change what the numbers mean.
    const QStringList statuses = {QStringLiteral("Работает"), QStringLiteral("Больничный"), QStringLiteral("Отпуск б/с"),
                                  QStringLiteral("Отпуск"), QStringLiteral("Выходной")};
    auto* status = new QMenu(StGList);
    for (int s = 0; s < statuses.size(); ++s)
      connect(status->addAction(statuses[s]), &QAction::triggered, this, [this, s] { SetStatus(s); });
    // The empty handler is enough, since this item only opens the submenu.
    menuItem(StGList, QStringLiteral("Статус"), [] {})->setMenu(status);
  }
  auto* rep = new QWidget(Pages);
  {
    auto* v = new QVBoxLayout(rep);
    auto* h = new QHBoxLayout;
    DTPBegin = named(new QDateEdit(rep), "DTPBegin");
    DTPEnd = named(new QDateEdit(rep), "DTPEnd");
    for (QDateEdit* e : {DTPBegin, DTPEnd}) {
      e->setCalendarPopup(true);
      e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    ButRefReport = named(new QPushButton(QStringLiteral("Обновить отчет"), rep), "ButRefReport");
    h->addWidget(new QLabel(QStringLiteral("Даты с"), rep));
    h->addWidget(DTPBegin);
    h->addWidget(new QLabel(QStringLiteral("по"), rep));
    h->addWidget(DTPEnd);
    h->addWidget(ButRefReport);
    h->addStretch(1);
    v->addLayout(h);
    StGRep = staffGrid(rep, "StGRep", {QStringLiteral("№"), QStringLiteral("ФИО"), QStringLiteral("Переработка"),
                                  QStringLiteral("Недоработка")});
    v->addWidget(StGRep, 1);
    menuItem(StGRep, QStringLiteral("Экспорт в Excel"), [this] { ExportStGToExcel(StGRep, this); });
    menuItem(StGRep, QStringLiteral("Экспорт в OpenOffice.org Calc"), [this] { ExportStGToCalc(StGRep, this); });
  }
  Pages->addTab(day, QStringLiteral("Журнал"));
  Pages->addTab(rep, QStringLiteral("Отчет"));
  l->addWidget(Pages, 1);
  const QDate today = sys::clock().now().date();
  DTPSel->setDate(today);
  // The report starts with the current month: on any day in May the fields hold 1 May and 1 June.
  // addMonths also carries December over into January of the next year.
  DTPBegin->setDate(QDate(today.year(), today.month(), 1));
  DTPEnd->setDate(QDate(today.year(), today.month(), 1).addMonths(1));
  // Connected after the dates are set, so setting DTPSel does not load the day; the explicit
  // LoadDay below does the first load once.
  connect(DTPSel, &QDateEdit::dateChanged, this, [this] { LoadDay(); });
  connect(ButRefReport, &QPushButton::clicked, this, [this] { ButRefReportClick(); });
  notSupportedHere();
  LoadDay();
  resize(900, 600);
  FormCreate();
}

TFormWorkerLog::~TFormWorkerLog() = default;

void TFormWorkerLog::LoadDay() {
  const QDate d = DTPSel->date();
  // Qt counts weekdays from 1 for Monday to 7 for Sunday in both calls, so the number needs no
  // shift.
  LabDay->setText(QLocale(QLocale::Russian).dayName(d.dayOfWeek(), QLocale::LongFormat));
  // The norm depends on the date alone, so it is worked out once and passed to DayCells for all
  // rows.
  const double norm = WorkDayNorm(d);
  Day = cloudStorage().WorkerDay(fromQDate(d));
  // SetStatus finds the employee by row number, so Day must be in the order of the grid.
  SortByFullName(Day);
  StGList->setRowCount(int(Day.size()));
  // Number and name fill the first two of the seven columns; DayCells has to supply the other five
  // in the order of the headers.
  for (size_t i = 0; i < Day.size(); ++i)
    staffRow(StGList, int(i), QStringList{QString::number(i + 1), Day[i].FullName()} + DayCells(Day[i], norm));
  StGList->resizeColumnToContents(0);
}

void TFormWorkerLog::SetStatus(int status) {
  if (Day.empty()) return;
  const int row = StGList->currentRow();
  // Without a current row the status goes to the first employee. w refers into Day, which LoadDay
  // replaces, so it must not be used after the reload.
  const TRecWorker& w = Day[size_t(row >= 0 && size_t(row) < Day.size() ? row : 0)];
  cloudStorage().InsertWorkerStatus(w.ID, fromQDate(DTPSel->date()), status);
  LoadDay();
}

void TFormWorkerLog::ButRefReportClick() {
  // The report reaches the store through this function, which returns the employees' records for
  // one date.
  Report.Refresh(DTPBegin->date(), DTPEnd->date(),
                 [](TDateTime d) { return cloudStorage().WorkerDay(d); });
  // clear() removes the headers along with the cells but keeps the table's size, so headers and
  // counts are all set again below.
  StGRep->clear();
  StGRep->setColumnCount(Report.columnCount());
  QStringList headers{QStringLiteral("№")};
  // Starts at 1 because the heading of column 0 is given above; the cells below start at 0, so the
  // report supplies the row number itself.
  for (int c = 1; c < Report.columnCount(); ++c) headers << Report.header(c);
  StGRep->setHorizontalHeaderLabels(headers);
  // The rows must exist before staffRow puts items into them.
  StGRep->setRowCount(int(Report.rows().size()));
  for (size_t r = 0; r < Report.rows().size(); ++r) {
    QStringList cells;
    for (int c = 0; c < Report.columnCount(); ++c) cells << Report.cell(r, c);
    staffRow(StGRep, int(r), cells);
  }
  StGRep->resizeColumnsToContents();
}

}  // namespace lmw::web
