/*
 * Lists a two-level report storage, group folders with their workbooks, and turns a stored choice
 * back into a full path. The storage folder is looked up first, the listing is built from it, and
 * the path joins that same folder with the chosen group and file. Nothing is kept between calls,
 * so a new listing reads the disk again.
 */
#include "reports/registers/ExtRep.h"

#include <QDir>
#include <QFileInfo>

#include "base/Globals.h"

namespace lmw::reports {

namespace {

bool byName(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; }

}  // namespace

std::vector<ExtRepGroup> ListExtRep(const QString& folder) {
  std::vector<ExtRepGroup> out;
  QDir root(folder);
  QStringList groups = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  std::sort(groups.begin(), groups.end(), byName);
  for (const QString& g : groups) {
    ExtRepGroup e;
    e.name = g;
    QDir sub(root.filePath(g));
    for (const QFileInfo& f : sub.entryInfoList(QDir::Files))
      if (f.suffix().startsWith(QStringLiteral("xls"), Qt::CaseInsensitive)) e.files << f.fileName();
    std::sort(e.files.begin(), e.files.end(), byName);
    // A group without workbooks is kept too, with an empty file list.
    out.push_back(std::move(e));
  }
  return out;
}

QString ExtRepFolder() {
  const QString d = globals().DirExtRep.trimmed();
  if (d.isEmpty() || !QFileInfo(d).isDir()) return {};
  return d;
}

QString ExtRepPath(const QString& folder, const QString& selectFileName) {
  // The choice is stored with a backslash between the group and the file.
  QString rel = selectFileName;
  rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return QDir(folder).filePath(rel);
}

}  // namespace lmw::reports
