// The sales-force tables: the order log of the watchers and the outlets with
// their linked counterparties.
#include <gtest/gtest.h>

#include <set>

#include "support/SqlFixture.h"
#include "model/reports/sales/ElemMonTP.h"
#include "model/exchange/RecTorgT.h"
#include "store/records/RecordsLogs.h"

using namespace lmw;

namespace {

// Orders go in through InsertFLogPPC, built by row(), and come back through rows(), so the checks
// see records that passed FieldsToLogPPC. Where a single stored column matters, a test reads it
// with scalar() instead.
class OrderLog : public test::SqlFixture {
 protected:
  TLogPPC row(TDateTime dt, int32_t status, int32_t docNom = 0, int32_t klCode = 0) {
    TLogPPC r;
    r.setDT(dt);
    r.setStatus(status);
    r.setDocNom(docNom);
    r.setKlCode(klCode);
    r.setID(999);  // never stored: the table numbers its rows
    r.setPrim(QStringLiteral("заказ принят"));
    return r;
  }
  // Opens, drains and closes the query it is given. A null query gives an empty list, so a failed
  // select shows as a wrong size and not as a crash.
  std::vector<TLogPPC> rows(fb::Query* q) {
    std::vector<TLogPPC> out;
    if (!q) return out;
    for (q->open(); !q->eof(); q->next()) out.push_back(TDataMod::FieldsToLogPPC(*q));
    q->close();
    return out;
  }
  // Midnight of the day. A TDateTime counts in days, so day + 0.1 is 02:24 and day + 1 is the next
  // midnight.
  const TDateTime day = fromQDate(QDate(2024, 3, 5));
};

TEST_F(OrderLog, TwoWorkstationsGetDistinctIncreasingIdsAndMarkingChangesOnlyTheStatus) {
  // Plays the second workstation. Its insert falls between two inserts of dm, so ids numbered
  // separately by each station would collide or come out of order here.
  TDataMod other;
  dm->InsertFLogPPC(QStringLiteral("ppc"), row(day + 0.1, 1));
  other.InsertFLogPPC(QStringLiteral("ppc"), row(day + 0.2, 0));
  dm->InsertFLogPPC(QStringLiteral("ppc"), row(day + 0.3, 0));
  auto got = rows(dm->SelectFLogPPC(QStringLiteral("ppc"), day));
  ASSERT_EQ(got.size(), 3u);
  // Sorting by time restores the order of insertion (0.1, 0.2, 0.3), so the ids must grow along
  // with it whatever order the select returned.
  std::sort(got.begin(), got.end(), [](const TLogPPC& a, const TLogPPC& b) { return a.DT() < b.DT(); });
  EXPECT_LT(got[0].ID(), got[1].ID());
  EXPECT_LT(got[1].ID(), got[2].ID());
  EXPECT_NE(got[0].ID(), 999);

  TLogPPC marked = got[0];
  // Marking toggles by ten: below 10 it is added, otherwise taken off. got[0] was stored with
  // status 1, so the table must hold 11 afterwards.
  marked.setStatus(marked.Status() < 10 ? marked.Status() + 10 : marked.Status() - 10);
  // The record handed over carries a changed text as well. The update must write the status alone,
  // so the column keeps the text that row() gave it.
  marked.setPrim(QStringLiteral("не должно сохраниться"));
  dm->UpdateFLogPPCStatus(got[0].ID(), marked);
  EXPECT_EQ(scalar(QStringLiteral("SELECT FLOGPPC_STATUS FROM FLOGPPC WHERE FLOGPPC_ID = %1").arg(got[0].ID())),
            "11");
  EXPECT_EQ(scalar(QStringLiteral("SELECT FLOGPPC_PRIM FROM FLOGPPC WHERE FLOGPPC_ID = %1").arg(got[0].ID())),
            "заказ принят");
}

TEST_F(OrderLog, SelectionsKeepToTheirWatcherAndDay) {
  dm->InsertFLogPPC(QStringLiteral("ppc"), row(day, 0));                     // exactly at DatB
  dm->InsertFLogPPC(QStringLiteral("edi"), row(day + 0.5, 0));               // another watcher
  dm->InsertFLogPPC(QStringLiteral("ppc"), row(day + 1 - 1.0 / 1440, 0));    // 23:59
  dm->InsertFLogPPC(QStringLiteral("ppc"), row(day + 1, 0));                 // next midnight
  // The 'ppc' selection returns the row exactly at day and also the one at the next midnight, so
  // three rows are right here, not two.
  EXPECT_EQ(rows(dm->SelectFLogPPC(QStringLiteral("ppc"), day)).size(), 3u);
  EXPECT_EQ(rows(dm->SelectFLogPPC(QStringLiteral("edi"), day)).size(), 1u);
  // This selection takes no watcher name. Four rows are stored and three are expected.
  EXPECT_EQ(rows(dm->SelectFLogPPCForRep(day)).size(), 3u);
}

TEST_F(OrderLog, ReportRowsHaveTheFourStatusesAndKeepOrdersWithoutAnInvoice) {
  exec("INSERT INTO KLIENT (KLIENT_TYPE_ID, KLIENT_KOD, KLIENT_NAME, KLIENT_GRKOD) VALUES (2, 1500, 'Ромашка', 1200)");
  // The tag hangs on the group code 1200, not on client 1500, so TAG_2 is found through the
  // client's KLIENT_GRKOD. No tag with CODE_TAG 1 is stored, which is why TAG_1 must be null.
  exec("INSERT INTO KLIENT_TAG (CODE, CODE_TAG, TAG) VALUES (1200, 2, 'Север')");
  // Invoice 70 has the client and the day of the log rows below, so they can be matched with it
  // and show its NZ_STATUSD of 3.
  exec("INSERT INTO NZ (NZ_ID, NZ_N, NZ_H, NZ_KOD, NZ_DAT, NZ_F1, NZ_STATUSD) VALUES (1, 70, 1, 1500, '2024-03-05', 1, 3)");
  // Statuses 2 and 12 must be missing from the report. The other four, with the extra order 71 of
  // status 0, make the expected five rows.
  for (int status : {0, 1, 2, 10, 11, 12}) dm->InsertFLogPPC(QStringLiteral("ppc"), row(day + 0.1, status, 70, 1500));
  dm->InsertFLogPPC(QStringLiteral("ppc"), row(day + 0.2, 0, 71, 1500));  // no such invoice
  fb::Query* q = dm->SelectForRepFLogPPC(day, day + 1);
  ASSERT_NE(q, nullptr);
  // A multiset, because status 0 has to come exactly twice. A plain set would hide a row lost or
  // doubled by the joins.
  std::multiset<int> statuses;
  int withoutInvoice = 0;
  for (q->open(); !q->eof(); q->next()) {
    statuses.insert(q->asInt(QStringLiteral("FLOGPPC_STATUS")));
    EXPECT_EQ(q->asText(QStringLiteral("TAG_2")), "Север");
    EXPECT_TRUE(q->isNull(QStringLiteral("TAG_1")));
    // An order without an invoice must still come, with nulls in the invoice columns. An inner
    // join to NZ would drop it.
    if (q->asInt(QStringLiteral("FLOGPPC_DOCNOM")) == 71) {
      ++withoutInvoice;
      EXPECT_TRUE(q->isNull(QStringLiteral("NZ_F1")));
    } else {
      EXPECT_EQ(q->asInt(QStringLiteral("NZ_STATUSD")), 3);
    }
  }
  q->close();
  EXPECT_EQ(statuses, (std::multiset<int>{0, 0, 1, 10, 11}));
  EXPECT_EQ(withoutInvoice, 1);
}

TEST_F(OrderLog, TextsStoredLongerByAnotherProgramAreCutToTheRecord) {
  // Written with SQL, past InsertFLogPPC, with texts of 120, 60 and 40 characters. Reading them
  // back must cut them to 100, 50 and 34. The columns have to be wide enough for the long texts,
  // or the insert itself fails.
  exec(QStringLiteral("INSERT INTO FLOGPPC (FLOGPPC_WINNAME, FLOGPPC_DT, FLOGPPC_KLNAME, FLOGPPC_UID, FLOGPPC_R5) "
                      "VALUES ('ppc', '2024-03-05 10:00', '%1', '%2', '%3')")
           .arg(QString(120, QChar(u'Я')), QString(60, 'u'), QString(40, 'r')));
  auto got = rows(dm->SelectFLogPPC(QStringLiteral("ppc"), day));
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].KlName(), QString(100, QChar(u'Я')));
  EXPECT_EQ(got[0].UID().size(), 50);
  EXPECT_EQ(got[0].R5().size(), 34);
}

