#include "reports/stock/StockNowText.h"

#include <algorithm>

#include "base/Globals.h"
#include "common/office/ReportFrame.h"

namespace lmw::reports {

int TopNamedAccount() { return std::min(globals().KSMax, 100); }

void WriteStockText(const QString& name, const QStringList& lines) {
  TextReportFile& f = RepTextFile();
  f.assign(globals().DirTemp + QLatin1Char('/') + name);
  try {
    f.rewrite();
    for (const QString& l : lines) f.writeLine(l);
    f.close();
  } catch (...) {
    f.close();
    throw;
  }
}

}  // namespace lmw::reports
