#pragma once
// The widths of a table's columns as a person leaves them, for a table that
// is built anew each time it is shown (a tab switch, a new selection): a
// width dragged with the mouse is kept by the column's title, and no column
// is narrower than its title, except one of a few pixels, hidden on purpose.
#include <QObject>
#include <QString>
#include <QStringList>
#include <map>
#include <set>

class QTableView;

namespace lmw {

class TColumnWidths : public QObject {
 public:
  explicit TColumnWidths(QTableView* view);
  // Sets the column's width: the one dragged for this title earlier, else
  // `width` widened to the title.
  void Apply(int col, const QString& title, int width);
  // The width the title's text needs in the view's cells.
  int TitleWidth(const QString& title) const;

  static constexpr int kHiddenWidth = 4;

 private:
  QTableView* view_;
  QStringList titles_;
  std::map<QString, int> dragged_;
  std::set<int> hiddenByWidth_;  // columns hidden here for their few pixels
  bool applying_ = false;
};

}  // namespace lmw
