#include "goods/NamedListSave.h"

#include <stdexcept>

#include "base/Globals.h"
#include "db/DataMod.h"
#include "db/NamedLists.h"
#include "shell/StartLists.h"

namespace lmw::goods {

bool SaveNamedList(TGrupNameList NamedLists::*table) {
  const shell::NamedListDef* d = shell::NamedListDefOf(table);
  if (!d) throw std::logic_error("no such list");
  NamedLists& l = namedLists();
  const bool groups = table == &NamedLists::GrupNames;
  if (globals().FlagSQL) {
    TGrupNameA a;
    a.e = l.*table;
    if (groups) {
      GroupExtras& x = GroupLongNamesAndParents();
      x.longNames = l.GrupNamesLong;
      x.parentCodes = l.ClusterOfGrup;
    }
    return DataMod().ListSave(d->sqlType, a, groups);
  }
  SaveGrupNameFile(shell::NamedListPath(d->file), l.*table);
  if (groups) {
    SaveGrupNameLongFile(shell::NamedListPath("grnamel.dat"), l.GrupNamesLong);
    SaveClusterFile(shell::NamedListPath("cluster.dat"), l.ClusterOfGrup);
  }
  if (table == &NamedLists::FacetNames) SaveINNFile(shell::NamedListPath("inn.dat"), l.FacetINN);
  return true;
}

}  // namespace lmw::goods