// Outlets are stored with UpdateListTT and tied to clients with UpdateLinkTT, while the clients
// are inserted by SQL. The caller doesn't learn the id of a new outlet, so the tests look it up by
// name with idOf().
class Outlets : public test::SqlFixture {
 protected:
  // Starts from Create01, so whatever isn't set here keeps the value it gave. Callers change
  // further fields, such as D0 or CodeDistrict, before storing.
  TRecTorgT outlet(const QString& name, int32_t type, double lat = 0, double lon = 0) {
    TRecTorgT r = TRecTorgT::Create01();
    r.Name = name;
    r.CodeType = type;
    r.Lat = lat;
    r.Lon = lon;
    return r;
  }
  // The marker %1 stands twice in the text and one arg() fills both, so code 1500 gets the name
  // 'к1500'.
  void klient(int32_t kod, int32_t gr, int32_t mcode3 = 0) {
    exec(QStringLiteral("INSERT INTO KLIENT (KLIENT_TYPE_ID, KLIENT_KOD, KLIENT_NAME, KLIENT_GRKOD, KLIENT_MCODE3) "
                        "VALUES (2, %1, 'к%1', %2, %3)")
             .arg(kod)
             .arg(gr)
             .arg(mcode3));
  }
  // The name is the sole key here, so a test must not store two outlets under one name.
  int32_t idOf(const QString& name) {
    return scalar(QStringLiteral("SELECT ID FROM TT_LIST WHERE NAME = '%1'").arg(name)).toInt();
  }
  // A null query gives the set {"<error>"}, so a failed select can't pass for an empty result.
  // Being a set, the answer says nothing about order or about an outlet returned twice.
  std::set<QString> names(fb::Query* q) {
    std::set<QString> out;
    if (!q) return {QStringLiteral("<error>")};
    for (q->open(); !q->eof(); q->next()) out.insert(q->asText(QStringLiteral("NAME")));
    q->close();
    return out;
  }
};

