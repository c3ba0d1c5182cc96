#pragma once
// A representative's day route: the clients planned for the day (status 8
// until the handheld reports an order, money or a visit), what the GPS
// records say about each, the clients' sales of four past weeks and three
// months, the copy buffer, the rules of a past day and the day's path. The
// rows live in the database only.
#include <QString>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/reports/sales/ElemMonTP.h"

namespace lmw::reps {

// The group of the development points.
constexpr int32_t kDevelopmentGroup = 245;
// The link days of a representative's clients (never route days).
constexpr TDateTime kDebtLinkDay = 0, kSaleLinkDay = 1;

// Metres between two points in degrees on the flat approximation the path
// statistics use: radius 6378245 m, no cosine of the latitude.
double GetDist(double lat1, double lon1, double lat2, double lon2);

struct GpsPoint {
  double lat = 0, lon = 0;
};
// The path through the points in order, a point with a zero coordinate
// skipped.
double PathLength(const std::vector<GpsPoint>& points);
// "Время hh:nn - hh:nn путь N км." (one decimal, none when whole).
QString PathStatText(TDateTime start, TDateTime end, double metres);

// The representatives of the managers list with their exchange codes,
// sorted by name.
struct FieldRep {
  int Kod = 0;
  QString Name, Code;
};
std::vector<FieldRep> FieldReps();
QString RepCode(int kod);

// Whether a day's route may still be changed (today or later).
bool RouteDayEditable(TDateTime day, TDateTime today);

// The background of a route cell (RGB; an invalid colour for the window's).
struct Rgb {
  int r = -1, g = -1, b = -1;
  bool valid() const { return r >= 0; }
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};
Rgb RouteCellColour(const TElemWorkTP& e, int col);
// A completion percent above 0: red below 50, yellow below 90, green above.
Rgb ProcColour(double proc);

class RouteBook {
 public:
  QString Dir;         // the representative's exchange code
  TDateTime Day = 0;   // the whole day
  std::vector<TElemWorkTP> Rows;  // by client name, then code
  std::vector<int32_t> Buf;       // the copied route's clients

  void Select(const QString& dir, TDateTime day);
  void Load();
  bool Add(int32_t codeKl);
  void Delete(int row);
  void Clear();
  void Copy();
  void Paste();
  // Entries outside the development group with three-month sales below 1.
  void DeleteWithoutSales();
  // Entries of the development group.
  void DeleteDevelopment();
  // The day's working time and path from the GPS records.
  QString Statistics(TDateTime* start = nullptr, TDateTime* end = nullptr, double* metres = nullptr) const;
  static QString Cell(const TElemWorkTP& e, int row, int col);
};

// Week column titles 6..9: "dd.mm-dd.mm" of the four past weeks from now.
QString WeekTitle(int week, TDateTime now);

}  // namespace lmw::reps
