#include "common/StGCollect.h"

#include "common/StGCollectBlock.h"

#include <QGuiApplication>
#include <QPalette>

namespace lmw {

EListError::EListError(int i) : std::out_of_range("List index out of bounds (" + std::to_string(i) + ")"), index(i) {}

TStGCollect::TStGCollect() : model_(std::make_unique<TStGModel>(this)) {
  fixedCells_.resize(1, QStringList(QList<QString>(colCount_)));
  ResizeRows(rowCount_);
}

TStGCollect::~TStGCollect() {
  if (FlagNotFreeAll)
    for (auto& it : items_) it.release();
  items_.clear();
  if (KeptBlock) StGBlockLetGo(KeptBlock);
}

// ---- positional operations ----

void* TStGCollect::At(int index) const {
  if (index < 0 || index >= Count()) throw EListError(index);
  return items_[static_cast<size_t>(index)].get();
}

TStGItem TStGCollect::AtPut(int index, TStGItem item) {
  if (index < 0 || index >= Count()) throw EListError(index);
  std::swap(items_[static_cast<size_t>(index)], item);
  return item;
}

void TStGCollect::AtInsert(int index, TStGItem item) {
  if (index < 0 || index > Count()) throw EListError(index);
  items_.insert(items_.begin() + index, std::move(item));
  IndLastInsert = index;
  FlagDelAdd = true;
}

void TStGCollect::AppendAll(std::vector<TStGItem>&& items) {
  if (items.empty()) return;
  if (items_.empty() && items.capacity() >= items_.capacity()) {
    items_.swap(items);
  } else {
    items_.reserve(items_.size() + items.size());
    for (TStGItem& it : items) items_.push_back(std::move(it));
  }
  items.clear();
  IndLastInsert = Count() - 1;
  FlagDelAdd = true;
}

TStGItem TStGCollect::AtDelete(int index) {
  if (index < 0 || index >= Count()) throw EListError(index);
  TStGItem it = std::move(items_[static_cast<size_t>(index)]);
  items_.erase(items_.begin() + index);
  FlagDelAdd = true;
  return it;
}

void TStGCollect::AtFree(int index) { AtDelete(index).reset(); }

int TStGCollect::IndexOf(const void* item) const {
  for (int i = 0; i < Count(); ++i)
    if (items_[static_cast<size_t>(i)].get() == item) return i;
  return -1;
}

TStGItem TStGCollect::Delete(const void* item) { return AtDelete(IndexOf(item)); }

void TStGCollect::Free(const void* item) { Delete(item).reset(); }

std::vector<TStGItem> TStGCollect::DeleteAll() {
  std::vector<TStGItem> out = std::move(items_);
  items_.clear();
  return out;
}

void TStGCollect::FreeAll() {
  for (auto& it : items_) it.reset();
  items_.clear();
}

void TStGCollect::FreeNil() {
  if (!IsDel) return;
  for (int i = Count() - 1; i >= 0; --i) {
    if (IsDel(this, items_[static_cast<size_t>(i)].get())) {
      items_[static_cast<size_t>(i)].reset();
      items_.erase(items_.begin() + i);
    }
  }
}

void TStGCollect::Pack() {
  items_.erase(std::remove_if(items_.begin(), items_.end(), [](const TStGItem& i) { return !i; }), items_.end());
}

// ---- sorted insert ----

int TStGCollect::Compare(void* key1, void* key2) const {
  if (Comp) {
    int res = 0;
    Comp(const_cast<TStGCollect*>(this), key1, key2, res);
    return res;
  }
  if (CompXE) return CompXE(const_cast<TStGCollect*>(this), key1, key2);
  return 0;
}

bool TStGCollect::Search(const void* key, int& index) const {
  int l = 0, h = Count() - 1;
  bool found = false;
  while (l <= h) {
    const int i = (l + h) / 2;
    const int c = Compare(items_[static_cast<size_t>(i)].get(), const_cast<void*>(key));
    if (c < 0) {
      l = i + 1;
    } else {
      h = i - 1;
      if (c == 0) {
        found = true;
        l = i;
      }
    }
  }
  index = l;
  return found;
}

void TStGCollect::Error(int code, int info) {
  throw std::runtime_error("Runtime error " + std::to_string(212 - code) + " (" + std::to_string(info) + ")");
}

bool TStGCollect::PlaceFor(const void* item, int& at) const {
  if (!HasCompare()) {
    at = Count();
    return true;
  }
  return !Search(item, at);
}

bool TStGCollect::Insert(TStGItem&& item) {
  int at = 0;
  if (!PlaceFor(item.get(), at)) return false;
  AtInsert(at, std::move(item));
  return true;
}

bool TStGCollect::InsertPlus(TStGItem&& item) {
  int at = 0;
  if (!PlaceFor(item.get(), at)) return false;
  AtInsert(at, std::move(item));
  ReInsert();
  return true;
}

int TStGCollect::ReInsert() {
  std::vector<TStGItem> old = std::move(items_);
  items_.clear();
  items_.reserve(old.size());
  int dropped = 0;
  for (auto& it : old) {
    if (!Insert(std::move(it))) {
      it.reset();  // an equal item is already in: this one would be lost
      ++dropped;
    }
  }
  return dropped;
}

void TStGCollect::Exchange(int ind1, int ind2) {
  if (ind1 < 0 || ind1 >= Count()) throw EListError(ind1);
  if (ind2 < 0 || ind2 >= Count()) throw EListError(ind2);
  std::swap(items_[static_cast<size_t>(ind1)], items_[static_cast<size_t>(ind2)]);
}

void TStGCollect::ForEach(const std::function<void(void*)>& action) const {
  const int n = Count();
  for (int i = 0; i < n; ++i) action(items_[static_cast<size_t>(i)].get());
}

void* TStGCollect::FirstThat(const std::function<bool(void*)>& test) const {
  for (const auto& it : items_)
    if (test(it.get())) return it.get();
  return nullptr;
}

void* TStGCollect::LastThat(const std::function<bool(void*)>& test) const {
  for (auto i = items_.rbegin(); i != items_.rend(); ++i)
    if (test(i->get())) return i->get();
  return nullptr;
}

// ---- geometry and cells ----

void TStGCollect::SetColCount(int n) {
  n = std::max(1, n);
  colCount_ = n;
  for (auto& r : fixedCells_) r.resize(n);
  for (auto& r : cells_) r.resize(n);
  colWidths_.resize(static_cast<size_t>(n), 64);
  col_ = std::clamp(col_, 0, n - 1);
  model_->Reset();
}

void TStGCollect::SetFixedRows(int n) {
  fixedRows_ = std::max(0, n);
  fixedCells_.resize(static_cast<size_t>(fixedRows_), QStringList(QList<QString>(colCount_)));
  if (rowCount_ <= fixedRows_) rowCount_ = fixedRows_ + 1;
  ResizeRows(rowCount_);
  model_->Reset();
}

void TStGCollect::ResizeRows(int rowCount) {
  rowCount_ = std::max(rowCount, fixedRows_ + 1);
  const auto n = static_cast<size_t>(rowCount_ - fixedRows_);
  cells_.resize(n, QStringList(QList<QString>(colCount_)));
  fresh_.resize(n, 0);
  if (row_ >= rowCount_) row_ = rowCount_ - 1;
  if (row_ < fixedRows_) row_ = fixedRows_;
  if (topRow_ >= rowCount_) topRow_ = rowCount_ - 1;
  if (topRow_ < fixedRows_) topRow_ = fixedRows_;
}

void TStGCollect::SetRowCount(int n) {
  if (n == rowCount_) return;
  ResizeRows(n);
  model_->Reset();
  CurrentMoved();
}

int TStGCollect::ColWidth(int col) const {
  if (col < 0 || col >= static_cast<int>(colWidths_.size())) return 64;
  return colWidths_[static_cast<size_t>(col)];
}

void TStGCollect::SetColWidth(int col, int width) {
  if (col < 0 || col >= colCount_) throw EListError(col);
  if (colWidths_.size() < static_cast<size_t>(colCount_)) colWidths_.resize(static_cast<size_t>(colCount_), 64);
  colWidths_[static_cast<size_t>(col)] = width;
  GeometryChanged();
}

void TStGCollect::SetDefaultRowHeight(int h) {
  defaultRowHeight_ = std::max(1, h);
  GeometryChanged();
}

QStringList& TStGCollect::DataRow(int gridRow) { return cells_[static_cast<size_t>(gridRow - fixedRows_)]; }

QString TStGCollect::Cells(int col, int row) {
  if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_) throw EListError(row < 0 ? row : col);
  if (row < fixedRows_) return fixedCells_[static_cast<size_t>(row)][col];
  const int ind = row - fixedRows_;
  if (!fresh_[static_cast<size_t>(ind)]) RefreshRow(row);
  return cells_[static_cast<size_t>(ind)][col];
}

