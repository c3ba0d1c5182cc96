/*
 * Moves a goods filter between its record and one section of the shared ini object, with the
 * quantity bounds travelling as whole thousandths. Both directions return quietly when that object
 * is absent, so a load then leaves the record as the caller prepared it.
 */
#include "docs/DocFilterIni.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "base/Globals.h"
#include "docs/DocStandart.h"
#include "platform/ini/IniFile.h"
#include "store/FileTable.h"

namespace lmw {

void LoadFilterSection(TFilterRec& f, const QString& s) {
  const auto& ini = fileTable().iniFilter.ini;
  if (!ini) return;
  f.FUse = ini->readBool(s, QStringLiteral("FUse"), false);
  f.Sek = ini->readInteger(s, QStringLiteral("Sek"), -1);
  f.SekNot = ini->readInteger(s, QStringLiteral("SekNot"), -1);
  f.Gr = ini->readInteger(s, QStringLiteral("Gr"), -1);
  f.GrNot = ini->readInteger(s, QStringLiteral("GrNot"), -1);
  // Missing keys give -10000000 and 10000000 thousandths, a range of -10000 to 10000; a stored
  // 1500 loads as 1.5.
  f.MinKol = ini->readInteger(s, QStringLiteral("MinKol"), -10000000) / 1000.0;
  f.MaxKol = ini->readInteger(s, QStringLiteral("MaxKol"), 10000000) / 1000.0;
}

void SaveFilterSection(const TFilterRec& f, const QString& s) {
  const auto& ini = fileTable().iniFilter.ini;
  if (!ini || globals().FlagCD) return;
  // Thousandths outside the 32-bit range are held at its ends.
  auto milli = [](double v) {
    // Truncation goes toward zero: 1.2345 is written as 1234 and -1.2345 as -1234.
    const double t = std::trunc(v * 1000);
    return static_cast<int>(std::clamp(t, double(INT32_MIN), double(INT32_MAX)));
  };
  ini->writeStrings({{s, QStringLiteral("FUse"), f.FUse ? QStringLiteral("1") : QStringLiteral("0")},
                     {s, QStringLiteral("Sek"), QString::number(f.Sek)},
                     {s, QStringLiteral("SekNot"), QString::number(f.SekNot)},
                     {s, QStringLiteral("Gr"), QString::number(f.Gr)},
                     {s, QStringLiteral("GrNot"), QString::number(f.GrNot)},
                     {s, QStringLiteral("MinKol"), QString::number(milli(f.MinKol))},
                     {s, QStringLiteral("MaxKol"), QString::number(milli(f.MaxKol))}});
}

}  // namespace lmw
