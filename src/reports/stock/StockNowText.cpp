#include "reports/stock/StockNowText.h"

#include <QByteArray>
#include <algorithm>

#include "base/CodePage.h"
#include "base/Globals.h"
#include "common/office/ReportFrame.h"

namespace lmw::reports {

int TopNamedAccount() { return std::min(globals().KSMax, 100); }

void WriteStockText(const QString& name, const QStringList& lines) {
  TextReportFile& f = RepTextFile();
  f.assign(globals().DirTemp + QLatin1Char('/') + name);
  try {
    f.rewrite();
    // The lines as writeLine writes them (Windows-1251, CR LF), gathered
    // into pieces of some 64 KB: one write per piece instead of one per
    // line of a report of a hundred thousand lines.
    constexpr qsizetype kPiece = 64 * 1024;
    QByteArray piece(kPiece + 512, Qt::Uninitialized);
    qsizetype used = 0;
    for (const QString& l : lines) {
      const qsizetype n = l.size() + 2;
      if (used + n > piece.size()) {
        f.writeBytes(piece.constData(), used);
        used = 0;
        if (n > piece.size()) piece.resize(n);
      }
      char* out = piece.data() + used;
      cp::toCp1251(l, out);
      out[n - 2] = '\r', out[n - 1] = '\n';
      used += n;
    }
    f.writeBytes(piece.constData(), used);
    f.close();
  } catch (...) {
    f.close();
    throw;
  }
}

}  // namespace lmw::reports
