/*
 * Turns a day and a shared key into an eight-digit password and compares typed text with today's.
 * The key is read from the shared settings for each check; an empty key yields an empty password,
 * which CheckServicePassword refuses.
 */
#include "service/ServicePassword.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "base/Globals.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Clock.h"
#include "platform/sys/SecretBox.h"
#include "store/SharedSecret.h"

namespace lmw {

QString DayServicePassword(const QDate& day, const QString& key) {
  const QByteArray k = key.toUtf8();
  const QByteArray msg = day.toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  HMAC(EVP_sha256(), k.constData(), int(k.size()), reinterpret_cast<const unsigned char*>(msg.constData()),
       size_t(msg.size()), mac, &len);
  uint64_t v = 0;
  // The first eight bytes of the digest, highest first, form the number; its last eight decimal
  // digits are kept and padded with zeros, so 1234 becomes 00001234.
  for (int i = 0; i < 8; ++i) v = (v << 8) | mac[i];
  return QString::number(v % 100000000ULL).rightJustified(8, QLatin1Char('0'));
}

QString ServicePasswordKey() {
  const ini::IniFile ini(fs::joinPath(globals().DirCommon, QStringLiteral("Global.ini")));
  try {
    return OpenSharedSecret(ini.readString(QStringLiteral("Service"), QStringLiteral("ServicePWKey"), QString()));
  } catch (const sys::SecretError& e) {
    // A key that cannot be opened is logged and then counts as no key.
    qWarning("Global.ini [Service] ServicePWKey: %s", qUtf8Printable(e.text()));
    return {};
  }
}

QString TodayServicePassword() {
  const QString key = ServicePasswordKey();
  return key.isEmpty() ? QString() : DayServicePassword(sys::clock().now().date(), key);
}

bool CheckServicePassword(const QString& typed) {
  // Without a key the password would be the same for every folder.
  const QString today = TodayServicePassword();
  return !typed.isEmpty() && !today.isEmpty() && typed == today;
}

}  // namespace lmw
