/*
 * Shows two supplier reports on separate tabs, with a settings text between them that drives the
 * second. Each refresh button has Core fill a local RepGrid under a progress window, and showGrid
 * copies it to that tab's table when the build succeeds. The second report reads its lines
 * directly from the editor, so saving is needed just to keep them for the next opening of the
 * window.
 */
#include "reports/analytics/misc/ui/FormRepPstOst.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/messages/MessageBox.h"
#include "reports/analytics/ui/PlanGrid.h"

namespace lmw::reports {

namespace {

// Builds one report page and hands its table and button back through the reference parameters. The
// page has no parent yet: addTab must take it over.
QWidget* gridPage(QTableWidget*& grid, QPushButton*& button, QWidget* owner) {
  auto* page = new QWidget;
  auto* l = new QVBoxLayout(page);
  grid = NewPlanGrid({}, {}, page);
  // Empty columns to start with; showGrid sets the count again from the report's grid.
  grid->setColumnCount(6);
  l->addWidget(grid);
  auto* bar = new QHBoxLayout;
  button = new QPushButton(QStringLiteral("Обновить"), page);
  bar->addWidget(button);
  bar->addStretch();
  l->addLayout(bar);
  auto* menu = new QMenu(owner);
  AddPlanExports(menu, grid, owner);
  // The lambda copies both pointers, so it does not depend on the reference parameter after the
  // function returns.
  QObject::connect(grid, &QWidget::customContextMenuRequested, owner,
                   [menu, grid](const QPoint& p) { menu->popup(grid->viewport()->mapToGlobal(p)); });
  return page;
}

}  // namespace

TFormRepPstOst::TFormRepPstOst(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormRepPstOst"));
  setWindowTitle(QStringLiteral("Долги и товарные остатки по поставщикам"));
  auto* top = new QVBoxLayout(this);
  PageC = new QTabWidget(this);
  top->addWidget(PageC);
  // gridPage assigns SGRep and ButRef, so it must run before they are named or connected.
  SheetRep1 = gridPage(SGRep, ButRef, this);
  SGRep->setObjectName(QStringLiteral("SGRep"));
  PageC->addTab(SheetRep1, QStringLiteral("Отчет 1"));
  SheetSet = new QWidget;
  auto* sl = new QVBoxLayout(SheetSet);
  REdit = new QPlainTextEdit(SheetSet);
  REdit->setObjectName(QStringLiteral("REdit"));
  REdit->setLineWrapMode(QPlainTextEdit::NoWrap);
  REdit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  sl->addWidget(REdit);
  auto* sb = new QHBoxLayout;
  ButSave = new QPushButton(QStringLiteral("Сохранить"), SheetSet);
  sb->addWidget(ButSave);
  sb->addStretch();
  sl->addLayout(sb);
  PageC->addTab(SheetSet, QStringLiteral("Настройки отчета 2"));
  SheetRep2 = gridPage(SGRep2, ButRef2, this);
  SGRep2->setObjectName(QStringLiteral("SGRep2"));
  PageC->addTab(SheetRep2, QStringLiteral("Отчет 2"));
  PageC->setCurrentWidget(SheetRep2);
  connect(ButRef, &QPushButton::clicked, this, &TFormRepPstOst::ButRefClick);
  connect(ButRef2, &QPushButton::clicked, this, &TFormRepPstOst::ButRef2Click);
  connect(ButSave, &QPushButton::clicked, this, &TFormRepPstOst::ButSaveClick);
  REdit->setPlainText(TRepPstOst::LoadSettings().join(QLatin1Char('\n')));
  resize(760, 560);
  FormCreate();
}

// Expects the headings in row 0 of g, and replaces the table's columns, headings and cells.
void TFormRepPstOst::showGrid(QTableWidget* grid, const RepGrid& g) {
  QStringList heads;
  for (int c = 0; c < g.cols; ++c) heads << g.cell(c, 0);
  // The count comes first, since setHorizontalHeaderLabels fills just the columns that exist.
  grid->setColumnCount(g.cols);
  grid->setHorizontalHeaderLabels(heads);
  for (int c = 0; c < g.cols; ++c) grid->setColumnWidth(c, g.width(c));
  // The texts as they stand ("Итого " keeps its blank).
  grid->setRowCount(g.rows - 1);
  // Grid row r goes to table row r - 1, as the headings take row 0: a grid of 10 rows gives 9
  // table rows.
  for (int r = 1; r < g.rows; ++r)
    for (int c = 0; c < g.cols; ++c) {
      auto* it = new QTableWidgetItem(g.cell(c, r));
      it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      // Columns 0 and 1 keep the default left alignment.
      if (c >= 2) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      grid->setItem(r - 1, c, it);
    }
}

void TFormRepPstOst::ButRefClick() {
  RepGrid g;
  bool ok = false;
  {
    // The block destroys the progress window before the table is filled.
    PercentProgressWindow progress(this, Core.progress);
    ok = Core.BuildBySuppliers(g);
  }
  // After a failed build the table keeps the previous report.
  if (ok) showGrid(SGRep, g);
}

void TFormRepPstOst::ButRef2Click() {
  RepGrid g;
  // The lines as they stand in the editor, saved or not.
  bool ok = false;
  {
    PercentProgressWindow progress(this, Core.progress);
    // An empty editor gives a list of one empty line, not an empty list.
    ok = Core.BuildBySettings(REdit->toPlainText().split(QLatin1Char('\n')), g);
  }
  if (ok) showGrid(SGRep2, g);
}

void TFormRepPstOst::ButSaveClick() {
  try {
    // Split in the same way as in ButRef2Click, so the stored lines are those the second report
    // would use.
    TRepPstOst::SaveSettings(REdit->toPlainText().split(QLatin1Char('\n')));
  } catch (const std::exception& e) {
    ShowMessage({QStringLiteral("Ошибка"), QString::fromUtf8(e.what()), MsgIcon::Error});
  }
}

}  // namespace lmw::reports