TEST_F(Outlets, NewOutletsStoredWithIdZeroGetIdsOfTheirOwnAndEditsKeepThem) {
  // Both records go in without an id of their own. The second must become a new row and not
  // overwrite the first.
  dm->UpdateListTT(outlet(QStringLiteral("А"), 1));
  dm->UpdateListTT(outlet(QStringLiteral("Б"), 1));
  const int32_t a = idOf(QStringLiteral("А")), b = idOf(QStringLiteral("Б"));
  EXPECT_GT(a, 0);
  EXPECT_GT(b, 0);
  EXPECT_NE(a, b);
  TRecTorgT e = outlet(QStringLiteral("А2"), 3);
  // With an existing id the same call edits: the count stays at 2, and name "А2" followed by D4 =
  // 1 reads as "А21".
  e.ID = a;
  e.D4 = 1;
  dm->UpdateListTT(e);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM TT_LIST"), "2");
  EXPECT_EQ(scalar(QStringLiteral("SELECT NAME || D4 FROM TT_LIST WHERE ID = %1").arg(a)), "А21");
}

TEST_F(Outlets, FiltersByTypeDistrictGroupManagerAndWeekday) {
  // The data gives each filter a different answer: A has type 1, group 245 and manager code 7; B
  // has type 1, group 300 and manager code 0; C has type 2, district 4 and no client.
  klient(1500, 245, 7);
  klient(1501, 300);
  TRecTorgT a = outlet(QStringLiteral("A"), 1), b = outlet(QStringLiteral("B"), 1), c = outlet(QStringLiteral("C"), 2);
  // This flag belongs to weekday 0, the day SelectListTTPlus is asked for below.
  a.D0 = 1;
  c.CodeDistrict = 4;
  for (auto* r : {&a, &b, &c}) dm->UpdateListTT(*r);
  dm->UpdateLinkTT(idOf("A"), 1500);
  dm->UpdateLinkTT(idOf("A"), 1500);  // linked once
  dm->UpdateLinkTT(idOf("B"), 1501);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM TT_LIST_LINK"), "2");
  // The arguments are type, district, manager and group, and -1 switches a filter off.
  EXPECT_EQ(names(dm->SelectListTT(-1, -1, -1, -1)), (std::set<QString>{"A", "B", "C"}));
  EXPECT_EQ(names(dm->SelectListTT(1, -1, -1, -1)), (std::set<QString>{"A", "B"}));
  EXPECT_EQ(names(dm->SelectListTT(-1, 4, -1, -1)), (std::set<QString>{"C"}));
  EXPECT_EQ(names(dm->SelectListTT(-1, -1, -1, 300)), (std::set<QString>{"B"}));
  EXPECT_EQ(names(dm->SelectListTT(-1, -1, 7, -1)), (std::set<QString>{"A"}));  // third manager code
  // 0 does not switch the manager filter off. It is compared like other codes and finds B through
  // client 1501.
  EXPECT_EQ(names(dm->SelectListTT(-1, -1, 0, -1)), (std::set<QString>{"B"}));  // C has no links
  EXPECT_EQ(names(dm->SelectListTTPlus(-1, -1, 0)), (std::set<QString>{"A"}));
  // Weekday 7 behaves like -1, no weekday filter, so type 1 gives both A and B. With 0 only A
  // came, because of its flag.
  for (int day : {7, -1}) EXPECT_EQ(names(dm->SelectListTTPlus(1, -1, day)).size(), 2u) << day;
  EXPECT_EQ(dm->SelectCodeForAKB(idOf("A")), 1500);
  // B has a linked client too, yet the answer is -1. Its client differs from A's in group (300,
  // not 245) and in third manager code (0, not 7).
  EXPECT_EQ(dm->SelectCodeForAKB(idOf("B")), -1);
  EXPECT_EQ(dm->SelectLinkRecTT(1501).Name, "B");
  // A client without a link gives a record with ID 0, not an error.
  EXPECT_EQ(dm->SelectLinkRecTT(9999).ID, 0);
}

