#pragma once
// What the program keeps for the whole process and a data folder of a test
// does not replace: the shared profile files held in memory (no start opened
// them), the loaded name lists and the currency rates. A test that makes a
// new folder starts from them empty, whatever an earlier test of the same
// process wrote, so the suites give one result in any order.
#include <vector>

#include "platform/fs/MappedFile.h"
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

// Keeps the loaded name lists (groups, accounts, managers...) and puts them
// back when it goes; with `empty`, the test starts from none. A test that
// names groups for its goods would otherwise leave them to the next test's
// lists, and the lists print every named slot.
class ScopedSharedLists {
 public:
  explicit ScopedSharedLists(bool empty = false) : kept_(namedLists()) {
    if (empty) namedLists() = NamedLists{};
  }
  ~ScopedSharedLists() { namedLists() = kept_; }
  ScopedSharedLists(const ScopedSharedLists&) = delete;
  ScopedSharedLists& operator=(const ScopedSharedLists&) = delete;

 private:
  NamedLists kept_;
};

// Files read through their bytes, not mapped, while it lives (`refuse`
// false: as mapped as the machine allows); mappings allowed again when it
// goes, however the test ends, so a later test of the process maps again.
class ScopedRefusedMappings {
 public:
  explicit ScopedRefusedMappings(bool refuse = true) { fs::refuseMappings(refuse); }
  ~ScopedRefusedMappings() { fs::refuseMappings(false); }
  void set(bool refuse) { fs::refuseMappings(refuse); }
  ScopedRefusedMappings(const ScopedRefusedMappings&) = delete;
  ScopedRefusedMappings& operator=(const ScopedRefusedMappings&) = delete;
};

// Keeps the shared profile files' keys as they are and puts them back when it
// goes: a window stores its options there as it closes, and without this a
// later test of the same process would start from them.
class ScopedSharedIni {
 public:
  ScopedSharedIni() {
    for (ini::IniFile& (*of)() : kFiles) {
      Kept k{&of(), {}};
      for (const QString& s : k.file->readSections())
        for (const QString& line : k.file->readSectionValues(s)) {
          const qsizetype eq = line.indexOf(QLatin1Char('='));
          k.entries.push_back({s, line.left(eq), line.mid(eq + 1)});
        }
      kept_.push_back(std::move(k));
    }
  }
  ~ScopedSharedIni() {
    for (size_t i = 0; i < kept_.size(); ++i) {
      // A start that opened the real files in between replaced the object:
      // what it holds is not this guard's to put back.
      if (&kFiles[i]() != kept_[i].file) continue;
      clearIni(*kept_[i].file);
      kept_[i].file->writeStrings(kept_[i].entries);
    }
  }
  ScopedSharedIni(const ScopedSharedIni&) = delete;
  ScopedSharedIni& operator=(const ScopedSharedIni&) = delete;

 private:
  static constexpr ini::IniFile& (*kFiles[])() = {GlobalIni, CloudIni, RepConfIni, WorkstationIni};
  struct Kept {
    ini::IniFile* file;
    QList<ini::IniFile::Entry> entries;
  };
  std::vector<Kept> kept_;
};

}  // namespace lmw::test
