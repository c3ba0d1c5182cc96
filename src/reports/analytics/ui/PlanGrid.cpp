#include "reports/analytics/ui/PlanGrid.h"

#include <QHeaderView>
#include <QMenu>
#include <QTableWidget>

#include "common/ui/GridExport.h"

namespace lmw::reports {

namespace {

// Numbers stand right-aligned, as the grids' fixed-width texts did.
bool isNumberText(QString t) {
  t.remove(QChar(0xA0)).remove(QLatin1Char(' ')).replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  t.toDouble(&ok);
  return ok;
}

}  // namespace

QTableWidget* NewPlanGrid(const QStringList& heads, const std::vector<int>& widths, QWidget* parent) {
  auto* g = new QTableWidget(0, int(heads.size()), parent);
  g->setHorizontalHeaderLabels(heads);
  g->verticalHeader()->setVisible(false);
  g->verticalHeader()->setDefaultSectionSize(18);
  for (int c = 0; c < int(widths.size()) && c < g->columnCount(); ++c) g->setColumnWidth(c, widths[size_t(c)]);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  g->setContextMenuPolicy(Qt::CustomContextMenu);
  return g;
}

void FillPlanGrid(QTableWidget* grid, int rows, const std::function<QString(int, int)>& text,
                  const std::function<bool(int, int)>& editable) {
  const bool blocked = grid->blockSignals(true);
  grid->setRowCount(rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < grid->columnCount(); ++c) {
      auto* it = new QTableWidgetItem(text(r, c).trimmed());
      Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
      if (editable && editable(r, c)) f |= Qt::ItemIsEditable;
      it->setFlags(f);
      if (isNumberText(it->text())) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      grid->setItem(r, c, it);
    }
  grid->blockSignals(blocked);
}

void AddPlanExports(QMenu* menu, QTableWidget* grid, QWidget* owner, const std::function<void(bool calc)>& before,
                    const std::function<void()>& after) {
  menu->addAction(QStringLiteral("Экспорт в Excel"), owner, [=] {
    if (before) before(false);
    ExportStGToExcel(grid, owner);
    if (after) after();
  });
  menu->addAction(QStringLiteral("Экспорт в OpenOffice.org Calc"), owner, [=] {
    if (before) before(true);
    // Errors of the export are swallowed.
    try {
      ExportStGToCalc(grid, owner);
    } catch (...) {
    }
    if (after) after();
  });
}

}  // namespace lmw::reports
