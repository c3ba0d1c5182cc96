// Return requests of the handhelds on the database: a request file into the
// request tables, the journal's rights and status transitions, the return
// invoice filled from a request, and the item's sales history.
#include <gtest/gtest.h>

#include <QFile>
#include <array>
#include <functional>
#include <vector>

#include "base/Globals.h"
#include "common/StGCollect.h"
#include "docs/cash/NaklNal.h"
#include "exchange/handhelds/packages/HistoryPPC.h"
#include "exchange/handhelds/packages/RepsEnv.h"
#include "exchange/handhelds/packages/RepsSqlFixture.h"
#include "platform/fb/Query.h"
#include "exchange/handhelds/autoorder/ReturnRequests.h"
#include "exchange/handhelds/autoorder/ui/FormMagReturn.h"
#include <QTableWidget>
#include "model/goods/BzElem.h"
#include "model/journals/OperList.h"
#include "shell/Config.h"

namespace lmw::test {

using namespace lmw::reps;

namespace {

void writeRequest(const QString& path, const QString& client) {
  QString xml = QStringLiteral("<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<NewDataSet>\r\n");
  const char* rows[][5] = {{"7000", "Чай черный", "2", "10", "истек срок"},
                           {"x", "Без кода", "1", "5", "брак"},
                           {"9001", "Сахар", "1,5", "50", "мятая\nупаковка"}};
  for (const auto& r : rows)
    xml += QStringLiteral("  <Baza>\r\n    <Name>%1</Name>\r\n    <Kol>%2</Kol>\r\n    <Cen>%3</Cen>\r\n"
                          "    <Code>%4</Code>\r\n    <Country>%5</Country>\r\n  </Baza>\r\n")
               .arg(QString::fromUtf8(r[1]), QString::fromUtf8(r[2]), QString::fromUtf8(r[3]),
                    QString::fromUtf8(r[0]), QString::fromUtf8(r[4]));
  xml += QStringLiteral("  <Info>\r\n") +
         (client.isEmpty() ? QString() : QStringLiteral("    <DopInfo02>%1</DopInfo02>\r\n").arg(client)) +
         QStringLiteral("    <DopInfo05>5</DopInfo05>\r\n    <Prim>вернуть</Prim>\r\n  </Info>\r\n</NewDataSet>\r\n");
  writeFile(path, xml.toUtf8());
}

void operatorWith(bool right116) {
  QString dop(256, QLatin1Char('0'));
  if (right116) dop[kReturnRight - 1] = QLatin1Char('1');  // positions count from 1
  TProt p;
  p.setKod(3);
  p.setName(QStringLiteral("Оператор"));
  p.setDopUR(dop);
  operList().Clear();
  operList().Add(TOperElem::CreateNew(p));
  globals().CurOperCode = 3;
  globals().CurOperDopUR = dop;
  globals().FlagVideoS = true;
}

class ReturnSql : public RepsSql {
 protected:
  QString file;
  void SetUp() override {
    RepsSql::SetUp();
    globals().ConfigCode = QStringLiteral("Varnet");
    file = globals().DirTemp + QStringLiteral("/ret.zz");
  }
  void TearDown() override {
    globals().FlagVideoS = false;
    operList().Clear();
    RepsSql::TearDown();
  }
  std::vector<int> statuses(const TMagReturn& j) {
    std::vector<int> s;
    for (const TRecRetItems& r : j.Items) s.push_back(r.Status);
    return s;
  }
};

}  // namespace

TEST_F(ReturnSql, ARequestIsStoredWithItsCodedLinesAndItsFileGoes) {
  writeRequest(file, QStringLiteral("1001"));
  ASSERT_TRUE(LoadReturnRequest(file, QStringLiteral("north")));
  EXPECT_FALSE(QFile::exists(file));
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM RET_DOC")), QStringLiteral("1"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT CODE_KL || '|' || CODE_TP || '|' || PRIM FROM RET_DOC")),
            QStringLiteral("1001|north|вернуть"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM RET_ITEMS WHERE STATUS = 2")), QStringLiteral("2"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT PRIM FROM RET_ITEMS WHERE CODE = 9001")), QStringLiteral("мятая упаковка"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT KOL FROM RET_ITEMS WHERE CODE = 9001")).toDouble(), 1.5);

  // A request without a buyer stores nothing; its file goes too.
  writeRequest(file, QString());
  ASSERT_TRUE(LoadReturnRequest(file, QStringLiteral("north")));
  EXPECT_FALSE(QFile::exists(file));
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM RET_DOC")), QStringLiteral("1"));
}

