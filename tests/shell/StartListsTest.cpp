#include "shell/StartLists.h"

#include <gtest/gtest.h>

#include "shell/MainF.h"
#include "store/NamedLists.h"
#include "store/StoreFixture.h"
#include "support/TestUtil.h"

using namespace lmw;
using namespace lmw::shell;

namespace {
struct LoadersGuard {
  std::vector<NamedListLoader> saved = NamedListLoaders();
  ~LoadersGuard() { NamedListLoaders() = saved; }
};
}  // namespace

TEST(StartLists, ListsLoadInTheirOrderAndNewFilesGetTheirDefaultEntries) {
  test::StoreFolder folder;
  LoadersGuard guard;
  QStringList order;
  setNamedListLoader("LoadChanName", [&] { order << "chan"; });
  InstallDefaultNamedListLoaders();
  const QStringList done = LoadNamedLists();
  ASSERT_EQ(done.size(), 14);
  EXPECT_EQ(done[0], "LoadGrupName");
  EXPECT_EQ(done[2], "LoadChanName");  // in its place, after the facets
  EXPECT_EQ(done.last(), "LoadNetName");
  EXPECT_EQ(order, QStringList{"chan"});

  EXPECT_EQ(test::readFile(folder.base() + "/dat/mgname.dat").size(), 9246);
  const NamedLists& l = namedLists();
  EXPECT_EQ(l.ManagerNames[0].Name(), "менеджер 1");
  EXPECT_EQ(l.ManagerNames[0].Nom(), 1);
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
  std::memcpy(file.data() + 5 * TGrupName::kSize, e.data(), TGrupName::kSize);
  test::writeFile(folder.base() + "/dat/mgname.dat", file);
  InstallDefaultNamedListLoaders();
  LoadNamedLists();
  EXPECT_EQ(namedLists().ManagerNames[4].Name(), "Иванов");  // entry 5
  EXPECT_EQ(namedLists().ManagerNames[4].Kod(), 5);
}
