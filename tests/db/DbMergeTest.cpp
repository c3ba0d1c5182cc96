// Merging the groups, counterparties and opening debts of a second database.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include "support/SqlFixture.h"
#include "db/upkeep/DbMerge.h"
#include "store/records/RecordsGoods.h"
#include "store/TypedFile.h"

using namespace lmw;

namespace {

// Works with two databases: the inherited one behind dm, exec() and scalar() receives the merge,
// and source supplies the cards.
class DbMerge : public test::SqlFixture {
 protected:
  test::FbTempDb source{false};
  // TDbMerge reports its progress here line by line, and the tests read the outcome from it.
  QStringList memo;
  void SetUp() override {
    SqlFixture::SetUp();
    // QFile::copy does not overwrite, so no file may exist at the source path yet.
    ASSERT_TRUE(QFile::copy(test::schemaTemplate(source.params), source.params.path));
    // Kind 3 is a group and kind 2 a counterparty. The %2 marker occurs twice, and one arg() call
    // fills both, so the name repeats the code.
    auto card = [&](int kind, int kod, int gr) {
      test::execOn(source.params, QString("INSERT INTO KLIENT (KLIENT_TYPE_ID, KLIENT_KOD, KLIENT_GRKOD, KLIENT_NAME) "
                                    "VALUES (%1, %2, %3, 'Клиент %2')")
                                .arg(kind)
                                .arg(kod)
                                .arg(gr));
    };
    card(3, 101, 0);
    card(2, 1001, 101);
    card(2, 1002, 0);     // its group was never merged
    card(2, 1003, 1001);  // attached to another counterparty
    exec("SET GENERATOR K2_GEN TO 5000");
  }
  QString count(const QString& where) { return scalar("SELECT COUNT(*) FROM KLIENT WHERE " + where); }
};

// Merged cards get new codes, and references between them are translated as well. Of the three
// counterparties 1002 is left out, because its group 0 has no new code.
TEST_F(DbMerge, CardsAreRecodedOnceAndDebtsFollowThem) {
  TDbMerge m(*dm, memo);
  m.UnionKlient(2, source.params);
  EXPECT_EQ(memo.last(), "Завершено.") << memo.join('\n').toStdString();
  EXPECT_EQ(count("KLIENT_TYPE_ID = 3"), "1");
  EXPECT_EQ(count("KLIENT_TYPE_ID = 2"), "2");
  const QString newGroup = scalar("SELECT KLIENT_KOD FROM KLIENT WHERE KLIENT_TYPE_ID = 3");
  EXPECT_EQ(scalar("SELECT KLIENT_GRKOD FROM KLIENT WHERE KLIENT_NAME = 'Клиент 1001'"), newGroup);
  // GetRecode takes the source number, the kind and the old code, and returns the new code. Card
  // 1003 hangs on 1001, so its stored parent must be 1001's new code, not the old one.
  const int32_t first = m.GetRecode(2, 2, 1001);
  EXPECT_EQ(scalar("SELECT KLIENT_GRKOD FROM KLIENT WHERE KLIENT_NAME = 'Клиент 1003'"), QString::number(first));
  // A skipped card leaves a memo line that ends in -1, the value GetRecode returns for a card that
  // was not merged.
  EXPECT_EQ(memo.filter(QRegularExpression("^1002 \\d+ -1$")).size(), 1) << memo.join('\n').toStdString();
  EXPECT_EQ(m.GetRecode(2, 2, 1002), -1);
  EXPECT_EQ(m.GetRecode(2, 4, 7), 7);  // an own organisation not merged keeps its code

  memo.clear();
  m.UnionKlient(2, source.params);  // a rerun adds nothing
  // One group plus two counterparties, the same as after the first run.
  EXPECT_EQ(count("KLIENT_TYPE_ID IN (2, 3)"), "3");

  QTemporaryDir dir;
  TInitOst a, b;
  a.setKod(1001);
  a.setSumOstR(50);
  b.setKod(900);  // an account or a group: not merged
  b.setSumOstR(1);
  {
    // The inner block ends both file objects before UnionInitDolg reads the same paths.
    TypedFile<TInitOst> f(dir.filePath("initost.dat"));
    f.rewrite();
    f.append(a);
    f.append(b);
    TypedFile<TInitOst> g(dir.filePath("initost4.dat"));
    g.rewrite();
    g.append(a);
  }
  m.UnionInitDolg(2, dir.path());
  // The general file and the one for organisation 4 each give a line, and organisations without a
  // file give none. The exact match also shows that no line from the UnionKlient rerun is left.
  EXPECT_EQ(memo, QStringList({"Старт ...", "   Общий долг.", "   Долг - 4", "Завершено."}));
  // Client 1001 occurs in both files and gives two rows; 900 is skipped.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM INIT_DOLG"), "2");
  EXPECT_EQ(scalar("SELECT MIN(INIT_DOLG_KLIENT_ID) FROM INIT_DOLG"), QString::number(first));
}

// Spaces around the number are ignored, and text that is no number gives 10.
TEST_F(DbMerge, TheSourceNumberFallsBackToTen) {
  EXPECT_EQ(TDbMerge::sourceNumber(" 3 "), 3);
  EXPECT_EQ(TDbMerge::sourceNumber("abc"), 10);
  EXPECT_EQ(TDbMerge::sourceParams().path, "lismar-source");
}

TEST_F(DbMerge, AccountsFrom581To650AreAddedOnce) {
  TDbMerge m(*dm, memo);
  m.AddAccounts581();
  m.AddAccounts581();  // present accounts are refused by their key
  // Both ends are included: 650 - 581 + 1 = 70, and the second run does not change that.
  EXPECT_EQ(count("KLIENT_TYPE_ID = 1 AND KLIENT_KOD BETWEEN 581 AND 650"), "70");
  EXPECT_EQ(scalar("SELECT KLIENT_PRCNAME FROM KLIENT WHERE KLIENT_TYPE_ID = 1 AND KLIENT_KOD = 600"), "(нет)");
  EXPECT_EQ(memo.last(), "Завершено.");
}

// Each plan keeps its row and gains a copy whose key ends in "#(все)", with the same sum and CODE,
// so two rows become four.
TEST_F(DbMerge, PlansAreDoubledUnderTheAllKey) {
  exec("INSERT INTO PLFAK (STCODE, PLANSUM, CODE) VALUES ('1001#5', 12.5, 1)");
  exec("INSERT INTO PLFAK (STCODE, PLANSUM, CODE) VALUES ('1002#5', 3, 2)");
  TDbMerge m(*dm, memo);
  m.ModifPlanFakt();
  EXPECT_EQ(memo, QStringList({"Старт модификации ... ", "Завершено."}));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM PLFAK"), "4");
  // Scaled to a whole number so the comparison does not depend on how a fraction is printed: 12.5
  // becomes 125.
  EXPECT_EQ(scalar("SELECT CAST(PLANSUM * 10 AS INTEGER) FROM PLFAK WHERE STCODE = '1001#5#(все)' AND CODE = 1"),
            "125");
}

TEST_F(DbMerge, OutletsTakeFreePlaceholdersAndTheRestAreCounted) {
  // A placeholder is free when its name is empty; here they are counterparties of group 245. 3002
  // has a name, so it must stay as it is.
  exec("INSERT INTO KLIENT (KLIENT_TYPE_ID, KLIENT_KOD, KLIENT_GRKOD, KLIENT_NAME) VALUES (2, 3001, 245, '')");
  exec("INSERT INTO KLIENT (KLIENT_TYPE_ID, KLIENT_KOD, KLIENT_GRKOD, KLIENT_NAME) VALUES (2, 3002, 245, 'Занят')");
  exec("INSERT INTO KLIENT (KLIENT_TYPE_ID, KLIENT_KOD, KLIENT_GRKOD, KLIENT_NAME) VALUES (2, 3003, 245, '')");
  for (int id : {1, 2, 3})
    exec(QString("INSERT INTO TT_LIST (ID, NAME, ADRES, BILD, SUBBILD, APART, LAT, LON, CODE_TYPE) "
                 "VALUES (%1, 'Точка %1', 'Ленина', '%1', '', '', 55.5, 37.25, 1)")
             .arg(id));
  // Another outlet type: it gets no placeholder and is not counted among those left over.
  exec("INSERT INTO TT_LIST (ID, NAME, CODE_TYPE) VALUES (9, 'Склад', 2)");
  TDbMerge m(*dm, memo);
  m.SetAKBKlient();
  // Three outlets meet two free cards, so outlets 1 and 2 take 3001 and 3003 in order and one is
  // reported as left without.
  EXPECT_EQ(memo, QStringList({"Старт АКВ ... ", "3001", "3003", "Нет свободных клиентов для ТТ: 1", "Завершено."}));
  EXPECT_EQ(scalar("SELECT KLIENT_NAME FROM KLIENT WHERE KLIENT_KOD = 3001 AND KLIENT_TYPE_ID = 2"),
            "Точка 1 (развитие АКБ)");
  EXPECT_EQ(scalar("SELECT KLIENT_NAME FROM KLIENT WHERE KLIENT_KOD = 3002 AND KLIENT_TYPE_ID = 2"), "Занят");
  // The address is joined from street and building; the empty parts still leave their spaces at
  // the end.
  EXPECT_EQ(scalar("SELECT KLIENT_ADRESS FROM KLIENT WHERE KLIENT_KOD = 3003 AND KLIENT_TYPE_ID = 2"),
            "Ленина, д.2  ");
  // LIST promises no order of its own, so the rows are sorted in the inner query.
  EXPECT_EQ(scalar("SELECT LIST(TT_ID || ':' || KLIENT_KOD, ',') FROM (SELECT * FROM TT_LIST_LINK ORDER BY TT_ID)"),
            "1:3001,2:3003");
}

}  // namespace
