/*
 * Assigns invoices to delivery cars and reports on the result. Load fills ListDoc, which owns the
 * rows by invoice number, and RefreshLists splits them into Free and Car, two lists of pointers
 * into it. PutOnCar, TakeOff, CloseCar and EditDatR change a row in memory and store just the
 * fields concerned. They do not rebuild the lists, so RefreshLists has to follow a change of car
 * as well as each Load. Totals and CellText read the lists, while BuildCarReport goes over ListDoc
 * itself.
 */
#include "logistics/routes/RouteForming.h"

#include <QDate>
#include <QSet>
#include <algorithm>
#include <cmath>

#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "base/NumberText.h"
#include "clients/KlGps.h"
#include "clients/KlientDir.h"
#include "logistics/LogisticsStorage.h"
#include "store/NamedLists.h"

namespace lmw {

std::vector<std::pair<int32_t, QString>> TRouteForming::Cars() {
  std::vector<std::pair<int32_t, QString>> out;
  const auto& l = namedLists().CarNames;
  for (int c = 1; c <= 200; ++c) {
    const QString name = l[size_t(c - 1)].Name().trimmed();
    // The code is the entry's place counted from 1, so the entries left out leave gaps and do not
    // renumber the others.
    if (l[size_t(c - 1)].Nom() > 0 && name.contains(QStringLiteral("[М]"))) out.emplace_back(c, name);
  }
  return out;
}

std::vector<std::pair<int32_t, QString>> TRouteForming::Teams() {
  std::vector<std::pair<int32_t, QString>> out;
  const auto& l = namedLists().TeamNames;
  for (int c = 1; c <= 200; ++c) {
    const QString name = l[size_t(c - 1)].Name().trimmed();
    if (l[size_t(c - 1)].Nom() >= 1 && !name.isEmpty()) out.emplace_back(c, name);
  }
  return out;
}

QString TRouteForming::CarName(int32_t code) {
  return code >= 1 && code <= 200 ? namedLists().CarNames[size_t(code - 1)].Name().trimmed() : QString();
}

TDateTime TRouteForming::PeriodDate(const TRecNCar& r) const {
  if (UseDatR) return r.Rec.DatR();
  // The record holds the year without its century: a g of 24 means 2024.
  return EncodeDateSafe(r.Rec.d(), r.Rec.m(), 2000 + r.Rec.g());
}

void TRouteForming::Load(TDateTime from, TDateTime to) {
  // The whole part of a TDateTime is the day, so cutting the fraction makes both bounds midnights.
  BDat = std::trunc(from);
  EDat = std::trunc(to);
  // Free and Car point into ListDoc and must be emptied together with it, or they would hold
  // dangling pointers until RefreshLists.
  Free.clear();
  Car.clear();
  ListDoc.clear();
  StepFilter f;
  f.from = BDat;
  f.to = EDat;
  f.byDatR = UseDatR;
  f.lineTotals = true;
  f.sh = SelSh;
  std::vector<TRecNCar> rows;
  logisticsStorage().loadSteps(f, rows);
  for (TRecNCar& r : rows) {
    // CloseCar sets StatusD to 1, so the invoices of a closed car are not loaded again.
    if (r.Rec.StatusD() != 0) continue;
    if (SelProv != -1 && r.Rec.prov() != SelProv) continue;
    ListDoc.emplace(r.Rec.n(), std::move(r));  // the first of a number stays
  }
}

void TRouteForming::RefreshLists() {
  Free.clear();
  Car.clear();
  for (auto& [n, r] : ListDoc) {
    if (r.Rec.StatusR() != 0) {
      // An invoice on a car other than SelCar goes into neither list.
      if (r.Rec.car_code() == SelCar) Car.push_back(&r);
    } else {
      Free.push_back(&r);
    }
  }
  const auto order = [this](const TRecNCar* a, const TRecNCar* b) {
    const TDateTime da = PeriodDate(*a), db = PeriodDate(*b);
    // Numbers are unique in ListDoc, so no two rows compare equal and an unstable sort still gives
    // one fixed order.
    return da != db ? da < db : a->Rec.n() < b->Rec.n();
  };
  std::sort(Free.begin(), Free.end(), order);
  std::sort(Car.begin(), Car.end(), order);
}

bool TRouteForming::WriteRouteFields(TRecNCar& r, const QString& field) {
  // Only the route fields: another workstation's stages of the same
  // invoice stay as it stored them. The storage leaves the row as stored,
  // so each pair is taken from the invoice anew.
  TRecNCar copy = r;
  if (!field.isEmpty()) return logisticsStorage().saveStep(copy, field, QString());
  std::vector<TRecNCar*> one{&copy};
  // Each call to saveSteps stores two fields, so the six route fields take three calls.
  static const char* const pairs[3][2] = {{"car_code", "ICar1"}, {"n_day", "StatusR"}, {"DatR", "StatusD"}};
  bool ok = true;
  for (const auto& p : pairs) {
    copy = r;
    // The call stands to the left of && ok so that the remaining pairs are still written after one
    // has failed. A result of 0 counts as success.
    ok = logisticsStorage().saveSteps(one, QString::fromLatin1(p[0]), QString::fromLatin1(p[1])) == 0 && ok;
  }
  return ok;
}

bool TRouteForming::PutOnCar(TRecNCar& r) {
  if (SelCar <= 0) return false;
  // Moving an invoice from car 5 to car 8 leaves 5 in ICar1, which CellText shows after the
  // current car. The test keeps a 0 from replacing it: an invoice taken off car 5 and later put on
  // car 8 still shows 5.
  if (r.Rec.car_code() != 0) r.Rec.setICar1(r.Rec.car_code());
  r.Rec.setCar_code(uint8_t(SelCar));
  // CarCode repeats the code outside Rec, and BuildCarReport counts clients by it, so the two must
  // change together.
  r.CarCode = uint8_t(SelCar);
  r.Rec.setN_day(1);
  r.Rec.setStatusR(1);
  WriteRouteFields(r);
  return true;
}

void TRouteForming::TakeOff(TRecNCar& r) {
  if (r.Rec.car_code() != 0) r.Rec.setICar1(r.Rec.car_code());
  r.Rec.setCar_code(0);
  r.CarCode = 0;
  r.Rec.setN_day(0);
  // StatusR decides the list: at 0 the invoice moves to Free with the next RefreshLists.
  r.Rec.setStatusR(0);
  WriteRouteFields(r);
}

void TRouteForming::CloseCar() {
  for (TRecNCar* r : Car) {
    // The rows stay in Car after closing, because RefreshLists looks at StatusR alone; the next
    // Load leaves them out.
    r->Rec.setStatusD(1);
    WriteRouteFields(*r, QStringLiteral("StatusD"));
  }
}

bool TRouteForming::EditDatR(TRecNCar& r, const QString& text) {
  const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("dd.MM.yy"));
  if (!d.isValid()) return false;
  // Qt reads a two-digit year as 19yy. An entry ending in 24 gives 1924 and becomes 2024, while 60
  // stays 1960.
  const TDateTime v = fromQDate(d.year() < 1950 ? d.addYears(100) : d);
  // An unchanged date counts as success and is not written.
  if (v == r.Rec.DatR()) return true;
  r.Rec.setDatR(v);
  return WriteRouteFields(r, QStringLiteral("DatR"));
}

