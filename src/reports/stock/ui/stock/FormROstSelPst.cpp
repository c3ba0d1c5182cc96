/*
 * Shows a supplier's stock in two windows, the second built on the first. The base runs its report
 * through the Rep pointer and prints an order from the quantities typed in the grid. The derived
 * window hands the base a report for a set of accounts, lets the operator mark rows and passes the
 * marks to its own second print. Marks and typed texts live in the table, so both prints read the
 * table back instead of using the grid the run produced.
 */
#include "reports/stock/ui/stock/FormROstSelPst.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QMenu>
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
#include "reports/stock/ui/orders/OrderPages.h"
#include "reports/stock/ui/stock/StockNowVideo.h"

namespace lmw::reports {

// The derived window passes its own report here, so the shared Work runs that one; a null pointer
// gives the plain report.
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
  connect(StGrid, &QTableWidget::currentCellChanged, this,
          [this](int row, int col, int, int) { StGridSelectCell(col, row); });
  connect(ButWork2, &QPushButton::clicked, this, [this] { ButWork2Click(); });

  // The grid page stands before the second print page.
  PCReport->addTab(SheetGrid, QStringLiteral("Табличный вид"));
  const OrderPrintPage p3 = MakeOrderPrintPage(PCReport, QStringLiteral("Печатный вид(2)"), QStringLiteral("SheetPrint3"),
                                                QStringLiteral("MemoPrint3"), QStringLiteral("ButPrint3"));
  SheetPrint3 = p3.sheet, MemoPrint3 = p3.memo, ButPrint3 = p3.button;
  p3.layout->addWidget(ButPrint3);
  connect(ButPrint3, &QPushButton::clicked, this, [this] { ButPrint3Click(); });

  PrintFN = QStringLiteral("ost3-") + objectName() + QStringLiteral(".txt");
  FormCreate();
  setWindowTitle(ModeCaption(windowTitle()));
}

