#pragma once
// Profit and loss of one month and branch by columns of goods groups: the
// sales and their cost from the posted invoices, the rejects' cost, and
// the typed lines kept in INFO_VAL under code 10. Read from the SQL
// database only.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace lmw::reports {

// A column of the report: its name and the goods groups ("12;15;17").
struct TGroupPL2Entry {
  QString name, codes;
};

class TRepGroupPL2 {
 public:
  static constexpr int RowCount = 42;
  static constexpr int InfoCode = 10;
  // The label and the line tag of a grid row (0 the heading row).
  static QString Label(int row);
  static int TagOfRow(int row);
  // The row of a line tag (the tag itself when no row has it).
  static int RowOfLine(int tag);
  static int LineOfRow(int row) { return TagOfRow(row); }
  // The cells a user types into: column 1 of the lines entered as a total
  // or as a percentage, the group columns of the lines entered per column.
  static bool IsInputCell(int tag, int col);
  static QString InfoKey(const QString& branch, int year, int month, int line, const QString& column);

  // The settings file "repGrPL2.txt" of the COMMON folder: "name=codes"
  // lines in Windows-1251. A missing or unreadable file gives no entries.
  static QString SettingsPath();
  static std::vector<TGroupPL2Entry> LoadSettings();
  static void SaveSettings(const std::vector<TGroupPL2Entry>& entries);  // throws std::runtime_error
  // By the whole line, case-insensitively; equal lines kept.
  static void SortEntries(std::vector<TGroupPL2Entry>& entries);

  std::vector<TGroupPL2Entry> Entries;
  QString SelBO = QStringLiteral("(все)");
  int Year = 0, Month = 0;
  // The grid of the last computation: RowCount rows of Entries + 2 texts.
  std::vector<QStringList> Cells;
  std::function<void(int percent)> progress;

  // The computation (false: refused in this storage mode).
  bool RunReport();
  // What the database gives: the sums by goods group, the rejects' cost by
  // group and the typed value of a key (0 when none).
  struct GroupSum {
    int32_t gr = 0;
    double zs = 0, rs = 0;
  };
  void Compute(const std::vector<GroupSum>& sales, const std::vector<GroupSum>& rejects,
               const std::function<double(const QString& key)>& value);
  // A typed cell stored (false: refused in this storage mode).
  bool StoreValue(int tag, const QString& column, const QString& text);
  static double ParseValue(const QString& text);

 private:
  bool inColumn(int entry, int32_t gr) const;
};

}  // namespace lmw::reports
