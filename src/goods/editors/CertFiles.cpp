/*
 * Turns the certificate entry of a goods item into picture files and prints them, one to a page.
 * CertEntryOfFile makes the entry from a chosen file, CertPicturesOf resolves an entry back to
 * files, and PrintCertificate prints what that returns. Entries use backslashes and paths forward
 * slashes, so both directions convert.
 */
#include "goods/editors/CertFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include "base/Globals.h"
#include "platform/fs/Path.h"
#include "platform/printer/Canvas.h"
#include "platform/printer/Printer.h"

namespace lmw::goods {

namespace {

// Whether `path` lies in `folder` or below it, after the links are followed
// where the path exists.
bool inside(const QString& folder, const QString& path) {
  const auto real = [](const QString& p) {
    const QFileInfo fi(p);
    const QString c = fi.exists() ? fi.canonicalFilePath() : QString();
    // The canonical path is empty for a missing file; the cleaned absolute path then stands in for
    // it.
    return c.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : c;
  };
  const QString f = real(folder), p = real(path);
  // The added slash keeps a sibling with the same beginning out: "/data/base2" is not inside
  // "/data/base".
  return p == f || p.startsWith(f + QLatin1Char('/'));
}

}  // namespace

QString CertFolder() { return fs::joinPath(globals().DirBase, QStringLiteral("\\Sert")); }

QString CertEntryOfFile(const QString& file) {
  const QFileInfo fi(file);
  const QString dir = QDir::cleanPath(fi.absolutePath()), sert = QDir::cleanPath(CertFolder());
  if (dir.toUpper() == sert.toUpper()) return fi.fileName();
  // The file name is dropped here: "Sert/A/1.bmp" becomes "A\", which later stands for all the
  // BMPs of that folder.
  QString rel = QDir(sert).relativeFilePath(dir);
  rel.replace(QLatin1Char('/'), QLatin1Char('\\'));
  return rel + QLatin1Char('\\');
}

CertPictures CertPicturesOf(const QString& entry) {
  CertPictures out;
  const QString base = globals().DirBase;
  QString rel = entry;
  rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
  QString path = QDir::cleanPath(CertFolder() + QLatin1Char('/') + rel);
  // The exact spelling is tried first; the search without regard to letter case runs only when it
  // fails.
  if (!QFileInfo::exists(path)) path = QDir::cleanPath(fs::resolveNoCase(path));
  // An entry is a name below the certificate folder; one that climbs out of
  // the database folder is never read.
  if (base.isEmpty() || !inside(base, path)) return out;
  const QFileInfo fi(path);
  if (fi.isFile()) {
    out.files << path;
  } else if (fi.isDir()) {
    const QDir d(path);
    for (const QString& name : d.entryList({QStringLiteral("*.bmp")}, QDir::Files | QDir::Hidden | QDir::System,
                                           QDir::Name | QDir::IgnoreCase))
      out.files << d.filePath(name);
  }
  return out;
}

int PrintCertificate(const QString& entry) {
  const CertPictures pics = CertPicturesOf(entry);
  if (pics.files.isEmpty()) return 0;
  printer::Printer& p = printer::currentPrinter();
  p.settings.title = QStringLiteral("Лисмар : печать сертификата.");
  if (!p.beginDoc()) return 0;
  int pages = 0;
  for (const QString& file : pics.files) {
    QImage img;
    if (!img.load(file)) {
      // The job is closed before the throw, otherwise it would stay open on the shared printer.
      p.endDoc();
      throw CertPrintError(QStringLiteral("Ошибка загрузки файла %1").arg(QDir::toNativeSeparators(file)));
    }
    // A page is started before each picture but the first, so the job has no blank page at either
    // end.
    if (pages > 0) p.newPage();
    const QSizeF page = p.pageSize();
    p.canvas().drawImage(QRectF(0, 0, page.width(), page.height()), img);
    ++pages;
  }
  p.endDoc();
  return pages;
}

}  // namespace lmw::goods
