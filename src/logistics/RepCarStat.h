#pragma once
// "Статистика по экспедиторам": per forwarder (the invoice's car) or per
// picker (its first stage) the invoices, lines, boxes and sale sum of a
// period, with a fixed norm of expenses against each sum.
#include <QString>
#include <QStringList>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/reports/RepItogList.h"

namespace lmw {

struct CarStatFilter {
  TDateTime from = 0, to = 0;  // to excluded
  bool pickers = false;        // "статистика по наборщикам"
  bool transfers = false;      // internal transfers of the pickers (database, Varnet)
  // The account and client conditions of the report base.
  int32_t kl = -1;
  QString klSet;
};

class TRepCarStat {
 public:
  // The rows, sorted by name (byte order, equal names kept).
  static std::vector<TRecCarStat> Run(const CarStatFilter& f);
  // "Норма расходов": "," or "." as the decimal separator; 0 when none.
  static double Norm(const QString& text);
  static QStringList Text(const std::vector<TRecCarStat>& rows, const CarStatFilter& f, double norm, TDateTime start,
                          const QStringList& conditions);
  // The grid, the title row first and the totals row last.
  static std::vector<QStringList> Grid(const std::vector<TRecCarStat>& rows, bool pickers, double norm);
};

}  // namespace lmw
