#include "reports/stock/StockNowText.h"

#include <algorithm>

#include "base/Globals.h"
#include "common/office/ReportFrame.h"
#include "reports/framework/RepGrid.h"

namespace lmw::reports {

int TopNamedAccount() { return std::min(globals().KSMax, 100); }

namespace {

void writeStockText(TextReportFile& f, const QString& name, const QStringList& lines) {
  f.assign(globals().DirTemp + QLatin1Char('/') + name);
  try {
    f.rewrite();
    // Pieces of some 64 KB: one write per piece instead of one per line of
    // a report of a hundred thousand lines.
    EncodeTextLines(lines, 64 * 1024 + 512, [&f](const char* p, qsizetype n) { f.writeBytes(p, n); });
    f.close();
  } catch (...) {
    f.close();
    throw;
  }
}

}  // namespace

void WriteStockText(const QString& name, const QStringList& lines) { writeStockText(RepTextFile(), name, lines); }

void WriteStockTextAlone(const QString& name, const QStringList& lines) {
  // Kept for the thread's later writes: its block's memory is then no
  // fresh pages at every print.
  thread_local TextReportFile f;
  writeStockText(f, name, lines);
}

}  // namespace lmw::reports
