/*
 * Reads and writes window and program options through the current goods storage. The file storage
 * keeps them in options.ini, either through the handle the file table holds open or, for the price
 * list window, through an object made for the call. The SQL storage uses the options data module,
 * and several of its methods hand over to the file storage when FlagCloud is set. ReadOptInt and
 * WriteOptInt are the forgiving entry points: a storage error never reaches their caller.
 */
#include "goods/GoodsOptions.h"

#include "base/Globals.h"
#include "db/dm/Options.h"
#include "goods/GoodsStorageImpl.h"
#include "platform/ini/IniFile.h"
#include "store/FileTable.h"

namespace lmw::goods {

// Gives each CurOperCode its own section: component "Grid" with code 7 reads and writes "Grid_7".
// Changing the format would orphan the options already saved.
QString OptSection(const QString& componentName) {
  return componentName + QLatin1Char('_') + QString::number(globals().CurOperCode);
}

// Any exception from the storage ends in the default, so a window can still open when its options
// cannot be read.
int ReadOptInt(const QString& section, const QString& key, int def) {
  try {
    return goodsStorage().readOptInt(section, key, def);
  } catch (...) {
  }
  return def;
}

void WriteOptInt(const QString& section, const QString& key, int value) {
  // With FlagCD set nothing is written, while ReadOptInt goes on reading as usual.
  if (globals().FlagCD) return;
  try {
    goodsStorage().writeOptInt(section, key, value);
  } catch (...) {
  }
}

int FileGoodsStorage::readOptInt(const QString& section, const QString& key, int def) {
  // With no open ini the caller's default is returned; the matching writes are then dropped
  // silently.
  if (const auto& ini = fileTable().iniOptions.ini) return ini->readInteger(section, key, def);
  return def;
}

void FileGoodsStorage::writeOptInt(const QString& section, const QString& key, int value) {
  if (const auto& ini = fileTable().iniOptions.ini) ini->writeInteger(section, key, value);
}

bool FileGoodsStorage::readOptBool(const QString& section, const QString& key, bool def) {
  if (const auto& ini = fileTable().iniOptions.ini) return ini->readBool(section, key, def);
  return def;
}

void FileGoodsStorage::writeOptBool(const QString& section, const QString& key, bool value) {
  if (const auto& ini = fileTable().iniOptions.ini) ini->writeBool(section, key, value);
}

// The cloud's options stay in the workstation's options.ini.
int SqlGoodsStorage::readOptInt(const QString& section, const QString& key, int def) {
  // A temporary is enough here, because the file storage's option methods work on the shared file
  // table and not on members of their own.
  if (globals().FlagCloud) return FileGoodsStorage().readOptInt(section, key, def);
  return DataModOptions().OptIniReadInteger(section, key, def);
}

void SqlGoodsStorage::writeOptInt(const QString& section, const QString& key, int value) {
  if (globals().FlagCloud)
    FileGoodsStorage().writeOptInt(section, key, value);
  else
    DataModOptions().OptIniWriteInteger(section, key, value);
}

bool SqlGoodsStorage::readOptBool(const QString& section, const QString& key, bool def) {
  return DataModOptions().OptIniReadBool(section, key, def);
}

void SqlGoodsStorage::writeOptBool(const QString& section, const QString& key, bool value) {
  DataModOptions().OptIniWriteBool(section, key, value);
}

// The price list window opens options.ini afresh each time.
namespace {
// Uses only the path from the file table and not its open handle, so these methods work even when
// that handle is null.
ini::IniFile optionsIni() { return ini::IniFile(fileTable().iniOptions.path); }
}  // namespace

QString FileGoodsStorage::readPriceFormString(const QString& section, const QString& key, const QString& def) {
  return optionsIni().readString(section, key, def);
}
void FileGoodsStorage::writePriceFormString(const QString& section, const QString& key, const QString& value) {
  optionsIni().writeString(section, key, value);
}
bool FileGoodsStorage::readPriceFormBool(const QString& section, const QString& key, bool def) {
  return optionsIni().readBool(section, key, def);
}
void FileGoodsStorage::writePriceFormBool(const QString& section, const QString& key, bool value) {
  optionsIni().writeBool(section, key, value);
}
// The sizes are both default and result: the caller sets w and h to the window's present size
// first, and a missing key leaves that value in place.
void FileGoodsStorage::readFormSize(const QString& section, int& w, int& h) {
  ini::IniFile ini = optionsIni();
  w = ini.readInteger(section, "W", w);
  h = ini.readInteger(section, "H", h);
}
void FileGoodsStorage::writeFormSize(const QString& section, int w, int h) {
  // One object serves both keys, so the file is not opened separately for the width and the
  // height.
  ini::IniFile ini = optionsIni();
  ini.writeInteger(section, "W", w);
  ini.writeInteger(section, "H", h);
}

QString SqlGoodsStorage::readPriceFormString(const QString& section, const QString& key, const QString& def) {
  // Must follow the same FlagCloud choice as writePriceFormString, or a saved value would be
  // looked up in the other place.
  if (globals().FlagCloud) return FileGoodsStorage().readPriceFormString(section, key, def);
  return DataModOptions().OptIniReadString(section, key, def);
}
void SqlGoodsStorage::writePriceFormString(const QString& section, const QString& key, const QString& value) {
  if (globals().FlagCloud)
    FileGoodsStorage().writePriceFormString(section, key, value);
  else
    DataModOptions().OptIniWriteString(section, key, value);
}
bool SqlGoodsStorage::readPriceFormBool(const QString& section, const QString& key, bool def) {
  if (globals().FlagCloud) return FileGoodsStorage().readPriceFormBool(section, key, def);
  return DataModOptions().OptIniReadBool(section, key, def);
}
void SqlGoodsStorage::writePriceFormBool(const QString& section, const QString& key, bool value) {
  if (globals().FlagCloud)
    FileGoodsStorage().writePriceFormBool(section, key, value);
  else
    DataModOptions().OptIniWriteBool(section, key, value);
}
void SqlGoodsStorage::readFormSize(const QString& section, int& w, int& h) {
  // As in the file storage, the incoming w and h serve as defaults, so they must be set before the
  // call.
  w = DataModOptions().OptIniReadInteger(section, "W", w);
  h = DataModOptions().OptIniReadInteger(section, "H", h);
}
void SqlGoodsStorage::writeFormSize(const QString& section, int w, int h) {
  DataModOptions().OptIniWriteInteger(section, "W", w);
  DataModOptions().OptIniWriteInteger(section, "H", h);
}

}  // namespace lmw::goods
