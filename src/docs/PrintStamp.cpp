/*
 * Builds the heading lines of a text print and picks the VAT figure for its total, both steered by
 * the global settings.
 */
#include "docs/PrintStamp.h"

#include "base/Globals.h"
#include "base/NumberText.h"
#include "common/DocMarks.h"

namespace lmw {

namespace {
QString printStampDateTime(TDateTime t) { return toQDateTime(t).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")); }
}  // namespace

QStringList DocStampLines(const QString& firm, const TDocStamp& s) {
  QStringList out;
  QString line = firm;
  if (globals().FlagTime) {
    QString mark;
    DocStateMarkFull(s.f1, s.f2, mark);
    out << line + QStringLiteral("  ") + NowToStr() + QStringLiteral(" * ") + printStampDateTime(s.s_time) +
               QStringLiteral(" * ") + QString::number(s.oper) + mark;
    line.clear();
    if (s.LastTime > 0) {
      QString prov;
      DocProvStateText(s.LastWork, prov);
      out << QStringLiteral("* ") + QString::number(s.LastOper) + QStringLiteral(" * ") + printStampDateTime(s.LastTime) +
                 QStringLiteral(" * ") + prov;
    }
  }
  // With FlagTime on, line was cleared above and this adds the empty line; with it off, this is
  // the firm itself.
  out << line;
  return out;
}

bool UsesCommonVatRate() {
  const Globals& g = globals();
  return g.FComNDS && g.ComNDS > 0;
}

double PrintedVat(double total, double linesVat) {
  const double R = globals().ComNDS;
  // The total includes the tax, so its share is R / (R + 100): 120 at 20 percent gives 20.
  return UsesCommonVatRate() ? total * R / (R + 100) : linesVat;
}

}  // namespace lmw
