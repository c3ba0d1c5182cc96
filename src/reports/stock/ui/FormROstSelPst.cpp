/*
 * Shows a supplier's stock report as text and as a grid, and turns what is typed into the grid
 * into a second print page. Work passes the chosen parameters and the progress hooks to Rep, runs
 * it and shows its file and grid. ButWork2Click then reads the table back through GridNow and has
 * Rep print the order. The typed text comes from the StGrid widget itself; StGridData supplies
 * only the fixed rows and columns and the widths.
 */
#include "reports/stock/ui/FormROstSelPst.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/SmallProcs.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepConditions.h"
#include "reports/stock/ui/StockNowVideo.h"

namespace lmw::reports {

// The form takes ownership of a report handed in and makes a plain TRepROstSelPst when given none,
// so the methods use Rep without a null check.
TFormROstSelPst::TFormROstSelPst(QWidget* parent, std::unique_ptr<TRepROstSelPst> rep)
    : TFormRepStandart(parent), Rep(rep ? std::move(rep) : std::make_unique<TRepROstSelPst>()) {
  setObjectName(QStringLiteral("FormROstSelPst"));
  setWindowTitle(QStringLiteral("Остатки товаров поставщика (1)"));
  BKl->setText(QStringLiteral("Поставщик"));
  MEDataB->hide();
  MEDataE->hide();
  SBSelDatBegin->hide();
  SBSelDatEnd->hide();

  ButWork2 = new QPushButton(QStringLiteral("Показать печатный вид 2 >>"), SheetGrid);
  ButWork2->setObjectName(QStringLiteral("ButWork2"));
  if (auto* gl = qobject_cast<QVBoxLayout*>(SheetGrid->layout())) {
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(ButWork2);
    gl->addLayout(bottom);
  }
  StGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The signal gives row then column, while the handler takes column then row.
  connect(StGrid, &QTableWidget::currentCellChanged, this,
          [this](int row, int col, int, int) { StGridSelectCell(col, row); });
  connect(ButWork2, &QPushButton::clicked, this, [this] { ButWork2Click(); });

  // The grid page stands before the second print page.
  PCReport->addTab(SheetGrid, QStringLiteral("Табличный вид"));
  SheetPrint3 = new QWidget(PCReport);
  SheetPrint3->setObjectName(QStringLiteral("SheetPrint3"));
  auto* p3 = new QVBoxLayout(SheetPrint3);
  MemoPrint3 = new QPlainTextEdit(SheetPrint3);
  MemoPrint3->setObjectName(QStringLiteral("MemoPrint3"));
  MemoPrint3->setReadOnly(true);
  MemoPrint3->setLineWrapMode(QPlainTextEdit::NoWrap);
  ApplyVideoFont(MemoPrint3);
  ButPrint3 = new QPushButton(QStringLiteral("Начать печать документа"), SheetPrint3);
  ButPrint3->setObjectName(QStringLiteral("ButPrint3"));
  p3->addWidget(MemoPrint3, 1);
  p3->addWidget(ButPrint3);
  PCReport->addTab(SheetPrint3, QStringLiteral("Печатный вид(2)"));
  connect(ButPrint3, &QPushButton::clicked, this, [this] { ButPrint3Click(); });

  PrintFN = QStringLiteral("ost3-") + objectName() + QStringLiteral(".txt");
  FormCreate();
  setWindowTitle(ModeCaption(windowTitle()));
}

// Edit triggers belong to the whole table, so they are set again whenever the current cell moves.
void TFormROstSelPst::StGridSelectCell(int acol, int) {
  // Only the order column takes typing.
  StGrid->setEditTriggers(acol == 2 ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
}

void TFormROstSelPst::Work() {
  Rep->ComponentName = objectName();
  Rep->Sh = std::max(0, ParamRec().h);
  Rep->Kl = ParamRec().k;
  Rep->DatToday = fromQDate(sys::clock().today());
  const DumaHooks duma = MakeDumaHooks(this);
  Rep->video = duma.video;
  // Stages 1, 2 and 3 become 33, 66 and 100 percent. p is captured by value because Rep keeps the
  // lambda after duma is gone.
  Rep->progress = [p = duma.percent](int stage, int) { p(stage * 100 / 3); };
  UseCopy();
  // Calls UnUseCopy on leaving, also when the run or the display throws.
  struct Leave {
    TFormROstSelPst& w;
    ~Leave() { w.UnUseCopy(); }
  } leave{*this};
  Rep->Work();
  PrintFN = Rep->PrintFN;
  LoadPrintFile();
  ShowRepGrid();
}

void TFormROstSelPst::ShowRepGrid() {
  StGridData = Rep->StGrid;
  ShowStGrid();
  // A fresh grid starts closed to typing until a cell of the order column becomes current.
  StGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// The table's item takes row then column, g.cell the other way round. A place without an item is
// skipped and keeps what resize gave it.
RepGrid TFormROstSelPst::GridNow() const {
  RepGrid g;
  g.resize(StGrid->rowCount(), StGrid->columnCount());
  g.fixedRows = StGridData.fixedRows;
  g.fixedCols = StGridData.fixedCols;
  g.widthsPx = StGridData.widthsPx;
  for (int r = 0; r < g.rows; ++r)
    for (int c = 0; c < g.cols; ++c)
      if (const QTableWidgetItem* it = StGrid->item(r, c)) g.cell(c, r) = it->text();
  return g;
}

void TFormROstSelPst::ButWork2Click() {
  // The date is taken anew, so an order made after midnight carries the day of the click, not of
  // the run.
  Rep->DatToday = fromQDate(sys::clock().today());
  Rep->Print3(GridNow());
  MemoPrint3->setPlainText(Rep->MemoPrint3.join(QLatin1Char('\n')));
  PCReport->setCurrentWidget(SheetPrint3);
}

// Prints the file named by PrintFN2 in the temp folder, not the text held by the memo.
void TFormROstSelPst::ButPrint3Click() { PrintTextFile(globals().DirTemp + QLatin1Char('/') + Rep->PrintFN2); }

}  // namespace lmw::reports
