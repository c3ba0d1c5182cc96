#pragma once
// Аналитика › 2.3 Структура продаж 2D › 2.3.1 Группа товаров - группа
// покупателей over today: the sum of the buyer group's block in each goods
// group row and in the total row ("name=sum" per row).
#include <QString>
#include <QStringList>

namespace lmw::shell {
class TMainF;
}

namespace lmw::test {

class Walk;
QStringList CubeGroupsByBuyerGroups(Walk& walk, shell::TMainF& m, const QString& buyerGroup);

}  // namespace lmw::test
