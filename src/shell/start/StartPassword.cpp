#include "shell/start/StartPassword.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <QByteArray>
#include <QStringList>

namespace lmw {

namespace {

const QString kMark = QStringLiteral("$pbkdf2-sha256$");
constexpr int kIterations = 120000;
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;

QByteArray derive(const QString& password, const QByteArray& salt, int iterations) {
  const QByteArray pw = password.toUtf8();
  QByteArray out(kHashBytes, '\0');
  if (PKCS5_PBKDF2_HMAC(pw.constData(), static_cast<int>(pw.size()),
                        reinterpret_cast<const unsigned char*>(salt.constData()), static_cast<int>(salt.size()),
                        iterations, EVP_sha256(), kHashBytes, reinterpret_cast<unsigned char*>(out.data())) != 1)
    return {};
  return out;
}

}  // namespace

QString StartPasswordDigest(const QString& password) {
  QByteArray salt(kSaltBytes, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes) != 1) return {};
  const QByteArray hash = derive(password, salt, kIterations);
  if (hash.isEmpty()) return {};
  return kMark + QString::number(kIterations) + QLatin1Char('$') + QString::fromLatin1(salt.toHex()) +
         QLatin1Char('$') + QString::fromLatin1(hash.toHex());
}

bool IsStartPasswordDigest(const QString& stored) { return stored.startsWith(kMark); }

bool StartPasswordMatches(const QString& stored, const QString& typed) {
  if (!IsStartPasswordDigest(stored)) return stored == typed;
  const QStringList parts = stored.mid(kMark.size()).split(QLatin1Char('$'));
  if (parts.size() != 3) return false;
  bool ok = false;
  const int iterations = parts[0].toInt(&ok);
  if (!ok || iterations < 1 || iterations > 10000000) return false;
  const QByteArray salt = QByteArray::fromHex(parts[1].toLatin1());
  const QByteArray want = QByteArray::fromHex(parts[2].toLatin1());
  if (salt.isEmpty() || want.size() != kHashBytes) return false;
  const QByteArray got = derive(typed, salt, iterations);
  return got.size() == want.size() && CRYPTO_memcmp(got.constData(), want.constData(), want.size()) == 0;
}

}  // namespace lmw
