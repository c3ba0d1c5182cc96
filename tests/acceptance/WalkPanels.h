#pragma once
// Аналитика › 2.14 Панель управления продажами (3), the item of the "Tarin"
// configuration, built for today: the goods sales section's title row of
// the day's cluster (its period-2 sum) and the names of its green rows;
// empty when no window opened.
#include <QString>
#include <QStringList>

namespace lmw::shell {
class TMainF;
}

namespace lmw::test {

class Walk;
QString DashBoard3DaySale(Walk& walk, shell::TMainF& m, QStringList* green = nullptr);

}  // namespace lmw::test
