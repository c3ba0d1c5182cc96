#pragma once
// The base of the grid list editors (containers, goods groups, named lists,
// currency rates, markups ...): the list is loaded under the store's read
// lock, edited cell by cell and searched by typing, saved under the write
// lock, and closing with unsaved changes asks first. Descendants supply
// what the list holds through the overridable operations and the grid's
// text, comparison and colour callbacks.
#include <bitset>

#include "common/ui/FormFundament.h"
#include "common/ui/grids/StGGrid.h"

class QPushButton;
class QStatusBar;

namespace lmw {

class TFormEditStandart : public TFormFundament {
 public:
  explicit TFormEditStandart(QWidget* parent = nullptr);

  // What each editor supplies.
  virtual bool UseBlock() { return true; }
  virtual void SetData() = 0;
  virtual void SaveData() = 0;
  // Takes GEditText() into item ARow of column ACol.
  virtual void InGrid(int acol, int arow) = 0;
  virtual QString StrFind(int ind) = 0;
  // False drops the item when saving.
  virtual bool TestFlagEdit(int) { return true; }
  virtual bool IsEdit() { return true; }

  QStatusBar* StatusBar;
  QWidget* Panel1;
  QPushButton* BHelp;
  QPushButton* BNotSave;
  QPushButton* BSave;
  TStGGrid* StGEdit;

  bool FEdit = false;        // the current cell may be edited
  bool FClose = false;       // closing asks about unsaved changes
  QString StFind;            // incremental search text
  std::bitset<256> SetFind;  // columns in which typing searches

  // Size restoring and the form-opening log; descendants call it last in
  // their constructor (after setting the caption and object name).
  void FormCreate();
  // Load: under the read lock; errors are shown and the lock released.
  void FormShow();
  // Save: drops the rows TestFlagEdit refuses, saves under the write lock
  // and closes; after a failed save the rows are back and closing still asks.
  bool BSaveClick();
  // The list saved and read anew under the write lock (unless this
  // workstation holds it already): a journal's "Обновить".
  void SaveAndReload();
  void BNotSaveClick() { close(); }
  void BHelpClick();
  bool FormCloseQuery();
  void ListCompres();
  void LoadFormSize();
  void SaveFormSize();

  // The cell editor.
  QString GEditText() const { return gEditText_; }
  void OpenGEdit(const QString& text, bool caretAtEnd);
  // Incremental search with one typed character (8 = Backspace).
  void FormKeyPress(QChar ch);
  void StGEditSelectCell(int acol, int arow);
  // The section of this window's size: object name "_" operator code.
  QString SizeSection() const;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  bool shownOnce_ = false;
  bool sizeKept_ = false;  // the size it was last closed at
  QString gEditText_;
};

}  // namespace lmw
