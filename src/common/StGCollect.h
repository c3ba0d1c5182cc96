#pragma once
// The list of nearly every window: an ordered collection that owns its record
// objects, with the sorted insert, search and iterators of a classic sorted
// collection, and the cell texts, colours and refresh rules of the grid that
// shows it. The grid never knows what its items are: it asks the owner's
// callbacks. This class needs no display (the refresh family and callbacks
// run headless); TStGGrid (StGGrid.h) shows it in a Qt table view, asking for
// cell texts only when a row comes into sight.
#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace lmw {

class TStGCollect;
class TStGModel;
struct TStGBlockHead;

using TColor = QColor;

// The collection's own index error (an index outside the items or rows).
class EListError : public std::out_of_range {
 public:
  explicit EListError(int index);
  int index;
};

// One item with the way to free it. Items the collection does not own (a
// second view of another list's objects) have no deleter.
class TStGItem {
 public:
  TStGItem() = default;
  template <class T>
  explicit TStGItem(std::unique_ptr<T> p) : p_(p.release()), del_(&deleteAs<T>) {}
  // An object freed by its own function (items made in a shared block).
  static TStGItem Adopt(void* p, void (*del)(void*)) {
    TStGItem i;
    i.p_ = p;
    i.del_ = del;
    return i;
  }
  template <class T>
  static TStGItem Borrowed(T* p) {
    TStGItem i;
    i.p_ = p;
    return i;
  }
  TStGItem(TStGItem&& o) noexcept : p_(o.p_), del_(o.del_) { o.p_ = nullptr; }
  TStGItem& operator=(TStGItem&& o) noexcept {
    if (this != &o) {
      reset();
      p_ = o.p_;
      del_ = o.del_;
      o.p_ = nullptr;
    }
    return *this;
  }
  TStGItem(const TStGItem&) = delete;
  TStGItem& operator=(const TStGItem&) = delete;
  ~TStGItem() { reset(); }

  void* get() const { return p_; }
  template <class T>
  T* as() const {
    return static_cast<T*>(p_);
  }
  // Gives the object up without freeing it.
  void* release() {
    void* p = p_;
    p_ = nullptr;
    return p;
  }
  void reset() {
    if (p_ && del_) del_(p_);
    p_ = nullptr;
  }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  template <class T>
  static void deleteAs(void* p) {
    delete static_cast<T*>(p);
  }
  void* p_ = nullptr;
  void (*del_)(void*) = nullptr;
};

// Callbacks, in both shapes. ARow is always the item index (grid row minus
// the fixed rows); Key1 is the item already in the collection, Key2 the one
// being placed.
using TCompareEvent = std::function<void(TStGCollect* sender, void* key1, void* key2, int& res)>;
using TCompareEventXE = std::function<int(TStGCollect* sender, void* key1, void* key2)>;
using TAsStringEvent = std::function<void(TStGCollect* sender, int acol, int arow, QString& res)>;
using TAsStringEventXE = std::function<QString(TStGCollect* sender, int acol, int arow)>;
using TAsColorEvent = std::function<void(TStGCollect* sender, int acol, int arow, TColor& res)>;
using TAsColorEventXE = std::function<TColor(TStGCollect* sender, int acol, int arow)>;
using TProcEvent = std::function<void(TStGCollect* sender)>;
// Sender is the in-cell editor (nullptr when the text does not come from one).
using TInGridEvent = std::function<void(QObject* sender, int acol, int arow, const QString& st)>;
using TTestEditEvent = std::function<bool(TStGCollect* sender, int acol, int arow)>;
using TIsDelEvent = std::function<bool(TStGCollect* sender, void* elem)>;

class TStGCollect {
 public:
  TStGCollect();
  virtual ~TStGCollect();
  TStGCollect(const TStGCollect&) = delete;
  TStGCollect& operator=(const TStGCollect&) = delete;

  // Callbacks bound by the owner window.
  TCompareEvent Comp;
  TCompareEventXE CompXE;
  TAsStringEvent AsString;
  TAsStringEventXE AsStringXE;
  TAsColorEvent AsColor;
  TAsColorEvent AsColorBk;
  TAsColorEvent AsColorSel;
  TAsColorEventXE AsColorXE;
  TAsColorEventXE AsColorBkXE;
  TAsColorEventXE AsColorSelXE;
  TProcEvent SetData;
  TProcEvent SaveData;
  TInGridEvent InGrid;
  TTestEditEvent TestEdit;
  TIsDelEvent IsDel;
  bool FlagNotFreeAll = false;  // the destructor leaves the items alone
  // The block the last load made its items in (StGCollectBlock.h), kept
  // while the list lives so a reload reuses its memory.
  TStGBlockHead* KeptBlock = nullptr;

