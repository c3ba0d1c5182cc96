#include "exchange/salesforce/kub/KubSend.h"

#include <QDir>
#include <QFile>
#include <memory>
#include <stdexcept>

#include "exchange/salesforce/shared/SalesForceStorage.h"
#include "exchange/salesforce/kub/KubTables.h"
#include "platform/fs/IoError.h"
#include "platform/proc/Archiver.h"
#include "platform/sys/Clock.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::sfa {

QString KubOutBox(const QString& mobDir) {
  const QString box = mobDir + QStringLiteral("/Outbox");
  QDir().mkpath(box);
  return box;
}

bool KubPackageWaiting(const QString& outBox) { return QFile::exists(outBox + QStringLiteral("/flag.tbl")); }

QString SendPackage(KubState& s) {
  const QDateTime now = sys::clock().now();
  s.PakNum = MakePakNum(now);
  QDir().mkpath(s.OutBox);
  {
    // File mode builds the whole package under the store's write lock; the
    // database gives each query its own snapshot.
    std::unique_ptr<FlatStoreLocker> lock;
    salesForceStorage().RunTwin([&] { lock = std::make_unique<FlatStoreLocker>(FlatLockWrite); }, [] {});
    KubTables(s).WriteAll();
  }
  const QDir box(s.OutBox);
  // Every table of the outbox, the marker of an earlier package among them
  // in an unattended run, goes into the archive and is deleted after it.
  const QStringList tables = box.entryList({QStringLiteral("*.tbl")}, QDir::Files, QDir::Name);
  const QString zip =
      box.absoluteFilePath(s.CodeF + QLatin1Char('_') + now.toString(QStringLiteral("yyyyMMdd_HHmmss")) +
                           QLatin1Char('_') + s.PakNum + QStringLiteral(".zip"));
  QStringList args = {QStringLiteral("a"), QStringLiteral("-tzip"), zip};
  for (const QString& t : tables) args << QStringLiteral("./") + t;
  QString error;
  if (!proc::RunArchiver(args, zip, &error, box.absolutePath())) throw std::runtime_error(error.toStdString());
  for (const QString& t : tables)
    if (!QFile::remove(box.absoluteFilePath(t)))
      throw fs::IoError(QStringLiteral("Ошибка удаления файла"), box.absoluteFilePath(t), 0);
  QFile flag(box.absoluteFilePath(QStringLiteral("flag.tbl")));
  if (!flag.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw fs::IoError(QStringLiteral("Ошибка записи файла"), flag.fileName(), 0);
  flag.close();
  return zip;
}

}  // namespace lmw::sfa
