/*
 * Lets the user enter planned quantities of finished products and shows the raw materials they
 * require. The plan grid is filled once from the finished products list, and InPlanGrid stores the
 * typed quantities in its rows. Work gathers those rows, has CollectRawNeeds compute the report,
 * writes it to the print file and loads that file. The working_ flag ties Work to the page change
 * handler, so that one request gives one run.
 */
#include "production/recipes/ui/FormRepZFood.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

#include "base/Globals.h"
#include "base/NumberText.h"
#include "common/StGCollect.h"
#include "common/ui/StGGrid.h"
#include "model/goods/BzElem.h"
#include "production/recipes/FoodList.h"
#include "production/WorkText.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {

namespace {

// Serves both as the label and as the sort key. With UseCode on, code 42 gives "00042 " before the
// name; the leading zeros make text order agree with number order for codes of up to five digits.
QString planName(const TBzElem& e) {
  if (!globals().UseCode) return e.b.name();
  return QStringLiteral("%1 ").arg(static_cast<qint64>(std::trunc(e.b.model())), 5, 10, QLatin1Char('0')) + e.b.name();
}

}  // namespace

TFormRepZFood::TFormRepZFood(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepZFood"));
  setWindowTitle(QStringLiteral("Отчет о наличии сырья"));
  SheetPlan = new QWidget(PCReport);
  SheetPlan->setObjectName(QStringLiteral("SheetPlan"));
  auto* l = new QVBoxLayout(SheetPlan);
  StGPlan = new TStGGrid(SheetPlan);
  StGPlan->setObjectName(QStringLiteral("StGPlan"));
  StGPlan->SetColCount(3);
  StGPlan->SetFixedRows(1);
  const int w[] = {40, 250, 60};
  const QStringList caps = {QStringLiteral("NN"), QStringLiteral("Наименование готовой продукции"),
                            QStringLiteral("Кол-во")};
  for (int c = 0; c < 3; ++c) {
    StGPlan->SetColWidth(c, w[c]);
    StGPlan->SetCells(c, 0, caps[c]);
  }
  StGPlan->AsStringXE = [](TStGCollect* g, int c, int r) -> QString {
    const TBzElem& e = *g->As<TBzElem>(r);
    switch (c) {
      // Rows count from 0 inside the grid, so the first product is shown as 1.
      case 0: return QStringLiteral("%1").arg(r + 1, 3);
      case 1: return planName(e);
      case 2: return FmtKolType(12, 3, QStringLiteral("f"), e.KolSel);
      default: return QString();
    }
  };
  // Compares the labels as shown, so the order follows UseCode at the moment of comparing. Equal
  // labels give -1.
  StGPlan->BindCompare<TBzElem>(
      [](const TBzElem& a, const TBzElem& b) { return QString::compare(planName(a), planName(b)) > 0 ? 1 : -1; });
  // Only the quantity can be typed; number and name are fixed.
  StGPlan->TestEdit = [](TStGCollect*, int c, int) { return c == 2; };
  StGPlan->InGrid = [this](QObject*, int, int r, const QString& st) {
    InPlanGrid(r, st);
    StGPlan->SelRowRefresh();
  };
  l->addWidget(StGPlan);
  PCReport->insertTab(0, SheetPlan, QStringLiteral("План выпуска готовой продукции"));
  // The conditions of the base (period, client) mean nothing here.
  PCReport->setTabVisible(PCReport->indexOf(SheetOptions), false);
  PMenuGrid = new QMenu(this);
  MenuSort = PMenuGrid->addAction(QStringLiteral("Смена порядка сортировки"));
  MenuSort->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  MenuSort->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  StGPlan->addAction(MenuSort);
  connect(MenuSort, &QAction::triggered, this, [this] { MenuSortClick(); });
  StGPlan->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(StGPlan, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PMenuGrid->popup(StGPlan->viewport()->mapToGlobal(p)); });
  {
    std::vector<TFoodList> recs;
    {
      // The lock is held for the reading alone, and the grid is filled from the copy.
      FlatStoreLockerIfFree lock(FlatLockRead);
      recs = ReadFoodList();
    }
    for (const TFoodList& r : recs) StGPlan->Insert(std::make_unique<TBzElem>(TBzElem::Create08(r)));
    // Every product starts at 0, and CollectRawNeeds skips such rows, so only typed quantities
    // count.
    for (int i = 0; i < StGPlan->Count(); ++i) StGPlan->As<TBzElem>(i)->KolSel = 0;
  }
  StGPlan->GridRefresh();
  // Entering the print page builds the report; a run that switches to the
  // page itself is not run again.
  connect(PCReport, &QTabWidget::currentChanged, this, [this](int) {
    if (PCReport->currentWidget() != SheetPrint) return;
    // When Work starts from another page it sets the flag, and the switch to the print page that
    // follows only clears it. When the user opens the page, the flag is down and the report is run
    // here.
    if (working_) {
      working_ = false;
      return;
    }
    ButtonWorkClick();
    working_ = false;
  });
  // Drops the button's existing connections to this window, so that a click only returns to the
  // plan.
  disconnect(ButtonNewOptions, nullptr, this, nullptr);
  connect(ButtonNewOptions, &QPushButton::clicked, this, [this] { PCReport->setCurrentWidget(SheetPlan); });
  PrintFN = QStringLiteral("RZFood-") + objectName() + QStringLiteral(".txt");
  FormCreate();
  PCReport->setCurrentWidget(SheetPlan);
}

// The page is chosen after the base handler, so each showing starts at the plan whatever page was
// open before.
void TFormRepZFood::showEvent(QShowEvent* e) {
  TFormRepStandart::showEvent(e);
  PCReport->setCurrentWidget(SheetPlan);
}

bool TFormRepZFood::InPlanGrid(int row, const QString& text) {
  if (row < 0 || row >= StGPlan->Count()) return false;
  double v = 0;
  int32_t err = 0;
  QString t = text.trimmed();
  // Allows a decimal comma: "2,5" is calculated as 2.5. If the calculation reports an error, the
  // row keeps its former quantity.
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  StrToFloatCalc(t, v, globals().DigitsKol, err);
  if (err != 0) return false;
  StGPlan->As<TBzElem>(row)->KolSel = v;
  return true;
}

void TFormRepZFood::MenuSortClick() {
  // The switch is a global setting, so it affects other code that reads UseCode. The rows must
  // then be inserted anew, because their sort key has changed.
  globals().UseCode = !globals().UseCode;
  StGPlan->ReInsert();
  StGPlan->GridRefresh();
}

void TFormRepZFood::Work() {
  // Set before anything below can change the page, since the handler reads it during that change.
  working_ = PCReport->currentWidget() != SheetPrint;
  std::vector<TPlanFood> plan;
  for (int i = 0; i < StGPlan->Count(); ++i) {
    const TBzElem& e = *StGPlan->As<TBzElem>(i);
    // Every row is passed on, including those at 0, which are dropped during collection.
    plan.push_back({e.b.model(), e.KolSel});
  }
  Rows = CollectRawNeeds(plan);
  PrintFN = QStringLiteral("RZFood-") + objectName() + QStringLiteral(".txt");
  // The file has to be written before LoadPrintFile, or the page would show the previous report.
  WriteWorkText(PrintPath(), RepZFoodText(Rows));
  LoadPrintFile();
}

}  // namespace lmw
