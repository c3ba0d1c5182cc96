/*
 * Keeps the list of route sheets for a period and derives its cells, row colours and totals. Load
 * fills Rows from the storage through Passes; the other instance methods work on Rows as last
 * loaded, so a changed Filter shows nothing until Load runs again. Column numbers 0..17 are shared
 * by Header, CellText and ColumnSum and must be changed together. Rows are addressed by their
 * position after sorting.
 */
#include "logistics/routes/MagPath.h"

#include <QDate>
#include <QStringList>
#include <algorithm>

#include "base/Dates.h"
#include "base/NumberText.h"
#include "logistics/LogisticsStorage.h"
#include "logistics/routes/PathArchive.h"
#include "model/exchange/ElemPath.h"
#include "model/ShortText.h"
#include "store/NamedLists.h"

namespace lmw {

namespace {

QString listName(const TGrupNameList& l, int32_t code) {
  return code >= 1 && code <= 200 ? l[size_t(code - 1)].Name().trimmed() : QString();
}

double proc(const TRecPath& r) { return TElemPath::Create01(r).Proc(); }

}  // namespace

// Each condition can reject the sheet on its own. A geozone outside 1..4 is rejected even when no
// filter is set.
bool TMagPath::Passes(const TRecPath& r) const {
  const MagPathFilter& f = Filter;
  if (f.car != -1 && f.car != r.CodeCar()) return false;
  if (f.team != -1 && f.team != r.CodeTeam()) return false;
  // The range test guards the index: geozones is addressed by the code itself, so its entry 0
  // stays unused, unlike weekdays, which starts at 0 for Monday.
  if (r.CodeGZ() < 1 || r.CodeGZ() > 4 || !f.geozones[size_t(r.CodeGZ())]) return false;
  const int wd = toQDate(r.Dat()).dayOfWeek();  // 1 = Monday
  // dayOfWeek() gives 0 for an invalid date, which would index before the array.
  if (wd < 1 || !f.weekdays[size_t(wd - 1)]) return false;
  if (!f.carNum.isEmpty() && f.carNum != r.CarNum()) return false;
  if (f.carType != -1 && f.carType != r.CodeCarT()) return false;
  // The separators on both sides force a whole-name match: in ";north-east;" the name "north" is
  // not found.
  if (!f.trends.isEmpty() && !f.trends.contains(QLatin1Char(';') + r.TrendName() + QLatin1Char(';'))) return false;
  return true;
}

void TMagPath::Load() {
  std::vector<TRecPath> all;
  logisticsStorage().loadPaths(Filter.from, Filter.to, SelFCode, all);
  Rows.clear();
  for (const TRecPath& r : all)
    if (Passes(r)) Rows.push_back(r);
  // A stable sort keeps sheets of the same date in the order the storage gave them.
  std::stable_sort(Rows.begin(), Rows.end(), [](const TRecPath& a, const TRecPath& b) { return a.Dat() < b.Dat(); });
}

QString TMagPath::Header(int col) {
  static const char* const h[] = {"",           "Дата",        "Машина",      "Геозона",        "Тип машины",
                                  "Направление", "Машина/водитель", "Сумма(зак.)", "Сумма(нац.)", "Пробег",
                                  "Затраты",    "Затраты 2",   "% затрат",    "Вес (кг)",       "Объем (м3)",
                                  "Команда продаж", "% остатка", "% наценки"};
  // 18 is the number of titles above; adding a column means raising it too.
  return col >= 0 && col < 18 ? QString::fromUtf8(h[col]) : QString();
}

QString TMagPath::CellText(int col, size_t row) const {
  if (row >= Rows.size()) return {};
  const TRecPath& r = Rows[row];
  const auto money = [](double v) { return FmtNumDash(12, 2, v); };
  const auto other = [](int d, double v) { return FmtNumDash(10, d, v); };
  switch (col) {
    // A negative Ind shows the sheet as deleted; other rows show their position, counted from 1.
    case 0: return r.Ind() < 0 ? QStringLiteral("Удал.") : QString::number(row + 1);
    case 1: return DateToShortStr(r.Dat());
    case 2: return listName(namedLists().CarNames, r.CodeCar());
    case 3: return GeozoneName(r.CodeGZ());
    case 4: return CarTypeName(r.CodeCarT());
    case 5: return r.TrendName();
    case 6: return r.CarNum();
    case 7: return money(r.SumZ());
    case 8: return money(r.Sum() - r.SumZ());
    case 9: return other(0, r.Path());
    case 10: return money(r.Cost());
    case 11: return money(r.Cost2());
    case 12: return other(1, proc(r));
    case 13: return other(0, r.SumMip2());
    case 14: return other(3, r.SumVol());
    case 15: return listName(namedLists().TeamNames, r.CodeTeam());
    case 16:
      // The percentage is taken of SumZ, so a zero there gives an empty cell and no division.
      if (IsZero12(r.SumZ())) return {};
      // The markup less its ProcNR share, less both costs, as a percentage of SumZ. With Sum 1200,
      // SumZ 1000, ProcNR 10 and costs 50 and 30: 180 - 80 = 100, so 10 %. Column 17 shows the
      // plain markup, here 20 %.
      return other(1, ((100 - ProcNR) * (r.Sum() - r.SumZ()) / 100 - r.Cost() - r.Cost2()) * 100 / r.SumZ());
    case 17:
      if (IsZero12(r.SumZ())) return {};
      return other(1, (r.Sum() - r.SumZ()) * 100 / r.SumZ());
    default: return {};
  }
}

// Thresholds are tested from the highest down, so each row of Proc must ascend. With 2.5, 3.5 and
// 5 a share of 4 is yellow, and exactly 2.5 gets no colour. Geozone 4 has no thresholds.
QColor TMagPath::BackColor(size_t row) const {
  if (row >= Rows.size()) return {};
  const TRecPath& r = Rows[row];
  if (r.CodeGZ() < 1 || r.CodeGZ() > 3) return {};
  const double* t = Proc[r.CodeGZ() - 1];
  const double p = proc(r);
  if (p > t[2]) return QColor(Qt::red);
  if (p > t[1]) return QColor(Qt::yellow);
  if (p > t[0]) return QColor(0xC0, 0xDC, 0xC0);  // 12639424
  return {};
}

QStringList TMagPath::TotalTexts() const {
  double c1 = 0, c2 = 0, z = 0;
  for (const TRecPath& r : Rows) {
    c1 += r.Cost();
    c2 += r.Cost2();
    z += r.SumZ();
  }
  // The average is weighted by SumZ: costs of 50 on 1000 and 50 on 200 give 100 x 100 / 1200 = 8.3
  // %, not the 15 % between the sheets' own shares.
  const double avg = IsZero12(z) ? 0 : (c1 + c2) * 100 / z;
  return {QStringLiteral("Средний процент затрат ") + FmtNumDash(5, 1, avg),
          QStringLiteral("Затраты (1)   ") + FmtNumDash(12, 2, c1), QStringLiteral("Затраты (2)   ") + FmtNumDash(12, 2, c2),
          QStringLiteral("Затраты всего ") + FmtNumDash(12, 2, c1 + c2)};
}

double TMagPath::ColumnSum(int col) const {
  double s = 0;
  for (const TRecPath& r : Rows) {
    switch (col) {
      case 7: s += r.SumZ(); break;
      case 8: s += r.Sum() - r.SumZ(); break;
      case 9: s += r.Path(); break;
      case 10: s += r.Cost(); break;
      case 11: s += r.Cost2(); break;
      case 13: s += r.SumMip2(); break;
      case 14: s += r.SumVol(); break;
      // Percentages and texts have no meaningful sum, so such a column ends the loop at the first
      // row.
      default: return 0;
    }
  }
  return s;
}

// The separator stands before, between and after the numbers, so one can be searched as ";n;".
// With no matching sheet or no invoices the result is a single ";".
QString TMagPath::InvoiceText(int row, bool all) const {
  QString t = QStringLiteral(";");
  for (size_t i = 0; i < Rows.size(); ++i) {
    if (!all && int(i) != row) continue;
    for (int32_t n : SheetInvoices(Rows[i])) t += QString::number(n) + QLatin1Char(';');
  }
  return t;
}

}  // namespace lmw