TEST_F(ReturnSql, RightsAndTransitionsOfTheJournal) {
  writeRequest(file, QStringLiteral("1001"));
  ASSERT_TRUE(LoadReturnRequest(file, QStringLiteral("north")));
  const QDate today(2024, 3, 15);
  TMagReturn j;
  j.LoadListDir();
  j.LoadRequests(today.addDays(-10), today.addDays(1), 0);
  ASSERT_EQ(j.Items.size(), 2u);
  EXPECT_EQ(j.Cell(5, 0), QStringLiteral("Чай черный [7000]"));
  EXPECT_EQ(j.Cell(1, 1), QString());  // one request reads as one block
  EXPECT_EQ(j.Cell(9, 0), QStringLiteral("Запрет возврата"));
  // The transition table: 3 only from 1, 4 from all but 2.
  struct T {
    int from, to;
    bool may;
  } table[] = {{2, 1, true}, {4, 2, true}, {2, 3, false}, {1, 3, true}, {4, 3, false},
               {2, 4, false}, {1, 4, true}, {3, 4, true}};
  for (const T& t : table) EXPECT_EQ(TMagReturn::MayChange(t.from, t.to), t.may) << t.from << "->" << t.to;

  EXPECT_TRUE(j.SetStatus(0, 1, false));  // the tea allowed
  EXPECT_TRUE(j.SetStatus(0, 3, true));   // "accepted, all": only the tea moves
  EXPECT_EQ(statuses(j), (std::vector<int>{3, 2}));
  EXPECT_TRUE(j.SetStatus(1, 4, false));  // a forbidden line is never documented
  EXPECT_EQ(statuses(j), (std::vector<int>{3, 2}));
  EXPECT_TRUE(j.SetStatus(1, 1, false));

  // Without right 116: only lines allowed are listed, and only "Принято" may be set.
  operatorWith(false);
  TMagReturn k;
  k.LoadRequests(today.addDays(-10), today.addDays(1), 0);
  ASSERT_EQ(k.Items.size(), 1u);
  EXPECT_EQ(k.Items[0].Code, 9001);
  EXPECT_FALSE(k.SetStatus(0, 2, false));
  EXPECT_EQ(k.Items[0].Status, 1);
  EXPECT_TRUE(k.SetStatus(0, 3, false));
  EXPECT_EQ(scalar(QStringLiteral("SELECT STATUS FROM RET_ITEMS WHERE CODE = 9001")), QStringLiteral("3"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT NAME FROM RET_ITEMS WHERE CODE = 9001")), QStringLiteral("Сахар"));

  // The return invoice takes the lines in statuses 1 and 3, negated, at the card's price.
  operatorWith(true);
  TMagReturn m;
  m.LoadRequests(today.addDays(-10), today.addDays(1), 0);
  ASSERT_EQ(m.Items.size(), 2u);
  TStGCollect baza, body;
  TNaklNal nk(QStringLiteral("FormNaklNal"), &baza, &body);
  nk.FlagUseSelectN = false;
  nk.RedNew();
  nk.zn.setH(1);
  nk.StGBazaSetData();
  ASSERT_GT(nk.StGBaza().Count(), 0);
  EXPECT_TRUE(m.FillReturnInvoice(0, nk).isEmpty());
  EXPECT_EQ(nk.zn.kod(), 1001);
  std::map<double, double> sel;
  for (int i = 0; i < nk.StGBaza().Count(); ++i) {
    const TBzElem& e = *nk.StGBaza().As<TBzElem>(i);
    if (e.KeySel) sel[e.b.model()] += e.KolSel;
  }
  EXPECT_EQ(sel.size(), 2u);
  EXPECT_DOUBLE_EQ(sel[7000], -2);
  EXPECT_DOUBLE_EQ(sel[9001], -1.5);
  // A line of goods the list lacks is told; the list is walked once for all
  // the request's lines, that one too.
  TRecRetItems lost = m.Items[0];
  lost.Code = 9999;
  lost.Name = QStringLiteral("Мука");
  m.Items.push_back(lost);
  const int64_t looked = m.GoodsLookedAt();
  EXPECT_EQ(m.FillReturnInvoice(0, nk), QStringList{QStringLiteral("Мука  отсутствует в списке")});
  EXPECT_EQ(m.GoodsLookedAt() - looked, nk.StGBaza().Count());
}

TEST_F(ReturnSql, TheItemsSalesHistoryIsLatestFirstWithoutEmptyLines) {
  const std::vector<ItemSale> s = SalesOfItem(7000, 1001);
  // Invoices 21, 20, 22 and 34 of the year before; the unposted 25 is no sale.
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(s[3].DocNom, 34);
  for (size_t i = 1; i < s.size(); ++i) EXPECT_GT(s[i - 1].Dat, s[i].Dat);
  EXPECT_DOUBLE_EQ(s[0].Kol, 3);     // 12.02
  EXPECT_DOUBLE_EQ(s[0].Cen, 12.5);
  EXPECT_EQ(s[0].DocNom, 21);
  EXPECT_TRUE(SalesOfItem(9001, 1003).empty());  // a line of quantity 0
  TFormHystorySale w;
  w.Work(7000, 1001);
  ASSERT_EQ(w.StGRep->rowCount(), 4);
  EXPECT_EQ(w.StGRep->item(0, 0)->text(), QStringLiteral("12.02.24"));
  EXPECT_EQ(w.StGRep->item(0, 3)->text().trimmed(), QStringLiteral("37.50"));
  if (!qEnvironmentVariable("LMW_WALK_SHOTS").isEmpty())
    w.grab().save(qEnvironmentVariable("LMW_WALK_SHOTS") + QStringLiteral("/sales-history.png"));
}

}  // namespace lmw::test

#include "db/dm/SalesForce.h"
#include "docs/MenuOpen.h"
#include "exchange/handhelds/autoorder/InfoTP.h"
#include "exchange/handhelds/autoorder/ui/FormInfoTP.h"
#include "store/records/RecordsLogs.h"
#include "platform/sys/Clock.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>

namespace lmw::test {

namespace {
void logRow(const QDateTime& dt, int32_t doc, int32_t kl, int status, const QString& win = QString()) {
  TLogPPC r;
  r.setDT(fromQDateTime(dt));
  r.setDocNom(doc);
  r.setKlCode(kl);
  r.setStatus(status);
  r.setPrim(QStringLiteral("заказ %1").arg(doc));
  DataModSalesForce().InsertFLogPPC(win, r);
}
}  // namespace

// Only groups of the team codes give teams; the groups and their tags are
// read at once, not three statements for each code of the range.
// The history's lines of each buyer's latest invoice and the sales of an
// item to one buyer come a window of neighbouring invoices in a statement:
// as many statements with 3 buyers' and 3 invoices added as with 30, the
// added ones' lines as stored.
TEST_F(ReturnSql, TheHistorysLinesComeOverRangesNotOneAnInvoice) {
  // Added k: an invoice of 1 + k tea at 10 to buyer 2001 + k in the
  // history's period; and one of 2 + k tea at 10 to 1001, of the year 2022.
  const auto add = [&](int from, int to) {
    for (int k = from; k < to; ++k) {
      exec(QStringLiteral("INSERT INTO NZ (NZ_ID, NZ_N, NZ_KOD, NZ_H, NZ_DAT, NZ_F1, NZ_F2) "
                          "VALUES (%1, %2, %3, 1, '2024-03-01', 1, 1)")
               .arg(900200 + k)
               .arg(600 + k)
               .arg(2001 + k));
      exec(QStringLiteral("INSERT INTO NT (ID, NN, S, KOL, CZG) VALUES (%1, 7000, 1, %2, 10)").arg(900200 + k).arg(1 + k));
      exec(QStringLiteral("INSERT INTO NZ (NZ_ID, NZ_N, NZ_KOD, NZ_H, NZ_DAT, NZ_F1, NZ_F2) "
                          "VALUES (%1, %2, 1001, 1, '2022-01-01', 1, 1)")
               .arg(900300 + k)
               .arg(700 + k));
      exec(QStringLiteral("INSERT INTO NT (ID, NN, S, KOL, CZG) VALUES (%1, 7000, 1, %2, 10)").arg(900300 + k).arg(2 + k));
    }
    DataMod().DisConnectDB();
  };
  struct Case {
    const char* name;
    std::function<QStringList()> run;                   // the added invoices' lines, as the path gives them
    std::function<QStringList(int added)> expected;     // worked by hand
  };
  const QString dir = globals().DirTemp + QStringLiteral("/pkg");
  const Case cases[] = {
      {"history of every buyer",
       [&] {
         TRepHistoryPPC h;
         std::array<int32_t, 25> g{};
         g[0] = -1;  // every buyer
         h.ExportInPPC(g, dir);
         QStringList out;
         for (const QString& r : dataSetFieldRows(dir + QStringLiteral("/FDAT/history2.zz"), QStringLiteral("Baza"),
                                                  {"Mip", "ZCen", "Code", "OstKol", "Cen"}))
           if (r.startsWith(QStringLiteral("Mip=20"))) out << r;
         out.sort();
         return out;
       },
       [](int added) {
         QStringList want;
         for (int k = 0; k < added; ++k)
           want << QStringLiteral("Mip=%1 ZCen=%2 Code=7000 OstKol=%3 Cen=10.00").arg(2001 + k).arg(600 + k).arg(1 + k);
         want.sort();
         return want;
       }},
      {"sales of the tea to 1001",
       [] {
         QStringList out;
         for (const ItemSale& s : SalesOfItem(7000, 1001))
           if (s.DocNom >= 700) out << QStringLiteral("%1 %2 %3").arg(s.DocNom).arg(s.Kol).arg(s.Cen);
         return out;
       },
       [](int added) {
         QStringList want;  // all of one day, in the order they were read
         for (int k = 0; k < added; ++k) want << QStringLiteral("%1 %2 10").arg(700 + k).arg(2 + k);
         return want;
       }},
  };
  std::vector<long long> three;
  add(0, 3);
  for (const Case& c : cases) {
    const long long before = fb::Query::statementsRun();
    EXPECT_EQ(c.run().join('\n').toStdString(), c.expected(3).join('\n').toStdString()) << c.name;
    three.push_back(fb::Query::statementsRun() - before);
  }
  add(3, 30);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const long long before = fb::Query::statementsRun();
    EXPECT_EQ(cases[i].run().join('\n').toStdString(), cases[i].expected(30).join('\n').toStdString()) << cases[i].name;
    EXPECT_EQ(fb::Query::statementsRun() - before, three[i]) << cases[i].name;
  }
}

TEST_F(ReturnSql, TheTeamsComeFromTheGroupsTagsInOneStatementEach) {
  ASSERT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KLIENT WHERE KLIENT_KOD = 449")), QStringLiteral("0"));
  exec(QStringLiteral("INSERT INTO KLIENT_TAG (CODE, CODE_TAG, TAG) VALUES (101, 1, ' Юг ')"));
  exec(QStringLiteral("INSERT INTO KLIENT_TAG (CODE, CODE_TAG, TAG) VALUES (101, 2, 'Север')"));
  exec(QStringLiteral("INSERT INTO KLIENT_TAG (CODE, CODE_TAG, TAG) VALUES (102, 1, 'Юг')"));
  exec(QStringLiteral("INSERT INTO KLIENT_TAG (CODE, CODE_TAG, TAG) VALUES (102, 2, 'Общие')"));  // the common one
  exec(QStringLiteral("INSERT INTO KLIENT_TAG (CODE, CODE_TAG, TAG) VALUES (449, 1, 'Запад')"));  // no group
  exec(QStringLiteral("INSERT INTO KLIENT (KLIENT_KOD, KLIENT_TYPE_ID, KLIENT_NAME) VALUES (460, 3, 'Вне списка')"));
  exec(QStringLiteral("INSERT INTO KLIENT_TAG (CODE, CODE_TAG, TAG) VALUES (460, 1, 'Восток')"));  // past the range
  TInfoTP info;
  const long long before = fb::Query::statementsRun();
  info.LoadTeams();
  EXPECT_EQ(fb::Query::statementsRun() - before, 4) << "the common name, the groups and their two tags";
  EXPECT_EQ(info.Teams, (QStringList{QStringLiteral("(все)"), QStringLiteral("Юг"), QStringLiteral("Юг.Север")}));
}

// The week's counters: day 0 delivered not red, day 6 counted, day 7 not,
// notices (2, 12) never; an order without an invoice is unposted.
TEST_F(ReturnSql, OrderManagementCountsTheWeeksOrdersByRepresentative) {
  exec(QStringLiteral("UPDATE NZ SET NZ_STATUSD = 1 WHERE NZ_N = 24"));
  exec(QStringLiteral("INSERT INTO KLIENT_TAG (CODE, CODE_TAG, TAG) VALUES (101, 1, 'Юг')"));
  exec(QStringLiteral("INSERT INTO KLIENT_TAG (CODE, CODE_TAG, TAG) VALUES (101, 2, 'Север')"));
  const QDateTime today(QDate(2024, 3, 15), QTime(9, 0));
  logRow(today, 24, 1002, 0);               // group 102, posted and delivered
  logRow(today.addDays(-6), 0, 1001, 1);    // group 101, an empty order
  logRow(today.addDays(-7), 21, 1001, 0);   // a week ago: not counted
  logRow(today, 0, 1001, 2);                // a notice
  logRow(today, 22, 1001, 12, QStringLiteral("12"));  // a marked notice of monitor 12
  logRow(today, 25, 1001, 11, QStringLiteral("3"));   // marked, its invoice unposted
  shell::WindowRegistry reg;
  registerInfoTPWindows(reg);
  QWidget mainWin;
  std::vector<QPointer<QObject>> shown;
  auto* w = OpenFromMenu<TFormInfoTP>(reg, mainWin, shown, QStringLiteral("MenuInfoTP"),
                                      QStringLiteral("Управление заказами"));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->core().Teams, (QStringList{QStringLiteral("(все)"), QStringLiteral("Юг"), QStringLiteral("Юг.Север")}));
  w->ButRef->click();
  const TInfoTP& c = w->core();
  ASSERT_EQ(c.Agents.size(), 2u);
  const TRecInfoTP* g101 = c.Agents[0].Kod == 101 ? &c.Agents[0] : &c.Agents[1];
  const TRecInfoTP* g102 = c.Agents[0].Kod == 102 ? &c.Agents[0] : &c.Agents[1];
  EXPECT_EQ(g102->DocIn[0], 1);
  EXPECT_EQ(g102->DocOk[0], 1);
  EXPECT_EQ(g102->DocBlock[0], 0);
  EXPECT_EQ(g101->DocIn[0], 1);
  EXPECT_EQ(g101->DocBlock[0], 1);
  EXPECT_EQ(g101->DocIn[6], 1);
  EXPECT_EQ(g101->DocBlock[6], 1);
  int total = 0;
  for (const TRecInfoTP& a : c.Agents)
    for (int k = 0; k < 7; ++k) total += a.DocIn[size_t(k)];
  EXPECT_EQ(total, 3);
  const int r102 = g102 == &c.Agents[0] ? 0 : 1;
  EXPECT_FALSE(c.InfoRed(4, r102));  // delivered: not red
  EXPECT_TRUE(TInfoTP::InfoSilver(2));
  EXPECT_FALSE(TInfoTP::InfoSilver(5));
  // The team "Юг.Север" keeps only group 101.
  w->ComBoxTeam->setCurrentText(QStringLiteral("Юг.Север"));
  w->ButRef->click();
  ASSERT_EQ(c.Agents.size(), 1u);
  EXPECT_EQ(c.Agents[0].Kod, 101);
  w->StGInfo->setCurrentCell(0, 1);
  w->FillAgentDocs();
  ASSERT_EQ(c.Problems.size(), 2u);
  EXPECT_EQ(c.ProblemCell(1, 0), QStringLiteral("0"));  // the empty order, six days ago first
  EXPECT_EQ(w->StGDoc->rowCount(), 3);  // the week-old order is listed, though not counted
  EXPECT_EQ(c.DocCell(4, 0), QStringLiteral("Проведен"));
  if (!qEnvironmentVariable("LMW_WALK_SHOTS").isEmpty())
    w->grab().save(qEnvironmentVariable("LMW_WALK_SHOTS") + QStringLiteral("/order-management.png"));
  for (auto& p : shown) delete p.data();
}

}  // namespace lmw::test