QString TStGCollect::PeekCells(int col, int row) const {
  if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_) return QString();
  if (row < fixedRows_) return fixedCells_[static_cast<size_t>(row)][col];
  const int ind = row - fixedRows_;
  if (fresh_[static_cast<size_t>(ind)] || ind >= Count() || !(AsString || AsStringXE))
    return cells_[static_cast<size_t>(ind)][col];
  return AskText(col, ind).left(255);
}

void TStGCollect::SetCells(int col, int row, const QString& text) {
  if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_) throw EListError(row < 0 ? row : col);
  if (row < fixedRows_) {
    fixedCells_[static_cast<size_t>(row)][col] = text;
    model_->HeaderChanged();
    return;
  }
  const int ind = row - fixedRows_;
  cells_[static_cast<size_t>(ind)][col] = text;
  fresh_[static_cast<size_t>(ind)] = 1;
  model_->RowsChanged(ind, ind);
}

void TStGCollect::SetCol(int col) {
  if (col < 0 || col >= colCount_) throw EListError(col);
  col_ = col;
  CurrentMoved();
}

void TStGCollect::SetRow(int row) {
  if (row < 0 || row >= rowCount_) throw EListError(row);
  row_ = std::max(row, fixedRows_);
  CurrentMoved();
}

void TStGCollect::SetTopRow(int row) {
  topRow_ = std::clamp(row, fixedRows_, std::max(fixedRows_, rowCount_ - 1));
  TopRowMoved();
}

