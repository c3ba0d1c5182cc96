// EDI orders of both chains: the life of an order from receipt to the
// despatch advice, and a ready series that fails half-way.
#include <gtest/gtest.h>

#include "support/SqlFixture.h"
#include "model/exchange/RecWorker.h"
#include "platform/sys/Clock.h"

using namespace lmw;

namespace {

// The methods of one family, so that every case runs on both.
struct Family {
  // Becomes the suffix of the generated test names through the lambda at the end, so it must
  // differ between families and hold only letters, digits and underscores.
  const char* name;
  const char* orders;
  const char* items;
  const char* doc;
  // Pointers to members are called as (dm.get()->*f.orderH)(o); the outer brackets are required
  // because a call binds tighter than ->*.
  void (TDataMod::*orderH)(const TRecOrder&);
  void (TDataMod::*status)(int32_t, int32_t);
  void (TDataMod::*item)(const TRecOrderItem&);
  bool (TDataMod::*confirm)(const TRecOrderItem&);
  void (TDataMod::*link)(int32_t, int32_t);
  bool (TDataMod::*linkStatus)(int32_t, int32_t, int32_t);
  void (TDataMod::*linkNom)(int32_t, int32_t);
  fb::Query* (TDataMod::*mag)(TDateTime, TDateTime);
  fb::Query* (TDataMod::*resp)(TDateTime, TDateTime);
  fb::Query* (TDataMod::*desadv)(TDateTime, TDateTime);
  fb::Query* (TDataMod::*desadvOne)(TDateTime, TDateTime);
  // Reads inside the transaction it is given, unlike the report queries above, which take only a
  // period. The static_cast in kFamilies names this exact signature, so an overload with other
  // parameters is not taken.
  fb::Query* (TDataMod::*itemsIn)(int32_t, fb::Transaction&);
};

// Filled by position, so the entries must follow the field order of Family. The four report
// queries share one type, as do the three table names: swapping two of them still compiles and
// shows only as wrong rows.
const Family kFamilies[] = {
    {"main", "ORDERS", "ORDERS_ITEMS", "ORDERS_DOC", &TDataMod::UpdateOrderH, &TDataMod::UpdateOrderStatus,
     &TDataMod::UpdateOrderItem, &TDataMod::UpdateOrderConfirmCount, &TDataMod::UpdateOrderDoc,
     &TDataMod::UpdateOrderDocStatus, &TDataMod::UpdateOrderDocNom, &TDataMod::SelectRepOrderMag,
     &TDataMod::SelectRepOrderForResp, &TDataMod::SelectRepOrderForDesadv, &TDataMod::SelectRepOrderForDesadvOne,
     static_cast<fb::Query* (TDataMod::*)(int32_t, fb::Transaction&)>(&TDataMod::SelectRepOrderItems)},
    {"ragul", "ORDERS_RAGUL", "ORDERS_ITEMS_RAGUL", "ORDERS_DOC_RAGUL", &TDataMod::UpdateOrderH_Ragul,
     &TDataMod::UpdateOrderStatus_Ragul, &TDataMod::UpdateOrderItem_Ragul, &TDataMod::UpdateOrderConfirmCount_Ragul,
     &TDataMod::UpdateOrderDoc_Ragul, &TDataMod::UpdateOrderDocStatus_Ragul, &TDataMod::UpdateOrderDocNom_Ragul,
     &TDataMod::SelectRepOrderMag_Ragul, &TDataMod::SelectRepOrderForResp_Ragul,
     &TDataMod::SelectRepOrderForDesadv_Ragul, &TDataMod::SelectRepOrderForDesadvOne_Ragul,
     static_cast<fb::Query* (TDataMod::*)(int32_t, fb::Transaction&)>(&TDataMod::SelectRepOrderItems_Ragul)},
};

// Days are counted from 30.12.1899 and the fraction is the time of day, so + 0.5 in order() means
// noon.
const TDateTime kEdiOrdersDay = 46023;  // 01.01.2026
// The orders made by order() at noon fall inside this period, while the following one, from
// kEdiOrdersDatE to a day later, must not find them.
const TDateTime kEdiOrdersDatB = kEdiOrdersDay - 1, kEdiOrdersDatE = kEdiOrdersDay + 1;

// Runs each case once per Family: writes go through the member pointers of f, checks read the
// tables back through q1 or turn a report query into text with rows. Confirmations and link
// statuses need a Trans12 started by the caller; the other writes here are called without one.
class EdiOrders : public test::SqlFixture, public ::testing::WithParamInterface<Family> {
 protected:
  // Can be bound in an initialiser because gtest sets the parameter before it constructs the
  // fixture.
  const Family& f = GetParam();
  // Lets a test move time by hand. The header test steps it one hour and expects hour 10 in
  // REG_TIME, so the starting time has to give hour 9 there.
  sys::ScopedManualTime time;

