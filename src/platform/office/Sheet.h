#pragma once
// An in-memory workbook: what the spreadsheet exports fill before the file is
// written (xlsx, ods) and handed to the desktop's spreadsheet program. Rows and
// columns are 0-based here; the automation-style classes above convert.
#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

namespace lmw::office {

class OfficeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class CellKind : uint8_t { Empty, Number, Integer, Text, Formula };
enum class HAlign : uint8_t { General, Left, Center, Right, Justify };
enum class VAlign : uint8_t { Default, Top, Center, Bottom, Justify };
enum class LineStyle : uint8_t { None, Hair, Thin, Medium, Thick };

struct BorderLine {
  LineStyle style = LineStyle::None;
  uint32_t rgb = 0;    // 0xRRGGBB
  int widthMm100 = 0;  // line width in 1/100 mm where the caller gave one
  bool operator==(const BorderLine&) const = default;
};

struct CellFormat {
  double fontSize = 0;  // points; 0: the default size
  bool bold = false;
  bool hasFill = false;
  uint32_t fillRgb = 0;
  HAlign hAlign = HAlign::General;
  VAlign vAlign = VAlign::Default;
  bool wrap = false;
  bool date = false;  // a number shown as a date (and time when it has one)
  bool fullYear = false;  // a date shown with four digits of the year
  BorderLine left, top, right, bottom;
  bool operator==(const CellFormat&) const = default;
};

struct Cell {
  CellKind kind = CellKind::Empty;
  double number = 0;    // Number and Integer
  QString text;         // Text and Formula
  uint32_t format = 0;  // index into Sheet::formats(); 0 is the default format
};

// A column width as the caller gave it: Excel character widths or 1/100 mm.
struct ColumnWidth {
  enum Unit : uint8_t { Chars, Mm100 } unit = Chars;
  double value = 0;
  double chars() const;  // in Excel character widths
  double mm100() const;  // in 1/100 mm
};

struct Margins {  // points; negative: not set
  double left = -1, right = -1, top = -1, bottom = -1, header = -1, footer = -1;
};

struct Range {
  int firstRow = 0, firstCol = 0, lastRow = 0, lastCol = 0;
};

// A row's place in the sheet's outline. A group of level L is a run of
// neighbouring rows of level L or deeper; its summary row is the row next to
// it on the summary side, and that row carries the group's collapsed mark,
// as the spreadsheet programs keep it.
struct RowOutline {
  int level = 0;  // 0: in no group; at most kMaxOutlineLevel
  bool hidden = false;
  bool collapsed = false;  // the group next to this summary row is collapsed
  bool operator==(const RowOutline&) const = default;
};

constexpr int kMaxOutlineLevel = 7;  // the deepest level both file formats keep

class Sheet {
 public:
  explicit Sheet(QString name) : name_(std::move(name)) {}

  const QString& name() const { return name_; }
  int rowCount() const { return static_cast<int>(rows_.size()); }
  int columnCount() const { return columns_; }

  const Cell& cell(int row, int col) const;
  void setEmpty(int row, int col);
  void setNumber(int row, int col, double v);
  void setInteger(int row, int col, int32_t v);
  void setText(int row, int col, const QString& s);
  void setFormula(int row, int col, const QString& f);
  // Puts a whole row at once (its cells from column 0; formats from
  // formats()), as a sheet filled row by row from a table does without
  // finding each cell again.
  void putRow(int row, std::vector<Cell> cells);

  // Formats: edit one cell's format through a function; the formats are
  // shared between cells with equal settings.
  template <class F>
  void editFormat(int row, int col, F&& f) {
    Cell& c = at(row, col);
    CellFormat fmt = formats_[c.format];
    f(fmt);
    c.format = internFormat(fmt);
  }
  const std::vector<CellFormat>& formats() const { return formats_; }
  const CellFormat& formatOf(const Cell& c) const { return formats_[c.format]; }

  void setColumnWidth(int col, ColumnWidth w);
  const std::map<int, ColumnWidth>& columnWidths() const { return widths_; }
  void setRowHeight(int row, double points);
  const std::map<int, double>& rowHeights() const { return heights_; }

  void setComment(int row, int col, const QString& text);
  const std::map<std::pair<int, int>, QString>& comments() const { return comments_; }
  void addPageBreakBefore(int row);  // a page break above the row
  const std::vector<int>& pageBreaks() const { return breaks_; }
  void setMargins(const Margins& m) { margins_ = m; }
  const Margins& margins() const { return margins_; }
  void merge(const Range& r);
  const std::vector<Range>& merges() const { return merges_; }

  // Outline. groupRows puts the rows one level deeper, as the spreadsheet's
  // Rows.Group does, and refuses (changing nothing) where a row is already at
  // the deepest level; ungroupRows takes them one level up.
  void groupRows(int firstRow, int lastRow);
  void ungroupRows(int firstRow, int lastRow);
  void setRowLevel(int row, int level);
  void setRowHidden(int row, bool hidden);
  // Hides or shows the rows of the group firstRow..lastRow and marks its
  // summary row; the summary side is taken as set at the time of the call.
  void setGroupCollapsed(int firstRow, int lastRow, bool collapsed);
  // Shows the rows of levels below `levels` and collapses every group of
  // that level and deeper (1: only the rows in no group stay visible).
  void showLevels(int levels);
  // Summary rows below their details (the default) or above them.
  void setSummaryBelow(bool below) { summaryBelow_ = below; }
  bool summaryBelow() const { return summaryBelow_; }
  RowOutline rowOutline(int row) const;
  const std::map<int, RowOutline>& rowOutlines() const { return outline_; }  // rows not in the default state

  // The cells of one row as stored (may be shorter than columnCount()).
  const std::vector<Cell>& row(int r) const { return rows_[static_cast<size_t>(r)]; }

 private:
  Cell& at(int row, int col);
  uint32_t internFormat(const CellFormat& f);
  void putOutline(int row, const RowOutline& o);

  QString name_;
  std::vector<std::vector<Cell>> rows_;
  int columns_ = 0;
  std::vector<CellFormat> formats_{CellFormat{}};
  std::map<int, ColumnWidth> widths_;
  std::map<int, double> heights_;
  std::map<std::pair<int, int>, QString> comments_;
  std::vector<int> breaks_;
  Margins margins_;
  std::vector<Range> merges_;
  std::map<int, RowOutline> outline_;
  bool summaryBelow_ = true;
};

class Workbook {
 public:
  Workbook();
  Sheet& sheet(int index);  // 0-based; missing sheets are added ("Лист2" …)
  const Sheet& sheet(int index) const { return sheets_.at(static_cast<size_t>(index)); }
  int sheetCount() const { return static_cast<int>(sheets_.size()); }
  Sheet& addSheet(const QString& name);

 private:
  std::vector<Sheet> sheets_;
};

// "A", "Z", "AA" … for a 0-based column.
QString columnName(int col);

// What a formula cell computes, for the value a file keeps beside the
// formula (readers that do not calculate show that value): numbers, cell
// references (A1, $B$2, through other formulas), + - * / and brackets,
// SUM, MIN, MAX, AVERAGE and COUNT over references and ranges, ";" or ","
// between arguments. Nothing for any other formula, or a text where a
// number is needed.
std::optional<double> FormulaValue(const Sheet& sheet, int row, int col);

}  // namespace lmw::office
