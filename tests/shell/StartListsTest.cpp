/*
 * Loads the named lists from the dat folder of a fresh store and checks both the entries in memory
 * and the files left on disk. Each test installs the default loaders, runs LoadNamedLists and
 * reads the result through namedLists(). The loader list is global, so a guard puts it back after
 * each test. Missing and empty files are made with default entries, while short or unreadable ones
 * are reported and the loading goes on.
 */
#include "shell/start/StartLists.h"

#include <gtest/gtest.h>

#include <QDir>
#include <cstring>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "shell/menu/MainF.h"
#include "store/NamedLists.h"
#include "support/StoreFixture.h"
#include "support/TestUtil.h"

using namespace lmw;
using namespace lmw::shell;

namespace {
// Copies the global loader list when made and writes it back when destroyed, so a loader that
// captures a test's local variables does not outlive them.
struct LoadersGuard {
  std::vector<NamedListLoader> saved = NamedListLoaders();
  ~LoadersGuard() { NamedListLoaders() = saved; }
};
}  // namespace

TEST(StartLists, ListsLoadInTheirOrderAndNewFilesGetTheirDefaultEntries) {
  test::StoreFolder folder;
  LoadersGuard guard;
  QStringList order;
  // Set before the defaults are installed: the single "chan" in order shows that
  // InstallDefaultNamedListLoaders keeps a loader already set under this name.
  setNamedListLoader("LoadChanName", [&] { order << "chan"; });
  InstallDefaultNamedListLoaders();
  const QStringList done = LoadNamedLists();
  ASSERT_EQ(done.size(), 18);
  EXPECT_EQ(done[0], "LoadGrupName");
  EXPECT_EQ(done[2], "LoadGrupName3");
  EXPECT_EQ(done[3], "LoadChanName");  // in its place, after the facets and clusters
  EXPECT_EQ(done.last(), "LoadNetName");
  EXPECT_EQ(order, QStringList{"chan"});

  // 201 records of 46 bytes make 9246: record 0 is there but holds no entry, and records 1 to 200
  // hold the entries.
  EXPECT_EQ(test::readFile(folder.base() + "/dat/mgname.dat").size(), 9246);
  const NamedLists& l = namedLists();
  EXPECT_EQ(l.ManagerNames[0].Name(), "менеджер 1");
  EXPECT_EQ(l.ManagerNames[0].Nom(), 1);
  // Only the number tells these defaults apart: the first manager has 1, the last of the 200 has
  // -1.
  EXPECT_EQ(l.ManagerNames[199].Nom(), -1);
  EXPECT_EQ(l.Art1Names[0].Name(), "(нет)");
  EXPECT_EQ(l.Art1Names[1].Name(), "артикул 2");
  EXPECT_EQ(l.NetNames[4].Name(), "торговая сеть 5");
}

TEST(StartLists, RecordNHoldsEntryN) {
  test::StoreFolder folder;
  LoadersGuard guard;
  QByteArray file(201 * TGrupName::kSize, '\0');
  TGrupName e;
  e.setKod(5);
  e.setNom(1);
  e.setName("Иванов");
  // Record 5 starts at byte 5 * kSize, since record 0 takes up space in the file. In memory there
  // is no such gap, so it is read back as index 4.
  std::memcpy(file.data() + 5 * TGrupName::kSize, e.data(), TGrupName::kSize);
  test::writeFile(folder.base() + "/dat/mgname.dat", file);
  InstallDefaultNamedListLoaders();
  LoadNamedLists();
  EXPECT_EQ(namedLists().ManagerNames[4].Name(), "Иванов");  // entry 5
  EXPECT_EQ(namedLists().ManagerNames[4].Kod(), 5);
}

TEST(StartLists, AnEmptyFolderGetsEveryListFileAtItsSize) {
  test::StoreFolder folder;
  LoadersGuard guard;
  InstallDefaultNamedListLoaders();
  LoadNamedLists();
  const QString dat = folder.base() + "/dat/";
  for (const char* f : {"grname.dat", "grname2.dat", "art2.dat", "art3.dat", "provname.dat", "actname.dat",
                        "sekname.dat", "sizename.dat", "clrname.dat", "carname.dat", "mgname.dat", "cellname.dat",
                        "nabname.dat", "ttname.dat", "netname.dat", "grname3.dat", "channame.dat", "team.dat"})
    EXPECT_EQ(test::readFile(dat + f).size(), 9246) << f;
  // The same 201 records at other sizes: 256 bytes each for the long names, 4 for the clusters and
  // 414 for inn.dat.
  EXPECT_EQ(test::readFile(dat + "grnamel.dat").size(), 51456);
  EXPECT_EQ(test::readFile(dat + "cluster.dat").size(), 804);
  EXPECT_EQ(test::readFile(dat + "inn.dat").size(), 83214);
  EXPECT_EQ(test::readFile(dat + "cluster.dat"), QByteArray(804, '\0'));
  const NamedLists& l = namedLists();
  EXPECT_EQ(l.SekNames[0].Name(), "секция 1");
  EXPECT_EQ(l.ActNames[2].Name(), "тип 3");
  EXPECT_EQ(l.ActNames[2].Nom(), -1);
  EXPECT_EQ(l.GrupNamesLong[0].Name(), "группа 1");
  EXPECT_EQ(l.GrupNamesLong[0].Nom(), 1);
  EXPECT_EQ(l.GrupNamesLong[199].Kod(), 200);
  EXPECT_EQ(l.FacetINN[3].StINN(), QString());
}

