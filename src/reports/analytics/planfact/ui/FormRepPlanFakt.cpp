/*
 * Lays out the plan/fact window in its sales or gross profit mode and leaves the calculation to
 * Core. SetParam copies the selectors into Core; LoadPlan, BSavePlanClick, Work and
 * ButSetPlanClick call it first, so that Core acts on what the window shows at that moment. A
 * changed month or filter goes through Core.LoadPlan, while Core.Work runs from the BRefFakt
 * button. Results come back as Core's rows, which DrawGrids turns into cells, and as two chart
 * models that the chart widgets point to.
 */
#include "reports/analytics/planfact/ui/FormRepPlanFakt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/SmallProcs.h"
#include "common/ui/windows/FormDuma.h"
#include "common/ui/fields/NamedListFill.h"
#include "platform/chart/ui/ChartWidget.h"
#include "reports/framework/ui/RepUi.h"
#include "reports/analytics/ui/HandlerGuard.h"
#include "reports/analytics/ui/PlanGrid.h"
#include "store/NamedLists.h"

namespace lmw::reports {

// The order matters here: the widgets are built, the combos filled, the first plan loaded, and the
// change signals connected last. The mode is fixed by Core(nac) before the body runs, so the
// column count and captions can rely on it.
TFormRepPlanFakt::TFormRepPlanFakt(QWidget* parent, bool nac) : TFormFundament(parent), Core(nac) {
  setObjectName(nac ? QStringLiteral("FormRepPlanFaktNac") : QStringLiteral("FormRepPlanFakt"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* top = new QVBoxLayout(this);
  auto* r1 = new QHBoxLayout;
  auto labelled = [&](QHBoxLayout* row, const QString& text, QWidget* w) {
    row->addWidget(new QLabel(text));
    row->addWidget(w);
  };
  DTPSel = new QDateEdit(toQDate(Core.SelDatInfo));
  DTPSel->setDisplayFormat(QStringLiteral("MMMM yyyy"));
  DTPSel->setCalendarPopup(true);
  labelled(r1, QStringLiteral("Месяц, год"), DTPSel);
  auto combo = [] {
    auto* c = new QComboBox;
    c->setMaxVisibleItems(48);
    return c;
  };
  ComBoxGr3 = combo();
  ComBoxChan = combo();
  ComBoxTeam = combo();
  ComBoxBO = combo();
  labelled(r1, QStringLiteral("Товарный кластер"), ComBoxGr3);
  labelled(r1, QStringLiteral("Канал сбыта"), ComBoxChan);
  labelled(r1, QStringLiteral("Команда"), ComBoxTeam);
  labelled(r1, QStringLiteral("Филиал"), ComBoxBO);
  r1->addStretch();
  top->addLayout(r1);
  auto* r2 = new QHBoxLayout;
  EdCodeF = new QLineEdit;
  EdCodeCL = new QLineEdit;
  labelled(r2, QStringLiteral("Кроме клиентов (код)"), EdCodeF);
  labelled(r2, QStringLiteral("Кроме кластеров (код)"), EdCodeCL);
  BSaveNotKl = new QPushButton(QStringLiteral("Сохранить исключения"));
  ButHolidays = new QPushButton(QStringLiteral("Праздничные дни"));
  BRefFakt = new QPushButton(QStringLiteral("Обновить продажи"));
  for (QPushButton* b : {BSaveNotKl, ButHolidays, BRefFakt}) r2->addWidget(b);
  LabPlan = new QLabel(nac ? QStringLiteral("План валовой прибыли") : QStringLiteral("План продаж"));
  r2->addWidget(LabPlan);
  EdPlan = new QLineEdit;
  EdPlan->setMaximumWidth(120);
  r2->addWidget(EdPlan);
  BSavePlan = new QPushButton(QStringLiteral("Сохранить план"));
  r2->addWidget(BSavePlan);
  r2->addStretch();
  top->addLayout(r2);

  EdPlan->setObjectName(QStringLiteral("EdPlan"));
  BSavePlan->setObjectName(QStringLiteral("BSavePlan"));
  BRefFakt->setObjectName(QStringLiteral("BRefFakt"));
  PageC = new QTabWidget;
  top->addWidget(PageC);
  StGRep = NewPlanGrid({QStringLiteral("  День"), QStringLiteral("  План"), QStringLiteral("  Факт"),
                        QStringLiteral(" Факт - План"), QStringLiteral(" % выполнения"), QStringLiteral(" % наценки")},
                       {60, 100, 100, 100, 90, 90});
  StGRep->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StGRep->setObjectName(QStringLiteral("StGRep"));
  PageC->addTab(StGRep, QStringLiteral("Таблица (динамика за месяц)"));
  // The widget is given the address of Core's own model, so Work needs no copying: it lets Core
  // change the model and then calls refresh().
  Chart1 = new chart::ChartWidget(&Core.Chart1);
  PageC->addTab(Chart1, QStringLiteral("График (динамика за месяц)"));
  auto* cp = new QWidget;
  auto* cl = new QVBoxLayout(cp);
  QStringList heads{QString(), QStringLiteral("  Товарный кластер"), QStringLiteral("  План"), QStringLiteral("  Факт"),
                    QStringLiteral(" Факт - План"), QStringLiteral(" % выполнения"), QStringLiteral(" % наценки"),
                    QStringLiteral(" Прогноз % выполнения"), QStringLiteral(" АКБ от 200")};
  // The gross profit's grid has 8 columns: the heading of the last falls outside.
  heads = heads.mid(0, Core.ClusterColumns());
  // There are nine widths for both modes, although in gross profit mode the headings were cut to
  // eight.
  StGRepCluster = NewPlanGrid(heads, {30, 150, 90, 90, 90, 90, 90, 90, 90});
  StGRepCluster->setEditTriggers(QAbstractItemView::NoEditTriggers);
  cl->addWidget(StGRepCluster);
  auto* np = new QHBoxLayout;
  np->addWidget(new QLabel(QStringLiteral("Задать планы на следующий месяц, как  текущий  ")));
  // The two boxes behave as one choice, with the fact as the starting one. ButSetPlanClick reads
  // this box alone, so CBoxUsePlan has to stay its exact opposite.
  CBoxUseFakt = new QCheckBox(QStringLiteral("факт"));
  CBoxUseFakt->setChecked(true);
  CBoxUsePlan = new QCheckBox(QStringLiteral("план"));
  np->addWidget(CBoxUseFakt);
  np->addWidget(CBoxUsePlan);
  np->addWidget(new QLabel(QStringLiteral("плюс %")));
  EdProc = new QLineEdit(QStringLiteral("0"));
  EdProc->setMaximumWidth(60);
  np->addWidget(EdProc);
  ButSetPlan = new QPushButton(QStringLiteral("Выполнить"));
  np->addWidget(ButSetPlan);
  np->addStretch();
  cl->addLayout(np);
  PageC->addTab(cp, QStringLiteral("Таблица (структура по кластерам)"));
  Chart2 = new chart::ChartWidget(&Core.Chart2);
  PageC->addTab(Chart2, QStringLiteral("График (структура по кластерам)"));
  for (QTableWidget* g : {StGRep, StGRepCluster}) {
    auto* m = new QMenu(this);
    AddPlanExports(m, g, this);
    // For a scrolling view Qt reports the click position in viewport coordinates, so it is mapped
    // through the viewport; mapping through the grid itself would shift the menu by the size of
    // the headings.
    connect(g, &QWidget::customContextMenuRequested, this,
            [g, m](const QPoint& p) { m->popup(g->viewport()->mapToGlobal(p)); });
  }

  // 1000 is the same "(все)" code that Core's SelCluster and SelChan start with, so an untouched
  // combo selects everything.
  ComBoxGr3->addItem(QStringLiteral("(все)"), 1000);
  FillComboGrupTrim(ComBoxGr3, namedLists().ClusterNames, QString());
  ComBoxChan->addItem(QStringLiteral("(все)"), 1000);
  FillComboGrupTrim(ComBoxChan, namedLists().ChanNames, QString());
  // Teams and Branches are filled by this call, so it has to come before the two combos that copy
  // them.
  RunHandler([this] { Core.LoadChoices(); });
  ComBoxTeam->addItem(QStringLiteral("(все)"));
  ComBoxTeam->addItems(Core.Teams);
  ComBoxBO->addItem(QStringLiteral("(все)"));
  ComBoxBO->addItems(Core.Branches);
  // SetParam reads all four combos, so the first load waits until they are filled. No signal is
  // connected yet, which is why it is called by hand.
  RunHandler([this] { LoadPlan(); });
  RunHandler([this] { Core.LoadExceptions(); });
  EdCodeF->setText(Core.EdCodeF);
  EdCodeCL->setText(Core.EdCodeCL);
  PageC->setCurrentIndex(0);

  // Connected only after the filling above: adding the first item to an empty combo already
  // changes its current index and would start a load with the other selectors half filled.
  connect(DTPSel, &QDateEdit::dateChanged, this, [this] { RunHandler([this] { LoadPlan(); }); });
  for (QComboBox* c : {ComBoxGr3, ComBoxChan, ComBoxTeam, ComBoxBO})
    connect(c, &QComboBox::currentIndexChanged, this, [this] { RunHandler([this] { LoadPlan(); }); });
  connect(BSavePlan, &QPushButton::clicked, this, [this] { RunHandler([this] { BSavePlanClick(); }); });
  connect(BRefFakt, &QPushButton::clicked, this, [this] { RunHandler([this] { Work(); }); });
  connect(ButSetPlan, &QPushButton::clicked, this, [this] { RunHandler([this] { ButSetPlanClick(); }); });
  connect(BSaveNotKl, &QPushButton::clicked, this, [this] { BSaveNotKlClick(); });
  connect(ButHolidays, &QPushButton::clicked, this, [this] { RunHandler([this] { ButHolidaysClick(); }); });
  // clicked comes from the user and not from setChecked, so the two handlers cannot set each other
  // off. Clicking a ticked box clears it and ticks the other, so one of them stays ticked.
  connect(CBoxUseFakt, &QCheckBox::clicked, this, [this](bool on) { CBoxUsePlan->setChecked(!on); });
  connect(CBoxUsePlan, &QCheckBox::clicked, this, [this](bool on) { CBoxUseFakt->setChecked(!on); });
  connect(Chart1, &chart::ChartWidget::pointClicked, this, [this] { Chart1->refresh(); });
  setWindowTitle(ModeCaption(nac ? QStringLiteral("План/факт валовой прибыли по каналам сбыта")
                                 : QStringLiteral("План/факт продаж по каналам сбыта")));
  resize(1000, 650);
  FormCreate();
}

// Copies the month and the four filters, but not the exception texts; Work and BSaveNotKlClick
// fetch those themselves.
void TFormRepPlanFakt::SetParam() {
  const QDate d = DTPSel->date();
  // The editor shows only month and year but still holds a day, so the date is brought to the
  // first: 17 March becomes 1 March.
  Core.SelDatInfo = fromQDate(QDate(d.year(), d.month(), 1));
  Core.SelCluster = GetComboKod(ComBoxGr3);
  Core.SelChan = GetComboKod(ComBoxChan);
  // Team and branch are passed by their text, not by a code, so the "(все)" item must stay spelled
  // exactly as in Core's defaults.
  Core.SelTeam = ComBoxTeam->currentText();
  Core.SelBO = ComBoxBO->currentText();
}

// Runs at each change of a selector. The plan field is overwritten with the stored plan, so a
// number typed but not saved is lost when the selection changes. The charts are not refreshed
// here.
void TFormRepPlanFakt::LoadPlan() {
  SetParam();
  Core.LoadPlan();
  EdPlan->setText(Core.PlanText());
  DrawGrids();
}

void TFormRepPlanFakt::BSavePlanClick() {
  SetParam();
  // A text that is no number: the field shows the stored plan again.
  if (!Core.SavePlan(EdPlan->text())) EdPlan->setText(Core.PlanText());
}

// Takes over the exceptions as typed, saved or not, so they can be tried out before
// BSaveNotKlClick stores them.
void TFormRepPlanFakt::Work() {
  SetParam();
  Core.EdCodeF = EdCodeF->text();
  Core.EdCodeCL = EdCodeCL->text();
  // Declared before the calculation and tied to Core.progress, the progress window lives until the
  // end of this method, also when Core.Work throws.
  PlanProgressWindow duma(this, Core.progress);
  Core.Work();
  EdPlan->setText(Core.PlanText());
  DrawGrids();
  Chart1->refresh();
  Chart2->refresh();
}

// Both grids are filled from Core through callbacks that give one cell's text by row and column,
// so the Days and Clusters rows must be final before the call.
void TFormRepPlanFakt::DrawGrids() {
  FillPlanGrid(StGRep, int(Core.Days.size()), [this](int r, int c) { return Core.DayCell(r, c); });
  // The colour is put on existing items, so this pass has to follow the filling. Column 4 is "%
  // выполнения", the one column DayColour answers for.
  for (int r = 0; r < StGRep->rowCount(); ++r) {
    uint32_t rgb = 0;
    if (Core.DayColour(r, 4, rgb)) StGRep->item(r, 4)->setBackground(QColor::fromRgb(rgb));
  }
  FillPlanGrid(StGRepCluster, int(Core.Clusters.size()), [this](int r, int c) { return Core.ClusterCell(r, c); });
}

// The percentage goes to Core as raw text, and nothing on the screen is redrawn, since the plans
// written belong to the next month.
void TFormRepPlanFakt::ButSetPlanClick() {
  SetParam();
  Core.SetNewPlan(CBoxUseFakt->isChecked(), EdProc->text());
}

void TFormRepPlanFakt::BSaveNotKlClick() {
  Core.EdCodeF = EdCodeF->text();
  Core.EdCodeCL = EdCodeCL->text();
  Core.SaveExceptions();
}

// Makes sure there is a file to edit: a missing one is created empty, and f closes at the end of
// its block, before the editor opens the same path. A failed creation throws, and the button's
// RunHandler wrapper receives it.
void TFormRepPlanFakt::ButHolidaysClick() {
  if (!QFile::exists(Core.HolidaysFile)) {
    QFile f(Core.HolidaysFile);
    if (!f.open(QIODevice::WriteOnly))
      throw std::runtime_error(("Не удалось создать " + Core.HolidaysFile + ": " + f.errorString()).toStdString());
  }
  EditTextFile(this, Core.HolidaysFile);
}

}  // namespace lmw::reports
