#include "goods/GoodsOptions.h"

#include "base/Globals.h"
#include "db/DataMod.h"
#include "platform/ini/IniFile.h"
#include "store/FileTable.h"

namespace lmw::goods {

namespace {
bool sqlOptions() { return globals().FlagSQL && !globals().FlagCloud; }
}  // namespace

QString OptSection(const QString& componentName) {
  return componentName + QLatin1Char('_') + QString::number(globals().CurOperCode);
}

int ReadOptInt(const QString& section, const QString& key, int def) {
  try {
    if (sqlOptions()) return DataMod().OptIniReadInteger(section, key, def);
    if (const auto& ini = fileTable().iniOptions.ini) return ini->readInteger(section, key, def);
  } catch (...) {
  }
  return def;
}

void WriteOptInt(const QString& section, const QString& key, int value) {
  if (globals().FlagCD) return;
  try {
    if (sqlOptions())
      DataMod().OptIniWriteInteger(section, key, value);
    else if (const auto& ini = fileTable().iniOptions.ini)
      ini->writeInteger(section, key, value);
  } catch (...) {
  }
}

}  // namespace lmw::goods
