#pragma once
// What a grid shows of its texts and how wide its columns are. Many lists
// take their cells from the print's lines: figures padded to a width
// ("%5d") and names filled out with "_" to their column. On screen a cell
// shows the text without that padding, and a column is at least as wide as
// its heading and the widest text of its first rows and of the rows in view
// in the grid's own font (a row scrolled into view widens its column as it
// comes): the width the window gave is the least, a width the user dragged
// is kept.
#include <QStyledItemDelegate>

class QFontMetricsF;
class QTableView;

namespace lmw {

// The widest line of the text in whole pixels, rounded up: the item views
// elide a text a fraction of a pixel wider than its room.
int ShownTextWidth(const QFontMetricsF& fm, const QString& text);

// The text a cell shows of `text`: no leading or trailing blanks, no run of
// "_" filling a name out.
QString ShownCellText(const QString& text);

// A delegate that draws ShownCellText; a padded figure keeps to the right.
class TTrimDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QString displayText(const QVariant& value, const QLocale& locale) const override;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

// The first rows of a grid, measured before it is shown or scrolled.
inline constexpr int kFitRows = 64;
// The width column `col` of the view needs for its heading and the texts of
// its first kFitRows rows and of the rows in view to show whole (a long
// name counts up to a bound).
int NeededColumnWidth(const QTableView* view, int col);

// The view's columns are widened to NeededColumnWidth as its texts change;
// columns of a few pixels (hidden on purpose) and columns the user dragged
// are left alone. Once per view.
void FitGridColumns(QTableView* view);
// Widens and heightens the window (never shrinks it) so that the grid shows
// all its columns and `rows` rows, within the screen and `maxHeight`.
void SizeWindowToGrid(QWidget* window, const QTableView* grid, int rows, int maxHeight);

// Every table view of the program gets FitGridColumns as it is first
// shown (the grids that fit themselves excepted); the Russian dates are
// installed with it, which give every day picker ShowProgramDates. Once per
// program.
void InstallGridFit();

}  // namespace lmw
