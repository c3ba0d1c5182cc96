#include "reports/framework/RepOptions.h"

#include "base/Globals.h"
#include "db/DataMod.h"
#include "store/FileTable.h"

namespace lmw::reports {

namespace {

bool controlsInDb() { return globals().FlagSQL && !globals().FlagCloud; }

ini::IniFile* optionsIni() { return fileTable().iniOptions.ini.get(); }

// The options read transaction of the data module around a few reads.
struct OptionsRead {
  explicit OptionsRead(bool db) : db_(db) {
    if (db_) DataMod().StartR11();
  }
  ~OptionsRead() {
    if (db_) {
      try {
        DataMod().CommitR11();
      } catch (...) {
      }
    }
  }
  bool db_;
};

}  // namespace

QString RepOptionsSection(const QString& componentName) {
  return componentName + QStringLiteral("_") + QString::number(globals().CurOperCode);
}

void LoadRepOptions(const QString& componentName, std::vector<RepOptionValue>& values) {
  const QString sec = RepOptionsSection(componentName);
  try {
    const bool db = controlsInDb();
    OptionsRead tr(db);
    ini::IniFile* ini = db ? nullptr : optionsIni();
    if (!db && !ini) return;
    for (RepOptionValue& v : values) {
      if (v.isBool)
        v.checked = db ? DataMod().OptIniReadBool(sec, v.key, v.checked) : ini->readBool(sec, v.key, v.checked);
      else
        v.text = db ? DataMod().OptIniReadString(sec, v.key, v.text) : ini->readString(sec, v.key, v.text);
    }
  } catch (...) {  // the rest keep their design values
  }
}

void SaveRepOptions(const QString& componentName, const std::vector<RepOptionValue>& values) {
  if (globals().FlagCD) return;
  const QString sec = RepOptionsSection(componentName);
  try {
    if (controlsInDb()) {
      for (const RepOptionValue& v : values) {
        if (v.isBool)
          DataMod().OptIniWriteBool(sec, v.key, v.checked);
        else
          DataMod().OptIniWriteString(sec, v.key, v.text);
      }
      return;
    }
    ini::IniFile* ini = optionsIni();
    if (!ini) return;
    for (const RepOptionValue& v : values) {
      if (v.isBool)
        ini->writeBool(sec, v.key, v.checked);
      else
        ini->writeString(sec, v.key, v.text);
    }
  } catch (...) {
  }
}

int LoadRepInt(const QString& componentName, const QString& key, int def) {
  try {
    const QString sec = RepOptionsSection(componentName);
    if (globals().FlagSQL) {
      OptionsRead tr(true);
      return DataMod().OptIniReadInteger(sec, key, def);
    }
    if (ini::IniFile* ini = optionsIni()) return ini->readInteger(sec, key, def);
  } catch (...) {
  }
  return def;
}

void SaveRepInt(const QString& componentName, const QString& key, int value) {
  if (globals().FlagCD) return;
  try {
    const QString sec = RepOptionsSection(componentName);
    if (globals().FlagSQL)
      DataMod().OptIniWriteInteger(sec, key, value);
    else if (ini::IniFile* ini = optionsIni())
      ini->writeInteger(sec, key, value);
  } catch (...) {
  }
}

void LoadRepSize(const QString& componentName, int& w, int& h) {
  w = LoadRepInt(componentName, QStringLiteral("W"), w);
  h = LoadRepInt(componentName, QStringLiteral("H"), h);
}

void SaveRepSize(const QString& componentName, int w, int h) {
  SaveRepInt(componentName, QStringLiteral("W"), w);
  SaveRepInt(componentName, QStringLiteral("H"), h);
}

}  // namespace lmw::reports
