/*
 * Checks how goods groups are chosen and ordered, in the plain functions and in the windows built
 * on them. The tests but the last start from one folder of four groups and two clusters, and
 * adjust shared entries before the code under test reads them. The tree window builds its nodes
 * from its goods list, and a click turns the ticks into a shared choice that its properties
 * repeat. The sort functions and window meet in an ini file, which is read back through a new
 * reader.
 */
#include <gtest/gtest.h>

#include <QListWidget>
#include <QTreeWidget>

#include "base/Globals.h"
#include "goods/SelGroup.h"
#include "goods/ui/lists/FormSelGroup.h"
#include "platform/ini/IniFile.h"
#include "store/NamedLists.h"
#include "support/StoreFixture.h"
#include "support/TestUtil.h"
#include "support/SharedState.h"

using namespace lmw;
using namespace lmw::goods;

namespace {

// Groups 1..3 in use; 1 and 2 in cluster 1, 3 in no cluster; group 4 in an
// unused cluster 2.
struct GroupsFolder : test::StoreFolder {
  test::ScopedSharedLists keep{true};
  GroupsFolder() {
    NamedLists& l = namedLists();
    const char* names[] = {"Чай", "Кофе", "Сахар", "Соль"};
    for (int g = 1; g <= 4; ++g) {
      // Slot g - 1 holds group g; ClusterOfGrup below uses the same offset, so its index 3 is
      // group 4.
      TGrupName& e = l.GrupNames[static_cast<size_t>(g - 1)];
      e.setKod(static_cast<uint8_t>(g));
      e.setNom(g);
      e.setName(QString::fromUtf8(names[g - 1]) + QStringLiteral("___"));
    }
    // Slot 2 is left unset: group 3 then has no cluster and lands under the tree's last root.
    l.ClusterOfGrup[0] = l.ClusterOfGrup[1] = 1;
    l.ClusterOfGrup[3] = 2;
    l.ClusterNames[0].setKod(1);
    l.ClusterNames[0].setNom(1);
    l.ClusterNames[0].setName(QStringLiteral("Напитки"));
    l.ClusterNames[1].setKod(2);
    // A Nom of -1 takes an entry out of use. Here it hides group 4 as well, although that group's
    // own Nom is 4.
    l.ClusterNames[1].setNom(-1);
    l.ClusterNames[1].setName(QStringLiteral("Выключен"));
  }
};

QStringList topTexts(QTreeWidget* t) {
  QStringList l;
  for (int i = 0; i < t->topLevelItemCount(); ++i) l << t->topLevelItem(i)->text(0);
  return l;
}

TEST(GroupTree, ClustersGroupsAndMisc) {
  GroupsFolder f;
  const std::vector<GroupNode> roots = BuildGroupTree(false, {});
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(roots[0].text, "Напитки");
  ASSERT_EQ(roots[0].children.size(), 2u);
  EXPECT_EQ(roots[0].children[0].text, "Кофе");  // sorted, underscores off
  EXPECT_EQ(roots[1].text, "Разное");
  ASSERT_EQ(roots[1].children.size(), 1u);
  EXPECT_EQ(roots[1].children[0].code, 3);
  // Group 4's cluster is not in use: the group is not shown at all.
}

TEST(FormSelGroup, OneTickedGoodsMarksItsGroupMixedWhateverItsCode) {
  GroupsFolder f;
  TFormSelGroup w;
  // Goods code 2 is also a group number, 1001 a cluster code.
  w.L = {{2, 1, QStringLiteral("Чай зелёный")}, {1001, 1, QStringLiteral("Чай чёрный")}, {20000, 2, QStringLiteral("Кофе")}};
  w.RebuildTree(true);
  // The kind is part of the lookup, since code 2 alone would also fit group 2.
  QTreeWidgetItem* goods = w.Node(GroupNodeKind::Goods, 2);
  ASSERT_TRUE(goods);
  EXPECT_EQ(goods->text(0), "Чай зелёный");
  EXPECT_EQ(goods->parent(), w.Node(GroupNodeKind::Group, 1));
  // Ticking the node is enough to update its parent: one of group 1's two goods gives a partial
  // mark.
  goods->setCheckState(0, Qt::Checked);
  EXPECT_EQ(w.Node(GroupNodeKind::Group, 1)->checkState(0), Qt::PartiallyChecked);
  EXPECT_EQ(w.Node(GroupNodeKind::Group, 2)->checkState(0), Qt::Unchecked);
  // Group 2 ticked whole: its goods go into the list too, since single goods were chosen.
  w.Node(GroupNodeKind::Group, 2)->setCheckState(0, Qt::Checked);
  w.ButSelClick();
  EXPECT_EQ(selGroupChoice().groups, (std::set<int>{1, 2}));
  EXPECT_EQ(selGroupChoice().models, "20000;2;");  // in the tree's order
  EXPECT_EQ(w.property("GroupSet").toList(), (QVariantList{1, 2}));
  EXPECT_EQ(w.property("SelModels").toString(), "20000;2;");
}

TEST(FormSelGroup, WholeGroupsLeaveTheGoodsListEmpty) {
  GroupsFolder f;
  TFormSelGroup w;
  w.L = {{20000, 1, QStringLiteral("Чай")}};
  w.RebuildTree(true);
  // Cluster nodes carry 1000 plus the cluster's Kod; ticking 1001 reaches groups 1 and 2 below it.
  w.Node(GroupNodeKind::Cluster, 1001)->setCheckState(0, Qt::Checked);
  w.ButSelClick();
  EXPECT_EQ(selGroupChoice().groups, (std::set<int>{1, 2}));
  EXPECT_TRUE(selGroupChoice().models.isEmpty());
}

TEST(FormSelGroup, FileModeShowsNoGoodsAndClearsTheResultOnShowing) {
  GroupsFolder f;
  globals().FlagSQL = false;
  TFormSelGroup w;
  // A leftover choice, there to show that opening the window drops it.
  selGroupChoice().groups = {5};
  w.setProperty("FlagL3", true);
  w.show();
  EXPECT_TRUE(selGroupChoice().groups.empty());
  EXPECT_TRUE(w.L.empty());
  for (QTreeWidgetItemIterator it(w.VSTGroup); *it; ++it)
    EXPECT_NE((*it)->data(0, Qt::UserRole).toInt(), static_cast<int>(GroupNodeKind::Goods));
  EXPECT_EQ(topTexts(w.VSTGroup), (QStringList{"Напитки", "Разное"}));
  w.hide();
  EXPECT_FALSE(w.FlagL3);
  EXPECT_EQ(w.ReportCode, -1);
}

TEST(SortGrup, StoredPositionsComeFirstAndUnstoredFollowTheExchangeSort) {
  GroupsFolder f;
  namedLists().GrupNames[3].setNom(-1);  // groups 1..3 in use
  // Only group 3 has a stored position. The others get 250, so the exchange sort sees 250, 250, 0
  // and swaps the first item with the third, giving 3, 2, 1; a stable sort would give 3, 1, 2.
  ini::IniFile(SortIniPath()).writeInteger("Sort2", "Gr3", 0);
  const std::vector<SortGroupItem> items = LoadSortGroups(2);
  QList<int> order;
  for (const SortGroupItem& i : items) order << i.group;
  EXPECT_EQ(order, (QList<int>{3, 2, 1}));
  EXPECT_TRUE(SaveSortGroups(2, items));
  const ini::IniFile back(SortIniPath());
  EXPECT_EQ(back.readInteger("Sort2", "Gr3", -1), 0);
  EXPECT_EQ(back.readInteger("Sort2", "Gr2", -1), 1);
  EXPECT_EQ(back.readInteger("Sort2", "Gr1", -1), 2);
  EXPECT_EQ(LoadSortGroups(1).front().pos, 250);  // another order is untouched
}

TEST(FormSortGrup, MovesAndSavesOrCancels) {
  GroupsFolder f;
  namedLists().GrupNames[3].setNom(-1);
  {
    TFormSortGrup w;
    // The dialog lives on the stack, so closing it must not delete it.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    // Load and Save use the section named after this index, here Sort1, so it is set first.
    w.IndexSort = 1;
    w.Load();
    w.ListBoxGr->setCurrentRow(0);
    w.Down();
    EXPECT_EQ(w.ListBoxGr->currentRow(), 0);  // the selection keeps its row
    EXPECT_EQ(w.ListBoxGr->item(1)->text(), namedLists().GrupNames[0].Name());
    w.Save();
    EXPECT_EQ(w.result(), QDialog::Accepted);
  }
  EXPECT_EQ(ini::IniFile(SortIniPath()).readInteger("Sort1", "Gr2", -1), 0);
  EXPECT_EQ(ini::IniFile(SortIniPath()).readInteger("Sort1", "Gr1", -1), 1);
}

TEST(StatInfo, CountsAndShares) {
  EXPECT_EQ(StatReportKinds().size(), 26u);
  EXPECT_EQ(StatReportKinds()[25], "26. список расходных накладных");
  EXPECT_EQ(StatCountText(7), " 7");
  struct Case {
    double share;
    const char* text;
  } cases[] = {{0, "   0%"}, {50, "  50%"}, {100, " 100%"}, {33.333, " 33.3%"}};
  for (const Case& c : cases) EXPECT_EQ(StatShareText(c.share), QString::fromUtf8(c.text)) << c.share;
  TStatRec r;
  r.Count1 = 1;
  r.Count2 = 2;
  EXPECT_NEAR(r.Proc1(), 33.333, 0.01);
  // With both counts zero the share is 0, not the result of dividing by zero.
  TStatRec zero;
  EXPECT_EQ(zero.Proc1(), 0);
}

}  // namespace