TEST_F(Outlets, FiveHundredMetresAreFiveThousandthsOfADegreeEachWay) {
  // 500 m divided by 100000 is 0.005 degrees. This outlet is 0.0049 off in both directions, about
  // 0.0069 along the diagonal, and must still be found: the area is a box and not a circle.
  dm->UpdateListTT(outlet(QStringLiteral("in"), 1, 55.0049, 37.0049));
  dm->UpdateListTT(outlet(QStringLiteral("lat out"), 1, 55.0051, 37.0));
  // 0.0051 west of the centre, so the limit has to hold below the given longitude as well as above
  // it.
  dm->UpdateListTT(outlet(QStringLiteral("lon out"), 1, 55.0, 36.9949));
  // Stands exactly on the centre, so the type alone keeps it out.
  dm->UpdateListTT(outlet(QStringLiteral("type 2"), 2, 55.0, 37.0));
  EXPECT_EQ(names(dm->SelectListTTGPS(55.0, 37.0, 1, 500)), (std::set<QString>{"in"}));
}

TEST_F(Outlets, DeletingAnOutletTakesItsLinksAlong) {
  klient(1500, 1);
  dm->UpdateListTT(outlet(QStringLiteral("A"), 1));
  dm->UpdateListTT(outlet(QStringLiteral("B"), 1));
  dm->UpdateLinkTT(idOf("A"), 1500);
  // Both outlets share one client. A deletion that went by the client would take B's link too and
  // leave 0 links instead of 1.
  dm->UpdateLinkTT(idOf("B"), 1500);
  dm->DeleteListTT(idOf("A"));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM TT_LIST"), "1");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM TT_LIST_LINK"), "1");
  dm->DeleteLinkTT(idOf("B"), 1500);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM TT_LIST_LINK"), "0");
}

TEST_F(Outlets, SalesByOutletCountTheHalfOpenPeriodFromTheEnd) {
  klient(1500, 40);
  klient(1501, 40);
  dm->UpdateListTT(outlet(QStringLiteral("A"), 1));
  dm->UpdateListTT(outlet(QStringLiteral("B"), 1));
  dm->UpdateLinkTT(idOf("A"), 1500);
  // Client 1500 has two outlets and client 1501 has none.
  dm->UpdateLinkTT(idOf("B"), 1500);
  // The period leaves its first day out and takes its last day in. The 100 of 1 March doesn't
  // count and the 20 of 10 March does, so the sum is 20, not 120.
  exec("INSERT INTO NZ (NZ_ID, NZ_N, NZ_H, NZ_KOD, NZ_DAT, DOCS_CZG) VALUES (1, 1, 1, 1500, '2024-03-01', 100)");
  exec("INSERT INTO NZ (NZ_ID, NZ_N, NZ_H, NZ_KOD, NZ_DAT, DOCS_CZG) VALUES (2, 2, 1, 1500, '2024-03-10', 20)");
  exec("INSERT INTO NZ (NZ_ID, NZ_N, NZ_H, NZ_KOD, NZ_DAT, DOCS_CZG) VALUES (3, 3, 1, 1501, '2024-03-05', 7)");
  fb::Query* q = dm->SelectSaleTT(fromQDate(QDate(2024, 3, 1)), fromQDate(QDate(2024, 3, 10)));
  ASSERT_NE(q, nullptr);
  std::map<std::pair<int, int>, double> sums;  // (client, outlet or 0) -> sum
  // A sum is not divided among outlets: 1500 shows 20 under A and 20 under B. Sales of a client
  // without an outlet stay in the result with a null TT_ID, stored here under outlet 0.
  for (q->open(); !q->eof(); q->next())
    sums[{q->asInt(QStringLiteral("NZ_KOD")), q->isNull(QStringLiteral("TT_ID")) ? 0 : q->asInt(QStringLiteral("TT_ID"))}] =
        q->asDouble(QStringLiteral("SUM_SALE"));
  q->close();
  const std::map<std::pair<int, int>, double> want{
      {{1500, idOf("A")}, 20}, {{1500, idOf("B")}, 20}, {{1501, 0}, 7}};
  EXPECT_EQ(sums, want);
}