QStringList TRouteForming::Totals() const {
  double weight = 0, volume = 0;
  QSet<int32_t> clients;
  QSet<QString> points;
  for (const TRecNCar* r : Car) {
    weight += r->SumMip2;
    volume += r->SumVol;
    clients.insert(r->Rec.kod());
    // Points are compared as text with nine decimals, so differences too small to print do not
    // make a new point. Two clients at the same coordinates are shown as 2 (1).
    points.insert(QString::asprintf("%12.9f = %12.9f", r->gN, r->gE));
  }
  return {QStringLiteral("Кол-во документов ") + QString::number(Car.size()),
          QStringLiteral("Вес ") + FmtNumDash(1, 1, weight), QStringLiteral("Объем ") + FmtNumDash(1, 5, volume),
          QStringLiteral("Кол-во клиентов ") + QString::number(clients.size()) + QStringLiteral(" (") +
              QString::number(points.size()) + QLatin1Char(')')};
}

QStringList TRouteForming::Headers(bool car, bool weight, bool address) {
  QStringList h{QStringLiteral("NN"),    QStringLiteral("Дата"),       QStringLiteral("Дата доставки"),
                QStringLiteral("Номер"), QStringLiteral("Покупатель"), QStringLiteral("Сумма"),
                QStringLiteral("Сумма(з.ц.)")};
  // Each optional column shifts those after it, and CellText works out the same positions by
  // itself. Both have to be changed together.
  if (weight) h << QStringLiteral("Вес");
  h << QStringLiteral("Машина(экспедитор)");
  if (car) h << QString();
  if (address) h << QStringLiteral("Адрес");
  return h;
}

