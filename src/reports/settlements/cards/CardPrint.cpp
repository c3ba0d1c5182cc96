#include "reports/settlements/cards/CardPrint.h"

#include "base/NumberText.h"
#include "base/SmallProcs.h"
#include "reports/framework/RepConditions.h"
#include "base/Rounding.h"

namespace lmw::reports {

namespace {
constexpr int kCardPrintWidth = 110;
QString cardPrintBlanks(int n) { return QString(n, QLatin1Char(' ')); }
QString cardPrintFit(const QString& s, int w, bool right) {
  return right ? s.rightJustified(w, QLatin1Char(' '), true) : s.leftJustified(w, QLatin1Char(' '), true);
}
}  // namespace

const QString& CardDateText::operator()(uint8_t d, uint8_t m, uint8_t g) {
  const uint32_t key = 1u << 24 | uint32_t(g) << 16 | uint32_t(m) << 8 | d;
  if (key != key_) {
    key_ = key;
    text_ = DMYToStr(d, m, g);
  }
  return text_;
}

QString CardNum12(double v) { return FloatToStrGrouped(12, KolDigits2(v), v); }
QString CardPeriodLine() {
  const TParamRec& p = ParamRec();
  return QStringLiteral(" за период с ") + DMYToStr(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb)) + QStringLiteral(" по  ") +
         DMYToStr(uint8_t(p.de), uint8_t(p.me), uint8_t(p.ge)) + QLatin1Char('.');
}

QString CardFrame(int width) { return QLatin1Char('+') + QString(width - 2, QLatin1Char('-')) + QLatin1Char('+'); }

CardTotals PrintCardTable(QStringList& out, std::vector<TMovA>& rows, double opening, const CardTable& t) {
  const QString b12 = cardPrintBlanks(12), sep = QStringLiteral(" | ");
  out << CardFrame(kCardPrintWidth);
  out << QStringLiteral("|  Дата  |                         Операция                     ") + t.lastHead;
  out << CardFrame(kCardPrintWidth);
  if (t.openExtra) t.openExtra(out);
  out << QLatin1Char('|') + cardPrintBlanks(8) + QLatin1Char('|') + cardPrintFit(t.openLabel, 54, t.openRight) + QStringLiteral("| ") + b12 +
             sep + b12 + sep + CardNum12(opening) + sep;
  out << CardFrame(kCardPrintWidth);
  CardTotals s;
  s.closing = opening;
  CardDateText dateText;
  for (TMovA& r : rows) {
    const CardCells c = t.cells(r);
    if (c.hasOut) {
      s.closing = StoreReal48(s.closing - c.out);
      s.out = StoreReal48(s.out + c.out);
    }
    if (c.hasIn) {
      s.closing = StoreReal48(s.closing + c.in);
      s.in = StoreReal48(s.in + c.in);
    }
    r.SumEnd = s.closing;
    if (t.onRow) t.onRow(r);
    QString first = QLatin1Char('|') + dateText(r.d, r.m, r.g) + QLatin1Char('|') + r.Comment + QStringLiteral("| ");
    first += t.firstCells ? t.firstCells(r) : b12 + sep + b12 + sep + b12 + sep + b12;
    out << first;
    QString second = QLatin1Char('|') + cardPrintBlanks(8) + QLatin1Char('|') + r.Name + QStringLiteral("| ");
    if (c.known())
      second += (c.hasOut ? CardNum12(c.out) : b12) + sep + (c.hasIn ? CardNum12(c.in) : b12) + sep +
                CardNum12(s.closing) + sep;
    else
      second += b12 + sep + b12 + sep + b12 + sep + b12;
    out << second;
  }
  out << CardFrame(kCardPrintWidth);
  if (t.closeExtra) t.closeExtra(out);
  out << QStringLiteral("| ") + cardPrintFit(t.closeLabel, 61, t.closeRight) + sep + CardNum12(s.out) + sep + CardNum12(s.in) + sep +
             CardNum12(s.closing) + sep;
  out << CardFrame(kCardPrintWidth) << QString() << QString();
  return s;
}

}  // namespace lmw::reports