TEST_F(Outlets, AnalysisCountsOnlyRecentSalesAndLeavesGroup115Out) {
  klient(1500, 40);
  klient(1501, 115);
  exec("INSERT INTO KLIENT_TAG (CODE, CODE_TAG, TAG) VALUES (40, 2, 'Юг')");
  dm->UpdateListTT(outlet(QStringLiteral("A"), 1));
  dm->UpdateLinkTT(idOf("A"), 1500);
  // This client is linked to the same outlet but belongs to group 115, so the query must end after
  // the single row of 1500.
  dm->UpdateLinkTT(idOf("A"), 1501);
  // Lies before the fixed start of the analysis and the sale of January 2019 after it, so the sum
  // must be 20 and not 120.
  exec("INSERT INTO NZ (NZ_ID, NZ_N, NZ_H, NZ_KOD, NZ_DAT, DOCS_CZG) VALUES (1, 1, 1, 1500, '2018-09-30', 100)");
  exec("INSERT INTO NZ (NZ_ID, NZ_N, NZ_H, NZ_KOD, NZ_DAT, DOCS_CZG) VALUES (2, 2, 1, 1500, '2019-01-10', 20)");
  // WDAY is derived from the date of this visit: 7 January 2019 was a Monday, which gives 1.
  exec("INSERT INTO WORK_TP (CODE_KL, DAT, STATUS, DIR_NAME) VALUES (1500, '2019-01-07', 8, 'tp1')");
  fb::Query* q = dm->SelectAnalticTT(idOf("A"));
  ASSERT_NE(q, nullptr);
  q->open();
  ASSERT_FALSE(q->eof());
  EXPECT_EQ(q->asInt(QStringLiteral("KLIENT_KOD")), 1500);
  EXPECT_DOUBLE_EQ(q->asDouble(QStringLiteral("SUM_SALE")), 20);
  EXPECT_EQ(q->asText(QStringLiteral("GR_TAG")), "Юг");
  EXPECT_EQ(q->asInt(QStringLiteral("WDAY")), 1);  // a Monday
  q->next();
  EXPECT_TRUE(q->eof());
  q->close();
}

TEST_F(Outlets, MapRowsNotesAndAddressObjects) {
  dm->UpdateTempTT(5, QStringLiteral("run-1"), QStringLiteral("Север"), QStringLiteral("Север"), 0);
  dm->UpdateTempTT(5, QStringLiteral("run-1"), QStringLiteral("Север 2"), QStringLiteral("Север"), 0);
  dm->UpdateTempTT(5, QStringLiteral("run-1"), QStringLiteral(""), QStringLiteral(""), 0);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM TT_TEMP"), "2");
  dm->UpdateInfoVal(710, QStringLiteral("12"), QStringLiteral("звонить до 10"));
  // Same key '12' under another number. SelectPrimTT must return the note stored under one of the
  // two numbers only, hence a single row.
  dm->UpdateInfoVal(711, QStringLiteral("12"), QStringLiteral("чужое"));
  fb::Query* q = dm->SelectPrimTT();
  ASSERT_NE(q, nullptr);
  int n = 0;
  for (q->open(); !q->eof(); q->next()) ++n;
  q->close();
  EXPECT_EQ(n, 1);

  // The last column holds the GUID of the parent, so the three rows form a chain of region, town
  // and street. The inserts name no columns and therefore depend on the column order of
  // FIAS_ADDROBJ.
  exec("INSERT INTO FIAS_ADDROBJ VALUES ('g1', 'Тверская', 'Тверская', 'обл', 1, '')");
  exec("INSERT INTO FIAS_ADDROBJ VALUES ('g2', 'Тверь', 'Тверь', 'г', 4, 'g1')");
  exec("INSERT INTO FIAS_ADDROBJ VALUES ('g3', 'Ленина', 'Ленина', 'ул', 7, 'g2')");
  auto count = [&](const QString& text) {
    fb::Query* f = dm->SelectAdrObj(text);
    int c = 0;
    for (f->open(); !f->eof(); f->next()) ++c;
    f->close();
    return c;
  };
  EXPECT_EQ(count(QStringLiteral("Твер")), 2);
  // An empty search text means no restriction and returns all three objects.
  EXPECT_EQ(count(QString()), 3);
  // The quote must arrive as part of a value. Pasted into the SQL, OR 1=1 would match the three
  // rows instead of none.
  EXPECT_EQ(count(QStringLiteral("' OR 1=1 --")), 0);
  const TRecAdrObj o = dm->SelectOneAdrObj(QStringLiteral("g2"));
  EXPECT_EQ(o.PARENTGUID, "g1");
  EXPECT_EQ(o.AOLEVEL, 4);
  // An unknown GUID gives an empty record with level 0.
  EXPECT_EQ(dm->SelectOneAdrObj(QStringLiteral("none")).AOLEVEL, 0);
}

// Covers the plans, folders and GPS points of the representatives. Several of the counts run in
// dm->Trans20 and leave it open, so the tests commit it themselves when they have finished
// counting.
class Representatives : public test::SqlFixture {
 protected:
  void SetUp() override {
    SqlFixture::SetUp();
    dm->ConnectDB();  // the monitoring has connected before it counts
  }
  // The first arg() fills %1 to %3 in one go. Each later one takes the lowest marker left, so
  // latitude, status text and number must stay in this order. The longitude is the same for every
  // point, and an empty status text means no fix.
  void point(const char* tp, const char* kl, const char* time, double lat, const char* status, int st) {
    exec(QStringLiteral("INSERT INTO GPS_INFO (CODE_TP, CODE_KL, GPS_TIME, LAT, LON, GPS_STATUS, STATUS) "
                        "VALUES ('%1', '%2', '%3', %4, 37.5, '%5', %6)")
             .arg(QLatin1String(tp), QLatin1String(kl), QLatin1String(time))
             .arg(lat)
             .arg(QLatin1String(status))
             .arg(st));
  }
  const TDateTime day = fromQDate(QDate(2024, 3, 5)) + 0.4;  // cut to the day
};

