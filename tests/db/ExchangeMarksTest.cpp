// Marketplace order lines, EDI status events and a principal's order GUIDs.
#include <gtest/gtest.h>

#include "support/SqlFixture.h"
#include "model/exchange/RecWorker.h"
#include "model/docs/TrustElem.h"

using namespace lmw;

namespace {

// Counted from 30.12.1899; adding 0.25 in line() makes it 06:00 of that day.
const TDateTime kExchangeMarksD = 45361;  // 10.03.2024

// Checks repeated loads from outside: a second load of the same order line, status event or GUID
// must not add a row. Writes go through dm, and the stored rows are read back with scalar or a
// query of dm.
class ExchangeMarks : public test::SqlFixture {
 protected:
  // The shipment number and article tell lines apart in these tests; the other fields are equal
  // except for the quantity.
  TRecOzon line(const char* pack, const char* art, double kol) {
    TRecOzon r;
    r.ID = 1;
    r.Dat = kExchangeMarksD + 0.25;
    r.ShopCode = 1;
    r.PackNum = pack;
    r.Art = art;
    r.TovName = "Кружка";
    r.Kol = kol;
    return r;
  }
};

TEST_F(ExchangeMarks, ASecondLoadKeepsTheInvoiceNumber) {
  TRecOzon a = line("P-1", "A1", 1);
  dm->UpdateOzonNew(a);
  dm->UpdateOzonNew(line("P-1", "A2", 2));  // another article of the shipment
  EXPECT_EQ(dm->SelectOzon(QString("P-1")), 0);  // no invoice yet
  // UpdateOzon is the call that stores the invoice number and its note, which the load calls must
  // then leave alone.
  a.DocN = 501;
  a.Info = "накладная 501";
  dm->UpdateOzon(a);
  // Comes with no invoice number, as a repeated load does. The row takes the new quantity 3 and
  // ZNUM but keeps 501 and its note.
  TRecOzon again = line("P-1", "A1", 3);
  again.ZNum = "Z-77' OR '1'='1";  // outside text stays a value
  dm->UpdateOzonNew(again);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM OZON"), "2");
  EXPECT_EQ(scalar("SELECT DOCN || ' ' || INFO || ' ' || CAST(KOL AS INTEGER) FROM OZON WHERE ART = 'A1'"),
            "501 накладная 501 3");
  EXPECT_EQ(scalar("SELECT ZNUM FROM OZON WHERE ART = 'A1'"), "Z-77' OR '1'='1");
  // A2 never received an invoice number; removing it leaves A1 as the shipment's only line for the
  // lookup below.
  exec("DELETE FROM OZON WHERE ART = 'A2'");
  EXPECT_EQ(dm->SelectOzon(QString("P-1")), 501);
  EXPECT_EQ(dm->SelectOzon(QString("P-2")), 0);

  TRecOzon stic = line("P-1", "A1", 0);
  stic.ZNum = "Z-78";
  dm->UpdateOzonStic(stic);
  EXPECT_EQ(scalar("SELECT ZNUM FROM OZON"), "Z-78");
  fb::Query* q = dm->SelectOzon(kExchangeMarksD, kExchangeMarksD + 1);
  ASSERT_NE(q, nullptr);
  q->open();
  EXPECT_FALSE(q->eof());
  q->close();
  dm->DeleteOzon(stic);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM OZON"), "0");
}

TEST_F(ExchangeMarks, StatusEventsByInvoiceDateInEventOrder) {
  auto ev = [](int n, TDateTime docDat, TDateTime at, const char* name) {
    TRecSbisStatus r;
    r.DocN = n;
    r.DocDat = docDat;
    r.DatEvent = at;
    r.NameEvent = name;
    return r;
  };
  // The later event is stored first, so the expected order of names can come only from sorting by
  // event time.
  dm->UpdateSbisStatus(ev(10, kExchangeMarksD, kExchangeMarksD + 3.5, "Получен"));
  dm->UpdateSbisStatus(ev(10, kExchangeMarksD, kExchangeMarksD + 1.5, "Отправлен"));
  dm->UpdateSbisStatus(ev(10, kExchangeMarksD, kExchangeMarksD + 1.5, "Отправлен"));  // loaded again
  dm->UpdateSbisStatus(ev(11, kExchangeMarksD - 5, kExchangeMarksD + 2, "Чужой период"));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM SBIS_STATUS"), "3");
  // The period applies to the invoice date: both events of invoice 10 happened after the period's
  // end and are still returned, while invoice 11, dated five days earlier, is left out.
  fb::Query* q = dm->SelectSbisStatus(kExchangeMarksD, kExchangeMarksD + 1);
  ASSERT_NE(q, nullptr);
  QStringList names;
  for (q->open(); !q->eof(); q->next()) names << q->asText("NAME_EVENT");
  q->close();
  EXPECT_EQ(names, (QStringList{"Отправлен", "Получен"}));
}

TEST_F(ExchangeMarks, PrincipalGuidsAndADatabaseErrorToldApart) {
  dm->UpdateTalverGUID("{A1}");
  dm->UpdateTalverGUID("{A1}");
  // Starts as true so that the check below proves a successful lookup clears it.
  bool failed = true;
  EXPECT_TRUE(dm->TestTalverGUID("{A1}", &failed));
  EXPECT_FALSE(failed);
  EXPECT_FALSE(dm->TestTalverGUID("{A2}", &failed));
  EXPECT_FALSE(failed);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM TALVER_GUID"), "1");
  // Disconnecting first keeps dm from holding the table while it is dropped.
  dm->DisConnectDB();
  exec("DROP TABLE TALVER_GUID");
  // A missing GUID and a failed query both return false; only the flag separates them.
  EXPECT_FALSE(dm->TestTalverGUID("{A1}", &failed));
  EXPECT_TRUE(failed);
}

}  // namespace
