#include "logistics/NStepLite.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cmath>

#include "base/Dates.h"
#include "base/FormatSettings.h"
#include "base/NumberText.h"

namespace lmw {

namespace {

QString timeText(TDateTime t) {
  return toQDateTime(t).toString(QStringLiteral("HH:mm")) + QStringLiteral("  ") + DateToShortStr(t);
}

// "dd.mm.yy", "dd/mm/yyyy" ... with or without a time; false for no date.
bool parseDate(const QString& text, TDateTime& out) {
  const QStringList p = text.trimmed().split(QRegularExpression(QStringLiteral("[^0-9]+")), Qt::SkipEmptyParts);
  if (p.size() < 3) return false;
  int y = p[2].toInt();
  if (y < 100) y += 2000;
  const QDate d(y, p[1].toInt(), p[0].toInt());
  if (!d.isValid()) return false;
  out = fromQDate(d);
  return true;
}

}  // namespace

void TNStepLite::SetColNum() {
  ColDeliv = 11;
  ColPrint = 12;
  ColBox = 13;
  ColChecks = 14;
  ColRoute = ColCell = ColPPC = 0;
}

QStringList TNStepLite::Headers() {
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
          QStringLiteral("Доставка(время)"),
          QStringLiteral("Печать"),
          QStringLiteral("Кол-во коробок"),
          QStringLiteral("Список чеков")};
}

const int* TNStepLite::Widths() {
  static const int w[] = {30, 50, 50, 50, 170, 65, 170, 40, 80, 40, 80, 40, 40, 40, 200};
  return w;
}

QString TNStepLite::CellText(int col, size_t row) const {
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
    case 6: {
      QString s = NameOf(z.car_code());
      if (z.StatusD() == 1) s = QStringLiteral("=Д= ") + s;
      if (z.n_day() != 0) s = QStringLiteral("+ ") + s;
      if (z.ICar1() >= 1) s += QStringLiteral(" // ") + NameOf(z.ICar1());
      return s;
    }
    case 7: return timeText(z.s_time());
    case 8: return r.StOper + QStringLiteral(" /") + QString::number(z.oper()) + QLatin1Char('/');
    case 9: return z.tst_1() > 0 ? timeText(z.tst_1()) : QString();
    case 10: return NameOf(z.st_1());
    case 11: return z.tst_3() > 0 ? timeText(z.tst_3()) : QString();
    case 12: return z.fprint() ? QStringLiteral(" Да") : QString();
    case 13: return QString::number(z.box_count()).rightJustified(3);
    case 14: return z.prim3();
    default: return {};
  }
}

QColor TNStepLite::BackColor(int col, size_t row) const {
  if (row >= Rows.size()) return {};
  const Naklad_1& z = Rows[row].Rec;
  if (col == 12 && z.fprint() && z.LastPrintTime() > 0 && z.LastTime() > z.LastPrintTime()) return QColor(0x00, 0xFF, 0x00);
  if (z.LastWork() >= 2) return QColor(0xFF, 0xFF, 0x00);
  if (col >= 12 && col <= 14) return QColor(0xFF, 0xFA, 0xF0);
  return {};
}

void TNStepLite::StepCommand(size_t row, int col, int code, TDateTime now) {
  if (row >= Rows.size()) return;
  Naklad_1& z = Rows[row].Rec;
  const auto clamp = [](int c) { return static_cast<uint8_t>(std::clamp(c, 0, 255)); };
  if (col == 6) {
    if (z.car_code() != 0) z.setICar1(z.car_code());
    z.setCar_code(clamp(code));
    Rows[row].CarCode = z.car_code();
    SaveRec(row, QStringLiteral("ICar1"), QStringLiteral("car_code"));
  } else if (col == 9 || col == 10) {
    z.setSt_1(clamp(code));
    z.setTst_1(code <= 0 ? 0 : now);
    SaveRec(row, QStringLiteral("st_1"), QStringLiteral("tst_1"));
  } else if (col == 11) {
    z.setSt_3(clamp(code));
    z.setTst_3(code <= 0 ? 0 : now);
    SaveRec(row, QStringLiteral("st_3"), QStringLiteral("tst_3"));
  }
}

void TNStepLite::InGrid(size_t row, int col, const QString& text) {
  if (row >= Rows.size()) return;
  Naklad_1& z = Rows[row].Rec;
  if (col == 2) {
    TDateTime d = 0;
    if (!parseDate(text, d)) return;  // the previous date stays
    z.setDatR(std::trunc(d));
    SaveRec(row, QStringLiteral("DatR"));
  } else if (col == 13) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok) return;
    z.setBox_count(v);
    SaveRec(row, QStringLiteral("box_count"));
  }
}

}  // namespace lmw
