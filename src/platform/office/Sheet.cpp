#include "platform/office/Sheet.h"

#include <algorithm>

namespace lmw::office {

namespace {
// Excel measures a column in widths of the digit "0" of the default font
// (7 pixels at 96 dpi) plus 5 pixels of padding.
constexpr double kDigitPx = 7.0, kPaddingPx = 5.0, kPxPerMm100 = 96.0 / 2540.0;
}  // namespace

double ColumnWidth::chars() const {
  if (unit == Chars) return value;
  const double px = value * kPxPerMm100;
  return px <= kPaddingPx ? std::max(0.0, px / (kDigitPx + kPaddingPx)) : (px - kPaddingPx) / kDigitPx;
}

double ColumnWidth::mm100() const {
  if (unit == Mm100) return value;
  if (value <= 0) return 0;
  const double px = value < 1 ? value * (kDigitPx + kPaddingPx) : value * kDigitPx + kPaddingPx;
  return px / kPxPerMm100;
}

const Cell& Sheet::cell(int row, int col) const {
  static const Cell empty;
  if (row < 0 || col < 0 || row >= rowCount()) return empty;
  const auto& r = rows_[static_cast<size_t>(row)];
  return static_cast<size_t>(col) < r.size() ? r[static_cast<size_t>(col)] : empty;
}

Cell& Sheet::at(int row, int col) {
  if (row < 0 || col < 0 || row >= 1048576 || col >= 16384)
    throw OfficeError("Ячейка вне листа: строка " + std::to_string(row + 1) + ", колонка " + std::to_string(col + 1));
  if (static_cast<size_t>(row) >= rows_.size()) rows_.resize(static_cast<size_t>(row) + 1);
  auto& r = rows_[static_cast<size_t>(row)];
  if (static_cast<size_t>(col) >= r.size()) r.resize(static_cast<size_t>(col) + 1);
  columns_ = std::max(columns_, col + 1);
  return r[static_cast<size_t>(col)];
}

void Sheet::setEmpty(int row, int col) {
  Cell& c = at(row, col);
  c.kind = CellKind::Empty;
  c.text.clear();
  c.number = 0;
}

void Sheet::setNumber(int row, int col, double v) {
  Cell& c = at(row, col);
  c.kind = CellKind::Number;
  c.number = v;
  c.text.clear();
}

void Sheet::setInteger(int row, int col, int32_t v) {
  Cell& c = at(row, col);
  c.kind = CellKind::Integer;
  c.number = v;
  c.text.clear();
}

void Sheet::setText(int row, int col, const QString& s) {
  Cell& c = at(row, col);
  c.kind = CellKind::Text;
  c.text = s;
  c.number = 0;
}

void Sheet::setFormula(int row, int col, const QString& f) {
  Cell& c = at(row, col);
  c.kind = CellKind::Formula;
  c.text = f;
  c.number = 0;
}

uint32_t Sheet::internFormat(const CellFormat& f) {
  // Few distinct formats exist in a sheet; a linear look-up is enough.
  for (size_t i = 0; i < formats_.size(); ++i)
    if (formats_[i] == f) return static_cast<uint32_t>(i);
  formats_.push_back(f);
  return static_cast<uint32_t>(formats_.size() - 1);
}

void Sheet::setColumnWidth(int col, ColumnWidth w) {
  if (col < 0) return;
  widths_[col] = w;
}

void Sheet::setRowHeight(int row, double points) {
  if (row < 0) return;
  heights_[row] = std::max(0.0, points);
}

void Sheet::setComment(int row, int col, const QString& text) {
  at(row, col);
  comments_[{row, col}] = text;
}

void Sheet::addPageBreakBefore(int row) {
  if (row <= 0) return;  // nothing stands above the first row
  if (std::find(breaks_.begin(), breaks_.end(), row) == breaks_.end()) {
    breaks_.push_back(row);
    std::sort(breaks_.begin(), breaks_.end());
  }
}

void Sheet::merge(const Range& r) {
  Range n{std::min(r.firstRow, r.lastRow), std::min(r.firstCol, r.lastCol), std::max(r.firstRow, r.lastRow),
          std::max(r.firstCol, r.lastCol)};
  at(n.lastRow, n.lastCol);
  merges_.push_back(n);
}

Workbook::Workbook() { addSheet(QStringLiteral("Лист1")); }

Sheet& Workbook::addSheet(const QString& name) {
  sheets_.emplace_back(name);
  return sheets_.back();
}

Sheet& Workbook::sheet(int index) {
  if (index < 0 || index > 255) throw OfficeError("Нет листа с номером " + std::to_string(index + 1));
  while (sheetCount() <= index) addSheet(QStringLiteral("Лист%1").arg(sheetCount() + 1));
  return sheets_[static_cast<size_t>(index)];
}

QString columnName(int col) {
  QString s;
  for (int c = col + 1; c > 0; c = (c - 1) / 26) s.prepend(QChar('A' + (c - 1) % 26));
  return s;
}

}  // namespace lmw::office
