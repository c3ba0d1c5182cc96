// The unfulfilled-order reports over shortage protocols written record by
// record: both period ends included, sums per buyer and account in (3),
// the account choice and its exclusion, the lost profit skipping zero
// purchase prices, the first supplier in (4), and a missing protocol.
#include <gtest/gtest.h>

#include <QAction>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "clients/KlientView.h"
#include "common/CodeSets.h"
#include "common/ui/windows/FormFind.h"
#include "docs/invoices/Nakl.h"
#include "platform/PyCheck.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepGrid.h"
#include "reports/stock/orders/RepDif.h"
#include "reports/stock/OrderTestSupport.h"
#include "reports/stock/StockNowTestSupport.h"
#include "reports/stock/StockTestSupport.h"
#include "store/NamedLists.h"
#include "reports/stock/ui/orders/FormRepDif.h"
#include "reports/stock/ui/StockReportWindows.h"
#include "shell/WindowRegistry.h"
#include "store/TypedFile.h"

namespace lmw {
namespace {

using namespace reports;

// A store with no goods cards, for tests that write their shortages themselves. The body moves
// just the day and month of the period's end, to 31 March; the start and the year stay as the base
// leaves them, and the title checked below shows the result, 01.03.24 to 31.03.24.
struct RepDifEnv : test::OrderStore {
  RepDifEnv() : OrderStore(R"({"whole": true, "ks": 5})") {
    ParamRec().de = 31, ParamRec().me = 3;
  }
};

// The year is fixed at 24, so every hand-written shortage falls in the same year as the period and
// just day and month decide whether it counts.
TDateTime day(int d, int m) { return EncodeDateSafe(d, m, 24); }

// Appends one shortage with buyer, account and both prices. The protocol does not exist before the
// first call, so a failed tryOpen leads to rewrite, which creates it; later calls open it and add
// at the end. Records therefore lie in call order, and closing each time lets the next call or the
// report open the file afresh.
void addCenPlus(int d, int m, double nn, const char* name, double kol, double z, double r, int kl, int sh) {
  TypedFile<TProtDifCenPlus> f(fileTable().fprdifcp.path);
  if (!f.tryOpen()) f.rewrite();
  TProtDifCenPlus x;
  x.setD(day(d, m)), x.setNN(nn), x.setName(QString::fromUtf8(name)), x.setKol(kol);
  x.setZCen(z), x.setRCen(r), x.setCodeKl(kl), x.setCodeSh(sh);
  f.append(x);
  f.close();
}

// The supplier's protocol, created and extended in the same way, always in March. Call order
// matters here: which record of a code comes first decides the supplier shown in (4).
void addPst(int d, double nn, const char* name, double kol, int pst) {
  TypedFile<TProtDifPst> f(fileTable().fprdifps.path);
  if (!f.tryOpen()) f.rewrite();
  TProtDifPst x;
  x.setD(day(d, 3)), x.setNN(nn), x.setName(QString::fromUtf8(name)), x.setKol(kol), x.setCodePst(pst);
  f.append(x);
  f.close();
}

// The plain protocol has neither prices nor buyer nor supplier, so rows made from it can be told
// apart by code and name alone.
void addPlain(int d, double nn, const char* name, double kol) {
  TypedFile<TProtDif> f(fileTable().fprotdif.path);
  if (!f.tryOpen()) f.rewrite();
  TProtDif x;
  x.setD(day(d, 3)), x.setNN(nn), x.setName(QString::fromUtf8(name)), x.setKol(kol);
  f.append(x);
  f.close();
}

// Within March this leaves 2 + 3 = 5 of the paper for buyer 1001, 1 for buyer 1002 and 4 of the
// glue under account 2. Several tests count on exactly these three rows; a further record here
// changes their totals and row counts.
void shortages3() {
  addCenPlus(1, 3, 7001, "Бумага", 2, 3, 5, 1001, 1);
  addCenPlus(31, 3, 7001, "Бумага", 3, 3, 5, 1001, 1);  // the last day counts
  addCenPlus(31, 3, 7001, "Бумага", 1, 3, 5, 1002, 1);  // another buyer: its own row
  addCenPlus(1, 4, 7001, "Бумага", 9, 3, 5, 1001, 1);   // after the period
  addCenPlus(10, 3, 7002, "Клей", 4, 0, 2, 1001, 2);    // no purchase price
}

QStringList repDifTextOf(const QString& name) { return test::orderReportLines(name); }

// Gives the first line containing the part. Text that occurs in more than one line needs a longer
// part to be found reliably.
QString repDifLineWith(const QStringList& t, const QString& part) {
  for (const QString& l : t)
    if (l.contains(part)) return l;
  // An empty string stands for "not found". Taking mid() of it stays empty, so a missing line
  // shows up as a failed comparison and not as a crash.
  return {};
}

TEST(RepDif, PerBuyerAndAccountWithLostProfit) {
  RepDifEnv e;
  shortages3();
  TRepDif r(3);
  r.Work();
  ASSERT_EQ(r.Rows3.size(), 3u);
  QStringList got;
  for (const auto& x : r.Rows3)
    got << QStringLiteral("%1 %2 %3/%4").arg(x.Rec.NN()).arg(x.Rec.Kol()).arg(x.Rec.CodeKl()).arg(x.Rec.CodeSh());
  // The paper's two rows differ in buyer alone: code, account and prices are equal, so the buyer
  // must be part of what keeps rows apart.
  EXPECT_EQ(got.join(", "), QStringLiteral("7001 5 1001/1, 7001 1 1002/1, 7002 4 1001/2"));
  // Only the paper's second shortage of buyer 1001 joins a row made before,
  // and it looks at that row alone, not at the rows listed before it.
  EXPECT_EQ(r.RowsLookedAt(), 1);
  EXPECT_EQ(r.PrintFN, QStringLiteral("repdif3-FormRepDif3.txt"));
  const QStringList t = repDifTextOf(r.PrintFN);
  EXPECT_EQ(t.value(2), QStringLiteral(" Отчет по невыполненным заказам  за период с 01.03.24 по 31.03.24"));
  // After 108 characters come three columns of 12. Quantity: 5 + 1 + 4 = 10. Purchase: 6 x 3 + 4 x
  // 0 = 18. Sale: 6 x 5 + 4 x 2 = 38. The glue counts in these sums although the first lost profit
  // figure leaves it out; the second figure is simply 38 - 18 = 20.
  EXPECT_EQ(repDifLineWith(t, QStringLiteral(" Итого : ")).mid(108),
            QStringLiteral("          10       18.00       38.00"));
  // (5 - 3) x 5 + (5 - 3) x 1; the glue has no purchase price.
  EXPECT_EQ(repDifLineWith(t, QStringLiteral("Упущенная")),
            QStringLiteral(" Упущенная прибыль :        12.00 /        20.00"));
  // The grid ends with the total row.
  EXPECT_EQ(r.StGrid.rows, 5);
  // cell() takes the column first, then the row. Row 0 is the heading and rows 1 to 3 the
  // shortages, so the total stands in row 4.
  EXPECT_EQ(r.StGrid.cell(2, 4), QStringLiteral("   Итого"));
  EXPECT_EQ(r.StGrid.cell(3, 4).trimmed(), QStringLiteral("10"));
}

TEST(RepDif, AccountChoiceAndItsExclusion) {
  RepDifEnv e;
  shortages3();
  TRepDif a(3);
  // Account 1 has the two paper rows; the glue belongs to account 2.
  a.sh = 1;
  a.Work();
  EXPECT_EQ(a.Rows3.size(), 2u);
  TRepDif b(3);
  b.sh = 1;
  // The switch turns the same choice round: everything but account 1, which leaves the glue.
  b.CBoxNotSh = true;
  b.Work();
  ASSERT_EQ(b.Rows3.size(), 1u);
  EXPECT_EQ(b.Rows3[0].Rec.NN(), 7002);
  TRepDif c(3);
  c.CBoxNotSh = true;  // all accounts excluded
  c.Work();
  EXPECT_TRUE(c.Rows3.empty());
  // The client is read from the shared parameters, unlike the account, which is a field of the
  // report. It is set last because it would narrow the reports above as well.
  ParamRec().k = 1002;
  TRepDif d(3);
  d.Work();
  ASSERT_EQ(d.Rows3.size(), 1u);
  EXPECT_EQ(d.Rows3[0].Rec.CodeKl(), 1002);
}

// Report (4) joins shortages by goods and not by supplier: 2 from supplier 1003 and 1 from 1004
// become one row of 3. The supplier is that of the record read first, so swapping the two addPst
// calls would change the expected code to 1004.
TEST(RepDif, FirstSupplierKeepsTheRow) {
  RepDifEnv e;
  addPst(2, 7001, "Бумага", 2, 1003);
  addPst(3, 7001, "Бумага", 1, 1004);
  TRepDif r(4);
  r.Work();
  ASSERT_EQ(r.Rows4.size(), 1u);
  EXPECT_EQ(r.Rows4[0].Rec.Kol(), 3);
  EXPECT_EQ(r.Rows4[0].Rec.CodePst(), 1003);
  EXPECT_EQ(r.PrintFN, QStringLiteral("repdif-FormRepDif4.txt"));
  EXPECT_TRUE(repDifLineWith(repDifTextOf(r.PrintFN), QStringLiteral("   7001 Бумага")).endsWith(QStringLiteral(" (1003)")));
}

// The invoice editor's writer feeds (1) and (4) with the day of today.
TEST(RepDif, TheEditorsShortagesReachOneAndFour) {
  RepDifEnv e;
  const TNakl nk(QStringLiteral("FormNakl"));
  // The arguments are name, supplier, goods code and quantity. Each call has to reach two
  // protocols, since the same three calls are then read by both (1) and (4).
  nk.AddProt(QStringLiteral("Мыло"), 1003, 7005, 2.5);
  nk.AddProt(QStringLiteral("Мыло"), 1004, 7005, 1);
  nk.AddProt(QStringLiteral("Губка"), 1004, 7006, 3);
  TRepDif one(1);
  one.Work();
  QStringList got;
  for (const auto& r : one.Rows1) got << QStringLiteral("%1 %2 %3").arg(r.Rec.NN()).arg(r.Rec.Name()).arg(r.Rec.Kol());
  // Rows are listed by name, so the sponge precedes the soap although it was written last. The
  // soap's two shortages, 2.5 and 1, join into 3.5 even though their suppliers differ.
  EXPECT_EQ(got.join(", "), QStringLiteral("7006 Губка 3, 7005 Мыло 3.5"));
  TRepDif four(4);
  four.Work();
  got.clear();
  for (const auto& r : four.Rows4) got << QStringLiteral("%1 %2 %3").arg(r.Rec.NN()).arg(r.Rec.Kol()).arg(r.Rec.CodePst());
  // The soap keeps supplier 1003 from its first shortage; 1004 added just its quantity.
  EXPECT_EQ(got.join(", "), QStringLiteral("7006 3 1004, 7005 3.5 1003"));
  // Outside the period nothing counts.
  ParamRec().db = 16;
  // With the start moved to the 16th the same records drop out, so this test depends on the
  // environment's today lying in the first half of March 2024.
  TRepDif later(1);
  later.Work();
  EXPECT_TRUE(later.Rows1.empty());
}

// No protocol has been written when the loop runs, so each kind meets an absent file. It must
// neither throw nor skip the printout: the text still has its total line.
TEST(RepDif, MissingProtocolGivesAnEmptyReport) {
  RepDifEnv e;
  for (int kind : {1, 2, 3, 4}) {
    TRepDif r(kind);
    EXPECT_NO_THROW(r.Work()) << kind;
    EXPECT_EQ(r.RowCount(), 0u);
    // The grid keeps two rows even with nothing to list, in line with the three-row report above,
    // whose grid has 3 + 2 = 5.
    EXPECT_EQ(r.StGrid.rows, 2);
    EXPECT_FALSE(repDifLineWith(repDifTextOf(r.PrintFN), QStringLiteral(" Итого : ")).isEmpty()) << kind;
  }
  // Equal names with other codes stay two rows, next to each other.
  addPlain(5, 7001, "Бумага", 1);
  // This code is written between the two records of 7001, so joining must go by code: comparing
  // names would give one row, and joining neighbours alone would give three.
  addPlain(6, 7009, "Бумага", 2);
  addPlain(6, 7001, "Бумага", 2);
  TRepDif r(1);
  r.Work();
  ASSERT_EQ(r.Rows1.size(), 2u);
  // The rows hold 1 + 2 = 3 and 2. Their sum is compared because the order of two rows with equal
  // names is not fixed by this test.
  EXPECT_EQ(r.Rows1[0].Rec.Kol() + r.Rows1[1].Rec.Kol(), 5);
}

// Two cards of one code: the one nearer the end of the goods file gives the
// extras; a code no longer in the catalogue has none and group 0.
struct DopEnv : test::OrderStore {
  // The two cards of 7001 also differ in their group, 1 and 2, so the test can see that the group
  // comes from the same card as the extra codes. No card has code 7009.
  DopEnv()
      : OrderStore(R"({"whole": true, "ks": 5, "stock": [
          {"model": 7001, "name": "Бумага", "s": 1, "name5": "OLD"},
          {"model": 7002, "name": "Клей", "s": 1, "name5": "K5"},
          {"model": 7001, "name": "Бумага", "s": 2, "name5": "NEW", "name51": "N51", "name8": "N8",
           "name_fs": "FS"}]})") {
    ParamRec().de = 31, ParamRec().me = 3;
    // The list is shared by the whole program, so it is emptied first and names left by others
    // cannot show up. Group number 2 goes to index 1: the position is the number less one.
    TGrupNameList& g = namedLists().GrupNames;
    g = {};
    g[1].setNom(2), g[1].setName(QStringLiteral("Канцтовары"));
  }
  // Clears the shared names again, since they outlive this store and would reach later tests.
  ~DopEnv() { namedLists().GrupNames = {}; }
};

