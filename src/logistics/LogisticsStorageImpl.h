#pragma once
// The two sides of the storage, for this folder's own files only: each
// method is written beside the code it serves.
#include "logistics/LogisticsStorage.h"

namespace lmw {

class FileLogisticsStorage final : public LogisticsStorage {
 public:
  bool hasDatabase() const override { return false; }
  PickerTotals pickerTotals(TDateTime, TDateTime, int32_t, const QString&) override { return {}; }
  QString pickerGroups(int32_t) override { return {}; }
  void setPickerGroups(int32_t, const QString&) override {}
  QStringList branches() override { return {}; }
  void loadDistr(const QString&, std::vector<TRecKlDistr>&) override {}
  void loadSteps(const StepFilter& f, std::vector<TRecNCar>& rows) override;
  bool saveStep(TRecNCar& row, const QString& field1, const QString& field2) override;
  int saveSteps(std::vector<TRecNCar*>& rows, const QString& field1, const QString& field2) override;
  bool loadDayStat(TDateTime from, TDateTime to, int32_t sh, std::vector<DayStatDoc>& docs) override;
  void loadOrders(const OrderFilter& f, std::vector<TRecNCar>& rows) override;
  void forEachEditCount(TDateTime from, TDateTime to, bool byPickers, const QString& groups,
                        const std::function<void(const TRecEditCount&)>& f) override;
  void forEachLine(const std::vector<const TRecNCar*>& rows,
                   const std::function<void(const TRecNCar&, const Prihod_2&)>& f) override;
};

class SqlLogisticsStorage final : public LogisticsStorage {
 public:
  bool hasDatabase() const override { return true; }
  PickerTotals pickerTotals(TDateTime from, TDateTime to, int32_t picker, const QString& groups) override;
  QString pickerGroups(int32_t picker) override;
  void setPickerGroups(int32_t picker, const QString& groups) override;
  QStringList branches() override;
  void loadDistr(const QString& branch, std::vector<TRecKlDistr>& rows) override;
  void loadSteps(const StepFilter& f, std::vector<TRecNCar>& rows) override;
  bool saveStep(TRecNCar& row, const QString& field1, const QString& field2) override;
  int saveSteps(std::vector<TRecNCar*>& rows, const QString& field1, const QString& field2) override;
  bool loadDayStat(TDateTime from, TDateTime to, int32_t sh, std::vector<DayStatDoc>& docs) override;
  void loadOrders(const OrderFilter& f, std::vector<TRecNCar>& rows) override;
  void forEachEditCount(TDateTime from, TDateTime to, bool byPickers, const QString& groups,
                        const std::function<void(const TRecEditCount&)>& f) override;
  void forEachLine(const std::vector<const TRecNCar*>& rows,
                   const std::function<void(const TRecNCar&, const Prihod_2&)>& f) override;
};

}  // namespace lmw
