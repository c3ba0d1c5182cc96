#pragma once
// The sales history of a handheld package: for every client of the chosen
// groups the five latest invoices of the last six months (history1.zz,
// rows "Dolg") and the goods lines of the latest one (history2.zz, rows
// "Baza" and one empty "Info"), placed in the folder's FDAT. Without groups
// the placeholder history. Input and output errors raise.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/reports/sales/RecSelectSale.h"

namespace lmw::reps {

class TRepHistoryPPC {
 public:
  std::vector<TRecHistPPC> StGRep;  // the run's invoices, latest first
  std::vector<int32_t> ListKl;      // clients in the order first met
  TDateTime StartTime = 0;

  void ExportInPPC(const std::array<int32_t, 25>& groups, const QString& dirName);
  void ExportInPPC(const QString& dirName);
  // The report's run: the history of one group into this workplace's
  // handheld folder; the print file's lines.
  QStringList Work(int32_t code, const QString& component);
  QStringList PrintLines(int32_t code) const;

  // The period: from today less six months to today and a month.
  static TDateTime PeriodBegin();
  static TDateTime PeriodEnd();
  // The history2 line of an invoice's goods line.
  static QString GoodsLine(const TRecHistPPC& r, const Prihod_2& t);
  static QString InvoiceLine(const TRecHistPPC& r);
};

}  // namespace lmw::reps