TEST(RepDif, ExtraCodesFromTheLastCardOfTheCode) {
  DopEnv e;
  addPlain(5, 7001, "Бумага", 1);
  addPlain(6, 7009, "Бумага", 2);
  TRepDif r(1);
  r.CBoxDopCode = true;
  r.Work();
  ASSERT_EQ(r.Rows1.size(), 2u);
  // Both rows are called "Бумага" and may come in either order, so each is picked by its code
  // before its extras are compared.
  const TReportDif& paper = r.Rows1[0].Rec.NN() == 7001 ? r.Rows1[0] : r.Rows1[1];
  const TReportDif& gone = r.Rows1[0].Rec.NN() == 7001 ? r.Rows1[1] : r.Rows1[0];
  EXPECT_EQ(QStringList({paper.name5, paper.name51, paper.name8, paper.name_fs}).join('|'),
            QStringLiteral("NEW|N51|N8|FS"));
  // The group of the later card; the earlier card of 7001 would give 1.
  EXPECT_EQ(paper.CodeGr, 2);
  EXPECT_EQ(QStringList({gone.name5, gone.name51, gone.name8, gone.name_fs}).join(QString()), QString());
  EXPECT_EQ(gone.CodeGr, 0);
  // The grid's six extra columns.
  ASSERT_EQ(r.StGrid.cols, 10);
  EXPECT_EQ(r.StGrid.cell(4, 0), QStringLiteral("Доп.код 1"));
  EXPECT_EQ(r.StGrid.cell(9, 0), QStringLiteral("Товарная группа"));
  // Row 0 of the grid is the heading, so the report's row 0 is the grid's row 1.
  const int row = r.Rows1[0].Rec.NN() == 7001 ? 1 : 2;
  EXPECT_EQ(r.StGrid.cell(4, row), QStringLiteral("NEW"));
  EXPECT_EQ(r.StGrid.cell(8, row), QStringLiteral("2"));
  EXPECT_EQ(r.StGrid.cell(9, row), QStringLiteral("Канцтовары"));
  // Without the switch the grid has no extras.
  TRepDif plain(1);
  // Four columns without the switch and six extras with it make the ten seen above.
  plain.Work();
  EXPECT_EQ(plain.StGrid.cols, 4);
  // (3) takes them the same way.
  addCenPlus(7, 3, 7002, "Клей", 1, 1, 2, 1001, 1);
  TRepDif three(3);
  three.CBoxDopCode = true;
  three.Work();
  ASSERT_EQ(three.Rows3.size(), 1u);
  EXPECT_EQ(three.Rows3[0].name5, QStringLiteral("K5"));
  // The glue's single card has group 1.
  EXPECT_EQ(three.Rows3[0].CodeGr, 1);
}

