#pragma once
// The collection shown in a Qt table: one item per data row, the fixed rows
// as column titles, colours from the owner's callbacks, and the in-cell
// editor that opens on a typed character or F2.
#include <QLineEdit>
#include <QTableView>
#include <functional>
#include <map>
#include <set>

#include "common/StGCollect.h"
#include "common/ui/grids/GridFit.h"

namespace lmw {

class TStGGrid : public QTableView, public TStGCollect {
 public:
  explicit TStGGrid(QWidget* parent = nullptr);
  ~TStGGrid() override;

  // Opens the in-cell editor over the current cell with St, caret after it.
  void BeginEdit(const QString& st) override;
  // The same with the caret placed at the start when atEnd is false.
  void OpenEditor(const QString& st, bool atEnd);
  // The editor's exit: its text goes to InGrid, the row is redrawn.
  void EndEdit();
  QLineEdit* Editor() const { return editor_; }

  // Handlers of the owner window, run before the grid's own handling of a
  // key; returning true consumes it.
  std::function<bool(QKeyEvent* e)> OnKeyDown;
  std::function<bool(QChar ch)> OnKeyPress;
  std::function<void()> OnDblClick;
  // Called before the current cell moves to (acol, arow), grid row.
  std::function<void(int acol, int arow)> OnSelectCell;

  void SetRowSelect(bool on);
  // The export of what the grid shows, in its context menu (a window may put
  // the same actions into its own menu).
  const QList<QAction*>& ExportActions() const { return exportActions_; }
  // The grid shows its text font at this point size.
  void SetFontSize(int points);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void keyboardSearch(const QString&) override {}
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void CurrentMoved() override;
  void TopRowMoved() override;
  void GeometryChanged() override;

 private:
  void ApplyGeometry();
  // The width the column is shown at: its own, widened to its title and
  // the texts of its first rows and of the rows seen in view; one the user
  // dragged, to its title only.
  int ShownColWidth(int c) const;
  // ApplyGeometry once the texts in hand have all changed.
  void ScheduleGeometry();
  std::set<int> dragged_;
  std::set<int> hiddenByWidth_;  // shown again when widened
  mutable std::map<int, int> fitted_;  // column: the widest text seen in view
  bool geometryPending_ = false;
  static constexpr int kHiddenColWidth = 4;
  QLineEdit* editor_ = nullptr;
  QList<QAction*> exportActions_;
  bool syncing_ = false;
  bool ending_ = false;
  bool applying_ = false;
};

// Draws a selected cell in the owner's selection colour.
class TStGDelegate : public TTrimDelegate {
 public:
  TStGDelegate(TStGGrid* grid) : TTrimDelegate(grid), grid_(grid) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  TStGGrid* grid_;
};

}  // namespace lmw
