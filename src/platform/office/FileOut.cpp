/*
 * Builds output paths and puts finished files in place. A writer fills tempPath(), closes the file
 * and calls commit(); if it leaves early by an exception, the destructor clears the temporary file
 * away.
 */
#include "platform/office/FileOut.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include "platform/office/Sheet.h"

namespace lmw::office {

TempTarget::TempTarget(QString finalPath) : final_(std::move(finalPath)) {
  const QFileInfo fi(final_);
  // The name stays in the target's own folder because a rename cannot cross file systems; the
  // random part keeps two writers of one file apart.
  temp_ = fi.absolutePath() + "/." + fi.fileName() + "." + QString::number(QRandomGenerator::global()->generate(), 16) +
          ".tmp";
}

TempTarget::~TempTarget() {
  if (!done_) QFile::remove(temp_);
}

void TempTarget::commit() {
  const QByteArray tmp = QFile::encodeName(temp_);
  // The data is synced before the rename, so that the final name does not come to point at
  // contents not yet on disk.
  const int fd = ::open(tmp.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw OfficeError("Файл не создан: " + final_.toStdString());
  ::fsync(fd);
  ::close(fd);
  if (::rename(tmp.constData(), QFile::encodeName(final_).constData()) != 0)
    throw OfficeError("Не удалось записать файл " + final_.toStdString());
  // Set only after the rename, so a failed commit still has its temporary file removed.
  done_ = true;
}

QString safeFileName(const QString& name) {
  QString s = name.trimmed();
  for (QChar& c : s)
    if (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|' ||
        c.unicode() < 32)
      c = '_';
  return s.isEmpty() ? QStringLiteral("Книга") : s;
}

QString uniqueFilePath(const QString& folder, const QString& base, const QString& ext) {
  const QString dir = folder.isEmpty() ? QDir::tempPath() : folder;
  QDir().mkpath(dir);
  const QString b = safeFileName(base);
  QString p = QDir(dir).filePath(b + ext);
  for (int n = 2; QFileInfo::exists(p); ++n) p = QDir(dir).filePath(QStringLiteral("%1 (%2)%3").arg(b).arg(n).arg(ext));
  return p;
}

}  // namespace lmw::office
