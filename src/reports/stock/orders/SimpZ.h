#pragma once
// The order for a supplier from stock and sales: the supplier's stock on
// one account and the sales of a period, the expected sales of one order
// period (day, week, decade, month) raised to whole packs; quantities and
// prices corrected in the grid, and the order print. Reads the data folder
// only. QtCore.
#include <QString>
#include <QStringList>
#include <bitset>
#include <functional>
#include <memory>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/reports/stock/StockNowRows.h"

namespace lmw::reports {

class TRepSimpZ {
 public:
  QString ComponentName = QStringLiteral("FormSimpZ");
  int32_t Sh = -1, Kl = -1;
  int32_t SortCode = 0;
  TDateTime DatB = 0, DatE = 0;  // first day included, end day not
  int32_t TimeIndex = 1;         // "день", "неделя", "декада", "месяц"
  bool MP = false;               // "Количество в МП"
  bool Cen = true;               // "Цены и суммы"
  std::bitset<208> SetSelGr;
  QString SelName;
  TDateTime DatToday = 0;
  // The last run had a sales period of no days: nothing was ordered.
  bool ZeroPeriod = false;

  std::vector<std::unique_ptr<TRecSimpZ>> StGRep;
  QString PrintFN, PrintFN2 = QStringLiteral("zak17dop.txt");
  QStringList MemoPrint, MemoPrint2;
  std::function<void(int stage, int percent)> progress;
  std::function<void(bool)> video;

  static int32_t PeriodDays(int timeIndex);
  // Whole units of the expected sales raised to whole packs (a negative
  // quantity is not raised).
  static double OrderKol(double saleKol, int32_t days, int32_t period, int32_t mip);
  void Work();
  void SortRows();
  static QStringList Headers();
  QString Cell(int acol, int index) const;
  void InGrid(int acol, int index, const QString& st);
  void Print();
  void Print2();

 private:
  QString klText() const;
  bool passes(int32_t pst, int s, const QString& name) const;
};

}  // namespace lmw::reports
