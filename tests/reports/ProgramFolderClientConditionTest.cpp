// The registers', journals' and selections' walks on a data folder the
// program made itself ask a client's condition once a client a run: the
// documents of a client outside the chosen group, however many, take no
// group look-up more and change no row.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <numeric>
#include <vector>

#include "clients/KlNew.h"
#include "common/StGCollect.h"
#include "docs/cash/journal/MagNkl.h"
#include "docs/money/MoneyViews.h"
#include "docs/receipts/MagPrh.h"
#include "docs/repr/MagRePr.h"
#include "docs/transfers/RejectJournal.h"
#include "reports/ProgramFolderClients.h"
#include "reports/analytics/PlansTestSupport.h"
#include "reports/analytics/SaleOrevand.h"
#include "reports/analytics/plans/SalePlan.h"
#include "reports/registers/ListNk.h"
#include "reports/registers/ListPr.h"
#include "reports/sales/dynamics/RepProfTv.h"
#include "reports/sales/cubes/GridTP.h"
#include "reports/sales/movements/RepMoveT1.h"
#include "reports/sales/selections/Alarms.h"
#include "reports/sales/selections/Portrets.h"
#include "reports/sales/selections/RepControlCen.h"
#include "reports/sales/selections/RepGPS.h"
#include "reports/sales/selections/RepSaleNac.h"
#include "reports/sales/selections/SelectSale.h"
#include "reports/sales/statistics/StatSale.h"
#include "reports/stock/ROstSelPst.h"
#include "reports/stock/moves/RepMove.h"
#include "reports/stock/orders/RepDif.h"
#include "reports/stock/orders/RepZItog.h"
#include "reports/turnover/StatMT.h"
#include "reports/turnover/TurnoverText.h"
#include "reports/settlements/cards/ListOperSh.h"
#include "reports/settlements/cards/MoveKS.h"
#include "reports/settlements/cards/MoveKl.h"
#include "reports/settlements/cards/RepSM.h"
#include "reports/settlements/cards/RepVedKl.h"
#include "reports/settlements/debts/DolgPokup.h"
#include "reports/settlements/debts/Purchaser.h"
#include "reports/settlements/debts/Realiz.h"
#include "base/messages/MessageBox.h"
#include "store/FileTable.h"
#include "store/MoneyRecords.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"
#include "support/CountedGroups.h"
#include "support/InvoiceOfNoLines.h"

