#include "reports/stock/StockNowText.h"

#include <algorithm>

#include "base/Globals.h"
#include "common/office/ReportFrame.h"
#include "reports/framework/RepGrid.h"

namespace lmw::reports {

int TopNamedAccount() { return std::min(globals().KSMax, 100); }

namespace {

// The file assigned, rewritten with what put writes and closed; closed on
// every way out.
template <typename Put>
void writeStock(TextReportFile& f, const QString& name, const Put& put) {
  f.assign(globals().DirTemp + QLatin1Char('/') + name);
  try {
    f.rewrite();
    put();
    f.close();
  } catch (...) {
    f.close();
    throw;
  }
}

void writeStockText(TextReportFile& f, const QString& name, const QStringList& lines) {
  // Pieces of some 64 KB: one write per piece instead of one per line of
  // a report of a hundred thousand lines.
  writeStock(f, name, [&] {
    EncodeTextLines(lines, 64 * 1024 + 512, [&f](const char* p, qsizetype n) { f.writeBytes(p, n); });
  });
}

}  // namespace

void WriteStockText(const QString& name, const QStringList& lines) { writeStockText(RepTextFile(), name, lines); }

void WriteStockBytes(const QString& name, const QByteArray& bytes) {
  TextReportFile& f = RepTextFile();
  writeStock(f, name, [&] { f.writeBytes(bytes.constData(), bytes.size()); });
}

void WriteStockStream(const QString& name,
                      const std::function<void(const std::function<void(const char*, qsizetype)>&)>& put) {
  TextReportFile& f = RepTextFile();
  writeStock(f, name, [&] { put([&f](const char* p, qsizetype n) { f.writeBytes(p, n); }); });
}

void WriteStockTextAlone(const QString& name, const QStringList& lines) {
  // Kept for the thread's later writes: its block's memory is then no
  // fresh pages at every print.
  thread_local TextReportFile f;
  writeStockText(f, name, lines);
}

}  // namespace lmw::reports
