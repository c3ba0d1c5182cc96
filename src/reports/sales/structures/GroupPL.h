#pragma once
// The month's profit and loss of the firm split into columns of goods-group
// lines: sales from the posted invoices, other incomes and costs typed into
// the grid and kept in the database (per column, or for the whole firm and
// spread by each column's share of sales at cost). QtCore.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"
#include "reports/sales/structures/SettingLines.h"

namespace lmw::reports {

class TRepGroupPL {
 public:
  static constexpr int kRows = 38;        // row 0 the headings
  static constexpr int kIndicators = 21;  // sum indicators 1..21
  static constexpr int kInfoKind = 1;     // their kind in the key-value table
  static constexpr int kDefectsClient = 9425;
  static inline const QString kAll = QStringLiteral("(все)");
  static inline const QString kTotal = QStringLiteral("Всего");

  TSettingLines Lines;        // the columns
  QString Branch = kAll;      // of the last build
  int Year = 0, Month = 0;    // of the last build
  bool HasRun = false;
  std::vector<QStringList> Cells;  // [row][column], kRows rows, Cols() columns
  std::function<void(int stage, int percent)> progress;

  TRepGroupPL();
  // New columns: the grid is emptied until the next build.
  void SetLines(const TSettingLines& lines);
  int Cols() const { return int(Lines.size()) + 2; }
  // The indicator code a row carries (0 for row 0) and its caption.
  static int RowCode(int row);
  static QString RowCaption(int row);
  static int RowOfCode(int code);
  // "#" branch "#" year "#" month "#" code "#" heading "#", cut to 255.
  static QString InfoKey(const QString& branch, int year, int month, int code, const QString& heading);
  // The cells that take typed figures: in "Всего" the costs of the whole
  // firm, in the group columns the incomes and costs of each.
  static bool Editable(int row, int col);
  // "(все)" and the kind-1 tags of the client groups 101..450, each once.
  static QStringList BranchItems();

  // The report of the month of `month` for the branch.
  void BuildReport(TDateTime month, const QString& branch);
  // A typed cell stored at once (text that is not a number stores 0). False
  // when the cell takes nothing or the store failed (`error` says why); the
  // stored value then stays and Cells holds its text again.
  bool SetTyped(int row, int col, const QString& text, QString& error);

 private:
  // Value[code][column]: column 0 the total, i + 1 settings line i.
  std::vector<std::array<double, kIndicators + 1>> val_;
  std::vector<double> share_;  // per column, 0 for the total
  void clearGrid();
  void writeColumn(int col);
  QString headingOf(int col) const;
};

// A text typed into a grid as a number: blanks and the thousand separator
// dropped, the decimal separator or "." taken; ok false for anything else.
double TypedNumber(const QString& text, bool& ok);

}  // namespace lmw::reports
