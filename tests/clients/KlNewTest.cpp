/*
 * Checks the work centre's client card and invoice list against both stores: the KlientDirFile
 * tests write to flat files, the KlientDirSql ones insert rows. A card goes from the stored record
 * through KlNewCardOf into a form, is edited, saved by SaveKlNewCard and read afresh.
 * LoadKlNewDocs turns stored invoices and payments into TKlNewDoc items, whose record, sum and
 * paid sum decide status, memo and colour.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <tuple>

#include "ClientsFixture.h"
#include "ClientsSqlFixture.h"
#include "base/Dates.h"
#include "base/NumberText.h"
#include "clients/KlNew.h"
#include "store/Documents.h"
#include "db/DataModCore.h"
#include "store/CardFiles.h"
#include "store/FileTable.h"

using namespace lmw;

namespace {

// The form is filled from a snapshot, so it knows nothing of what is stored later. Text 0, 3 and 4
// come back from a save as name, telephone and e-mail.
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
  // This writes the whole record, so it has to come before the save: the other way round it would
  // put the old name and telephone back over the new ones.
  WriteCard(fileTable().klient, other);
  ASSERT_TRUE(SaveKlNewCard(1001, c));
  const Pk after = ReadCard(fileTable().klient, 1001);
  EXPECT_EQ(after.name(), "ИВАНОВ И.И.");
  EXPECT_EQ(after.telefon(), QString(50, '7'));
  EXPECT_EQ(after.email(), "a@b.ru");
  EXPECT_EQ(after.TTCode(), 12);
  // 7.5 and 105 were stored after the form was filled, so they survive only if the save does not
  // write the old card back.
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

TEST_F(KlientDirFile, WorkCentreInvoicesCarryTheirValueAndPayments) {
  FileTable& t = fileTable();
  TypedFile<Naklad_1> nz(t.nz_a);
  TypedFile<Prihod_2> nt(t.nt_a);
  nz.rewrite();
  nt.rewrite();
  // Number 2 belongs to 1003, whose parent client is 1001; number 3 is a reserve and not posted;
  // 1002 does not belong to 1001, and number 0 is to be left out.
  struct Inv {
    int n, kod, d;
    bool posted, reserve;
    double kurs;
  } invs[] = {{1, 1001, 1, true, false, 1}, {2, 1003, 5, true, false, 2}, {3, 1001, 5, false, true, 1},
              {4, 1002, 6, true, false, 1}, {0, 1001, 7, true, false, 1}};
  for (const Inv& i : invs) {
    Naklad_1 h;
    DatedDoc(h, i.n, i.d, 3);
    h.setKod(i.kod);
    h.setF1(i.posted);
    h.setF3(i.reserve);
    h.setKurs(i.kurs);
    // One line of 2 at 50 makes 100 before the rate, so number 2 with its rate of 2 is worth 200.
    std::vector<Prihod_2> l{DebtLine(2, 1, 50)};
    AppendDocument(nz, nt, h, l);
  }
  TypedFile<TAccountRec> money(t.balans);
  money.rewrite();
  // Numbers 1 and 2 get 40 and 200 from their own clients. The 99 from 1002 also names number 1,
  // so matching by number alone would give 139.
  AppendPays(money, {{1, 2, 1001, 0, 40, 1}, {2, 3, 1002, 0, 99, 1}, {3, 6, 1003, 0, 200, 2}});
  const std::vector<TKlNewDoc> docs = LoadKlNewDocs(1001, EncodeDateSafe(1, 1, 24));
  ASSERT_EQ(docs.size(), 3u);  // its own, the reserve, and its child client's; not 1002's, not number 0
  EXPECT_EQ(docs[0].Rec.n(), 2);  // newest first, then by number
  EXPECT_EQ(docs[1].Rec.n(), 3);
  EXPECT_EQ(docs[2].Rec.n(), 1);
  EXPECT_NEAR(docs[0].Sum, 200, 1e-9);  // lines times the rate
  EXPECT_NEAR(docs[0].MSum, 200, 1e-9);
  EXPECT_NEAR(docs[2].MSum, 40, 1e-9);  // the payment of another client for number 1 does not count
  EXPECT_EQ(KlNewStatus(docs[1].Rec), "Резерв");
  EXPECT_EQ(KlNewStatus(docs[2].Rec), "Расход");
  const QStringList memo = KlNewMemo(docs, 160);
  ASSERT_EQ(memo.size(), 3);
  // Two of the three documents are posted, worth 100 and 200; the reserve adds neither to the
  // count nor to the sum.
  EXPECT_EQ(memo[1], "Всего покупок 2 на сумму " + FmtNumN(10, 2, 300));  // always two decimals
  EXPECT_TRUE(KlNewMemo({docs[1]}, 160).isEmpty());  // no posted invoice: no memo
}

TEST_F(KlientDirSql, WorkCentreInvoicesArePostedOnesAtTheirStoredTotal) {
  // Number, client, posted, complete, date, total.
  struct Inv {
    // From number 13 on each row fails a single condition: not posted, not complete, no number,
    // another client, a date of 2012. A condition lost from the query thus shows as an extra
    // document.
    int n, kod, f1, f2;
    const char* dat;
    double czg;
  } invs[] = {{11, 1001, 1, 1, "2024-03-01", 500}, {12, 1001, 1, 1, "2024-03-05", 200},
              {13, 1001, 0, 1, "2024-03-06", 70},  {14, 1001, 1, 0, "2024-03-06", 80},
              {0, 1001, 1, 1, "2024-03-06", 90},   {15, 1002, 1, 1, "2024-03-06", 60},
              {16, 1001, 1, 1, "2012-03-06", 40}};
  int id = 1;
  for (const Inv& i : invs)
    exec(QString("INSERT INTO NZ (NZ_ID, NZ_N, NZ_KOD, NZ_F1, NZ_F2, NZ_DAT, DOCS_CZG) VALUES (%1, %2, %3, %4, %5, '%6', %7)")
             .arg(id++).arg(i.n).arg(i.kod).arg(i.f1).arg(i.f2).arg(i.dat).arg(i.czg));
  exec("INSERT INTO NT (ID, NN, NAME, KOL, CZG) VALUES (1, 7, 'Яблоки', 2, 100)");
  exec("INSERT INTO NT (ID, NN, NAME, KOL, CZG) VALUES (1, 8, 'Груши', 3, 100)");
  // Payments: the client's for 11 (twice) and 12, another party's for 12.
  int bid = 1;
  // Number 11 receives 120 + 30 = 150 of its 500, number 12 all of its 200 from its own client.
  for (auto [kodI, kodP, sum, dnom] : {std::tuple{1001, 50, 120.0, 11}, {1001, 50, 30.0, 11}, {1001, 50, 200.0, 12},
                                       {1002, 1001, 55.0, 12}})
    exec(QString("INSERT INTO BALANS (BALANS_ID, BALANS_DAT, BALANS_KODI, BALANS_KODP, BALANS_SUM, BALANS_DNOM) "
                 "VALUES (%1, '2024-03-10', %2, %3, %4, %5)")
             .arg(bid++).arg(kodI).arg(kodP).arg(sum).arg(dnom));
  const QDateTime now(QDate(2024, 3, 15), QTime(10, 0));
  // Filter 0 reaches ten years back, to 15.03.2014, which drops the invoice of 2012; the end lies
  // ten years ahead and cuts off nothing.
  const std::vector<TKlNewDoc> docs =
      LoadKlNewDocs(1001, KlNewDateFrom(0, now), fromQDateTime(now.addMonths(120)));
  ASSERT_EQ(docs.size(), 2u);  // no unposted, incomplete, unnumbered, other client's or old one
  EXPECT_EQ(docs[0].Rec.n(), 12);
  // Number 12 has no lines in NT, so its 200 can only be the stored DOCS_CZG.
  EXPECT_EQ(docs[0].Sum, 200);
  EXPECT_EQ(docs[0].MSum, 200);  // the other party's payment does not count
  EXPECT_EQ(docs[1].Sum, 500);
  EXPECT_EQ(docs[1].MSum, 150);
  EXPECT_EQ(KlNewDocColour(docs[0]), 0);
  EXPECT_EQ(KlNewDocColour(docs[1]), 2);
  // A week's window leaves out the invoice of the 1st.
  EXPECT_EQ(LoadKlNewDocs(1001, fromQDateTime(now.addDays(-12)), fromQDateTime(now)).size(), 1u);
  const std::vector<TNkElem> lines = LoadKlNewDocItems(docs[1]);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].tl.name(), "Груши");  // the editors' order: by name
  EXPECT_EQ(KlNewLineCells(lines[1], 1)[4].trimmed(), "200.00");
}

TEST_F(KlientDirSql, AFailedWorkCentreSaveChangesNothingAndSaysSo) {
  exec("ALTER TABLE KLIENT ADD CONSTRAINT CHK_TEST_MAIL CHECK (KLIENT_EMAIL <> 'bad')");
  Pk before;
  dm->SelectOneKlient(2, 1001, before);
  TKlNewCard c = KlNewCardOf(before);
  c.Text[0] = "НОВОЕ ИМЯ";
  c.Text[4] = "bad";
  EXPECT_FALSE(SaveKlNewCard(1001, c));
  EXPECT_TRUE(DataModCore().lastError().contains("CHK_TEST_MAIL"));
  Pk after;
  dm->SelectOneKlient(2, 1001, after);
  // Name and e-mail went into the same save, so a refused e-mail must leave the name unchanged
  // too.
  EXPECT_EQ(after.name(), before.name());
  // The next save works on the same connection.
  c.Text[4] = "good@example.ru";
  EXPECT_TRUE(SaveKlNewCard(1001, c));
  dm->SelectOneKlient(2, 1001, after);
  EXPECT_EQ(after.name(), "НОВОЕ ИМЯ");
  EXPECT_FALSE(dm->UpdateKlientFields(2, 4444, [](Pk&) {}));  // no such card
}

TEST(KlNewRules, DateFiltersSearchAndColours) {
  // From the 31st, a step back by months can meet a shorter month and then ends on its last day:
  // one month gives 29.02.2024, six give 30.09.2023.
  const QDateTime now(QDate(2024, 3, 31), QTime(12, 0));
  struct {
    int filter;
    QDate from;
  } dates[] = {{0, QDate(2014, 3, 31)}, {1, QDate(2024, 2, 29)}, {2, QDate(2023, 12, 31)},
               {3, QDate(2023, 9, 30)}, {4, QDate(2023, 3, 31)}};
  for (const auto& d : dates) {
    EXPECT_EQ(toQDateTime(KlNewDateFrom(d.filter, now)).date(), d.from) << d.filter;
    EXPECT_EQ(toQDateTime(KlNewDateFrom(d.filter, now)).time(), QTime(12, 0)) << d.filter;  // same time of day
  }
  std::vector<TKlElem> list(2);
  list[0].kl.setName("Петров");
  list[0].kl.setKod(1005);
  list[1].kl.setName("Сидоров");
  list[1].kl.setKod(1012);
  // Blank text gives -2, text that matches nobody -1, and a match its index in the list.
  EXPECT_EQ(KlNewFind(list, "  "), -2);
  EXPECT_EQ(KlNewFind(list, "сидор"), 1);
  EXPECT_EQ(KlNewFind(list, "1012"), 1);
  EXPECT_EQ(KlNewFind(list, "ров1"), 0);  // name and code run together
  EXPECT_EQ(KlNewFind(list, " петров"), -1);  // the text is not trimmed
  // Posted with more than 0.1 unpaid: red when nothing paid, yellow when some.
  struct {
    bool posted;
    double sum, paid;
    int colour;
  } cols[] = {{true, 100, 0, 1}, {true, 100, 0.1, 1}, {true, 100, 50, 2}, {true, 100, 99.95, 0}, {false, 100, 0, 0}};
  // With 100 due, 0.1 paid still counts as nothing paid, while 99.95 leaves 0.05 open, under the
  // limit, and gives colour 0.
  for (const auto& c : cols) {
    TKlNewDoc d;
    d.Rec.setF1(c.posted);
    d.Sum = c.sum;
    d.MSum = c.paid;
    EXPECT_EQ(KlNewDocColour(d), c.colour) << c.sum << " " << c.paid;
  }
  EXPECT_TRUE(BuyerTypeName(0).isEmpty());
  EXPECT_TRUE(BuyerTypeName(201).isEmpty());
}

TEST_F(KlientDirFile, WorkCentreUnderReportRightsListsOnlyTheOperatorsAccounts) {
  Pk account = ReadCard(fileTable().bz_pk, 1);
  account.setUserR(1);  // right group 1; account 2 is in none
  WriteCard(fileTable().bz_pk, account);
  // Loads the directory after the account card was written, so that it knows the new right group.
  dir.Init();
  FileTable& t = fileTable();
  TypedFile<Naklad_1> nz(t.nz_a);
  TypedFile<Prihod_2> nt(t.nt_a);
  nz.rewrite();
  nt.rewrite();
  for (int n : {1, 2}) {
    Naklad_1 h;
    DatedDoc(h, n, n, 3);
    h.setKod(1001);
    // Invoice 1 goes to account 1 and invoice 2 to account 2, so the right to group 1 lets through
    // number 1 alone.
    h.setH(n);
    std::vector<Prihod_2> l{DebtLine(1, 1, 10)};
    AppendDocument(nz, nt, h, l);
  }
  Globals& g = globals();
  g.FlagVideoS = true;
  g.CurOperDopUR = QString(255, '0');
  g.CurOperDopUR[200] = '1';  // access to right group 1
  g.UserRep = true;
  std::vector<TKlNewDoc> docs = LoadKlNewDocs(1001, 0);
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(docs[0].Rec.h(), 1);
  g.UserRep = false;  // without the switch every account's invoices
  EXPECT_EQ(LoadKlNewDocs(1001, 0).size(), 2u);
  g.FlagVideoS = false;
}
