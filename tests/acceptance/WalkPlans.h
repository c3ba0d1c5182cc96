#pragma once
// The plan steps of the main road, each done through its window.
#include <QString>
#include <QStringList>

namespace lmw::shell {
class TMainF;
}

namespace lmw::test {

class Walk;

// Управление › Журнал планирования продаж N 1 › изменение и сохранение: a
// plan of the month for every manager, goods group and buyer typed in the
// editor (1000 at purchase prices, 20 % markup), the sales refreshed, the
// plan saved, the journal closed; gives the grid's rows, cells joined by "|".
QStringList SalesPlanJournal(Walk& walk, shell::TMainF& m);
// Управление › План/факт продаж по каналам сбыта: the month's plan typed and
// saved, the sales refreshed; gives the last day's row, cells joined by "|".
QString PlanFaktOfSales(Walk& walk, shell::TMainF& m, const QString& plan);

}  // namespace lmw::test
