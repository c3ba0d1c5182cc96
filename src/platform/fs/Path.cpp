/*
 * Turns names written with either separator into paths spelled as the entries on disk are.
 * joinPath and resolveNoCase both normalize first, then hand the components to resolveParts, which
 * walks down from a base and asks findEntry for each real spelling. Nothing is cached, so each
 * call looks at the disk again.
 */
#include "platform/fs/Path.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace lmw::fs {

QString normalizeSeparators(const QString& path) {
  QString p = path;
  p.replace(QLatin1Char('\\'), QLatin1Char('/'));
  while (p.contains(QLatin1String("//"))) p.replace(QLatin1String("//"), QLatin1String("/"));
  // The size check keeps the root "/" whole.
  if (p.size() > 1 && p.endsWith(QLatin1Char('/'))) p.chop(1);
  return p;
}

namespace {

// Finds `name` in `dir`: the exact name first, then any entry equal to it
// ignoring case. Empty when there is none.
QString findEntry(const QString& dir, const QString& name) {
  const QString exact = dir.isEmpty() ? name : (dir.endsWith('/') ? dir + name : dir + '/' + name);
  // Tried first, so of "A.dat" and "a.dat" side by side the one asked for wins, without listing
  // the folder.
  if (QFileInfo::exists(exact)) return exact;
  QDir d(dir.isEmpty() ? QStringLiteral(".") : dir);
  if (!d.exists()) return {};
  const QStringList entries = d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QString& e : entries) {
    if (e.compare(name, Qt::CaseInsensitive) == 0)
      return dir.isEmpty() ? e : (dir.endsWith('/') ? dir + e : dir + '/' + e);
  }
  return {};
}

QString resolveParts(QString base, const QStringList& parts) {
  bool missing = false;
  for (const QString& part : parts) {
    if (part.isEmpty() || part == QLatin1String(".")) continue;
    const QString joined = base.isEmpty() ? part : (base.endsWith('/') ? base + part : base + '/' + part);
    // Below a missing component nothing can be found, so the rest is appended as given; ".." is
    // appended without a lookup.
    if (missing || part == QLatin1String("..")) {
      base = joined;
      continue;
    }
    const QString found = findEntry(base, part);
    if (found.isEmpty()) {
      missing = true;
      base = joined;
    } else {
      base = found;
    }
  }
  return base;
}

}  // namespace

QString joinPath(const QString& folder, const QString& relative) {
  const QString base = normalizeSeparators(folder);
  // Skipping empty parts drops a leading separator: "\dat\x" lands under the folder, not at the
  // root.
  const QStringList parts = normalizeSeparators(relative).split('/', Qt::SkipEmptyParts);
  return resolveParts(base, parts);
}

QString resolveNoCase(const QString& path) {
  const QString p = normalizeSeparators(path);
  if (QFileInfo::exists(p)) return p;
  const bool absolute = p.startsWith('/');
  const QStringList parts = p.split('/', Qt::SkipEmptyParts);
  // The split lost the leading "/", so it is given back as the base.
  return resolveParts(absolute ? QStringLiteral("/") : QString(), parts);
}

}  // namespace lmw::fs
