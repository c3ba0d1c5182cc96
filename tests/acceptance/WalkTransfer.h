#pragma once
// A transfer between two accounts and the stock check of the service menu,
// through their windows.
#include <QString>

namespace lmw::shell {
class TMainF;
}

namespace lmw::test {

class Walk;

// Документы › Внутренние накладные и акты переоценки: a new transfer from
// the default account to `to` (picked in the accounts list) of `qty` of the
// goods, saved and posted. Gives the posted flag's text.
QString Transfer(Walk& walk, shell::TMainF& m, const QString& to, const QString& goods, const QString& qty);
// Сервис › Проверка и восстановление текущих остатков, run; gives its
// protocol.
QString StockCheck(Walk& walk, shell::TMainF& m);

}  // namespace lmw::test
