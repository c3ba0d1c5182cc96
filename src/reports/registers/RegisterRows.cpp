/*
 * Fills the head shared by register rows, and passes a report's text through the one shared report
 * file before reading it back from disk as CP1251 lines.
 */
#include "reports/registers/RegisterRows.h"

#include <QFile>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "common/office/ReportFrame.h"
#include "clients/KlientDir.h"

namespace lmw::reports {

void FillRowHead(TRecReport& r, int d, int m, int g, int32_t n, int32_t ik, int32_t pk) {
  r.dt = DMYToPackDate(d, m, g);
  r.n = n;
  r.d = uint8_t(d);
  r.m = uint8_t(m);
  r.g = uint8_t(g);
  r.ik = ik;
  r.ist = KlientDir().NameKS(ik).left(55);
  r.pk = pk;
  r.pst = KlientDir().NameKS(pk).left(55);
}

QStringList WriteReportText(const QString& path, const std::function<void()>& body) {
  TextReportFile& f = RepTextFile();
  f.assign(path);
  try {
    f.rewrite();
    body();
    f.close();
  } catch (...) {
    f.close();
    throw;
  }
  QFile in(path);
  if (!in.open(QIODevice::ReadOnly)) return {};
  QString text = cp::fromCp1251(in.readAll());
  // The closing line break goes first, or split() would add an empty last line: "a\r\nb\r\n" gives
  // two lines, not three.
  if (text.endsWith(QStringLiteral("\r\n"))) text.chop(2);
  return text.split(QStringLiteral("\r\n"));
}

}  // namespace lmw::reports
