/*
 * Builds page addresses from a host and a list of named values, and opens them through the
 * launcher. The public builders only choose a path and values, while page() does the joining and
 * encoding for all of them. Without a host page() returns an empty string, which Open turns into
 * false, so a builder's result can be passed to Open unchecked.
 */
#include "exchange/handhelds/routes/MapPages.h"

#include <QDate>
#include <QUrl>

#include "exchange/handhelds/packages/HandheldProfile.h"
#include "platform/ini/IniFile.h"
#include "platform/proc/Launcher.h"

namespace lmw::reps {

QString MapPages::Server() {
  // A failed read counts as no host, so the object is simply not ready.
  try {
    return ini::IniFile(MobIniPath()).readString(QStringLiteral("MapServer"), QStringLiteral("Server"), QString()).trimmed();
  } catch (...) {
    return {};
  }
}

// Only the values are encoded; paths and keys are literals and go in as they are. Two pairs give
// "?lat=1&lon=2", in the order of the list.
QString MapPages::page(const char* path, const std::vector<std::pair<const char*, QString>>& values) const {
  if (!ready()) return {};
  QString a = QStringLiteral("http://") + server_.trimmed() + QLatin1String(path);
  bool first = true;
  for (const auto& [key, value] : values) {
    a += QLatin1Char(first ? '?' : '&') + QLatin1String(key) + QLatin1Char('=') +
         QString::fromLatin1(QUrl::toPercentEncoding(value));
    first = false;
  }
  return a;
}

QString MapPages::Route(const QString& codeTP, TDateTime day, const QString& nameTP, bool future) const {
  // The caller decides whether the day is a planned one; the date itself is not compared with
  // today.
  return page(future ? "/map-fut.html" : "/map.html",
              {{"codetp", codeTP}, {"seldat", toQDate(day).toString(QStringLiteral("yyyy-MM-dd"))}, {"nametp", nameTP}});
}

QString MapPages::OnePos(const QString& lat, const QString& lon) const {
  return page("/one-pos.html", {{"lat", lat.trimmed()}, {"lon", lon.trimmed()}});
}

QString MapPages::ListPos(int codeType, int codeDistrict, int codeMg, int codeGrK, const QString& name) const {
  return page("/list-pos.html", {{"codetype", QString::number(codeType)},
                                 {"codedistrict", QString::number(codeDistrict)},
                                 {"codemg", QString::number(codeMg)},
                                 {"codegrk", QString::number(codeGrK)},
                                 {"name", name.trimmed()}});
}

QString MapPages::Akb1(const QString& tempCode, const QString& team) const {
  return page("/map-akb-1.html", {{"tempcode", tempCode}, {"teamcode", team}});
}

QString MapPages::Akb2(const QString& tempCode) const { return page("/map-akb-2.html", {{"tempcode", tempCode}}); }

bool MapPages::Open(const QString& address) {
  if (address.isEmpty()) return false;
  return proc::launcher().open(address);
}

}  // namespace lmw::reps
