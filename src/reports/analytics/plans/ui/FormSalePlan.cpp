/*
 * Runs the sales plan form: an editable monthly journal, two read-only reports and a filter tab,
 * all fed by one Core object. Handlers copy widget choices into Core fields, call Core, then
 * redraw the table concerned from Core's rows. Construction has two stages: the constructor builds
 * and connects the widgets, and Start fills the combo boxes and loads the plan once the object's
 * final type is in place. The write mode flag decides whether the buttons and menu entries that
 * change the plan are enabled. The format string StD is shared by all three tables.
 */
#include "reports/analytics/plans/ui/FormSalePlan.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/messages/FileDialog.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/SmallProcs.h"
#include "common/ui/windows/FormDuma.h"
#include "common/ui/windows/FormFind.h"
#include "common/ui/fields/NamedListFill.h"
#include "model/clients/KlientLookup.h"
#include "platform/sys/Clock.h"
#include "reports/analytics/plans/PlanFiles.h"
#include "reports/analytics/plans/ui/FormNewSPlan.h"
#include "reports/analytics/plans/ui/GrupFilterTab.h"
#include "reports/analytics/ui/HandlerGuard.h"
#include "reports/analytics/ui/PlanGrid.h"
#include "store/NamedLists.h"

namespace lmw::reports {

namespace {

// Fifteen captions, matched one to one by the widths below. The journal and the first report both
// use them, so a new column changes both tables and the column numbers given to Core.CellText.
const QStringList kJournalHeads{
    QStringLiteral("N"),           QStringLiteral("Менеджер"),         QStringLiteral("Товарная группа"),
    QStringLiteral("Покупатель"),  QStringLiteral("Торговая сеть"),    QStringLiteral("План (ЗЦ)"),
    QStringLiteral("Продажа (ЗЦ)"), QStringLiteral("План (ПЦ)"),       QStringLiteral("Продажа (ПЦ)"),
    QStringLiteral("План (% нац.)"), QStringLiteral("Продажа (% нац.)"), QStringLiteral("Прибыль(план)"),
    QStringLiteral("Прибыль(факт)"), QStringLiteral("% выполнения (ЗЦ)"), QStringLiteral("% выполнения (ПЦ)")};
const std::vector<int> kJournalWidths{40, 120, 120, 120, 120, 70, 70, 70, 70, 60, 60, 64, 64, 64, 64};

TDateTime firstOf(const QDate& d) { return fromQDate(QDate(d.year(), d.month(), 1)); }

// Each item carries its filter code: 1000 for all managers, 0 for none. Named managers follow
// these two.
void fillManagers(QComboBox* box) {
  box->addItem(QStringLiteral("(все)"), 1000);
  box->addItem(QStringLiteral("(нет)"), 0);
  FillComboGrupTrim(box, namedLists().ManagerNames, QString());
}

}  // namespace

// With start false the caller must call Start itself. A derived class needs this, because virtual
// calls made during base construction do not reach its overrides.
TFormSalePlan::TFormSalePlan(QWidget* parent, bool start) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormSalePlan"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* top = new QVBoxLayout(this);
  PageC = new QTabWidget;
  top->addWidget(PageC);
  const QDate today = sys::clock().now().date();

