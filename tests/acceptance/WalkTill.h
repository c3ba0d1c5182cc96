#pragma once
// The till of the shop: a cash sale whose receipt the fiscal register closes.
#include <QString>
#include <QStringList>
#include <vector>

namespace lmw::shell {
class TMainF;
}

namespace lmw::test {

class Walk;

// What the technician sets up before the till's first start: the register
// emulator instead of a driver, with its journal in the work folder (the
// settings window does not offer it). Gives the journal's file.
QString SetUpRegisterEmulator(Walk& walk);

struct TillLine {
  QString name;  // typed into the goods list
  QString qty;
};
// Конфигурация программы (2): the cash-sale invoice; Конфигурация
// программы › ККМ: the register model; then Документы › Расходные накладные:
// a new cash sale of the goods, saved and posted, its receipt closed on the
// register with the money typed. Gives the register journal's documents, one
// receipt's lines: "name|qty|price|sum" for every item, then "total|sum",
// "cash|money" and "change|sum".
QStringList Till(Walk& walk, shell::TMainF& m, const std::vector<TillLine>& lines, const QString& money);

// What the technician sets up for the shop's till: it prints each sale's
// receipt on the register and takes the money without the payment dialog.
void SetUpShopTill(Walk& walk);
// Редактирование › Характеристики товаров › штрих-коды: "Создать штрих-код"
// on the goods' row, saved. Gives the barcode the list shows.
QString MakeBarCode(Walk& walk, shell::TMainF& m, const QString& goods);

struct ShopLine {
  QString typed;  // what the cashier types or scans into "Код товара"
  QString qty;    // typed into "Количество" afterwards; empty: one
};
struct ShopSale {
  QStringList lines;  // the till's lines: name|quantity|price|sum
  QString total;      // "Сумма" before the checkout
  QString done;       // the totals line of the checkout
};
// The shop till as its command-line key opens it: the lines typed, the
// money typed, F9; then the till closed, which ends the program. Call
// before Walk::run with the key, whose window it handles.
void ShopTill(Walk& walk, const std::vector<ShopLine>& lines, const QString& money, ShopSale& out);
// The register journal's sale receipts: "name|qty|price|sum", then
// "total|sum", "cash|money" and "change|sum" for each.
QStringList RegisterReceipts(Walk& walk);

}  // namespace lmw::test
