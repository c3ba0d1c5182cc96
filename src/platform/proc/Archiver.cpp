/*
 * Builds 7za argument lists and starts the archiver by two routes. StartArchiver hands the
 * arguments to the current launcher and returns at once, so a caller learns only whether the
 * process began. RunArchiver drives its own QProcess, waits for the exit and turns a failed start,
 * a timeout, a crash or a non-zero code into an error text. Both take the program from
 * ArchiverPath.
 */
#include "platform/proc/Archiver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "platform/proc/Launcher.h"

namespace lmw::proc {

QString ArchiverPath() {
  const QString found = QStandardPaths::findExecutable(QStringLiteral("7za"));
  return found.isEmpty() ? QStringLiteral("7za") : found;
}

qint64 StartArchiver(const QStringList& args, const QString& cwd) {
  return launcher().start(ArchiverPath(), args, cwd);
}

QStringList ZipFolderArgs(const QString& zip, const QString& folder) {
  return {QStringLiteral("a"), QStringLiteral("-tzip"), QFileInfo(zip).absoluteFilePath(),
          QDir(QFileInfo(folder).absoluteFilePath()).filePath(QStringLiteral("*"))};
}

QStringList ExtractArgs(const QString& zip, const QString& folder) {
  return {QStringLiteral("e"), QFileInfo(zip).absoluteFilePath(), QStringLiteral("-y"),
          QStringLiteral("-o") + QFileInfo(folder).absoluteFilePath()};
}

namespace {

// What the archiver said about its failure, in one line of bounded length.
QString complaint(QProcess& p) {
  // Joins the non-blank lines with spaces, and cuts past 400 characters so that a long listing
  // cannot flood the message.
  QStringList lines;
  for (const QByteArray& l : p.readAllStandardError().split('\n'))
    if (!l.trimmed().isEmpty()) lines << QString::fromLocal8Bit(l.trimmed());
  QString text = lines.join(QLatin1Char(' '));
  if (text.size() > 400) text = text.left(400) + QStringLiteral("…");
  return text;
}

}  // namespace

bool RunArchiver(const QStringList& args, const QString& archive, QString* error, const QString& cwd, int timeoutMs) {
  QString dummy;
  QString& err = error ? *error : dummy;
  err.clear();
  const QString shown = QDir::toNativeSeparators(archive);
  // A relative archive name is the archiver's, in its folder.
  const QString path = cwd.isEmpty() ? archive : QDir(cwd).filePath(archive);
  // Must be noted before the start: afterwards an archive made by this run looks the same as one
  // that was there already. Extraction reads an existing archive, so a failed unpacking never
  // deletes its source.
  const bool existed = QFileInfo::exists(path);
  auto dropPartial = [&] {
    if (!existed) QFile::remove(path);
  };
  QProcess p;
  p.setProgram(ArchiverPath());
  p.setArguments(args);
  if (!cwd.isEmpty()) p.setWorkingDirectory(cwd);
  // Nothing to ask the operator: a question of the archiver reads end of file.
  p.setStandardInputFile(QProcess::nullDevice());
  // Standard output is dropped; standard error stays piped, because complaint() quotes it.
  p.setStandardOutputFile(QProcess::nullDevice());
  p.start();
  if (!p.waitForStarted(30000)) {
    err = QStringLiteral("Не удалось запустить архиватор 7za для архива «%1»: %2").arg(shown, p.errorString());
    return false;
  }
  if (!p.waitForFinished(timeoutMs)) {
    p.kill();
    // Waits until the killed process is really gone, so that it cannot write to the archive after
    // dropPartial().
    p.waitForFinished(-1);
    dropPartial();
    err = QStringLiteral("Архиватор 7za не закончил работу с архивом «%1» за %2 с и остановлен.")
              .arg(shown)
              .arg(timeoutMs / 1000.0, 0, 'g', 3);
    return false;
  }
  // exitCode() means something only after a normal exit, so a crash is told apart first.
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    const QString said = complaint(p);
    err =
        p.exitStatus() != QProcess::NormalExit
            ? QStringLiteral("Архиватор 7za аварийно завершился при работе с архивом «%1».").arg(shown)
            : QStringLiteral("Ошибка архиватора 7za при работе с архивом «%1» (код %2).").arg(shown).arg(p.exitCode());
    if (!said.isEmpty()) err += QLatin1Char(' ') + said;
    dropPartial();
    return false;
  }
  return true;
}

}  // namespace lmw::proc
