#pragma once
// The firm's results from the data folder: the older sales book, the
// profit and loss report, the goods and money stock report and the trade
// report, with the code lists the last three remember in lmw.ini. QtCore.
#include <QString>
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/reports/RepBookPok.h"

namespace lmw::reports {

// A code list: each code followed by ";" (text after the last ";" is
// ignored); a part that is no number reads as bad; codes outside lo..hi drop.
std::set<int> ReadCodeList(const QString& text, int lo, int hi, int bad);
// A list remembered in [Reports] of lmw.ini, or its default.
QString RepListText(const QString& key, const QString& def);
void KeepRepList(const QString& key, const QString& text);

// "Книга продаж" of the additional reports.
class TSaleBookRun {
 public:
  // The types of "НСП 0%", "НСП 4%", "НСП 5%": read by the run, used by no
  // column.
  int Nsp0 = -1, Nsp4 = -1, Nsp5 = -1;
  QString ComponentName = QStringLiteral("FormRepSaleBook");
  std::function<void(int stage, int percent)> progress;

  std::vector<TRepSaleBook> Rows;  // by date, then number text; freed after printing
  QString PrintFN;

  bool Work();
  void AddLine(TRepSaleBook& r, double kol, double czg, double pnds) const;
  void Print();
};

// What the three balance reports share: the period and the print file.
struct BalansRun {
  QString ComponentName;
  std::function<void(int stage, int percent)> progress;
  QString PrintFN;
  bool right31 = true;  // the operator's extra right 31
};

// "Отчет о прибылях и убытках".
class TBalans2 : public BalansRun {
 public:
  TBalans2() { ComponentName = QStringLiteral("FormRepBalans2"); }
  QString Ed01 = QStringLiteral("101;"), Ed04 = QStringLiteral("103;"), Ed06;
  int RGValRub = 0;  // 1: amounts in the currency unit
  double Sales = 0, Cost = 0, Costs = 0, Other = 0;
  bool Work();
  void Print();
};

// "Отчет о товарно-денежных запасах".
class TBalans3 : public BalansRun {
 public:
  TBalans3() { ComponentName = QStringLiteral("FormRepBalans3"); }
  QString Ed01 = QStringLiteral("0;"), Ed04 = QStringLiteral("100;"), Ed06 = QStringLiteral("101;"),
          Ed07 = QStringLiteral("102;");
  bool CBoxDat = false;
  QString DTxt;  // the date of the recalculation, "dd.mm.yy"
  double Goods = 0, Money = 0, Suppliers = 0, Buyers = 0, Rt = 0;
  bool Work();
  void Print();
};

// "Торговый отчет".
class TBalans4 : public BalansRun {
 public:
  TBalans4() { ComponentName = QStringLiteral("FormRepBalans4"); }
  QString Ed010 = QStringLiteral("100;"), Ed021, Ed022 = QStringLiteral("102;"), Ed023 = QStringLiteral("103;"),
          Ed024;
  double Opening = 0, Income = 0, Expense = 0, Pod = 0, Pst = 0, Nak = 0, Ink = 0, Returns = 0;
  // A code in a list: itself, or failing that its group (codes above 255 never).
  static bool Matches(int32_t code, const std::set<int>& set);
  bool Work();
  void Print();
};

}  // namespace lmw::reports
