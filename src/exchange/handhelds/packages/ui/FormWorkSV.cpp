/*
 * Shows the supervisors' work for a week as a grid, keeps the supervisor list on a second tab, and
 * edits one supervisor's day in a separate dialog. LoadWork() sets BeginDat, the Monday the
 * columns count from, and WeekRows, whose order matches the grid rows; the double click and the
 * map button look up both. A change in the list is saved at once and the list is read again. The
 * week is reloaded after the day dialog closes.
 */
#include "exchange/handhelds/packages/ui/FormWorkSV.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <functional>

#include "exchange/handhelds/routes/MapPages.h"
#include "exchange/handhelds/packages/ui/FieldUi.h"
#include "platform/sys/Clock.h"
#include "shell/WindowRegistry.h"

namespace lmw::reps {

// Returns a reference to one shared function object, so a caller can replace the way the day
// window is run. By default it is shown modally.
std::function<int(QWidget*)>& TFormWorkSV::DayRunner() {
  static std::function<int(QWidget*)> run = [](QWidget* w) { return shell::ShowWindowModal(w); };
  return run;
}

TFormWorkSV::TFormWorkSV(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormWorkSV"));
  setWindowTitle(QStringLiteral("Работа супервайзеров"));
  auto* top = new QVBoxLayout(this);
  Pages = new QTabWidget(this);
  top->addWidget(Pages);
  auto* work = new QWidget(Pages);
  auto* wl = new QVBoxLayout(work);
  auto* row = new QHBoxLayout;
  DTPDatBegin = new QDateEdit(work);
  DTPDatBegin->setObjectName(QStringLiteral("DTPDatBegin"));
  DTPDatBegin->setCalendarPopup(true);
  DTPDatBegin->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  DTPDatBegin->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
  ButRef = NamedButton(work, "ButRef", QStringLiteral("Обновить"));
  ButMapCom = NamedButton(work, "ButMapCom", QStringLiteral("Показать карту"));
  row->addWidget(new QLabel(QStringLiteral("Дата"), work));
  row->addWidget(DTPDatBegin);
  row->addWidget(ButRef);
  row->addWidget(ButMapCom);
  row->addStretch();
  SGWork = new QTableWidget(work);
  SGWork->setObjectName(QStringLiteral("SGWork"));
  // One column for the name and two for each of the seven days: 1 + 7 * 2 = 15.
  SGWork->setColumnCount(15);
  SGWork->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SGWork->setWordWrap(true);
  SGWork->verticalHeader()->hide();
  wl->addLayout(row);
  wl->addWidget(SGWork, 1);
  Pages->addTab(work, QStringLiteral("План-факт работы"));

  auto* set = new QWidget(Pages);
  auto* sl = new QVBoxLayout(set);
  StGListSV = new QTableWidget(set);
  StGListSV->setObjectName(QStringLiteral("StGListSV"));
  StGListSV->setColumnCount(3);
  StGListSV->setHorizontalHeaderLabels({QString(), QStringLiteral("Супервайзер"), QStringLiteral("Код обмена")});
  StGListSV->verticalHeader()->hide();
  auto* sb = new QHBoxLayout;
  ButAddF = NamedButton(set, "ButAddF", QStringLiteral("Добавить"));
  ButDelF = NamedButton(set, "ButDelF", QStringLiteral("Удалить"));
  sb->addWidget(ButAddF);
  sb->addWidget(ButDelF);
  sb->addStretch();
  sl->addLayout(sb);
  sl->addWidget(StGListSV, 1);
  Pages->addTab(set, QStringLiteral("Настройки"));

  // Only the supervisor list is filled here; the week grid waits for LoadWork(). Until then
  // WeekRows is empty, and both the map button and the double click return early.
  LoadListSV();
  BeginDat = MondayOf(fromQDate(sys::clock().today()));
  DTPDatBegin->setDate(toQDate(BeginDat));
  connect(DTPDatBegin, &QDateEdit::dateChanged, this, [this](const QDate& d) {
    // Back to the Monday of the week, without reloading.
    const QDate m = toQDate(MondayOf(fromQDate(d)));
    // Picking Thursday 14.03.2024 moves the date to Monday 11.03.2024. setDate fires this handler
    // again, but then m equals d and it stops. BeginDat is left alone until LoadWork(), so the
    // columns on screen still match their days.
    if (m != d) DTPDatBegin->setDate(m);
  });
  connect(ButRef, &QPushButton::clicked, this, [this] { LoadWork(); });
  connect(ButMapCom, &QPushButton::clicked, this, [this] {
    try {
      const int r = SGWork->currentRow(), c = SGWork->currentColumn();
      // Column 0 holds the name and belongs to no day. The row is checked against WeekRows because
      // the grid can have a row with no supervisor behind it.
      if (r < 0 || r >= int(WeekRows.size()) || c < 1) return;
      const TRecListSV& s = WeekRows[size_t(r)];
      MapPages::Open(MapPages().Route(s.DirNameSV, WeekColumnDay(BeginDat, c), s.NameSV, false));
    } catch (...) {
    }
  });
  connect(SGWork, &QTableWidget::cellDoubleClicked, this, &TFormWorkSV::SGWorkDblClick);
  connect(ButAddF, &QPushButton::clicked, this, [this] { AddSV(); });
  connect(ButDelF, &QPushButton::clicked, this, [this] { DelSV(); });
  connect(StGListSV, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
    if (busy_) return;
    const int r = it->row(), c = it->column();
    // Only the name and the exchange code can be changed; column 0 is the running number.
    if (r < 0 || r >= int(ListRows.size()) || (c != 1 && c != 2)) return;
    TRecListSV s = ListRows[size_t(r)];
    (c == 1 ? s.NameSV : s.DirNameSV) = it->text().trimmed();
    SaveSupervisor(s);
    // The reload replaces the items of the grid, so the changed item must not be used after this
    // call.
    LoadListSV();
  });
  resize(1200, 600);
  FormCreate();
}

