#pragma once
// Export of what a list shows (titles included) to a spreadsheet or to
// tab-separated text. Works over any Qt grid: a QTableView, or a model with
// the column widths on screen.
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

class QAbstractItemModel;
class QAction;
class QTableView;
class QWidget;

namespace lmw {

// The cells of a grid as shown: row 0 holds the column titles.
struct GridSnapshot {
  int rows = 0, cols = 0;
  QStringList texts;          // rows × cols, row by row
  std::vector<int> widthsPx;  // one per column
  const QString& text(int col, int row) const { return texts[row * cols + col]; }
};

GridSnapshot SnapshotOfView(const QTableView& view);
// widthsPx: the widths on screen; missing ones count as 64 pixels.
GridSnapshot SnapshotOfModel(const QAbstractItemModel& model, const std::vector<int>& widthsPx = {});

// The width factor: pixels per inch × screen height ÷ screen width.
double GridWidthFactor(double dpi, int screenWidth, int screenHeight);
double GridWidthFactor(const QWidget* owner);

// Each returns the file written (empty when nothing was written). K <= 0:
// computed from the owner's screen.
QString ExportGridToExcel(const GridSnapshot& grid, QWidget* owner, double K = 0);
QString ExportGridToCalc(const GridSnapshot& grid, QWidget* owner, double K = 0);
QString ExportGridToCsv(const GridSnapshot& grid, QWidget* owner);
QString ExportStGToExcel(const QTableView* grid, QWidget* owner);
QString ExportGridToExcel(const QTableView* grid, QWidget* owner);
QString ExportStGToCalc(const QTableView* grid, QWidget* owner);
QString ExportGridToCalc(const QTableView* grid, QWidget* owner);
QString ExportStGToCsv(const QTableView* grid, QWidget* owner);

// The proposed name of the text export.
QString CsvExportProposedName(const QWidget* owner);
// The file the operator chose to save under, through the file dialog
// procedure (a name typed without an extension takes the proposed one's);
// empty when cancelled.
QString AskSaveFile(QWidget* owner, const QString& proposedName);

// Adds "Экспорт в Excel", "Экспорт в OpenOffice Calc" and, when withCsv,
// "Экспорт в текст с разделителями" to the view's context menu; returns them
// so a window can put them in its menu too.
QList<QAction*> AddGridExportActions(QTableView* view, QWidget* owner, bool withCsv = true);

}  // namespace lmw
