#pragma once
// Where the delivery steps of the sales invoices are read and written: the
// store's invoice files or the database. Both sides are in NStep.cpp.
#include <QString>
#include <vector>

#include "base/DateTime.h"

namespace lmw {

class TRecNCar;

class LogisticsStorage {
 public:
  virtual ~LogisticsStorage() = default;
  // The invoices dated from..to (to excluded), unsorted.
  virtual void loadSteps(TDateTime from, TDateTime to, std::vector<TRecNCar>& rows) = 0;
  // The fields of the shown row stored in its invoice.
  virtual void saveStep(const TRecNCar& row, const QString& field1, const QString& field2) = 0;
};

LogisticsStorage& logisticsStorage();

}  // namespace lmw
