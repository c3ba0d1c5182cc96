/*
 * Saves one named list, picked by a pointer to a member of NamedLists, through the goods storage
 * in use. SqlGoodsStorage hands it to the data module and FileGoodsStorage writes files; both find
 * the list's definition first and give GrupNames its extra data.
 */
#include "goods/NamedListSave.h"
#include "goods/GoodsStorageImpl.h"

#include <stdexcept>

#include "base/Globals.h"
#include "db/dm/Options.h"
#include "store/FileTable.h"
#include "db/NamedLists.h"
#include "shell/start/StartLists.h"

namespace lmw::goods {

namespace {
// A list without a definition throws std::logic_error, so callers use the reference unchecked.
const shell::NamedListDef& listDef(TGrupNameList NamedLists::*table) {
  const shell::NamedListDef* d = shell::NamedListDefOf(table);
  if (!d) throw std::logic_error("no such list");
  return *d;
}
}  // namespace

bool SaveNamedList(TGrupNameList NamedLists::*table) {
  // Called only for its check: an unknown list throws before the storage is reached.
  listDef(table);
  return goodsStorage().saveNamedList(table);
}

bool SqlGoodsStorage::saveNamedList(TGrupNameList NamedLists::*table) {
  const shell::NamedListDef& d = listDef(table);
  NamedLists& l = namedLists();
  const bool groups = table == &NamedLists::GrupNames;
  TGrupNameA a;
  a.e = l.*table;
  if (groups) {
    // Long names and clusters are not part of a, so they go into this shared object before
    // ListSave runs.
    GroupExtras& x = GroupLongNamesAndParents();
    x.longNames = l.GrupNamesLong;
    x.parentCodes = l.ClusterOfGrup;
  }
  return DataModOptions().ListSave(d.sqlType, a, groups);
}

bool FileGoodsStorage::saveNamedList(TGrupNameList NamedLists::*table) {
  const shell::NamedListDef& d = listDef(table);
  NamedLists& l = namedLists();
  const bool groups = table == &NamedLists::GrupNames;
  SaveGrupNameFile(shell::NamedListPath(d.file), l.*table);
  if (groups) {
    SaveGrupNameLongFile(shell::NamedListPath("grnamel.dat"), l.GrupNamesLong);
    SaveClusterFile(shell::NamedListPath("cluster.dat"), l.ClusterOfGrup);
  }
  if (table == &NamedLists::FacetNames) SaveINNFile(shell::NamedListPath("inn.dat"), l.FacetINN);
  return true;
}

}  // namespace lmw::goods
