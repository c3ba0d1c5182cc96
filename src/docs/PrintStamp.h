#pragma once
// The first lines of the text print views: the firm, and with the TIME
// switch the state and time stamp of the document and of its last posting,
// then an empty line.
#include <QStringList>

#include "base/dates/DateTime.h"

namespace lmw {

struct TDocStamp {
  bool f1 = false, f2 = false;
  TDateTime s_time = 0;
  int32_t oper = 0;
  int32_t LastOper = 0, LastWork = 0;
  TDateTime LastTime = 0;
};

QStringList DocStampLines(const QString& firm, const TDocStamp& s);

// The "В том числе НДС" of a print's total: at the common rate where the
// common VAT is used with a rate above 0; else (a common rate of 0 is no
// rate) the lines' own VAT.
bool UsesCommonVatRate();
double PrintedVat(double total, double linesVat);

}  // namespace lmw
