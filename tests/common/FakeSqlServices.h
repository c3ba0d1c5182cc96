#pragma once
// Stands in for the data module in tests: records what the windows ask of
// it and answers from what the test put in.
#include <QHash>
#include <QStringList>
#include <vector>

#include "common/logs/FormLog.h"
#include "db/SqlServices.h"

namespace lmw::test {

// Stands in for the data module: records what the windows ask of it.
class FakeSql : public SqlServices {
 public:
  void InsertFLog(const TLog& rec) override { flog.push_back(rec); }
  void InsertFMenuLog(const QString& n, const QString& c) override { menu << n + QLatin1Char('|') + c; }
  int BlockName(const QString& n, const QString& info) override {
    blocked << n + QLatin1Char('|') + info;
    return blockResult;
  }
  void UnBlockName() override { ++unblocked; }
  void UnBlockName(const QString& name) override {
    ++unblocked;
    unblockedNames.push_back(name);
  }
  void StartR11() override { ++r11; }
  int OptIniReadInteger(const QString& sec, const QString& id, int def) override {
    return options.value(sec + QLatin1Char('/') + id, def);
  }
  void OptIniWriteInteger(const QString& sec, const QString& id, int val) override {
    options[sec + QLatin1Char('/') + id] = val;
  }
  void CommitR11() override { --r11; }
  std::vector<FindNklRow> SelectRepNklForFind(int, TDateTime, TDateTime, int) override { return nkl; }
  std::vector<FindDocRow> SelectRepPrhForFind() override { return prh; }
  std::vector<FindDocRow> SelectRepRePrForFind() override { return {}; }
  std::vector<FindDocRow> SelectRepVnkForFind() override { return {}; }

  std::vector<TLog> flog;
  QStringList menu, blocked;
  int blockResult = 1, unblocked = 0, r11 = 0;
  std::vector<QString> unblockedNames;
  QHash<QString, int> options;
  std::vector<FindNklRow> nkl;
  std::vector<FindDocRow> prh;
};

// Installs a fake for the lifetime of the object, in SQL mode.
struct ScopedFakeSql {
  ScopedFakeSql() { setSqlServices(&sql); }
  ~ScopedFakeSql() { setSqlServices(nullptr); }
  FakeSql sql;
};

}  // namespace lmw::test