TEST_F(Representatives, AssignmentsForDebtsAndSalesAreTwoRows) {
  // Dates 0 and 1 are markers for the two standing assignments, not real days. As TDateTime they
  // fall on 30 and 31 December 1899, which is why the check below looks before 1900.
  dm->UpdateWorkTP(TRecWorkTP{1500, 0, 0, QStringLiteral("tp1")});
  dm->UpdateWorkTP(TRecWorkTP{1500, 1, 0, QStringLiteral("tp1")});
  dm->UpdateWorkTP(TRecWorkTP{1500, day, 8, QStringLiteral("tp1")});
  // 0.4 + 0.3 is still below 1, so after cutting to the day this is the same row again: four calls
  // leave three rows.
  dm->UpdateWorkTP(TRecWorkTP{1500, day + 0.3, 8, QStringLiteral("tp1")});  // the same day
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM WORK_TP"), "3");
  dm->DeleteWorkTP(TRecWorkTP{1500, 0, 0, QStringLiteral("tp1")});
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM WORK_TP WHERE DAT < '1900-01-01'"), "1");
  EXPECT_EQ(dm->SelectPathCount(day, QStringLiteral("tp1")), 1);
  EXPECT_EQ(dm->SelectPathCount(day, QStringLiteral("tp2")), 0);
  dm->Trans20.commit();
}

TEST_F(Representatives, DayCountsOverTheGpsPoints) {
  point("tp1", "1500", "2024-03-05 09:00", 55.1, "ok", 1);
  point("tp1", "1500", "2024-03-05 10:00", 55.1, "ok", 1);
  point("tp1", "1500", "2024-03-05 11:00", 55.1, "ok", 2);
  point("tp1", "1501", "2024-03-05 12:00", 0, "ok", 4);     // a fix at latitude 0
  point("tp1", "-", "2024-03-05 13:00", 55.2, "ok", 0);     // on the way
  point("tp1", "1502", "2024-03-06 09:00", 55.1, "ok", 1);  // another day
  point("tp2", "1503", "2024-03-05 09:00", 55.1, "", 1);    // no fix
  const QString tp1 = QStringLiteral("tp1"), tp2 = QStringLiteral("tp2");
  struct Case {
    int32_t status, want;
  };
  // Clients are counted once however many points they have: status 1 occurs twice for 1500 and
  // gives 1. With -1 the visited clients are 1500 and 1501, and the point with client '-' is not
  // one.
  for (Case c : {Case{-1, 2}, Case{1, 1}, Case{2, 1}, Case{4, 1}})
    EXPECT_EQ(dm->SelectKlCount(day, tp1, c.status), c.want) << c.status;
  // Here points count and not clients: three of 1500 and one of 1501. The point on the way drops
  // out, while SelectCountGPS below includes it and gets 5.
  EXPECT_EQ(dm->SelectCountWork(day, tp1), 4);
  EXPECT_EQ(dm->SelectCountGPS(day, tp1), 5);
  EXPECT_EQ(dm->SelectInfoGPS(day, tp1), "Да");
  EXPECT_EQ(dm->SelectCountGPS(day, tp2), 0);
  EXPECT_EQ(dm->SelectInfoGPS(day, tp2), "");
  EXPECT_TRUE(dm->Trans20.active());  // left open for the next count

  // Only the point at latitude 0 has a fix: counted as a point, not as valid.
  exec("DELETE FROM GPS_INFO WHERE CODE_KL <> '1501'");
  // Ends the transaction of the earlier counts, so the next ones run in a transaction begun after
  // the deletion.
  dm->Trans20.commit();
  EXPECT_EQ(dm->SelectCountGPS(day, tp1), 1);
  EXPECT_EQ(dm->SelectInfoGPS(day, tp1), "");
  // The three counts are added up so that one check covers them: a representative with data on
  // other days and an unknown folder must both give 0 throughout.
  for (const char* folder : {"tp1", "nobody"})
    EXPECT_EQ(dm->SelectPathCount(day, QLatin1String(folder)) + dm->SelectKlCount(day + 5, QLatin1String(folder), -1) +
                  dm->SelectCountAKB(day + 5, day + 6, QLatin1String(folder)),
              0);
  dm->Trans20.commit();
}

