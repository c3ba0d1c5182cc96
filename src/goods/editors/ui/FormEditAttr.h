#pragma once
// The frame of the goods attribute editors: the whole catalogue in one grid
// of goods rows, the marker and name columns, the order and search, the
// status line with the goods code, the sort switch, the load in both storage
// modes and the save of the marked rows into every stored batch. A member
// names its columns, says which it edits, how it takes an edited text and
// which fields it stores.
#include <QString>
#include <functional>

#include "common/ui/grids/FormEditStandart.h"
#include "goods/editors/AttrEdit.h"

class QMenu;
class QAction;

namespace lmw {
class TFormDuma;
}

namespace lmw::goods {

class TFormEditAttr : public TFormEditStandart {
 public:
  // `modeCaption`: the caption gets the storage mode in front.
  TFormEditAttr(const QString& objName, const QString& caption, bool modeCaption, QWidget* parent);
  ~TFormEditAttr() override;

  TBzElem* Item(int i) const { return StGEdit->As<TBzElem>(i); }
  // The row of the current cell; null on an empty grid.
  TBzElem* Current() const;

  bool TestFlagEdit(int ind) override { return Item(ind)->KeySel; }
  bool IsEdit() override;
  QString StrFind(int ind) override { return RowKey(*Item(ind)); }
  void SetData() override;
  void SaveData() override;
  virtual void SetDataFile();
  virtual void SetDataSQL();

  // "Смена порядка сортировки".
  void MenuSortClick();
  // The selection handler: the member's editable columns, the code status.
  void SelectCell(int acol, int arow);
  void ShowCode();

  QMenu* PMenu;
  QAction* MenuSort = nullptr;
  QString BufName;

 protected:
  // Text of a member column (2 and on).
  virtual QString CellText(const TBzElem& e, int col) const = 0;
  virtual bool EditableColumn(int col) const = 0;
  // The status line of a row.
  virtual QString CodeStatus(const TBzElem& e) const;
  // Column 0 of a row.
  virtual QString Marker(const TBzElem& e) const { return AttrMarker(e); }
  // Column 1 and the search text of a row.
  virtual QString RowKey(const TBzElem& e) const { return AttrSortKey(e); }
  // The input mask of a column's cell editor; empty for none.
  virtual QString EditMask(int) const { return {}; }
  // Columns whose editor takes a typed "," or "." as the decimal separator.
  virtual bool NumericColumn(int) const { return false; }
  bool eventFilter(QObject* watched, QEvent* e) override;
  // Works on the goods file in both modes.
  virtual bool FileOnly() const { return false; }
  virtual AttrMatch SaveMatch() const { return AttrMatch::ByModel; }
  virtual void CopyFields(const TBzElem& row, Baz& rec) const = 0;
  virtual void SaveItemSql(const TBzElem&) {}
  // The rows the save writes.
  virtual bool RowMarked(const TBzElem& e) const { return e.KeySel; }

  QAction* AddMenu(const QString& text, const QKeySequence& key = {});
  void AddSeparator();
  void SetHeaders(const QStringList& headers);  // from column 1
  void SetWidths(const QList<int>& widths);
  // Opens the cell editor on `col` of the current row as F2 does.
  void EditColumn(int col);
  // Runs a command; store and file errors end it with the error box.
  void Guard(const std::function<void()>& f);
  // The marked rows saved under the write lock, the rows kept (the passes
  // into the documents need the whole catalogue).
  bool SaveKeepingRows();
  // "Проставить значения во все документы" up to the pass: the save, the
  // question, and in SQL mode message 300 (the documents are not in the
  // store's files there). True when the pass is to run.
  bool SaveAndAskForDocs();
  // The export folder, start of the file dialogs.
  static QString ExportDir();
  // A text file of the export folder to load, or one to save under the
  // proposed name ("" when cancelled).
  QString OpenFile();
  QString SaveFile(const QString& name);
  // The progress window while loading or saving.
  TFormDuma* Duma = nullptr;
};

}  // namespace lmw::goods
