#include "platform/sys/SecretBox.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/sys/Fd.h"

namespace lmw::sys {

namespace {

// The marks name the key that sealed a value, so a value of the other key
// is told apart from a damaged one. No password begins so by chance.
constexpr char kInstallationMark[] = "lmwsec1:";
constexpr char kUserMark[] = "lmwusr1:";
constexpr int kKeyLen = 32, kIdLen = 6, kNonceLen = 12, kTagLen = 16;
const QString kKeyName = QStringLiteral("secret.key");

QLatin1String markOf(SecretBox::Scope s) {
  return QLatin1String(s == SecretBox::Scope::Installation ? kInstallationMark : kUserMark);
}
// The associated data of a value: its mark and its key's id.
QByteArray boundData(SecretBox::Scope s, const QByteArray& id) { return QByteArray(markOf(s).data()) + id; }

QString sysError(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// The first bytes of the key's digest travel with each value: they tell
// "another key" from "damaged" without revealing the key.
QByteArray keyId(const QByteArray& key) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned len = 0;
  EVP_Digest(key.constData(), static_cast<size_t>(key.size()), md, &len, EVP_sha256(), nullptr);
  return QByteArray(reinterpret_cast<const char*>(md), kIdLen);
}

// The key file's bytes; empty when there is no file. A file of another size
// is never replaced: values sealed with it would be lost for good.
QByteArray readKey(const QString& path) {
  QFile f(path);
  if (!f.exists()) return {};
  if (!f.open(QIODevice::ReadOnly))
    throw SecretError(QStringLiteral("Нет доступа к файлу ключа %1: %2").arg(path, f.errorString()));
  const QByteArray key = f.read(kKeyLen + 1);
  if (key.size() != kKeyLen) throw SecretError(QStringLiteral("Файл ключа %1 повреждён.").arg(path));
  return key;
}

// 0 or the system's error code.
int writeAll(int fd, const QByteArray& data) {
  for (qsizetype done = 0; done < data.size();) {
    const ssize_t n = ::write(fd, data.constData() + done, static_cast<size_t>(data.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    done += n;
  }
  return 0;
}

// A new file (a stale one of a process that died is removed first), so it
// takes the mode given, less the umask.
int writeFileSynced(const QByteArray& name, const QByteArray& data, mode_t mode) {
  ::unlink(name.constData());
  Fd f{::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode)};
  if (f.get() < 0) return errno;
  if (const int err = writeAll(f.get(), data)) return err;
  return ::fsync(f.get()) == 0 ? 0 : errno;
}

// Writes a new key: temporary name, fsync, rename, so a reader meets either
// no key or the whole key.
void writeNewKey(const QString& path, mode_t mode) {
  QByteArray key(kKeyLen, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), kKeyLen) != 1)
    throw SecretError(QStringLiteral("Не удалось получить случайные данные для ключа."));
  const QByteArray tmp = QFile::encodeName(path + QStringLiteral(".tmp"));
  int err = writeFileSynced(tmp, key, mode);
  if (!err && ::rename(tmp.constData(), QFile::encodeName(path).constData()) != 0) err = errno;
  if (err) {
    ::unlink(tmp.constData());
    throw SecretError(QStringLiteral("Не удалось создать файл ключа %1: %2").arg(path, sysError(err)));
  }
  Fd dir{::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (dir.get() >= 0) ::fsync(dir.get());
}

// The key, made on first need. A lock file beside the key (an
// open-file-description lock, as every lock of the shared folder) lets
// exactly one of several workstations write it; the others wait the few
// moments that takes and read the winner's key.
QByteArray keyOrNew(const QString& path, SecretBox::Scope scope) {
  QByteArray key = readKey(path);
  if (!key.isEmpty()) return key;
  const QString dir = QFileInfo(path).absolutePath();
  if (scope == SecretBox::Scope::User) {
    if (!QDir().mkpath(dir))
      throw SecretError(QStringLiteral("Не удалось создать папку %1 для файла ключа.").arg(dir));
  } else if (!QFileInfo(dir).isDir()) {
    throw SecretError(QStringLiteral("Нет папки %1 для файла ключа.").arg(dir));
  }
  // The user's key is the user's alone; the installation's is read by every
  // workstation, as the other files of the shared folder are.
  const bool own = scope == SecretBox::Scope::User;
  const mode_t mode = own ? 0600 : 0644;
  // Every workstation that may make the key must be able to lock the file.
  const QByteArray lockName = QFile::encodeName(path + QStringLiteral(".lock"));
  Fd lock{::open(lockName.constData(), O_RDWR | O_CREAT | O_CLOEXEC, own ? 0600 : 0666)};
  if (lock.get() < 0)
    throw SecretError(QStringLiteral("Не удалось открыть файл %1: %2").arg(path + ".lock", sysError(errno)));
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  int rc;
  while ((rc = ::fcntl(lock.get(), F_OFD_SETLKW, &fl)) != 0 && errno == EINTR) {
  }
  if (rc != 0) throw SecretError(QStringLiteral("Не удалось занять файл %1: %2").arg(path + ".lock", sysError(errno)));
  key = readKey(path);  // another process may have written it meanwhile
  if (!key.isEmpty()) return key;
  writeNewKey(path, mode);
  return readKey(path);
}

// AES-256-GCM one way or the other. The mark and the key's id are bound
// in as associated data, so neither can be changed unnoticed. Sealing
// fills the tag, opening checks it; false on any failure.
bool gcm(bool sealing, const QByteArray& key, const QByteArray& nonce, const QByteArray& aad, const QByteArray& in,
         QByteArray& out, QByteArray& tag) {
  using Ctx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;
  const auto bytes = [](const QByteArray& b) { return reinterpret_cast<const unsigned char*>(b.constData()); };
  Ctx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  out = QByteArray(in.size(), '\0');
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  int len = 0, fin = 0;
  const int enc = sealing ? 1 : 0;
  if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr, enc) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceLen, nullptr) != 1 ||
      EVP_CipherInit_ex(ctx.get(), nullptr, nullptr, bytes(key), bytes(nonce), enc) != 1 ||
      EVP_CipherUpdate(ctx.get(), nullptr, &len, bytes(aad), static_cast<int>(aad.size())) != 1 ||
      EVP_CipherUpdate(ctx.get(), o, &len, bytes(in), static_cast<int>(in.size())) != 1)
    return false;
  if (!sealing && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagLen, tag.data()) != 1) return false;
  if (EVP_CipherFinal_ex(ctx.get(), o + len, &fin) != 1) return false;
  return !sealing || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagLen, tag.data()) == 1;
}

