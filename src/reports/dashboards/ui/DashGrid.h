#pragma once
// What the two sales control panels share on screen: a report table shown
// in a string grid (row 0 the headings, kept on top), the grid's popup menu
// with its two exports, and the end of an unattended job.
#include <QString>
#include <functional>

class QMenu;
class QTableWidget;
class QWidget;

namespace lmw::reports {

struct RepGrid;

void ShowRepGrid(QTableWidget* grid, const RepGrid& g);
// "Экспорт в Excel", "Экспорт в OpenOffice.org Calc" and a separator as the
// grid's popup menu.
QMenu* GridPopup(QTableWidget* grid, const std::function<void()>& excel, const std::function<void()>& calc);
// The grid exported for the spreadsheet program (calc: the Calc sheet, with
// row 0 and column 0 trimmed and the figures without their blanks); the
// file written, or empty with the error shown.
QString ExportPanelGrid(QWidget* owner, const RepGrid& g, bool calc);
// The unattended job's line in the information log: "<key>: <text>".
void LogJobLine(const QString& key, const QString& text);
// Why a panel was not built: the job's log line when unattended, else a box
// to the operator (an error box or an information box).
void TellNotBuilt(bool unattended, const QString& key, const QString& text, bool error);

}  // namespace lmw::reports