// ---- refresh family ----

QString TStGCollect::AskText(int col, int ind) const {
  auto* self = const_cast<TStGCollect*>(this);
  if (AsString) {
    QString res;
    AsString(self, col, ind, res);
    return res;
  }
  return AsStringXE(self, col, ind);
}

// Asks the owner for every column of one data row; rows without an item are
// blank, and without a text callback the cells stay as they are.
void TStGCollect::RefreshRow(int gridRow) {
  const int ind = gridRow - fixedRows_;
  if (ind < 0 || ind >= rowCount_ - fixedRows_) return;
  auto& cells = cells_[static_cast<size_t>(ind)];
  if (ind >= Count()) {
    for (auto& c : cells) c.clear();
  } else if (AsString || AsStringXE) {
    for (int c = 0; c < colCount_; ++c) cells[c] = AskText(c, ind).left(255);
  }
  fresh_[static_cast<size_t>(ind)] = 1;
}

void TStGCollect::BlankEmptyRow() {
  ResizeRows(fixedRows_ + 1);
  for (auto& c : cells_[0]) c.clear();
  fresh_[0] = 1;
}

// All rows are refreshed; the texts are asked for when a row is drawn or
// read, so a long list costs nothing until it is seen.
void TStGCollect::GridRefresh() {
  if (Count() == 0) {
    BlankEmptyRow();
  } else {
    ResizeRows(fixedRows_ + Count());
    std::fill(fresh_.begin(), fresh_.end(), 0);
  }
  FlagDelAdd = false;
  model_->Reset();
  CurrentMoved();
}

void TStGCollect::SelRefresh() {
  const int oldCount = rowCount_;
  if (Count() == 0) {
    BlankEmptyRow();
  } else {
    ResizeRows(fixedRows_ + Count());
    // Rows outside the window may have moved: they are asked again when seen.
    std::fill(fresh_.begin(), fresh_.end(), 0);
    const int last = std::min(topRow_ + 100, rowCount_ - 1);
    for (int r = topRow_; r <= last; ++r) RefreshRow(r);
  }
  if (oldCount != rowCount_) {
    model_->Reset();
    CurrentMoved();
  } else {
    model_->RowsChanged(0, rowCount_ - fixedRows_ - 1);
  }
}

void TStGCollect::SelRowRefresh() {
  if (FlagDelAdd) {
    SelRefresh();
  } else if (Count() == 0) {
    SetRowCount(fixedRows_ + 1);
    BlankEmptyRow();
    model_->RowsChanged(0, 0);
  } else {
    SelStRefresh();
  }
}