QString damaged() { return QStringLiteral("Зашифрованное значение повреждено."); }

}  // namespace

SecretBox SecretBox::forUser() {
  const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return SecretBox(Scope::User, QDir(base).filePath(QStringLiteral("lmw/") + kKeyName));
}

SecretBox SecretBox::forInstallation(const QString& commonDir) {
  return SecretBox(Scope::Installation, QDir(commonDir).filePath(kKeyName));
}

bool SecretBox::isSealed(const QString& stored) {
  return stored.startsWith(QLatin1String(kInstallationMark)) || stored.startsWith(QLatin1String(kUserMark));
}

QString SecretBox::seal(const QString& plain) const {
  if (plain.isEmpty()) return {};
  const QByteArray key = keyOrNew(keyPath_, scope_);
  const QByteArray id = keyId(key);
  QByteArray nonce(kNonceLen, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), kNonceLen) != 1)
    throw SecretError(QStringLiteral("Не удалось получить случайные данные для шифрования."));
  QByteArray tag(kTagLen, '\0'), out;
  if (!gcm(true, key, nonce, boundData(scope_, id), plain.toUtf8(), out, tag))
    throw SecretError(QStringLiteral("Не удалось зашифровать значение."));
  return markOf(scope_) + QString::fromLatin1((id + nonce + out + tag).toBase64());
}

QString SecretBox::open(const QString& stored) const {
  if (!isSealed(stored)) return stored;
  if (!stored.startsWith(markOf(scope_)))
    throw SecretError(scope_ == Scope::Installation
                          ? QStringLiteral("Значение зашифровано ключом пользователя, а не общим ключом установки.")
                          : QStringLiteral("Значение зашифровано общим ключом установки, а не ключом пользователя."));
  const auto decoded = QByteArray::fromBase64Encoding(stored.mid(markOf(scope_).size()).toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
  const QByteArray& raw = decoded.decoded;
  if (!decoded || raw.size() < kIdLen + kNonceLen + kTagLen) throw SecretError(damaged());
  const QByteArray key = readKey(keyPath_);
  if (key.isEmpty())
    throw SecretError(QStringLiteral("Нет файла ключа %1: зашифрованное значение не прочитать. Введите его заново.")
                          .arg(keyPath_));
  const QByteArray id = raw.left(kIdLen);
  if (id != keyId(key))
    throw SecretError(
        QStringLiteral("Значение зашифровано другим ключом, не ключом %1. Введите его заново.").arg(keyPath_));
  QByteArray tag = raw.right(kTagLen), out;
  if (!gcm(false, key, raw.mid(kIdLen, kNonceLen), boundData(scope_, id),
           raw.mid(kIdLen + kNonceLen, raw.size() - kIdLen - kNonceLen - kTagLen), out, tag))
    throw SecretError(damaged());
  return QString::fromUtf8(out);
}

}  // namespace lmw::sys