  // ---- "Журнал" ----
  auto* jr = new QWidget;
  auto* jl = new QVBoxLayout(jr);
  // The callback puts two more combo boxes into the shared top bar. It has to run during this
  // call, since ComBoxMainCen is connected further down in this constructor.
  const PlanJournalTop bar = AddPlanJournalTop(
      jl, today,
      [this](QHBoxLayout* r2) {
        r2->addWidget(new QLabel(QStringLiteral("Менеджер клиента")));
        ComBoxKlM = new QComboBox;
        ComBoxKlM->addItems({QStringLiteral("менеджер 1"), QStringLiteral("менеджер 2"), QStringLiteral("менеджер 3")});
        r2->addWidget(ComBoxKlM);
        r2->addWidget(new QLabel(QStringLiteral("Планирование от ")));
        ComBoxMainCen = new QComboBox;
        ComBoxMainCen->addItems({QStringLiteral("закупочных цен"), QStringLiteral("продажных цен")});
        r2->addWidget(ComBoxMainCen);
      },
      {});
  DTPSel = bar.DTPSel, DTPOld = bar.DTPOld, ComBoxMg = bar.ComBoxMg, ComBoxGr = bar.ComBoxGr, EdKl = bar.EdKl;
  CBoxOldSale = bar.CBoxOldSale, CBoxNotPlan = bar.CBoxNotPlan, ButKl = bar.ButKl;
  ButRefPlan = bar.ButRefPlan, ButRefFakt = bar.ButRefFakt, ButSavePlan = bar.ButSavePlan;
  ButCopyPlan = bar.ButCopyPlan, ButIns = bar.ButIns, ButEdit = bar.ButEdit, ButCopy = bar.ButCopy;
  ButDel = bar.ButDel;
  StGMag = NewPlanGrid(kJournalHeads, kJournalWidths);
  StGMag->setObjectName(QStringLiteral("StGMag"));
  jl->addWidget(StGMag);
  LabInfo = new QLabel;
  jl->addWidget(LabInfo);
  PageC->addTab(jr, QStringLiteral("Журнал"));

  // ---- "Отчет (менеджер/товарная группа)" ----
  auto* rp = new QWidget;
  auto* rl = new QVBoxLayout(rp);
  auto* rr = new QHBoxLayout;
  rr->addWidget(new QLabel(QStringLiteral("Менеджер")));
  ComBoxMg2 = new QComboBox;
  rr->addWidget(ComBoxMg2);
  rr->addWidget(new QLabel(QStringLiteral("Товарная группа")));
  ComBoxGr2 = new QComboBox;
  rr->addWidget(ComBoxGr2);
  CBoxNotMg = new QCheckBox(QStringLiteral("кроме выбранного менеджера"));
  rr->addWidget(CBoxNotMg);
  ButRepRef = new QPushButton(QStringLiteral("Обновить отчет"));
  rr->addWidget(ButRepRef);
  rr->addStretch();
  rl->addLayout(rr);
  StGRep = NewPlanGrid(kJournalHeads, kJournalWidths);
  StGRep->setEditTriggers(QAbstractItemView::NoEditTriggers);
  rl->addWidget(StGRep);
  PageC->addTab(rp, QStringLiteral("Отчет (менеджер/товарная группа)"));

  // ---- "Отчет (динамика планов и продаж)" ----
  auto* dp = new QWidget;
  auto* dl = new QVBoxLayout(dp);
  auto* dr = new QHBoxLayout;
  dr->addWidget(new QLabel(QStringLiteral("Менеджер")));
  ComBoxMg3 = new QComboBox;
  dr->addWidget(ComBoxMg3);
  dr->addWidget(new QLabel(QStringLiteral("Товарная группа")));
  ComBoxGr3 = new QComboBox;
  dr->addWidget(ComBoxGr3);
  CBoxNotMg3 = new QCheckBox(QStringLiteral("кроме выбранного менеджера"));
  dr->addWidget(CBoxNotMg3);
  dr->addWidget(new QLabel(QStringLiteral("Начальный месяц, год")));
  // Two months back fits the first choice of three months: opened in May, the report covers March,
  // April and May.
  DTPBegin = NewPlanMonthEdit(today.addMonths(-2));
  dr->addWidget(DTPBegin);
  dr->addWidget(new QLabel(QStringLiteral("Количество месяцев")));
  ComBoxMCount = new QComboBox;
  ComBoxMCount->addItems({QStringLiteral("3"), QStringLiteral("6"), QStringLiteral("12")});
  dr->addWidget(ComBoxMCount);
  ButRepRef3 = new QPushButton(QStringLiteral("Обновить отчет"));
  dr->addWidget(ButRepRef3);
  dr->addStretch();
  dl->addLayout(dr);
  // Created without columns, because their number depends on the chosen period; DrawDinam sets
  // them.
  StGRepDinam = NewPlanGrid({}, {});
  StGRepDinam->setEditTriggers(QAbstractItemView::NoEditTriggers);
  dl->addWidget(StGRepDinam);
  PageC->addTab(dp, QStringLiteral("Отчет (динамика планов и продаж)"));

