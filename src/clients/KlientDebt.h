#pragma once
// A client's debt at a date, walked over its whole history: the opening
// balance, receipts from it, sales invoices to it, its revaluation acts and
// the money operations with it. The file variant reads the store's record
// files, the SQL variant the report queries.
#include <QString>
#include <cstdint>
#include <functional>

#include "base/dates/DateTime.h"
#include "clients/InitOst.h"

namespace lmw {

struct TDolgResult {
  double Dolg = 0;         // positive: the client owes the firm
  double SumLastDoc = 0;   // the last "MaxDoc" invoices
  int32_t CountLastDoc = 0;
  double SumLastDays = 0;  // positive invoices of the last "MaxDays" days
  double OldDolg = 0;      // the debt past the credit days
  int32_t OldNom = 0;      // the oldest invoice not fully paid
  TDateTime OldDat = 0;
  int32_t DayCred = 0;
  // SQL variant: a query that failed; the sums then miss what it would
  // have read, and a credit check must not trust them.
  bool Failed = false;
  QString Error;
};

// The progress window of the long calculations (percent 0..100, then hide);
// the window layer installs it, without it nothing is shown.
struct KlProgressUi {
  std::function<void(int percent)> set;
  std::function<void()> hide;
};
void setKlProgressUi(KlProgressUi ui);
// Shows the progress for a scope and hides it on every way out.
class KlProgress {
 public:
  KlProgress();
  ~KlProgress();
  KlProgress(const KlProgress&) = delete;
  KlProgress& operator=(const KlProgress&) = delete;
  void set(int percent);
  // Position pos of max within stage (1-based) of stages.
  void set(int pos, int max, int stage, int stages);
};


TDolgResult CalcDolgKlFile(int32_t Kod, TDateTime Dat, bool Lock);
TDolgResult CalcDolgKlSQL(int32_t Kod, TDateTime Dat);
// The SQL variant in SQL mode with the switch of SQL calculations on, else
// the file variant.
TDolgResult CalcDolgKl(int32_t Kod, TDateTime Dat, bool Lock);

// The switch of SQL calculations: on after start unless the database is
// virtual; the windows' "Режим SQL" and "Обычный режим" turn it.
bool SqlCalcOn();
void SetSqlCalc(bool on);

// For display: the total debt and the overdue part.
double DolgKl(int32_t Kod, bool Lock, TDateTime Dat);
double OldDolgKl(int32_t Kod, TDateTime Dat);
// SQL mode: the stored overdue sum is above 1 (the stored debt table keeps
// no date to count overdue days from). File mode: false.
bool TestOldDolgKl(int32_t Kod);

}  // namespace lmw