// The accounts view answers with an account and the accounts marked in it.
class AccountsView : public TFindCounterparties {
 public:
  // What ChooseCode returns to the window. Together with marked it scripts one visit to the view;
  // the test sets both before each click.
  int32_t answer = -1;
  std::vector<int> marked;
  int views = 0, lastView = 0;
  // Answers with the number itself, so a real name in the window's label must have come from
  // elsewhere.
  QString NameKl(int32_t code) override { return QString::number(code); }
  bool TestKlGrup(int32_t, int32_t) override { return true; }
  int32_t ChooseCode(int view) override {
    ++views, lastView = view;
    // The shared set is rewritten before the code is returned, because the caller looks at both.
    // With nothing marked the set ends up empty, as when a user marks no account.
    MarkedShSet().clear();
    for (int m : marked) MarkedShSet().add(m);
    return answer;
  }
};

TEST(RepDif, TheAccountButtonChoosesInTheAccountsViewAndKeepsTheSharedChoice) {
  RepDifEnv e;
  shortages3();
  test::AccountNames names({{1, QStringLiteral("Склад основной")}, {2, QStringLiteral("Склад 2")}});
  // Registered by address below, so it has to live until the registration is taken back at the end
  // of the test.
  AccountsView dir;
  SetFindCounterparties(&dir);
  shell::WindowRegistry reg;
  registerStockReportWindows(reg);
  std::unique_ptr<QObject> o(reg.create({QStringLiteral("TFormRepDif3"), 20, QString(), nullptr, {}}));
  auto* w = qobject_cast<TFormRepDif*>(o.get());
  ASSERT_NE(w, nullptr);
  // Another account in the shared parameters, set before the window is shown: the label must still
  // say that all accounts are chosen.
  ParamRec().h = 2;
  w->show();
  EXPECT_EQ(w->LabSh->text(), QStringLiteral("Все"));
  dir.answer = 1;
  w->BSh->click();
  EXPECT_EQ(dir.views, 1);
  EXPECT_EQ(dir.lastView, 1);
  EXPECT_EQ(w->Rep->sh, 1);
  EXPECT_EQ(w->LabSh->text(), QStringLiteral("Склад основной"));
  EXPECT_EQ(ParamRec().h, 2);  // the other reports' account stays
  w->ButtonWork->click();
  EXPECT_EQ(w->Rep->Rows3.size(), 2u);
  // Accounts marked in the view make the set: the label says so.
  dir.marked = {2};
  w->BSh->click();
  EXPECT_EQ(w->LabSh->text(), QStringLiteral("Выборка"));
  w->ButtonWork->click();
  // The answer is still account 1, yet the report lists account 2's glue: a marked set goes before
  // the single code.
  ASSERT_EQ(w->Rep->Rows3.size(), 1u);
  EXPECT_EQ(w->Rep->Rows3[0].Rec.NN(), 7002);
  // A code beyond the accounts changes nothing but the cleared set.
  dir.marked = {};
  dir.answer = 1005;
  w->BSh->click();
  EXPECT_EQ(w->Rep->sh, 1);
  EXPECT_EQ(w->LabSh->text(), QStringLiteral("Выборка"));
  dir.answer = -1;
  w->BSh->click();
  EXPECT_EQ(w->LabSh->text(), QStringLiteral("Все"));
  // Takes back the registration and empties the shared set, as both would otherwise outlast the
  // local view and affect later tests.
  SetFindCounterparties(nullptr);
  MarkedShSet().clear();
  w->close();
}

