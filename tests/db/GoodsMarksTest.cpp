// Export names, standard prices, additional groups and the alcohol-system
// exchange marks.
#include <gtest/gtest.h>

#include "support/SqlFixture.h"
#include "model/goods/RecGlass.h"
#include "model/RecStr.h"
#include "platform/sys/Clock.h"

using namespace lmw;

namespace {

class GoodsMarks : public test::SqlFixture {};

TEST_F(GoodsMarks, ExportNamesAndListsThatAppend) {
  dm->UpdateName1C(10, "Сахар 1 кг");
  dm->UpdateName1C(10, "Сахар-песок 1 кг");
  // The name has 300 characters and is stored cut to 255, as the last check shows, instead of
  // making the update fail.
  dm->UpdateName1C(11, QString(300, 'a'));
  EXPECT_EQ(dm->SelectOneName1C(10), "Сахар-песок 1 кг");
  EXPECT_EQ(dm->SelectOneName1C(12), "");
  // The list starts with an entry of its own because the reader appends and does not clear: 1 + 2
  // + 2 gives the 5 entries expected after two reads.
  std::vector<std::pair<QString, TRecStr>> L{{"99", TRecStr{"было"}}};
  dm->SelectListName1C(L);
  dm->SelectListName1C(L);
  ASSERT_EQ(L.size(), 5u);
  EXPECT_EQ(L[0].first, "99");
  std::map<QString, int> seen;
  for (const auto& [k, v] : L) ++seen[k];
  EXPECT_EQ(seen["10"], 2);
  // The order of the two codes is not fixed, so the check looks for code 11 in either of the first
  // two rows read.
  EXPECT_EQ(L[1].first == "11" ? L[1].second.Str.size() : L[2].second.Str.size(), 255);
}

TEST_F(GoodsMarks, StandardPriceKeepsTheLastSaveAndItsOperator) {
  sys::ScopedManualTime time(QDateTime(QDate(2026, 3, 2), QTime(8, 0)));
  globals().CurOperCode = 4;
  dm->UpdateNormalCen(10, 12.5);
  // Moves the clock from 8:00 to 10:00, so the date read back tells the second save from the
  // first.
  time.clock.advanceMs(2 * 3600 * 1000);
  globals().CurOperCode = 7;
  dm->UpdateNormalCen(10, 13.75);
  EXPECT_EQ(scalar("SELECT COUNT(*) || ' ' || MAX(OPER_CODE) || ' ' || MAX(CEN_CODE) FROM NORMAL_CEN"), "1 7 0");
  EXPECT_DOUBLE_EQ(dm->SelectOneNormalCen(10), 13.75);
  EXPECT_DOUBLE_EQ(dm->SelectOneNormalCen(11), 0);
  std::vector<std::pair<QString, TRecNormCen>> L;
  dm->SelectListNormalCen(L);
  ASSERT_EQ(L.size(), 1u);
  EXPECT_EQ(L[0].first, "10");
  EXPECT_DOUBLE_EQ(L[0].second.Cen, 13.75);
  EXPECT_DOUBLE_EQ(L[0].second.Dat, fromQDateTime(QDateTime(QDate(2026, 3, 2), QTime(10, 0))));
}

TEST_F(GoodsMarks, AdditionalGroupsAndTheThirdInACallersTransaction) {
  // Each call writes three rows, one per group level, even when the third name is blank: two codes
  // make 6.
  dm->UpdateDopGr(10, "Бакалея", "Сыпучие", "  Акция  ");
  dm->UpdateDopGr(11, "Бакалея", "Сыпучие", "");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM DOP_GR"), "6");
  dm->StartR11();
  EXPECT_EQ(dm->SelectDopGr3(10, dm->TransR11), "Акция");
  EXPECT_EQ(dm->SelectDopGr3(11, dm->TransR11), "");
  // A code without rows gives the same empty text as a blank third group.
  EXPECT_EQ(dm->SelectDopGr3(12, dm->TransR11), "");
  EXPECT_TRUE(dm->TransR11.active());  // left open for the caller
  dm->CommitR11();
}

TEST_F(GoodsMarks, RepeatedMarkResetsTheStateAndKeepsAStoredType) {
  SchemaRunner upgrade(db.params);  // the marks tables come with their upgrade step
  ASSERT_TRUE(upgrade.run(SchemaStep::NewStepEgais));
  dm->InsertEgaisIn("u-1", "QueryAP");
  exec("UPDATE EGAIS_IN SET STATE = 2");
  // A blank type does not replace the stored QueryAP, but the repeat still sets the state from 2
  // back to 0.
  dm->InsertEgaisIn("u-1", "  ");
  EXPECT_EQ(scalar("SELECT COUNT(*) || ' ' || MAX(DOC_TYPE) || ' ' || MAX(STATE) FROM EGAIS_IN"), "1 QueryAP 0");
  EXPECT_NE(scalar("SELECT SEND_TIME FROM EGAIS_IN"), "");
  // Outgoing marks are told apart by document as well: d-1 and d-2 share an id and stay two rows,
  // and the last insert resets the state of d-1 alone.
  dm->InsertEgaisOut("u-1", "WayBill", "d-1");
  dm->InsertEgaisOut("u-1", "", "d-2");
  exec("UPDATE EGAIS_OUT SET STATE = 3");
  dm->InsertEgaisOut("u-1", "", "d-1");
  EXPECT_EQ(scalar("SELECT LIST(DOC_ID || ':' || COALESCE(DOC_TYPE, '') || ':' || STATE, ' ') FROM "
                   "(SELECT * FROM EGAIS_OUT ORDER BY DOC_ID)"),
            "d-1:WayBill:0 d-2::3");
  for (fb::Query* q : {dm->SelectEgaisIn(), dm->SelectEgaisOut()}) {
    ASSERT_NE(q, nullptr);
    // These queries are handed over unopened, so the caller has to open them before reading.
    q->open();
    EXPECT_FALSE(q->eof());
    q->close();
  }
}

}  // namespace
