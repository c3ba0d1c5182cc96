/*
 * Declares the file side and the SQL side that repStorage() chooses between by FlagSQL, so callers
 * work through RepStorage without asking for the mode. Neither class has fields of its own, and a
 * new pure virtual in the base has to be overridden in both.
 */
#pragma once
// The two sides of the report framework's storage. Each method sits in the
// file of its topic (RepOptions.cpp, RunLog.cpp, ...).
#include "reports/framework/RepStorage.h"

namespace lmw::reports {

class FileRepStorage final : public RepStorage {
 public:
  void LoadOptions(const QString& sec, std::vector<RepOptionValue>& values) override;
  void SaveOptions(const QString& sec, const std::vector<RepOptionValue>& values) override;
  int LoadInt(const QString& sec, const QString& key, int def) override;
  void SaveInt(const QString& sec, const QString& key, int value) override;
  void WriteRunLog(const TLogRep& rec) override;
  bool ReportsReadDatabase() const override;
  bool ChoosesCounterpartyInTree() const override;
  void RunSide(RepTwin file, RepTwin sql) override;
};

// Not everything here reaches the database: in cloud mode the control values use the options file,
// and RunSide runs the file twin while RepSQLMode is off.
class SqlRepStorage final : public RepStorage {
 public:
  void LoadOptions(const QString& sec, std::vector<RepOptionValue>& values) override;
  void SaveOptions(const QString& sec, const std::vector<RepOptionValue>& values) override;
  int LoadInt(const QString& sec, const QString& key, int def) override;
  void SaveInt(const QString& sec, const QString& key, int value) override;
  void WriteRunLog(const TLogRep& rec) override;
  bool ReportsReadDatabase() const override;
  bool ChoosesCounterpartyInTree() const override;
  void RunSide(RepTwin file, RepTwin sql) override;
};

}  // namespace lmw::reports