  // ---- "Управление фильтрами" ----
  FilterTab = new GrupFilterTab(Core.Filters);
  PageC->addTab(FilterTab, QStringLiteral("Управление фильтрами"));

  // ---- the popup ----
  PopupMag = new QMenu(this);
  MenuIns = PopupMag->addAction(QStringLiteral("Добавить"), this, [this] { RunHandler([this] { InsPlan(); }); });
  MenuIns->setShortcut(Qt::Key_Insert);
  MenuEdit = PopupMag->addAction(QStringLiteral("Изменить"), this, [this] { RunHandler([this] { EditPlan(); }); });
  MenuEdit->setShortcut(Qt::Key_F2);
  MenuCopy = PopupMag->addAction(QStringLiteral("Копировать"), this, [this] { RunHandler([this] { CopyPlanRec(); }); });
  MenuCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  MenuDel = PopupMag->addAction(QStringLiteral("Удалить"), this, [this] { DelPlan(); });
  MenuDel->setShortcut(Qt::Key_Delete);
  // The actions are attached to the table as well as the menu, so their keys work while the table
  // or a child of it has the focus and not in the filter fields.
  for (QAction* a : {MenuIns, MenuEdit, MenuCopy, MenuDel}) {
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    StGMag->addAction(a);
  }
  PopupMag->addSeparator();
  // An action group is exclusive by default, so choosing one order unchecks the other. That is why
  // one handler serves both and looks just at MenuSortNet.
  auto* sorts = new QActionGroup(this);
  MenuSortGr = PopupMag->addAction(QStringLiteral("Сортировка по товарным группам"));
  MenuSortNet = PopupMag->addAction(QStringLiteral("Сортировка по сетям"));
  for (QAction* a : {MenuSortGr, MenuSortNet}) {
    a->setCheckable(true);
    sorts->addAction(a);
    connect(a, &QAction::triggered, this, [this] {
      Core.SortByNet = MenuSortNet->isChecked();
      VideoListPlan();
    });
  }
  // setChecked emits toggled but not triggered, so the default order is marked without rebuilding
  // the list while the form is still being constructed.
  MenuSortGr->setChecked(true);
  PopupMag->addSeparator();
  MenuDiv1 = PopupMag->addAction(QStringLiteral("Разбить группу клиентов по клиентам (копировать сумму)"), this,
                                 [this] { DividePlan(false); });
  MenuDiv2 = PopupMag->addAction(QStringLiteral("Разбить группу клиентов по клиентам (делить сумму)"), this,
                                 [this] { DividePlan(true); });
  PopupMag->addSeparator();
  // Switches the journal to the export format and redraws it if the flag is set; calcAfter
  // restores the screen format. The reports get the same pair with their own draw methods, so
  // exporting one table does not repaint the others.
  auto calcBefore = [this](bool calc) {
    if (!calc) return;
    StD = QStringLiteral("f");
    drawJournal();
  };
  auto calcAfter = [this] {
    StD = QStringLiteral("n");
    drawJournal();
  };
  AddPlanExports(PopupMag, StGMag, this, calcBefore, calcAfter);
  connect(StGMag, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PopupMag->popup(StGMag->viewport()->mapToGlobal(p)); });
  auto* popRep = new QMenu(this);
  AddPlanExports(popRep, StGRep, this, [this](bool c) { if (c) { StD = QStringLiteral("f"); DrawRep(); } },
                 [this] { StD = QStringLiteral("n"); DrawRep(); });
  connect(StGRep, &QWidget::customContextMenuRequested, this,
          [this, popRep](const QPoint& p) { popRep->popup(StGRep->viewport()->mapToGlobal(p)); });
  auto* popDin = new QMenu(this);
  AddPlanExports(popDin, StGRepDinam, this, [this](bool c) { if (c) { StD = QStringLiteral("f"); DrawDinam(); } },
                 [this] { StD = QStringLiteral("n"); DrawDinam(); });
  connect(StGRepDinam, &QWidget::customContextMenuRequested, this,
          [this, popDin](const QPoint& p) { popDin->popup(StGRepDinam->viewport()->mapToGlobal(p)); });

  // ---- handlers ----
  connect(ButKl, &QPushButton::clicked, this, [this] {
    TFindCounterparties* dir = FindCounterparties();
    if (!dir) return;
    const int32_t code = dir->ChooseCode(3);
    // -1 passes as a valid choice, the same code Start uses for the initial text of the field.
    // Other negative codes leave the filter unchanged.
    if (code < 0 && code != -1) return;
    Core.SelKl = code;
    EdKl->setText(NameKl(code, false));
  });
  connect(ButRefPlan, &QPushButton::clicked, this, [this] { RunHandler([this] { LoadPlan(); }); });
  connect(ButRefFakt, &QPushButton::clicked, this, [this] { RunHandler([this] { RefreshFakt(); }); });
  connect(ButSavePlan, &QPushButton::clicked, this, [this] { RunHandler([this] { SavePlan(); }); });
  connect(ButCopyPlan, &QPushButton::clicked, this, [this] { RunHandler([this] { CopyPlanClick(); }); });
  connect(ButIns, &QPushButton::clicked, this, [this] { RunHandler([this] { InsPlan(); }); });
  connect(ButEdit, &QPushButton::clicked, this, [this] { RunHandler([this] { EditPlan(); }); });
  connect(ButCopy, &QPushButton::clicked, this, [this] { RunHandler([this] { CopyPlanRec(); }); });
  connect(ButDel, &QPushButton::clicked, this, [this] { DelPlan(); });
  connect(StGMag, &QTableWidget::cellDoubleClicked, this, [this] { RunHandler([this] { EditPlan(); }); });
  connect(StGMag, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
    // drawJournal writes cells too and would come back here without this check, ending in endless
    // redraws.
    if (drawing_) return;
    // The price base is copied from the combo box before the edit, so EditCell works with the base
    // the user sees. Index 0, purchase prices, gives true.
    Core.PlanFromZ = ComBoxMainCen->currentIndex() == 0;
    Core.EditCell(it->row(), it->column(), it->text());
    drawJournal();
  });
  // A change of price base also changes which columns may be edited, so the journal is redrawn and
  // not just the flag set.
  connect(ComBoxMainCen, &QComboBox::currentIndexChanged, this, [this] {
    Core.PlanFromZ = ComBoxMainCen->currentIndex() == 0;
    drawJournal();
  });
  connect(ButRepRef, &QPushButton::clicked, this, [this] { BuildRep(); });
  connect(ComBoxMg2, &QComboBox::currentIndexChanged, this, [this] { BuildRep(); });
  connect(ComBoxGr2, &QComboBox::currentIndexChanged, this, [this] { BuildRep(); });
  connect(CBoxNotMg, &QCheckBox::clicked, this, [this] { BuildRep(); });
  connect(ButRepRef3, &QPushButton::clicked, this, [this] { RunHandler([this] { BuildRepDinam(); }); });
  // The group lists include entries from ListF and are refilled when the filters change. The
  // chosen codes are read first and set again afterwards, because clear() drops the selection.
  // Signals are blocked meanwhile; otherwise clearing and refilling ComBoxGr2 would run BuildRep
  // on half-filled lists.
  connect(FilterTab, &GrupFilterTab::filtersChanged, this, [this] {
    const int32_t g2 = GetComboKod(ComBoxGr2), g3 = GetComboKod(ComBoxGr3), g = GetComboKod(ComBoxGr);
    for (auto [box, code] : {std::pair{ComBoxGr, g}, std::pair{ComBoxGr2, g2}, std::pair{ComBoxGr3, g3}}) {
      const bool b = box->blockSignals(true);
      box->clear();
      fillGroups(box);
      SetComboKod(box, code);
      box->blockSignals(b);
    }
    drawJournal();
  });
  resize(1100, 600);
  if (start) Start();
}

