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

// Управление › Архив маршрутных листов: a car and driver named on its tab
// and saved, then a sheet of today added through the route sheet window (50
// km, 700 roubles, that car and driver, the town); the archive opened again
// lists it. Each listed sheet as "car and driver|distance|cost", then the
// text print's line of the sheet's geozone and car type.
QStringList RouteArchive(Walk& walk, shell::TMainF& m);

}  // namespace lmw::test
