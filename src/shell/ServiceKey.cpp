/*
 * Creates, seals and renews the installation's service password key in the shared settings. Every
 * store goes through storeSealed, which leaves the setting as it was when sealing fails. Ensuring
 * fills only an empty setting, sealing converts only a clear one, and renewing replaces whatever
 * is there.
 */
#include "shell/ServiceKey.h"

#include <QDir>
#include <QRandomGenerator>
#include <QtGlobal>
#include <array>

#include "base/Globals.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/SecretBox.h"
#include "shell/Config.h"

namespace lmw::shell {

namespace {

const QString kSection = QStringLiteral("Service");
const QString kKey = QStringLiteral("ServicePWKey");

QString newKey() {
  std::array<quint32, 8> bits{};
  QRandomGenerator::system()->fillRange(bits.data(), bits.size());
  QString key;
  // Each 32-bit word is padded to 8 hex digits (31 gives "0000001f"), so the key is always 64
  // characters long.
  for (quint32 b : bits) key += QStringLiteral("%1").arg(b, 8, 16, QLatin1Char('0'));
  return key;
}

// Stores the key sealed; false (nothing stored) when it cannot be sealed or
// written.
bool storeSealed(const QString& plain) {
  ini::IniFile& f = GlobalIni();
  if (f.fileName().isEmpty() || globals().FlagCD) return false;
  try {
    const QString sealed = sys::SecretBox::forInstallation(fs::resolveNoCase(globals().DirCommon)).seal(plain);
    return f.writeString(kSection, kKey, sealed);
  } catch (const sys::SecretError& e) {
    qWarning("Global.ini [Service] ServicePWKey: %s", qUtf8Printable(e.text()));
    return false;  // never stored in clear
  }
}

}  // namespace

void EnsureServicePasswordKey() {
  if (GlobalIni().readString(kSection, kKey, QString()).isEmpty()) storeSealed(newKey());
}

void SealServicePasswordKey() {
  const QString stored = GlobalIni().readString(kSection, kKey, QString());
  // The isSealed test lets this run at every start without sealing a sealed key a second time.
  if (!stored.isEmpty() && !sys::SecretBox::isSealed(stored)) storeSealed(stored);
}

bool RenewServicePasswordKey() { return storeSealed(newKey()); }

std::function<QString()>& servicePasswordOfToday() {
  static std::function<QString()> hook;
  return hook;
}

}  // namespace lmw::shell