// Order matters for the user: all groups first, then the product groups, then the ListF entries.
// Start and the filtersChanged handler share this method, so both produce the same list.
void TFormSalePlan::fillGroups(QComboBox* box) const {
  box->addItem(QStringLiteral("(все)"), 1000);
  FillComboGrupTrim(box, namedLists().GrupNames, QString());
  for (const auto& [name, code] : ListF()) box->addItem(name, code);
}

void TFormSalePlan::Start() {
  // A second call does nothing, which keeps the combo boxes from being filled twice.
  if (started_) return;
  started_ = true;
  SetWriteMode(true, -1, QString());
  StD = QStringLiteral("n");
  // The folder has to be set before LoadPlan at the end of Start. GetPlanDir is virtual and gives
  // each form its own folder.
  Core.PlanDir = GetPlanDir();
  FilterTab->LoadFilters();
  for (QComboBox* b : {ComBoxMg, ComBoxMg2, ComBoxMg3}) {
    // Adding the first item to an empty combo box moves its index from -1 to 0 and emits a change.
    // Blocking the signals keeps BuildRep from running before a plan is loaded.
    const bool bl = b->blockSignals(true);
    fillManagers(b);
    b->blockSignals(bl);
  }
  for (QComboBox* b : {ComBoxGr, ComBoxGr2, ComBoxGr3}) {
    const bool bl = b->blockSignals(true);
    fillGroups(b);
    b->blockSignals(bl);
  }
  EdKl->setText(NameKl(-1, false));
  setWindowTitle(ModeCaption(BaseCaption()));
  PageC->setCurrentIndex(0);
  RunHandler([this] { LoadPlan(); });
  FormCreate();
}

