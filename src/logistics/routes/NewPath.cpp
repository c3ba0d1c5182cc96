/*
 * Works out a trip's cost from tariffs in an ini file and moves the typed numbers of a route sheet
 * into its record. ApplyNewPathNumbers either takes the typed cost or asks CostByPath, which reads
 * the tariff and passes it to TariffCost. The file is opened anew for each reading, so edited
 * tariffs apply at once.
 */
#include "logistics/routes/NewPath.h"

#include "base/dates/FormatSettings.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "platform/ini/IniFile.h"
#include "store/FileTable.h"

namespace lmw {

PathTariff ReadTariff(const QString& section) {
  PathTariff t;
  try {
    ini::IniFile f(fileTable().iniPath.path);
    t.code = f.readInteger(section, QStringLiteral("Code"), 0);
    t.taxFix = f.readFloat(section, QStringLiteral("TaxFix"), 0);
    t.taxVar = f.readFloat(section, QStringLiteral("TaxVar"), 0);
    t.pathFix = f.readFloat(section, QStringLiteral("PathFix"), 0);
  } catch (const std::exception&) {
  }
  return t;
}

double TariffCost(const PathTariff& t, double path, double keep) {
  switch (t.code) {
    case 1: return t.taxFix;
    // With PathFix 100, TaxVar 8 and TaxFix 500 a path of 120 costs 20 x 8 + 500 = 660.
    case 2: return (path - t.pathFix) * t.taxVar + t.taxFix;
    case 3: return t.taxVar * path;
    default: return keep;
  }
}

std::vector<std::pair<int, QString>> CalculatorEntries() {
  std::vector<std::pair<int, QString>> out;
  try {
    ini::IniFile f(fileTable().iniPath.path);
    // Sections without a caption are skipped, so each entry carries its section number.
    for (int s = 0; s <= 20; ++s) {
      const QString info = f.readString(QString::number(s), QStringLiteral("Info"), QString()).trimmed();
      if (!info.isEmpty()) out.emplace_back(s, info);
    }
  } catch (const std::exception&) {
  }
  return out;
}

double CostByPath(int32_t geozone, int32_t carType, double path, double keep) {
  if (geozone < 1 || geozone > 3) return keep;
  PathTariff t = ReadTariff(QString::number(geozone) + QLatin1Char('_') + QString::number(carType));
  // The geozone replaces the section's own Code: section "2_3" is calculated by formula 2 whatever
  // its Code says.
  t.code = geozone;
  return TariffCost(t, path, keep);
}

bool ApplyNewPathNumbers(TRecPath& rec, const NewPathTexts& t) {
  const TFormatSettings& fs = FmtSetPoint();
  double sum = 0, sumZ = 0, path = 0, cost = 0, cost2 = 0;
  // Every text is read before the first setter, so a refusal leaves the record untouched.
  if (!TryStrToFloat(t.sum.trimmed(), fs, sum) || !TryStrToFloat(t.sumZ.trimmed(), fs, sumZ) ||
      !TryStrToFloat(t.cost2.trimmed(), fs, cost2) || !TryStrToFloat(t.path.trimmed(), fs, path))
    return false;
  // The typed cost is not read when the distance decides, so it may then be empty.
  if (!t.byPath && !TryStrToFloat(t.cost.trimmed(), fs, cost)) return false;
  rec.setSum(RoundDigits(2, sum));
  rec.setSumZ(RoundDigits(2, sumZ));
  rec.setCost2(RoundDigits(2, cost2));
  rec.setPath(RoundDigits(0, path));
  // This must come after setPath, because the cost uses the rounded path from the record; geozone
  // and car type must already be set there.
  rec.setCost(t.byPath ? CostByPath(rec.CodeGZ(), rec.CodeCarT(), rec.Path(), rec.Cost()) : RoundDigits(0, cost));
  return true;
}

}  // namespace lmw
