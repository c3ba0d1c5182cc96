/*
 * Keeps one representative's route for one day as rows in memory and works out its sales, colours,
 * texts and path. Select sets Dir and Day and calls Load, which rebuilds Rows from the database,
 * client cards and sales journal. The editing methods write to the database and then call Load
 * again, so Rows and row numbers are renewed after a change. Copy and Paste pass client codes
 * through Buf, which Select leaves alone, so a route can go to another day or representative. The
 * free functions supply distances, colours and representative codes, some of them to the monitor
 * as well.
 */
#include "exchange/handhelds/routes/RouteBook.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <algorithm>
#include <cmath>

#include "clients/KlientDir.h"
#include "db/dm/Journals.h"
#include "db/dm/SalesForce.h"
#include "db/QueryWalk.h"
#include "exchange/handhelds/packages/HandheldProfile.h"
#include "platform/fb/Query.h"
#include "platform/sys/Clock.h"

namespace lmw::reps {

double GetDist(double lat1, double lon1, double lat2, double lon2) {
  const double k = M_PI / 180.0;
  const double a = (lat1 - lat2) * k, b = (lon1 - lon2) * k;
  return 6378245.0 * std::sqrt(a * a + b * b);
}

double PathLength(const std::vector<GpsPoint>& points) {
  double path = 0;
  bool have = false;
  GpsPoint prev;
  for (const GpsPoint& p : points) {
    // Skipping leaves prev at the last usable point, so the path bridges the gap: A, a zero point,
    // B adds the distance from A to B.
    if (p.lat == 0 || p.lon == 0) continue;
    if (have) path += GetDist(prev.lat, prev.lon, p.lat, p.lon);
    prev = p;
    have = true;
  }
  return path;
}

namespace {

QString hhnn(TDateTime t) {
  // Zero stands for no time at all, as Statistics leaves it when the day has no GPS records.
  if (t == 0) return QStringLiteral("00:00");
  return toQDateTime(t).time().toString(QStringLiteral("hh:mm"));
}

TDateTime nowDT() { return fromQDateTime(sys::clock().now()); }

}  // namespace

QString PathStatText(TDateTime start, TDateTime end, double metres) {
  const double km = metres / 1000.0;
  // Rounding comes before the test for a whole number, so 11980 m reads "12" and not "12.0", while
  // 12345 m reads "12.3".
  const double r = std::round(km * 10) / 10;
  const QString kmText = r == std::floor(r) ? QString::number(qint64(r)) : QString::number(r, 'f', 1);
  return QStringLiteral("Время ") + hhnn(start) + QStringLiteral(" - ") + hhnn(end) + QStringLiteral(" путь ") + kmText +
         QStringLiteral(" км.");
}

std::vector<FieldRep> FieldReps() {
  std::vector<FieldRep> r;
  for (const Representative& p : Representatives()) r.push_back({p.Kod, p.Name, RepCode(p.Kod)});
  std::stable_sort(r.begin(), r.end(), [](const FieldRep& a, const FieldRep& b) { return a.Name < b.Name; });
  return r;
}

// The code comes from the FTP folder in the handheld's profile, cut to 255 characters. Numbers
// outside 1 to 200 have no profile and give an empty code, which RepMonitor::Make skips.
QString RepCode(int kod) {
  if (kod < 1 || kod > 200) return {};
  return ExchangeCode(LoadHandheldProfile(kod).FTPDir).left(255);
}

// Both times of day are dropped, so today's route stays open until midnight. Add, Delete, Paste
// and the other editing methods do not ask this themselves; the caller has to.
bool RouteDayEditable(TDateTime day, TDateTime today) { return datePart(day) >= datePart(today); }

Rgb RouteCellColour(const TElemWorkTP& e, int col) {
  if (col == 1 || col == 2) {
    // The development group is tested first, so such a client is cyan even without sales; pink is
    // left for other clients with three-month sales below 1.
    if (e.GrKl == kDevelopmentGroup) return {0, 255, 255};
    if (e.SumSaleItog < 1) return {255, 182, 193};
    return {};
  }
  if (col >= 6 && col <= 8) {
    const double w[4] = {e.SumSale1, e.SumSale2, e.SumSale3, e.SumSale4};
    // A week's cell is coloured by what followed it. With 100 in this week, 89 in the next gives
    // red, 111 green, and 95 nothing. Column 9, the newest week, has no successor and stays plain,
    // as does a week without sales.
    const double cur = w[col - 6], next = w[col - 5];
    if (cur > 0) {
      if (next < 0.9 * cur) return {255, 99, 71};
      if (next > 1.1 * cur) return {0, 255, 127};
    }
  }
  return {};
}

Rgb ProcColour(double proc) {
  // Written as a negation so that a NaN percent also ends here, without a colour.
  if (!(proc > 0)) return {};
  if (proc < 50) return {255, 99, 71};
  if (proc < 90) return {255, 255, 0};
  return {0, 255, 127};
}

// The dates lie six days apart because both ends are shown: on 29 March week 0 reads "01.03-07.03"
// and week 3 "22.03-28.03". Hours are divided by 24 as TDateTime counts in days.
QString WeekTitle(int week, TDateTime now) {
  // Week 0 is the oldest: from now - 672 h to now - 528 h.
  const double from = now - (672 - 168 * week) / 24.0, to = now - (528 - 168 * week) / 24.0;
  const auto dm = [](TDateTime t) { return toQDate(t).toString(QStringLiteral("dd.MM")); };
  return dm(from) + QLatin1Char('-') + dm(to);
}

void RouteBook::Select(const QString& dir, TDateTime day) {
  Dir = dir;
  Day = datePart(day);
  Load();
}

void RouteBook::Load() {
  KlientCardsKept cards;  // each client's card read once for the run
  Rows.clear();
  if (Dir.isEmpty()) return;
  TDmSalesForce& dm = DataModSalesForce();
  dm.ConnectDB();
  // Holds a row until the walk is over; the card lookups and sales queries run afterwards, in a
  // loop of their own.
  struct Raw {
    TRecWorkTP rec;
    QString info;
    TDateTime gps = 0;
  };
  std::vector<Raw> raw;
  try {
    forEachRow(dm.SelectWorkTP(Day, Dir), nullptr, [&](const fb::Query& q) {
      Raw r;
      r.rec.CodeKl = q.asInt(QStringLiteral("CODE_KL"));
      r.rec.Dat = datePart(q.asDateTime(QStringLiteral("DAT")));
      r.rec.DirName = q.asText(QStringLiteral("DIR_NAME"));
      // A row without a status counts as planned, the same 8 that Add and Paste write.
      r.rec.Status = q.isNull(QStringLiteral("STATUS")) ? 8 : q.asInt(QStringLiteral("STATUS"));
      // The GPS text is made only when a longitude exists; a missing latitude beside it is shown
      // as 0.
      if (!q.isNull(QStringLiteral("LON")))
        r.info = q.asText(QStringLiteral("GPS_STATUS")) + QStringLiteral(", ") +
                 QStringLiteral("%1").arg(q.asDouble(QStringLiteral("LON")), 8, 'f', 5) + QStringLiteral(", ") +
                 QStringLiteral("%1").arg(q.isNull(QStringLiteral("LAT")) ? 0.0 : q.asDouble(QStringLiteral("LAT")), 8,
                                          'f', 5);
      if (!q.isNull(QStringLiteral("GPS_TIME"))) r.gps = q.asDateTime(QStringLiteral("GPS_TIME"));
      raw.push_back(r);
    });
  } catch (const std::exception&) {
    raw.clear();
  }
  // The five sums read in one snapshot.
  TDmJournals& j = DataModJournals();
  fb::Transaction& t = j.Trans20;
  try {
    if (!t.active()) t.start();
  } catch (const std::exception&) {
  }
  // The time is taken once, so for all clients the end of one week is exactly the start of the
  // next.
  const TDateTime now = nowDT();
  // Three calendar months back at the same time of day; addMonths settles on the last valid day,
  // so 31 May leads to the end of February.
  const TDateTime ago3 = fromQDate(toQDate(now).addMonths(-3)) + timePart(now);
  for (const Raw& r : raw) {
    TElemWorkTP e;
    e.Rec = r.rec;
    e.Info = r.info.left(255);
    e.DatGPS = r.gps;
    e.NameKl = KlientDir().NameKS(r.rec.CodeKl);
    e.AdresKl = KlientDir().AdresKS(r.rec.CodeKl);
    e.GrKl = KlientDir().GrupKl(r.rec.CodeKl);
    const int32_t c = r.rec.CodeKl;
    // Four windows of 168 hours, oldest first: 672 / 24.0 is 28 days back, 504 / 24.0 is 21. They
    // match columns 6 to 9. The three-month total below runs to a day past now.
    e.SumSale1 = j.SelectSaleSum(c, now - 672 / 24.0, now - 504 / 24.0, t);
    e.SumSale2 = j.SelectSaleSum(c, now - 504 / 24.0, now - 336 / 24.0, t);
    e.SumSale3 = j.SelectSaleSum(c, now - 336 / 24.0, now - 168 / 24.0, t);
    e.SumSale4 = j.SelectSaleSum(c, now - 168 / 24.0, now, t);
    e.SumSaleItog = j.SelectSaleSum(c, ago3, now + 1, t);
    Rows.push_back(e);
  }
  try {
    if (t.active()) t.commit();
  } catch (const std::exception&) {
  }
  // The code settles equal names, so the order does not depend on how the database returned the
  // rows.
  std::stable_sort(Rows.begin(), Rows.end(), [](const TElemWorkTP& a, const TElemWorkTP& b) {
    if (a.NameKl != b.NameKl) return a.NameKl < b.NameKl;
    return a.Rec.CodeKl < b.Rec.CodeKl;
  });
}

// Returns false only when no representative is selected; a database error is not caught here.
bool RouteBook::Add(int32_t codeKl) {
  if (Dir.isEmpty()) return false;
  DataModSalesForce().UpdateWorkTP(TRecWorkTP{codeKl, Day, 8, Dir});
  Load();
  return true;
}

// The row is an index into Rows as last loaded, so an index kept from before another edit may
// point to a different client.
void RouteBook::Delete(int row) {
  if (row < 0 || row >= int(Rows.size())) return;
  DataModSalesForce().DeleteWorkTP(Rows[size_t(row)].Rec);
  Load();
}

// Deletes what is in Rows, not whatever the database holds for the day: entries added elsewhere
// since the last Load survive and appear after the reload.
void RouteBook::Clear() {
  for (const TElemWorkTP& e : Rows) DataModSalesForce().DeleteWorkTP(e.Rec);
  Load();
}

// Only client codes are kept; statuses and GPS data stay with the old route. Copying an empty
// route empties the buffer.
void RouteBook::Copy() {
  Buf.clear();
  for (const TElemWorkTP& e : Rows) Buf.push_back(e.Rec.CodeKl);
}

void RouteBook::Paste() {
  if (Dir.isEmpty()) return;
  // Clients arrive as planned, status 8, on the current Day. The reload waits until the loop is
  // done, because Load runs several queries per client.
  for (int32_t c : Buf) DataModSalesForce().UpdateWorkTP(TRecWorkTP{c, Day, 8, Dir});
  Load();
}

// Judges by the sums of the last Load. Development points are spared, even with no sales;
// DeleteDevelopment removes those.
void RouteBook::DeleteWithoutSales() {
  for (const TElemWorkTP& e : Rows)
    if (e.GrKl != kDevelopmentGroup && e.SumSaleItog < 1) DataModSalesForce().DeleteWorkTP(e.Rec);
  Load();
}

void RouteBook::DeleteDevelopment() {
  for (const TElemWorkTP& e : Rows)
    if (e.GrKl == kDevelopmentGroup) DataModSalesForce().DeleteWorkTP(e.Rec);
  Load();
}

// Works in two steps: the day's first and last GPS times, then the points between them. The three
// pointers may be null. With no representative or no records the times stay 0 and the text reads
// "00:00 - 00:00" with a path of 0.
QString RouteBook::Statistics(TDateTime* startOut, TDateTime* endOut, double* metresOut) const {
  TDmSalesForce& dm = DataModSalesForce();
  dm.ConnectDB();
  TDateTime start = 0, end = 0;
  std::vector<GpsPoint> pts;
  if (!Dir.isEmpty()) {
    try {
      forEachRow(dm.SelectGPSInfoMinMax(Day, Dir), nullptr, [&](const fb::Query& q) {
        if (!q.isNull(QStringLiteral("MIN_TIME"))) start = q.asDateTime(QStringLiteral("MIN_TIME"));
        if (!q.isNull(QStringLiteral("MAX_TIME"))) end = q.asDateTime(QStringLiteral("MAX_TIME"));
      });
      forEachRow(dm.SelectGPSInfo(start, end, Dir), nullptr, [&](const fb::Query& q) {
        // A missing coordinate becomes 0, which PathLength skips.
        pts.push_back({q.isNull(QStringLiteral("LAT")) ? 0.0 : q.asDouble(QStringLiteral("LAT")),
                       q.isNull(QStringLiteral("LON")) ? 0.0 : q.asDouble(QStringLiteral("LON"))});
      });
    } catch (const std::exception&) {
      pts.clear();
    }
  }
  const double m = PathLength(pts);
  if (startOut) *startOut = start;
  if (endOut) *endOut = end;
  if (metresOut) *metresOut = m;
  return PathStatText(start, end, m);
}

QString RouteBook::Cell(const TElemWorkTP& e, int row, int col) {
  switch (col) {
    case 0: return QStringLiteral(" ") + QString::number(row + 1);
    case 1: return e.GrKl == kDevelopmentGroup ? QStringLiteral("Да") : QString();
    case 2: {
      // Trailing blanks and underscores are cut before the code is added: "Name__" with code 1234
      // becomes "Name   [1234]   " and the address.
      QString n = e.NameKl;
      while (!n.isEmpty() && (n.back() == QLatin1Char(' ') || n.back() == QLatin1Char('_'))) n.chop(1);
      return n + QStringLiteral("   [") + QString::number(e.Rec.CodeKl) + QStringLiteral("]   ") + e.AdresKl;
    }
    case 3:
      // Status 8 falls to the default, so a client that is only planned shows an empty cell.
      switch (e.Rec.Status) {
        case 1: return QStringLiteral("Заказ");
        case 2: return QStringLiteral("Деньги");
        case 4: return QStringLiteral("Посещение");
        default: return {};
      }
    case 4: return e.DatGPS != 0 ? QStringLiteral(" ") + toQDateTime(e.DatGPS).time().toString(QStringLiteral("hh:mm")) : QString();
    case 5: return e.Info;
    case 6: return QString::number(e.SumSale1, 'f', 0);
    case 7: return QString::number(e.SumSale2, 'f', 0);
    case 8: return QString::number(e.SumSale3, 'f', 0);
    case 9: return QString::number(e.SumSale4, 'f', 0);
    default: return {};
  }
}

}  // namespace lmw::reps
