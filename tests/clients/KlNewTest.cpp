#include <gtest/gtest.h>

#include "ClientsFixture.h"
#include "ClientsSqlFixture.h"
#include "clients/KlNew.h"
#include "db/DataMod.h"
#include "store/CardFiles.h"
#include "store/FileTable.h"

using namespace lmw;

namespace {

TKlNewCard edited(const Pk& before) {
  TKlNewCard c = KlNewCardOf(before);
  c.Text[0] = "ИВАНОВ И.И.";
  c.Text[3] = QString(60, '7');  // longer than the field keeps
  c.Text[4] = "a@b.ru";
  c.TTCode = 12;
  return c;
}

}  // namespace

TEST_F(KlientDirFile, WorkCentreCardKeepsOtherWorkstationsChanges) {
  const Pk before = ReadCard(fileTable().klient, 1001);
  const TKlNewCard c = edited(before);
  Pk other = before;  // another workstation changes the discount and group meanwhile
  other.setPSale(7.5);
  other.setGrKod(105);
  WriteCard(fileTable().klient, other);
  ASSERT_TRUE(SaveKlNewCard(1001, c));
  const Pk after = ReadCard(fileTable().klient, 1001);
  EXPECT_EQ(after.name(), "ИВАНОВ И.И.");
  EXPECT_EQ(after.telefon(), QString(50, '7'));
  EXPECT_EQ(after.email(), "a@b.ru");
  EXPECT_EQ(after.TTCode(), 12);
  EXPECT_EQ(after.PSale(), 7.5);
  EXPECT_EQ(after.GrKod(), 105);
  EXPECT_FALSE(SaveKlNewCard(5, c));  // an account is no client
}

TEST_F(KlientDirSql, WorkCentreCardKeepsOtherWorkstationsChanges) {
  Pk before;
  dm->SelectOneKlient(2, 1001, before);
  const TKlNewCard c = edited(before);
  exec("UPDATE KLIENT SET KLIENT_DAYONCRED = 21 WHERE KLIENT_KOD = 1001");
  ASSERT_TRUE(SaveKlNewCard(1001, c));
  Pk after;
  dm->SelectOneKlient(2, 1001, after);
  EXPECT_EQ(after.name(), "ИВАНОВ И.И.");
  EXPECT_EQ(after.email(), "a@b.ru");
  EXPECT_EQ(after.TTCode(), 12);
  EXPECT_EQ(after.DayOnCred(), 21);
  EXPECT_FALSE(SaveKlNewCard(4444, c));
}
