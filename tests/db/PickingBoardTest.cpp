// The picking board's invoices, box counts and pickers, and the drivers bound
// to invoices.
#include <gtest/gtest.h>

#include "support/SqlFixture.h"
#include "model/docs/TrustElem.h"

using namespace lmw;

namespace {

class PickingBoard : public test::SqlFixture {
 protected:
  // Ids follow the order of the invoice() calls, so line(1, ...) belongs to the first invoice of
  // the test. gtest builds a new fixture object for each test, and the count starts again at 1.
  int nextId = 1;
  // The document date is fixed at 4 March, a day before the default delivery date, so a query that
  // chose by NZ_DAT would find nothing in the range from the 5th to the 6th.
  void invoice(int n, int car, int boxes = 0, const char* datr = "2024-03-05", int f1 = 1, int h = 1) {
    exec(QStringLiteral("INSERT INTO NZ (NZ_ID, NZ_N, NZ_H, NZ_DAT, NZ_DATR, NZ_F1, NZ_CAR_CODE, NZ_BOX_COUNT, "
                        "NZ_S_TIME) VALUES (%1, %2, %3, '2024-03-04', '%4', %5, %6, %7, '2024-03-04 10:00')")
             .arg(nextId++)
             .arg(n)
             .arg(h)
             .arg(QLatin1String(datr))
             .arg(f1)
             .arg(car)
             .arg(boxes));
  }
  // The quantity is 2 in each line, which the KOL total of the picking report relies on.
  void line(int id, int group) { exec(QStringLiteral("INSERT INTO NT (ID, S, KOL) VALUES (%1, %2, 2)").arg(id).arg(group)); }
  // The id joins type and code, so a picker and a goods group may share a code: code 10 of type 19
  // gets 19010, code 5 of type 6 gets 6005. Codes must stay below 1000 for this to hold.
  void group(int kod, const char* name, int type = 19) {
    exec(QStringLiteral("INSERT INTO LIST (LIST_ID, LIST_TYPE_ID, LIST_KOD, LIST_NAME) VALUES (%1, %2, %3, '%4')")
             .arg(kod + type * 1000)
             .arg(type)
             .arg(kod)
             .arg(QString::fromUtf8(name)));
  }
  // Without an end the row gets an unquoted NULL, which means the picking is not finished.
  void nabor(int doc, int zone, int code, const char* end = nullptr) {
    exec(QStringLiteral("INSERT INTO NABOR (DOCNOM, NABNOM, NABCODE, END_TIME) VALUES (%1, %2, %3, %4)")
             .arg(doc)
             .arg(zone)
             .arg(code)
             .arg(end ? QStringLiteral("'%1'").arg(QLatin1String(end)) : QStringLiteral("NULL")));
  }
  const TDateTime d5 = fromQDate(QDate(2024, 3, 5)), d6 = fromQDate(QDate(2024, 3, 6));
};

TEST_F(PickingBoard, InvoicesComeOncePerPickingRowInRouteOrderWithZoneCounts) {
  group(10, "Напитки #1");
  group(11, "Соки #12");  // "#1" followed by a digit: zone 1 as well
  group(12, "Бакалея #3");
  invoice(100, 7);   // id 1, route without a place
  invoice(101, 8);   // id 2, place 2
  invoice(102, 9);   // id 3, place 1
  invoice(103, 99);  // excluded route
  invoice(104, 8, 0, "2024-03-06");  // delivered the next day
  invoice(105, 8, 0, "2024-03-05", 0);  // not posted
  invoice(106, 8, 0, "2024-03-05", 1, 2);  // another account
  line(1, 10);
  line(1, 11);
  line(1, 12);
  // Group 40 has no row in LIST, and invoice 101 must come back all the same.
  line(2, 40);
  // Two picking rows for one invoice make it appear twice in the result.
  nabor(101, 1, 5);
  nabor(101, 3, 6);
  // The key is the route code and the count is its place: route 9 comes first, route 8 second, and
  // route 7, which has no row, last.
  exec("INSERT INTO INFO_VAL (INFO_KOD, INFO_KEY, INFO_COUNT) VALUES (4001, '8', 2)");
  exec("INSERT INTO INFO_VAL (INFO_KOD, INFO_KEY, INFO_COUNT) VALUES (4001, '9', 1)");
  // The 0.3 parts must be dropped. Kept at the start, they would lose the invoices delivered on
  // the 5th at midnight; kept at the end, they would let in invoice 104 of the 6th.
  fb::Query* q = dm->SelectNklForNab(d5 + 0.3, d6 + 0.3, 1, 99, 98, 97, 96, 95, false);
  ASSERT_NE(q, nullptr);
  QStringList rows;
  for (q->open(); !q->eof(); q->next())
    rows << QStringLiteral("%1:%2:%3/%4/%5")
                .arg(q->asInt("NZ_N"))
                .arg(q->isNull("NABNOM") ? QStringLiteral("-") : q->asText("NABNOM"))
                .arg(q->asInt("RCOUNT"))
                .arg(q->asInt("RCOUNT_1"))
                .arg(q->asInt("RCOUNT_3"));
  q->close();
  ASSERT_EQ(rows.size(), 4);
  EXPECT_EQ(rows[0], "102:-:0/0/0");
  // The order of the two picking rows within one invoice is not fixed, so only the number is
  // compared.
  EXPECT_TRUE(rows[1].startsWith("101:") && rows[2].startsWith("101:"));
  // Three lines: groups "#1" and "#12" count for zone 1, group "#3" for zone 3.
  EXPECT_EQ(rows[3], "100:-:3/2/1");

  // Saved five minutes ago (by the server's clock): held back by the delay.
  exec("UPDATE NZ SET NZ_S_TIME = DATEADD(MINUTE, -5, CURRENT_TIMESTAMP) WHERE NZ_N = 100");
  // The last argument turns the delay on; the invoices saved in 2024 are old enough to pass it.
  q = dm->SelectNklForNab(d5, d6, 1, 99, 98, 97, 96, 95, true);
  int n = 0;
  for (q->open(); !q->eof(); q->next()) {
    EXPECT_NE(q->asInt("NZ_N"), 100);
    ++n;
  }
  q->close();
  // Invoice 102 once and invoice 101 twice.
  EXPECT_EQ(n, 3);
}

TEST_F(PickingBoard, BoxCountsAddOverRowsOfOneNumberAndTheOneBoxMarkKeepsACount) {
  exec("ALTER TABLE NZ DROP CONSTRAINT UNQ_NZ_N");  // as in a database of an older program
  invoice(200, 1, 3);
  invoice(201, 1, 3);
  invoice(210, 1, 1);
  exec("UPDATE NZ SET NZ_N = 201 WHERE NZ_N = 210");  // two rows of one number
  invoice(202, 1, 0);
  invoice(203, 1, 4);
  dm->UpdateNklBoxCountPlus(200, 2);
  // The two rows of number 201 hold 3 and 1; their sum plus 2 is 6, and both rows receive it.
  dm->UpdateNklBoxCountPlus(201, 2);
  dm->UpdateNklBoxCountNom(202);
  // Invoice 202 had no boxes and gets 1 with the print mark; invoice 203 keeps its 4 and stays
  // unmarked.
  dm->UpdateNklBoxCountNom(203);
  EXPECT_EQ(scalar("SELECT LIST(NZ_BOX_COUNT || '/' || COALESCE(NZ_FPRINT, 0), ' ') FROM (SELECT * FROM NZ ORDER BY NZ_ID)"),
            "5/1 6/1 6/1 1/1 4/0");
}

TEST_F(PickingBoard, PickersOfADocumentAndTheFinishedPicking) {
  // Type 6 entries are the pickers, found through the code in NABOR, while the goods group below
  // has the default type 19.
  group(5, "Иванов 1#", 6);
  group(6, "Петров 3#", 6);
  group(10, "Напитки #1");
  invoice(300, 1);
  line(1, 10);
  line(1, 10);
  line(1, 20);
  nabor(300, 1, 5, "2024-03-05 11:00");
  nabor(300, 3, 6, "2024-03-06 00:00");  // the end is open
  const QString names = dm->SelectStNab(300);
  EXPECT_TRUE(names == "Иванов 1#;Петров 3#" || names == "Петров 3#;Иванов 1#") << names.toStdString();
  EXPECT_EQ(dm->SelectStNab(301), "");
  // The connection is opened first because the transaction is started directly on dm->DataBase.
  dm->ConnectDB();
  fb::Transaction t(dm->DataBase, fb::TransOptions::read());
  t.start();
  fb::Query* q = dm->SelectStNab(300, t);
  ASSERT_NE(q, nullptr);
  q->open();
  // The names may come in either order, so the lengths are compared instead of the texts.
  EXPECT_EQ(q->asText("ST_NAB").size(), names.size());
  // Passing false leaves the transaction open: it belongs to the caller, who commits it below.
  q->close(false);
  EXPECT_TRUE(t.active());
  t.commit();

  q = dm->SelectNabRep(d5, d6);
  ASSERT_NE(q, nullptr);
  q->open();
  ASSERT_FALSE(q->eof());
  // The two lines of group 10 belong to zone 1, two units each, so 4 in total; the line of group
  // 20 has no zone and is not counted.
  EXPECT_EQ(q->asInt("RCOUNT"), 2);
  EXPECT_DOUBLE_EQ(q->asDouble("KOL"), 4);
  q->next();
  EXPECT_TRUE(q->eof());
  q->close();
}

TEST_F(PickingBoard, DriversAndTheDriverOfAnInvoice) {
  TRecCarDrive r = TRecCarDrive::Create01();
  r.ID = dm->GetUniverID();
  r.DriveName = QStringLiteral("(Новый водитель)");
  r.OrgInfo = QStringLiteral(";1;3;");
  dm->UpdateCarDrive(r);
  r.CarNum = QStringLiteral("А123ВС");
  r.FlagDel = 1;
  // The second save carries the same ID and must rewrite the row instead of adding one.
  dm->UpdateCarDrive(r);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM CAR_DRIVE"), "1");
  const TRecCarDrive got = dm->SelectCarDrive(r.ID);
  EXPECT_EQ(got.CarNum, "А123ВС");
  EXPECT_EQ(got.OrgInfo, ";1;3;");
  EXPECT_EQ(got.FlagDel, 1);
  // An unknown driver comes back as a record with ID 0, not as an error.
  EXPECT_EQ(dm->SelectCarDrive(r.ID + 100).ID, 0);
  fb::Query* q = dm->SelectCarDrive();
  ASSERT_NE(q, nullptr);
  q->open();
  // The driver was marked with FlagDel above, and the full list still returns him.
  EXPECT_EQ(TDataMod::FieldsToCarDrive(*q).DriveName, "(Новый водитель)");
  q->close();

  EXPECT_EQ(dm->SelectCarDocID(500), 0);
  dm->UpdateCarDocID(500, r.ID);
  // Binding the same invoice again must not add a second row, as the count below shows.
  dm->UpdateCarDocID(500, r.ID);
  EXPECT_EQ(dm->SelectCarDocID(500), r.ID);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM CAR_DOC_ID"), "1");
}

}  // namespace
