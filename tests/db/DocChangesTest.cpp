/*
 * Changes stored documents through the data module dm and checks the outcome with separate SQL on
 * a test database. The fixture builds records with its filled columns pinned where a test computes
 * with them, and the SaveNew calls store header and lines together. Updaters, deletes and group
 * reads then run on those rows, addressed by document number, goods code or database id. The
 * scalar reads do not see dm's uncommitted writes, so the tests can also tell when a change
 * becomes visible.
 */
#include <gtest/gtest.h>

#include <map>

#include "ColumnFill.h"
#include "support/SqlFixture.h"
#include "base/Dates.h"
#include "db/NamedLists.h"

using namespace lmw;
using test::filled;
using test::hex;

class DocChanges : public test::SqlFixture {
 protected:
  // The pinned values feed the sums expected further down: with a total kol of 7, Kmp2 0.5 gives
  // 3.5, Czg 12 gives 84, and Cz 10 enters the alternative price. Changing one of them here
  // changes those results too.
  Prihod_2 line(double nn, int s, double kol) {
    Prihod_2 l = filled(tlColumns());
    l.setNn(nn);
    l.setS(static_cast<uint8_t>(s));
    l.setKol(kol);
    l.setKmp2(0.5);
    l.setCz(10);
    l.setCzg(12);
    l.setSek(2);
    return l;
  }
  template <class Rec>
  Rec header(const std::vector<DocColumn<Rec>>& cols, int n, int posted, QDate day) {
    // The date is split into three byte fields and the year keeps two digits, so 2024 is stored as
    // 24. The posted argument lands in F1, which decides whether a later delete is allowed.
    Rec r = filled(cols);
    r.setN(n);
    r.setF1(posted);
    r.setD(static_cast<uint8_t>(day.day()));
    r.setM(static_cast<uint8_t>(day.month()));
    r.setG(static_cast<uint8_t>(day.year() % 100));
    return r;
  }
  int count(const QString& table) { return scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(); }
};

TEST_F(DocChanges, EveryKindReadsWhatWasWrittenAndKeepsPostedOnDelete) {
  const QDate day(2024, 3, 5);
  std::vector<Prihod_2> lines = {line(500, 3, 2), line(501, 3, 1)};
  Prihod_1 prh = header(prhColumns(), 10, 1, day);
  Prihod_1 akt = header(prhColumns(), 11, 1, day);
  Naklad_1 nkl = header(nklColumns(), 12, 1, day);
  Vdok_1 vnk = header(vnkColumns(), 13, 1, day);
  ASSERT_GT(dm->SaveNewPrh(prh, lines), 0);
  ASSERT_GT(dm->SaveNewAkt(akt, lines), 0);
  ASSERT_GT(dm->SaveNewNkl(nkl, lines), 0);
  ASSERT_GT(dm->SaveNewVnk(vnk, lines), 0);

  Prihod_1 p, a;
  Naklad_1 n;
  Vdok_1 v;
  dm->SelectPrh(10, p);
  dm->SelectRePr(11, a);
  dm->SelectNkl(12, n);
  dm->SelectVnk(13, v);
  EXPECT_EQ(hex(p), hex(prh));
  EXPECT_EQ(hex(a), hex(akt));
  EXPECT_EQ(hex(n), hex(nkl));
  EXPECT_EQ(hex(v), hex(vnk));

  // A missing number: n goes to 0, the rest stays.
  Prihod_1 missing = prh;
  dm->SelectPrh(999, missing);
  EXPECT_EQ(missing.n(), 0);
  EXPECT_EQ(missing.k_p(), prh.k_p());

  // The item selectors hand back a prepared query that the caller opens, walks and closes. The
  // check accepts the two lines in either order, because no order is promised here.
  for (fb::Query* q : {dm->SelectPrhItems(10), dm->SelectRePrItems(11), dm->SelectNklItems(12), dm->SelectVnkItems(13)}) {
    ASSERT_NE(q, nullptr);
    q->open();
    int rows = 0;
    for (; !q->eof(); q->next()) {
      const Prihod_2 back = TDataMod::FieldsToRecTl(*q);
      EXPECT_TRUE(back.nn() == 500 || back.nn() == 501);
      ++rows;
    }
    q->close();
    EXPECT_EQ(rows, 2);
  }
  const int32_t nklId = scalar("SELECT NZ_ID FROM NZ").toInt();
  EXPECT_EQ(dm->SelectNklRowCount(nklId), 2);
  EXPECT_EQ(dm->SelectMaxNomNkl(), 12);

  // Posted documents survive a delete; unposted ones go with their lines.
  dm->DeletePrh(10);
  dm->DeleteRePr(11);
  dm->DeleteNkl(12);
  dm->DeleteVnk(13);
  for (const char* t : {"PZ", "AZ", "NZ", "VZ", "PT", "NT"}) EXPECT_GT(count(t), 0) << t;
  dm->UpdatePrhLong(QStringLiteral("prov"), 10, 4);
  // The record read earlier still says posted. Writing it back with F1 cleared is what lets the
  // next delete remove the receipt and its lines.
  p.setF1(0);
  dm->UpdatePrh(p);
  dm->DeletePrh(10);
  EXPECT_EQ(count("PZ"), 0);
  EXPECT_EQ(count("PT"), 0);
  // With the table empty, the highest number is reported as 0 rather than as an error.
  EXPECT_EQ(dm->SelectMaxNomPrh(), 0);
}