void TFormWorkSV::LoadWork() {
  BeginDat = MondayOf(fromQDate(DTPDatBegin->date()));
  DTPDatBegin->setDate(toQDate(BeginDat));
  WeekRows = LoadSupervisors(true);
  SGWork->clear();
  QStringList titles = {QString()};
  for (int c = 1; c <= 14; ++c) titles << WeekColumnTitle(BeginDat, c);
  SGWork->setHorizontalHeaderLabels(titles);
  // At least one row is kept even without supervisors; code that takes a row from the grid must
  // therefore check it against WeekRows.
  SGWork->setRowCount(std::max<int>(1, int(WeekRows.size())));
  for (int r = 0; r < int(WeekRows.size()); ++r) {
    const TRecListSV& s = WeekRows[size_t(r)];
    SGWork->setItem(r, 0, new QTableWidgetItem(s.NameSV));
    // Day d takes columns 2d + 1 and 2d + 2: Wednesday, d = 2, fills 5 and 6, and Sunday, d = 6,
    // fills 13 and 14, the last ones.
    for (int d = 0; d < 7; ++d) {
      const std::vector<TRecWorkSV> tasks = DayTasks(s.ID, BeginDat + d);
      SGWork->setItem(r, 2 * d + 1, new QTableWidgetItem(WeekCell(tasks, true)));
      SGWork->setItem(r, 2 * d + 2, new QTableWidgetItem(WeekCell(tasks, false)));
    }
  }
  SGWork->setColumnWidth(0, 160);
  for (int c = 1; c <= 14; ++c) SGWork->setColumnWidth(c, 170);
  // Rows grow to their wrapped texts.
  SGWork->resizeRowsToContents();
}

void TFormWorkSV::SGWorkDblClick(int row, int col) {
  if (row < 0 || row >= int(WeekRows.size()) || col < 1) return;
  // This reference points into WeekRows, which LoadWork() replaces below, so it must not be used
  // after the reload.
  const TRecListSV& s = WeekRows[size_t(row)];
  auto* d = new TFormDayWorkSV(this, WeekColumnDay(BeginDat, col), s.NameSV, s.DirNameSV, s.ID);
  // The dialog is deleted by hand after it has run; deletion on close as well would free it twice.
  d->setAttribute(Qt::WA_DeleteOnClose, false);
  DayRunner()(d);
  delete d;
  // The week is read again whether or not the day was saved.
  LoadWork();
}

void TFormWorkSV::LoadListSV() {
  ListRows = LoadSupervisors(false);
  // Filling the cells fires itemChanged. Without the flag each row drawn would be saved and would
  // start another reload.
  busy_ = true;
  StGListSV->setRowCount(int(ListRows.size()));
  for (int r = 0; r < int(ListRows.size()); ++r) {
    auto* n = new QTableWidgetItem(QString::number(r + 1));
    n->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    StGListSV->setItem(r, 0, n);
    StGListSV->setItem(r, 1, new QTableWidgetItem(SupervisorName(ListRows[size_t(r)])));
    StGListSV->setItem(r, 2, new QTableWidgetItem(ListRows[size_t(r)].DirNameSV));
  }
  busy_ = false;
}

