// The full processing journal's cells, colours and commands.
#include <QDate>
#include <algorithm>
#include <cmath>

#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "base/NumberText.h"
#include "logistics/NStep.h"

namespace lmw {

namespace {

// A step not yet done has time 0, and its cell is left empty instead of showing a zero time.
QString stamp(TDateTime t) { return t > 0 ? TNStep::TimeText(t) : QString(); }

// Clamping before the cast keeps an oversized code from wrapping: 300 is stored as 255, not 44,
// and a negative code becomes 0.
uint8_t code8(int c) { return static_cast<uint8_t>(std::clamp(c, 0, 255)); }

}  // namespace

// The position in this list is the column number used by CellText and Widths, and TNStepLite picks
// its own headers from it by index. A column inserted in the middle shifts all of them.
QStringList TNStep::Headers() {
  return {QStringLiteral("NN"),
          QStringLiteral("Дата"),
          QStringLiteral("Дата доставки"),
          QStringLiteral("Номер"),
          QStringLiteral("Покупатель"),
          QStringLiteral("Сумма"),
          QStringLiteral("Экспедитор(машина)"),
          QStringLiteral("Выписка(время)"),
          QStringLiteral("Выписка(ответственный)"),
          QStringLiteral("Набор(время)"),
          QStringLiteral("Набор(ответственный)"),
          QStringLiteral("Выдача(время)"),
          QStringLiteral("Выдача(ответственный)"),
          QStringLiteral("Доставка(время)"),
          QStringLiteral("Печать"),
          QStringLiteral("Кол-во коробок"),
          QStringLiteral("Номер в маршруте"),
          QStringLiteral("Сота"),
          QStringLiteral("Список чеков"),
          QStringLiteral("Доставка(КПК)")};
}

// One width for each header, in the same order; the array carries no length, so the caller has to
// stay within the 20 columns.
const int* TNStep::Widths() {
  static const int w[] = {30, 50, 50, 50, 170, 65, 170, 40, 80, 40, 80, 40, 80, 40, 40, 40, 40, 80, 200, 90};
  return w;
}

// A row or column out of range gives an empty text. The text is built from the record on each
// call, so a changed field shows at the next redraw.
QString TNStep::CellText(int col, size_t row) const {
  if (row >= Rows.size()) return {};
  const TRecNCar& r = Rows[row];
  const Naklad_1& z = r.Rec;
  switch (col) {
    case 0: return QString::number(row + 1);
    case 1: return DMYToStr(z.d(), z.m(), z.g());
    case 2: return DateToShortStr(z.DatR());
    case 3: return QString::number(z.n()).rightJustified(5);
    case 4: return r.StPl;
    case 5: return FormatFixed(12, 2, r.Sum, DefaultFormatSettings(), true);
    // The marks are put in front one after the other, so "+ " ends up outermost: with both set,
    // the cell reads "+ =Д= name", followed by " // " and the former forwarder when ICar1 holds
    // one.
    case 6: {
      QString s = NameOf(z.car_code());
      if (z.StatusD() == 1) s = QStringLiteral("=Д= ") + s;
      if (z.n_day() != 0) s = QStringLiteral("+ ") + s;
      if (z.ICar1() >= 1) s += QStringLiteral(" // ") + NameOf(z.ICar1());
      return s;
    }
    case 7: return TimeText(z.s_time());
    case 8: return r.StOper + QStringLiteral(" /") + QString::number(z.oper()) + QLatin1Char('/');
    case 9: return stamp(z.tst_1());
    // With the database, the list of pickers' names in StNab comes first; without one, the cell
    // falls back to the single code of st_1.
    case 10: return SqlMode && !r.StNab.isEmpty() ? r.StNab : NameOf(z.st_1());
    case 11: return stamp(z.tst_2());
    case 12: return NameOf(z.st_2());
    case 13: return stamp(z.tst_3());
    case 14: return z.fprint() ? QStringLiteral(" Да") : QString();
    case 15: return QString::number(z.box_count()).rightJustified(3);
    case 16: return QString::number(z.car_nom()).rightJustified(3);
    case 17: return QString::number(z.CellCode()).rightJustified(5);
    case 18: return z.prim3();
    case 19: return stamp(z.ppc_time2());
    default: return {};
  }
}

// The colour follows the level TestAlarm gives for the record at the time now; any level but 1 to
// 3, like a row out of range, gives an invalid colour.
QColor TNStep::TextColor(size_t row, TDateTime now) const {
  if (row >= Rows.size()) return {};
  switch (TestAlarm(Rows[row].Rec, now)) {
    case 3: return QColor(0x00, 0x80, 0x00);
    case 2: return QColor(0xFF, 0x00, 0x00);
    case 1: return QColor(0x00, 0x00, 0xFF);
    default: return {};
  }
}

QColor TNStep::BackColor(int col, size_t row, TDateTime today) const {
  if (row >= Rows.size()) return {};
  const Naklad_1& z = Rows[row].Rec;
  const QColor lime(0x00, 0xFF, 0x00);
  // Printed, but changed after the last print, so the paper is out of date. The test for column 0
  // matters because a column number of 0 means the journal lacks that column.
  if (col != 0 && col == ColPrint && z.fprint() && z.LastPrintTime() > 0 && z.LastPrintTime() < z.LastTime()) return lime;
  // An invoice in the run is expected to be delivered tomorrow; any other date stands out. Both
  // sides are cut to whole days: for today = 45000.6 only a date within day 45001 stays unmarked.
  if (col == 2 && z.n_day() != 0 && std::trunc(z.DatR()) != std::trunc(today) + 1) return lime;
  // Tested last, so a lime cell keeps its colour inside a yellow row.
  if (z.LastWork() > 1) return QColor(0xFF, 0xFF, 0x00);
  return {};
}

// Captions with "[М]" are offered in the forwarder column and the others in the step columns,
// while code 0, which clears the field, is offered in both. In SqlMode the steps begin at column
// 11, so the picking columns 9 and 10 offer nothing.
bool TNStep::StepItemVisible(int col, const QString& caption, int code) const {
  const int first = SqlMode ? 11 : 9;
  const bool inSteps = col >= first && col <= ColDeliv;
  const bool car = caption.contains(QStringLiteral("[М]"));
  if (col == 6 && car) return true;
  if (inSteps && !car) return true;
  return (col == 6 || inSteps) && code == 0;
}

void TNStep::StepCommand(size_t row, int col, int code, TDateTime now) {
  if (row >= Rows.size()) return;
  Naklad_1& z = Rows[row].Rec;
  // Code 0 clears a step, so its time is cleared with it.
  const TDateTime t = code >= 1 ? now : 0;
  if (col == 6) {
    // The present forwarder must be kept before the next line overwrites it. Going from 12 to 30
    // leaves ICar1 = 12; setting a forwarder on an invoice that has none leaves ICar1 as it was.
    if (z.car_code() != 0) z.setICar1(z.car_code());
    z.setCar_code(code8(code));
    // The row has its own copy of the code, which must follow the record.
    Rows[row].CarCode = z.car_code();
    SaveRec(row, QStringLiteral("ICar1"), QStringLiteral("car_code"));
  } else if (col == 9 || col == 10) {
    z.setSt_1(code8(code));
    z.setTst_1(t);
    SaveRec(row, QStringLiteral("st_1"), QStringLiteral("tst_1"));
  } else if ((col == 11 || col == 12) && ColDeliv > 12) {  // a journal with the handout columns
    z.setSt_2(code8(code));
    z.setTst_2(t);
    SaveRec(row, QStringLiteral("st_2"), QStringLiteral("tst_2"));
  }
  // Not part of the chain above: in the simplified journal ColDeliv is 11, the handout branch is
  // then skipped by its ColDeliv test, and column 11 is handled here.
  if (col != 0 && col == ColDeliv) {
    z.setSt_3(code8(code));
    z.setTst_3(t);
    SaveRec(row, QStringLiteral("st_3"), QStringLiteral("tst_3"));
  }
}

// True means that no rule here took the click; the columns handled here and a row out of range
// give false.
bool TNStep::DblClick(size_t row, int col, TDateTime now) {
  if (row >= Rows.size()) return false;
  Naklad_1& z = Rows[row].Rec;
  if (col == 6) {
    // Each double click switches the invoice into or out of the run, and StatusR always gets the
    // same value as n_day.
    const int v = z.n_day() == 0 ? 1 : 0;
    z.setN_day(v);
    z.setStatusR(v);
    SaveRec(row, QStringLiteral("n_day"), QStringLiteral("StatusR"));
    return false;
  }
  if (col == 9 || col == 10) return false;  // the pickers dialog of the database
  if (col != 0 && col == ColDeliv) {
    // The one who handed the goods out is taken as the one who delivered them. A delivery already
    // entered is kept, and without a handout nothing is set.
    if (z.st_2() != 0 && z.st_3() == 0) {
      z.setSt_3(z.st_2());
      z.setTst_3(now);
      SaveRec(row, QStringLiteral("st_3"), QStringLiteral("tst_3"));
    }
    return false;
  }
  return true;
}

// Text that cannot be read leaves the record untouched and stores nothing.
void TNStep::InGrid(size_t row, int col, const QString& text) {
  if (row >= Rows.size() || !Editable(col)) return;
  Naklad_1& z = Rows[row].Rec;
  if (col == 2) {
    TDateTime d = 0;
    if (!ParseDate(text, d)) return;  // the previous date stays
    // Only the day is kept, as BackColor and the cell work with whole days.
    z.setDatR(std::trunc(d));
    SaveRec(row, QStringLiteral("DatR"));
    return;
  }
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  if (!ok) return;
  if (col == ColBox) {
    z.setBox_count(v);
    SaveRec(row, QStringLiteral("box_count"));
  } else if (col == ColRoute) {
    z.setCar_nom(v);
    SaveRec(row, QStringLiteral("car_nom"));
  } else if (col == ColCell) {
    z.setCellCode(v);
    SaveRec(row, QStringLiteral("CellCode"));
  }
}

// The search starts beside from and does not wrap round: from = -1 going down begins at row 0, and
// from = the row count going up begins at the last row. It gives -1 when nothing matches or the
// column is not one of 1 to 5.
int TNStep::Find(int col, const QString& text, int from, bool down, bool matchCase) const {
  const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
  const int n = static_cast<int>(Rows.size());
  for (int i = down ? from + 1 : from - 1; i >= 0 && i < n; i += down ? 1 : -1) {
    const TRecNCar& r = Rows[size_t(i)];
    QString s;
    switch (col) {
      case 1:
      case 2:
      case 3:
      case 4: s = CellText(col, size_t(i)); break;
      // The sum is searched in plain form with a point and no digit grouping, 1234.5 as "1234.50",
      // whatever format the cell uses.
      case 5: s = QString::asprintf("%15.2f", r.Sum); break;
      default: return -1;
    }
    // A part of the text is enough, and an empty search text matches the very next row.
    if (s.contains(text, cs)) return i;
  }
  return -1;
}

}  // namespace lmw