#include "exchange/orders/OrderWatchers.h"
#include "exchange/handhelds/packages/HandheldProfile.h"
#include <QDir>
#include "exchange/handhelds/autoorder/IntakeMonitor.h"
#include "platform/ini/IniFile.h"
#include "shell/Scheduler.h"

namespace lmw::test {

// Before each cycle: the markups by representative folder from mob.ini and,
// under Varnet with the limit switch on, the group limits of code −1.
TEST_F(ReturnSql, TheCyclesWorkingListsComeFromTheProfilesAndTheDatabase) {
  exec(QStringLiteral("INSERT INTO PROC_SALE (CODE_KL, CODE_GR, PROC) VALUES (-1, 3, 15)"));
  exec(QStringLiteral("INSERT INTO PROC_SALE (CODE_KL, CODE_GR, PROC) VALUES (1001, 4, 50)"));
  {
    ini::IniFile mob(MobIniPath());
    mob.writeString(QStringLiteral("5"), QStringLiteral("FTPDir"), QStringLiteral("/ftp/reps/North "));
    mob.writeString(QStringLiteral("5"), QStringLiteral("TotalNac"), QStringLiteral("2,5"));
    mob.writeString(QStringLiteral("6"), QStringLiteral("FTPDir"), QString());
    mob.writeString(QStringLiteral("6"), QStringLiteral("TotalNac"), QStringLiteral("3"));
    mob.writeString(QStringLiteral("7"), QStringLiteral("FTPDir"), QStringLiteral("/ftp/south"));
    mob.writeString(QStringLiteral("7"), QStringLiteral("TotalNac"), QStringLiteral("x"));
  }
  GlobalIni().writeBool(QStringLiteral("AutoPPC"), QStringLiteral("UseMaxSale"), true);
  shell::ManualScheduler sched{env->env.time.clock};
  shell::setScheduler(&sched);
  {
    IntakeMonitor m(1, false);
    m.LoadTotalNac();
    EXPECT_EQ(m.Values.TotalNac.size(), 1u);
    EXPECT_DOUBLE_EQ(m.Values.TotalNac[QStringLiteral("north")], 2.5);
    EXPECT_DOUBLE_EQ(m.Values.MaxProc[3], 15);
    EXPECT_DOUBLE_EQ(m.Values.MaxProc[4], 100);  // a buyer's own limit is not the group's
    globals().ConfigCode.clear();
    m.LoadTotalNac();
    EXPECT_DOUBLE_EQ(m.Values.MaxProc[3], 100);  // outside Varnet no limits
  }
  shell::setScheduler(nullptr);
}

}  // namespace lmw::test

