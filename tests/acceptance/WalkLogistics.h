#pragma once
// The dispatch steps of the main road.
#include <QStringList>
#include <cstdint>

namespace lmw::shell {
class TMainF;
}

namespace lmw::test {

class Walk;

// Управление › Журнал обработки расходных накладных, the 15-minute delay
// unticked: each listed invoice as "number|forwarder cell". With car of 1
// or more, invoice n first gets the forwarder of that step code from the
// grid's popup.
QStringList DispatchJournal(Walk& walk, shell::TMainF& m, int32_t n = 0, int car = 0);

// Справочники › Список экспедиторов: entry `code` gets the name and is
// saved (a new database's list has no names).
bool NameForwarder(Walk& walk, shell::TMainF& m, int code, const QString& name);

}  // namespace lmw::test
