#pragma once
// The operators of a file-mode store and their goods-group rights carried
// into the database (the SQL work window's "Перенос пользователей").
#include <QStringList>

namespace lmw {
class TDataMod;
}

namespace lmw::shell {

void MoveUsers(TDataMod& dm, QStringList& memo);

}  // namespace lmw::shell
