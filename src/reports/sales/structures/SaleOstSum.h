#pragma once
// Sales and stock by sums for lines of goods groups (one per producer,
// typically): the recent cost of sales against the stock in days and the
// month's purchases against a typed plan; the goods of one line; the stock
// and 30-day outflow of each goods item at six half-month dates from the
// daily turnover table, and that table's preparation. QtCore.
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/reports/sales/RecOstSale.h"
#include "reports/sales/structures/SettingLines.h"

namespace lmw::reports {

class TRepSaleOstSum {
 public:
  static constexpr int kInfoKind = 2;
  static inline const QString kShKey = QStringLiteral("SelShSet");
  static inline const QString kAll = QStringLiteral("(все)");
  enum class Shade { Window, Aqua, Tomato, Yellow };

  TSettingLines Lines;
  QString StSh;           // the checked accounts, each after a ";"
  bool FlagMove = false;  // transfers out of them count as sales
  int N = 30;             // days of sales, of the last general report
  TDateTime M0 = 0, M1 = 0, S = 0;
  std::vector<QStringList> Summary;  // headings, a row per line, "Итого"
  std::vector<TRecOstSale> Detail;   // by goods name
  std::vector<TRecDynamOst> Dynam;   // by producer, then goods name
  std::array<QDate, 7> DynDates{};   // 1..6
  std::function<void(int stage, int percent)> progress;

  // The days of "Кол-во дней": a text that is not a whole number, or 0, is 30.
  static int DayCount(const QString& text);
  // The codes 0..100 that stand in the ";"-list, in code order.
  static std::vector<int> AccountCodes(const QString& edSh);
  static QString LabInfo(TDateTime m0, TDateTime m1, TDateTime s);

  // The general report of N days before today.
  void BuildSummary(int days);
  // The goods of a code list, over the dates of the last general report.
  void BuildDetail(const QString& codes);
  // The six half-month dates not later than today.
  static std::array<QDate, 7> DynamicsDates(const QDate& today);
  // The stock dynamics on the accounts (","-joined in the query), of one
  // producer or of all ("(все)").
  void BuildDynamics(const std::vector<int>& accounts, const QString& producer);
  // The first settings line that lists the group; empty when none does.
  QString ProducerOfGroup(int group) const;
  static Shade CellShade(const TRecDynamOst& r, int ind);
  // The turnover table rebuilt for [b, e) (a bound of 0 is open).
  bool PrepareTurnover(TDateTime b, TDateTime e, bool withOpening);

  // The plan cells: column 4 of the line rows.
  bool Editable(int row, int col) const { return col == 4 && row >= 1 && row <= int(Lines.size()); }
  // A typed plan stored at once under the line's name (not a number: 0).
  // False when the store failed (`error`); the cell then shows the stored
  // plan again.
  bool SetPlan(int row, const QString& text, QString& error);
  // The account list kept in the database.
  static QString StoredAccounts();
  static bool StoreAccounts(const QString& edSh, QString& error);

 private:
  std::vector<double> plans_;
  void summaryRow(int row, const QString& name, double sale, double ost, double plan, double prh);
};

}  // namespace lmw::reports
