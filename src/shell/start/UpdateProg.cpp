#include "shell/start/UpdateProg.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <memory>
#include <optional>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "platform/fs/Path.h"
#include "platform/proc/Launcher.h"

namespace lmw::shell {

namespace {

// Every write is guarded: a log that cannot be written never stops the update.
class UpdateLog {
 public:
  explicit UpdateLog(const QString& path) : f_(path) {
    if (!f_.open(QIODevice::WriteOnly | QIODevice::Truncate)) f_.setFileName({});
  }
  void line(const QString& s) {
    if (f_.isOpen()) f_.write(cp::toCp1251(s) + "\r\n");
  }
  void close() { f_.close(); }

 private:
  QFile f_;
};

std::optional<qint64> readVersion(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("-?\\d+")).match(QString::fromLatin1(f.read(4096)));
  if (!m.hasMatch()) return std::nullopt;
  bool ok = false;
  const qint64 v = m.captured().toLongLong(&ok);
  return ok ? std::optional<qint64>(v) : std::nullopt;
}

bool writeSmallFile(const QString& path, const QByteArray& data) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

// Writes the new program under a temporary name, synced, with the source's
// time stamp and executable, then reads it back: only an exact copy is used.
bool writeVerifiedCopy(const QString& tmp, const QByteArray& data, const QString& source) {
  const QByteArray p = QFile::encodeName(tmp);
  const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0755);
  if (fd < 0) return false;
  qsizetype done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.constData() + done, static_cast<size_t>(data.size() - done));
    if (n <= 0) break;
    done += n;
  }
  struct stat st {};
  bool ok = done == data.size() && ::fsync(fd) == 0;
  if (ok && ::stat(QFile::encodeName(source).constData(), &st) == 0) {
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(fd, times);
  }
  ::fchmod(fd, 0755);
  ok = ::close(fd) == 0 && ok;
  if (ok) {
    QFile back(tmp);
    ok = back.open(QIODevice::ReadOnly) && back.readAll() == data;
  }
  if (!ok) QFile::remove(tmp);
  return ok;
}

UpdateOutcome refuse(UpdateLog& log, const QString& why) {
  log.line(why);
  log.close();
  ShowMessage({QStringLiteral("Обновление программы"), why, MsgIcon::Warning, MsgButtons::Ok, MsgResult::Ok});
  return UpdateOutcome::Refused;
}

UpdateOutcome install(UpdateLog& log, const QString& exe, const QString& newExe, const QString& sigFile,
                      const QString& verFile, qint64 newVersion, const QString& key) {
  log.line(QStringLiteral("Требуется обновить программу"));
  if (key.trimmed().isEmpty())
    return refuse(log, QStringLiteral("Обновление отклонено: не задан открытый ключ для проверки подписи программы."));
  QFile src(newExe), sig(sigFile);
  if (!src.open(QIODevice::ReadOnly)) return UpdateOutcome::Failed;
  const QByteArray data = src.readAll();
  const QByteArray signature = sig.open(QIODevice::ReadOnly) ? sig.readAll() : QByteArray();
  if (!VerifyEd25519(data, signature, key))
    return refuse(log, QStringLiteral("Обновление отклонено: подпись новой программы не подтверждена (") + sigFile +
                           QLatin1Char(')'));
  const QString tmp = exe + QStringLiteral(".new");
  if (!writeVerifiedCopy(tmp, data, newExe)) {
    log.line(QStringLiteral("Ошибка копирования ") + newExe);
    return UpdateOutcome::Failed;
  }
  const QString backup = exe + QStringLiteral(".old");
  QFile::remove(backup);
  if (::rename(QFile::encodeName(exe).constData(), QFile::encodeName(backup).constData()) != 0) {
    QFile::remove(tmp);
    return UpdateOutcome::Failed;
  }
  log.line(QStringLiteral("Сделана резервная копия"));
  if (::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(exe).constData()) != 0) {
    ::rename(QFile::encodeName(backup).constData(), QFile::encodeName(exe).constData());
    QFile::remove(tmp);
    return UpdateOutcome::Failed;
  }
  writeSmallFile(verFile, QByteArray::number(newVersion));
  log.line(QStringLiteral("Программа обновлена"));
  log.close();
  if (!proc::launcher().restart(exe, {})) return UpdateOutcome::Failed;
  if (QCoreApplication::instance()) QCoreApplication::exit(0);
  return UpdateOutcome::Restarted;
}

}  // namespace

bool VerifyEd25519(const QByteArray& data, const QByteArray& signature, const QString& publicKeyBase64) {
  QByteArray key = QByteArray::fromBase64(publicKeyBase64.trimmed().toLatin1());
  // The DER form: a 12-byte header (the Ed25519 algorithm) and the raw key.
  static const QByteArray der = QByteArray::fromHex("302a300506032b6570032100");
  if (key.size() == 44 && key.startsWith(der)) key = key.mid(12);
  if (key.size() != 32 || signature.size() != 64) return false;
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pk(
      EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(key.constData()),
                                  32),
      EVP_PKEY_free);
  if (!pk) return false;
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pk.get()) != 1) return false;
  return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.constData()), 64,
                          reinterpret_cast<const unsigned char*>(data.constData()),
                          static_cast<size_t>(data.size())) == 1;
}

UpdateOutcome UpdateProg(const UpdateSettings& s) {
  if (globals().FlagCD) return UpdateOutcome::Skipped;
  const QString exe = s.programFile.isEmpty() ? QCoreApplication::applicationFilePath() : s.programFile;
  const QString dir = QFileInfo(exe).absolutePath();
  UpdateLog log(dir + QStringLiteral("/update.log"));
  try {
    const QString folder = fs::joinPath(globals().DirBase, QStringLiteral("\\NewProg"));
    const QString newExe = fs::joinPath(folder, QStringLiteral("lmw"));
    const QString newVer = fs::joinPath(folder, QStringLiteral("ver.txt"));
    const bool haveExe = QFileInfo(newExe).isFile(), haveVer = QFileInfo(newVer).isFile();
    if (!haveExe || !haveVer) {
      log.line(QStringLiteral("Нет программы для обновления ") + folder);
      log.line(haveExe ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
      log.line(haveVer ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
      return UpdateOutcome::NoUpdate;
    }
    log.line(dir);
    log.line(QStringLiteral("Проверка обновлений"));
    const QString verFile = dir + QStringLiteral("/ver.txt");
    if (!QFileInfo::exists(verFile)) {
      writeSmallFile(verFile, "0");
      log.line(QStringLiteral("Создание файла ") + verFile);
    }
    const std::optional<qint64> o = readVersion(verFile), n = readVersion(newVer);
    if (!o || !n) return UpdateOutcome::Failed;
    log.line(QStringLiteral("Обнаружена программа для обновления"));
    log.line(QStringLiteral("Новая версия ") + QString::number(*n));
    log.line(QStringLiteral("Старая версия ") + QString::number(*o));
    if (*n <= *o) return UpdateOutcome::UpToDate;
    return install(log, exe, newExe, fs::joinPath(folder, QStringLiteral("lmw.sig")), verFile, *n, s.publicKey);
  } catch (...) {
    return UpdateOutcome::Failed;
  }
}

}  // namespace lmw::shell
