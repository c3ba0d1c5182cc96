#pragma once
// What the firm owes each supplier set against the purchase value of the
// goods held from it, over the whole database: report 1 by supplier (stock
// attributed by goods model), report 2 by the user's lines of supplier
// codes and goods groups ("pst_ost.txt"). Read from the SQL database only.
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

#include "reports/framework/RepGrid.h"

namespace lmw::reports {

// A supplier's or group's or line's sums (SumDolg: minus the debt until a
// report turns it round).
struct TRecOstPrh {
  int32_t Kod = 0;
  double SumDolg = 0, SumOst = 0;
  double BayOst() const { return SumOst - SumDolg > 0 ? SumOst - SumDolg : 0; }
};

class TRepPstOst {
 public:
  // The settings file "pst_ost.txt" of the COMMON folder: one report-2
  // line a text line ("name=codes=groups"), plain Windows-1251; an older
  // rich-text file is read as its text lines; a missing one is empty.
  static QString SettingsPath();
  static QStringList LoadSettings();
  static void SaveSettings(const QStringList& lines);  // throws std::runtime_error
  // The text lines of a rich-text document.
  static QStringList RichTextLines(const QByteArray& rtf);

  // What the database gives (filled by the storage's passes).
  std::map<int32_t, TRecOstPrh> Suppliers;  // by code
  std::map<int32_t, int32_t> ModelSupplier;  // goods model -> supplier
  struct StockRow {
    int32_t model = 0, group = 0;
    double kol = 0, zc = 0;
  };
  std::vector<StockRow> Stock;
  std::function<void(int percent)> progress;

  // The five debt steps' sums as the queries give them.
  void AddReceipts(int32_t kod, double sum);
  void AddRevaluations(int32_t kod, double sum);
  void AddSales(int32_t kod, double sum);
  void AddOpening(int32_t kod, double sum);
  void AddMoney(int32_t payer, int32_t payee, double sum);

  // Report 1 and report 2 into their grids (false: refused in this storage
  // mode).
  bool BuildBySuppliers(RepGrid& g);
  bool BuildBySettings(const QStringList& lines, RepGrid& g);
  // The grids from the sums already read.
  void FillBySuppliers(RepGrid& g) const;
  void FillBySettings(const QStringList& lines, RepGrid& g) const;

  static QString SumText(double x, bool zeroAsNought);
  static QString PercentText(double paid, double stock);
};

}  // namespace lmw::reports
