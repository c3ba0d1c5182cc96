/*
 * Checks the fixed-record list files (group names in short and long records, cluster codes, INNs)
 * byte for byte as well as through their load, create and save calls. The group files hold 201
 * records, and entry i of a list in memory sits in record i + 1, so 200 entries fill records 1 to
 * 200 and record 0 stays outside the list. Expected bytes come from the shared test helpers, and
 * each test works in a store folder of its own.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "support/StoreFixture.h"
#include "support/NamedListBytes.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"

using namespace lmw;

using test::listEntryBytes;
using test::listFileBytes;
using test::kListBakaleya;
using test::kListKhleb;

TEST(NamedListFiles, EntryIIsRecordIAndRecordZeroIsNeverRead) {
  test::StoreFolder store;
  const QString path = store.base() + "/dat/grname.dat";
  test::writeFile(path, listFileBytes(46));
  TGrupNameList l;
  // Record 6 must overwrite this name, which shows that a load into a used list leaves nothing of
  // its former contents.
  l[5].setName("stale");
  LoadGrupNameFile(path, l);
  EXPECT_EQ(l[0].Kod(), 1);
  EXPECT_EQ(l[0].Nom(), 1);
  EXPECT_EQ(l[0].Name(), QStringLiteral("Бакалея"));
  EXPECT_EQ(l[1].Name(), QStringLiteral("Напитки"));
  EXPECT_EQ(l[199].Kod(), 200);
  EXPECT_EQ(l[199].Name(), QStringLiteral("Хлеб"));
  EXPECT_FALSE(l[2].inUse());
  EXPECT_EQ(l[5].Name(), QString());

  const QString longPath = store.base() + "/dat/grnamel.dat";
  test::writeFile(longPath, listFileBytes(256));
  TGrupNameLongList ll;
  LoadGrupNameLongFile(longPath, ll);
  EXPECT_EQ(ll[0].Name(), QStringLiteral("Бакалея"));
  EXPECT_EQ(ll[199].Name(), QStringLiteral("Хлеб"));

  // A short file: the entries it lacks are empty.
  test::writeFile(path, listFileBytes(46).left(46 * 3));
  // The cut keeps records 0 to 2, so entries 0 and 1 load while entry 2, whose record 3 is gone,
  // reads as zero. A missing file throws instead.
  LoadGrupNameFile(path, l);
  EXPECT_EQ(l[1].Name(), QStringLiteral("Напитки"));
  EXPECT_EQ(l[2].Nom(), 0);
  EXPECT_THROW(LoadGrupNameFile(store.base() + "/dat/none.dat", l), std::runtime_error);
}

TEST(NamedListFiles, CreatedFilesFollowTheLayout) {
  test::StoreFolder store;
  const QString path = store.base() + "/dat/grname.dat";
  // The callback gets the record number, not the list index: 1 names the entry that loads as l[0].
  // An empty name gives Nom -1, while the code is still written.
  CreateGrupNameFile(path, [](int i) { return i == 1 ? QStringLiteral("Бакалея") : QString(); });
  const QByteArray b = test::readFile(path);
  ASSERT_EQ(b.size(), 201 * 46);
  EXPECT_EQ(b.mid(0, 46), listEntryBytes(46, 0, -1, {}));
  EXPECT_EQ(b.mid(46, 46), listEntryBytes(46, 1, 1, kListBakaleya));
  EXPECT_EQ(b.mid(2 * 46, 46), listEntryBytes(46, 2, -1, {}));
  EXPECT_EQ(b.mid(200 * 46, 46), listEntryBytes(46, 200, -1, {}));

  TGrupNameList groups;
  LoadGrupNameFile(path, groups);
  // Kod is already 200 from the creation, so only Nom and the name are set here.
  groups[199].setNom(200);
  groups[199].setName(QStringLiteral("Хлеб"));
  const QString longPath = store.base() + "/dat/grnamel.dat";
  CreateGrupNameLongFile(longPath, groups);
  const QByteArray l = test::readFile(longPath);
  ASSERT_EQ(l.size(), 201 * 256);
  // Record 0 is all zeros in the long file, unlike the short one, where it carries Nom -1.
  EXPECT_EQ(l.mid(0, 256), QByteArray(256, '\0'));
  EXPECT_EQ(l.mid(256, 256), listEntryBytes(256, 1, 1, kListBakaleya));
  EXPECT_EQ(l.mid(200 * 256, 256), listEntryBytes(256, 200, 200, kListKhleb));
}

TEST(NamedListFiles, ListsAreReadUnderTheReadLockAndMadeUnderTheWriteLock) {
  test::StoreFolder store;
  globals().FlagNetWork = true;
  struct Recorder : FlatStoreLockBackend {
    QList<int> modes;
    void lock(int mode) override { modes.append(mode); }
    void unlock() override {}
  } backend;
  setFlatStoreLockBackend(&backend);
  const QString path = store.base() + "/dat/grname.dat";
  // With no callback entry 0 still gets Nom 1, checked below.
  CreateGrupNameFile(path, {});
  TGrupNameList l;
  LoadGrupNameFile(path, l);
  // The recorder is a local, so the pointer to it is withdrawn before the test ends.
  setFlatStoreLockBackend(nullptr);
  EXPECT_EQ(backend.modes, (QList<int>{FlatLockWrite, FlatLockRead}));
  EXPECT_EQ(l[0].Nom(), 1);
}

// The save writes entries 1..200 over the existing file and leaves record 0.
TEST(NamedListFiles, SaveWritesEntriesOneToTwoHundredOnly) {
  test::StoreFolder store;
  const QString path = store.base() + "/dat/grname.dat";
  test::writeFile(path, listFileBytes(46));
  TGrupNameList l;
  LoadGrupNameFile(path, l);
  l[1].setName(QStringLiteral("Хлеб"));
  l[199].setNom(-1);
  SaveGrupNameFile(path, l);
  const QByteArray b = test::readFile(path);
  ASSERT_EQ(b.size(), 201 * 46);
  EXPECT_EQ(b.left(46), listFileBytes(46).left(46));
  // Bytes past a name's length are not significant.
  EXPECT_EQ(b.mid(2 * 46, 10), listEntryBytes(46, 2, 2, kListKhleb).left(10));
  // Nom -1 does not blank the name: it stays in the record.
  EXPECT_EQ(b.mid(200 * 46, 10), listEntryBytes(46, 200, -1, kListKhleb).left(10));

  const QString clusterPath = store.base() + "/dat/cluster.dat";
  CreateClusterFile(clusterPath);
  TClusterCodes codes{};
  codes[199] = -7;
  SaveClusterFile(clusterPath, codes);
  // 201 codes of four bytes: entry 199 is record 200, at byte 800, and -7 is stored low byte first
  // as F9 FF FF FF.
  QByteArray expected(804, '\0');
  for (int i = 0; i < 4; ++i) expected[800 + i] = static_cast<char>((static_cast<uint32_t>(-7) >> (8 * i)) & 0xFF);
  EXPECT_EQ(test::readFile(clusterPath), expected);
  TClusterCodes back{};
  EXPECT_EQ(LoadClusterFile(clusterPath, back), 200);
  EXPECT_EQ(back, codes);

  const QString innPath = store.base() + "/dat/inn.dat";
  CreateINNFile(innPath);
  TRecINNList inn;
  inn[4].setStINN(QStringLiteral("7701234567"));
  SaveINNFile(innPath, inn);
  TRecINNList innBack;
  EXPECT_EQ(LoadINNFile(innPath, innBack), 200);
  EXPECT_EQ(innBack[4].StINN(), QStringLiteral("7701234567"));
  // 83214 is 201 * 414: again one record more than the 200 entries loaded.
  EXPECT_EQ(test::readFile(innPath).size(), 83214);
}
