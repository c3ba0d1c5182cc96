/*
 * Searches stock and sales by account over a date range and shows the result in a table that can
 * be exported. The shared base builds the search line, dates and table; the two report windows
 * fill their own Rep in ButRunClick, run it through the storage and pass its grid to show. Their
 * constructors call finish, which loads the ShName handed to the report at every run. The brand
 * dialog exchanges its choice with the brand window through SelectBrand::SelBrands.
 */
#include "reports/stock/ui/stock/FormRepOstSh.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <memory>

#include "reports/stock/StockRepStorage.h"
#include "reports/stock/ui/stock/StockNowVideo.h"
#include "base/SmallProcs.h"
#include "common/ui/windows/FormDuma.h"
#include "common/ui/grids/GridExport.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepGrid.h"

namespace lmw::reports {

TFormRepOstShBase::TFormRepOstShBase(QWidget* parent) : TFormFundament(parent) {
  setWindowTitle(QStringLiteral("Распределение остатков и продажи по учетнымсчетам"));
  resize(900, 500);
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("Строка поиска"), this));
  EdFind = new QLineEdit(this);
  EdFind->setObjectName(QStringLiteral("EdFind"));
  top->addWidget(EdFind, 1);
  top->addWidget(new QLabel(QStringLiteral("Продажи с"), this));
  const QDate today = sys::clock().today();
  // The default range runs from the first of this month to the first of the next: on 17 March it
  // reads 1 March to 1 April, and in December the end falls in January of the following year.
  DTPBegin = new QDateEdit(QDate(today.year(), today.month(), 1), this);
  DTPBegin->setObjectName(QStringLiteral("DTPBegin"));
  top->addWidget(DTPBegin);
  top->addWidget(new QLabel(QStringLiteral("по"), this));
  DTPEnd = new QDateEdit(QDate(today.year(), today.month(), 1).addMonths(1), this);
  DTPEnd->setObjectName(QStringLiteral("DTPEnd"));
  top->addWidget(DTPEnd);
  ButRun = new QPushButton(QStringLiteral("Искать"), this);
  ButRun->setObjectName(QStringLiteral("ButRun"));
  top->addWidget(ButRun);
  root->addLayout(top);
  StGInfo = new QTableWidget(this);
  StGInfo->setObjectName(QStringLiteral("StGInfo"));
  StGInfo->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StGInfo->horizontalHeader()->hide();
  StGInfo->verticalHeader()->hide();
  StGInfo->setContextMenuPolicy(Qt::CustomContextMenu);
  root->addWidget(StGInfo, 1);
  PMenuStG = new QMenu(this);
  PMenuStG->setObjectName(QStringLiteral("PMenuStG"));
  connect(PMenuStG->addAction(QStringLiteral("Экспорт в Excel")), &QAction::triggered, this,
          [this] { MenuExportExcelStGClick(); });
  connect(PMenuStG->addAction(QStringLiteral("Экспорт в OpenOffice.org Calc")), &QAction::triggered, this,
          [this] { MenuExpotCalcStGClick(); });
  connect(StGInfo, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PMenuStG->popup(StGInfo->viewport()->mapToGlobal(p)); });
  connect(ButRun, &QPushButton::clicked, this, [this] { ButRunClick(); });
}

// Kept out of the base constructor because at that point the derived window has neither its object
// name nor its own widgets. Derived constructors call it after setting those.
void TFormRepOstShBase::finish() {
  ShName = stockRepStorage().LoadShNames();
  FormCreate();
  setWindowTitle(ModeCaption(windowTitle()));
}

// Built anew for each run, so the dates are those on screen at the click. The progress hook holds
// its own copy of the percent callback, since the local duma is gone by the time the report runs.
OstShPasses TFormRepOstShBase::passes() {
  OstShPasses p;
  p.DatB = fromQDate(DTPBegin->date());
  p.DatE = fromQDate(DTPEnd->date());
  const DumaHooks duma = MakeDumaHooks(this);
  p.video = duma.video;
  p.progress = [pc = duma.percent](int, int percent) { pc(percent); };
  return p;
}

// The grid is kept in grid_ as well as drawn, because both exports write from that copy. Filling
// StGInfo directly would leave the exports with the previous table.
void TFormRepOstShBase::show(const RepGrid& g) {
  grid_ = g;
  StGInfo->clear();
  StGInfo->setRowCount(g.rows);
  StGInfo->setColumnCount(g.cols);
  for (int c = 0; c < g.cols; ++c) StGInfo->setColumnWidth(c, g.width(c));
  for (int r = 0; r < g.rows; ++r)
    for (int c = 0; c < g.cols; ++c) StGInfo->setItem(r, c, new QTableWidgetItem(g.cell(c, r)));
}

QString TFormRepOstShBase::MenuExportExcelStGClick(const QString& file) {
  return ExportGridExcel(grid_, GridWidthFactor(this), QString(), file);
}

QString TFormRepOstShBase::MenuExpotCalcStGClick() { return ExportGridCalc(grid_, GridWidthFactor(this), QString()); }

