/*
 * Prints the rows of a turnover statement that fit the chosen kind, under a frame for each
 * section. Both Print methods build the title, walk StGRep in its order, work out the closing
 * stock, skip rows that do not fit, then write the text and empty StGRep. The price variant adds
 * the row's price and looks through all rows for the same goods at other prices.
 */
#include "reports/turnover/NewLast.h"

#include <cmath>

#include "base/NumberText.h"
#include "base/SmallProcs.h"
#include "common/office/ReportFrame.h"
#include "common/Utilities.h"
#include "model/RowHelpers.h"
#include "reports/framework/RepConditions.h"

namespace lmw::reports {

namespace {

constexpr int kNewLastFrame = 91;

// Stocks are sums and differences of doubles, so an exact test against 0 could miss a remainder
// left by rounding.
bool newLastZero(double v) { return std::fabs(v) < 1e-9; }

// Two plus signs and 89 dashes make 91 characters, the width of a line from NewLastRow.
QString newLastFrame() { return QLatin1Char('+') + QString(kNewLastFrame - 2, QLatin1Char('-')) + QLatin1Char('+'); }

QString newLastStock(double v, int width) { return FmtKolZero(width, KolDigits2(v), QStringLiteral("- "), v); }

}  // namespace

QString NewLastKindText(int kind) {
  switch (kind) {
    case NewArrivals: return QStringLiteral("Новые поступления");
    case LastSales: return QStringLiteral("Последние продажи");
    default: return QStringLiteral("Товары без движения");
  }
}

// Opening 0, received 5, issued 0 closes at 5 and is a new arrival; opening 3, received 2, issued
// 5 closes at 0 and is a last sale. Opening 0 with 5 in and 5 out fits no kind, because received
// and issued are tested apart, not by their difference.
bool NewLastFits(int kind, double ok, double pk, double rk, double closing) {
  switch (kind) {
    case NewArrivals: return newLastZero(ok) && !newLastZero(closing);
    case LastSales: return !newLastZero(ok) && newLastZero(closing);
    default: return newLastZero(pk) && newLastZero(rk);
  }
}

QStringList NewLastTitle(TDateTime start, int kind, bool withPrices) {
  const TParamRec& p = ParamRec();
  QStringList out{LogStampOperator(start), QString()};
  out << QLatin1Char(' ') + NewLastKindText(kind) + QStringLiteral(" с ") +
             DMYToStr(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb)) + QStringLiteral(" по ") +
             DMYToStr(uint8_t(p.de), uint8_t(p.me), uint8_t(p.ge)) + QLatin1Char('.');
  KSSetToMemo(p.h, p.h_set, out);
  out << QString();
  // The widths 4 + 7 + 60 + 10 + 10 give the 91 characters of a row, so a change here needs the
  // same change in NewLastRow.
  QString head = QStringLiteral("Сек.") + QStringLiteral("Код ").rightJustified(7) +
                 QStringLiteral("Наименование      ").rightJustified(60) + QStringLiteral("Нач.ост.").rightJustified(10) +
                 QStringLiteral("Кон.ост.").rightJustified(10);
  if (withPrices) head += QStringLiteral("Цена").rightJustified(10) + QStringLiteral("  Позиции с другой ценой");
  out << head;
  return out;
}

void NewLastSectionHead(QStringList& out, int sek) {
  out << newLastFrame() << QStringLiteral(" *** Секция ") + QString::number(sek) << newLastFrame();
}

QString NewLastRow(int sek, double nn, const QString& name, double ok, double closing) {
  // Cut to 60 characters first and then filled with underscores, so a name of any length takes the
  // same room and the stock columns stay in line.
  QString n = name.left(60);
  n = n.leftJustified(60, QLatin1Char('_'));
  return QString::number(sek).rightJustified(3) + QLatin1Char(' ') + QString::number(TruncInt32(nn)).rightJustified(6) +
         QLatin1Char(' ') + n + newLastStock(ok, 10) + newLastStock(closing, 10);
}

TRepNewLast::TRepNewLast() {
  ComponentName = QStringLiteral("FormRepNewLast");
  CBoxZC = false;
  CBoxPrintCode = true;
}

void TRepNewLast::Print() {
  PrintFN = QStringLiteral("obved3plus-") + ComponentName + QStringLiteral(".txt");
  QStringList out = NewLastTitle(Start, ComBoxType, false);
  int lastSek = -1;
  for (const auto& rp : StGRep) {
    const TRepObVed& r = *rp;
    const double closing = r.ok + r.pk - r.rk;
    if (!NewLastFits(ComBoxType, r.ok, r.pk, r.rk, closing)) continue;
    // lastSek moves only on printed rows, so a section with no fitting row gets no heading. Rows
    // must come grouped by section: the order 1, 2, 1 would print the heading of section 1 twice.
    if (r.sek != lastSek) NewLastSectionHead(out, r.sek);
    lastSek = r.sek;
    out << NewLastRow(r.sek, r.nn, r.name, r.ok, closing);
  }
  out << newLastFrame() << QString();
  writeAndLoad(out);
  // A second Print without new rows would give only the title and the closing frame.
  StGRep.clear();
}

TRepNewLastCen::TRepNewLastCen() {
  ComponentName = QStringLiteral("FormRepNewLastCen");
  CBoxZC = false;
  CBoxRC = true;
  CBoxPrintCode = true;
}

// For goods with 2 left at price 100 and 3 left at price 120, the row at 100 names the 3 at 120
// and the other way round. The row itself is skipped by index, not by price. The casts need StGRep
// to hold TRepObVedDC rows.
QString TRepNewLastCen::OtherPricesText(int i) const {
  QString s = QStringLiteral("  ");
  const auto& me = static_cast<const TRepObVedDC&>(*StGRep[size_t(i)]);
  for (int j = 0; j < int(StGRep.size()); ++j) {
    if (j == i) continue;
    const auto& o = static_cast<const TRepObVedDC&>(*StGRep[size_t(j)]);
    if (TruncInt32(o.nn) != TruncInt32(me.nn)) continue;
    const double c = Closing(o);
    // Leaves out negative stock as well as rounding remainders.
    if (c <= 0.0001) continue;
    s += FmtKolZero(0, KolDigits2(c), QStringLiteral("- "), c) + QLatin1Char('[') + FmtNumPoint(0, 2, o.rcen) +
         QStringLiteral("] ");
  }
  return s;
}

void TRepNewLastCen::Print() {
  PrintFN = QStringLiteral("obved3plus2-") + ComponentName + QStringLiteral(".txt");
  QStringList out = NewLastTitle(Start, ComBoxType, true);
  int lastSek = -1;
  for (int i = 0; i < int(StGRep.size()); ++i) {
    const auto& r = static_cast<const TRepObVedDC&>(*StGRep[size_t(i)]);
    const double closing = Closing(r);
    if (!NewLastFits(ComBoxType, r.ok, r.pk, r.rk, closing)) continue;
    if (r.sek != lastSek) NewLastSectionHead(out, r.sek);
    lastSek = r.sek;
    // OtherPricesText searches all of StGRep, including rows that do not fit the kind, so the rows
    // can be cleared only after the loop.
    out << NewLastRow(r.sek, r.nn, r.name, r.ok, closing) + FmtNumPoint(10, 2, r.rcen) + OtherPricesText(i);
  }
  out << newLastFrame() << QString();
  writeAndLoad(out);
  StGRep.clear();
}

}  // namespace lmw::reports
