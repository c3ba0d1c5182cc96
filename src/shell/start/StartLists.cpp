#include "shell/start/StartLists.h"

#include <QFileInfo>
#include <stdexcept>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "db/dm/Options.h"
#include "db/NamedLists.h"
#include "platform/fs/FileOps.h"
#include "platform/fs/Path.h"
#include "shell/ShellStorageSides.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"

namespace lmw::shell {

namespace {

using ListDef = NamedListDef;

QString defaultName(const ListDef& d, int n) {
  if (d.art && n == 1) return QStringLiteral("(нет)");
  return (QString::fromUtf8(d.word) + QString::number(n)).left(40);
}

QString datPath(const char* file) { return NamedListPath(file); }

// A list file that cannot be read whole does not stop the start: the
// operator learns which file it is and the entries it lacks keep their
// defaults.
void reportBadFile(const QString& path) {
  ShowMessage({QStringLiteral("Сообщение об ошибке !"),
               QStringLiteral("Файл списка %1 повреждён или недоступен.\nНедостающие записи взяты по умолчанию.")
                   .arg(QFileInfo(path).fileName()),
               MsgIcon::Error, MsgButtons::Ok, MsgResult::Ok});
}

// A file of no bytes is a make that never finished (a start cut short
// between creating the file and writing it): nothing in it to keep.
bool missingOrEmpty(const QString& path) {
  const QFileInfo f(path);
  return !f.exists() || (f.isFile() && f.size() == 0);
}

// Makes a missing or empty file under the write lock, checked again inside
// it. Not on read-only media, where the read below reports the file.
void createIfMissing(const QString& path, const std::function<void()>& create) {
  if (globals().FlagCD || !missingOrEmpty(path)) return;
  FlatStoreLockerIfFree lock(FlatLockWrite);
  if (missingOrEmpty(path)) create();
}

// Reads entries 1..200 with `load` over `defaults`: what the file lacks
// keeps its default, a short or unreadable file is reported.
template <class List, class Load>
void readOver(const QString& path, List& table, const List& defaults, Load load) {
  List read{};
  int n = 0;
  try {
    n = load(path, read);
  } catch (const std::runtime_error&) {
    n = -1;
  }
  for (int i = 0; i < static_cast<int>(table.size()); ++i)
    table[static_cast<size_t>(i)] = i < n ? read[static_cast<size_t>(i)] : defaults[static_cast<size_t>(i)];
  if (n < static_cast<int>(table.size())) reportBadFile(path);
}

TGrupNameList defaultEntries(const ListDef& d) {
  TGrupNameList l;
  for (int n = 1; n <= 200; ++n) {
    TGrupName& e = l[static_cast<size_t>(n - 1)];
    e.setKod(static_cast<uint8_t>(n));
    e.setNom(n == 1 ? 1 : -1);
    e.setName(defaultName(d, n));
  }
  return l;
}

TGrupNameLongList longEntriesOf(const TGrupNameList& groups) {
  TGrupNameLongList l;
  for (size_t i = 0; i < l.size(); ++i) {
    l[i].setKod(groups[i].Kod());
    l[i].setNom(groups[i].Nom());
    l[i].setName(groups[i].Name());
  }
  return l;
}

void loadFile(const ListDef& d) {
  const QString path = datPath(d.file);
  TGrupNameList& table = namedLists().*d.table;
  createIfMissing(path, [&] { CreateGrupNameFile(path, [&d](int n) { return defaultName(d, n); }); });
  readOver(path, table, defaultEntries(d), LoadGrupNameFile);
}

// The goods groups also keep their long names and clusters.
void loadGroupExtrasFile() {
  NamedLists& l = namedLists();
  const QString longPath = datPath("grnamel.dat");
  createIfMissing(longPath, [&] { CreateGrupNameLongFile(longPath, l.GrupNames); });
  readOver(longPath, l.GrupNamesLong, longEntriesOf(l.GrupNames), LoadGrupNameLongFile);
  const QString clusterPath = datPath("cluster.dat");
  createIfMissing(clusterPath, [&] { CreateClusterFile(clusterPath); });
  readOver(clusterPath, l.ClusterOfGrup, TClusterCodes{}, LoadClusterFile);
}

// The facets' legal details: both files are read under one read lock.
void loadFacetsFile(const ListDef& d) {
  NamedLists& l = namedLists();
  const QString path = datPath(d.file), innPath = datPath("inn.dat");
  createIfMissing(path, [&] { CreateGrupNameFile(path, [&d](int n) { return defaultName(d, n); }); });
  createIfMissing(innPath, [&] { CreateINNFile(innPath); });
  FlatStoreLockerIfFree lock(FlatLockRead);
  readOver(path, l.FacetNames, defaultEntries(d), LoadGrupNameFile);
  readOver(innPath, l.FacetINN, TRecINNList{}, LoadINNFile);
}

void loadSql(const ListDef& d) {
  const bool groups = d.sqlType == kListGoodsGroups;
  const TGrupNameA a = DataModOptions().ListLoad(d.sqlType, groups);
  NamedLists& l = namedLists();
  TGrupNameList& table = l.*d.table;
  for (int n = 1; n <= 200; ++n) {
    table[static_cast<size_t>(n - 1)] = a[n];
    // A new database keeps no rows for most lists: their entries are named
    // as a new data folder's files name them ("тип 1"), so a document's
    // type is not shown blank.
    if (a[n].Name().trimmed().isEmpty()) table[static_cast<size_t>(n - 1)].setName(defaultName(d, n));
  }
  if (!groups) return;
  GroupExtras& extras = GroupLongNamesAndParents();
  l.GrupNamesLong = extras.longNames;
  l.ClusterOfGrup = extras.parentCodes;
}

const ListDef kLists[] = {
    {"LoadGrupName", "grname.dat", kListGoodsGroups, "группа ", false, &NamedLists::GrupNames},
    {"LoadGrupName2", "grname2.dat", 17, "фасет ", false, &NamedLists::FacetNames},
    {"LoadArt2Name", "art2.dat", 12, "артикул ", true, &NamedLists::Art1Names},
    {"LoadArt3Name", "art3.dat", 14, "артикул ", true, &NamedLists::Art2Names},
    {"LoadProvName", "provname.dat", 1, "тип ", false, &NamedLists::ProvNames},
    {"LoadActName", "actname.dat", 2, "тип ", false, &NamedLists::ActNames},
    {"LoadSekName", "sekname.dat", 3, "секция ", false, &NamedLists::SekNames},
    {"LoadSizeName", "sizename.dat", 4, "*** ", false, &NamedLists::SizeNames},
    {"LoadClrName", "clrname.dat", 5, "цвет ", false, &NamedLists::ColorNames},
    {"LoadCarName", "carname.dat", 6, "экспедитор ", false, &NamedLists::CarNames},
    {"LoadMgName", "mgname.dat", 7, "менеджер ", false, &NamedLists::ManagerNames},
    {"LoadCellName", "cellname.dat", 8, "сота ", false, &NamedLists::CellNames},
    {"LoadNabName", "nabname.dat", 9, "кладовщик ", false, &NamedLists::NabNames},
    {"LoadTTName", "ttname.dat", 10, "тип ", false, &NamedLists::TTNames},
    {"LoadNetName", "netname.dat", 11, "торговая сеть ", false, &NamedLists::NetNames},
    // Goods clusters, sales channels and sales teams.
    {"LoadGrupName3", "grname3.dat", 18, "кластер ", false, &NamedLists::ClusterNames},
    {"LoadChanName", "channame.dat", 15, "канал сбыта ", false, &NamedLists::ChanNames},
    {"LoadTeamName", "team.dat", 16, "команда по продажам ", false, &NamedLists::TeamNames},
};

void loadList(const ListDef& d) { shellStorage().LoadNamedList(d); }

}  // namespace

void SqlShellStorage::LoadNamedList(const NamedListDef& d) { loadSql(d); }

void FileShellStorage::LoadNamedList(const NamedListDef& d) {
  if (d.table == &NamedLists::FacetNames) {
    loadFacetsFile(d);
  } else {
    loadFile(d);
    if (d.table == &NamedLists::GrupNames) loadGroupExtrasFile();
  }
}

QString NamedListPath(const char* file) {
  return fs::joinPath(globals().DirBase, QStringLiteral("dat\\") + QString::fromLatin1(file));
}

std::vector<NamedListLoader>& NamedListLoaders() {
  static std::vector<NamedListLoader> list = [] {
    std::vector<NamedListLoader> l;
    for (const char* n :
         {"LoadGrupName", "LoadGrupName2", "LoadGrupName3", "LoadChanName", "LoadTeamName", "LoadArt2Name",
          "LoadArt3Name", "LoadProvName", "LoadActName", "LoadSekName", "LoadSizeName", "LoadClrName", "LoadCarName",
          "LoadMgName", "LoadCellName", "InitListDistr", "LoadNabName", "LoadTTName", "LoadNetName"})
      l.push_back({n, {}});
    return l;
  }();
  return list;
}

void setNamedListLoader(const char* name, std::function<void()> load) {
  for (NamedListLoader& l : NamedListLoaders())
    if (qstrcmp(l.name, name) == 0) l.load = std::move(load);
}

QStringList LoadNamedLists() {
  QStringList done;
  for (const NamedListLoader& l : NamedListLoaders())
    if (l.load) {
      l.load();
      done << QString::fromLatin1(l.name);
    }
  return done;
}

const NamedListDef* NamedListDefOf(TGrupNameList NamedLists::*table) {
  for (const ListDef& d : kLists)
    if (d.table == table) return &d;
  return nullptr;
}

void InstallDefaultNamedListLoaders() {
  for (const ListDef& d : kLists)
    for (const NamedListLoader& l : NamedListLoaders())
      if (qstrcmp(l.name, d.loader) == 0 && !l.load) setNamedListLoader(d.loader, [&d] { loadList(d); });
}

}  // namespace lmw::shell
