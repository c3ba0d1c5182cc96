#pragma once
// Where the shared services of every window keep what they write: the form
// and menu logs, the window locks, the day numbering counters and the
// warnings of a sales invoice go to the store's files or to the database.
// Each step that differs is a method here; the file side and the database
// side sit next to each other in common's .cpp files.
#include <QString>
#include <functional>

class QIODevice;

namespace lmw {

class TLog;
struct TWarn;
struct FoundDoc;
struct DocFindQuery;

class CommonStorage {
 public:
  virtual ~CommonStorage() = default;
  virtual void appendFormLog(const TLog& r) = 0;
  virtual void appendMenuLog(const QString& name, const QString& caption) = 0;
  // A handle (> 0) when this workstation now holds the window's lock; -1 when
  // another holds it (shown to the operator) or on error.
  virtual int blockWindow(const QString& name) = 0;
  virtual void unBlockWindow(const QString& name, int handle) = 0;
  // Day numbering counter `index` (0..3) set to 1; all four when index < 0.
  virtual void resetDayCounter(int index) = 0;
  // The counter reset by the operator: the files take the store's lock for it.
  virtual void resetDayCounterLocked(int index) = 0;
  virtual void insertWarn(const TWarn& w, QIODevice& fwarn) = 0;
  // The store's document files are there to be read.
  virtual bool hasDocumentFiles() const = 0;
  // The operator's working hours are checked where the files are shared.
  virtual bool checksWorkTime() const = 0;
  // A window's size in the options (database or options.ini of COMMON).
  virtual bool readWindowSize(const QString& section, int& w, int& h) = 0;
  virtual void writeWindowSize(const QString& section, int w, int h) = 0;
  // The headers of one kind of document for the find window.
  virtual void findDocs(const DocFindQuery& q, const std::function<bool(const FoundDoc&)>& take) = 0;
};

// The storage of the configuration in force (asked on each call).
CommonStorage& commonStorage();

}  // namespace lmw
