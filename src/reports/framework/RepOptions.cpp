/*
 * Builds a section name from the window and the current operator and passes each load or save to
 * repStorage(). The file and SQL sides, also defined here, share one loading and one saving loop,
 * where a bool picks the options table or the ini file. The SQL side passes false in cloud mode,
 * so its control values then go to the ini file while its single integers, the window size among
 * them, stay in the table. The saving entry points do nothing under FlagCD; the loading ones do
 * not look at it.
 */
#include "reports/framework/RepOptions.h"

#include "base/Globals.h"
#include "db/dm/Options.h"
#include "reports/framework/RepStorageSides.h"
#include "store/FileTable.h"

namespace lmw::reports {

namespace {

// Null when iniOptions holds no ini file; callers test for it and then keep their defaults or
// write nothing.
ini::IniFile* optionsIni() { return fileTable().iniOptions.ini.get(); }

// The options read transaction of the data module around a few reads.
struct OptionsRead {
  // With db false neither end touches the data module, so the ini path can use the same guard.
  explicit OptionsRead(bool db) : db_(db) {
    if (db_) DataModOptions().StartR11();
  }
  // Runs during unwinding too, so the transaction is closed when a read throws. An exception
  // leaving a destructor would end the program, hence the commit's own errors stop here.
  ~OptionsRead() {
    if (db_) {
      try {
        DataModOptions().CommitR11();
      } catch (...) {
      }
    }
  }
  bool db_;
};

void loadOptions(const QString& sec, std::vector<RepOptionValue>& values, bool db) {
  try {
    // Stands inside the try so that a failing start is swallowed as well; the destructor does not
    // run in that case, and nothing is committed.
    OptionsRead tr(db);
    ini::IniFile* ini = db ? nullptr : optionsIni();
    // In db mode ini is null on purpose, so only file mode may give up here.
    if (!db && !ini) return;
    for (RepOptionValue& v : values) {
      if (v.isBool)
        v.checked = db ? DataModOptions().OptIniReadBool(sec, v.key, v.checked) : ini->readBool(sec, v.key, v.checked);
      else
        v.text = db ? DataModOptions().OptIniReadString(sec, v.key, v.text) : ini->readString(sec, v.key, v.text);
    }
  } catch (...) {  // the rest keep their design values
  }
}

// A throwing write ends the loop: if the second of three values fails, the first has already been
// handed over and the third is not tried.
void saveOptions(const QString& sec, const std::vector<RepOptionValue>& values, bool db) {
  try {
    if (db) {
      for (const RepOptionValue& v : values) {
        if (v.isBool)
          DataModOptions().OptIniWriteBool(sec, v.key, v.checked);
        else
          DataModOptions().OptIniWriteString(sec, v.key, v.text);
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

}  // namespace

// Component "FormX" and operator code 7 give "FormX_7". Renaming a component starts a new section,
// and values stored under the old name are no longer found.
QString RepOptionsSection(const QString& componentName) {
  return componentName + QStringLiteral("_") + QString::number(globals().CurOperCode);
}

void LoadRepOptions(const QString& componentName, std::vector<RepOptionValue>& values) {
  repStorage().LoadOptions(RepOptionsSection(componentName), values);
}

void SaveRepOptions(const QString& componentName, const std::vector<RepOptionValue>& values) {
  if (globals().FlagCD) return;
  repStorage().SaveOptions(RepOptionsSection(componentName), values);
}

// Neither side's LoadInt catches anything, so errors are swallowed here; for the control values
// the shared loops do it.
int LoadRepInt(const QString& componentName, const QString& key, int def) {
  try {
    return repStorage().LoadInt(RepOptionsSection(componentName), key, def);
  } catch (...) {
  }
  return def;
}

void SaveRepInt(const QString& componentName, const QString& key, int value) {
  if (globals().FlagCD) return;
  try {
    repStorage().SaveInt(RepOptionsSection(componentName), key, value);
  } catch (...) {
  }
}

void FileRepStorage::LoadOptions(const QString& sec, std::vector<RepOptionValue>& values) {
  loadOptions(sec, values, false);
}
void FileRepStorage::SaveOptions(const QString& sec, const std::vector<RepOptionValue>& values) {
  saveOptions(sec, values, false);
}
// Cloud mode keeps the controls in the options file, as file mode does.
void SqlRepStorage::LoadOptions(const QString& sec, std::vector<RepOptionValue>& values) {
  loadOptions(sec, values, !globals().FlagCloud);
}
void SqlRepStorage::SaveOptions(const QString& sec, const std::vector<RepOptionValue>& values) {
  saveOptions(sec, values, !globals().FlagCloud);
}

int FileRepStorage::LoadInt(const QString& sec, const QString& key, int def) {
  if (ini::IniFile* ini = optionsIni()) return ini->readInteger(sec, key, def);
  return def;
}

int SqlRepStorage::LoadInt(const QString& sec, const QString& key, int def) {
  // Lives until the return value has been computed, so the read falls inside the transaction and
  // the commit follows it.
  OptionsRead tr(true);
  return DataModOptions().OptIniReadInteger(sec, key, def);
}

void FileRepStorage::SaveInt(const QString& sec, const QString& key, int value) {
  if (ini::IniFile* ini = optionsIni()) ini->writeInteger(sec, key, value);
}

void SqlRepStorage::SaveInt(const QString& sec, const QString& key, int value) {
  DataModOptions().OptIniWriteInteger(sec, key, value);
}

// Each number is read on its own with the current one as default: a section with W = 800 and no H
// changes the width alone.
void LoadRepSize(const QString& componentName, int& w, int& h) {
  w = LoadRepInt(componentName, QStringLiteral("W"), w);
  h = LoadRepInt(componentName, QStringLiteral("H"), h);
}

void SaveRepSize(const QString& componentName, int w, int h) {
  SaveRepInt(componentName, QStringLiteral("W"), w);
  SaveRepInt(componentName, QStringLiteral("H"), h);
}

}  // namespace lmw::reports