// Passes false to the base and calls Start here, when the object is already a TFormSalePlan2.
// Called from the base constructor, GetPlanDir would resolve to the base version and return the
// other folder.
TFormSalePlan2::TFormSalePlan2(QWidget* parent) : TFormSalePlan(parent, false) {
  setObjectName(QStringLiteral("FormSalePlan2"));
  Start();
}

QString TFormSalePlan::GetPlanDir() const { return globals().SPlanDir; }
QString TFormSalePlan2::GetPlanDir() const { return globals().SPlan2Dir; }

// Stores the mode and enables or disables the plan-changing buttons and menu entries together.
// Loading, sorting, reports and exports stay available in both modes.
void TFormSalePlan::SetWriteMode(bool NewFlag, int NewH, const QString& NewBN) {
  FlagWriteMode = NewFlag;
  BlockH = NewH;
  BN = NewBN;
  for (QWidget* w : std::initializer_list<QWidget*>{ButSavePlan, ButCopyPlan, ButIns, ButEdit, ButCopy, ButDel})
    w->setEnabled(NewFlag);
  for (QAction* a : {MenuIns, MenuEdit, MenuCopy, MenuDel, MenuDiv1, MenuDiv2}) a->setEnabled(NewFlag);
}

void TFormSalePlan::LoadPlan() {
  const TDateTime old = Core.SelDat;
  const TDateTime now = firstOf(DTPSel->date());
  // A zero date means no month has been set yet, so the first load asks nothing. Later the
  // question comes up when the month changes in write mode, and the save runs while Core still
  // holds the old month.
  if (old != 0 && old != now && FlagWriteMode && MesQuestion(QStringLiteral("Сохранить план ?"))) SavePlan();
  Core.LoadPlan(now);
  VideoListPlan();
}

bool TFormSalePlan::SavePlan() {
  if (!Core.SavePlan()) return false;
  ShowMessCode(90);
  return true;
}

void TFormSalePlan::VideoListPlan() {
  // Core filters by its own fields, so the combo codes are copied before the list is rebuilt.
  Core.SelMg = GetComboKod(ComBoxMg);
  Core.SelGr = GetComboKod(ComBoxGr);
  Core.VideoListPlan();
  drawJournal();
}

void TFormSalePlan::drawJournal() {
  // Raised for the whole fill so that itemChanged ignores these writes, and lowered at the end to
  // let user edits through again.
  drawing_ = true;
  // Read once and captured by value, so all cells of one redraw are judged editable by the same
  // price base.
  const bool fromZ = ComBoxMainCen->currentIndex() == 0;
  FillPlanGrid(
      StGMag, int(Core.Rows.size()), [this](int r, int c) { return Core.CellText(Core.Rows[size_t(r)], c, r, StD); },
      [fromZ](int, int c) { return TSalePlan::CellEditable(c, fromZ); });
  LabInfo->setText(QStringLiteral("Записи ") + QString::number(Core.Rows.size()) + QStringLiteral(" из ") +
                   QString::number(Core.ListPlan.size()));
  drawing_ = false;
}

