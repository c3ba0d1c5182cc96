#pragma once
// Per-client rights: the table tab_ur (code_user, code_kl) of the local
// database file "DopInfKl.db" in the COMMON folder. A row lets an operator
// work with the counterparties of a client group while per-client rights
// are on. The file is opened for each use.
#include <QList>
#include <QString>
#include <cstdint>

namespace lmw::shell {

// True when the table has a row of operator operKod for codeKl; false when
// it has none, the file or table is missing or the file cannot be read.
bool TabUrHasRow(int32_t codeKl, int32_t operKod);

// One operator as the window lists it: "name [" cut to 22, the code, "]".
struct UserRightKlItem {
  QString text;
  int32_t code = 0;  // the absolute operator code
  bool ticked = false;
};
// Every entry of the operator list, ticked where the group has a row; the
// table (and its index) is made when it is missing.
QList<UserRightKlItem> ReadUserRightKl(int32_t codeKl);
// Replaces the group's rows by the ticked operators, all or nothing; on
// failure the old rows stay and error holds the reason.
bool SaveUserRightKl(int32_t codeKl, const QList<int32_t>& codes, QString& error);

}  // namespace lmw::shell
