/*
 * Keeps a workbook in memory and works out the values of simple formulas. Cell writes grow the
 * sheet on demand, while reads outside the filled area get a shared empty cell and change nothing.
 * Row grouping is stored as sparse per-row entries; the groups themselves are derived from the row
 * levels whenever they are needed. Formulas are stored as plain text and parsed afresh on each
 * request, following references through the same sheet.
 */
#include "platform/office/Sheet.h"

#include <algorithm>

namespace lmw::office {

namespace {
// Excel measures a column in widths of the digit "0" of the default font
// (7 pixels at 96 dpi) plus 5 pixels of padding.
constexpr double kDigitPx = 7.0, kPaddingPx = 5.0, kPxPerMm100 = 96.0 / 2540.0;
// The limits of an .xlsx sheet, whose last cell is XFD1048576. Indices in the code start at 0,
// while the error messages count from 1.
constexpr int kMaxRows = 1048576, kMaxCols = 16384;

void checkRow(int row) {
  if (row < 0 || row >= kMaxRows) throw OfficeError("Строка вне листа: " + std::to_string(row + 1));
}

// Both ends belong to the group.
struct Group {
  int level, first, last;
};

// Every group of the outline: for each level, the runs of neighbouring rows
// of that level or deeper.
std::vector<Group> groupsOf(const std::map<int, RowOutline>& outline) {
  // With rows 2, 3 and 4 at levels 1, 2 and 1 the result is {1, 2, 4} and {2, 3, 3}: the deeper
  // row counts in the outer group too.
  std::vector<Group> out;
  for (int level = 1; level <= kMaxOutlineLevel; ++level) {
    int first = -1, prev = -2;
    for (const auto& [row, o] : outline) {
      const bool in = o.level >= level;
      // A row missing from the map has no group, so a gap in the row numbers ends a run just as a
      // shallower row does. The row that ends a run at a gap can start the next one below.
      if (first >= 0 && (!in || row != prev + 1)) {
        out.push_back({level, first, prev});
        first = -1;
      }
      if (in && first < 0) first = row;
      prev = row;
    }
    // A run that reaches the last entry has no following row to close it.
    if (first >= 0) out.push_back({level, first, prev});
  }
  return out;
}
}  // namespace

double ColumnWidth::chars() const {
  if (unit == Chars) return value;
  const double px = value * kPxPerMm100;
  return px <= kPaddingPx ? std::max(0.0, px / (kDigitPx + kPaddingPx)) : (px - kPaddingPx) / kDigitPx;
}

// From one character up, each digit takes 7 pixels and the padding is added once: 10 characters
// are 75 pixels, or about 1984 hundredths of a millimetre.
double ColumnWidth::mm100() const {
  if (unit == Mm100) return value;
  if (value <= 0) return 0;
  const double px = value < 1 ? value * (kDigitPx + kPaddingPx) : value * kDigitPx + kPaddingPx;
  return px / kPxPerMm100;
}

// Rows have their own lengths, so a column may be missing in one row and present in another. Both
// cases, and negative indices, give the same static empty cell.
const Cell& Sheet::cell(int row, int col) const {
  static const Cell empty;
  if (row < 0 || col < 0 || row >= rowCount()) return empty;
  const auto& r = rows_[static_cast<size_t>(row)];
  return static_cast<size_t>(col) < r.size() ? r[static_cast<size_t>(col)] : empty;
}

// Creates the cell if needed, extending its row only as far as the column asked for. The reference
// may dangle once a later write grows or replaces the row, so use it at once.
Cell& Sheet::at(int row, int col) {
  if (row < 0 || col < 0 || row >= kMaxRows || col >= kMaxCols)
    throw OfficeError("Ячейка вне листа: строка " + std::to_string(row + 1) + ", колонка " + std::to_string(col + 1));
  if (static_cast<size_t>(row) >= rows_.size()) rows_.resize(static_cast<size_t>(row) + 1);
  auto& r = rows_[static_cast<size_t>(row)];
  if (static_cast<size_t>(col) >= r.size()) {
    // A row filled cell by cell takes the sheet's width at once.
    if (r.capacity() <= static_cast<size_t>(col)) r.reserve(static_cast<size_t>(std::max(col + 1, columns_)));
    r.resize(static_cast<size_t>(col) + 1);
  }
  columns_ = std::max(columns_, col + 1);
  return r[static_cast<size_t>(col)];
}

// The value setters leave the cell's format alone and reset whichever of text and number the new
// kind does not use. Since they go through at(), even emptying a cell outside the filled area
// enlarges the sheet.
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

// The text must keep its leading "=", or it evaluates to nothing. It is not parsed here, so a
// malformed formula is stored without an error.
void Sheet::setFormula(int row, int col, const QString& f) {
  Cell& c = at(row, col);
  c.kind = CellKind::Formula;
  c.text = f;
  c.number = 0;
}

// Replaces the whole row, old cells included. All checks run before the first change, so a throw
// leaves the sheet untouched. The format numbers in the cells must come from this sheet's
// internFormat. A shorter row does not reduce columns_.
void Sheet::putRow(int row, std::vector<Cell> cells) {
  if (row < 0 || row >= kMaxRows) throw OfficeError("Строка вне листа: " + std::to_string(row + 1));
  if (cells.size() > static_cast<size_t>(kMaxCols))
    throw OfficeError("Ячейка вне листа: строка " + std::to_string(row + 1) + ", колонка " +
                      std::to_string(cells.size()));
  for (const Cell& c : cells)
    if (c.format >= formats_.size()) throw OfficeError("Нет формата ячейки: " + std::to_string(c.format));
  if (static_cast<size_t>(row) >= rows_.size()) rows_.resize(static_cast<size_t>(row) + 1);
  columns_ = std::max(columns_, static_cast<int>(cells.size()));
  rows_[static_cast<size_t>(row)] = std::move(cells);
}

uint32_t Sheet::internFormat(const CellFormat& f) {
  // Few distinct formats exist in a sheet; a linear look-up is enough.
  for (size_t i = 0; i < formats_.size(); ++i)
    if (formats_[i] == f) return static_cast<uint32_t>(i);
  // Formats are appended, so the numbers already held by cells keep their meaning.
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
  // Called for its range check and to make the sheet large enough to hold the commented cell.
  at(row, col);
  comments_[{row, col}] = text;
}

// The row given is the one that starts the new page. The list stays sorted and free of duplicates.
void Sheet::addPageBreakBefore(int row) {
  if (row <= 0) return;  // nothing stands above the first row
  if (std::find(breaks_.begin(), breaks_.end(), row) == breaks_.end()) {
    breaks_.push_back(row);
    std::sort(breaks_.begin(), breaks_.end());
  }
}

// Corners may come in any order: (5, 3) to (2, 1) is stored as (2, 1) to (5, 3). Touching the far
// corner first throws if it is beyond the limits and makes the sheet cover the merged area.
void Sheet::merge(const Range& r) {
  Range n{std::min(r.firstRow, r.lastRow), std::min(r.firstCol, r.lastCol), std::max(r.firstRow, r.lastRow),
          std::max(r.firstCol, r.lastCol)};
  at(n.lastRow, n.lastCol);
  merges_.push_back(n);
}

RowOutline Sheet::rowOutline(int row) const {
  const auto it = outline_.find(row);
  return it == outline_.end() ? RowOutline{} : it->second;
}

// Keeps the rule that the map holds no default entries. An entry may vanish here, so a loop over
// outline_ has to step its iterator forward before calling this.
void Sheet::putOutline(int row, const RowOutline& o) {
  if (o == RowOutline{})
    outline_.erase(row);
  else
    outline_[row] = o;
}

void Sheet::groupRows(int firstRow, int lastRow) {
  if (firstRow > lastRow) std::swap(firstRow, lastRow);
  checkRow(firstRow);
  checkRow(lastRow);
  // The whole range is checked before a level changes, so a refused call does not leave the rows
  // half grouped.
  for (int r = firstRow; r <= lastRow; ++r)
    if (rowOutline(r).level >= kMaxOutlineLevel)
      throw OfficeError("Строка " + std::to_string(r + 1) + " уже на самом глубоком уровне группировки");
  for (int r = firstRow; r <= lastRow; ++r) {
    RowOutline o = rowOutline(r);
    ++o.level;
    putOutline(r, o);
  }
}

void Sheet::ungroupRows(int firstRow, int lastRow) {
  if (firstRow > lastRow) std::swap(firstRow, lastRow);
  checkRow(firstRow);
  checkRow(lastRow);
  // Walks the stored entries instead of the rows, as a row without an entry has no level to lower.
  // The hidden and collapsed marks stay as they are.
  for (auto it = outline_.lower_bound(firstRow); it != outline_.end() && it->first <= lastRow;) {
    RowOutline o = it->second;
    const int row = it->first;
    ++it;  // putOutline may erase the entry
    if (o.level > 0) --o.level;
    putOutline(row, o);
  }
}

void Sheet::setRowLevel(int row, int level) {
  checkRow(row);
  if (level < 0 || level > kMaxOutlineLevel)
    throw OfficeError("Уровень группировки " + std::to_string(level) + " вне пределов 0…7");
  RowOutline o = rowOutline(row);
  o.level = level;
  putOutline(row, o);
}

void Sheet::setRowHidden(int row, bool hidden) {
  checkRow(row);
  RowOutline o = rowOutline(row);
  o.hidden = hidden;
  putOutline(row, o);
}

// Hides or shows the rows and puts the collapsed mark on the summary row, which lies just outside
// the range, below or above it according to summaryBelow_. A summary position off the sheet gets
// no mark.
void Sheet::setGroupCollapsed(int firstRow, int lastRow, bool collapsed) {
  if (firstRow > lastRow) std::swap(firstRow, lastRow);
  checkRow(firstRow);
  checkRow(lastRow);
  // Starts above the deepest level, so the loop ends with the smallest level in the range, which
  // is that of the group being switched.
  int level = kMaxOutlineLevel + 1;
  for (int r = firstRow; r <= lastRow; ++r) {
    level = std::min(level, rowOutline(r).level);
    setRowHidden(r, collapsed);
  }
  const int summary = summaryBelow_ ? lastRow + 1 : firstRow - 1;
  if (summary >= 0 && summary < kMaxRows) {
    RowOutline o = rowOutline(summary);
    o.collapsed = collapsed;
    putOutline(summary, o);
  }
  if (collapsed) return;
  // Opening a group leaves the groups inside it that were collapsed closed.
  for (const Group& g : groupsOf(outline_)) {
    // Looks for groups strictly deeper than the opened one and wholly inside it.
    if (g.level <= level || g.first < firstRow || g.last > lastRow) continue;
    const int s = summaryBelow_ ? g.last + 1 : g.first - 1;
    // With summaries below, take rows 1 to 6 at level 1, rows 2 to 4 at level 2 and a mark on row
    // 5: opening 1 to 6 shows all six, then hides 2 to 4 again. An inner group ending on lastRow
    // has its summary outside the range and opens with the outer one.
    if (s >= firstRow && s <= lastRow && rowOutline(s).collapsed)
      for (int r = g.first; r <= g.last; ++r) setRowHidden(r, true);
  }
}

// Rows of level "levels" and deeper are hidden: 1 hides all grouped rows, 2 leaves the first level
// visible, and 8 shows everything. Values outside 1 to 8 are clamped.
void Sheet::showLevels(int levels) {
  levels = std::clamp(levels, 1, kMaxOutlineLevel + 1);
  const std::vector<Group> groups = groupsOf(outline_);
  for (auto it = outline_.begin(); it != outline_.end();) {
    RowOutline o = it->second;
    const int row = it->first;
    ++it;
    o.hidden = o.level >= levels;
    // All old marks are dropped first; the loop below sets them anew for the groups that are now
    // hidden.
    o.collapsed = false;
    putOutline(row, o);
  }
  for (const Group& g : groups) {
    if (g.level < levels) continue;
    const int s = summaryBelow_ ? g.last + 1 : g.first - 1;
    // A group starting at row 0 with summaries above, or ending at the last row with summaries
    // below, has no row for the mark.
    if (s < 0 || s >= kMaxRows) continue;
    RowOutline o = rowOutline(s);
    o.collapsed = true;
    putOutline(s, o);
  }
}

Workbook::Workbook() { addSheet(QStringLiteral("Лист1")); }

Sheet& Workbook::addSheet(const QString& name) {
  sheets_.emplace_back(name);
  return sheets_.back();
}

// Creates the missing sheets up to the index: asking a new workbook for sheet 2 adds Лист2 and
// Лист3. The cap of 256 keeps a wrong index from creating sheets without end.
Sheet& Workbook::sheet(int index) {
  if (index < 0 || index > 255) throw OfficeError("Нет листа с номером " + std::to_string(index + 1));
  while (sheetCount() <= index) addSheet(QStringLiteral("Лист%1").arg(sheetCount() + 1));
  return sheets_[static_cast<size_t>(index)];
}

namespace {

// A recursive-descent reading of the formula's text; every failure gives
// nothing. depth guards a formula that refers to itself.
class FormulaReader {
 public:
  // Sheet and text are held by reference, so both must outlive the reader and stay unchanged while
  // it runs.
  FormulaReader(const Sheet& sh, const QString& text, int depth) : sh_(sh), t_(text), depth_(depth) {}

