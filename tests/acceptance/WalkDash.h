#pragma once
// Аналитика › 2.10 Панель управления продажами (1), the item of the "Tarin"
// configuration, built for today: the firm's sales of the day ("Итого",
// in roubles) and the grid's cell of it; empty when no window opened.
#include <QString>

namespace lmw::shell {
class TMainF;
}

namespace lmw::test {

class Walk;
QString DashBoardDaySale(Walk& walk, shell::TMainF& m, QString* cell = nullptr);

}  // namespace lmw::test
