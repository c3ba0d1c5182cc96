/*
 * Tests the one window class, TFormEdList, that edits many named lists, with the list chosen by
 * the class name given to openList. Edits go into the window's own items first; BSaveClick carries
 * them to namedLists() and the data files, and restart() loads the lists again from those files,
 * which proves what was really stored. An item's Nom is its activity mark or sort number, with -1
 * for inactive, and Kod is its fixed code. Grid cells are addressed by column and row with row 0
 * as the heading, so item i stands in row i + 1.
 */
#include "goods/ui/lists/FormEdList.h"

#include <gtest/gtest.h>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "goods/ui/lists/GoodsListWindows.h"
#include "ScopedLists.h"
#include "shell/WindowRegistry.h"
#include "support/StoreFixture.h"
#include "support/TestUtil.h"

using namespace lmw;
using namespace lmw::goods;

namespace {

// A data folder with the lists loaded as at start; the tables are put back
// afterwards.
struct ListsFolder : test::ScopedLists {
  test::StoreFolder folder;
  // The load runs in the body, when folder already exists, so that the lists come from the
  // temporary folder.
  ListsFolder() { restart(); }
};

}  // namespace

TEST(FormEdList, ANewListShowsItsEntriesWithEntryOneActive) {
  ListsFolder lists;
  auto w = test::openList("TFormEditSek");
  EXPECT_EQ(w->windowTitle(), "Список секций");
  ASSERT_EQ(w->StGEdit->Count(), 200);
  EXPECT_EQ(w->StGEdit->Cells(0, 0), "Код");
  EXPECT_EQ(w->StGEdit->Cells(1, 0), "        Наименование");
  EXPECT_EQ(w->StGEdit->Cells(2, 0), "Вкл/Выкл");
  EXPECT_EQ(w->StGEdit->Cells(0, 1), "    1");
  EXPECT_EQ(w->StGEdit->Cells(1, 1), "секция 1");
  EXPECT_EQ(w->StGEdit->Cells(2, 1), "Акт.");
  // Row 200 is the last entry; in a new list it is inactive, unlike entry 1.
  EXPECT_EQ(w->StGEdit->Cells(2, 200), "Неакт.");
  EXPECT_EQ(w->MenuAkt->text(), "Сделать секцию активной / не активной");
  EXPECT_EQ(w->MenuAkt->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));
}

TEST(FormEdList, ToggleGivesTheCodeOrMinusOne) {
  ListsFolder lists;
  auto w = test::openList("TFormEditMg");
  struct Case {
    int index;
    // An inactive entry gets its code, index + 1, so index 4 goes from -1 to 5. Whatever is 0 or
    // more counts as active and goes to -1, even when it differs from the code, as 0 and 7 do at
    // index 9.
    int32_t before, after;
  } cases[] = {{4, -1, 5}, {4, 5, -1}, {0, 1, -1}, {9, 0, -1}, {9, 7, -1}};
  for (const Case& c : cases) {
    w->Item(c.index)->RecGr.setNom(c.before);
    test::selectCell(*w, c.index, 1);
    w->ChAkt();
    EXPECT_EQ(w->Item(c.index)->RecGr.Nom(), c.after) << c.index << " from " << c.before;
  }
  // A double click on the activity column toggles too.
  test::selectCell(*w, 2, 2);
  // The activity column takes no typing, which leaves the double click free to toggle. Item 2 was
  // inactive and so gets its code 3.
  EXPECT_FALSE(w->FEdit);
  w->StGEdit->OnDblClick();
  EXPECT_EQ(w->Item(2)->RecGr.Nom(), 3);
}

TEST(FormEdList, NamesAreCutTo40AndASaveReadsBackAfterARestart) {
  ListsFolder lists;
  {
    auto w = test::openList("TFormEditNetName");
    test::typeInto(*w, 2, 1, QString(45, QChar(0x0416)));
    test::selectCell(*w, 2, 1);
    w->ChAkt();
    EXPECT_EQ(namedLists().NetNames[2].Name(), "торговая сеть 3");  // not before the save
    ASSERT_TRUE(w->BSaveClick());
  }
  EXPECT_EQ(namedLists().NetNames[2].Name(), QString(40, QChar(0x0416)));
  // This is a copy, so the comparison below sets the reloaded lists against the values held before
  // the restart.
  const TGrupNameList saved = namedLists().NetNames;
  lists.restart();
  for (size_t i = 0; i < 200; ++i) {
    EXPECT_EQ(namedLists().NetNames[i].Name(), saved[i].Name()) << i;
    EXPECT_EQ(namedLists().NetNames[i].Nom(), saved[i].Nom()) << i;
  }
  EXPECT_EQ(namedLists().NetNames[2].Nom(), 3);
}