  std::optional<double> run() {
    if (!t_.startsWith(QLatin1Char('='))) return std::nullopt;
    p_ = 1;
    const auto v = expr();
    skip();
    // The whole text must be used up; "=1 2" gives nothing rather than 1.
    if (!v || p_ != t_.size()) return std::nullopt;
    return v;
  }

 private:
  void skip() {
    while (p_ < t_.size() && t_[p_].isSpace()) ++p_;
  }
  // Spaces are skipped even when the character does not match, which is harmless because the other
  // readers skip them too.
  bool eat(QChar c) {
    skip();
    if (p_ < t_.size() && t_[p_] == c) {
      ++p_;
      return true;
    }
    return false;
  }
  // Folds from the left, so 10-4-3 is 3. Products are read by term() and therefore bind tighter. A
  // failed operand empties v, which ends the loop.
  std::optional<double> expr() {
    auto v = term();
    while (v) {
      if (eat('+')) {
        const auto r = term();
        v = r ? std::optional<double>(*v + *r) : std::nullopt;
      } else if (eat('-')) {
        const auto r = term();
        v = r ? std::optional<double>(*v - *r) : std::nullopt;
      } else {
        break;
      }
    }
    return v;
  }
  std::optional<double> term() {
    auto v = factor();
    while (v) {
      if (eat('*')) {
        const auto r = factor();
        v = r ? std::optional<double>(*v * *r) : std::nullopt;
      } else if (eat('/')) {
        const auto r = factor();
        // Division by zero has no value, and the failure passes up through the whole formula.
        v = r && *r != 0 ? std::optional<double>(*v / *r) : std::nullopt;
      } else {
        break;
      }
    }
    return v;
  }
  // A reference "A1", "$B$2": its row and column.
  bool ref(int& row, int& col) {
    skip();
    // Reads ahead with q and stores it in p_ on success, so a failed attempt consumes nothing but
    // spaces.
    qsizetype q = p_;
    if (q < t_.size() && t_[q] == '$') ++q;
    int c = 0, letters = 0;
    while (q < t_.size() && t_[q].isLetter() && t_[q].unicode() < 128 && letters < 3) {
      // Letters are digits from 1 to 26: "AB" is 1 * 26 + 2 = 28, hence column index 27.
      c = c * 26 + (t_[q].toUpper().unicode() - 'A' + 1);
      ++q;
      ++letters;
    }
    if (!letters) return false;
    if (q < t_.size() && t_[q] == '$') ++q;
    int r = 0, digits = 0;
    // Eight digits at most keep r within an int.
    while (q < t_.size() && t_[q].isDigit() && digits < 8) {
      r = r * 10 + t_[q].digitValue();
      ++q;
      ++digits;
    }
    // Refuses row 0 and anything glued to the reference, such as a ninth digit, a letter or an
    // opening bracket.
    if (!digits || r == 0 || (q < t_.size() && (t_[q].isLetterOrNumber() || t_[q] == '('))) return false;
    row = r - 1;
    col = c - 1;
    p_ = q;
    return true;
  }
  std::optional<double> cellValue(int row, int col) {
    const Cell& c = sh_.cell(row, col);
    switch (c.kind) {
      case CellKind::Empty: return 0.0;
      case CellKind::Number:
      case CellKind::Integer: return c.number;
      case CellKind::Formula:
        // A cell containing a reference to itself stops here with no value instead of exhausting
        // the stack; so does an honest chain of formulas that goes deeper than this.
        if (depth_ >= 64) return std::nullopt;
        return FormulaReader(sh_, c.text, depth_ + 1).run();
      case CellKind::Text: return std::nullopt;
    }
    return std::nullopt;
  }
  // The numbers an argument of a list function gives: a range's cells
  // (blanks and texts left out, as the spreadsheets do) or one value.
  bool listArgument(std::vector<double>& out) {
    // Tries a range first and rewinds if it is not one, since "A1+2" also begins with a reference.
    // A lone A1 is thus read as an expression, where a blank counts as 0 and a text fails, unlike
    // in a range.
    const qsizetype at = p_;
    int r1, c1, r2, c2;
    if (ref(r1, c1) && eat(':') && ref(r2, c2)) {
      for (int r = std::min(r1, r2); r <= std::max(r1, r2); ++r)
        for (int c = std::min(c1, c2); c <= std::max(c1, c2); ++c) {
          const Cell& cell = sh_.cell(r, c);
          if (cell.kind == CellKind::Empty || cell.kind == CellKind::Text) continue;
          const auto v = cellValue(r, c);
          // A formula without a value inside the range makes the whole function fail.
          if (!v) return false;
          out.push_back(*v);
        }
      return true;
    }
    p_ = at;
    const auto v = expr();
    if (!v) return false;
    out.push_back(*v);
    return true;
  }
  // Entered with p_ just past the opening bracket and the name in capitals. Arguments may be
  // separated by semicolons or commas.
  std::optional<double> function(const QString& name) {
    std::vector<double> args;
    if (!eat(')')) {
      do
        if (!listArgument(args)) return std::nullopt;
      while (eat(';') || eat(','));
      if (!eat(')')) return std::nullopt;
    }
    double sum = 0;
    for (double a : args) sum += a;
    if (name == QLatin1String("SUM")) return sum;
    if (name == QLatin1String("COUNT")) return double(args.size());
    // SUM and COUNT have already answered for an empty list. MIN and MAX give 0 for it, and
    // AVERAGE gives nothing, which avoids dividing by zero.
    if (args.empty())
      return name == QLatin1String("MIN") || name == QLatin1String("MAX") ? std::optional<double>(0.0) : std::nullopt;
    if (name == QLatin1String("AVERAGE")) return sum / double(args.size());
    if (name == QLatin1String("MIN")) return *std::min_element(args.begin(), args.end());
    if (name == QLatin1String("MAX")) return *std::max_element(args.begin(), args.end());
    return std::nullopt;
  }
  // A sign applies to the factor right after it, so -2*3 is read as (-2)*3.
  std::optional<double> factor() {
    if (eat('-')) {
      const auto v = factor();
      return v ? std::optional<double>(-*v) : std::nullopt;
    }
    if (eat('+')) return factor();
    if (eat('(')) {
      const auto v = expr();
      return v && eat(')') ? v : std::nullopt;
    }
    skip();
    if (p_ < t_.size() && (t_[p_].isDigit() || t_[p_] == '.')) {
      qsizetype q = p_;
      while (q < t_.size() && (t_[q].isDigit() || t_[q] == '.')) ++q;
      bool ok = false;
      const double v = t_.mid(p_, q - p_).toDouble(&ok);
      if (!ok) return std::nullopt;
      p_ = q;
      return v;
    }
    const qsizetype at = p_;
    qsizetype q = p_;
    while (q < t_.size() && t_[q].isLetter() && t_[q].unicode() < 128) ++q;
    // Letters directly before a bracket are a function name; otherwise the same letters are read
    // again as the start of a reference.
    if (q > p_ && q < t_.size() && t_[q] == '(') {
      const QString name = t_.mid(p_, q - p_).toUpper();
      p_ = q + 1;
      return function(name);
    }
    p_ = at;
    int r, c;
    if (ref(r, c)) return cellValue(r, c);
    return std::nullopt;
  }

  const Sheet& sh_;
  const QString& t_;
  int depth_;
  qsizetype p_ = 0;
};

}  // namespace

// Empty both for a cell that is not a formula and for a formula that cannot be worked out.
std::optional<double> FormulaValue(const Sheet& sheet, int row, int col) {
  const Cell& c = sheet.cell(row, col);
  if (c.kind != CellKind::Formula) return std::nullopt;
  return FormulaReader(sheet, c.text, 0).run();
}

// There is no zero digit in column names, hence the c - 1 in each step: 25 gives Z, 26 gives AA
// and 27 gives AB. An index of -1 gives an empty name.
QString columnName(int col) {
  QString s;
  for (int c = col + 1; c > 0; c = (c - 1) / 26) s.prepend(QChar('A' + (c - 1) % 26));
  return s;
}

}  // namespace lmw::office
