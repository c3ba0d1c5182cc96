#pragma once
// The sales book of the month: switched on in the configuration the key
// "MASTER" opens, then run from its menu item.
#include <QString>

namespace lmw::shell {
class TMainF;
}

namespace lmw::test {

class Walk;

// Настройка › Конфигурация программы (2): "Книги покупок и продаж" ticked
// and saved (the menu shows the books at once); then Отчеты › Отчеты по
// первичным документам › Книга продаж over the month so far. Gives its
// printed text.
QString SalesBookOfTheMonth(Walk& walk, shell::TMainF& m);

}  // namespace lmw::test