namespace lmw::test {

// On the database an order of a handheld becomes an invoice of the monitor,
// its log row goes to FLOGPPC under the monitor's channel, and under Varnet
// the order's promotion sum is kept with the invoice.
TEST_F(ReturnSql, AnOrderOnTheDatabaseKeepsItsLogRowAndPromotion) {
  const QString dir = globals().DirTemp + QStringLiteral("/north");
  QDir().mkpath(dir);
  orders::SaveFolderList(QStringLiteral("2"), {dir});
  writeFile(dir + QStringLiteral("/o.zz"),
            QStringLiteral("<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<NewDataSet>\r\n  <Baza>\r\n"
                           "    <Name>Чай</Name>\r\n    <OstKol>0</OstKol>\r\n    <Cen>10</Cen>\r\n    <Kol>2</Kol>\r\n"
                           "    <Code>7000</Code>\r\n    <Sale>0</Sale>\r\n    <Mip>0</Mip>\r\n    <OnSet>0</OnSet>\r\n"
                           "    <Grup>Бакалея</Grup>\r\n  </Baza>\r\n  <Info>\r\n    <DopInfo02>1001</DopInfo02>\r\n"
                           "    <DopInfo10>1</DopInfo10>\r\n    <DopInfo05>1</DopInfo05>\r\n    <DopInfo08>e-1</DopInfo08>\r\n"
                           "    <InSum>12,5</InSum>\r\n    <EventCode>акция</EventCode>\r\n  </Info>\r\n</NewDataSet>\r\n")
                .toUtf8());
  shell::ManualScheduler sched{env->env.time.clock};
  shell::setScheduler(&sched);
  {
    IntakeMonitor m(2, false);
    m.ButTestClick();
    EXPECT_TRUE(m.LastError.isEmpty()) << m.LastError.toStdString();
    ASSERT_EQ(m.Journal.Items.size(), 1u);
    const int32_t doc = m.Journal.Items[0].Rec.DocNom();
    EXPECT_GT(doc, 0) << m.Journal.Items[0].Rec.Prim().toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT FLOGPPC_WINNAME || '|' || FLOGPPC_UID FROM FLOGPPC")), QStringLiteral("2|E-1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM_EVENT FROM EVENT_INFO WHERE DOC_N = %1").arg(doc)).toDouble(), 12.5);
    EXPECT_EQ(scalar(QStringLiteral("SELECT INFO_EVENT FROM EVENT_INFO")), QStringLiteral("АКЦИЯ"));
  }
  shell::setScheduler(nullptr);
}

}  // namespace lmw::test
