/*
 * Keeps an operator's list of outside programs as "caption=path" lines: read from disk, edited in
 * memory and written back whole. ReadProgList gives the raw lines, TProgList changes a copy of
 * them, and nothing reaches the disk until WriteProgList is called. SplitProgLine takes a line
 * apart again for display or starting. IsStartableProgram guards both ends: adding or editing an
 * entry, and the start itself, since a program may vanish after it was listed.
 */
#include "shell/OutsidePrograms.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "platform/fs/IoError.h"
#include "platform/fs/Path.h"
#include "platform/proc/Launcher.h"
#include "base/text/TextLines.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::shell {

QString ProgListFile(int operCode) {
  return fs::joinPath(globals().DirCommon, QStringLiteral("\\m") + QString::number(operCode) + QStringLiteral(".adp"));
}

QStringList ReadProgList(const QString& path) {
  QStringList lines;
  ReadTextLines(path, lines);
  return lines;
}

void WriteProgList(const QString& path, const QStringList& lines) {
  // Encoded before the lock is taken, so other holders of the store wait only for the write
  // itself.
  QByteArray bytes;
  for (const QString& l : lines) bytes += cp::toCp1251(l) + "\r\n";
  FlatStoreLocker lock(FlatLockWrite);
  // QSaveFile writes to a temporary file and replaces the old one at commit(), so a failed write
  // leaves the previous list whole.
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
    throw fs::IoError(QStringLiteral("Не удалось записать файл ") + path + QStringLiteral(": ") + f.errorString(), path,
                      0);
}

ProgItem SplitProgLine(const QString& line) {
  // Only the first "=" splits: "Calc=/opt/a=b" gives caption "Calc" and path "/opt/a=b".
  const qsizetype eq = line.indexOf(QLatin1Char('='));
  if (eq < 0) return {QString(), line};
  return {line.left(eq), line.mid(eq + 1)};
}

bool IsStartableProgram(const QString& path) {
  const QFileInfo fi(path);
  return !path.isEmpty() && fi.isFile() && fi.isExecutable();
}

bool StartOutsideProgram(const QString& path) {
  if (!IsStartableProgram(path)) return false;
  // The launcher's result below 0 counts as a failed start.
  return proc::launcher().start(path, {}) >= 0;
}

bool TProgList::Add(const QString& name, const QString& path) {
  if (name.trimmed().isEmpty() || !IsStartableProgram(path)) return false;
  lines << name + QLatin1Char('=') + path;
  return true;
}

bool TProgList::Edit(int index, const QString& name, const QString& path) {
  if (index < 0 || index >= lines.size() || name.trimmed().isEmpty() || !IsStartableProgram(path)) return false;
  lines[index] = name + QLatin1Char('=') + path;
  return true;
}

bool TProgList::Delete(int index) {
  if (index < 0 || index >= lines.size()) return false;
  lines.removeAt(index);
  return true;
}

int TProgList::Up(int index) {
  if (index <= 0 || index >= lines.size()) return -1;
  lines.swapItemsAt(index, index - 1);
  return index - 1;
}

int TProgList::Down(int index) {
  // Comparing index + 1 refuses the last line and also any index of an empty list.
  if (index < 0 || index + 1 >= lines.size()) return -1;
  lines.swapItemsAt(index, index + 1);
  return index + 1;
}

}  // namespace lmw::shell
