#pragma once
// The report steps of the main road, each done through the report's window.
#include <QString>

namespace lmw::shell {
class TMainF;
}

namespace lmw::test {

class Walk;

// Отчеты › Отчеты по перемещению товаров › Оборотная ведомость: the period
// of today, the account chosen in the accounts list, "Приход товаров" and
// "Расход товаров" ticked, the sheet run; gives its printed text.
QString Turnover(Walk& walk, shell::TMainF& m, const QString& account);
// … › Оборотно-сальдовая ведомость с ценами: the same, with the sums by
// purchase and by retail prices ticked; gives its printed text.
QString TurnoverWithPrices(Walk& walk, shell::TMainF& m, const QString& account);

// Аналитика › 1.1 Отчеты по оборотам: the period of today, the form that
// comes with the program, the analysis run; gives its printed text.
QString TurnoverAnalysis(Walk& walk, shell::TMainF& m);

}  // namespace lmw::test