TEST(RepDif, TheGroupListOfFiveHasTheClusterMenu) {
  RepDifEnv e;
  NamedLists& nl = namedLists();
  // A full copy of the shared lists, put back at the end, since names, clusters and their
  // assignment are all changed here.
  const NamedLists keep = nl;
  nl.GrupNames = {};
  for (int g = 1; g <= 3; ++g) {
    TGrupName& e = nl.GrupNames[size_t(g - 1)];
    e.setKod(uint8_t(g)), e.setNom(g), e.setName(QStringLiteral("Г%1").arg(g));
  }
  nl.ClusterNames[0].setNom(1);
  nl.ClusterNames[0].setName(QStringLiteral("Бакалея"));
  // Indexed by group number less one, and the value is the cluster's number; 0 leaves a group
  // outside the cluster used here.
  nl.ClusterOfGrup.fill(0);
  nl.ClusterOfGrup[0] = nl.ClusterOfGrup[2] = 1;  // groups 1 and 3
  TFormRepDif w(nullptr, 5);
  ASSERT_EQ(w.CLBoxGr->count(), 3);
  EXPECT_EQ(w.CLBoxGr->contextMenuPolicy(), Qt::CustomContextMenu);
  // Sends the signal directly in place of a right click. The handler must return with the menu
  // filled and not wait for a choice, or the lines after it would not run.
  emit w.CLBoxGr->customContextMenuRequested(QPoint(2, 2));
  QAction* cluster = nullptr;
  for (QAction* a : w.PMenuCluster->actions())
    if (a->text() == QStringLiteral("Бакалея")) cluster = a;
  ASSERT_NE(cluster, nullptr);
  w.PMenuCluster->hide();
  // Fires the action without a mouse. Groups 1 and 3 are items 0 and 2 of the list, so the middle
  // one must stay unticked.
  cluster->trigger();
  QList<Qt::CheckState> states;
  for (int i = 0; i < 3; ++i) states << w.CLBoxGr->item(i)->checkState();
  EXPECT_EQ(states, (QList<Qt::CheckState>{Qt::Checked, Qt::Unchecked, Qt::Checked}));
  // The ticked groups are the report's set.
  w.Work();
  // The set holds group numbers, not positions in the list: items 0 and 2 give 1 and 3.
  EXPECT_EQ(w.Rep->SetGr, (std::set<int>{1, 3}));
  nl = keep;
}

