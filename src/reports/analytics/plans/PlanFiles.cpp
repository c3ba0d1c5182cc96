/*
 * Maps a month to its plan file path and moves whole files between disk and memory under the flat
 * store's lock. Reading creates a missing file first, and saving goes through a temporary file and
 * an ".old" copy. A failed open, write, copy or commit throws with the path in the message.
 */
#include "reports/analytics/plans/PlanFiles.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <stdexcept>

#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

namespace {

[[noreturn]] void planFileFail(const QString& what, const QString& path, const QString& why) {
  throw std::runtime_error((what + QLatin1Char(' ') + path + QStringLiteral(": ") + why).toStdString());
}

}  // namespace

TDateTime PlanAddMonths(TDateTime d, int n) { return fromQDate(toQDate(d).addMonths(n)); }

QString PlanMonthFile(const QString& dir, TDateTime month) {
  return QDir(dir).filePath(toQDate(month).toString(QStringLiteral("yyyy-MM")) + QStringLiteral(".dat"));
}

QString PlanOldFile(const QString& path) {
  // Only a dot after the last slash starts an extension: "a.b/plan" gives "a.b/plan.old", and
  // "a.b/2024-03.dat" gives "a.b/2024-03.old".
  const int dot = path.lastIndexOf(QLatin1Char('.'));
  return (dot > path.lastIndexOf(QLatin1Char('/')) ? path.left(dot) : path) + QStringLiteral(".old");
}

QByteArray ReadPlanBytes(const QString& path) {
  if (!QFile::exists(path)) {
    FlatStoreLocker lock(FlatLockWrite);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // Existence is tested again under the write lock, since opening with WriteOnly would empty a
    // file that another holder of the lock had made in the meantime.
    if (!f.exists() && !f.open(QIODevice::WriteOnly)) planFileFail(QStringLiteral("Не удалось создать"), path, f.errorString());
  }
  FlatStoreLocker lock(FlatLockRead);
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) planFileFail(QStringLiteral("Не удалось открыть"), path, f.errorString());
  return f.readAll();
}

void SavePlanBytes(const QString& path, const QByteArray& bytes) {
  FlatStoreLocker lock(FlatLockWrite);
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile out(path);
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
    planFileFail(QStringLiteral("Не удалось записать"), path, out.errorString());
  // The previous file is kept as ".old" before the new one takes its place.
  const QString old = PlanOldFile(path);
  if (QFile::exists(path)) {
    // QFile::copy refuses to overwrite, so the older copy has to go first.
    QFile::remove(old);
    if (!QFile::copy(path, old)) planFileFail(QStringLiteral("Не удалось сохранить копию"), old, QString());
  }
  if (!out.commit()) planFileFail(QStringLiteral("Не удалось записать"), path, out.errorString());
}

}  // namespace lmw::reports
