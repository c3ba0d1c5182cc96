/*
 * Lays out the shared card table as lines of text and makes the small cells that cards and grids
 * have in common. PrintCardTable takes rows already in order, an opening balance and a CardTable
 * whose functions decide which column a row fills; it carries the balance from row to row, stores
 * it in each row and returns the totals. The cards differ through those functions and labels,
 * while widths and rounding stay here.
 */
#include "reports/settlements/cards/CardPrint.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

#include "base/NumberText.h"
#include "base/SmallProcs.h"
#include "reports/framework/RepConditions.h"
#include "base/Rounding.h"

namespace lmw::reports {

namespace {
constexpr int kCardPrintWidth = 110;
QString cardPrintBlanks(int n) { return QString(n, QLatin1Char(' ')); }
// The last argument cuts a longer text to w, so a long label cannot push the bars out of line.
QString cardPrintFit(const QString& s, int w, bool right) {
  return right ? s.rightJustified(w, QLatin1Char(' '), true) : s.leftJustified(w, QLatin1Char(' '), true);
}
}  // namespace

const QString& CardDateText::operator()(uint8_t d, uint8_t m, uint8_t g) {
  // The top bit pattern keeps the key from ever being 0, the mark for no date yet: day 5, month 3,
  // year 24 give 0x01180305. The returned text changes with the next different date, so it must be
  // used or copied before then.
  const uint32_t key = 1u << 24 | uint32_t(g) << 16 | uint32_t(m) << 8 | d;
  if (key != key_) {
    key_ = key;
    text_ = DMYToStr(d, m, g);
  }
  return text_;
}

QString CardDocCell(int32_t nom, int kind) {
  char b[32];
  char* e = std::to_chars(b, b + 16, nom).ptr;
  const int digits = int(e - b);
  char cell[40];
  int n = 0;
  // Pads to 5 and never cuts: 42 of kind 1 gives "   42/1", 123456 gives "123456/1".
  for (int i = digits; i < 5; ++i) cell[n++] = ' ';
  std::memcpy(cell + n, b, size_t(digits));
  n += digits;
  cell[n++] = '/';
  n = int(std::to_chars(cell + n, cell + sizeof cell, kind).ptr - cell);
  return QString::fromLatin1(cell, n);
}

QString CardInfoCell(const TMovA& r) {
  const QStringView comment = QStringView(r.Comment).trimmed(), name = QStringView(r.Name).trimmed();
  // The text starts uninitialized, so its size must match what is written below: both parts and
  // the 4 separator characters.
  QString cell(comment.size() + 4 + name.size(), Qt::Uninitialized);
  QChar* p = cell.data();
  std::copy(comment.begin(), comment.end(), p);
  p += comment.size();
  for (char c : {' ', '/', '/', ' '}) *p++ = QLatin1Char(c);
  std::copy(name.begin(), name.end(), p);
  return cell;
}

QString CardNum12(double v) { return FloatToStrGrouped(12, KolDigits2(v), v); }
QString CardPeriodLine() {
  const TParamRec& p = ParamRec();
  return QStringLiteral(" за период с ") + DMYToStr(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb)) + QStringLiteral(" по  ") +
         DMYToStr(uint8_t(p.de), uint8_t(p.me), uint8_t(p.ge)) + QLatin1Char('.');
}

// The width includes both corners: 110 gives 108 dashes.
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
  std::u16string line;
  line.reserve(2 * kCardPrintWidth);
  for (TMovA& r : rows) {
    const CardCells c = t.cells(r);
    if (c.hasOut) {
      // The balance is rounded after each step: an opening of 100 with 30 out and then 50 in goes
      // to 70 and 120.
      s.closing = StoreReal48(s.closing - c.out);
      s.out = StoreReal48(s.out + c.out);
    }
    if (c.hasIn) {
      s.closing = StoreReal48(s.closing + c.in);
      s.in = StoreReal48(s.in + c.in);
    }
    // Set before onRow, which can thus read the new balance. A row of neither side gets the
    // previous one.
    r.SumEnd = s.closing;
    if (t.onRow) t.onRow(r);
    // Each line is built in a buffer kept for the run, then made one text.
    auto put = [&line](QStringView v) { line.append(v.utf16(), size_t(v.size())); };
    auto take = [&] {
      out << QString(reinterpret_cast<const QChar*>(line.data()), qsizetype(line.size()));
      line.clear();
    };
    put(u"|");
    put(dateText(r.d, r.m, r.g));
    put(u"|");
    // Comment here and Name below are neither padded nor cut; both need 54 characters to meet the
    // bars.
    put(r.Comment);
    put(u"| ");
    if (t.firstCells) {
      put(t.firstCells(r));
    } else {
      put(b12), put(sep), put(b12), put(sep), put(b12), put(sep), put(b12);
    }
    take();
    put(u"|        |");
    put(r.Name);
    put(u"| ");
    // The figures go into the line where they stand.
    auto num = [&](double v) {
      char16_t b[96];
      // A negative length means the buffer was not filled; CardNum12 then makes the same figure as
      // a text of its own.
      const int n = FloatToStrGroupedInto(b, 12, KolDigits2(v), v);
      if (n < 0) return put(CardNum12(v));
      line.append(b, size_t(n));
    };
    // Decides on the cells alone: a known row prints its balance even when its amount is 0.
    if (c.known()) {
      c.hasOut ? num(c.out) : put(b12);
      put(sep);
      c.hasIn ? num(c.in) : put(b12);
      put(sep);
      num(s.closing), put(sep);
    } else {
      put(b12), put(sep), put(b12), put(sep), put(b12), put(sep), put(b12);
    }
    take();
  }
  out << CardFrame(kCardPrintWidth);
  if (t.closeExtra) t.closeExtra(out);
  // The label's 61 characters follow two others and precede a blank, so the next bar is the 65th
  // character, as in the rows: 1 + 8 + 1 + 54 stand before it there.
  out << QStringLiteral("| ") + cardPrintFit(t.closeLabel, 61, t.closeRight) + sep + CardNum12(s.out) + sep + CardNum12(s.in) + sep +
             CardNum12(s.closing) + sep;
  out << CardFrame(kCardPrintWidth) << QString() << QString();
  return s;
}

}  // namespace lmw::reports
