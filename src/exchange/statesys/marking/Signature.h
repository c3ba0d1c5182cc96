#pragma once
// The marking operator's key request and the workstation's signature check:
// the settings of "Znak.ini" in the COMMON folder, the key fetched over
// verified HTTPS into "auth.json", and the listing of the personal
// certificates with a test signature.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/sign/SignProvider.h"

namespace lmw::net {
class HttpClient;
}

namespace lmw::marking {

// COMMON "Znak.ini" [Znak]. The PIN is sealed with the installation's key
// (every workstation signs with it); a plain value is still read and sealed
// at the next save. `Host` is the operator's API host the key request goes
// to; `Server` is only kept for the operator.
struct ZnakSettings {
  QString Server, SertNum, Pas;
  QString Host;
  static QString iniPath();
  static QString defaultHost();
  void load();
  void save() const;  // trimmed values; raises fs::IoError when not written
};

// "https://<host>/api/v3/true-api/auth/key".
QString AuthKeyUrl(const QString& host);
// Fetches the key with the settings' host and stores the reply body, byte
// for byte, as "auth.json" in the temporary folder, replacing an earlier one;
// returns the file's path. A failed request (transport, TLS, an error status)
// raises and writes nothing.
QString RequestAuthKey(net::HttpClient& http, const ZnakSettings& s);
// The text the key window signs as its test.
QString ZnakProbeText();

// The listing of the personal store: the lines in order and the certificate
// of the test serial number (the last listed one with that number).
struct CertListing {
  QStringList lines;
  std::optional<sign::CertInfo> chosen;
};
CertListing ListCertificates(const QString& storeName, const QList<sign::CertInfo>& certs, bool onlyValid,
                             const QDateTime& now, const QString& serial);
// A certificate date with its time in the program's format.
QString CertDateText(const QDateTime& t);
// The text the signature window signs as its test.
QString CriptoProbeText();

}  // namespace lmw::marking
