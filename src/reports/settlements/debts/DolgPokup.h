#pragma once
// "Долги покупателей": buyer by buyer, the opening debt and the credit term,
// then the period's unsettled invoices and payments with the days overdue,
// the payments and returns against each and the running debt. The store's
// files only. QtCore.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"
#include "reports/settlements/debts/PurchRows.h"

namespace lmw {
class KlCondOnce;
}

namespace lmw::reports {

class TDolgPokup {
 public:
  // Conditions as the window hands them.
  DocTypeSet SetTD;
  int32_t OrgObj = 1000, MgObj = 1000;
  QString MgText = QStringLiteral("(все)");
  int RGValRub = 0;  // 0 roubles, 1 currency
  QString ComponentName = QStringLiteral("FormRepDolgPokup");

  // The run.
  TDateTime datb = 0, date = 0;
  int32_t SelOrg = 1000, SelMCode = 1000;
  PurchRows StGRep;
  std::vector<double> Dolg;  // the opening debt by client code
  QString PrintFN;
  QStringList MemoPrint;
  std::function<void(int stage, int percent)> progress;

  // False when the storage refused (the database keeps no such files).
  bool Work();
  void WorkFile();
  void Print();
  double OpeningOf(int32_t kod) const;

 private:
  void readPeriod();
  // The opening balances of the buyers that pass the run's client condition.
  void readOpening(const KlCondOnce& passes);
};

// The last day of the shared period set to tomorrow (the window does so
// when it is created, so that today's documents fall inside).
void SetPeriodEndTomorrow();

}  // namespace lmw::reports
