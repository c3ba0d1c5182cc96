#pragma once
// "Выбор товара из списка": one goods item of the catalogue picked from an
// alphabetical list with a typed search or from the tree of its groups. The
// choice goes to goodsChoice() (ChosenBaz, ChosenCode).
#include <QDialog>
#include <unordered_set>

#include "common/ui/grids/StGGrid.h"
#include "goods/ListBz.h"
#include "model/goods/BzElem.h"

class QAction;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace lmw::goods {

class TFormListBz : public QDialog {
 public:
  explicit TFormListBz(QWidget* parent = nullptr);

  // The fill of creation: the list (database or goods file), then the tree.
  virtual void StGColBazaSetData();
  // Completes the list once from the opening stock and the documents.
  virtual void LoadFull();
  // "Выбор" and Enter: the current item becomes the choice; an empty list
  // chooses nothing.
  void ButSelClick();
  // Ctrl+S: the program-wide code order flips and the list is re-sorted.
  void MenuSortClick();
  // A typed character (8 = Backspace) of the incremental search.
  void StGColBazaKeyPress(QChar ch);
  void RebuildTree();
  QString StatusText() const;
  TBzElem* Item(int index) const { return StGColBaza->As<TBzElem>(index); }

  QStatusBar* StatusBar;
  QTabWidget* PageControl;
  QWidget *SheetList, *SheetTree;
  TStGGrid* StGColBaza;
  QTreeWidget* TVBaza;
  QPushButton *ButSel, *ButExit, *ButAdd;
  QAction *MenuSort, *MenuFull;
  QString StFind;
  bool FFull = false;
  bool FHide = false;

 protected:
  void showEvent(QShowEvent* e) override;
  void done(int r) override;

 private:
  void selectRow(int index);
  void onTreeClicked(QTreeWidgetItem* item);
  void setHeader(const QString& t);
  ListBzCodes codes_;
};

}  // namespace lmw::goods
