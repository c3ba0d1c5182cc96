#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <functional>

#include "ClientsFixture.h"
#include "base/Dates.h"
#include "clients/InitOst.h"
#include "clients/MagGrupDolg.h"
#include "store/CardFiles.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"
#include "support/HeapBlocks.h"

using namespace lmw;

namespace {

// A store on 15.03.2024. Client 1001 (group 101, 10 credit days): opening
// 1000, a receipt from it of 200 (02.03), invoices 501 (300, 01.02), 502
// (400, 05.03: exactly D minus the credit days) and 503 (dated D: not
// counted), a revaluation act of +30, a payment of 299.50 for 501 (paid
// within one money unit) and one of 50 for 502 after D. Client 1002
// (group 105, 1000 credit days): invoice 601 (500, 01.03). Client 1003
// (under client 1001, so group 101): invoices 701 (100, 20.02), 702 (50,
// 14.03, marked "д.з") and 703 (after D, marked too); account 0 pays it 20.
class MagGrupDolgFile : public KlientDirFile {
 protected:
  const TDateTime D = EncodeDateSafe(15, 3, 24);

  void SetUp() override {
    KlientDirFile::SetUp();
    for (auto [kod, days] : {std::pair{1001, 10}, std::pair{1002, 1000}}) {
      Pk c = ReadCard(fileTable().klient, kod);
      c.setDayOnCred(days);
      WriteCard(fileTable().klient, c);
    }
    dir.Init();
    FileTable& t = fileTable();
    TypedFile<TInitOst> init(t.initost);
    init.rewrite();
    TInitOst o;
    o.setKod(1001);
    o.setSumOstR(1000);
    init.append(o);
    TypedFile<Prihod_1> pz(t.pz_a), az(t.az_a);
    TypedFile<Naklad_1> nz(t.nz_a);
    TypedFile<Prihod_2> pt(t.pt_a), nt(t.nt_a), at(t.at_a);
    for (auto* f : {&pt, &nt, &at}) f->rewrite();
    pz.rewrite();
    az.rewrite();
    nz.rewrite();
    Prihod_1 r;
    DatedDoc(r, 11, 2, 3);
    r.setK_p(1001);
    std::vector<Prihod_2> rl{DebtLine(2, 100, 120)};
    AppendDocument(pz, pt, r, rl);
    struct Inv {
      int n, kod, d, m;
      double czg;
      const char* prim;
    } invs[] = {{501, 1001, 1, 2, 300, ""},   {502, 1001, 5, 3, 400, ""},     {503, 1001, 15, 3, 800, ""},
                {601, 1002, 1, 3, 500, ""},   {701, 1003, 20, 2, 100, "ДЗ"}, {702, 1003, 14, 3, 50, "долг д.з"},
                {703, 1003, 16, 3, 10, "ДЗ"}};
    for (const Inv& i : invs) {
      Naklad_1 h;
      DatedDoc(h, i.n, i.d, i.m);
      h.setKod(i.kod);
      h.setPrim(QString::fromUtf8(i.prim));
      std::vector<Prihod_2> l{DebtLine(1, 10, i.czg)};
      AppendDocument(nz, nt, h, l);
    }
    Prihod_1 a;
    DatedDoc(a, 21, 6, 3);
    a.setK_p(1001);
    std::vector<Prihod_2> al{DebtLine(1, 70, 100)};
    AppendDocument(az, at, a, al);
    TypedFile<TAccountRec> money(t.balans);
    money.rewrite();
    AppendPays(money, {{1, 10, 1001, 50, 299.5, 501}, {2, 20, 1001, 50, 50, 502}, {3, 1, 0, 1003, 20, 0}});
  }
};

}  // namespace

