/*
 * Checks counterparty names, and groups found by climbing from a client through its parents,
 * against a small in-memory table.
 */
#include <gtest/gtest.h>

#include "KlientFixture.h"

using namespace lmw;

TEST(KlientLookup, NamesCutAndOrganisations) {
  test::TableKlients k;
  k.names[1001] = QStringLiteral("ООО Ромашка   склад 2   ");
  k.names[103] = QStringLiteral("Фирма 3");
  EXPECT_EQ(NameKl(1001, false), QStringLiteral("ООО Ромашка   склад 2   "));
  // The cut falls at the run of blanks; a single blank stays.
  EXPECT_EQ(NameKl(1001, true), QStringLiteral("ООО Ромашка"));
  EXPECT_EQ(NameOrg(3), QStringLiteral("Фирма 3"));
  EXPECT_EQ(NameKl(9999, true), QString());
}

TEST(KlientLookup, GroupsThroughParentClients) {
  test::TableKlients k;
  k.groups[2001] = 1500;  // a branch of client 1500
  k.groups[1500] = 120;
  k.groups[3000] = 3001;  // a circle in broken data
  k.groups[3001] = 3000;
  EXPECT_EQ(GrupOfKl(2001), 120);
  EXPECT_EQ(GrupOfKl(4242), -1);
  // The climb must end on a circle, with -1 as for an unknown client.
  EXPECT_EQ(GrupOfKl(3000), -1);
  EXPECT_TRUE(TestKlGrup(2001, 120));
  // A parent on the way matches too: 2001, 1500, 120.
  EXPECT_TRUE(TestKlGrup(2001, 1500));
  EXPECT_TRUE(TestKlGrup(5, -1));
  EXPECT_FALSE(TestKlGrup(2001, 121));
  EXPECT_FALSE(TestKlGrup(3000, 120));
  EXPECT_TRUE(TestKSGrupInList(2001, QStringLiteral("101;120;")));
  EXPECT_TRUE(TestKSGrupInList(120, QStringLiteral("120;")));
  // Whole items are compared: "1120;" contains "120;" but does not match.
  EXPECT_FALSE(TestKSGrupInList(2001, QStringLiteral("1120;")));
}
