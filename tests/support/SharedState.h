#pragma once
// What the program keeps for the whole process and a data folder of a test
// does not replace: the shared profile files held in memory (no start opened
// them), the loaded name lists and the currency rates. A test that makes a
// new folder starts from them empty, whatever an earlier test of the same
// process wrote, so the suites give one result in any order.
#include "platform/ini/IniFile.h"
#include "shell/Config.h"
#include "shell/Kurs.h"
#include "store/NamedLists.h"

namespace lmw::test {

inline void clearIni(ini::IniFile& f) {
  for (const QString& s : f.readSections()) f.eraseSection(s);
}

inline void freshSharedState() {
  clearIni(GlobalIni());
  clearIni(CloudIni());
  clearIni(RepConfIni());
  clearIni(WorkstationIni());
  namedLists() = NamedLists{};
  shell::vkursList().Clear();
}

}  // namespace lmw::test
