#include "reports/framework/RepStorage.h"

#include "base/Globals.h"
#include "reports/framework/RepStorageSides.h"

namespace lmw::reports {

RepStorage& repStorage() {
  static FileRepStorage fileOne;
  static SqlRepStorage sqlOne;
  return globals().FlagSQL ? static_cast<RepStorage&>(sqlOne) : fileOne;
}

// The reports' own setting chooses, in SQL mode, whether they query the
// database or walk the store's files.
bool SqlRepStorage::ReportsReadDatabase() const { return globals().RepSQLMode; }
bool FileRepStorage::ReportsReadDatabase() const { return false; }

// The tree of counterparties is a window of the database's directory.
bool SqlRepStorage::ChoosesCounterpartyInTree() const { return true; }
bool FileRepStorage::ChoosesCounterpartyInTree() const { return false; }

void SqlRepStorage::RunSide(RepTwin file, RepTwin sql) { ReportsReadDatabase() ? sql() : file(); }
void FileRepStorage::RunSide(RepTwin file, RepTwin) { file(); }

}  // namespace lmw::reports
