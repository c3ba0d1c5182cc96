#pragma once
// What the report framework keeps differently in the two storage modes: the
// report windows' options and sizes, the journal of report runs, where the
// reports read their data, and how a counterparty is chosen. The file side
// works over the store's files, the SQL side over the data module;
// repStorage() gives the one of the mode the configuration chose.
#include <QString>
#include <vector>

#include "base/StoreSide.h"

namespace lmw {
struct TLogRep;
}

namespace lmw::reports {

struct RepOptionValue;

// The twin a report hands its storage for the length of one call.
using RepTwin = StoreTwin;

class RepStorage {
 public:
  virtual ~RepStorage() = default;

  // The controls' values of a window's options section.
  virtual void LoadOptions(const QString& sec, std::vector<RepOptionValue>& values) = 0;
  virtual void SaveOptions(const QString& sec, const std::vector<RepOptionValue>& values) = 0;
  // Single integers of the section (sizes, combo indexes).
  virtual int LoadInt(const QString& sec, const QString& key, int def) = 0;
  virtual void SaveInt(const QString& sec, const QString& key, int value) = 0;

  // Appends a record to the journal of report runs.
  virtual void WriteRunLog(const TLogRep& rec) = 0;

  // Whether the reports that can read the database do (the report mode of
  // the settings, in SQL mode).
  virtual bool ReportsReadDatabase() const = 0;
  // A report's counterparty may be chosen in the directory's tree.
  virtual bool ChoosesCounterpartyInTree() const = 0;

  // A report computed by two twins, one over the store's files and one over
  // the database, runs the twin of where the reports read their data.
  virtual void RunSide(RepTwin file, RepTwin sql) = 0;
  template <class File, class Sql>
  void RunTwin(File&& file, Sql&& sql) {
    RunSide(RepTwin(file), RepTwin(sql));
  }
};

// The storage of the mode in force (picked at each call: the configuration,
// or a test, sets the mode).
RepStorage& repStorage();

}  // namespace lmw::reports