TFormRepOstSh::TFormRepOstSh(QWidget* parent) : TFormRepOstShBase(parent) {
  setObjectName(QStringLiteral("FormRepOstSh"));
  finish();
  // Gives the table its starting look before the first search, when no dates or names have been
  // passed to Rep yet.
  Rep.FillGrid();
  show(Rep.Grid);
}

void TFormRepOstSh::ButRunClick() {
  Rep.EdFind = EdFind->text();
  Rep.ShName = ShName;
  Rep.Passes = passes();
  stockRepStorage().Run(Rep);
  show(Rep.Grid);
}

TFormRepOstShBrand::TFormRepOstShBrand(QWidget* parent) : TFormRepOstShBase(parent) {
  setObjectName(QStringLiteral("FormRepOstShBrand"));
  auto* row = new QHBoxLayout;
  CBoxOst = new QCheckBox(QStringLiteral("остатки"), this);
  CBoxOst->setObjectName(QStringLiteral("CBoxOst"));
  CBoxOst->setChecked(true);
  CBoxSale = new QCheckBox(QStringLiteral("продажи"), this);
  CBoxSale->setObjectName(QStringLiteral("CBoxSale"));
  CBoxSale->setChecked(true);
  ButSelect = new QPushButton(QStringLiteral("..."), this);
  ButSelect->setObjectName(QStringLiteral("ButSelect"));
  ButSelect->setToolTip(QStringLiteral("Выбор бренда"));
  row->addWidget(CBoxOst);
  row->addWidget(CBoxSale);
  row->addWidget(ButSelect);
  row->addStretch(1);
  // The root layout has the search line at index 0 and the table at 1, so inserting at 1 puts the
  // options between them. The cast relies on the base having created a QVBoxLayout.
  static_cast<QVBoxLayout*>(layout())->insertLayout(1, row);
  connect(ButSelect, &QPushButton::clicked, this, [this] { ButSelectClick(); });
  finish();
  RepGrid g;
  g.resize(2, 2);
  g.widthsPx = {40, 200};
  show(g);
}

void TFormRepOstShBrand::ButRunClick() {
  Rep.EdFind = EdFind->text();
  Rep.CBoxOst = CBoxOst->isChecked();
  Rep.CBoxSale = CBoxSale->isChecked();
  Rep.ShName = ShName;
  Rep.Passes = passes();
  stockRepStorage().Run(Rep);
  show(Rep.Grid);
}

void TFormRepOstShBrand::ButSelectClick() {
  // Must be set before the dialog is created, because its constructor reads this shared string to
  // set the ticks.
  SelectBrand::SelBrands() = EdFind->text();
  auto* d = new TFormSelectBrand(this);
  d->setAttribute(Qt::WA_DeleteOnClose);
  // With WA_DeleteOnClose the dialog must not be touched after exec, so the choice comes from the
  // shared string rather than from d. On cancel EdFind keeps its text.
  if (d->exec() == QDialog::Accepted) EdFind->setText(SelectBrand::SelBrands());
}

TFormSelectBrand::TFormSelectBrand(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormSelectBrand"));
  setWindowTitle(QStringLiteral("Выбор бренда"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  auto* root = new QVBoxLayout(this);
  CLBoxBrand = new QListWidget(this);
  CLBoxBrand->setObjectName(QStringLiteral("CLBoxBrand"));
  root->addWidget(CLBoxBrand, 1);
  auto* b = new QHBoxLayout;
  ButSelect = new QPushButton(QStringLiteral("Выбрать"), this);
  ButSelect->setObjectName(QStringLiteral("ButSelect"));
  ButExit = new QPushButton(QStringLiteral("Выход"), this);
  ButExit->setObjectName(QStringLiteral("ButExit"));
  b->addStretch(1);
  b->addWidget(ButSelect);
  b->addWidget(ButExit);
  root->addLayout(b);
  Sel.Load(SelectBrand::SelBrands());
  // List row i stands for Sel.items[i] and Sel.ticked[i], and ButSelectClick copies the ticks back
  // by the same index.
  for (int i = 0; i < Sel.items.size(); ++i) {
    auto* it = new QListWidgetItem(Sel.items[i], CLBoxBrand);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Sel.ticked[size_t(i)] ? Qt::Checked : Qt::Unchecked);
  }
  connect(ButSelect, &QPushButton::clicked, this, [this] { ButSelectClick(); });
  connect(ButExit, &QPushButton::clicked, this, &QDialog::reject);
  FormCreate();
}

void TFormSelectBrand::ButSelectClick() {
  for (int i = 0; i < CLBoxBrand->count() && i < int(Sel.ticked.size()); ++i)
    Sel.ticked[size_t(i)] = CLBoxBrand->item(i)->checkState() == Qt::Checked;
  // Selected is called after the ticks are copied, and the string is stored before accept, because
  // the caller reads it as soon as exec returns.
  SelectBrand::SelBrands() = Sel.Selected();
  accept();
}

}  // namespace lmw::reports
