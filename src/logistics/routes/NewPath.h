#pragma once
// The route sheet's trip costs: the tariffs of "path.ini" (sections of
// geozone "_" car type, and the calculator's entries "0".."20") and the
// reading of the sheet's typed numbers.
#include <QString>
#include <utility>
#include <vector>

#include "model/journals/RecordsJournal.h"

namespace lmw {

struct PathTariff {
  int code = 0;
  double taxFix = 0, taxVar = 0, pathFix = 0;
};

// A section of "path.ini" (missing keys 0).
PathTariff ReadTariff(const QString& section);
// Formula 1 TaxFix, 2 (P - PathFix) x TaxVar + TaxFix, 3 TaxVar x P;
// another code keeps the cost.
double TariffCost(const PathTariff& t, double path, double keep);
// The calculator's entries: (section, caption) of the sections "0".."20"
// with a caption.
std::vector<std::pair<int, QString>> CalculatorEntries();
// The cost by distance of a sheet: the tariff of its geozone and car type,
// geozone 1..3 giving formula 1..3; other geozones keep the cost.
double CostByPath(int32_t geozone, int32_t carType, double path, double keep);

// The typed texts of the sheet window; false (nothing changed) when a
// number does not read.
struct NewPathTexts {
  QString sum, sumZ, path, cost, cost2;
  bool byPath = false;
};
bool ApplyNewPathNumbers(TRecPath& rec, const NewPathTexts& t);

}  // namespace lmw
