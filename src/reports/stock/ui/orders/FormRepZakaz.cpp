/*
 * Builds the supplier order window on the standard report form and drives its report object. A run
 * copies the conditions into Rep, works it out and shows the text and the grid, where the operator
 * then types. What is typed stays in the table, so the order print and the packs switch read the
 * table back through GridNow instead of using the grid Rep produced. Rep also carries the names of
 * the two print files from the step that makes them to the steps that load, print or edit them.
 */
#include "reports/stock/ui/orders/FormRepZakaz.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/SmallProcs.h"
#include "common/ui/windows/FormFind.h"
#include "common/ui/grids/GridExport.h"
#include "model/clients/KlientLookup.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RunLog.h"
#include "reports/stock/ui/orders/OrderPages.h"
#include "reports/stock/ui/stock/StockNowVideo.h"

namespace lmw::reports {

namespace {
// Gives an empty name when no client source is installed, so the label goes blank.
QString nameOf(int32_t c) {
  const KlientSource* ks = klientSource();
  return ks ? ks->NameKS(c) : QString();
}
}  // namespace

TFormRepZakaz::TFormRepZakaz(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepZakaz"));
  setWindowTitle(QStringLiteral("Заказ на поставку товаров"));
  MEDataB->hide();
  MEDataE->hide();
  SBSelDatBegin->hide();
  SBSelDatEnd->hide();
  auto* box = new QGroupBox(SheetOptions);
  box->setObjectName(QStringLiteral("GroupBox1"));
  auto* bl = new QVBoxLayout(box);
  CBoxSortGrup = new QCheckBox(QStringLiteral("Сортировка по группам"), box);
  CBoxSortGrup->setObjectName(QStringLiteral("CBoxSortGrup"));
  CBoxCode = new QCheckBox(QStringLiteral("Показывать коды"), box);
  CBoxCode->setObjectName(QStringLiteral("CBoxCode"));
  bl->addWidget(CBoxSortGrup);
  bl->addWidget(CBoxCode);
  OptionsBox->addWidget(box);
  auto* sh2 = new QHBoxLayout;
  Button1 = new QPushButton(QStringLiteral("Учетный счет 2"), SheetOptions);
  Button1->setObjectName(QStringLiteral("Button1"));
  LabSh2 = new QLabel(SheetOptions);
  LabSh2->setObjectName(QStringLiteral("LabSh2"));
  sh2->addWidget(Button1);
  sh2->addWidget(LabSh2, 1);
  OptionsBox->addLayout(sh2);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

  CBoxMP = new QCheckBox(QStringLiteral("МП"), SheetGrid);
  CBoxMP->setObjectName(QStringLiteral("CBoxMP"));
  ButWork2 = new QPushButton(QStringLiteral("Показать печатный вид 2 >>"), SheetGrid);
  ButWork2->setObjectName(QStringLiteral("ButWork2"));
  // If the grid page had some other layout, the box and the button would still be its children but
  // no layout would place them.
  if (auto* gl = qobject_cast<QVBoxLayout*>(SheetGrid->layout())) {
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(CBoxMP);
    bottom->addStretch(1);
    bottom->addWidget(ButWork2);
    gl->addLayout(bottom);
  }
  connect(CBoxMP, &QCheckBox::clicked, this, [this] { CBoxMPClick(); });
  connect(ButWork2, &QPushButton::clicked, this, [this] { ButWork2Click(); });
  connect(StGrid, &QTableWidget::currentCellChanged, this,
          [this](int row, int col, int, int) { StGridSelectCell(col, row); });
  PCReport->addTab(SheetGrid, QStringLiteral("Табличный вид"));

  const OrderPrintPage p3 = MakeOrderPrintPage(PCReport, QStringLiteral("Печатный вид (2)"), QStringLiteral("SheetPrint3"),
                                                QStringLiteral("MemoPrint3"), QStringLiteral("ButPrint3"));
  SheetPrint3 = p3.sheet, MemoPrint3 = p3.memo, ButPrint3 = p3.button;
  p3.layout->addWidget(ButPrint3);
  connect(ButPrint3, &QPushButton::clicked, this, [this] { ButPrint3Click(); });
  connect(SButSave, &QToolButton::clicked, this, [this] { SaveOrder(); });
  connect(SButEdit, &QToolButton::clicked, this, [this] { EditOrder(); });

  PrintFN = QStringLiteral("zak3-") + objectName() + QStringLiteral(".txt");
  FormCreate();
  // The workstation's warehouse and supplier.
  ParamRec().h = globals().DefShSkl;
  ParamRec().k = globals().DefKodPst;
  // -1 lies outside the codes Button1Click accepts, so it stands for "no second account" until the
  // operator picks one.
  Rep.Sh2 = -1;
  setWindowTitle(ModeCaption(windowTitle()));
}

// Takes codes 0 to 100. With no directory, or a code outside that range, it returns early and the
// earlier account and its label stay as they were.
void TFormRepZakaz::Button1Click() {
  TFindCounterparties* dir = FindCounterparties();
  if (!dir) return;
  const int32_t code = dir->ChooseCode(1);
  if (code < 0 || code > 100) return;
  Rep.Sh2 = code;
  LabSh2->setText(nameOf(code));
}

// Edit triggers belong to the whole table, so they are switched as the current cell moves: on in
// columns 2 and 3, off elsewhere. Qt's signal gives the row first, this method takes the column
// first.
void TFormRepZakaz::StGridSelectCell(int acol, int) {
  StGrid->setEditTriggers(acol == 2 || acol == 3 ? QAbstractItemView::AllEditTriggers
                                                 : QAbstractItemView::NoEditTriggers);
}

void TFormRepZakaz::Work() {
  Rep.ComponentName = objectName();
  Rep.Sh = std::max(0, ParamRec().h);
  Rep.Kl = ParamRec().k;
  Rep.FSortGrup = CBoxSortGrup->isChecked();
  Rep.FCode = CBoxCode->isChecked();
  Rep.DatToday = fromQDate(sys::clock().today());
  const DumaHooks duma = MakeDumaHooks(this);
  Rep.video = duma.video;
  // Integer percent of three stages: stage 1 gives 33, stage 2 gives 66, stage 3 gives 100.
  Rep.progress = [p = duma.percent](int stage, int) { p(stage * 100 / 3); };
  UseCopy();
  // Pairs UnUseCopy with UseCopy on every way out, an exception from the run or the loading
  // included. It is declared after UseCopy, so it does not undo a call that threw.
  struct Leave {
    TFormRepZakaz& w;
    ~Leave() { w.UnUseCopy(); }
  } leave{*this};
  Rep.Work();
  // The report's own file name replaces the one set in the constructor, and must do so before
  // LoadPrintFile.
  PrintFN = Rep.PrintFN;
  LoadPrintFile();
  StGridData = Rep.StGrid;
  ShowStGrid();
  // Typing stays off after a fresh fill until the current cell moves to an order column.
  StGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

RepGrid TFormRepZakaz::GridNow() const { return TableGrid(StGrid); }

// Converts a copy of the table's texts and writes back column 2 alone, so what was typed in the
// other columns is not touched. Cells without an item are skipped.
void TFormRepZakaz::CBoxMPClick() {
  RepGrid g = GridNow();
  TRepZakaz::PacksSwitch(g, CBoxMP->isChecked());
  for (int r = 0; r < g.rows; ++r)
    if (QTableWidgetItem* it = StGrid->item(r, 2)) it->setText(g.cell(2, r));
}

// Prints from the table as it stands now, typed cells included, and takes today's date again,
// since the window may have stayed open past midnight after the run.
void TFormRepZakaz::ButWork2Click() {
  Rep.DatToday = fromQDate(sys::clock().today());
  Rep.Print3(GridNow(), CBoxMP->isChecked());
  MemoPrint3->setPlainText(Rep.MemoPrint3.join(QLatin1Char('\n')));
  PCReport->setCurrentWidget(SheetPrint3);
}

void TFormRepZakaz::ButPrint3Click() { PrintOrderFile(globals().DirTemp + QLatin1Char('/') + Rep.PrintFN2); }

// The button is shared with the other pages; this handler does nothing unless the order page is in
// front.
void TFormRepZakaz::SaveOrder() {
  if (PCReport->currentWidget() == SheetPrint3) SaveOrderPage(this, MemoPrint3, QStringLiteral("Заказ.txt"));
}

// Opens the order's file in the temporary directory, not the memo's text, and logs the edit first.
void TFormRepZakaz::EditOrder() {
  if (PCReport->currentWidget() != SheetPrint3) return;
  InLog(LogEdit);
  EditTextFile(this, globals().DirTemp + QLatin1Char('/') + Rep.PrintFN2);
}

}  // namespace lmw::reports