void TFormSalePlan::RefreshFakt() {
  // Asked before any Core field is changed, so a refusal leaves the earlier settings and figures
  // as they are. Without the unplanned sales option there is no question.
  if (CBoxNotPlan->isChecked() &&
      !MesQuestionWarn(QStringLiteral("При использовании опции \"учитывать внеплановые продажи\" для обновления "
                                      "продаж может потребоваться значительное время. Продолжить ?")))
    return;
  Core.KlManager = ComBoxKlM->currentIndex();
  Core.NotPlan = CBoxNotPlan->isChecked();
  Core.OldSale = CBoxOldSale->isChecked();
  Core.OldDat = firstOf(DTPOld->date());
  Core.SelMg = GetComboKod(ComBoxMg);
  Core.SelGr = GetComboKod(ComBoxGr);
  // Stays alive until the method returns and covers the long calculation; it is tied to
  // Core.progress, so it is created before the call.
  PlanProgressWindow duma(this, Core.progress);
  Core.RefreshFakt();
  drawJournal();
}

// On a cancel the caller's record keeps its values and false tells the caller to leave Core alone.
// On acceptance it receives the dialog's record.
bool TFormSalePlan::runEditor(TRecSPlan& r) {
  TFormNewSPlan ed(this);
  ed.AddGr(ListF());
  ed.SetRec(r);
  if (ed.exec() != QDialog::Accepted) return false;
  r = ed.Rec;
  return true;
}

// An empty result means no current row or one beyond the list, for instance in an empty journal.
// Callers rely on it before they index Core.Rows.
QString TFormSalePlan::selectedKey() const {
  const int row = StGMag->currentRow();
  if (row < 0 || row >= int(Core.Rows.size())) return QString();
  return TSalePlan::GetIndex(Core.Rows[size_t(row)].Rec);
}

void TFormSalePlan::InsPlan() {
  if (!FlagWriteMode) return;
  TRecSPlan r = Core.NewRec();
  if (runEditor(r)) Core.InsPlan(r);
  drawJournal();
}

void TFormSalePlan::CopyPlanRec() {
  if (!FlagWriteMode || selectedKey().isEmpty()) return;
  // A copy is edited, not the list entry, and the result goes in as a new record; the selected one
  // stays as it was.
  TRecSPlan r = Core.Rows[size_t(StGMag->currentRow())].Rec;
  if (runEditor(r)) Core.InsPlan(r);
  drawJournal();
}

void TFormSalePlan::EditPlan() {
  // The key of the unedited record is kept, because the dialog may change the fields that form it
  // and Core has to find the old entry.
  const QString key = selectedKey();
  if (key.isEmpty()) return;
  TRecSPlan r = Core.Rows[size_t(StGMag->currentRow())].Rec;
  if (runEditor(r)) Core.EditPlan(key, r);
  drawJournal();
}

void TFormSalePlan::DelPlan() {
  if (!FlagWriteMode) return;
  // Keys are collected before the deletion, since row numbers would no longer match once records
  // are removed.
  QStringList keys;
  for (int r : SelectedPlanRows(StGMag))
    if (r < int(Core.Rows.size())) keys << TSalePlan::GetIndex(Core.Rows[size_t(r)].Rec);
  if (!AskDeletePlans(int(keys.size()))) return;
  Core.DelPlan(keys);
  drawJournal();
}

// With false each client gets a copy of the group's sum, with true the sum is divided among them,
// as the two menu entries say.
void TFormSalePlan::DividePlan(bool divide) {
  if (!FlagWriteMode) return;
  const QString key = selectedKey();
  if (key.isEmpty()) return;
  Core.DividePlan(key, divide);
  drawJournal();
}

void TFormSalePlan::CopyPlanClick() {
  if (!FlagWriteMode) return;
  if (!MesQuestionWarn(QStringLiteral("При копировании текущий план будет удален. Продолжить ?"))) return;
  const QString src = AskOpenFileName(this, QStringLiteral("Выбор файла с планом"), Core.PlanDir,
                                      QStringLiteral("Файлы плана (*.dat)"));
  // An empty path means the file dialog was cancelled, so the current plan is kept.
  if (src.isEmpty()) return;
  Core.CopyPlanFile(src);
  drawJournal();
}

