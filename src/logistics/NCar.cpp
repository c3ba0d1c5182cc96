/*
 * Assigns the invoices and orders of a period to cars and writes the loading list of goods per
 * car. SetData loads and sorts Rows and copies each stored car code into CarCode, the working
 * value that SetCar changes and the grid and the totals read. SaveData copies it back into the
 * record and stores it. RunList reads the code from the record, so it saves first.
 */
#include "logistics/NCar.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "common/Utilities.h"
#include "logistics/LogisticsStorage.h"
#include "store/NamedLists.h"

namespace lmw {

namespace {

// Codes start at 1 and the table at 0: code 1 is CarNames[0], code 200 is CarNames[199]. A code
// outside that range gives an empty name.
QString carName(int code) {
  if (code < 1 || code > 200) return {};
  return namedLists().CarNames[size_t(code - 1)].Name().trimmed();
}
bool carInUse(int code) { return code >= 1 && code <= 200 && namedLists().CarNames[size_t(code - 1)].Nom() >= 1; }

// One goods item of the loading list.
struct ListRow {
  double nn = 0;
  int gr = 0;
  QString name;
  // One place more than there are cars, so that a code is its own index; place 0 stays unused.
  std::array<double, 201> kol{};  // by car code 1..200
};

}  // namespace

// Counts the unbroken run from code 1: with 1, 2, 3 and 5 in use the answer is 3. RunList instead
// looks at all 200 codes.
int TNCar::CarCount() {
  int n = 0;
  while (n < 200 && carInUse(n + 1)) ++n;
  return n;
}

QString TNCar::Header(int col) {
  static const char* const heads[] = {"NN", "Дата", "Номер", "Покупатель", "Сумма"};
  if (col >= 0 && col < 5) return QString::fromUtf8(heads[col]);
  return carName(CarOfCol(col));
}

int TNCar::Width(int col) {
  static const int w[] = {40, 60, 60, 150, 60};
  return col >= 0 && col < 5 ? w[col] : 30;
}

void TNCar::SetData() {
  Rows.clear();
  OrderFilter f;
  // The time of day is cut off, so the bounds are whole days.
  f.from = std::trunc(datb);
  f.to = std::trunc(date);
  f.prov = Prov;
  f.posted = F1;
  f.unposted = F2;
  f.orders = F4;
  f.progress = Progress;
  logisticsStorage().loadOrders(f, Rows);
  for (TRecNCar& r : Rows) r.CarCode = r.Rec.car_code();
  // By date, then by number; documents equal in both keep the order in which they were loaded.
  std::stable_sort(Rows.begin(), Rows.end(), [](const TRecNCar& a, const TRecNCar& b) {
    const int32_t da = DMYToPackDate(a.Rec.d(), a.Rec.m(), a.Rec.g()), db = DMYToPackDate(b.Rec.d(), b.Rec.m(), b.Rec.g());
    if (da != db) return da < db;
    return a.Rec.n() < b.Rec.n();
  });
  FlagEdit = false;
}

int TNCar::SaveData() {
  std::vector<TRecNCar*> rows;
  for (TRecNCar& r : Rows) {
    r.Rec.setCar_code(r.CarCode);
    rows.push_back(&r);
  }
  const int failed = rows.empty() ? 0 : logisticsStorage().saveSteps(rows, QStringLiteral("car_code"), QString());
  FlagEdit = false;
  return failed;
}

QString TNCar::CellText(int col, size_t row) const {
  if (row >= Rows.size()) return {};
  const TRecNCar& r = Rows[row];
  switch (col) {
    case 0: return QString::number(row + 1);
    case 1: return DMYToStr(r.Rec.d(), r.Rec.m(), r.Rec.g());
    case 2: return QString::number(r.Rec.n()).rightJustified(5);
    case 3: return r.StPl;
    case 4: return FormatFixed(12, 2, r.Sum, DefaultFormatSettings(), true);
    // The test for 0 keeps a document without a car, whose CarCode is 0, from being marked in a
    // column that has no car.
    default: return CarOfCol(col) != 0 && CarOfCol(col) == r.CarCode ? QStringLiteral(" X ") : QString();
  }
}

QColor TNCar::BackColor(int col, size_t row, bool markMissing) const {
  if (row >= Rows.size() || !markMissing) return {};
  if ((col == 1 || col == 2) && Rows[row].CarCode == 0) return QColor(0xFF, 0xFF, 0x00);
  return {};
}

void TNCar::SetCar(size_t row, int car) {
  if (row >= Rows.size()) return;
  // 250 becomes 200 and -3 becomes 0, which means no car; the result fits the one-byte cast.
  Rows[row].CarCode = static_cast<uint8_t>(std::clamp(car, 0, 200));
  FlagEdit = true;
}

int TNCar::Assigned() const {
  return static_cast<int>(std::count_if(Rows.begin(), Rows.end(), [](const TRecNCar& r) { return r.CarCode != 0; }));
}

QString TNCar::CountText() const {
  return QStringLiteral("Обработано %1 документов из %2").arg(Assigned()).arg(Rows.size());
}

// Car 0 gives the sum of the documents not yet assigned.
double TNCar::CarSum(int car) const {
  double s = 0;
  for (const TRecNCar& r : Rows)
    if (r.CarCode == car) s += r.Sum;
  return s;
}

double TNCar::CarWeight(int car) const {
  double s = 0;
  for (const TRecNCar& r : Rows)
    if (r.CarCode == car) s += r.SumMip2;
  return s;
}

// Each number is followed by ";", as in "12;15;". Car 0 gives an empty text, not the unassigned
// documents.
QString TNCar::NumbersOf(int car) const {
  QString s;
  for (const TRecNCar& r : Rows)
    if (car != 0 && r.CarCode == car) s += QString::number(r.Rec.n()) + QLatin1Char(';');
  return s;
}

QString TNCar::RunList(TDateTime now) {
  // Must come first: it copies CarCode into the records, and the quantities below are sorted to
  // cars by the record's code.
  SaveData();
  std::vector<const TRecNCar*> withCar;
  for (const TRecNCar& r : Rows)
    if (r.CarCode != 0) withCar.push_back(&r);
  std::map<double, ListRow> items;
  // Lines of one item from different invoices meet in one entry: 5 pieces for car 1 and 3 for car
  // 2 give a total of 8. The bounds on the car code guard the array index.
  logisticsStorage().forEachLine(withCar, [&](const TRecNCar& r, const Prihod_2& t) {
    ListRow& x = items[t.nn()];
    if (x.name.isEmpty()) {
      x.nn = t.nn();
      x.name = t.name();
    }
    if (t.s() >= 1 && t.s() <= 200) x.gr = t.s();
    if (r.Rec.car_code() >= 1 && r.Rec.car_code() <= 200) x.kol[r.Rec.car_code()] += t.kol();
  });
  // By the group's place in the goods groups' list (no group last), then
  // by name.
  const auto place = [](int gr) { return gr >= 1 ? namedLists().GrupNames[size_t(gr - 1)].Nom() : 1 << 30; };
  // The pointers stay valid because the map is not changed any more.
  std::vector<const ListRow*> sorted;
  for (const auto& [nn, x] : items) sorted.push_back(&x);
  std::stable_sort(sorted.begin(), sorted.end(), [&](const ListRow* a, const ListRow* b) {
    if (place(a->gr) != place(b->gr)) return place(a->gr) < place(b->gr);
    return a->name < b->name;
  });
  const int dig = globals().DigitsKol;
  std::vector<int> cars;
  for (int c = 1; c <= 200; ++c)
    if (carInUse(c)) cars.push_back(c);
  QStringList out;
  out << LogStampOperator(now) << QString() << QStringLiteral("              Загрузочный лист ") << QString();
  QString head = QStringLiteral("Наименование товара            ").rightJustified(50) + QStringLiteral("Всего").rightJustified(9);
  for (int c : cars) head += carName(c).left(8).rightJustified(9);
  out << head << QString();
  // No item has group -1, so the first one gets a heading even when its group is 0.
  int lastGr = -1;
  for (const ListRow* x : sorted) {
    if (x->gr != lastGr) {
      const QString grName = x->gr >= 1 ? namedLists().GrupNames[size_t(x->gr - 1)].Name().trimmed() : QString();
      out << QString() << QStringLiteral(" *** ") + grName;
      lastGr = x->gr;
    }
    double total = 0;
    // Adds up all 200 codes and not just the printed columns, so quantities of a car without a
    // column still count in the total.
    for (int c = 1; c <= 200; ++c) total += x->kol[size_t(c)];
    QString line = x->name.left(50).leftJustified(50) + FmtKolZero(9, dig, QStringLiteral("- "), total);
    for (int c : cars) line += FmtKolZero(9, dig, QStringLiteral("- "), x->kol[size_t(c)]);
    out << line;
  }
  out << QString() << QString();
  const QString path = globals().DirTemp + QStringLiteral("/itoglst.txt");
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(cp::toCp1251(out.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
  return path;
}

}  // namespace lmw