// The triggers hold for the whole table, so they are set anew whenever the current cell moves.
void TFormROstSelPst::StGridSelectCell(int acol, int) {
  // Only the order column takes typing.
  StGrid->setEditTriggers(acol == 2 ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
}

void TFormROstSelPst::Work() {
  Rep->ComponentName = objectName();
  // A negative account is passed to the report as 0.
  Rep->Sh = std::max(0, ParamRec().h);
  Rep->Kl = ParamRec().k;
  Rep->DatToday = fromQDate(sys::clock().today());
  const DumaHooks duma = MakeDumaHooks(this);
  Rep->video = duma.video;
  // Stages 1, 2 and 3 show 33, 66 and 100 percent, by integer division.
  Rep->progress = [p = duma.percent](int stage, int) { p(stage * 100 / 3); };
  UseCopy();
  // Calls UnUseCopy when the method is left, whether by its end or by an exception.
  struct Leave {
    TFormROstSelPst& w;
    ~Leave() { w.UnUseCopy(); }
  } leave{*this};
  Rep->Work();
  // LoadPrintFile comes after this, as the report may have named its file otherwise than the
  // constructor did.
  PrintFN = Rep->PrintFN;
  LoadPrintFile();
  ShowRepGrid();
}

// Shows the report's grid and turns typing off until the current cell enters the order column.
void TFormROstSelPst::ShowRepGrid() {
  StGridData = Rep->StGrid;
  ShowStGrid();
  StGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

RepGrid TFormROstSelPst::GridNow() const { return TableGrid(StGrid); }

// The date is taken again because the print may be asked for on a later day than the run. GridNow
// brings in the quantities typed since.
void TFormROstSelPst::ButWork2Click() {
  Rep->DatToday = fromQDate(sys::clock().today());
  Rep->Print3(GridNow());
  MemoPrint3->setPlainText(Rep->MemoPrint3.join(QLatin1Char('\n')));
  PCReport->setCurrentWidget(SheetPrint3);
}

void TFormROstSelPst::ButPrint3Click() { PrintOrderFile(globals().DirTemp + QLatin1Char('/') + Rep->PrintFN2); }

}  // namespace lmw::reports

namespace lmw::reports {

// By now the base constructor has built its pages and run FormCreate under the base's name, so the
// object name, the print file and the caption are set a second time here.
TFormROstSelPstSet::TFormROstSelPstSet(QWidget* parent)
    : TFormROstSelPst(parent, std::make_unique<TRepROstSelPstSet>()) {
  setObjectName(QStringLiteral("FormROstSelPstSet"));
  setWindowTitle(QStringLiteral("Остатки товаров поставщика (2)"));
  // removeTab takes the page off the tabs without deleting it. It is hidden as well, and the
  // base's pointers to it and its memo stay valid.
  PCReport->removeTab(PCReport->indexOf(SheetPrint3));
  SheetPrint3->hide();
  CBoxZC = new QCheckBox(QStringLiteral("Закупочные цены"), SheetOptions);
  CBoxZC->setObjectName(QStringLiteral("CBoxZC"));
  CBoxZC->setChecked(true);
  CBoxOpt2 = new QCheckBox(QStringLiteral("Опттовые цены 2"), SheetOptions);
  CBoxOpt2->setObjectName(QStringLiteral("CBoxOpt2"));
  OptionsBox->addWidget(CBoxZC);
  OptionsBox->addWidget(CBoxOpt2);

  const OrderPrintPage p2 = MakeOrderPrintPage(PCReport, QStringLiteral("Печатный вид(2)"), QStringLiteral("SheetPrint2"),
                                                QStringLiteral("MemoPrint2"), QStringLiteral("ButPrint2"));
  SheetPrint2 = p2.sheet, MemoPrint2 = p2.memo, ButPrint2 = p2.button;
  p2.layout->addWidget(ButPrint2);
  connect(ButPrint2, &QPushButton::clicked, this, [this] { ButPrint2Click(); });

  PMenuGrid = new QMenu(this);
  MenuSel = PMenuGrid->addAction(QStringLiteral("Выбрать строку"));
  MenuSel->setShortcut(QKeySequence(Qt::Key_Insert));
  MenuNotSel = PMenuGrid->addAction(QStringLiteral("Отменить выбор строки"));
  MenuNotSel->setShortcut(QKeySequence(Qt::Key_Delete));
  PMenuGrid->addSeparator();
  QAction* all = PMenuGrid->addAction(QStringLiteral("Выбрать все"));
  QAction* none = PMenuGrid->addAction(QStringLiteral("Отменить все"));
  // With this context, and the actions added to the grid, Insert and Delete work while the grid
  // itself has the focus. In a cell's editor, Delete still removes text.
  for (QAction* a : {MenuSel, MenuNotSel}) {
    a->setShortcutContext(Qt::WidgetShortcut);
    StGrid->addAction(a);
  }
  connect(MenuSel, &QAction::triggered, this, [this] { MenuSelClick(); });
  connect(MenuNotSel, &QAction::triggered, this, [this] { MenuNotSelClick(); });
  connect(all, &QAction::triggered, this, [this] { SelAll(true); });
  connect(none, &QAction::triggered, this, [this] { SelAll(false); });
  StGrid->setContextMenuPolicy(Qt::CustomContextMenu);
  // Drops whatever handlers were connected to this signal before, so that a right click opens one
  // menu.
  disconnect(StGrid, &QWidget::customContextMenuRequested, nullptr, nullptr);
  // For a scroll area the point is given in viewport coordinates, hence the mapping through the
  // viewport.
  connect(StGrid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PMenuGrid->popup(StGrid->viewport()->mapToGlobal(p)); });
  PrintFN = QStringLiteral("ost4-") + objectName() + QStringLiteral(".txt");
  setWindowTitle(ModeCaption(QStringLiteral("Остатки товаров поставщика (2)")));
}

void TFormROstSelPstSet::Work() {
  const TParamRec& p = ParamRec();
  // The set holds eight accounts to a byte: account 21 is byte 2 (21 / 8), bit 5 (21 % 8), mask
  // 32. The limit of 104 keeps the byte index at 12 or below.
  RepSet().ShSet = p.h_set;
  // An account chosen in the directory with none marked is what the label
  // names: the run sums that account, not an empty set.
  if (!HasAccountSet(p) && p.h >= 0 && p.h < 104) RepSet().ShSet[size_t(p.h / 8)] |= uint8_t(1u << (p.h % 8));
  // Both price options have to be in the report before the base's Work runs it.
  RepSet().ZC = CBoxZC->isChecked();
  RepSet().Opt2 = CBoxOpt2->isChecked();
  TFormROstSelPst::Work();
}

// The mark is a 1 in the data of the row's first cell; a row without that cell counts as unmarked.
bool TFormROstSelPstSet::Marked(int row) const {
  const QTableWidgetItem* it = StGrid->item(row, 0);
  return it && it->data(Qt::UserRole).toInt() == 1;
}

// Row 0 holds the headings and is not marked, nor is anything when there is no current row.
// Leaving early when the state is already right keeps the text correct: "12" becomes "12 >" once,
// and chopping two characters gives "12" back, never less.
void TFormROstSelPstSet::mark(int row, bool on) {
  QTableWidgetItem* it = StGrid->item(row, 0);
  if (row < 1 || !it || Marked(row) == on) return;
  it->setData(Qt::UserRole, on ? 1 : QVariant());
  it->setText(on ? it->text() + QStringLiteral(" >") : it->text().chopped(2));
}

void TFormROstSelPstSet::MenuSelClick() { mark(StGrid->currentRow(), true); }
void TFormROstSelPstSet::MenuNotSelClick() { mark(StGrid->currentRow(), false); }
// Starts at row 1 to pass over the headings.
void TFormROstSelPstSet::SelAll(bool on) {
  for (int r = 1; r < StGrid->rowCount(); ++r) mark(r, on);
}

void TFormROstSelPstSet::Print2() {
  // One flag per table row, so the indexes match those of GridNow; the heading row stays false.
  std::vector<bool> marks(size_t(StGrid->rowCount()), false);
  for (int r = 1; r < StGrid->rowCount(); ++r) marks[size_t(r)] = Marked(r);
  // Read again here, so a price box changed after the run takes effect in the print without a new
  // run.
  RepSet().ZC = CBoxZC->isChecked();
  RepSet().Opt2 = CBoxOpt2->isChecked();
  RepSet().DatToday = fromQDate(sys::clock().today());
  RepSet().Print2(GridNow(), marks);
  MemoPrint2->setPlainText(RepSet().MemoPrint2.join(QLatin1Char('\n')));
}

// The memo is filled before its page comes to the front.
void TFormROstSelPstSet::ButWork2Click() {
  Print2();
  PCReport->setCurrentWidget(SheetPrint2);
}

void TFormROstSelPstSet::ButPrint2Click() { PrintOrderFile(globals().DirTemp + QLatin1Char('/') + Rep->PrintFN2); }

}  // namespace lmw::reports