  // Takes a new ID before saving, since saving under an existing ID replaces that order, and
  // returns it so that lines and links can be attached.
  int32_t order(const char* number) {
    TRecOrder o;
    o.ID = dm->GetOrderID();
    o.ORDER_NUMBER = number;
    o.ORDER_DATE = kEdiOrdersDay + 0.5;
    o.BUYER_GLN = "4600000000001";
    o.ORDER_STATUS = 0;
    (dm.get()->*f.orderH)(o);
    return o.ID;
  }
  // The count goes to CONFIRM_COUNT only; ORDER_COUNT stays 10. One record thus serves both
  // f.item, which stores the line, and f.confirm, which records the confirmed quantity.
  TRecOrderItem line(int32_t id, const char* gtin, double count) {
    TRecOrderItem it;
    it.ORDER_ID = id;
    it.GTIN = gtin;
    it.BUYER_CODE = QString("B-") + gtin;
    it.ORDER_COUNT = 10;
    it.CONFIRM_COUNT = count;
    return it;
  }
  // Rows of a prepared query as "column=value" of the columns asked.
  std::vector<QString> rows(fb::Query* q, const QStringList& cols) {
    std::vector<QString> out;
    // A null query yields no rows, so a comparison with expected rows fails instead of the process
    // crashing.
    if (!q) return out;
    q->open();
    for (; !q->eof(); q->next()) {
      QStringList r;
      // Columns appear in the order asked, not in that of the statement, for example "ID=1
      // DOC_COUNT=2 RSP_DOC_COUNT=1".
      for (const QString& c : cols) r << c + "=" + q->asText(c);
      out.push_back(r.join(' '));
    }
    q->close();
    return out;
  }
  // Lets one SQL text serve both families: "FROM %D" becomes "FROM ORDERS_DOC" or "FROM
  // ORDERS_DOC_RAGUL".
  QString q1(const QString& sql) { return scalar(QString(sql).replace("%O", f.orders).replace("%I", f.items).replace("%D", f.doc)); }
};

TEST_P(EdiOrders, OrderLifeFromReceiptToDespatch) {
  const int32_t id = order("ZK-1");
  ASSERT_GT(id, 0);
  const int32_t lonely = order("ZK-2");  // never linked to an invoice
  EXPECT_EQ(lonely, id + 1);
  (dm.get()->*f.item)(line(id, "4601", 0));
  (dm.get()->*f.item)(line(id, "4602", 0));
  (dm.get()->*f.item)(line(id, "4602", 0));  // the same line again: an upsert
  EXPECT_EQ(q1("SELECT COUNT(*) FROM %I"), "2");

  (dm.get()->*f.link)(id, 101);
  (dm.get()->*f.link)(id, 102);
  // The confirmations and the link status form one series in Trans12, which the caller opens and
  // commits.
  dm->StartT12();
  EXPECT_TRUE((dm.get()->*f.confirm)(line(id, "4601", 5)));
  EXPECT_TRUE((dm.get()->*f.confirm)(line(id, "4699", 1)));  // no such line: one with the three columns
  EXPECT_TRUE((dm.get()->*f.linkStatus)(id, 101, 1));
  EXPECT_EQ(q1("SELECT COUNT(*) FROM %D WHERE DOC_STATUS = 1"), "0");  // nothing seen before the commit
  dm->CommitT12();
  EXPECT_EQ(q1("SELECT CAST(CONFIRM_COUNT AS INTEGER) FROM %I WHERE GTIN = '4601'"), "5");
  // -1 stands for NULL here: confirming an unknown line inserts it without the ORDER_COUNT of 10
  // that the record carries.
  EXPECT_EQ(q1("SELECT CAST(COALESCE(ORDER_COUNT, -1) AS INTEGER) FROM %I WHERE GTIN = '4699'"), "-1");

  const QStringList counts{"ID", "DOC_COUNT", "RSP_DOC_COUNT"};
  // DOC_COUNT counts the links 101 and 102; RSP_DOC_COUNT counts only 101, whose status was set to
  // 1. An order without links still gets its row with zeros.
  EXPECT_EQ(rows((dm.get()->*f.resp)(kEdiOrdersDatB, kEdiOrdersDatE), counts),
            (std::vector<QString>{QString("ID=%1 DOC_COUNT=2 RSP_DOC_COUNT=1").arg(id),
                                  QString("ID=%1 DOC_COUNT=0 RSP_DOC_COUNT=0").arg(lonely)}));
  EXPECT_TRUE(rows((dm.get()->*f.resp)(kEdiOrdersDatE, kEdiOrdersDatE + 1), counts).empty());  // another period
  // One row per link rather than per order, so the unlinked order does not appear.
  EXPECT_EQ(rows((dm.get()->*f.mag)(kEdiOrdersDatB, kEdiOrdersDatE), {"ID", "DOC_NOM"}),
            (std::vector<QString>{QString("ID=%1 DOC_NOM=101").arg(id), QString("ID=%1 DOC_NOM=102").arg(id)}));

  // The line query runs in Trans12 itself, so it must be active before the call and stay so until
  // rows has closed the query.
  dm->StartT12();
  fb::Query* items = (dm.get()->*f.itemsIn)(id, dm->Trans12);
  EXPECT_EQ(rows(items, {"GTIN"}).size(), 3u);
  dm->CommitT12();

  (dm.get()->*f.status)(id, 1);
  (dm.get()->*f.status)(lonely, 1);
  (dm.get()->*f.linkNom)(id, 200);  // every link of the order
  EXPECT_EQ(q1("SELECT COUNT(*) FROM %D WHERE DOC_NOM = 200"), "2");
  // Again a row per link: both now carry 200, and the unlinked order is absent although its status
  // is 1 too.
  EXPECT_EQ(rows((dm.get()->*f.desadv)(kEdiOrdersDatB, kEdiOrdersDatE), {"ID", "DOC_NOM", "DOC_COUNT"}),
            (std::vector<QString>(2, QString("ID=%1 DOC_NOM=200 DOC_COUNT=2").arg(id))));
  // One row per order, so the two links do not double the first and the unlinked one is kept.
  EXPECT_EQ(rows((dm.get()->*f.desadvOne)(kEdiOrdersDatB, kEdiOrdersDatE), counts),
            (std::vector<QString>{QString("ID=%1 DOC_COUNT=2 RSP_DOC_COUNT=1").arg(id),
                                  QString("ID=%1 DOC_COUNT=0 RSP_DOC_COUNT=0").arg(lonely)}));
  EXPECT_TRUE(dm->lastError().isEmpty()) << dm->lastError().toStdString();
}

TEST_P(EdiOrders, SavingAgainReplacesTheHeaderAndItsTime) {
  TRecOrder o;
  o.ID = 7;
  o.ORDER_NUMBER = "first";
  o.ORDER_DATE = kEdiOrdersDay;
  (dm.get()->*f.orderH)(o);
  // Without this step both saves would carry the same time and the REG_TIME check could not tell
  // them apart.
  time.clock.advanceMs(3600 * 1000);
  o.ORDER_NUMBER = "second";
  o.SHIP_TO_INFO = QString(300, 'x');  // cut to its column
  (dm.get()->*f.orderH)(o);
  EXPECT_EQ(q1("SELECT COUNT(*) || ' ' || MAX(ORDER_NUMBER) || ' ' || MAX(CHAR_LENGTH(SHIP_TO_INFO)) FROM %O"),
            "1 second 255");
  EXPECT_EQ(q1("SELECT EXTRACT(HOUR FROM REG_TIME) FROM %O"), "10");
}

TEST_P(EdiOrders, AFailedReadySeriesLeavesQuantitiesAndLinksAsBefore) {
  const int32_t id = order("ZK-3");
  (dm.get()->*f.item)(line(id, "4601", 2));
  (dm.get()->*f.link)(id, 101);
  // The database refuses a status above 1, so the series fails at its end.
  exec(QString("ALTER TABLE %1 ADD CONSTRAINT CHK_%1 CHECK (DOC_STATUS IS NULL OR DOC_STATUS <= 1)").arg(f.doc));
  dm->StartT12();
  EXPECT_TRUE((dm.get()->*f.confirm)(line(id, "4601", 9)));
  // Status 5 breaks the constraint; the failed call also ends Trans12, which undoes the quantity 9
  // confirmed just before.
  EXPECT_FALSE((dm.get()->*f.linkStatus)(id, 101, 5));
  EXPECT_FALSE(dm->Trans12.active());
  EXPECT_FALSE(dm->lastError().isEmpty());
  // The rest of the series cannot run outside a started Trans12 either.
  EXPECT_FALSE((dm.get()->*f.confirm)(line(id, "4601", 9)));
  // 2 is the quantity stored before the series; neither the undone 9 nor the refused one may show.
  EXPECT_EQ(q1("SELECT CAST(CONFIRM_COUNT AS INTEGER) FROM %I"), "2");
  EXPECT_EQ(q1("SELECT COALESCE(DOC_STATUS, 0) FROM %D"), "0");
}

INSTANTIATE_TEST_SUITE_P(BothChains, EdiOrders, ::testing::ValuesIn(kFamilies),
                         [](const ::testing::TestParamInfo<Family>& i) { return std::string(i.param.name); });

}  // namespace
