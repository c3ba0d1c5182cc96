#pragma once
// The Торвинэкс exchange file from the store: "000000001_PA_" + the run's
// moment ("yyyyddmmhhnnss") + ".xml", written line by line: the header
// (sender, recipient, period, packet number), a client block for each
// buyer of the period and a document per invoice with its lines and totals.
#include <QDateTime>
#include <QString>

#include "base/dates/DateTime.h"

namespace lmw::maker {

struct MakerRun;

// "yyyy-mm-ddThh:nn:ss".
QString XmlDateTime(TDateTime t);
// The whole seconds from 01.01.2000 00:00:00 to the moment.
qint64 TxwPacketNumber(const QDateTime& now);
// The file name of a run at the moment.
QString TxwFileName(const QDateTime& now);
void WriteTxwSet(MakerRun& run);

}  // namespace lmw::maker