void TFormWorkSV::AddSV() {
  AddSupervisor();
  LoadListSV();
}

// Flips the deletion mark instead of removing the record: 0 becomes 1, anything else becomes 0. A
// second press on the same supervisor thus takes the mark back.
void TFormWorkSV::DelSV() {
  const int r = StGListSV->currentRow();
  if (ListRows.empty() || r < 0 || r >= int(ListRows.size())) return;
  TRecListSV s = ListRows[size_t(r)];
  s.FlagDel = s.FlagDel == 0 ? 1 : 0;
  SaveSupervisor(s);
  LoadListSV();
}

// Keeps its own copies of the supervisor's data and cuts the time off the day, so that loading and
// saving use the same date key.
TFormDayWorkSV::TFormDayWorkSV(QWidget* owner, TDateTime day, const QString& name, const QString& dir, int32_t id)
    : TFormFundament(owner), SelID(id), SelDir(dir), SelName(name), SelDat(datePart(day)) {
  setObjectName(QStringLiteral("FormDayWorkSV"));
  setWindowTitle(QStringLiteral("План работы супервайзера на день"));
  auto* top = new QVBoxLayout(this);
  const QLocale ru(QLocale::Russian, QLocale::Russia);
  const QDate d = toQDate(SelDat);
  LabInfo1 = new QLabel(d.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" (") +
                            ru.dayName(d.dayOfWeek(), QLocale::LongFormat) + QLatin1Char(')'),
                        this);
  LabInfo2 = new QLabel(name, this);
  LabInfo3 = new QLabel(dir, this);
  for (QLabel* l : {LabInfo1, LabInfo2, LabInfo3}) top->addWidget(l);
  const DayPlan p = LoadDayWork(id, SelDat);
  // The arrays count from 0, but WorkName() and the object names count from 1: i = 0 gives
  // CBoxWork1, MPlanWork1 and MResultWork1.
  for (int i = 0; i < 4; ++i) {
    auto* g = new QGroupBox(this);
    auto* gl = new QGridLayout(g);
    CBoxWork[i] = new QCheckBox(WorkName(i + 1), g);
    CBoxWork[i]->setObjectName(QStringLiteral("CBoxWork%1").arg(i + 1));
    MPlanWork[i] = new QPlainTextEdit(g);
    MPlanWork[i]->setObjectName(QStringLiteral("MPlanWork%1").arg(i + 1));
    MResultWork[i] = new QPlainTextEdit(g);
    MResultWork[i]->setObjectName(QStringLiteral("MResultWork%1").arg(i + 1));
    gl->addWidget(CBoxWork[i], 0, 0, 1, 2);
    gl->addWidget(new QLabel(QStringLiteral("План"), g), 1, 0);
    gl->addWidget(new QLabel(QStringLiteral("Факт"), g), 1, 1);
    gl->addWidget(MPlanWork[i], 2, 0);
    gl->addWidget(MResultWork[i], 2, 1);
    top->addWidget(g);
    CBoxWork[i]->setChecked(p.on[size_t(i)]);
    MPlanWork[i]->setPlainText(p.plan[size_t(i)]);
    MResultWork[i]->setPlainText(p.result[size_t(i)]);
  }
  ButSave = NamedButton(this, "ButSave", QStringLiteral("Сохранить"));
  top->addWidget(ButSave);
  connect(ButSave, &QPushButton::clicked, this, [this] { SaveDayWork(); });
  resize(640, 700);
  FormCreate();
}

// All four tasks are collected, including the texts of those whose box is not ticked.
void TFormDayWorkSV::SaveDayWork() {
  DayPlan p;
  for (int i = 0; i < 4; ++i) {
    p.on[size_t(i)] = CBoxWork[i]->isChecked();
    p.plan[size_t(i)] = MPlanWork[i]->toPlainText();
    p.result[size_t(i)] = MResultWork[i]->toPlainText();
  }
  // The reps:: prefix is needed because this method hides the free function of the same name.
  // accept() comes after the save, so an exception from it leaves the dialog open with the typed
  // texts.
  reps::SaveDayWork(SelID, SelDat, p);
  accept();
}

}  // namespace lmw::reps
