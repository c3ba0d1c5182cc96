#pragma once
// Client coordinates and the GPS tracking service: sending every client's
// coordinates to the service, reading them from per-client files and from
// Google KML files, and the address of the service's map page for a point.
#include <QString>
#include <QStringList>

namespace lmw {

namespace ini {
class IniFile;
}
namespace net {
class HttpClient;
}

// The service's settings, "Global.ini" section [GPS]: the control host the
// coordinates are posted to ("ControlHost"), the map page ("MapPage"), the
// sender's identifier ("SenderId") and the account at the service
// ("UserId"). The two identifiers are never written to a log.
struct GpsSettings {
  QString ControlHost, MapPage, SenderId, UserId;
};
GpsSettings ReadGpsSettings(const ini::IniFile& globalIni);

// Posts each client of the buffer with a name and both coordinates above 0
// to "savepos.php" of the control host, one after the other, and shows each
// reply ("Сообщение" on status 200, "Ошибка" otherwise or when the request
// failed); a failure never stops the loop. The number of requests made.
int SendGPS(const GpsSettings& s, net::HttpClient& http);

// File mode (message 300 in SQL mode): for every client of "klient.dat" whose
// code names a file "<code>.txt" in Folder, the third and fourth fields of
// its first line become latitude and longitude (each left as it was when it
// is no number). Under the store's write lock. The clients changed.
int LoadGPS(const QString& folder);

// The coordinates of KML lines: the texts between "<latitude>" and
// "</latitude>" and between "<longitude>" and "</longitude>"; the last pair
// complete after a line wins. False when no line completed a pair.
bool KmlCoordinates(const QStringList& lines, QString& lat, QString& lon);
bool LoadKmlFile(const QString& path, QString& lat, QString& lon);

// The map page with the point as its query ("?lat=...&lon=...", each value
// percent-encoded); empty when a coordinate is blank or "0", or no page is
// set.
QString GpsMapUrl(const QString& mapPage, const QString& lat, const QString& lon);

// A typed "," or "." in a coordinate field stands for the program's decimal
// separator.
QChar CoordKeyChar(QChar typed);

}  // namespace lmw
