#pragma once
// The addresses of the map server's pages: the route of a day, one outlet,
// the filtered outlets and the client base of the last build. The host is
// the installation's setting ("mob.ini" [MapServer] "Server"); without it no
// address is made. Query values are percent-encoded in UTF-8, so a name
// holding "&", "#" or "=" stays one value.
#include <QString>
#include <utility>
#include <vector>

#include "base/dates/DateTime.h"

namespace lmw::reps {

class MapPages {
 public:
  // The host from the profile file (empty when not set).
  static QString Server();
  explicit MapPages(QString server = Server()) : server_(std::move(server)) {}
  bool ready() const { return !server_.trimmed().isEmpty(); }

  // "/map.html" for a day up to today, "/map-fut.html" for a planned day.
  QString Route(const QString& codeTP, TDateTime day, const QString& nameTP, bool future) const;
  QString OnePos(const QString& lat, const QString& lon) const;
  QString ListPos(int codeType, int codeDistrict, int codeMg, int codeGrK, const QString& name) const;
  QString Akb1(const QString& tempCode, const QString& team) const;
  QString Akb2(const QString& tempCode) const;

  // Opens the address in the default browser; false without a host.
  static bool Open(const QString& address);

 private:
  QString page(const char* path, const std::vector<std::pair<const char*, QString>>& values) const;
  QString server_;
};

}  // namespace lmw::reps