TEST_F(Representatives, AFailedCountEndsTrans20AndTheNextStartsItAgain) {
  // Without its table SelectCountAKB must fail. It answers 0 like a count that found nothing, so
  // the failure shows only in lastError and in Trans20 no longer being active.
  exec("DROP TABLE TT_STATUS");
  EXPECT_EQ(dm->SelectCountAKB(day, day + 1, QStringLiteral("tp1")), 0);
  EXPECT_FALSE(dm->Trans20.active());
  EXPECT_FALSE(dm->lastError().isEmpty());
  EXPECT_EQ(dm->SelectPathCount(day, QStringLiteral("tp1")), 0);
  EXPECT_TRUE(dm->Trans20.active());
  dm->Trans20.commit();
}

TEST_F(Representatives, WorkingDayBoundsAndTrack) {
  // Codes 1101 and 1102 mark the start and the end of the working day. MIN_TIME is the latest
  // start, 08:30 and not 08:00, in spite of its name.
  point("tp1", "1101", "2024-03-05 08:00", 55.1, "ok", 0);
  point("tp1", "1101", "2024-03-05 08:30", 55.1, "ok", 0);  // started again: the latest
  point("tp1", "1500", "2024-03-05 10:00", 55.1, "ok", 1);
  point("tp1", "1500", "2024-03-05 11:00", 55.1, "", 1);
  point("tp1", "1102", "2024-03-05 18:00", 55.1, "ok", 0);
  fb::Query* q = dm->SelectGPSInfoMinMax(day, QStringLiteral("tp1"));
  ASSERT_NE(q, nullptr);
  q->open();
  const TDateTime minT = q->asDateTime(QStringLiteral("MIN_TIME")), maxT = q->asDateTime(QStringLiteral("MAX_TIME"));
  q->close();
  EXPECT_EQ(toQDateTime(minT).time(), QTime(8, 30));
  EXPECT_EQ(toQDateTime(maxT).time(), QTime(18, 0));
  q = dm->SelectGPSInfo(minT, maxT, QStringLiteral("tp1"));
  QStringList track;
  for (q->open(); !q->eof(); q->next()) track << q->asText(QStringLiteral("CODE_KL"));
  q->close();
  // The start at 08:00 lies before minT and the point at 11:00 has no fix, so three of the five
  // points remain.
  EXPECT_EQ(track, (QStringList{"1101", "1500", "1102"}));  // both bounds in, no fix left out

  exec("DELETE FROM GPS_INFO WHERE CODE_KL = '1101'");
  q = dm->SelectGPSInfoMinMax(day, QStringLiteral("tp1"));
  q->open();
  // Without a start mark the bound is null. The time of another point must not take its place.
  EXPECT_TRUE(q->isNull(QStringLiteral("MIN_TIME")));
  q->close();
}

TEST_F(Representatives, TrackReportNamesClientsAndSurvivesAClientTextThatIsNoNumber) {
  exec("INSERT INTO KLIENT (KLIENT_TYPE_ID, KLIENT_KOD, KLIENT_NAME) VALUES (2, 1500, 'Ромашка')");
  // Stored as TP1 and asked for as tp1, so the folder is compared without regard to case.
  point("TP1", "1500", "2024-03-05 10:00", 55.1, "ok", 1);
  // This text can't be cast to a client number. The row must still come, with a null name, whereas
  // the point with client '-' is left out altogether.
  point("TP1", "абв", "2024-03-05 11:00", 55.1, "ok", 1);
  point("TP1", "-", "2024-03-05 12:00", 55.1, "ok", 1);
  point("TP1", "1500", "2024-03-06 00:00", 55.1, "ok", 1);  // the end is open
  fb::Query* q = dm->SelectRepGPS(fromQDate(QDate(2024, 3, 5)), fromQDate(QDate(2024, 3, 6)), QStringLiteral("tp1"));
  ASSERT_NE(q, nullptr);
  QStringList names;
  for (q->open(); !q->eof(); q->next())
    names << (q->isNull(QStringLiteral("NAME_KL")) ? QStringLiteral("<null>") : q->asText(QStringLiteral("NAME_KL")));
  q->close();
  EXPECT_EQ(names, (QStringList{"Ромашка", "<null>"}));
}

