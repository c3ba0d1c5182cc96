#pragma once
// The walk's step of the sales-force exchange: the ОПТИМУМ window opened
// from its menu item on the program's own data, its set written into a
// folder of the walk.
#include <QString>
#include <QStringList>

namespace lmw::shell {
class TMainF;
}

namespace lmw::test {

class Walk;

// "Загрузить в папку обмена" into folder; the goods file's lines.
QStringList CdcExportFromMenu(Walk& walk, shell::TMainF& m, const QString& folder);
// The SalesWorks window's "Загрузить в папку обмена" into folder; the bytes
// of its goods table "\OUT\LOCLPROD.DBF".
QByteArray SalesWorksExportFromMenu(Walk& walk, shell::TMainF& m, const QString& folder);

}  // namespace lmw::test
