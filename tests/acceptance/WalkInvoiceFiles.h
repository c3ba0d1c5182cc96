#pragma once
// The invoice filled from a file on the main road, done through the windows.
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace lmw::shell {
class TMainF;
}

namespace lmw::test {

class Walk;

// Документы › Расходные накладные: a new invoice to the buyer whose goods
// come from an order workbook (written here with the program's own office
// layer: code, name, quantity per row under a heading) through the goods
// list's "Импорт" › "Ввести из файла Excel (без цен)" and its
// "Параметры заказа"; saved and posted. Gives the document lines as shown.
QStringList InvoiceFromWorkbook(Walk& walk, shell::TMainF& m, const QString& buyerGroup, const QString& buyer,
                                const QString& file, const std::vector<std::pair<int, double>>& order);

}  // namespace lmw::test