// Shortages written by the fixture into the four protocols; the texts of
// (1) to (4) byte for byte against the oracle's reading of the same list.
const char* const kShortages = R"({"whole": true, "ks": 5, "shortages": [
  {"d": 29, "m": 2, "g": 24, "nn": 7001, "name": "Бумага", "kol": 9, "zcen": 3, "rcen": 5, "kl": 1001, "sh": 1, "pst": 1003},
  {"d": 1, "m": 3, "g": 24, "nn": 7001, "name": "Бумага", "kol": 2, "zcen": 3, "rcen": 5, "kl": 1001, "sh": 1, "pst": 1003},
  {"d": 12, "m": 3, "g": 24, "nn": 7003, "name": "Архивная папка", "kol": 1.25, "zcen": 10.5, "rcen": 12.75, "kl": 1002, "sh": 2, "pst": 1004},
  {"d": 31, "m": 3, "g": 24, "nn": 7001, "name": "Бумага", "kol": 3, "zcen": 3, "rcen": 5, "kl": 1001, "sh": 1, "pst": 1004},
  {"d": 31, "m": 3, "g": 24, "nn": 7001, "name": "Бумага", "kol": 1, "zcen": 3, "rcen": 5, "kl": 1002, "sh": 1, "pst": 1004},
  {"d": 15, "m": 3, "g": 24, "nn": 7002, "name": "Клей", "kol": 4, "zcen": 0, "rcen": 2, "kl": 1001, "sh": 2, "pst": 1003},
  {"d": 1, "m": 4, "g": 24, "nn": 7002, "name": "Клей", "kol": 7, "zcen": 1, "rcen": 2, "kl": 1001, "sh": 2, "pst": 1003}
]})";

