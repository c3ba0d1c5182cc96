/*
 * Declares the file-backed and the database-backed implementation of CommonStorage. Neither class
 * has data members, so what they work on comes from the globals, the arguments and the services
 * they call. commonStorage() keeps one static object of each and picks between them by
 * globals().FlagSQL on every call.
 */
#pragma once
// The two sides of the storage, for this folder's own files only: each
// method is written beside the code it serves.
#include "common/CommonStorage.h"

namespace lmw {

// resetDayCounter takes no lock here, so its caller must hold the store's write lock;
// resetDayCounterLocked takes that lock and then calls it.
class FileCommonStorage final : public CommonStorage {
 public:
  void appendFormLog(const TLog& r) override;
  void appendMenuLog(const QString& name, const QString& caption) override;
  int blockWindow(const QString& name) override;
  void unBlockWindow(const QString& name, int handle) override;
  void resetDayCounter(int index) override;
  void resetDayCounterLocked(int index) override;
  void insertWarn(const TWarn& w, QIODevice& fwarn) override;
  bool hasDocumentFiles() const override;
  bool checksWorkTime() const override;
  bool readWindowSize(const QString& section, int& w, int& h) override;
  void writeWindowSize(const QString& section, int w, int h) override;
  void findDocs(const DocFindQuery& q, const std::function<bool(const FoundDoc&)>& take) override;
};

// findDocs passes the document kinds it does not query to a temporary FileCommonStorage, which
// works because that class keeps no state.
class SqlCommonStorage final : public CommonStorage {
 public:
  void appendFormLog(const TLog& r) override;
  void appendMenuLog(const QString& name, const QString& caption) override;
  int blockWindow(const QString& name) override;
  void unBlockWindow(const QString& name, int handle) override;
  void resetDayCounter(int index) override;
  void resetDayCounterLocked(int index) override;
  void insertWarn(const TWarn& w, QIODevice& fwarn) override;
  bool hasDocumentFiles() const override;
  bool checksWorkTime() const override;
  bool readWindowSize(const QString& section, int& w, int& h) override;
  void writeWindowSize(const QString& section, int w, int h) override;
  void findDocs(const DocFindQuery& q, const std::function<bool(const FoundDoc&)>& take) override;
};

}  // namespace lmw
