#pragma once
// The two sides of the storage, for this folder's own files only: each
// method is written beside the code it serves.
#include "logistics/LogisticsStorage.h"

namespace lmw {

class FileLogisticsStorage final : public LogisticsStorage {
 public:
  void loadSteps(TDateTime from, TDateTime to, std::vector<TRecNCar>& rows) override;
  void saveStep(const TRecNCar& row, const QString& field1, const QString& field2) override;
};

class SqlLogisticsStorage final : public LogisticsStorage {
 public:
  void loadSteps(TDateTime from, TDateTime to, std::vector<TRecNCar>& rows) override;
  void saveStep(const TRecNCar& row, const QString& field1, const QString& field2) override;
};

}  // namespace lmw