TEST(FormEdList, GoodsGroupsKeepLongNamesClustersAndSortByNumber) {
  ListsFolder lists;
  // The cluster is made active and named before the window opens, so that its choice of clusters
  // includes it.
  namedLists().ClusterNames[1].setNom(2);
  namedLists().ClusterNames[1].setName("Молочка");
  const QString longName = QString(60, QChar(0x0411));
  {
    auto w = test::openList("TFormEdGrT");
    EXPECT_EQ(w->StGEdit->Cells(3, 0), "Номер");
    // "(нет)", the first cluster a new folder starts with, and the one named here.
    ASSERT_EQ(w->ClusterItems.size(), 3);
    EXPECT_EQ(w->ClusterItems[1]->text(), "кластер 1");
    EXPECT_EQ(w->ClusterItems[2]->text(), "Молочка");
    test::typeInto(*w, 4, 1, longName);
    test::selectCell(*w, 4, 1);
    w->ClusterItems[2]->trigger();
    // Column 4, row 5: the cluster of item 4.
    EXPECT_EQ(w->StGEdit->Cells(4, 5), "Молочка");

    // Numbers: editable only while sorted by them; ties keep their order,
    // inactive groups come last, letters change nothing.
    test::selectCell(*w, 1, 3);
    // The list is not sorted by number yet, so the number column refuses editing.
    EXPECT_FALSE(w->FEdit);
    // Item 0 keeps its number 1, so sorting gives code 1, then codes 2, 3 and 4 tied at 10, then
    // the inactive groups at -1.
    for (int i : {1, 2, 3}) w->Item(i)->RecGr.setNom(10);  // codes 2, 3, 4
    w->MenuSortClick(true);
    EXPECT_EQ(w->Item(0)->RecGr.Kod(), 1);
    EXPECT_EQ(w->Item(1)->RecGr.Kod(), 2);
    EXPECT_EQ(w->Item(3)->RecGr.Kod(), 4);
    EXPECT_EQ(w->Item(199)->RecGr.Nom(), -1);
    test::typeInto(*w, 1, 3, "abc");
    EXPECT_EQ(w->Item(1)->RecGr.Nom(), 10);
    test::typeInto(*w, 1, 3, "0");
    // The new number moves the row at once, so an item index taken before the edit may now mean
    // another group.
    EXPECT_EQ(w->Item(0)->RecGr.Kod(), 2);  // number 0 sorts first
    ASSERT_TRUE(w->BSaveClick());
  }
  lists.restart();
  // The long list keeps all 60 characters, while the ordinary one holds the first 40 of the same
  // name.
  EXPECT_EQ(namedLists().GrupNamesLong[4].Name(), longName);
  EXPECT_EQ(namedLists().GrupNames[4].Name(), longName.left(40));
  EXPECT_EQ(namedLists().ClusterOfGrup[4], 2);
  // Saved entries stand by code, not by the sorted order of the grid: index 1 is code 2 with the
  // typed 0, and index 2 is code 3, still 10.
  EXPECT_EQ(namedLists().GrupNames[1].Nom(), 0);
  EXPECT_EQ(namedLists().GrupNames[2].Nom(), 10);
}

TEST(FormEdList, FacetsEditLegalDetailsInFileModeOnly) {
  ListsFolder lists;
  globals().FlagUseMaxSale = true;
  {
    auto w = test::openList("TFormEdGrT2");
    EXPECT_EQ(w->windowTitle(), "Список производителей");
    EXPECT_EQ(w->StGEdit->ColCount(), 6);
    test::typeInto(*w, 0, 3, "7701234567");
    // The address is cut to 150 of its 160 characters by the time it is read back.
    test::typeInto(*w, 0, 5, QString(160, 'a'));
    ASSERT_TRUE(w->BSaveClick());
  }
  lists.restart();
  EXPECT_EQ(namedLists().FacetINN[0].StINN(), "7701234567");
  EXPECT_EQ(namedLists().FacetINN[0].StAdres(), QString(150, 'a'));
  globals().FlagSQL = true;  // nothing keeps them in SQL mode
  // Built straight from its definition rather than through openList, after the SQL flag is set.
  // The legal details in column 3 then refuse editing, while the name in column 1 still allows it.
  TFormEdList w(*ListEditorDefOf("TFormEdGrT2"));
  w.StGEdit->OnSelectCell(3, 1);
  EXPECT_FALSE(w.FEdit);
  w.StGEdit->OnSelectCell(1, 1);
  EXPECT_TRUE(w.FEdit);
  // The flag is global and would otherwise stay set after this window's checks.
  globals().FlagSQL = false;
}

