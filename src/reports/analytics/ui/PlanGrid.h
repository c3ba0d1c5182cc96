#pragma once
// The plan windows' grids: texts from the core, headings, widths, the
// two exports of the popup menu.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QMenu;
class QTableWidget;
class QWidget;

namespace lmw::reports {

QTableWidget* NewPlanGrid(const QStringList& heads, const std::vector<int>& widths, QWidget* parent = nullptr);
// Rows × the grid's columns from text(row, col); editable(row, col) cells
// can be typed in.
void FillPlanGrid(QTableWidget* grid, int rows, const std::function<QString(int, int)>& text,
                  const std::function<bool(int, int)>& editable = {});
// "Экспорт в Excel", "Экспорт в OpenOffice.org Calc"; before/after: the
// Calc export shows the numbers without thousands separators.
void AddPlanExports(QMenu* menu, QTableWidget* grid, QWidget* owner, const std::function<void(bool calc)>& before = {},
                    const std::function<void()>& after = {});

}  // namespace lmw::reports
