#pragma once
// The first lines of the text print views: the firm, and with the TIME
// switch the state and time stamp of the document and of its last posting,
// then an empty line.
#include <QStringList>

#include "base/DateTime.h"

namespace lmw {

struct TDocStamp {
  bool f1 = false, f2 = false;
  TDateTime s_time = 0;
  int32_t oper = 0;
  int32_t LastOper = 0, LastWork = 0;
  TDateTime LastTime = 0;
};

QStringList DocStampLines(const QString& firm, const TDocStamp& s);

}  // namespace lmw
