/*
 * Gives the sales reports one interface over two kinds of storage, the data folder's files and the
 * SQL database. salesRepStorage picks the side by the global mode flag. Typed figures and texts
 * live only in the database: the file side reads them as blank and refuses to store them.
 */
#include "reports/sales/SalesRepStorage.h"

#include "base/Globals.h"
#include "db/dm/Options.h"
// ---- The stock and sales structures ----
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "reports/framework/RepConditions.h"

namespace lmw::reports {

namespace {

using File = SalesRepStorageSide<StoreSide::File>;
using Sql = SalesRepStorageSide<StoreSide::Sql>;

const QString& sqlOnly() {
  static const QString text = QStringLiteral("Отчет строится только в режиме SQL.");
  return text;
}

// Success is judged by the error counter: 3 before and 3 after is success, 4 after is a failure
// whose text goes into error. On success error is left untouched.
bool stored(const TDataModCore& dm, int before, QString& error) {
  if (dm.errorCount() == before) return true;
  error = dm.lastError();
  return false;
}

}  // namespace

// ---- The data folder's files: the stock and sales structures ----
template <>
bool File::ReadsDataFolder() const {
  return true;
}
// Reading gives 0 without an error; only storing reports that SQL mode is needed.
template <>
double File::TypedFigure(int32_t, const QString&) {
  return 0;
}
template <>
bool File::StoreTypedFigure(int32_t, const QString&, double, QString& error) {
  error = sqlOnly();
  return false;
}
template <>
QString File::TypedText(int32_t, const QString&) {
  return {};
}
template <>
bool File::StoreTypedText(int32_t, const QString&, const QString&, QString& error) {
  error = sqlOnly();
  return false;
}

// ---- The database: the stock and sales structures ----
template <>
bool Sql::ReadsDataFolder() const {
  // The user is told here, so asking has a visible effect in SQL mode.
  ShowMessCode(300);
  return false;
}
template <>
double Sql::TypedFigure(int32_t kind, const QString& key) {
  return DataModOptions().SelectInfoValFloat(kind, key);
}
template <>
bool Sql::StoreTypedFigure(int32_t kind, const QString& key, double value, QString& error) {
  TDmOptions& dm = DataModOptions();
  // Must be read before the update, or a new error could not be told from old ones.
  const int before = dm.errorCount();
  dm.UpdateInfoValFloat(kind, key, value);
  return stored(dm, before, error);
}
template <>
QString Sql::TypedText(int32_t kind, const QString& key) {
  return DataModOptions().SelectInfoValString(kind, key);
}
template <>
bool Sql::StoreTypedText(int32_t kind, const QString& key, const QString& value, QString& error) {
  TDmOptions& dm = DataModOptions();
  const int before = dm.errorCount();
  dm.UpdateInfoVal(kind, key, value);
  return stored(dm, before, error);
}

void WarnDatabaseOnly() {
  ShowMessage({QStringLiteral("Внимание !"), QStringLiteral("Отчет строится только в режиме SQL."), MsgIcon::Warning});
}

// The flag is read on each call, so a reference kept across a mode change would still point to the
// old side. Both objects are static and not the caller's to delete.
SalesRepStorage& salesRepStorage() {
  static File fileOne;
  static Sql sqlOne;
  return globals().FlagSQL ? static_cast<SalesRepStorage&>(sqlOne) : fileOne;
}

}  // namespace lmw::reports
