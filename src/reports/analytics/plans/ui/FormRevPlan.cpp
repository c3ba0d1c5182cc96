/*
 * Shows one month's bonus plan in an editable table and passes the user's actions to Core, which
 * holds the records and does the calculations. A change runs in a circle: a handler copies filter
 * choices or an edited record into Core, Core updates its data, and DrawGrid paints the table
 * again from Core.Rows. Table rows and Core.Rows share one index, so a row number is good only
 * until Core changes the list. The first load waits for the first show event, which lets the
 * derived form set its mode after the base constructor has run.
 */
#include "reports/analytics/plans/ui/FormRevPlan.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/messages/FileDialog.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/SmallProcs.h"
#include "common/ui/windows/FormDuma.h"
#include "common/ui/windows/FormFind.h"
#include "common/ui/fields/NamedListFill.h"
#include "model/clients/KlientLookup.h"
#include "platform/sys/Clock.h"
#include "reports/analytics/plans/ui/FormNewSPlan.h"
#include "reports/analytics/plans/ui/GrupFilterTab.h"
#include "reports/analytics/ui/HandlerGuard.h"
#include "reports/analytics/ui/PlanGrid.h"
#include "store/NamedLists.h"

namespace lmw::reports {

namespace {

// Captions for columns 0 to 21. Core.CellText, TRevPlan::CellEditable and yellowColumn work with
// the same column numbers, so inserting a caption in the middle means changing them too.
const QStringList kRevHeads{
    QStringLiteral("N"),
    QStringLiteral("Менеджер"),
    QStringLiteral("Товарная группа"),
    QStringLiteral("Покупатель"),
    QStringLiteral("Торговая сеть"),
    QStringLiteral("Продажа(план)"),
    QStringLiteral("% от оборота(план)"),
    QStringLiteral("Витрина(план)"),
    QStringLiteral("Новые поз.(план)"),
    QStringLiteral("Откат(план)"),
    QStringLiteral("Кварт.бонус(план)"),
    QStringLiteral("% от кв.оборота(план)"),
    QStringLiteral("Продажа(факт)"),
    QStringLiteral("% от оборота(факт)"),
    QStringLiteral("Продажа кв.(факт)"),
    QStringLiteral("% от кв.оборота(факт)"),
    QStringLiteral("Витрина(факт)"),
    QStringLiteral("Новые поз.(факт)"),
    QStringLiteral("Откат(факт)"),
    QStringLiteral("Кварт.бонус(факт)"),
    QStringLiteral("Итого(план)"),
    QStringLiteral("Итого(факт)")};

std::vector<int> revWidths() {
  // Eleven widths are given and the loop pads the rest with 64 up to 22, the number of captions in
  // kRevHeads.
  std::vector<int> w{40, 120, 120, 120, 120, 70, 70, 70, 70, 60, 60};
  while (w.size() < 22) w.push_back(64);
  return w;
}

// A picked date is reduced to day 1 of its month: 17 March becomes 1 March. LoadPlan compares such
// values, and without this two days of one month would look like different plans.
TDateTime firstOfMonth(const QDate& d) { return fromQDate(QDate(d.year(), d.month(), 1)); }

// Counted from 0 as in kRevHeads: 12 to 15 are the actual sales with their percentages, 20 and 21
// the two totals.
bool yellowColumn(int c) { return (c >= 12 && c <= 15) || c == 20 || c == 21; }

}  // namespace

TFormRevPlan::TFormRevPlan(QWidget* parent, bool dop) : TFormFundament(parent) {
  setObjectName(dop ? QStringLiteral("FormRevPlanDop") : QStringLiteral("FormRevPlan"));
  setAttribute(Qt::WA_DeleteOnClose);
  caption_ = dop ? QStringLiteral("Журнал планирования бонусов с дополнительными условиями")
                 : QStringLiteral("Журнал планирования бонусов");
  auto* top = new QVBoxLayout(this);
  PageC = new QTabWidget;
  top->addWidget(PageC);
  const QDate today = sys::clock().now().date();
  auto* jr = new QWidget;
  auto* jl = new QVBoxLayout(jr);
  // The callback has to run inside this call, because the derived constructor uses CBoxMoney
  // without a null check as soon as this constructor is done.
  const PlanJournalTop bar = AddPlanJournalTop(jl, today, {}, [this](QHBoxLayout* r2) {
    CBoxMoney = new QCheckBox(QStringLiteral("считать продажи по оплате"));
    r2->addWidget(CBoxMoney);
  });
  DTPSel = bar.DTPSel, DTPOld = bar.DTPOld, ComBoxMg = bar.ComBoxMg, ComBoxGr = bar.ComBoxGr, EdKl = bar.EdKl;
  CBoxOldSale = bar.CBoxOldSale, CBoxNotPlan = bar.CBoxNotPlan, ButKl = bar.ButKl;
  ButRefPlan = bar.ButRefPlan, ButRefFakt = bar.ButRefFakt, ButSavePlan = bar.ButSavePlan;
  ButCopyPlan = bar.ButCopyPlan, ButIns = bar.ButIns, ButEdit = bar.ButEdit, ButCopy = bar.ButCopy;
  ButDel = bar.ButDel;
  CBoxNotPlan->setChecked(true);
  ComBoxMg->addItem(QStringLiteral("(все)"), 1000);
  ComBoxMg->addItem(QStringLiteral("(нет)"), 0);
  FillComboGrupTrim(ComBoxMg, namedLists().ManagerNames, QString());
  ComBoxGr->addItem(QStringLiteral("(все)"), 1000);
  FillComboGrupTrim(ComBoxGr, namedLists().GrupNames, QString());
  StGMag = NewPlanGrid(kRevHeads, revWidths());
  StGMag->setObjectName(QStringLiteral("StGMag"));
  jl->addWidget(StGMag);
  LabInfo = new QLabel;
  jl->addWidget(LabInfo);
  PageC->addTab(jr, QStringLiteral("Журнал"));

  PopupMag = new QMenu(this);
  // Adds a menu entry that calls a member function through RunHandler. An entry with a shortcut is
  // also attached to the table, so that the key works while the table or a child of it has the
  // focus; Delete typed in the client field does not reach the plan.
  auto act = [&](const QString& t, QKeySequence k, auto fn) {
    QAction* a = PopupMag->addAction(t, this, [this, fn] { RunHandler([this, fn] { (this->*fn)(); }); });
    if (!k.isEmpty()) {
      a->setShortcut(k);
      a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
      StGMag->addAction(a);
    }
    return a;
  };
  act(QStringLiteral("Добавить"), QKeySequence(Qt::Key_Insert), &TFormRevPlan::InsPlan);
  act(QStringLiteral("Изменить"), QKeySequence(Qt::Key_F2), &TFormRevPlan::EditPlan);
  act(QStringLiteral("Копировать"), QKeySequence(Qt::CTRL | Qt::Key_C), &TFormRevPlan::CopyPlanRec);
  act(QStringLiteral("Удалить"), QKeySequence(Qt::Key_Delete), &TFormRevPlan::DelPlan);
  PopupMag->addSeparator();
  PopupMag->addAction(QStringLiteral("Разбить группу клиентов по клиентам (копировать сумму)"), this,
                      [this] { DividePlan(false); });
  PopupMag->addAction(QStringLiteral("Разбить группу клиентов по клиентам (делить сумму)"), this,
                      [this] { DividePlan(true); });
  MenuLoadSPlan = act(QStringLiteral("Загрузить план продаж из журнала планирования продаж"), QKeySequence(),
                      &TFormRevPlan::LoadSalesPlanClick);
  PopupMag->addSeparator();
  // For an export the table is redrawn in another text format: the first callback sets StD to "f"
  // if its flag is set, the second puts "n" back. Without the second the screen would stay in the
  // export format.
  AddPlanExports(
      PopupMag, StGMag, this,
      [this](bool c) {
        if (c) {
          StD = QStringLiteral("f");
          DrawGrid();
        }
      },
      [this] {
        StD = QStringLiteral("n");
        DrawGrid();
      });
  connect(StGMag, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PopupMag->popup(StGMag->viewport()->mapToGlobal(p)); });