namespace lmw::test {
namespace {

// A posted receipt (or revaluation act) of today with no lines.
Prihod_1 receiptOfNoLines(int32_t n, int32_t supplier) {
  Prihod_1 z;
  z.setN(n);
  z.setD(15), z.setM(3), z.setG(24);
  z.setK_p(supplier);
  z.setF1(true);
  z.setF2(true);
  return z;
}

// n invoices, n orders, n receipts, n revaluation acts of no lines and n
// money operations of the one-time buyer, of today.
void outsideDocuments(int n, int32_t first) {
  const FlatStoreLocker lock(FlatLockWrite);
  TypedFile<Naklad_1> invoices(fileTable().nz_a);
  invoices.open();
  TypedFile<Prihod_1> receipts(fileTable().pz_a);
  receipts.open();
  TypedFile<Prihod_1> revaluations(fileTable().az_a);
  revaluations.open();
  for (int i = 0; i < n; ++i) {
    invoices.append(invoiceOfNoLines(first + i, 15, 3, 1001));
    // An order taken, not yet shipped.
    Naklad_1 order = invoiceOfNoLines(first + n + i, 15, 3, 1001);
    order.setF1(false);
    order.setF4(true);
    invoices.append(order);
    receipts.append(receiptOfNoLines(first + i, 1001));
    revaluations.append(receiptOfNoLines(first + i, 1001));
    TAccountRec r;
    r.clearSplit();
    r.setD(15), r.setM(3), r.setG(24);
    r.setKodI(1001);
    r.setKodP(0);
    r.setSum(10);
    r.setDocKod(255);
    r.setCodeB(1);
    AppendMoneyOperation(fileTable().balans, r);
  }
}

// Sales plans of March of a client, one a net.
void marchPlans(int32_t kl, const std::vector<int32_t>& nets) {
  reports::TSalePlan plans;
  plans.PlanDir = globals().SPlanDir;
  plans.LoadPlan(EncodeDateSafe(1, 3, 24));
  for (int32_t net : nets) {
    TRecSPlan r = plans.NewRec();
    r.setKlCode(kl);
    r.setNetCode(net);
    r.setRPlan(100);
    ASSERT_TRUE(plans.InsPlan(r));
  }
  ASSERT_TRUE(plans.SavePlan());
}

// A shortage of a client's order in the protocol and a sales invoice of
// the client in the defects journal, as an invoice's fill and the journal's
// "add" write them.
void shortageAndDefect(int32_t n, int32_t kl) {
  TNakl nk(QStringLiteral("FormNakl"));
  nk.AddProt(1, QStringLiteral("Чай"), 1001, 2, 40, 60, kl, 0);
  Prihod_2 line;
  line.setNn(1001);
  line.setName(QStringLiteral("Чай"));
  line.setKol(1);
  line.setCzg(60);
  ScopedRecordingPresenter boxes;
  boxes.rec.queueAnswer(MsgResult::Yes);
  ASSERT_TRUE(AddDocToRejectJournal(TRejectDoc{0, n, kl, EncodeDateSafe(15, 3, 24), {line}}));
}

// Documents, money operations, plans, shortages and defects of a client
// outside the group.
void outsideTheGroup(int n, int32_t first) {
  outsideDocuments(n, first);
  std::vector<int32_t> nets(size_t(n), first);
  std::iota(nets.begin(), nets.end(), first);
  marchPlans(1001, nets);
  for (int i = 0; i < n; ++i) ASSERT_NO_FATAL_FAILURE(shortageAndDefect(first + i, 1001));
}

// A journal loaded for the first half of March and a client or group.
template <class Journal>
void loadMarch(Journal& m, int32_t kl) {
  m.datb = EncodeDateSafe(1, 3, 24);
  m.date = EncodeDateSafe(16, 3, 24);
  m.SelKl = kl;
  FlatStoreLocker lock(FlatLockRead);
  m.SetData();
}

// The receipts' or revaluations' journal so loaded: number and supplier of
// each row.
template <class Journal>
QString journalRows(int32_t kl) {
  TStGCollect rows;
  Journal m(rows);
  loadMarch(m, kl);
  QStringList out;
  for (int i = 0; i < m.Count(); ++i) out << QStringLiteral("%1 %2").arg(m.Row(i)->Rec.n()).arg(m.Row(i)->Rec.k_p());
  return out.join(',');
}

QString registerRows(const std::vector<TRecReport>& rows) {
  QStringList out;
  for (const TRecReport& r : rows) out << QStringLiteral("%1 %2 %3 %4").arg(r.n).arg(r.ik).arg(r.pk).arg(r.sump);
  return out.join(',');
}

class ProgramFolderClientCondition : public ProgramFolderClients {};

// The group's buyer (1003) bought 2 teas, ordered 3 more and paid 50, and
// its supplier (1002) delivered the goods and has a revaluation act, and the
// buyer has an order's shortage and a defect; the one-time buyer's
// documents, money operations, shortages and defects are asked of and left
// out. The next walk that asks through the run's memo joins the table.
TEST_F(ProgramFolderClientCondition, TheWalksAskAClientsConditionOnceARun) {
  ASSERT_NO_FATAL_FAILURE(makeClients());
  ASSERT_NO_FATAL_FAILURE(sellFrom(0, {{1001, QStringLiteral("2")}}, 1003));
  globals().UseZakaz = true;
  ASSERT_NO_FATAL_FAILURE(order({{1001, QStringLiteral("3")}}, 1003));
  ASSERT_NO_FATAL_FAILURE(moneyToday(1003, 0, 50, 1));
  setPlanFolders();
  ASSERT_NO_FATAL_FAILURE(marchPlans(1003, {1000}));
  {
    const FlatStoreLocker lock(FlatLockWrite);
    TypedFile<Prihod_1> revaluations(fileTable().az_a);
    revaluations.open();
    revaluations.append(receiptOfNoLines(1, 1002));
  }
  ASSERT_NO_FATAL_FAILURE(shortageAndDefect(1, 1003));
  // One of each first, so that the first run asks the outside client too.
  outsideTheGroup(1, 500);
  TParamRec& p = march();
  reports::SetRepAccount(p, -1, Set100{});
  p.k = group, p.k_set.clear();
  const int32_t g = group;
  struct Case {
    const char* report;
    std::function<QString()> run;
  };
  const Case cases[] = {
      {"invoice register", [] { reports::TListNk r; r.Work(); return registerRows(r.StGRep); }},
      {"receipt register", [] { reports::TListPr r; r.Work(); return registerRows(r.StGRep); }},
      {"sales by prices",
       [] {
         reports::TRepMoveT1 r;
         r.Work();
         QStringList out;
         for (const TRepMTSale& s : r.StGRep2) out << QStringLiteral("%1 %2 %3").arg(s.Name).arg(s.Kol).arg(s.RCen);
         return out.join(',');
       }},
      {"client's portrait",
       [] {
         reports::TRepPortretKl r;
         r.Work();
         QStringList out;
         for (const auto& x : r.StGRep) out << QStringLiteral("%1 %2 %3 %4").arg(x->nn).arg(x->kol).arg(x->sum).arg(x->cen);
         return out.join(',');
       }},
      {"receipts selection",
       [] {
         reports::TSelectPk r;
         r.Work();
         QStringList out;
         for (const auto& x : r.StGRep) out << QStringLiteral("%1 %2 %3").arg(x.N).arg(x.Kod).arg(x.RecT.kol());
         return out.join(',');
       }},
      {"turnovers by manager", [] { reports::TRepSaleOrevand r; r.Work(); return r.StGrid.texts.join(','); }},
      {"goods profile of receipts",
       [] {
         reports::TRepProfTv r;
         r.CodeT = 2;
         r.Work();
         return r.StGrid.texts.join(',');
       }},
      {"suppliers' price rises", [] { reports::TRepAlarmPst r; r.Work(); return r.StGrid.texts.join(','); }},
      {"price control", [] { reports::TRepControlCenRun r; r.Work(); return r.Text.join(','); }},
      {"sales markups", [] { reports::TRepSaleNacRun r; r.Work(); return r.StGrid.texts.join(','); }},
      {"sales statistics",
       [g] {
         reports::TStatSale r;
         r.C.GrK = g;
         r.Work();
         return r.StGrid.texts.join(',');
       }},
      {"agents' sales",
       [] {
         reports::TRealiz r;
         EXPECT_TRUE(r.Work());
         QStringList out;
         for (const TRecRealiz& x : r.StGRep) out << QStringLiteral("%1 %2 %3").arg(x.DocNom).arg(x.CodeKl).arg(x.SumSale);
         return out.join(',');
       }},
      {"buyers' debts", [] { reports::TDolgPokup r; EXPECT_TRUE(r.Work()); return r.MemoPrint.join(','); }},
      {"purchasers", [] { reports::TPurchaser r; EXPECT_TRUE(r.Work()); return r.MemoPrint.join(','); }},
      {"goods card's movement",
       [] {
         reports::TRepMove r;
         r.Model = 1001;
         r.Work();
         return r.MemoPrint.join(',');
       }},
      {"stock by supplier",
       [g] {
         reports::TRepROstSelPst r;
         r.Kl = g;
         r.Work();
         return r.StGrid.texts.join(',');
       }},
      {"client's card", [] { reports::TMoveKS r; EXPECT_TRUE(r.Work()); return r.MemoPrint.join(','); }},
      {"group's settlement card",
       [] {
         reports::TMoveKl r;
         r.Work();
         QStringList out;
         for (const TMovA& x : r.StGRep) out << QStringLiteral("%1 %2 %3").arg(x.NDoc).arg(int(x.KDoc)).arg(x.KodPI);
         return out.join(',');
       }},
      {"turnover by day",
       [] {
         reports::TRepStatMTRun r;
         r.Work();
         return reportLines(r.PrintFN).join(',');
       }},
      {"buyers by goods", [] { reports::TGridTP r; r.C.CBoxSum = true; r.Work(); return r.StGrid.texts.join(','); }},
      {"markup bands",
       [] {
         reports::TRepGPSRun r;
         r.EdMin = QStringLiteral("-1000");
         r.EdMax = QStringLiteral("1000");
         r.Work();
         return reportLines(r.PrintFN).join(',');
       }},
      {"clients' sheet", [] { reports::TRepVedKl r; EXPECT_TRUE(r.Work()); return r.StGrid.texts.join(','); }},
      {"cash invoices' journal",
       [g] {
         TMagNkl m;
         loadMarch(m, g);
         QStringList out;
         for (const TZagNkl& r : m.Rows) out << QStringLiteral("%1 %2").arg(r.Rec.n()).arg(r.Rec.kod());
         return out.join(',');
       }},
      {"receipts' journal", [g] { return journalRows<TMagPrh>(g); }},
      {"revaluations' journal", [g] { return journalRows<TMagRePr>(g); }},
      {"money journal's print",
       [g] {
         money::TMoneyJournal j;
         j.StGListSetData();
         money::PrnParams q;
         q.datB = EncodeDateSafe(1, 3, 24);
         q.datE = EncodeDateSafe(16, 3, 24);
         q.kl = g;
         const std::vector<QStringList> table = money::WorkPrn(j, q).table;
         QStringList out;  // the rows under the head
         for (size_t i = 1; i < table.size(); ++i) out << table[i].join('|');
         return out.join(',');
       }},
      {"client's invoices",
       [g] {
         QStringList out;
         for (const TKlNewDoc& d : LoadKlNewDocs(g, EncodeDateSafe(1, 3, 24)))
           out << QStringLiteral("%1 %2 %3").arg(d.Rec.n()).arg(d.Rec.kod()).arg(d.Sum);
         return out.join(',');
       }},
      {"account structure", [] { reports::TRepSM r; r.Work(); return r.StGrid.texts.join(','); }},
      {"account's operations",
       [g] {
         TParamRec& q = reports::ParamRec();
         const int32_t h = q.h;
         q.h = 0;
         reports::TRepListOperSh r;
         r.FKl = g;
         r.Work();
         q.h = h;
         QStringList out;
         for (const TMovA& x : r.StGRep) out << QStringLiteral("%1 %2 %3").arg(x.NDoc).arg(x.KDoc).arg(x.KodPI);
         return out.join(',');
       }},
      {"sales plans' month",
       [g] {
         reports::TSalePlan j;
         j.PlanDir = globals().SPlanDir;
         j.LoadPlan(EncodeDateSafe(1, 3, 24));
         j.SelKl = g;
         j.VideoListPlan();
         QStringList out;
         for (const TElemSPlan& e : j.Rows) out << reports::TSalePlan::GetIndex(e.Rec);
         return out.join(',');
       }},
      {"debts for handhelds",
       [g] {
         reports::TListNk r;
         std::array<int32_t, 25> groups{};
         groups[3] = g;
         r.ExportInPPC(groups, globals().DirTemp + QStringLiteral("/ppc"), false);
         return registerRows(r.StGRep);
       }},
      {"total order", [] { reports::TRepZItog r; r.Work(); return r.StGrid.texts.join(','); }},
      {"shortages with the client",
       [] {
         reports::TRepDif r(3);
         r.Work();
         return reportLines(r.PrintFN).join(',');
       }},
      {"defects journal",
       [g] {
         TRejectJournal j;
         j.DatB = EncodeDateSafe(1, 3, 24);
         j.DatE = EncodeDateSafe(16, 3, 24);
         j.SelKl = g;
         j.Load();
         QStringList out;
         for (const TRecReject& r : j.Items)
           out << QStringLiteral("%1 %2 %3").arg(r.DocNom()).arg(r.KlCode()).arg(r.Kol());
         return out.join(',');
       }},
  };
  expectAskedOnceARun(cases, [] { outsideTheGroup(100, 1000); });
  p.k = -1;
}

// In SQL mode the shortages go to the database's protocol, and its report
// asks a client's condition once a client a run as the file's does.
TEST_F(ProgramFolderClientCondition, TheDatabasesShortagesAskAClientsConditionOnceARun) {
  ASSERT_NO_FATAL_FAILURE(makeClients());
  ASSERT_NO_FATAL_FAILURE(toWholeDatabase());
  const auto shortages = [](int n, int32_t kl) {
    TNakl nk(QStringLiteral("FormNakl"));
    for (int i = 0; i < n; ++i) nk.AddProt(1, QStringLiteral("Чай"), 1001, 2, 40, 60, kl, 0);
  };
  shortages(1, 1003);
  shortages(1, 1001);
  TParamRec& p = march();
  reports::SetRepAccount(p, -1, Set100{});
  p.k = group, p.k_set.clear();
  struct Case {
    const char* report;
    std::function<QStringList()> run;
  };
  const Case cases[] = {{"shortages of the database", [] {
                           reports::TRepDif r(5);
                           r.Work();
                           return reportLines(r.PrintFN);
                         }}};
  expectAskedOnceARun(cases, [&] { shortages(100, 1001); });
  // The group's buyer's shortage, not the one-time buyer's.
  EXPECT_EQ(cases[0].run().filter(QStringLiteral("ООО Ромашка")).size(), 1);
  EXPECT_TRUE(cases[0].run().filter(QStringLiteral("Разовый")).isEmpty());
  p.k = -1;
}

}  // namespace
}  // namespace lmw::test