QString TRouteForming::CellText(bool car, bool weight, bool address, int col, size_t row) const {
  const std::vector<TRecNCar*>& l = car ? Car : Free;
  if (row >= l.size()) return {};
  const TRecNCar& r = *l[row];
  // Columns 0 to 6 are fixed. The weight, if shown, takes 7 and moves the car name to 8; the car
  // list then has the coordinates at 9 and the address at 10. Without weight each of these stands
  // one lower.
  const int carCol = weight ? 8 : 7;
  if (weight && col == 7) return FmtKolType(10, 0, QStringLiteral("n"), r.SumMip2);
  if (col == carCol) {
    QString s = CarName(r.Rec.car_code());
    if (r.Rec.ICar1() >= 1) s += QStringLiteral(" // ") + CarName(r.Rec.ICar1());
    return s;
  }
  if (car && col == carCol + 1)
    return QStringLiteral("(") + FmtKolType(9, 6, QStringLiteral("n"), r.gN).trimmed() + QLatin1Char(',') +
           FmtKolType(9, 6, QStringLiteral("n"), r.gE).trimmed() + QLatin1Char(')');
  if (address && col == carCol + (car ? 2 : 1)) return r.Adres;
  switch (col) {
    case 0: return QString::number(row + 1) + (car && r.FSelect ? QStringLiteral(" *>") : QString());
    case 1: return DateToShortStr(EncodeDateSafe(r.Rec.d(), r.Rec.m(), 2000 + r.Rec.g()));
    case 2: return DateToShortStr(r.Rec.DatR());
    case 3: return QString::asprintf("%5d", r.Rec.n());
    case 4: return r.StPl;
    case 5: return FmtKolType(12, 2, QStringLiteral("n"), r.Sum);
    case 6: return FmtKolType(12, 2, QStringLiteral("n"), r.SumZ);
    default: return {};
  }
}

std::vector<RouteInvoice> TRouteForming::CarInvoices() const {
  std::vector<RouteInvoice> out;
  // The braces fill RouteInvoice by position, so the values must keep the order n, sum, sumZ,
  // weight, volume. The order of Car also decides which invoices get the limited number slots of a
  // sheet.
  for (const TRecNCar* r : Car) out.push_back({r->Rec.n(), r->Sum, r->SumZ, r->SumMip2, r->SumVol});
  return out;
}

QString TRouteForming::ConsolidatedNumbers(bool markedOnly) const {
  // Numbers 12 and 345 give 12;345; with no semicolon in front, unlike the text
  // TPathInvoices::Load takes.
  QString out;
  for (const TRecNCar* r : Car)
    if (!markedOnly || r->FSelect) out += QString::number(r->Rec.n()) + QLatin1Char(';');
  return out;
}

bool TRouteForming::TripCostOfName(const QString& name, double& cost) {
  const qsizetype a = name.indexOf(QLatin1Char('{'));
  const qsizetype b = name.indexOf(QLatin1Char('}'));
  // The last test turns away empty braces and a closing brace that comes before the opening one. A
  // name with {1500} in it gives 1500; on any failure cost keeps its old value.
  if (a < 0 || b < 0 || b <= a + 1) return false;
  int32_t err = 1;
  double v = 0;
  StrToFloatErr(name.mid(a + 1, b - a - 1), v, err);
  if (err != 0) return false;
  cost = v;
  return true;
}

