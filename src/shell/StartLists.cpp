/*
 * Fills the program-wide tables of small named lists, 200 entries each, from a data file or from
 * the database. One row of kLists describes each list, and InstallDefaultNamedListLoaders turns a
 * row into a loader wherever the slot of that name is still empty. The storage mode is tested when
 * a loader runs, not when it is installed. In both modes entry n lands at index n - 1 of the
 * table.
 */
#include "shell/StartLists.h"

#include "base/Globals.h"
#include "common/FileCopy.h"
#include "db/DataMod.h"
#include "db/NamedLists.h"
#include "platform/fs/FileOps.h"
#include "platform/fs/Path.h"
#include "shell/MainF.h"
#include "store/FlatStoreLock.h"
#include "store/NamedLists.h"
#include "store/TypedFile.h"

namespace lmw::shell {

namespace {

struct ListDef {
  const char* loader;
  const char* file;  // under dat
  int sqlType;
  const char* word;  // default name of entry n: word + n
  bool art;          // articles: entry 1 is "(нет)"
  TGrupNameList NamedLists::*table;
};

// With the word "цвет ", entry 5 becomes "цвет 5"; names are cut to 40 characters.
QString defaultName(const ListDef& d, int n) {
  if (d.art && n == 1) return QStringLiteral("(нет)");
  return (QString::fromUtf8(d.word) + QString::number(n)).left(40);
}

// File mode: record n is entry n; a new file holds records 0..200 with
// entry 1 in use and the others free.
void loadFile(const ListDef& d) {
  const QString path = fs::joinPath(globals().DirBase, QStringLiteral("dat\\") + QString::fromLatin1(d.file));
  TGrupNameList& table = namedLists().*d.table;
  if (!globals().FlagCD && !fs::exists(path)) {
    FlatStoreLocker lock(FlatLockWrite);
    // Tested again under the lock: another workstation may have made the file while this one
    // waited, and its contents must not be replaced by defaults.
    if (!fs::exists(path)) {
      QByteArray bytes;
      for (int n = 0; n <= 200; ++n) {
        TGrupName e;
        e.setKod(static_cast<uint8_t>(n));
        e.setNom(n == 1 ? 1 : -1);
        e.setName(defaultName(d, n));
        bytes.append(reinterpret_cast<const char*>(e.data()), TGrupName::kSize);
      }
      WriteFileReplacing(path, bytes);
    }
  }
  // Still missing on read-only media: the table keeps what it held.
  if (!fs::exists(path)) return;
  FlatStoreLocker lock(FlatLockRead);
  TypedFile<TGrupName> f(path);
  f.open();
  const qint64 count = f.count();
  // Record 0 is skipped. A short file of 50 records fills entries 1 to 49 and resets the rest to
  // blank records, so no old names stay behind.
  for (int n = 1; n <= 200; ++n) table[static_cast<size_t>(n - 1)] = n < count ? f.read(n) : TGrupName{};
}

void loadSql(const ListDef& d) {
  const TGrupNameA a = DataMod().ListLoad(d.sqlType, d.sqlType == kListGoodsGroups);
  TGrupNameList& table = namedLists().*d.table;
  for (int n = 1; n <= 200; ++n) table[static_cast<size_t>(n - 1)] = a[n];
}

// Loaders keep references to these rows, so the array must live as long as the program. The
// article loaders are numbered one above their tables: LoadArt2Name fills Art1Names.
const ListDef kLists[] = {
    {"LoadGrupName", "grname.dat", kListGoodsGroups, "группа ", false, &NamedLists::GrupNames},
    {"LoadGrupName2", "grname2.dat", 17, "фасет ", false, &NamedLists::FacetNames},
    {"LoadArt2Name", "art2.dat", 12, "артикул ", true, &NamedLists::Art1Names},
    {"LoadArt3Name", "art3.dat", 14, "артикул ", true, &NamedLists::Art2Names},
    {"LoadProvName", "provname.dat", 1, "тип ", false, &NamedLists::ProvNames},
    {"LoadSizeName", "sizename.dat", 4, "*** ", false, &NamedLists::SizeNames},
    {"LoadClrName", "clrname.dat", 5, "цвет ", false, &NamedLists::ColorNames},
    {"LoadCarName", "carname.dat", 6, "экспедитор ", false, &NamedLists::CarNames},
    {"LoadMgName", "mgname.dat", 7, "менеджер ", false, &NamedLists::ManagerNames},
    {"LoadCellName", "cellname.dat", 8, "сота ", false, &NamedLists::CellNames},
    {"LoadNabName", "nabname.dat", 9, "кладовщик ", false, &NamedLists::NabNames},
    {"LoadTTName", "ttname.dat", 10, "тип ", false, &NamedLists::TTNames},
    {"LoadNetName", "netname.dat", 11, "торговая сеть ", false, &NamedLists::NetNames},
};

}  // namespace

// A loader that is already installed is left in place, so a library that owns a list takes
// precedence if it has installed its own first.
void InstallDefaultNamedListLoaders() {
  for (const ListDef& d : kLists)
    for (const NamedListLoader& l : NamedListLoaders())
      if (qstrcmp(l.name, d.loader) == 0 && !l.load)
        setNamedListLoader(d.loader, [&d] {
          if (globals().FlagSQL)
            loadSql(d);
          else
            loadFile(d);
        });
}

}  // namespace lmw::shell