TEST_F(DocChanges, PurgeKeepsTheDayItselfAndHeaderRewriteKeepsThePrintMark) {
  // The loop variable serves as both number and day, so invoice 4 is dated 4 March and the purge
  // result can be read from the numbers alone.
  for (int d = 4; d <= 6; ++d) {
    Naklad_1 z = header(nklColumns(), d, 0, QDate(2024, 3, d));
    ASSERT_GT(dm->SaveNewNkl(z, {line(1, 1, 1)}), 0);
  }
  dm->UpdateNklLong(QStringLiteral("fprint"), 6, 1);
  dm->UpdateNklDate(QStringLiteral("LastPrintTime"), 6, fromQDate(QDate(2024, 4, 1)));
  Naklad_1 z;
  dm->SelectNkl(6, z);
  Naklad_1 edited = z;
  // The edited copy claims the invoice was not printed. The rewrite must take the new note but
  // leave the stored mark at 1 and the print time at 1 April.
  edited.setFprint(false);
  edited.setLastPrintTime(0);
  edited.setPrim(QStringLiteral("правка"));
  dm->UpdateNkl(edited);
  EXPECT_EQ(scalar("SELECT NZ_FPRINT || ' ' || NZ_PRIM FROM NZ WHERE NZ_N = 6"), "1 правка");
  EXPECT_EQ(scalar("SELECT CAST(NZ_LASTPRINTTIME AS DATE) FROM NZ WHERE NZ_N = 6"), "01.04.2024");

  // The bound is exclusive: a cut-off of 5 March removes invoice 4, while 5 and 6 stay.
  dm->DeleteNklByDate(fromQDate(QDate(2024, 3, 5)));
  EXPECT_EQ(scalar("SELECT LIST(NZ_N) FROM (SELECT NZ_N FROM NZ ORDER BY NZ_N)"), "5,6");
  // The final false leaves the write uncommitted, so the outside read still shows 12 (one piece at
  // 12) until CommitW makes the 4 visible.
  dm->UpdateNklSum(5, 1, 2, 3, 4, false);
  EXPECT_EQ(scalar("SELECT DOCS_CZG FROM NZ WHERE NZ_N = 5"), "12.000000");  // not committed yet
  dm->CommitW();
  EXPECT_EQ(scalar("SELECT DOCS_CZG FROM NZ WHERE NZ_N = 5"), "4.000000");
}

