/*
 * Keeps the marking operator's settings in an ini file, fetches the authorisation key with them
 * and turns a list of certificates into lines for display. The key request takes just the host
 * from the settings, builds the address from it and leaves the reply in a file whose path goes
 * back to the caller. The certificate listing reads no settings: the store's name, the moment and
 * the serial number come in as arguments. File locations are taken from globals() at the time of
 * each call.
 */
#include "exchange/statesys/marking/Signature.h"

#include <QSaveFile>

#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "platform/fs/IoError.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "platform/net/HttpClient.h"
#include "platform/sys/SecretBox.h"

namespace lmw::marking {

namespace {
const QString kSection = QStringLiteral("Znak");

// Loading and saving both get their box here, from the same folder, so what one seals the other
// can open.
sys::SecretBox installationBox() { return sys::SecretBox::forInstallation(fs::resolveNoCase(globals().DirCommon)); }
}  // namespace

QString ZnakSettings::iniPath() { return globals().DirCommon + QStringLiteral("/Znak.ini"); }

QString ZnakSettings::defaultHost() { return QStringLiteral("markirovka.crpt.ru"); }

void ZnakSettings::load() {
  const ini::IniFile ini(fs::resolveNoCase(iniPath()));
  Server = ini.readString(kSection, QStringLiteral("Server"), QString());
  SertNum = ini.readString(kSection, QStringLiteral("SertNum"), QString());
  try {
    // Only SecretError is caught, so the host is still read below when the PIN cannot be opened.
    Pas = installationBox().open(ini.readString(kSection, QStringLiteral("Pas"), QString()));
  } catch (const sys::SecretError&) {
    Pas.clear();  // sealed by another installation: typed again
  }
  Host = ini.readString(kSection, QStringLiteral("Host"), defaultHost()).trimmed();
  // A value of nothing but spaces is empty after the trim and gets the default too; save() may
  // write an empty Host, which becomes the default here.
  if (Host.isEmpty()) Host = defaultHost();
}

void ZnakSettings::save() const {
  // Sealed before anything is written: a failure leaves the file as it was.
  const QString sealed = installationBox().seal(Pas.trimmed());
  ini::IniFile ini(fs::resolveNoCase(iniPath()));
  const bool ok = ini.writeStrings({{kSection, QStringLiteral("Server"), Server.trimmed()},
                                    {kSection, QStringLiteral("SertNum"), SertNum.trimmed()},
                                    {kSection, QStringLiteral("Pas"), sealed},
                                    {kSection, QStringLiteral("Host"), Host.trimmed()}});
  if (!ok) throw fs::IoError(QStringLiteral("Не удалось записать файл настроек"), ini.fileName(), 0);
}

QString AuthKeyUrl(const QString& host) {
  QString h = host.trimmed();
  // The 8 characters of the scheme are cut so that it is not doubled below; "host//" then loses
  // both slashes.
  if (h.startsWith(QLatin1String("https://"))) h = h.mid(8);
  while (h.endsWith(QLatin1Char('/'))) h.chop(1);
  return QStringLiteral("https://") + h + QStringLiteral("/api/v3/true-api/auth/key");
}

QString RequestAuthKey(net::HttpClient& http, const ZnakSettings& s) {
  // Refused before any request: AuthKeyUrl strips only the https prefix, so this one would end up
  // inside the address.
  if (s.Host.trimmed().startsWith(QLatin1String("http://")))
    throw net::HttpError(QStringLiteral("Ключ оператора запрашивается только по защищённому соединению (https)."));
  const QString file = globals().DirTemp + QStringLiteral("/auth.json");
  http.setHeader("Accept", "text/html,application/xhtml+xml,application/xml;application/json,*/*");
  const net::Response r = http.get(AuthKeyUrl(s.Host));
  if (r.status < 200 || r.status >= 300)
    throw net::HttpError(QStringLiteral("Сервер оператора ответил ошибкой %1.").arg(r.status));
  // QSaveFile replaces the target only at commit; a failed open or a short write stops before it,
  // and the earlier file stays.
  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly) || out.write(r.body) != r.body.size() || !out.commit())
    throw fs::IoError(QStringLiteral("Не удалось записать файл"), file, 0);
  return file;
}

QString ZnakProbeText() { return QStringLiteral("Проба пера !"); }

QString CriptoProbeText() { return QStringLiteral("Some very significant message"); }

QString CertDateText(const QDateTime& t) {
  // This local hides the namespace fs within the function.
  const TFormatSettings fs = DefaultFormatSettings();
  return FormatDateTimeSettings(fs.ShortDateFormat + QLatin1Char(' ') + fs.LongTimeFormat, fromQDateTime(t), fs);
}

CertListing ListCertificates(const QString& storeName, const QList<sign::CertInfo>& certs, bool onlyValid,
                             const QDateTime& now, const QString& serial) {
  CertListing out;
  out.lines << QStringLiteral("Имя хранилища: ") + storeName;
  out.lines << QStringLiteral("Количество сертификатов: ") + QString::number(certs.size());
  for (const sign::CertInfo& c : certs) {
    // Both bounds are strict: a certificate whose validFrom equals now is skipped. The count above
    // still includes the skipped ones.
    if (onlyValid && !(c.validFrom < now && now < c.validTo)) continue;
    out.lines << QStringLiteral("----------") << QStringLiteral("Издатель сертификата: ") + c.issuerName
              << QStringLiteral("Серийный номер: ") + c.serialNumber << QStringLiteral("Имя субъекта: ") + c.subjectName
              << QStringLiteral("Отпечаток: ") + c.thumbprint
              << QStringLiteral("Дата, с которой сертификат действителен: ") + CertDateText(c.validFrom)
              << QStringLiteral("Дата, до которой сертификат действителен: ") + CertDateText(c.validTo)
              << QStringLiteral("PrivateKey: ") + (c.hasPrivateKey ? QStringLiteral("-1") : QStringLiteral("0"));
    // Reached only by listed certificates, so with onlyValid an expired one is not chosen even
    // when its number matches.
    if (c.serialNumber == serial) out.chosen = c;
  }
  out.lines << QString() << QStringLiteral("~~~~~~~~~~");
  return out;
}

}  // namespace lmw::marking
