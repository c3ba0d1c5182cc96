#pragma once
// The two sides of the storage, for this folder's own files only: each
// method is written beside the code it serves.
#include "logistics/LogisticsStorage.h"

namespace lmw {

class FileLogisticsStorage final : public LogisticsStorage {
 public:
  void loadSteps(const StepFilter& f, std::vector<TRecNCar>& rows) override;
  bool saveStep(TRecNCar& row, const QString& field1, const QString& field2) override;
  int saveSteps(std::vector<TRecNCar*>& rows, const QString& field1, const QString& field2) override;
};

class SqlLogisticsStorage final : public LogisticsStorage {
 public:
  void loadSteps(const StepFilter& f, std::vector<TRecNCar>& rows) override;
  bool saveStep(TRecNCar& row, const QString& field1, const QString& field2) override;
  int saveSteps(std::vector<TRecNCar*>& rows, const QString& field1, const QString& field2) override;
};

}  // namespace lmw