std::vector<TRepOfCar> TRouteForming::BuildCarReport() const {
  std::map<int32_t, TRepOfCar> rows;
  for (const auto& [n, r] : ListDoc) {
    if (r.Rec.StatusR() != 1) continue;
    const int32_t car = r.Rec.car_code();
    auto it = rows.find(car);
    // A car's row is made by its first invoice with StatusR 1, so a car without one is not in the
    // report.
    if (it == rows.end()) it = rows.emplace(car, TRepOfCar::CreateNew(car)).first;
    TRepOfCar& c = it->second;
    c.DocCount += 1;
    c.BoxCount += r.Rec.box_count();
    c.ItMip2 += r.SumMip2;
    c.Sum += r.Sum;
    c.SumZ += r.SumZ;
  }
  std::vector<TRepOfCar> out;
  for (auto& [car, c] : rows) {
    // Clients and points over every invoice of the car, on a route or not.
    QSet<int32_t> clients;
    QSet<QString> points;
    for (const auto& [n, r] : ListDoc) {
      // This pass matches by CarCode and does not look at StatusR, so it can take in invoices that
      // DocCount and the sums leave out.
      if (r.CarCode != car) continue;
      clients.insert(r.Rec.kod());
      points.insert(QString::asprintf("%12.9f = %12.9f", r.gN, r.gE));
    }
    c.KlCount1 = static_cast<int32_t>(clients.size());
    c.KlCount2 = static_cast<int32_t>(points.size());
    double cost = 0;
    // A cost of 1500 on a Sum of 30000 gives 5 percent. A name without a cost, or a zero Sum, sets
    // both figures to 0 and avoids the division.
    if (TripCostOfName(c.Name, cost) && c.Sum != 0) {
      c.CenCar = cost;
      c.Proc = cost * 100 / c.Sum;
    } else {
      c.CenCar = c.Proc = 0;
    }
    out.push_back(c);
  }
  return out;
}

QStringList TRouteForming::CarReportHeaders() {
  return {QStringLiteral("Дата"),        QStringLiteral("Машина"),      QStringLiteral("Кол-во документов"),
          QStringLiteral("Кол-во клиентов (1)"), QStringLiteral("Кол-во клиентов (2)"), QStringLiteral("Кол-во мест"),
          QStringLiteral("Вес"),         QStringLiteral("Сумма"),       QStringLiteral("Сумма(з.ц.)"),
          QStringLiteral("Затраты"),     QStringLiteral("% затрат")};
}

// The columns follow CarReportHeaders. The date is handed in because the cell takes it from the
// caller and not from the row.
QString TRouteForming::CarReportCell(const TRepOfCar& r, int col, const QString& dateText) {
  const QString b = QStringLiteral("  ");
  switch (col) {
    case 0: return dateText;
    case 1: return r.Name;
    case 2: return b + QString::number(r.DocCount);
    case 3: return b + QString::number(r.KlCount1);
    case 4: return b + QString::number(r.KlCount2);
    case 5: return b + QString::number(r.BoxCount);
    case 6: return b + FmtNumDash(10, 1, r.ItMip2);
    case 7: return b + FmtNumDash(10, 2, r.Sum);
    case 8: return b + FmtNumDash(10, 2, r.SumZ);
    case 9: return b + FmtNumDash(10, 2, r.CenCar);
    case 10: return b + FmtNumDash(10, 1, r.Proc);
    default: return {};
  }
}

bool TRouteForming::SetClientCoords(int32_t kod, double n, double e) {
  // All loaded invoices of the client get the new point at once, so the lists and point counts
  // show it without another Load, whatever the storage then answers.
  for (auto& [num, r] : ListDoc)
    if (r.Rec.kod() == kod) {
      r.gN = n;
      r.gE = e;
    }
  const bool stored = logisticsStorage().setClientCoords(kod, n, e);
  KlientDir().FlagWriteKl = true;  // the directory reloads its cards
  return stored;
}

bool TRouteForming::KmlCoords(const QString& path, double& n, double& e) {
  QString lat, lon;
  if (!LoadKmlFile(path, lat, lon)) return false;
  // Degrees keep every digit the file gives: the cards hold them as
  // doubles, not as the 6-byte reals of money.
  const auto degrees = [](const QString& text, double& v) {
    double check = 0;
    // This call only decides whether the text is a number under the program's format settings; its
    // value in check is not used.
    if (!TryStrToFloat(text, DefaultFormatSettings(), check)) return false;
    QString t = text.trimmed();
    t.replace(DefaultFormatSettings().DecimalSeparator, QLatin1Char('.'));
    bool ok = false;
    v = t.toDouble(&ok);
    return ok;
  };
  double la = 0, lo = 0;
  // Both values are read into locals before n and e are set, so a file with one bad coordinate
  // leaves the caller's pair as it was.
  if (!degrees(lat, la) || !degrees(lon, lo)) return false;
  n = la;
  e = lo;
  return true;
}

}  // namespace lmw