TEST_F(DocChanges, UnknownKeysChangeNothingAndDoNotConnect) {
  Prihod_1 z = header(prhColumns(), 7, 0, QDate(2024, 3, 5));
  ASSERT_GT(dm->SaveNewPrh(z, {line(1, 1, 1)}), 0);
  dm->DisConnectDB();
  // Keys are case-sensitive: "PROV" is unknown here although "prov" is accepted elsewhere. Since
  // the connection was dropped first, a still closed connection proves that an unknown key is
  // turned away before the database is touched.
  dm->UpdatePrhLong(QStringLiteral("PROV"), 7, 9);
  dm->UpdatePrhLong(QStringLiteral("oper"), 7, 9);
  dm->UpdateNklLong(QStringLiteral("icar1"), 7, 9);
  dm->UpdateNklLong(QStringLiteral("ICar2"), 7, 9);
  dm->UpdatePrhTlLong(QStringLiteral("S"), 1, 9);
  EXPECT_FALSE(dm->connected());
  // A known key reconnects by itself, and the apostrophe must arrive in the column unchanged.
  dm->UpdatePrhString(QStringLiteral("prim"), 7, QStringLiteral("O'Brien"));
  EXPECT_EQ(scalar("SELECT PZ_PRIM FROM PZ"), "O'Brien");
}

TEST_F(DocChanges, LineUpdatersOfInvoicesLeaveLinesHoldingTheValue) {
  Naklad_1 n = header(nklColumns(), 1, 0, QDate(2024, 3, 5));
  Prihod_1 p = header(prhColumns(), 1, 0, QDate(2024, 3, 5));
  ASSERT_GT(dm->SaveNewNkl(n, {line(40, 7, 1), line(40, 2, 1)}), 0);
  ASSERT_GT(dm->SaveNewPrh(p, {line(40, 7, 1)}), 0);
  exec("UPDATE NT SET SUB_GR = NULL");
  // Both lines stay NULL. In SQL, comparing NULL with 5 is neither true nor false, so a condition
  // that looks for a differing value does not pick them.
  dm->UpdateNklTlLong(QStringLiteral("sub_gr"), 40, 5);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NT WHERE SUB_GR IS NULL"), "2");
  dm->UpdateNklTlLong(QStringLiteral("s"), 40, 9);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NT WHERE S = 9"), "2");
  dm->UpdatePrhTlLong(QStringLiteral("s"), 40, 7);
  EXPECT_EQ(scalar("SELECT S FROM PT"), "7");
  // This updater writes in the transaction it is given, so the new name stays invisible to the
  // outside read until CommitW11.
  dm->StartW11();
  dm->UpdateNklTlString(QStringLiteral("name5"), 40, QStringLiteral("Арт-5"), dm->TransW11);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NT WHERE NAME5 = 'Арт-5'"), "0");
  dm->CommitW11();
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NT WHERE NAME5 = 'Арт-5'"), "2");
}