TEST(StartLists, TheGroupsLongNamesAndClustersComeFromTheirFiles) {
  test::StoreFolder folder;
  LoadersGuard guard;
  const QString dat = folder.base() + "/dat/";
  QByteArray clusters(804, '\0');
  // Each group has a four-byte number with the low byte first, so group 7 starts at byte 28. It
  // lands in ClusterOfGrup[6], as the array has no element for record 0.
  clusters[7 * 4] = 3;  // group 7 in cluster 3
  test::writeFile(dat + "cluster.dat", clusters);
  InstallDefaultNamedListLoaders();
  LoadNamedLists();
  EXPECT_EQ(namedLists().ClusterOfGrup[6], 3);
  EXPECT_EQ(namedLists().ClusterOfGrup[0], 0);
}

// A damaged file is named to the operator, its missing entries keep the
// defaults, and the lists after it still load.
TEST(StartLists, AShortOrUnreadableFileIsReportedAndStartGoesOn) {
  test::StoreFolder folder;
  LoadersGuard guard;
  ScopedRecordingPresenter messages;
  const QString dat = folder.base() + "/dat/";
  // Three records are numbers 0 to 2, so the file ends before entry 3. Entry 2 must come from the
  // file and entry 3 from the defaults.
  QByteArray shortFile(3 * TGrupName::kSize, '\0');
  TGrupName e;
  e.setKod(2);
  e.setNom(2);
  e.setName("Петров");
  std::memcpy(shortFile.data() + 2 * TGrupName::kSize, e.data(), TGrupName::kSize);
  test::writeFile(dat + "carname.dat", shortFile);
  // A path that exists but cannot be opened as a file takes the unreadable branch, not the one for
  // a missing file.
  ASSERT_TRUE(QDir().mkpath(dat + "sekname.dat"));  // a folder where the file should be
  InstallDefaultNamedListLoaders();
  LoadNamedLists();
  const NamedLists& l = namedLists();
  EXPECT_EQ(l.CarNames[1].Name(), "Петров");
  EXPECT_EQ(l.CarNames[2].Name(), "экспедитор 3");
  EXPECT_EQ(l.CarNames[2].Kod(), 3);
  EXPECT_EQ(l.CarNames[2].Nom(), -1);
  EXPECT_EQ(l.SekNames[0].Name(), "секция 1");
  EXPECT_EQ(l.SekNames[0].Nom(), 1);
  // LoadNetName is the last loader, so its default shows that neither damaged file stopped the
  // run.
  EXPECT_EQ(l.NetNames[0].Name(), "торговая сеть 1");
  // One message for each damaged file, in loading order: sekname.dat comes before carname.dat.
  ASSERT_EQ(messages.rec.journal.size(), 2);
  EXPECT_TRUE(messages.rec.journal[0].text.contains("sekname.dat"));
  EXPECT_TRUE(messages.rec.journal[1].text.contains("carname.dat"));
}

// A start cut short after creating a list file but before writing it leaves
// the file empty: the next start makes it whole, as for a missing one, and
// has nothing to report.
TEST(StartLists, AnEmptyListFileIsMadeAgainWithItsDefaults) {
  test::StoreFolder folder;
  LoadersGuard guard;
  ScopedRecordingPresenter messages;
  const QString dat = folder.base() + "/dat/";
  // One file of each of three record sizes, 46, 256 and 414 bytes, so that no single record type
  // carries the check.
  for (const char* f : {"grname.dat", "grnamel.dat", "inn.dat"}) test::writeFile(dat + f, QByteArray());
  InstallDefaultNamedListLoaders();
  LoadNamedLists();
  EXPECT_EQ(test::readFile(dat + "grname.dat").size(), 9246);
  EXPECT_EQ(test::readFile(dat + "grnamel.dat").size(), 51456);
  EXPECT_EQ(test::readFile(dat + "inn.dat").size(), 83214);
  EXPECT_EQ(namedLists().GrupNames[0].Name(), "группа 1");
  // The text after << is evaluated only when the check fails, so journal[0] is not read from an
  // empty journal.
  EXPECT_TRUE(messages.rec.journal.empty()) << messages.rec.journal[0].text.toStdString();
}
