#pragma once
// The settings of the veterinary service's client, "MercuryHub.ini" [Hub] of
// the shared COMMON folder: endpoints, credentials, the firm's identifiers
// per organisation and site, and the switches of the certificates. The
// password and the API key are shared by every workstation: they are kept
// sealed with the installation's key, never in clear.
#include <QString>
#include <QStringList>

namespace lmw::vet {

// The service's published API host and port and its schema origin.
inline constexpr const char* kApiHost = "api.vetrf.ru:8002";
inline constexpr const char* kSchemaOrigin = "http://api.vetrf.ru";
// The public viewer of certificates (before "/pub/operatorui").
inline constexpr const char* kViewerOrigin = "https://mercury.vetrf.ru";
inline constexpr const char* kDefaultPurpose = "0778b8cb-f49d-4ed9-88b9-5f70af00a211";

struct THubSettings {
  bool FUseMercury = false;  // read only: the window never writes it
  QString ServerE, ServerA, ServerD, Host;
  QString Purpose = QString::fromLatin1(kDefaultPurpose);
  QString APIKey, StLogin, StPassword;
  // The three value lists as "key=value" lines: organisation number (code
  // minus 100), and "number-account" for the sites.
  QStringList OrgGUID, OrgShGUID, OrgUser;
  bool UseSF = false, UseInfoPack = false, UseMercuryName = false, UseInfoGUID = false, UseServiceId21 = false;
  int DayCount = 0;

  THubSettings();
  // The value of a list's key, empty when none.
  static QString ListValue(const QStringList& lines, const QString& key);
  QString OrgGuidOf(int orgNumber) const { return ListValue(OrgGUID, QString::number(orgNumber)); }
  QString OrgUserOf(int orgNumber) const { return ListValue(OrgUser, QString::number(orgNumber)); }
  QString SiteGuidOf(int orgNumber, int account) const {
    return ListValue(OrgShGUID, QString::number(orgNumber) + QLatin1Char('-') + QString::number(account));
  }
  QString ServiceId() const;
};

// COMMON\MercuryHub.ini.
QString HubIniPath();
// Every key with its default; a sealed secret is opened, a plain one taken
// as it stands (sealed at the next save). A secret that cannot be opened
// reads empty.
THubSettings LoadHubSettings(const QString& path);
// Every key but "FUseMercury"; false when the file could not be written.
bool SaveHubSettings(const QString& path, const THubSettings& s);

// A receiver of the fast transfer: [Fast], [Fast1] .. [Fast3].
struct TFastReceiver {
  QString OrgShGUID, OrgGUID, Name;
};
TFastReceiver ReadFastReceiver(const QString& path, int index);

}  // namespace lmw::vet