TEST_F(MagGrupDolgFile, DebtsAndGroupTotalsMatchTheHandComputedTable) {
  TMagGrupDolg g;
  g.Init();
  g.RecalcDebts(D);
  struct Row {
    int32_t kod;
    double sum, sumRD;
    TDateTime oldDat, lastDat, lastDatMoney;
  } rows[] = {
      {1001, 1000 - 200 + 300 + 400 - 30 - 299.5, 400, EncodeDateSafe(5, 3, 24), EncodeDateSafe(5, 3, 24),
       EncodeDateSafe(20, 3, 24)},
      {1002, 500, 500, EncodeDateSafe(1, 3, 24), EncodeDateSafe(1, 3, 24), 0},
      {1003, 100 + 50 + 20, 0, EncodeDateSafe(20, 2, 24), EncodeDateSafe(14, 3, 24), 0},
  };
  for (const Row& r : rows) {
    const TDolgInfo& e = g.Dolg[size_t(r.kod)];
    EXPECT_NEAR(e.Sum, r.sum, 1e-6) << r.kod;
    EXPECT_NEAR(e.SumRD, r.sumRD, 1e-6) << r.kod;
    EXPECT_EQ(e.OldDat, r.oldDat) << r.kod;
    EXPECT_EQ(e.LastDat, r.lastDat) << r.kod;
    EXPECT_EQ(e.LastDatMoney, r.lastDatMoney) << r.kod;
  }
  EXPECT_EQ(g.Dolg[1003].RootGrKod, 101);  // the group of its parent client
  EXPECT_NEAR(g.Dolg[0].Sum, -20, 1e-6);
  EXPECT_EQ(g.DZDocOf(1003), 702);  // the first marked invoice of the last week
  EXPECT_EQ(g.DZDocOf(1001), 0);
  EXPECT_NEAR(g.DolgIt[101].SumTov, 400 + 100 + 50, 1e-6);  // the month before D
  EXPECT_NEAR(g.DolgIt[105].SumTov, 500, 1e-6);
  g.SumGroupDebts();
  EXPECT_EQ(g.Dolg[0].Sum, 0);  // accounts show no debt
  EXPECT_NEAR(g.DolgIt[101].Sum, 1170.5 + 170, 1e-6);
  EXPECT_NEAR(g.DolgIt[101].SumRD, 400, 1e-6);
  EXPECT_NEAR(g.DolgIt[101].FullDolg, 1170.5 + 170, 1e-6);
  EXPECT_EQ(g.DolgIt[105].Sum, 0);  // 1000 credit days: never overdue
  EXPECT_NEAR(g.DolgIt[105].FullDolg, 500, 1e-6);
  // The same date again gives the same figures.
  g.RecalcDebts(D);
  g.SumGroupDebts();
  EXPECT_NEAR(g.DolgIt[101].FullDolg, 1170.5 + 170, 1e-6);
  EXPECT_TRUE(QFile::exists(globals().DirTemp + "/dolg_prot.txt"));
}

TEST_F(MagGrupDolgFile, TheCutOffDateIgnoresOlderUnpaidInvoices) {
  TMagGrupDolg g;
  g.Init();
  g.LimitDat = EncodeDateSafe(6, 3, 24);
  g.RecalcDebts(D);
  EXPECT_EQ(g.Dolg[1001].OldDat, D);
  EXPECT_NEAR(g.Dolg[1001].Sum, 1170.5, 1e-6);  // still in the debt
  EXPECT_EQ(g.Dolg[1003].OldDat, EncodeDateSafe(14, 3, 24));
}

TEST_F(MagGrupDolgFile, LimitsOfTwoGroupsSetApartBothSurvive) {
  WriteGrLimit(101, [](TGrLimitRec& r) { r.setLimitProc(12.5); });
  WriteGrLimit(105, [](TGrLimitRec& r) {
    r.setFlagB(true);
    r.setStInfo("стоп");
  });
  WriteGrLimit(101, [](TGrLimitRec& r) { r.setLimitFull(40); });
  TMagGrupDolg g;
  g.Init();
  g.RecalcDebts(D);
  EXPECT_EQ(g.DolgIt[101].LimitProc, 12.5);
  EXPECT_EQ(g.DolgIt[101].LimitFull, 40);
  EXPECT_FALSE(g.DolgIt[101].FlagB);
  EXPECT_TRUE(g.DolgIt[105].FlagB);
  EXPECT_EQ(g.DolgIt[105].StInfo, "стоп");
  TypedFile<TGrLimitRec> f(fileTable().GrLimit);
  f.open();
  EXPECT_GE(f.count(), 106);
}

// The files keep no pay dates or notes: each promise is refused with the
// reason, never shown as kept to vanish at the next computation.
TEST_F(MagGrupDolgFile, PayDatesAndNotesAreRefusedWithTheReason) {
  TMagGrupDolg g;
  g.Init();
  g.RecalcDebts(D);
  const std::function<QString()> edits[] = {
      [&] { return g.SetPayDate(1001, EncodeDateSafe(20, 3, 24)); }, [&] { return g.DeletePayDate(1001); },
      [&] { return g.SetPayNote(1001, "позвонить"); }, [&] { return g.DeletePayNote(1001); }};
  for (const auto& edit : edits) EXPECT_TRUE(edit().contains(QStringLiteral("в режиме файлов")));
  EXPECT_EQ(g.PayDateOf(1001), 0);
  EXPECT_EQ(g.PayNoteOf(1001), QString());
  g.LoadTeams();
  EXPECT_EQ(g.Teams, QStringList{"(все)"});  // no tags, no teams
  g.SaveToDB();  // nothing to store: no error
}

TEST(DZMarks, OnlyTheNineSpellingsCount) {
  for (const char* m : {"Д.З", "ДЗ", "Д,З", "Д З", "Д  З", "Д, З", "Д. З", "Д ,З", "Д .З", "оплата дз"})
    EXPECT_TRUE(HasDZMark(QString::fromUtf8(m), "")) << m;
  for (const char* m : {"Д   З", "Д-З", "ДОЗ", ""}) EXPECT_FALSE(HasDZMark(QString::fromUtf8(m), "")) << m;
  EXPECT_TRUE(HasDZMark("Д", "З"));  // the two notes run together
}

