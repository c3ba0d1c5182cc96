#pragma once
// What the production texts (the act, the norm, the reports) write alike.
#include <QString>
#include <QStringList>

#include "base/dates/DateTime.h"

namespace lmw {

// v right-aligned in w with d decimals.
QString WorkNum(double v, int w, int d);
QString WorkDateTime(TDateTime t);
// The text into the file, in Windows-1251 with CR LF.
void WriteWorkText(const QString& path, const QStringList& lines);
// The firm's name, and with "TIME" the times, the operator and the state mark.
QString WorkFirmLine(bool posted, bool saved, TDateTime written, int oper);
// The same after another name than the firm's.
QString WorkFirmLine(const QString& firm, bool posted, bool saved, TDateTime written, int oper);

}  // namespace lmw