  // Typed binding of the usual callbacks: a list of T in a few lines.
  template <class T>
  void BindCompare(std::function<int(const T& key1, const T& key2)> f) {
    CompXE = [f](TStGCollect*, void* a, void* b) { return f(*static_cast<T*>(a), *static_cast<T*>(b)); };
  }
  template <class T>
  void BindTexts(std::function<QString(const T& item, int acol, int arow)> f) {
    AsStringXE = [f](TStGCollect* g, int c, int r) { return f(*g->As<T>(r), c, r); };
  }
  template <class T>
  void BindColor(std::function<TColor(const T& item, int acol)> f) {
    AsColorXE = [f](TStGCollect* g, int c, int r) { return f(*g->As<T>(r), c); };
  }
  template <class T>
  void BindColorBk(std::function<TColor(const T& item, int acol)> f) {
    AsColorBkXE = [f](TStGCollect* g, int c, int r) { return f(*g->As<T>(r), c); };
  }

  // Positional operations.
  void* At(int index) const;
  template <class T>
  T* As(int index) const {
    return static_cast<T*>(At(index));
  }
  // Replaces the item at Index and hands the old one back (freed unless the
  // caller keeps it).
  TStGItem AtPut(int index, TStGItem item);
  void AtInsert(int index, TStGItem item);
  template <class T>
  void AtInsert(int index, std::unique_ptr<T> item) {
    AtInsert(index, TStGItem(std::move(item)));
  }
  // Items appended in their order, as AtInsert at the end one by one would
  // (a load into an emptied list takes the loaded vector itself).
  void AppendAll(std::vector<TStGItem>&& items);
  // Removes the item from the collection and hands it back.
  TStGItem AtDelete(int index);
  void AtFree(int index);

  // Item operations.
  int IndexOf(const void* item) const;
  TStGItem Delete(const void* item);
  void Free(const void* item);
  std::vector<TStGItem> DeleteAll();
  void FreeAll();
  void FreeNil();
  void Pack();

  // Sorted insert: without a comparison the item is appended; with one it
  // goes to its place, and an item equal to one present is refused and left
  // with the caller (the pointer is not moved from). Returns whether it was
  // taken.
  bool Insert(TStGItem&& item);
  template <class T>
  bool Insert(std::unique_ptr<T>&& item) {
    int at = 0;
    if (!PlaceFor(item.get(), at)) return false;
    AtInsert(at, TStGItem(std::move(item)));
    return true;
  }
  // As Insert, then re-sorts the whole collection; false (item left with the
  // caller) for a duplicate.
  bool InsertPlus(TStGItem&& item);
  template <class T>
  bool InsertPlus(std::unique_ptr<T>&& item) {
    int at = 0;
    if (!PlaceFor(item.get(), at)) return false;
    AtInsert(at, TStGItem(std::move(item)));
    ReInsert();
    return true;
  }
  // Re-sorts by passing every item, in the old order, to Insert. Items equal
  // to one already re-inserted are freed; the result is how many.
  int ReInsert();

  virtual bool Search(const void* key, int& index) const;
  // Stops the operation with run-time error 212 - Code (std::runtime_error);
  // none of the collection's own operations calls it.
  [[noreturn]] virtual void Error(int code, int info);
  int Compare(void* key1, void* key2) const;
  bool HasCompare() const { return Comp || CompXE; }

  int Count() const { return static_cast<int>(items_.size()); }
  void SetCapacity(int n) { items_.reserve(static_cast<size_t>(std::max(n, 0))); }
  void Exchange(int ind1, int ind2);
  void ForEach(const std::function<void(void*)>& action) const;
  void* FirstThat(const std::function<bool(void*)>& test) const;
  void* LastThat(const std::function<bool(void*)>& test) const;
  int IndLastIns() const { return IndLastInsert; }

