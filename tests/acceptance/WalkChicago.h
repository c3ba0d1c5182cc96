#pragma once
// The walk's step of the exchange with ST-Чикаго: the window from its menu
// item, the main road's goods and stock exported to an exchange folder.
#include <QString>

namespace lmw::shell {
class TMainF;
}

namespace lmw::test {

class Walk;

// Opens "Обмен данными с \"ST-Чикаго\"", chooses the account whose name ends
// with `account`, ticks "Товары" and "Остатки товаров" and presses "Загрузить
// в папку обмена" for `folder`; registers.xml as written (empty when the
// window did not open).
QString ChicagoRests(Walk& walk, shell::TMainF& m, const QString& folder, const QString& account);

}  // namespace lmw::test
