#include <gtest/gtest.h>

#include "ClientsFixture.h"
#include "ClientsSqlFixture.h"
#include "base/Dates.h"
#include "base/NumberText.h"
#include "clients/KlNew.h"
#include "store/Documents.h"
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

TEST_F(KlientDirFile, WorkCentreInvoicesCarryTheirValueAndPayments) {
  FileTable& t = fileTable();
  TypedFile<Naklad_1> nz(t.nz_a);
  TypedFile<Prihod_2> nt(t.nt_a);
  nz.rewrite();
  nt.rewrite();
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
    std::vector<Prihod_2> l{DebtLine(2, 1, 50)};
    AppendDocument(nz, nt, h, l);
  }
  TypedFile<TAccountRec> money(t.balans);
  money.rewrite();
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
  EXPECT_EQ(memo[1], "Всего покупок 2 на сумму " + FmtNumN(10, 2, 300));  // always two decimals
  EXPECT_TRUE(KlNewMemo({docs[1]}, 160).isEmpty());  // no posted invoice: no memo
}
