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

}  // namespace lmw::test