// The fixture's protocols of kShortages, March 2024, every client.
struct ShortageStore {
  test::ReportEnv env;
  QTemporaryDir dir;
  QString desc;
  // The same names are handed to the reference in TextsEqualTheOracle; a name changed in one place
  // alone makes the texts differ.
  test::AccountNames names{{{1, QStringLiteral("Склад")}, {2, QStringLiteral("Магазин")},
                            {1001, QStringLiteral("Ромашка")}, {1002, QStringLiteral("Лютик")},
                            {1003, QStringLiteral("Поставщик А")}, {1004, QStringLiteral("Поставщик Б")}}};
  ShortageStore() {
    globals().KSMax = 5;
    AssignFileNames();
    // The returned description is what the reference reads, while the report reads the protocols
    // written from it, so both work from one list.
    desc = test::writeStockStore(dir, "shortages.json", kShortages);
    TParamRec& p = ParamRec();
    p.db = 1, p.mb = 3, p.gb = 24, p.de = 31, p.me = 3, p.ge = 24;
    // Here -1 means no restriction. Tests that choose a client or account start from this state
    // and must return to it.
    p.k = -1, p.h = -1, p.k_set.clear();
  }
};

TEST(RepDif, TextsEqualTheOracle) {
  ShortageStore store;
  const QString& desc = store.desc;
  TParamRec& p = ParamRec();
  struct Case {
    int kind, sh;
    bool notSh;
    int kl;
  };
  // One run each for (1), (2) and (4); (3) runs four times: unrestricted, account 1, everything
  // but account 1, and client 1002.
  for (const Case c : {Case{1, -1, false, -1}, Case{2, -1, false, -1}, Case{4, -1, false, -1},
                       Case{3, -1, false, -1}, Case{3, 1, false, -1}, Case{3, 1, true, -1}, Case{3, -1, false, 1002}}) {
    // Shared by all reports, so it is set anew for every case and put back to -1 after the loop.
    p.k = c.kl;
    TRepDif r(c.kind);
    r.sh = c.sh;
    r.CBoxNotSh = c.notSh;
    r.Work();
    const QByteArray got = test::readFile(globals().DirTemp + QLatin1Char('/') + r.PrintFN);
    const QStringList lines = cp::fromCp1251(got).split(QStringLiteral("\r\n"));
    QJsonArray heads;
    // These headings, like the stamp in the first line, are taken from the report's own text and
    // passed to the reference. They are therefore not checked independently; the title, rows and
    // totals are. Exclusion adds one line above them, which moves their start from index 3 to 4.
    if (c.kind == 3)  // the account and client headings between the title and the empty line
      for (int i = 3 + (c.notSh ? 1 : 0); i < lines.size() && !lines[i].isEmpty(); ++i) heads << lines[i];
    QJsonObject cond{{"kind", c.kind}, {"b", QJsonArray{1, 3, 24}}, {"e", QJsonArray{31, 3, 24}},
                     {"stamp", lines.value(0)}, {"sh", c.sh}, {"not_sh", c.notSh}, {"kl", c.kl}, {"heads", heads},
                     {"names", QJsonObject{{"1", "Склад"}, {"2", "Магазин"}, {"1001", "Ромашка"}, {"1002", "Лютик"},
                                           {"1003", "Поставщик А"}, {"1004", "Поставщик Б"}}}};
    const QByteArray want = test::runFixture({test::reportFixture("reference.py"), "repdif", desc,
                                              QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact))});
    // Compared first as decoded text, so a difference can be read in the message; the comparison
    // of bytes that follows is the strict one.
    EXPECT_EQ(cp::fromCp1251(got).toStdString(), cp::fromCp1251(want).toStdString())
        << c.kind << " sh " << c.sh << " not " << c.notSh << " kl " << c.kl;
    EXPECT_EQ(got, want);
  }
  p.k = -1;
}