  connect(ButKl, &QPushButton::clicked, this, [this] {
    TFindCounterparties* dir = FindCounterparties();
    if (!dir) return;
    const int32_t code = dir->ChooseCode(3);
    // -1 is accepted and stored like a client code; anything lower leaves both the filter and the
    // field as they were.
    if (code < -1) return;
    Core.SelKl = code;
    EdKl->setText(NameKl(code, false));
  });
  connect(ButRefPlan, &QPushButton::clicked, this, [this] { RunHandler([this] { LoadPlan(); }); });
  connect(ButRefFakt, &QPushButton::clicked, this, [this] { RunHandler([this] { RunRepSale(); }); });
  connect(ButSavePlan, &QPushButton::clicked, this, [this] { RunHandler([this] { SavePlan(); }); });
  connect(ButCopyPlan, &QPushButton::clicked, this, [this] { RunHandler([this] { CopyPlanClick(); }); });
  connect(ButIns, &QPushButton::clicked, this, [this] { RunHandler([this] { InsPlan(); }); });
  connect(ButEdit, &QPushButton::clicked, this, [this] { RunHandler([this] { EditPlan(); }); });
  connect(ButCopy, &QPushButton::clicked, this, [this] { RunHandler([this] { CopyPlanRec(); }); });
  connect(ButDel, &QPushButton::clicked, this, [this] { DelPlan(); });
  connect(StGMag, &QTableWidget::cellDoubleClicked, this, [this] { RunHandler([this] { EditPlan(); }); });
  // Filling the table from code emits itemChanged too. The drawing_ flag tells those writes from
  // the user's edits; without it a redraw would feed its own cells to EditCell and start another
  // redraw.
  connect(StGMag, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
    if (drawing_) return;
    Core.EditCell(it->row(), it->column(), it->text());
    DrawGrid();
  });
  Core.SelDat = firstOfMonth(today);
  Core.PlanDir = globals().RevPlanDir;
  setWindowTitle(ModeCaption(caption_));
  resize(1100, 600);
  FormCreate();
}

