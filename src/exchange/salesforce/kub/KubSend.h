#pragma once
// One КУБ package: the tables written into the outbox of the exchange
// folder under the store lock (file mode), zipped by the archiver into
// "<CodeF>_<yyyymmdd_hhnnss>_<PakNum>.zip" beside them, the tables deleted
// and the marker "flag.tbl" created, which keeps a run by hand from making
// a second package before the first has been taken away.
#include <QString>

namespace lmw::sfa {

struct KubState;

// The exchange folder's "Outbox", created with its parents when missing.
QString KubOutBox(const QString& mobDir);
// Whether the last package still waits in the outbox.
bool KubPackageWaiting(const QString& outBox);
inline const char* kKubRefusal = "Отправка невозможна, так как предыдущий пакет данных еще не отправлен.";

// Builds the package of the state (its settings applied, OutBox set): the
// package number of this moment, the tables, the archive, the marker. The
// archive's path; an error raises, the lock released, and a failed packing
// keeps the tables and makes no marker.
QString SendPackage(KubState& s);

}  // namespace lmw::sfa