TEST_F(DocChanges, InvoiceGroupSetsCountsAndSums) {
  Naklad_1 n = header(nklColumns(), 3, 0, QDate(2024, 3, 5));
  Prihod_2 odd = line(62, 210, 1);
  ASSERT_GT(dm->SaveNewNkl(n, {line(60, 3, 2), line(61, 3, 4), odd}), 0);
  const int32_t id = scalar("SELECT NZ_ID FROM NZ").toInt();
  const TDataMod::TGrSet set = dm->SelectNklGrSet(id);
  TDataMod::TGrSet only3{};
  // Group s is bit s % 8 of byte s / 8, so group 3 is bit 3 of byte 0. The line with 210 leaves no
  // trace in the set.
  only3[0] = 1 << 3;
  EXPECT_EQ(set, only3);
  // The sets of a range of invoices in one statement, each as its own read
  // gives it; an invoice without lines has none.
  Naklad_1 n2 = header(nklColumns(), 9, 0, QDate(2024, 3, 5));
  ASSERT_GT(dm->SaveNewNkl(n2, {line(63, 207, 1), line(64, 0, 1), line(65, 7, 1), line(66, 7, 1)}), 0);
  Naklad_1 bare = header(nklColumns(), 10, 0, QDate(2024, 3, 5));
  ASSERT_GT(dm->SaveNewNkl(bare, {}), 0);
  const int32_t id9 = scalar("SELECT NZ_ID FROM NZ WHERE NZ_N = 9").toInt();
  const int32_t id10 = scalar("SELECT NZ_ID FROM NZ WHERE NZ_N = 10").toInt();
  TDataMod::TGrSet set9{};
  set9[0] = 1 << 0 | 1 << 7;
  // 207 = 25 * 8 + 7, hence bit 7 of byte 25. The two lines in group 7 share one bit.
  set9[25] = 1 << 7;
  EXPECT_EQ(dm->SelectNklGrSet(id9), set9);
  EXPECT_EQ(dm->SelectNklGrSetRange(id, id10 + 5), (std::map<int32_t, TDataMod::TGrSet>{{id, only3}, {id9, set9}}));
  // Both ends of the range count: id9 is found as the lower bound, and id10 is missing because it
  // has no lines.
  EXPECT_EQ(dm->SelectNklGrSetRange(id9, id10), (std::map<int32_t, TDataMod::TGrSet>{{id9, set9}}));

  double kol = 0, mip2 = 0;
  int32_t rows = 0;
  dm->SelectNklItog(id, 0, kol, mip2, rows);
  EXPECT_EQ(rows, 3);
  EXPECT_DOUBLE_EQ(kol, 7);
  EXPECT_DOUBLE_EQ(mip2, 3.5);
  exec("UPDATE NT SET SEK = 1 WHERE NN = 60");
  dm->SelectNklItog(id, 2, kol, mip2, rows);
  EXPECT_EQ(rows, 2);

  double g = 0, v = 0, value = 0;
  // Putting the lines into one group makes the parent set for group 3 below apply to the whole
  // quantity.
  exec("UPDATE NT SET S = 3");
  dm->SelectNklSumGV(id, g, v, value);
  EXPECT_DOUBLE_EQ(g, 3.5);
  EXPECT_DOUBLE_EQ(value, 7 * 12);  // plain sale prices by default
  globals().ConfigCode = QStringLiteral("Varnet");
  GroupLongNamesAndParents().parentCode(3) = 4;
  globals().TessorClusterCode = 4;
  dm->SelectNklSumGV(id, g, v, value);
  // With this configuration and parent group the value comes from Cz instead of Czg: 7 * 10 *
  // 1.0013 = 70.091.
  EXPECT_NEAR(value, 7 * 10 * 100.13 / 100, 1e-6);
  GroupLongNamesAndParents().parentCode(3) = 0;

  fb::Query* q = dm->SelectNklGrSet12(id + 100);  // no lines
  ASSERT_NE(q, nullptr);
  q->open();
  EXPECT_EQ(q->asInt("RCOUNT") + q->asInt("RCOUNT_1") + q->asInt("RCOUNT_2"), 0);
  q->close();

  // The Trans readers work inside the caller's transaction and must leave it open; the caller
  // commits it. An unknown invoice number gives date 0.
  fb::Transaction t(dm->DataBase, fb::TransOptions{fb::TransOptions::Isolation::Snapshot, true, true, false, false});
  t.start();
  EXPECT_EQ(dm->SelectNklTypeTrans(3, t), n.prov());
  EXPECT_EQ(dm->SelectNklDatTrans(3, t), fromQDate(QDate(2024, 3, 5)));
  EXPECT_EQ(dm->SelectNklDatTrans(4, t), 0);
  EXPECT_EQ(dm->SelectNklGrSetTrans(id, t), only3);
  EXPECT_TRUE(t.active());
  t.commit();
}
