/*
 * Checks the name lookups, list builders and pickers for client, account and organisation cards
 * against the small card store that the base fixture prepares. A test changes a card by rewriting
 * it in its file and then raising a write flag on the directory, so that the next lookup rereads
 * the file. The tests also change process-wide state (named lists, the sort option, the picker
 * hook), which the fixture resets so that one test cannot affect the next.
 */
#include <gtest/gtest.h>

#include "ClientsFixture.h"
#include "base/Globals.h"
#include "clients/KlientLookups.h"
#include "clients/KlientView.h"
#include "clients/ui/KlientCombos.h"

#include <QComboBox>
#include "store/CardFiles.h"
#include "store/NamedLists.h"
#include "support/SharedState.h"

using namespace lmw;

namespace {

class KlientLookups : public KlientDirFile {
 protected:
  void SetUp() override {
    KlientDirFile::SetUp();
    // Code N sits at index N - 1.
    auto& cell = namedLists().CellNames[2];  // entry 3
    cell.setKod(3);
    cell.setNom(3);
    // The padding must not reach the caller: CellKS returns the bare word, and the bracketed form
    // closes right after it.
    cell.setName(QStringLiteral("Север   "));
    auto& tt = namedLists().TTNames[4];  // entry 5
    tt.setKod(5);
    tt.setNom(5);
    tt.setName(QStringLiteral("Магазин"));
  }
  void TearDown() override {
    // The picker lambdas capture locals of the test body by reference, so the hook must not
    // outlive the test.
    globals().UseSortOrg = false;
    klientPicker() = nullptr;
    KlientDirFile::TearDown();
  }
  void setCard(int kod, const std::function<void(Pk&)>& f) {
    Pk c = ReadCard(fileTable().klient, kod);
    f(c);
    WriteCard(fileTable().klient, c);
    dir.SetFlagWrite();
  }
  // Constructed before SetUp and destroyed after TearDown, so it spans the edits SetUp makes to
  // the named lists.
  test::ScopedSharedLists saved_;
};

}  // namespace

TEST_F(KlientLookups, CellAndBuyerTypeNames) {
  setCard(1001, [](Pk& c) {
    c.setCellCode(3);
    c.setTTCode(5);
  });
  EXPECT_EQ(CellKS(1001), "Север");
  EXPECT_EQ(CellAndNameKS(1001), "(Север) ИВАНОВ");
  EXPECT_EQ(CellKS(1002), "(нет)");
  // With no cell the bracketed prefix is dropped altogether; the "(нет)" placeholder is not
  // carried into the combined name.
  EXPECT_EQ(CellAndNameKS(1002), "ИВАНОВА");
  EXPECT_EQ(TTNameKl(1001), "Магазин");
  EXPECT_EQ(TTNameKl(1002), "");
  EXPECT_EQ(DopInnKS(1001), "");
  EXPECT_EQ(TestInGrupKl(1003, 101), 2);
}

TEST_F(KlientLookups, AccountAndOrganisationLists) {
  const CodeItems sh = LoadShCombo();
  ASSERT_EQ(sh.size(), 3u);  // accounts with a name only
  EXPECT_EQ(sh[1].first, "1 Банк");
  EXPECT_EQ(sh[1].second, 1);
  EXPECT_TRUE(LoadShComboFilter(QStringLiteral("  ")).empty());
  const CodeItems f = LoadShComboFilter(QStringLiteral("кла"));
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].second, 50);

  // Starts as true so that the false below proves the call writes the flag itself.
  bool sorted = true;
  EXPECT_EQ(LoadOrgComboSort(sorted).front().first, "ООО Первая");
  EXPECT_FALSE(sorted);
  Pk org = ReadCard(fileTable().bz_pk, 101);
  org.setUID(QStringLiteral(" 07 "));
  WriteCard(fileTable().bz_pk, org);
  dir.FlagWriteOrg = true;
  globals().UseSortOrg = true;
  const CodeItems s = LoadOrgComboSort(sorted);
  EXPECT_TRUE(sorted);
  EXPECT_EQ(s.front().first, "07ООО Первая");  // no separator between them
  EXPECT_EQ(s.front().second, 101);
}

TEST_F(KlientLookups, PickersReopenUntilTheRightKindIsChosen) {
  // Scripted answers, one per opening. Neither -1 nor 850 ends the loop, and the last answer must
  // be an accepted one, since a further call would read an empty vector.
  std::vector<int> answers{-1, 850, 512}, views;
  klientPicker() = [&](int view, int32_t) {
    views.push_back(view);
    const int a = answers.front();
    answers.erase(answers.begin());
    return a;
  };
  EXPECT_EQ(SelectSh(), 512);
  EXPECT_EQ(views, (std::vector<int>{1, 1, 1}));
  // 101 is a group code, so it is refused where a client is wanted, and the picker reopens with
  // the same group 105.
  answers = {101, 1002};
  views.clear();
  std::vector<int32_t> groups;
  klientPicker() = [&](int view, int32_t gr) {
    views.push_back(view);
    groups.push_back(gr);
    const int a = answers.front();
    answers.erase(answers.begin());
    return a;
  };
  EXPECT_EQ(SelectKl(105), 1002);
  EXPECT_EQ(views, (std::vector<int>{2, 2}));
  EXPECT_EQ(groups, (std::vector<int32_t>{105, 105}));
}

TEST_F(KlientLookups, NewGroupItemsAndTheFileModeTagsAreEmpty) {
  const CodeItems g = NewGrItems();
  ASSERT_EQ(g.size(), 2u);
  EXPECT_EQ(g[0].first, "101 Оптовики");
  EXPECT_EQ(g[1].second, 105);
  TKlientView v(dir);
  v.VideoType = 3;
  EXPECT_EQ(v.GetTag1(101), "");  // file mode keeps no tags
  EXPECT_FALSE(WriteOffBonus(1001, 0, 17));
  EXPECT_FALSE(WriteOffBonus(1001, 2.5, 0));
}

TEST_F(KlientLookups, CombosOfOtherWindows) {
  QComboBox box;
  lmw::LoadShComboFilter(&box, QString());
  EXPECT_EQ(box.count(), 0);  // a blank filter adds nothing
  lmw::LoadShCombo(&box);
  EXPECT_EQ(box.count(), 3);
  EXPECT_EQ(box.itemData(2).toInt(), 50);
  Pk org = ReadCard(fileTable().bz_pk, 102);
  org.setUID(QStringLiteral("01"));
  WriteCard(fileTable().bz_pk, org);
  dir.FlagWriteOrg = true;
  globals().UseSortOrg = true;
  QComboBox orgs;
  lmw::LoadOrgComboSort(&orgs);
  ASSERT_EQ(orgs.count(), 2);
  EXPECT_EQ(orgs.itemText(0), "01ООО Вторая");  // sorted by the UID first
  EXPECT_EQ(orgs.itemData(0).toInt(), 102);
}