void TFormSalePlan::BuildRep() {
  // The report has its own manager and group fields in Core, so its choices do not disturb the
  // journal's filter.
  Core.SelMg2 = GetComboKod(ComBoxMg2);
  Core.SelGr2 = GetComboKod(ComBoxGr2);
  Core.NotMg2 = CBoxNotMg->isChecked();
  Core.BuildRep();
  DrawRep();
}

void TFormSalePlan::DrawRep() {
  FillPlanGrid(StGRep, int(Core.RepRows.size()), [this](int r, int c) {
    // Columns 3 and 4, buyer and network, show a fixed word because a report row stands for a
    // manager and a product group. The other columns use the journal's formatting.
    if (c == 3 || c == 4) return QStringLiteral("Все");
    return Core.CellText(Core.RepRows[size_t(r)], c, r, StD);
  });
}

void TFormSalePlan::BuildRepDinam() {
  Core.SelMg3 = GetComboKod(ComBoxMg3);
  Core.SelGr3 = GetComboKod(ComBoxGr3);
  Core.NotMg3 = CBoxNotMg3->isChecked();
  Core.KlManager = ComBoxKlM->currentIndex();
  PlanProgressWindow duma(this, Core.progress);
  // The start is reduced to the first day of its month, and the item text itself is the number of
  // months: "6" becomes 6.
  Core.BuildRepDinam(firstOf(DTPBegin->date()), ComBoxMCount->currentText().toInt());
  DrawDinam();
}

void TFormSalePlan::DrawDinam() {
  // The period comes from Core, not from the combo box, so the headings match the last built
  // report even if the user has since picked another length.
  const int n = Core.MCount;
  QStringList heads{QStringLiteral("N"), QStringLiteral("Менеджер"), QStringLiteral("Товарная группа"),
                    QStringLiteral("Покупатель"), QStringLiteral("Торговая сеть")};
  const QLocale ru(QLocale::Russian);
  for (int i = 0; i < n; ++i) {
    // The standalone form gives the month's name as used by itself, not inside a date. The year is
    // left out: starting in November, the third pair is headed January.
    const QString m = ru.standaloneMonthName(toQDate(PlanAddMonths(Core.BDat, i)).month(), QLocale::LongFormat);
    heads << QStringLiteral("План ") + m << QStringLiteral("Факт ") + m;
  }
  // Five fixed columns plus a plan and a fact column for each month; three months give 11.
  StGRepDinam->setColumnCount(2 * n + 5);
  StGRepDinam->setHorizontalHeaderLabels(heads);
  const int w[] = {40, 120, 120, 120, 70};
  for (int c = 0; c < 2 * n + 5; ++c) StGRepDinam->setColumnWidth(c, c < 5 ? w[c] : 70);
  FillPlanGrid(StGRepDinam, int(Core.DinamRows.size()), [this](int r, int c) {
    const TRepSPlan& x = Core.DinamRows[size_t(r)];
    switch (c) {
      case 0: return QStringLiteral(" ") + QString::number(r + 1);
      case 1: return MagNameStr(x.MgCode);
      case 2: return Core.GrupName(x.GrCode);
      case 3: return x.KlName;
      case 4: return NetNameStr(x.NetCode);
      default: {
        // Undoes the pairing of columns: for column 8, (8 - 5) / 2 is 1, the second month, and the
        // odd remainder selects the fact. Column 7 has the same index and an even remainder, so it
        // shows the plan.
        const int i = (c - 5) / 2;
        return FmtKolType(1, 2, StD, (c - 5) % 2 == 0 ? x.Plan[i] : x.Fakt[i]);
      }
    }
  });
}

void TFormSalePlan::closeEvent(QCloseEvent* e) {
  // In write mode the question comes on each close, whether or not anything was edited. The save
  // must precede the base call, after which the form may be deleted.
  if (FlagWriteMode && MesQuestion(QStringLiteral("Сохранить план ?"))) RunHandler([this] { SavePlan(); });
  TFormFundament::closeEvent(e);
}

}  // namespace lmw::reports
