/*
 * Loads, creates and saves list files of fixed size and turns codes into the names shown for them.
 * Record i of a file is index i - 1 of the array in memory, so loading and saving start at record
 * 1 and the lookups subtract 1. Loaders and creators take the store lock themselves, while the
 * savers rely on the caller's. The name functions read the shared lists of namedLists(), which
 * hold empty entries until a caller has them loaded.
 */
#include "store/NamedLists.h"

#include <algorithm>

#include "base/Globals.h"
#include "store/lock/FlatStoreLock.h"
#include "store/TypedFile.h"

namespace lmw {

NamedLists& namedLists() {
  static NamedLists lists;
  return lists;
}

namespace {

constexpr int kListRecords = 201;  // record 0 and entries 1..200

template <class Entry, class List>
int loadList(const QString& path, List& list) {
  FlatStoreLockerIfFree lock(FlatLockRead);
  TypedFile<Entry> f(path);
  f.open();
  // Record 0 is not counted and the array's size is the limit: 201 records give 200, 50 give 49,
  // and an empty file gives -1, which the return turns into 0.
  const qint64 entries = std::min<qint64>(f.count() - 1, static_cast<qint64>(list.size()));
  // Cleared after the open, so an exception there leaves the caller's list as it was, and before
  // the copy, so a short file leaves no old entries at the end.
  list = List{};
  if (entries > 0) {
    const std::vector<Entry> read = f.readMany(1, entries);
    std::copy(read.begin(), read.end(), list.begin());
  }
  return static_cast<int>(std::max<qint64>(entries, 0));
}

template <class Entry, class List>
void saveList(const QString& path, const List& list) {
  TypedFile<Entry> f(path);
  // The file is opened, not rewritten, because record 0 has to survive the save.
  f.open();
  f.file().writeMany(1, static_cast<qint64>(list.size()), list.data());
  f.file().sync();
}

template <class Entry>
void writeList(const QString& path, const std::vector<Entry>& records) {
  FlatStoreLockerIfFree lock(FlatLockWrite);
  TypedFile<Entry> f(path);
  f.rewrite();
  // Starts at 0, unlike saveList: the vector carries record 0 as well.
  f.file().writeMany(0, static_cast<qint64>(records.size()), records.data());
  f.file().sync();
}

}  // namespace

int LoadGrupNameFile(const QString& path, TGrupNameList& list) { return loadList<TGrupName>(path, list); }
int LoadGrupNameLongFile(const QString& path, TGrupNameLongList& list) { return loadList<TGrupNameLong>(path, list); }
int LoadINNFile(const QString& path, TRecINNList& list) { return loadList<TRecINN>(path, list); }

int LoadClusterFile(const QString& path, TClusterCodes& codes) {
  std::array<TClusterCode, 200> records;
  const int n = loadList<TClusterCode>(path, records);
  // Groups past the end of a short file get the code of a default record, as loadList resets the
  // whole array first.
  for (size_t i = 0; i < codes.size(); ++i) codes[i] = records[i].Code();
  return n;
}

void SaveGrupNameFile(const QString& path, const TGrupNameList& list) { saveList<TGrupName>(path, list); }
void SaveGrupNameLongFile(const QString& path, const TGrupNameLongList& list) {
  saveList<TGrupNameLong>(path, list);
}
void SaveINNFile(const QString& path, const TRecINNList& list) { saveList<TRecINN>(path, list); }

void SaveClusterFile(const QString& path, const TClusterCodes& codes) {
  std::array<TClusterCode, 200> records;
  for (size_t i = 0; i < codes.size(); ++i) records[i].setCode(codes[i]);
  saveList<TClusterCode>(path, records);
}

void CreateClusterFile(const QString& path) { writeList(path, std::vector<TClusterCode>(kListRecords)); }
void CreateINNFile(const QString& path) { writeList(path, std::vector<TRecINN>(kListRecords)); }

void CreateGrupNameFile(const QString& path, const std::function<QString(int)>& defaultName) {
  std::vector<TGrupName> records(kListRecords);
  for (int i = 0; i < kListRecords; ++i) {
    records[static_cast<size_t>(i)].setKod(static_cast<uint8_t>(i));
    records[static_cast<size_t>(i)].setNom(i == 1 ? 1 : -1);
    // An empty defaultName is allowed and gives empty names.
    records[static_cast<size_t>(i)].setName(defaultName ? defaultName(i) : QString());
  }
  writeList(path, records);
}

void CreateGrupNameLongFile(const QString& path, const TGrupNameList& groups) {
  std::vector<TGrupNameLong> records(kListRecords);
  for (int i = 1; i < kListRecords; ++i) {
    // The array has no slot for record 0: record 1 takes groups[0] and record 200 takes
    // groups[199].
    const TGrupName& g = groups[static_cast<size_t>(i - 1)];
    records[static_cast<size_t>(i)].setKod(g.Kod());
    records[static_cast<size_t>(i)].setNom(g.Nom());
    records[static_cast<size_t>(i)].setName(g.Name());
  }
  writeList(path, records);
}

namespace {

const QString kNone = QStringLiteral("(нет)");
const QString kAll = QStringLiteral("(все)");

bool inList(int32_t code) { return code >= 1 && code <= 200; }
// The code must have passed inList(): 0 would wrap to a huge index.
QString nameOf(const TGrupNameList& l, int32_t code) { return l[static_cast<size_t>(code - 1)].Name(); }

// Code 1..200 the name; 0 and 1000 their fixed texts; others `other`.
QString lookup(const TGrupNameList& l, int32_t code, const QString& zero, const QString& all, const QString& other) {
  if (inList(code)) return nameOf(l, code);
  if (code == 0) return zero;
  if (code == 1000) return all;
  return other;
}

}  // namespace

QString GrupNameStr(int32_t c) { return lookup(namedLists().GrupNames, c, QString(), kAll, QString()); }
QString MagNameStr(int32_t c) { return lookup(namedLists().ManagerNames, c, kNone, kAll, QString()); }
QString NetNameStr(int32_t c) { return lookup(namedLists().NetNames, c, kNone, kAll, QString()); }
QString ChanNameStr(int32_t c) { return lookup(namedLists().ChanNames, c, kNone, kAll, QString()); }
// Cars and storekeepers have no text for "all": 1000 reads as none, like any other code outside
// the list.
QString CarNameStr(int32_t c) { return lookup(namedLists().CarNames, c, kNone, kNone, kNone); }
QString NabNameStr(int32_t c) { return lookup(namedLists().NabNames, c, kNone, kNone, kNone); }
QString ClusterNameStr(int32_t c) { return inList(c) ? nameOf(namedLists().ClusterNames, c).trimmed() : kNone; }
QString MagNameOrStr(int32_t c, const QString& def) { return lookup(namedLists().ManagerNames, c, def, def, def); }

QString ProvNameStr(int32_t c) { return inList(c) ? nameOf(namedLists().ProvNames, c).trimmed() : QString(); }

QString ProvNameStr15(int32_t c) {
  const QString name = inList(c) ? nameOf(namedLists().ProvNames, c) : QString();
  // Padding before cutting gives exactly 15 characters: a name of 4 gains 11 spaces, one of 20
  // loses its last 5, and an unknown code gives 15 spaces.
  return (name + QString(15, QLatin1Char(' '))).left(15);
}

QString ClusterNameOfGrup(int32_t g) {
  if (!inList(g)) return kNone;
  // Two steps, group to cluster code to cluster name; a group whose code is 0 ends as kNone.
  const int32_t c = namedLists().ClusterOfGrup[static_cast<size_t>(g - 1)];
  return inList(c) ? nameOf(namedLists().ClusterNames, c).trimmed() : kNone;
}

int32_t ClusterGrupCount(int32_t c) {
  const auto& a = namedLists().ClusterOfGrup;
  return static_cast<int32_t>(std::count(a.begin(), a.end(), c));
}

// Reads a percentage in square brackets out of the group's name and returns what remains of the
// whole: "[15]" gives (100 - 15) / 100 = 0.85 and "[-10]" gives 1.1. Without a readable number the
// result is 1, which changes nothing when multiplied.
double GrupCoefFromName(int32_t g) {
  if (!inList(g)) return 1;
  const QString name = nameOf(namedLists().GrupNames, g);
  const qsizetype a = name.indexOf(QLatin1Char('[')), b = name.indexOf(QLatin1Char(']'));
  if (a < 0 || b < 0 || b < a) return 1;
  QString t = name.mid(a + 1, b - a - 1).trimmed();
  const QChar sep = globals().DecimalSeparator;
  if (sep != QLatin1Char('.')) {
    if (t.contains(QLatin1Char('.'))) return 1;
    t.replace(sep, QLatin1Char('.'));
  }
  bool ok = false;
  const double x = t.toDouble(&ok);
  return ok ? (100 - x) / 100 : 1;
}

}  // namespace lmw