void TStGCollect::LastRowRefresh() {
  if (FlagDelAdd) {
    SelRefresh();
  } else if (Count() == 0) {
    SetRowCount(fixedRows_ + 1);
    BlankEmptyRow();
    model_->RowsChanged(0, 0);
  } else {
    RefreshRow(rowCount_ - 1);
    model_->RowsChanged(rowCount_ - fixedRows_ - 1, rowCount_ - fixedRows_ - 1);
  }
}

void TStGCollect::SelStRefresh() {
  RefreshRow(row_);
  model_->RowsChanged(row_ - fixedRows_, row_ - fixedRows_);
}

void TStGCollect::GoToInd(int ind) { SetRow(ind + fixedRows_); }
void TStGCollect::GoToEnd() { SetRow(rowCount_ - 1); }
void TStGCollect::GoToHome() { SetRow(fixedRows_); }

int TStGCollect::IndexRow(int row) const {
  const int ind = row - fixedRows_;
  if (ind < 0 || ind >= Count()) return 0;
  return ind;
}

void TStGCollect::BeginEdit(const QString&) {}

bool TStGCollect::IsEditStartChar(QChar ch) {
  const char16_t u = ch.unicode();
  if (u == ' ' || u == '"' || u == '(' || u == ')' || u == ',' || u == '-' || u == '.' || u == '/') return true;
  if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')) return true;
  return u >= 0x0410 && u <= 0x044F;  // А..Я, а..я; Ё and ё lie outside
}

// ---- colours ----

namespace {
bool isDataCell(const TStGCollect& g, int col, int row) {
  return g.Count() > 0 && row >= g.FixedRows() && row - g.FixedRows() < g.Count() && col >= g.FixedCols();
}
}  // namespace

// The procedure shape of a colour callback before the function shape.
TColor TStGCollect::AskColor(const TAsColorEvent& proc, const TAsColorEventXE& fn, int col, int row) const {
  auto* self = const_cast<TStGCollect*>(this);
  const int ind = row - fixedRows_;
  TColor c;
  if (proc)
    proc(self, col, ind, c);
  else if (fn)
    c = fn(self, col, ind);
  return c;
}

TColor TStGCollect::TextColor(int col, int row) const {
  if (!isDataCell(*this, col, row) || !HasColors()) return {};
  return AskColor(AsColor, AsColorXE, col, row);
}

TColor TStGCollect::BackColor(int col, int row) const {
  if (!isDataCell(*this, col, row) || !HasColors()) return {};
  return AskColor(AsColorBk, AsColorBkXE, col, row);
}

TColor TStGCollect::SelColor(int col, int row) const {
  if (Count() == 0 || row < fixedRows_ || row - fixedRows_ >= Count() || !HasSelColor()) return {};
  return AskColor(AsColorSel, AsColorSelXE, col, row);
}

// ---- model ----

int TStGModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : grid_->RowCount() - grid_->FixedRows();
}

int TStGModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : grid_->ColCount(); }

QVariant TStGModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int row = index.row() + grid_->FixedRows();
  const int col = index.column();
  if (row >= grid_->RowCount() || col >= grid_->ColCount()) return {};
  switch (role) {
    case Qt::DisplayRole: return grid_->Cells(col, row);
    case PeekRole: return grid_->PeekCells(col, row);
    case Qt::BackgroundRole: {
      if (col < grid_->FixedCols()) return QGuiApplication::palette().button();
      const TColor c = grid_->BackColor(col, row);
      if (c.isValid()) return c;
      return {};
    }
    case Qt::ForegroundRole: {
      const TColor c = grid_->TextColor(col, row);
      if (c.isValid()) return c;
      return {};
    }
    default: return {};
  }
}

QVariant TStGModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  if (section < 0 || section >= grid_->ColCount() || grid_->FixedRows() == 0) return {};
  QStringList parts;
  for (int r = 0; r < grid_->FixedRows(); ++r) parts << grid_->Cells(section, r);
  return parts.join(QLatin1Char('\n'));
}

void TStGModel::RowsChanged(int first, int last) {
  if (last < first || first < 0) return;
  emit dataChanged(index(first, 0), index(last, std::max(0, grid_->ColCount() - 1)));
}

}  // namespace lmw
