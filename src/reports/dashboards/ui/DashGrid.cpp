/*
 * Draws a RepGrid in a table widget, gives that widget a popup menu for the exports and tells of
 * panels and exports that failed. ShowRepGrid copies the texts, so it has to be called again
 * whenever the report's grid changes. The exports take the RepGrid itself and do not read the
 * widget.
 */
#include "reports/dashboards/ui/DashGrid.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTableWidget>

#include "base/messages/MessageCatalog.h"
#include "common/logs/MenuLog.h"
#include "common/ui/grids/GridExport.h"
#include "reports/dashboards/DashBoard3.h"
#include "reports/framework/RepGrid.h"

namespace lmw::reports {

void ShowRepGrid(QTableWidget* grid, const RepGrid& g) {
  // clear() drops the old items but keeps the dimensions, so both counts are set again below and
  // the table may shrink.
  grid->clear();
  // Row 0 holds the headings, as the report writes them.
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();
  grid->verticalHeader()->setDefaultSectionSize(20);
  grid->setRowCount(g.rows);
  grid->setColumnCount(g.cols);
  for (int c = 0; c < g.cols; ++c) grid->setColumnWidth(c, g.width(c));
  for (int r = 0; r < g.rows; ++r)
    for (int c = 0; c < g.cols; ++c) {
      auto* it = new QTableWidgetItem(g.cell(c, r));
      it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      if (r == 0) it->setBackground(grid->palette().button());
      // With the padding trimmed, "  -12.50" is right-aligned by its minus sign, while a text
      // starting with a letter keeps the default alignment.
      const QString t = g.cell(c, r).trimmed();
      it->setToolTip(t);  // a narrow column cuts its text
      // Figures stand right-aligned, as they are padded.
      if (r > 0 && c > 0 && !t.isEmpty() && (t[0].isDigit() || t[0] == QLatin1Char('-')))
        it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      grid->setItem(r, c, it);
    }
}

QMenu* GridPopup(QTableWidget* grid, const std::function<void()>& excel, const std::function<void()>& calc) {
  auto* menu = new QMenu(grid);
  QAction* e = menu->addAction(QStringLiteral("Экспорт в Excel"));
  e->setObjectName(QStringLiteral("MenuExpotExcel"));
  QAction* c = menu->addAction(QStringLiteral("Экспорт в OpenOffice.org Calc"));
  c->setObjectName(QStringLiteral("MenuExpotCalc"));
  menu->addSeparator();
  // The callbacks are copied into connections that end with the grid, so whatever they capture
  // must live as long as the grid.
  QObject::connect(e, &QAction::triggered, grid, [excel] { excel(); });
  QObject::connect(c, &QAction::triggered, grid, [calc] { calc(); });
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  // The signal gives a point in viewport coordinates, hence the mapping through viewport().
  QObject::connect(grid, &QWidget::customContextMenuRequested, grid,
                   [grid, menu](const QPoint& p) { menu->popup(grid->viewport()->mapToGlobal(p)); });
  return menu;
}

QString ExportPanelGrid(QWidget* owner, const RepGrid& g, bool calc) {
  try {
    return calc ? ExportGridCalc(CalcCells(g), GridWidthFactor(owner), QString())
                : ExportGridExcel(g, GridWidthFactor(owner));
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
    return {};
  }
}

void LogJobLine(const QString& key, const QString& text) { LogInfoLine(key + QStringLiteral(": ") + text); }

void TellNotBuilt(bool unattended, const QString& key, const QString& text, bool error) {
  // A box would wait for an operator, so an unattended run takes the log and ignores the error
  // flag.
  if (unattended)
    LogJobLine(key, text);
  else if (error)
    MesError(text);
  else
    MesInfo(text);
}

}  // namespace lmw::reports
