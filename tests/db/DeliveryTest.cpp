// Clients' delivery terms, the delivery charge log and contracts by goods
// group.
#include <gtest/gtest.h>

#include "support/SqlFixture.h"
#include "model/clients/RecGrupDolg.h"
#include "base/messages/MessageBox.h"

using namespace lmw;

namespace {

// A whole number is midnight: 45292 is 1 January 2024, and 31 + 29 + 9 days later is 45361.
const TDateTime kDeliveryD = 45361;  // 10.03.2024

class Delivery : public test::SqlFixture {};

TEST_F(Delivery, GeneralRowAndGroupRowsOfTheTerms) {
  // Starting at -1 shows that a client without terms gets both figures set to 0, not left alone.
  double sum = -1, proc = -1;
  EXPECT_EQ(dm->SelectDeliveryInfo(7, sum, proc), 0);  // a client without terms
  EXPECT_EQ(sum, 0);
  EXPECT_EQ(proc, 0);

  // The current operator's code is stamped on the rows, which the OPER_KOD check below reads.
  globals().CurOperCode = 5;
  // The arguments are client, kind, sum, percentage and goods group; group -1 marks the client's
  // general row.
  dm->UpdateDeliveryInfo(7, 4, 0, 3, -1);
  dm->UpdateDeliveryInfo(7, 4, 0, 6, 11);
  dm->UpdateDeliveryInfo(7, 4, 0, 8, 12);
  dm->UpdateDeliveryInfo(8, 4, 0, 9, 11);  // another client's group row
  // Kind 1 saved later: the old group rows stay until kind 4 or 5 again.
  dm->UpdateDeliveryInfo(7, 1, 0, 2.5, -1);
  EXPECT_EQ(dm->SelectDeliveryInfo(7, sum, proc), 1);
  EXPECT_EQ(sum, 0);
  EXPECT_EQ(proc, 2.5);
  // The general row was replaced, not added, so it makes three rows with groups 11 and 12.
  EXPECT_EQ(scalar("SELECT COUNT(*) || ' ' || MIN(OPER_KOD) FROM DELIVERY WHERE CODE_KL = 7"), "3 5");

  fb::Query* q = dm->SelectDeliveryInfoGr(7);
  ASSERT_NE(q, nullptr);
  // Collected in a map so that row order does not matter. The general row must not appear here, or
  // key -1 would be present.
  std::map<int, double> groups;
  for (q->open(); !q->eof(); q->next()) groups[q->asInt("CODE_GR")] = q->asDouble("PROC");
  q->close();
  EXPECT_EQ(groups, (std::map<int, double>{{11, 6}, {12, 8}}));

  // Removes only this client's group rows; the general row stays, and so does client 8.
  dm->DeleteDeliveryInfo(7);
  EXPECT_EQ(scalar("SELECT LIST(CODE_KL || ':' || CODE_GR, ' ') FROM (SELECT * FROM DELIVERY ORDER BY CODE_KL)"),
            "7:-1 8:11");
  // This overload returns an open-ready query instead of filling outputs, and the caller opens and
  // closes it.
  q = dm->SelectDeliveryInfo(7);
  ASSERT_NE(q, nullptr);
  q->open();
  EXPECT_EQ(q->asInt("CODE_D"), 1);
  q->close();
}

TEST_F(Delivery, TheLogKeepsOneRowPerInvoiceAndAFailedWriteIsShown) {
  dm->UpdateDeliveryLog(7, 100, kDeliveryD, 1000, 1, 0, 2);
  // The same invoice again updates its row, so sum and percentage become 1200 and 3.
  dm->UpdateDeliveryLog(7, 100, kDeliveryD, 1200, 1, 0, 3);
  dm->UpdateDeliveryLog(7, 101, kDeliveryD, 50, 0, 0, 0);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM DELIVERY_LOG"), "2");
  EXPECT_EQ(scalar("SELECT CAST(DOC_SUM AS INTEGER) || ' ' || CAST(PROC AS INTEGER) FROM DELIVERY_LOG WHERE DOC_N = 100"),
            "1200 3");

  ScopedRecordingPresenter boxes;
  // Kind 9 breaks this constraint, which forces the write to fail: one box is shown and no row is
  // stored.
  exec("ALTER TABLE DELIVERY ADD CONSTRAINT CHK_DELIVERY CHECK (CODE_D BETWEEN 0 AND 5)");
  dm->UpdateDeliveryInfo(7, 9, 0, 0, -1);
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(boxes.rec.journal[0].caption, "Ошибка");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM DELIVERY"), "0");
}

TEST_F(Delivery, ContractsOfEveryGoodsGroupByName) {
  exec("INSERT INTO LIST (LIST_TYPE_ID, LIST_KOD, LIST_NAME) VALUES (19, 1, 'Напитки')");
  exec("INSERT INTO LIST (LIST_TYPE_ID, LIST_KOD, LIST_NAME) VALUES (19, 2, 'Бакалея')");
  exec("INSERT INTO LIST (LIST_TYPE_ID, LIST_KOD, LIST_NAME) VALUES (19, 3, 'Молочное')");
  // Same code as a real group but another list type, so it must not turn up among the groups.
  exec("INSERT INTO LIST (LIST_TYPE_ID, LIST_KOD, LIST_NAME) VALUES (5, 1, 'Не группа')");
  TRecDogovor d;
  d.CodeGr = 1;
  d.DogN = "Д-15";
  d.DogDat = kDeliveryD;
  dm->UpdateDogovor(d, 7);
  d.CodeGr = 3;
  d.DogN = "Д-16";
  dm->UpdateDogovor(d, 7);
  // Group 3 is still set in the reused record, so this contract would show under client 7 if the
  // client were not checked.
  d.DogN = "Чужой";
  dm->UpdateDogovor(d, 8);
  fb::Query* q = dm->SelectDogovor(7);
  ASSERT_NE(q, nullptr);
  QStringList rows;
  for (q->open(); !q->eof(); q->next())
    rows << q->asText("LIST_NAME") + ":" + (q->isNull("DOG_N") ? QString("-") : q->asText("DOG_N"));
  q->close();
  EXPECT_EQ(rows, (QStringList{"Бакалея:-", "Молочное:Д-16", "Напитки:Д-15"}));

  const TRecDogovor one = dm->SelectDogovor(7, 3);
  EXPECT_EQ(one.DogN, "Д-16");
  EXPECT_EQ(one.DogDat, kDeliveryD);
  EXPECT_EQ(dm->SelectDogovor(7, 2).DogN, "");
  dm->DeleteDogovor(7);
  // Both contracts of client 7 are gone and the one of client 8 remains.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM DOGOVOR"), "1");
}

}  // namespace
