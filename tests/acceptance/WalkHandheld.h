#pragma once
// The walk's step of the handheld orders: a representative's order file
// taken by "Монитор - 1" into a posted invoice.
#include <QString>
#include <QStringList>

namespace lmw::shell {
class TMainF;
}

namespace lmw::test {

class Walk;

// Writes the handheld's order of `kol` of goods `code` for buyer `buyer` in
// `folder`, opens "Монитор - 1" from its menu item, adds the folder, runs
// one cycle by "Проверить немедленно"; the journal's rows (number, client,
// order sum, status) as the grid shows them.
QStringList HandheldOrderToInvoice(Walk& walk, shell::TMainF& m, const QString& folder, int buyer, int code,
                                   int kol, double cen);

// "Пакетная загрузка КПК" from its menu item: the first representative's
// package, with the group of clients chosen, written by "Загрузить в папку
// КПК" into the folder. Gives
// "files|<the archive's members>" and a "member|code|name|stock|price" line
// for each goods line of the package's price list.
QStringList HandheldPackageOut(Walk& walk, shell::TMainF& m, const QString& clients, const QString& folder);

}  // namespace lmw::test
