/*
 * Declares the two implementations of ShellStorage, one for file mode and one for SQL mode.
 * shellStorage() holds one object of each and returns the one matching globals().FlagSQL, so
 * callers work through the base class and need not include this header. The two override lists
 * mirror each other: a method added to the interface as pure virtual must be declared in both
 * classes, or shellStorage() no longer compiles.
 */
#pragma once
// The two sides of the shell's storage. Each method sits in the file of its
// topic (DopNumbers.cpp, Rights.cpp, ...) beside the code it uses.
#include "shell/ShellStorage.h"

namespace lmw::shell {

// The side in force while globals().FlagSQL is false. It has no data members, so the shared object
// itself carries no state from one call to the next.
class FileShellStorage final : public ShellStorage {
 public:
  std::pair<int32_t, int32_t> ReadDopNumbers() override;
  void SaveDopNumbers(int32_t first, int32_t second) override;
  void LoadNamedList(const NamedListDef& d) override;
  std::array<uint8_t, 201> ReadUserRGT(int32_t Kod, int32_t Gr) override;
  void WriteUserRGT(int32_t Kod, const std::array<uint8_t, 201>& flags) override;
  std::array<uint8_t, 169> ReadUserRTime(int32_t Kod, int32_t Gr) override;
  void WriteUserRTime(int32_t Kod, const std::array<uint8_t, 169>& flags) override;
  void ApplyOperGroupRights() override;
  bool AppendReason(const TReason& rec) override;
  // InspRows, like the row types of the logs below, is only forward-declared here; code that
  // defines or calls these methods needs the full types.
  InspRows ReadReasons(const InspFilter& f) override;
  void ReadKurs() override;
  void SaveKurs(double usd, double eur, double uah) override;
  std::vector<TWarn> WarnRows(TDateTime b, TDateTime e, JournalRows<TWarn>& res) override;
  std::vector<TLog> LogRows(TDateTime b, TDateTime e, const std::function<void(qint64, qint64)>& progress, JournalRows<TLog>& res) override;
  std::vector<TLogRep> LogRepRows(TDateTime b, TDateTime e, const std::function<void(qint64, qint64)>& progress, JournalRows<TLogRep>& res) override;
  bool LogReadsRecordByRecord() const override;
  bool PurgesLogs() const override;
  bool SwitchesToBaseCopy() const override;
  bool KeepsDatabase() const override;
  QString StoreSizeWarning() override;
  bool SendsDiscountLogs() const override;
};

// The side in force while globals().FlagSQL is true. It too has no data members, so a switch of
// mode between two calls leaves nothing in the object to reset.
class SqlShellStorage final : public ShellStorage {
 public:
  std::pair<int32_t, int32_t> ReadDopNumbers() override;
  void SaveDopNumbers(int32_t first, int32_t second) override;
  void LoadNamedList(const NamedListDef& d) override;
  std::array<uint8_t, 201> ReadUserRGT(int32_t Kod, int32_t Gr) override;
  void WriteUserRGT(int32_t Kod, const std::array<uint8_t, 201>& flags) override;
  std::array<uint8_t, 169> ReadUserRTime(int32_t Kod, int32_t Gr) override;
  void WriteUserRTime(int32_t Kod, const std::array<uint8_t, 169>& flags) override;
  void ApplyOperGroupRights() override;
  bool AppendReason(const TReason& rec) override;
  InspRows ReadReasons(const InspFilter& f) override;
  void ReadKurs() override;
  void SaveKurs(double usd, double eur, double uah) override;
  std::vector<TWarn> WarnRows(TDateTime b, TDateTime e, JournalRows<TWarn>& res) override;
  std::vector<TLog> LogRows(TDateTime b, TDateTime e, const std::function<void(qint64, qint64)>& progress, JournalRows<TLog>& res) override;
  std::vector<TLogRep> LogRepRows(TDateTime b, TDateTime e, const std::function<void(qint64, qint64)>& progress, JournalRows<TLogRep>& res) override;
  bool LogReadsRecordByRecord() const override;
  bool PurgesLogs() const override;
  bool SwitchesToBaseCopy() const override;
  bool KeepsDatabase() const override;
  QString StoreSizeWarning() override;
  bool SendsDiscountLogs() const override;
};

}  // namespace lmw::shell
