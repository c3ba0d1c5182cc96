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

}  // namespace lmw::test
