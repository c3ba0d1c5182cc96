/*
 * Passes file name requests to an installed dialog callback and keeps the last folder per
 * workplace in mob.ini. A dialog reads that folder with ReadMobDir and finishes through
 * AcceptMobDialog, which completes the name and stores the folder.
 */
#include "exchange/handhelds/files/MobFileName.h"

#include <QDir>
#include <QFile>

#include "base/Globals.h"
#include "base/text/StrUtils.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"

namespace lmw::handheld {

namespace {
MobDialogFn g_dialog;

ini::IniFile mobIni() { return ini::IniFile(fs::joinPath(globals().DirCommon, QStringLiteral("mob.ini"))); }

QString ask(MobDialogRequest r) { return g_dialog ? g_dialog(r) : QString(); }
}  // namespace

void SetMobDialog(MobDialogFn fn) { g_dialog = std::move(fn); }

QString GetMobFileName(const QString& fileName, const QString& caption, bool nameEditable) {
  return ask({caption, fileName, nameEditable, QStringLiteral("EdMobDir"), true});
}

QString GetMobFileNameSklad(const QString& fileName, const QString& caption, bool nameEditable) {
  return ask({caption, fileName, nameEditable, QStringLiteral("EdMobDirSklad"), false});
}

// "EdMobDir" on workplace 3 gives "EdMobDir3", so workplaces sharing one mob.ini keep separate
// folders.
QString MobDirKey(const QString& keyBase) { return keyBase + QString::number(globals().NetUserNum); }

QString ReadMobDir(const QString& keyBase) {
  return mobIni().readString(QStringLiteral("Def"), MobDirKey(keyBase), QString());
}

// "order" becomes "order.zz" and "order.z" becomes "order.z.zz", while "order.ZZ" keeps its ending
// as typed.
QString CompleteMobFileName(QString name) {
  FileNameSpaceToUnderline(name);
  if (name.right(3).toUpper() != QLatin1String(".ZZ")) name += QStringLiteral(".zz");
  return name;
}

QString AcceptMobDialog(const QString& keyBase, const QString& dir, const QString& name) {
  const QString file = CompleteMobFileName(name);
  mobIni().writeString(QStringLiteral("Def"), MobDirKey(keyBase), dir);
  return fs::joinPath(dir, file);
}

int ClearMobFolder(const QString& dir) {
  QDir d(dir);
  // QDir takes an empty path for the current directory, so without the blank test the "*.zz" files
  // there would be deleted.
  if (dir.trimmed().isEmpty() || !d.exists()) return 0;
  int n = 0;
  // Name filters match regardless of case, as the handhelds' folders do.
  for (const QString& f : d.entryList({QStringLiteral("*.zz")}, QDir::Files))
    n += QFile::remove(d.filePath(f)) ? 1 : 0;
  return n;
}

}  // namespace lmw::handheld