void TFormRevPlan::SelectMag(int Code) { setWindowTitle(ModeCaption(caption_ + Core.SelectMag(Code))); }

void TFormRevPlan::showEvent(QShowEvent* e) {
  TFormFundament::showEvent(e);
  // Qt sends a show event again when a hidden form reappears. The flag limits loading to the first
  // one, so a later show does not read the plan over edits in progress.
  if (loaded_) return;
  loaded_ = true;
  RunHandler([this] { LoadPlan(); });
}

void TFormRevPlan::LoadPlan() {
  const TDateTime old = Core.SelDat;
  const TDateTime now = firstOfMonth(DTPSel->date());
  // Saving has to come before Core.LoadPlan, while Core still holds the old month. Going from
  // March to April asks the question; reloading March does not.
  if (loaded_ && !Core.NameFilePlan.isEmpty() && old != now && MesQuestion(QStringLiteral("Сохранить план бонусов ?")))
    SavePlan();
  Core.LoadPlan(now);
  VideoListPlan();
}

bool TFormRevPlan::SavePlan() {
  if (!Core.SavePlan()) return false;
  ShowMessCode(90);
  return true;
}

void TFormRevPlan::VideoListPlan() {
  // The filter codes must be in Core before its list is rebuilt. DrawGrid alone repaints the rows
  // Core already has and ignores a new choice in the combo boxes.
  Core.SelMg = GetComboKod(ComBoxMg);
  Core.SelGr = GetComboKod(ComBoxGr);
  Core.VideoListPlan();
  DrawGrid();
}

void TFormRevPlan::DrawGrid() {
  drawing_ = true;
  const int rows = int(Core.Rows.size());
  FillPlanGrid(
      StGMag, rows, [this](int r, int c) { return Core.CellText(r, c, StD); },
      [this](int r, int c) { return !Core.IsTotal(size_t(r)) && TRevPlan::CellEditable(c); });
  const QColor yellow(0xFF, 0xFF, 0);
  // This pass needs FillPlanGrid to have run, because item() returns null for a cell without an
  // item. Totals rows turn yellow over their full width, other rows just in the yellowColumn
  // cells.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < StGMag->columnCount(); ++c)
      if (Core.IsTotal(size_t(r)) || yellowColumn(c)) StGMag->item(r, c)->setBackground(yellow);
  LabInfo->setText(QStringLiteral("Записи ") + QString::number(rows) + QStringLiteral(" из ") +
                   QString::number(Core.ListPlan.size()));
  drawing_ = false;
}

void TFormRevPlan::RunRepSale() {
  Core.NotPlan = CBoxNotPlan->isChecked();
  Core.Money = CBoxMoney->isChecked() && !Core.Dop;
  Core.OldSale = CBoxOldSale->isChecked();
  Core.OldDat = firstOfMonth(DTPOld->date());
  Core.SelMg = GetComboKod(ComBoxMg);
  Core.SelGr = GetComboKod(ComBoxGr);
  // The window lives until the end of the method and so spans the calculation. It is given
  // Core.progress and must exist before Core.RunRepSale starts.
  PlanProgressWindow duma(this, Core.progress);
  Core.RunRepSale();
  DrawGrid();
}

// The record is both input and result: it fills the dialog and is overwritten only on acceptance,
// so a cancel leaves the caller's copy unchanged.
bool TFormRevPlan::runEditor(TRecRevPlan& r) {
  TFormNewSPlan ed(this, true);
  ed.AddGr(ListF());
  ed.SetRec(r);
  if (ed.exec() != QDialog::Accepted) return false;
  r = ed.RevRec;
  return true;
}

