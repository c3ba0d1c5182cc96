#pragma once
// The loaders of the small named lists that the main window's creation runs
// when the library owning a list has installed none: the list file of the
// data folder (made with its default entries when missing) in file mode, the
// LIST table in SQL mode, into the program-wide tables of store/NamedLists.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "store/NamedLists.h"

namespace lmw::shell {

// The named lists of the whole run, loaded in their fixed order. A list
// whose loader belongs to a library that has not installed it is left as it
// is; LoadNamedLists answers the names it loaded.
struct NamedListLoader {
  const char* name;  // "LoadGrupName"
  std::function<void()> load;
};
std::vector<NamedListLoader>& NamedListLoaders();
void setNamedListLoader(const char* name, std::function<void()> load);
QStringList LoadNamedLists();

// One list of the start-up loaders: its file, its number in SQL mode and the
// program-wide table it fills. The goods groups also keep "grnamel.dat" and
// "cluster.dat", the facets "inn.dat".
struct NamedListDef {
  const char* loader;
  const char* file;  // under dat
  int sqlType;
  const char* word;  // default name of entry n: word + n
  bool art;          // articles: entry 1 is "(нет)"
  TGrupNameList NamedLists::*table;
};
// The list filling `table`; null for a table no start-up loader here fills.
const NamedListDef* NamedListDefOf(TGrupNameList NamedLists::*table);
// The path of a list file under the data folder's "dat".
QString NamedListPath(const char* file);

// Installs a loader for each list with a program-wide table whose slot in
// NamedListLoaders() is still empty.
void InstallDefaultNamedListLoaders();

}  // namespace lmw::shell
