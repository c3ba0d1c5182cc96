/*
 * Saves and loads named lists of 200 entries through the data module and checks them against the
 * LIST table. A list is loaded into an array indexed by code, changed there and saved whole under
 * its kind number; a second load shows what survived. Goods groups also keep long names and parent
 * codes in shared storage outside the array.
 */
#include "db/NamedLists.h"

#include <gtest/gtest.h>

#include "support/SqlFixture.h"

using namespace lmw;

class NamedLists : public test::SqlFixture {};

TEST_F(NamedLists, KindWithoutRowsGivesTheInitialEntries) {
  // Without rows, entry 1 comes with number 1 and an empty name, and entries 2 to 200 have their
  // own code and number -1.
  const TGrupNameA a = dm->ListLoad(7, false);
  EXPECT_EQ(a[1].Nom(), 1);
  EXPECT_EQ(a[1].Name(), "");
  for (int i = 2; i <= 200; ++i) {
    EXPECT_EQ(a[i].Kod(), i);
    EXPECT_EQ(a[i].Nom(), -1);
  }
  EXPECT_EQ(dm->errorCount(), 0);
}

TEST_F(NamedLists, NamesWithApostrophesAndCyrillicRoundTrip) {
  makeListRows(7);
  TGrupNameA a = dm->ListLoad(7, false);
  // The third name contains a quote that would end an SQL literal. It must be stored as text, and
  // the count of 200 below shows that no row was deleted.
  const QString names[] = {"Д'Артаньян", "О'Нил и сыновья", "'; DELETE FROM LIST; --", "Ёжиков Ю.Ю."};
  for (int i = 0; i < 4; ++i) {
    a[i + 2].setNom(i + 2);
    a[i + 2].setName(names[i]);
  }
  // Number 0 marks the entry as free, so inUse() is false after loading even though it has a name.
  a[10].setNom(0);  // a free entry
  a[10].setName("Свободно");
  ASSERT_TRUE(dm->ListSave(7, a, false)) << dm->lastError().toStdString();
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM LIST"), "200");
  EXPECT_EQ(scalar("SELECT LIST_FLAGA FROM LIST WHERE LIST_KOD = 10"), "0");
  const TGrupNameA b = dm->ListLoad(7, false);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(b[i + 2].Name(), names[i]);
    EXPECT_EQ(b[i + 2].Nom(), i + 2);
  }
  EXPECT_FALSE(b[10].inUse());
}

TEST_F(NamedLists, LongNamesAreCutAndOutOfRangeRowsSkipped) {
  exec("INSERT INTO LIST (LIST_TYPE_ID, LIST_KOD, LIST_NOM, LIST_NAME) VALUES (3, 2, 2, '" +
       QString(60, QChar(0x0416)) + "')");
  // Code 201 fits a byte but lies past the last entry, so the row is skipped and entry 200 keeps
  // its initial -1.
  exec("INSERT INTO LIST (LIST_TYPE_ID, LIST_KOD, LIST_NOM, LIST_NAME) VALUES (3, 201, 5, 'x')");
  const TGrupNameA a = dm->ListLoad(3, false);
  EXPECT_EQ(a[2].Name(), QString(40, QChar(0x0416)));
  EXPECT_EQ(a[200].Nom(), -1);
  // A number beyond a byte ends the load with what was read before it.
  exec("INSERT INTO LIST (LIST_TYPE_ID, LIST_KOD, LIST_NOM, LIST_NAME) VALUES (4, 3, 3, 'a')");
  // 300 does not fit a byte, so unlike 201 it stops the load and counts one error; entry 3, read
  // before it, is kept.
  exec("INSERT INTO LIST (LIST_TYPE_ID, LIST_KOD, LIST_NOM, LIST_NAME) VALUES (4, 300, 3, 'b')");
  const TGrupNameA b = dm->ListLoad(4, false);
  EXPECT_EQ(b[3].Name(), "a");
  EXPECT_EQ(dm->errorCount(), 1);
}

TEST_F(NamedLists, GoodsGroupsCarryLongNamesAndClusters) {
  makeListRows(19);
  TGrupNameA a = dm->ListLoad(19, true);
  GroupExtras& x = GroupLongNamesAndParents();
  const QString longName = QString(120, QChar(0x0411)) + "'";
  a[5].setNom(5);
  x.longName(5).setNom(5);
  x.longName(5).setName(longName);
  x.parentCode(5) = 17;
  ASSERT_TRUE(dm->ListSave(19, a, true));
  // x refers to the shared storage itself, so this empties it, and the values checked below can
  // only come from the load.
  x = GroupExtras{};
  const TGrupNameA b = dm->ListLoad(19, true);
  EXPECT_EQ(b[5].Name(), longName.left(40));
  EXPECT_EQ(x.longName(5).Name(), longName);
  EXPECT_EQ(x.parentCode(5), 17);
  EXPECT_EQ(x.parentCode(6), 0);
}

TEST_F(NamedLists, TradeDistrictsAreStoredWithoutATransfer) {
  TGrupNameA a = dm->ListLoad(kListTradeDistricts, false);
  a[3].setNom(3);
  a[3].setName("Заречный");
  ASSERT_TRUE(dm->ListSave(kListTradeDistricts, a, false));
  EXPECT_EQ(dm->ListLoad(kListTradeDistricts, false)[3].Name(), "Заречный");
  // Other kinds get their missing rows too: a new database has none, and
  // the names saved there were lost.
  ASSERT_TRUE(dm->ListSave(8, a, false));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM LIST WHERE LIST_TYPE_ID = 8"), "200");
  EXPECT_EQ(dm->ListLoad(8, false)[3].Name(), "Заречный");
  // The rows exist by now, so a repeated save must reuse them: the count stays 200 and does not
  // become 400.
  ASSERT_TRUE(dm->ListSave(8, a, false));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM LIST WHERE LIST_TYPE_ID = 8"), "200");
}