// The table of (3) as a workbook, read back by openpyxl: every cell of the
// grid in its place, the total row last.
TEST(RepDif, TheTableExportReadsInOpenpyxl) {
  ShortageStore store;
  TRepDif r(3);
  r.Work();
  // A Cyrillic file name, so the export and the path given to Python are tried with letters beyond
  // ASCII too.
  const QString book = store.dir.filePath(QStringLiteral("недопоставки.xlsx"));
  ASSERT_TRUE(ExpAndSaveExcelStGrid(r.StGrid, 1.0, book));
  const QJsonArray rows = test::runPythonJson(QStringLiteral(R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(json.dumps([["" if c.value is None else str(c.value) for c in row] for row in ws.iter_rows()]))
)"),
                                              {book})
                              .array();
  ASSERT_EQ(rows.size(), r.StGrid.rows);
  int differ = 0;
  for (int row = 0; row < r.StGrid.rows; ++row)
    for (int c = 0; c < r.StGrid.cols; ++c) {
      // Blanks that pad the grid's figures are layout and may be lost in the workbook, so both
      // sides are trimmed.
      const QString want = r.StGrid.cell(c, row).trimmed();
      QString got = rows[row].toArray().at(c).toString().trimmed();
      // A number cell reads back as a number.
      bool num = false;
      const double x = want.toDouble(&num);
      // A grid text such as "18.00" may come back as "18"; equal values count as equal. Text that
      // is no number leaves num false and must match exactly.
      if (num && got.toDouble() == x) got = want;
      if (got != want) {
        ++differ;
        // Does not end the test, so one run reports every differing cell.
        ADD_FAILURE() << "row " << row << " col " << c << ": " << got.toStdString() << " / " << want.toStdString();
      }
    }
  EXPECT_EQ(differ, 0);
  EXPECT_EQ(rows.last().toArray().at(2).toString().trimmed(), QStringLiteral("Итого"));
}

TEST(RepDif, WindowsFromTheirMenuClasses) {
  RepDifEnv e;
  shortages3();
  shell::WindowRegistry reg;
  registerStockReportWindows(reg);
  for (const char* cls : {"TFormRepDif", "TFormRepDif2", "TFormRepDif3", "TFormRepDif4"}) {
    // The registry builds each window from its class name, as the menu does. The smart pointer
    // owns it and frees it before the next name; w merely views it.
    std::unique_ptr<QObject> o(reg.create({QString::fromLatin1(cls), 20, QString(), nullptr, {}}));
    auto* w = qobject_cast<TFormRepDif*>(o.get());
    ASSERT_NE(w, nullptr) << cls;
    w->ButtonWork->click();
    // An empty journal means that the run raised no message box; otherwise the first one's text is
    // shown.
    EXPECT_TRUE(e.env.boxes.rec.journal.isEmpty()) << e.env.boxes.rec.journal.value(0).text.toStdString();
    EXPECT_FALSE(test::readFile(globals().DirTemp + QLatin1Char('/') + w->PrintFN).isEmpty()) << cls;
  }
}

}  // namespace
}  // namespace lmw