TEST(FormEdList, EntryOneIsFixedWhenKitsAreInUse) {
  ListsFolder lists;
  globals().OptUseComplect = true;
  for (const char* cls : {"TFormEditSize", "TFormEditColor", "TFormEdArt2", "TFormEdArt3", "TFormEditCar"}) {
    auto w = test::openList(cls);
    test::selectCell(*w, 0, 1);
    // The car list is the counterexample: its first entry stays editable with kits in use, while
    // the other four lists lock theirs. Entry 2 is editable in all five.
    EXPECT_EQ(w->FEdit, qstrcmp(cls, "TFormEditCar") == 0) << cls;
    test::selectCell(*w, 1, 1);
    EXPECT_TRUE(w->FEdit) << cls;
  }
}

// An item whose code left 1..200 stops the save before anything is written.
TEST(FormEdList, ACodeOutOfRangeStopsTheSave) {
  ListsFolder lists;
  ScopedRecordingPresenter messages;
  const QByteArray before = test::readFile(lists.folder.base() + "/dat/cellname.dat");
  auto w = test::openList("TFormEditCell");
  w->Item(1)->RecGr.setName("Север");
  // The bad code is in the last item and a valid rename in the second, so the unchanged file shows
  // that the codes are checked before the first write.
  w->Item(199)->RecGr.setKod(0);
  EXPECT_FALSE(w->BSaveClick());
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(messages.rec.journal.size(), 1);
  EXPECT_EQ(test::readFile(lists.folder.base() + "/dat/cellname.dat"), before);
}

TEST(FormEdList, EveryListWindowOpensFromTheRegistry) {
  ListsFolder lists;
  shell::WindowRegistry r;
  registerGoodsListWindows(r);
  // The count is fixed here, so adding or removing a list editor means changing this number too.
  ASSERT_EQ(ListEditorDefs().size(), 18u);
  for (const ListEditorDef& d : ListEditorDefs()) {
    QObject* o = r.create({QString::fromLatin1(d.cls), 17, "", nullptr, {}});
    auto* w = dynamic_cast<TFormEdList*>(o);
    ASSERT_NE(w, nullptr) << d.cls;
    EXPECT_EQ(w->windowTitle(), QString::fromUtf16(d.caption)) << d.cls;
    // No owner was passed to create, so the test frees each window itself.
    delete w;
  }
}

// The print takes entries numbered 0 or more in the grid's order; the goods
// groups print their long names.
TEST(FormEdList, TheListPrintSkipsInactiveEntriesAndFollowsTheGrid) {
  ListsFolder lists;
  globals().FirmName = "ООО Ромашка";
  auto w = test::openList("TFormEdGrT");
  // Number 0 is still active. Sorted by number, the three entries print as code 2 (0), code 3 (2)
  // and code 1 (5).
  w->Item(0)->RecGr.setNom(5);
  w->Item(1)->RecGr.setNom(0);
  // Only the long name is changed, so the x's in the print show which name was taken; 40 of the 45
  // fit the column.
  w->Item(1)->RecGrLong.setName(QString(45, 'x'));
  w->Item(2)->RecGr.setNom(2);
  w->MenuSortClick(true);
  const QString path = w->MenuPrintClick();
  EXPECT_TRUE(path.endsWith("grup.txt"));
  // A row is 48 wide: three bars, 5 places for the code and 40 for the name.
  const QString rule(48, '-');
  const QStringList expected = {" ООО Ромашка",
                                " Список товарных групп ",
                                "",
                                rule,
                                "| Код |" + QString(" ").repeated(23) + "Наименование     |",
                                rule,
                                "|    2|" + QString(40, 'x') + "|",
                                "|    3|группа 3" + QString(32, ' ') + "|",
                                "|    1|группа 1" + QString(32, ' ') + "|",
                                rule};
  // The file is compared byte for byte, so the Windows-1251 encoding and the CR LF after every
  // line, the last included, are part of the check.
  EXPECT_EQ(test::readFile(path), cp::toCp1251(expected.join("\r\n") + "\r\n"));
  EXPECT_EQ(w->MenuPrint->text(), "Печать списка");
  // This list has no print command, so code using MenuPrint must allow for null.
  EXPECT_EQ(test::openList("TFormEditMg")->MenuPrint, nullptr);
}