// Returns an empty string when no row is current, the row is out of range or it is a totals row.
// Callers use that as their guard before they index Core.Rows with the current row.
QString TFormRevPlan::selectedKey() const {
  const int row = StGMag->currentRow();
  if (row < 0 || row >= int(Core.Rows.size()) || Core.IsTotal(size_t(row))) return QString();
  return TRevPlan::GetIndex(Core.Rows[size_t(row)].Rec);
}

void TFormRevPlan::InsPlan() {
  TRecRevPlan r = Core.NewRec();
  if (runEditor(r)) Core.InsPlan(r);
  DrawGrid();
}

void TFormRevPlan::CopyPlanRec() {
  if (selectedKey().isEmpty()) return;
  TRecRevPlan r = Core.Rows[size_t(StGMag->currentRow())].Rec;
  if (runEditor(r)) Core.InsPlan(r);
  DrawGrid();
}

void TFormRevPlan::EditPlan() {
  // The key is taken before the dialog opens, because the user may change the fields it is built
  // from. Core needs the old key to find the record that r replaces.
  const QString key = selectedKey();
  if (key.isEmpty()) return;
  TRecRevPlan r = Core.Rows[size_t(StGMag->currentRow())].Rec;
  if (runEditor(r)) Core.EditPlan(key, r);
  DrawGrid();
}

void TFormRevPlan::DelPlan() {
  // Rows are turned into keys before anything is deleted, since row numbers shift as records go.
  // Totals rows are skipped: three selected rows with one total among them give two keys.
  QStringList keys;
  for (int r : SelectedPlanRows(StGMag))
    if (r < int(Core.Rows.size()) && !Core.IsTotal(size_t(r))) keys << TRevPlan::GetIndex(Core.Rows[size_t(r)].Rec);
  if (!AskDeletePlans(int(keys.size()))) return;
  Core.DelPlan(keys);
  DrawGrid();
}

void TFormRevPlan::DividePlan(bool divide) {
  const QString key = selectedKey();
  if (key.isEmpty()) return;
  Core.DividePlan(key, divide);
  DrawGrid();
}

void TFormRevPlan::CopyPlanClick() {
  // Consent is asked before the file choice; refusing here or cancelling the file dialog leaves
  // the current plan untouched.
  if (!MesQuestionWarn(QStringLiteral("При копировании текущий план бонусов будет удален. Продолжить ?"))) return;
  const QString src = AskOpenFileName(this, QStringLiteral("Выбор файла с планом"), Core.PlanDir,
                                      QStringLiteral("Файлы плана (*.dat)"));
  if (src.isEmpty()) return;
  Core.CopyPlanFile(src);
  DrawGrid();
}

void TFormRevPlan::LoadSalesPlanClick() {
  const QString src = AskOpenFileName(this, QStringLiteral("Выбор файла с планом"), globals().SPlanDir,
                                      QStringLiteral("Файлы плана (*.dat)"));
  if (src.isEmpty()) return;
  Core.LoadSalesPlan(src);
  DrawGrid();
}

void TFormRevPlan::closeEvent(QCloseEvent* e) {
  // The save runs before the base class handles the event, because the form is deleted once it is
  // closed.
  if (!Core.NameFilePlan.isEmpty() && MesQuestion(QStringLiteral("Сохранить план бонусов ?")))
    RunHandler([this] { SavePlan(); });
  TFormFundament::closeEvent(e);
}

// The base constructor has already built the widgets, so this one hides the payment option and
// adds the filter tab. The tab edits Core.Filters, the same object ListF reads.
TFormRevPlanDop::TFormRevPlanDop(QWidget* parent) : TFormRevPlan(parent, true) {
  CBoxMoney->setChecked(false);
  CBoxMoney->setVisible(false);
  FilterTab = new GrupFilterTab(Core.Filters);
  PageC->addTab(FilterTab, QStringLiteral("Управление фильтрами"));
  FilterTab->LoadFilters();
  MenuAddBonus = PopupMag->addAction(QStringLiteral("Добавить клиентов с бонусами"), this,
                                     [this] { AddBonusClientsClick(); });
  connect(FilterTab, &GrupFilterTab::filtersChanged, this, [this] { DrawGrid(); });
  // Sets the mode in Core directly, which leaves the window title from the base constructor. It
  // comes before the first show, so the first plan is loaded in this mode.
  Core.SelectMag(3);
}

// The argument is ignored on purpose of the mode: this form stays in mode 3 whatever the caller
// passes.
void TFormRevPlanDop::SelectMag(int) { TFormRevPlan::SelectMag(3); }

void TFormRevPlanDop::AddBonusClientsClick() {
  if (!MesQuestion(QStringLiteral("Добавить клиентов с бонусами ?"))) return;
  TFormDuma duma(this);
  duma.show();
  Core.AddBonusClients();
  DrawGrid();
}

}  // namespace lmw::reports