// Another workstation saving the opening balances while this one computes
// the debts: each computation meets the old balances or the new ones whole.
TEST_F(KlientDirFile, ADebtComputationMeetsTheOldOrTheNewBalancesNeverAPart) {
  auto set = [](double sum) {
    std::vector<TInitOst> recs;
    for (int i = 0; i < 3000; ++i) {  // codes beyond the client file come first
      TInitOst o;
      o.setKod(5000 + i);
      o.setSumOstR(1);
      recs.push_back(o);
    }
    for (int32_t kod : {1001, 1002, 1003}) {
      TInitOst o;
      o.setKod(kod);
      o.setSumOstR(sum);
      recs.push_back(o);
    }
    return recs;
  };
  const std::vector<TInitOst> before = set(100), after = set(200);
  WriteInitOstRecs(1000, before, false);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    for (int i = 0; i < 40; ++i) WriteInitOstRecs(1000, i % 2 ? before : after, false);
    _exit(0);
  }
  TMagGrupDolg g;
  g.Init();
  int runs = 0;
  for (;;) {
    g.RecalcDebts(EncodeDateSafe(15, 3, 24));
    const double s = g.Dolg[1001].Sum;
    EXPECT_TRUE(s == 100 || s == 200) << s;
    EXPECT_EQ(g.Dolg[1002].Sum, s);
    EXPECT_EQ(g.Dolg[1003].Sum, s);
    ++runs;
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      break;
    }
  }
  EXPECT_GT(runs, 0);
  g.RecalcDebts(EncodeDateSafe(15, 3, 24));
  EXPECT_EQ(g.Dolg[1001].Sum, 100);  // the last save
}

namespace {

// A posted invoice of March 2024 of one line of czg, and the money
// operations given.
void appendInvoice(int n, int kod, int day, double czg, std::initializer_list<DebtPay> pays = {}) {
  FileTable& t = fileTable();
  TypedFile<Naklad_1> nz(t.nz_a);
  TypedFile<Prihod_2> nt(t.nt_a);
  TypedFile<TAccountRec> money(t.balans);
  nz.open();
  nt.open();
  money.open();
  Naklad_1 h;
  DatedDoc(h, n, day, 3);
  h.setKod(kod);
  std::vector<Prihod_2> l{DebtLine(1, 10, czg)};
  AppendDocument(nz, nt, h, l);
  AppendPays(money, pays);
}

// Invoices of 10.03.2024, each of 10 and paid whole by the operation of its
// number.
void appendPaidInvoices(int from, int count) {
  for (int n = from; n < from + count; ++n) appendInvoice(n, 1002, 10, 10, {{n, 12, 1002, 50, 10, n}});
}

}  // namespace

// Two stored invoices of one client and number: the payment of the number
// goes to the first, which is paid up; the second stays unpaid. The list
// keeps the unpaid ones by client and number.
TEST_F(MagGrupDolgFile, APaymentGoesToTheFirstInvoiceOfItsNumber) {
  appendInvoice(801, 1002, 2, 60);
  appendInvoice(801, 1002, 2, 80, {{4, 3, 1002, 50, 60, 801}});
  TMagGrupDolg g;
  g.Init();
  g.RecalcDebts(D);
  std::vector<std::tuple<int32_t, int32_t, double, double>> listed;
  for (const auto& [key, d] : g.ListDoc) listed.emplace_back(key.first, key.second, d.Sum, d.Plata);
  // 501 paid within a unit and 503 dated D are not listed; 502 has the
  // payment made after D.
  const std::vector<std::tuple<int32_t, int32_t, double, double>> want{
      {1001, 502, 400, 50}, {1002, 601, 500, 0}, {1002, 801, 80, 0}, {1003, 701, 100, 0}, {1003, 702, 50, 0}};
  EXPECT_EQ(listed, want);
  EXPECT_NEAR(g.Dolg[1002].Sum, 500 + 60 + 80 - 60, 1e-6);
}

// Invoices paid up take no entry of the list while it is made: forty more of
// them ask the heap for no more blocks.
TEST_F(MagGrupDolgFile, PaidInvoicesTakeNoBlocksOfTheList) {
  TMagGrupDolg g;
  g.Init();
  const auto blocks = [&] { return test::heap::blocksOf([&] { g.RecalcDebts(D); }); };
  appendPaidInvoices(900, 10);
  blocks();
  const long few = blocks();
  appendPaidInvoices(950, 40);
  const long many = blocks();
  EXPECT_EQ(g.ListDoc.size(), 4u);
  EXPECT_LE(many, few + 4) << "with ten " << few;
}
