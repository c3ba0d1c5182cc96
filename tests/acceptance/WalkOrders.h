#pragma once
// The walk's step of the retail-chain orders: a chain's order workbook
// taken by "Автоматическое оформление заказов 9x7" into a posted invoice.
#include <QString>

namespace lmw::shell {
class TMainF;
}

namespace lmw::test {

class Walk;

// The watcher opened from its menu item, the workbook's folder added, the
// shop mapped to the buyer's code, one cycle run by "Проверить немедленно";
// the journal's rows (number, client, sum) as the grid shows them.
QStringList OrderWorkbookToInvoice(Walk& walk, shell::TMainF& m, const QString& folder, const QString& shop,
                                   int buyer);

// "Автоматическое оформление заказов за день" opened from its menu item and
// run by "Обработать все", then "Пакетная печать документов" run by
// "Печать" over the current month: the first line of each progress box.
QStringList OrderBatchesFromMenu(Walk& walk, shell::TMainF& m);

}  // namespace lmw::test
