#include "common/CommonStorage.h"

#include "base/Globals.h"
#include "common/CommonStorageImpl.h"
#include "db/SqlServices.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"

namespace lmw {

CommonStorage& commonStorage() {
  static FileCommonStorage fileOne;
  static SqlCommonStorage sqlOne;
  return globals().FlagSQL ? static_cast<CommonStorage&>(sqlOne) : fileOne;
}

// ---- Window sizes: the options table, or the shared "options.ini" of the COMMON folder ----

namespace {
ini::IniFile optionsIni() { return ini::IniFile(fs::joinPath(globals().DirCommon, QStringLiteral("\\options.ini"))); }
}  // namespace

bool SqlCommonStorage::readWindowSize(const QString& section, int& w, int& h) {
  SqlServices* s = sqlServices();
  if (!s) return false;
  s->StartR11();
  w = s->OptIniReadInteger(section, QStringLiteral("W"), w);
  h = s->OptIniReadInteger(section, QStringLiteral("H"), h);
  s->CommitR11();
  return true;
}

void SqlCommonStorage::writeWindowSize(const QString& section, int w, int h) {
  if (SqlServices* s = sqlServices()) {
    s->OptIniWriteInteger(section, QStringLiteral("W"), w);
    s->OptIniWriteInteger(section, QStringLiteral("H"), h);
  }
}

bool FileCommonStorage::readWindowSize(const QString& section, int& w, int& h) {
  const ini::IniFile ini = optionsIni();
  w = ini.readInteger(section, QStringLiteral("W"), w);
  h = ini.readInteger(section, QStringLiteral("H"), h);
  return true;
}

// Read-only media (a CD) keep no sizes.
void FileCommonStorage::writeWindowSize(const QString& section, int w, int h) {
  if (globals().FlagCD) return;
  // One reading and writing of the shared file for both keys.
  optionsIni().writeStrings({{section, QStringLiteral("W"), QString::number(w)},
                             {section, QStringLiteral("H"), QString::number(h)}});
}

}  // namespace lmw
