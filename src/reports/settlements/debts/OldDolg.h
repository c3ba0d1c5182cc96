#pragma once
// "Просроченная задолженность покупателей": for one month, for each buyer of
// the chosen client group and each day, the balance of settlements at the
// end of the day less the sales invoices still within the buyer's credit
// term. The store's files only. QtCore.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"

namespace lmw::reports {

struct TDolgM {
  QString Name;  // the first 10 characters of the name: the sort key
  int32_t Kod = 0;
  std::array<double, 31> Sum{};    // the balance at the end of day d (d - 1)
  std::array<double, 31> SumRD{};  // invoices within the credit term on day d
  int32_t DayOnCred = 0;
  double SumIt = 0;  // 0: not printed
};

class TOldDolg {
 public:
  // Conditions as the window hands them.
  QDate DTPic;  // the month (day 1)
  QString EdDay = QStringLiteral("0"), EdDayAdd = QStringLiteral("0");
  QString ComponentName = QStringLiteral("FormRepOldDolg");

  // The run.
  std::vector<TDolgM> Dolg;
  TDateTime datb = 0, date = 0;
  int32_t DefCred = 0, DefCredAdd = 0, MaxDay = 0;
  QString PrintFN;
  QStringList MemoPrint;
  std::function<void(int stage, int percent)> progress;

  // False when the storage refused (the database keeps no such files).
  bool Work();
  void WorkFile();
  void AddSum(int32_t code, double amount, TDateTime x);
  void AddRD(int32_t code, double amount, TDateTime x);
  void Print();
  // The overdue debt of an entry on day d (1-based).
  double Overdue(const TDolgM& e, int d) const { return e.Sum[size_t(d - 1)] - e.SumRD[size_t(d - 1)]; }
  // "MMMM yyyy года" of the month.
  static QString MonthText(const QDate& d);
  // By name in the order of the exchange sort of the names' bytes (equal
  // names as the exchanges leave them), and its steps, for the tests.
  static void SortByName(std::vector<TDolgM>& d);
  static int64_t LastSortTests();

 private:
  std::vector<int32_t> slot_;  // the table's entry of each code
};

}  // namespace lmw::reports