TEST_F(Representatives, FoldersProfilesAndMessages) {
  exec("INSERT INTO KLIENT_TAG (CODE, CODE_TAG, TAG) VALUES (40, 2, 'Север')");
  ASSERT_TRUE(dm->ReplaceDirTP(QStringLiteral("TP1"), {40, 41}));
  // Replaces the folder's whole set of groups, ignoring case. {40, 41} stored for TP1 becomes
  // {40}, so one row remains.
  ASSERT_TRUE(dm->ReplaceDirTP(QStringLiteral("tp1"), {40}));
  EXPECT_EQ(scalar("SELECT COUNT(*) || MIN(DIR_NAME) FROM DIR_TP"), "1tp1");
  dm->InsertDirTP(QStringLiteral("TP2"), 41);
  dm->DeleteDirTP(QStringLiteral("Tp2"));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM DIR_TP"), "1");

  dm->UpdateOrInsertListDirTP(QStringLiteral(" Tp1 "), QStringLiteral(" Иванов "), 0);
  // The first call's blanks are trimmed, so this one meets the same folder and changes its name
  // instead of adding a row.
  dm->UpdateOrInsertListDirTP(QStringLiteral("Tp1"), QStringLiteral("Петров"), 0);
  EXPECT_EQ(scalar("SELECT COUNT(*) || MAX(DIR_NAME) || MAX(TP_NAME) FROM LIST_DIR_TP"), "1Tp1Петров");

  // The rows of status 3 must come newest first. Their tag can be reached through folder tp1,
  // which DIR_TP ties to group 40.
  exec("INSERT INTO TT_STATUS (CODE_KL, DAT, STATUS, DIR_NAME) VALUES (1500, '2024-03-04', 3, 'tp1')");
  exec("INSERT INTO TT_STATUS (CODE_KL, DAT, STATUS, DIR_NAME) VALUES (1500, '2024-03-05', 3, 'tp1')");
  exec("INSERT INTO TT_STATUS (CODE_KL, DAT, STATUS, DIR_NAME) VALUES (1500, '2024-03-05', 4, 'tp1')");
  exec("INSERT INTO TT_LIST_LINK (TT_ID, KLIENT_KOD) VALUES (9, 1500)");
  fb::Query* q = dm->SelectProfilTT(3);
  ASSERT_NE(q, nullptr);
  QStringList rows;
  for (q->open(); !q->eof(); q->next())
    rows << QStringLiteral("%1 %2 %3").arg(toQDate(q->asDateTime(QStringLiteral("DAT"))).day()).arg(
                q->asText(QStringLiteral("TAG")), q->asText(QStringLiteral("TT_ID")));
  q->close();
  EXPECT_EQ(rows, (QStringList{"5 Север 9", "4 Север 9"}));
  // Rows are counted, not clients: both statuses of 5 March belong to client 1500 and give 2. The
  // row of 4 March is outside the period.
  EXPECT_EQ(dm->SelectCountAKB(fromQDate(QDate(2024, 3, 5)), fromQDate(QDate(2024, 3, 6)), QStringLiteral("tp1")), 2);
  dm->Trans20.commit();

  exec("INSERT INTO LIST_TP (DIR_NAME) VALUES (' TP7 ')");
  QStringList L;
  dm->SelectListTP(L);
  // SelectListTP appends and does not clear the list, so a second call doubles it. Names arrive
  // trimmed and in lower case.
  dm->SelectListTP(L);
  EXPECT_EQ(L, (QStringList{"tp7", "tp7"}));

  // The message takes its OPER_CODE from this global, not from an argument.
  globals().CurOperCode = 12;
  dm->InsertMesTP(QStringLiteral("TP7"), QStringLiteral("План"), QStringLiteral("Позвоните"));
  EXPECT_EQ(scalar("SELECT DIR_NAME || MES_TITLE || MES_BODY || OPER_CODE FROM LOG_MES_TP WHERE MES_TIME IS NOT NULL"),
            "tp7ПланПозвоните12");
}

TEST_F(Representatives, PlanOfTheDayWithTheLatestPointOfEachClient) {
  dm->UpdateWorkTP(TRecWorkTP{1500, day, 8, QStringLiteral("tp1")});
  dm->UpdateWorkTP(TRecWorkTP{1501, day, 8, QStringLiteral("tp1")});
  point("tp1", "1500", "2024-03-05 09:00", 55.1, "ok", 1);
  point("tp1", "1500", "2024-03-05 10:00", 55.1, "ok", 4);
  // Must not win although it is later: the latest point is sought within the planned day. Client
  // 1500 therefore reads "104", hour 10 and the point's status 4, not the plan's 8.
  point("tp1", "1500", "2024-03-06 10:00", 55.1, "ok", 8);  // the next day
  fb::Query* q = dm->SelectWorkTP(day, QStringLiteral("tp1"));
  ASSERT_NE(q, nullptr);
  std::map<int, QString> got;
  for (q->open(); !q->eof(); q->next())
    got[q->asInt(QStringLiteral("CODE_KL"))] =
        q->isNull(QStringLiteral("GPS_TIME"))
            ? QStringLiteral("-")
            : toQDateTime(q->asDateTime(QStringLiteral("GPS_TIME"))).toString("hh") + q->asText(QStringLiteral("STATUS"));
  q->close();
  // Client 1501 was planned but has no point, and must still appear with a null time.
  EXPECT_EQ(got, (std::map<int, QString>{{1500, "104"}, {1501, "-"}}));
  // Rows are counted here, so a client repeated for each of its points would raise the number
  // above 2.
  q = dm->SelectWorkTPList(day, QStringLiteral("tp1"));
  int n = 0;
  for (q->open(); !q->eof(); q->next()) ++n;
  q->close();
  EXPECT_EQ(n, 2);
}

}  // namespace