  // Grid geometry and cells. Rows and columns are grid rows and columns:
  // the first FixedRows rows hold the column titles.
  int ColCount() const { return colCount_; }
  void SetColCount(int n);
  int FixedRows() const { return fixedRows_; }
  void SetFixedRows(int n);
  int FixedCols() const { return fixedCols_; }
  void SetFixedCols(int n) { fixedCols_ = std::max(0, n); }
  int RowCount() const { return rowCount_; }
  void SetRowCount(int n);
  int ColWidth(int col) const;
  void SetColWidth(int col, int width);
  int DefaultRowHeight() const { return defaultRowHeight_; }
  void SetDefaultRowHeight(int h);
  // Cell text; a data row not yet shown is asked of the owner first.
  QString Cells(int col, int row);
  // The same without keeping what the owner said: a row measured before it
  // is drawn still asks the owner when it is drawn.
  QString PeekCells(int col, int row) const;
  void SetCells(int col, int row, const QString& text);
  // The current cell and the first visible data row (grid rows).
  int Row() const { return row_; }
  int Col() const { return col_; }
  void SetCol(int col);
  void SetRow(int row);
  int TopRow() const { return topRow_; }
  void SetTopRow(int row);

  // Refresh family.
  void GridRefresh();
  void SelRefresh();
  void SelRowRefresh();
  void LastRowRefresh();
  void SelStRefresh();
  void GoToInd(int ind);
  void GoToEnd();
  void GoToHome();
  void* SelItem() const { return At(SelInd()); }
  template <class T>
  T* SelAs() const {
    return static_cast<T*>(SelItem());
  }
  int SelInd() const { return row_ - fixedRows_; }
  int IndexRow(int row) const;
  bool FlagDelAddSet() const { return FlagDelAdd; }

  // Opens the in-cell editor with St; only a displayed grid has one.
  virtual void BeginEdit(const QString& st);
  // Whether a typed character starts editing a cell.
  static bool IsEditStartChar(QChar ch);
  bool InCellEditing() const { return InGrid && TestEdit; }

  // The colours of a data cell, as the grid draws them; invalid = default.
  TColor TextColor(int col, int row) const;
  TColor BackColor(int col, int row) const;
  TColor SelColor(int col, int row) const;
  bool HasColors() const { return AsColor || AsColorBk || AsColorXE || AsColorBkXE; }
  bool HasSelColor() const { return AsColorSel || AsColorSelXE; }

  // The model the grid and the grid exports read: data rows only, the
  // fixed rows as column titles.
  TStGModel* Model() const { return model_.get(); }

 protected:
  // The display follows the current cell and the first visible row.
  virtual void CurrentMoved() {}
  virtual void TopRowMoved() {}
  virtual void GeometryChanged() {}

  int IndLastInsert = 0;
  bool FlagDelAdd = true;

 private:
  friend class TStGModel;
  bool PlaceFor(const void* item, int& at) const;
  QString AskText(int col, int ind) const;
  TColor AskColor(const TAsColorEvent& proc, const TAsColorEventXE& fn, int col, int row) const;
  void RefreshRow(int gridRow);
  void BlankEmptyRow();
  void ResizeRows(int rowCount);
  QStringList& DataRow(int gridRow);

  std::vector<TStGItem> items_;
  int colCount_ = 5;
  int fixedRows_ = 1;
  int fixedCols_ = 1;
  int rowCount_ = 2;
  int row_ = 1;
  int col_ = 1;
  int topRow_ = 1;
  int defaultRowHeight_ = 24;
  std::vector<int> colWidths_;
  std::vector<QStringList> fixedCells_;
  std::vector<QStringList> cells_;  // data rows
  std::vector<char> fresh_;         // data row texts are current
  std::unique_ptr<TStGModel> model_;
};

// The table model over a collection: texts are asked for when a row is
// drawn, so a list of 100,000 rows opens at once.
class TStGModel : public QAbstractTableModel {
 public:
  explicit TStGModel(TStGCollect* grid) : grid_(grid) {}
  // The role of a cell's text as PeekCells gives it (what measures a column).
  static constexpr int PeekRole = Qt::UserRole + 0x5e;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  TStGCollect* grid() const { return grid_; }

  // Called by the collection.
  void Reset() {
    beginResetModel();
    endResetModel();
  }
  void RowsChanged(int first, int last);
  void HeaderChanged() { emit headerDataChanged(Qt::Horizontal, 0, std::max(0, grid_->ColCount() - 1)); }

 private:
  TStGCollect* grid_;
};

}  // namespace lmw
