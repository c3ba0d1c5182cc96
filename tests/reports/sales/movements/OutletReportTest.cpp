// The monthly outlet report over tests/reports/fixture/reptt.json: two
// outlets (accounts of groups 1 and 3), a receipt before the period and one
// in it with containers, a transfer between the outlets, sales to the
// write-off client and to a buyer, a revaluation, money to accounts 7 and
// 100, to the write-off client and from a buyer, a deleted operation and a
// receipt after the end; the golden text, the settings window and the
// window from its menu row.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <vector>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "platform/ini/IniFile.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/movements/RepTT.h"
#include "reports/sales/SalesTestSupport.h"
#include "reports/sales/WindowShots.h"
#include "reports/sales/hits/ui/FormHitSale.h"
#include "reports/sales/movements/ui/FormRepTT.h"
#include "reports/stock/StockTestSupport.h"
#include "service/InitBaz.h"
#include "shell/Config.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "shell/menu/MainMenuTable.h"
#include "store/lock/FlatLockBackend.h"
#include "store/lock/FlatStoreLock.h"
#include "support/OtherStation.h"

namespace lmw {
namespace repttest {

using namespace reports;

struct Store {
  test::ReportEnv env;
  std::unique_ptr<test::KlientDirectory> d;
  Store() {
    globals().RepSQLMode = false;
    globals().RepTTDel = 1001;
    globals().BoxKinds[0].Price = 1.5;
    test::writeSalesStore("reptt.json");
    ForgetInitSumKS();
    d = std::make_unique<test::KlientDirectory>();
    period(1, 3, 31, 3);
  }
  ~Store() {
    globals().BoxKinds[0].Price = 0;
    ForgetInitSumKS();
  }
  static void period(int db, int mb, int de, int me) {
    TParamRec& p = ParamRec();
    p.db = uint8_t(db), p.mb = uint8_t(mb), p.gb = 24;
    p.de = uint8_t(de), p.me = uint8_t(me), p.ge = 24;
  }
};

TEST(OutletReport, DayByDayBalances) {
  Store st;
  TRepTT r;
  r.Work();
  ASSERT_EQ(r.StGRep.size(), 62u);  // 31 days, two outlets
  // Date ascending, outlet descending.
  EXPECT_EQ(r.StGRep[0].Sh, 2);
  EXPECT_EQ(r.StGRep[1].Sh, 1);
  struct Case {
    int day, sh;
    std::array<double, 12> e;  // elements 1..11
  };
  const Case cases[] = {
      // Opening money 500 and the February receipt 50.
      {1, 1, {0, 550, 0, 0, 0, 0, 0, 0, 0, 550, 0, 0}},
      // The receipt of 4 x 10 with two containers at 1.50.
      {2, 1, {0, 550, 43, 0, 0, 0, 0, 0, 0, 593, 0, 0}},
      // Out at accounting prices, in at the transfer prices.
      {3, 1, {0, 593, 0, 0, 0, 20, 0, 0, 0, 573, 0, 0}},
      {3, 2, {0, 0, 24, 0, 0, 0, 0, 0, 0, 24, 0, 0}},
      // The write-off sale and the money to it in "спис."; the buyer's sale
      // lowers "разн.ост", the buyer's money raises it; accounts 7 and 100.
      {4, 1, {0, 573, 0, 12, 0, 0, 5, 7, 12, 549, 12, 0}},
      {5, 1, {0, 549, 0, 0, 0, 0, 0, 0, 0, 549, 12, 0}},
      {5, 2, {0, 24, 0, 0, 6, 0, 0, 0, 0, 30, 0, 0}},
      {31, 2, {0, 30, 0, 0, 0, 0, 0, 0, 0, 30, 0, 0}},
      // The April receipt lies after the end.
      {31, 1, {0, 549, 0, 0, 0, 0, 0, 0, 0, 549, 12, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "day " << c.day << " outlet " << c.sh);
    const reports::TReportTT* R = r.Find(DMYToPackDate(c.day, 3, 24), c.sh);
    ASSERT_NE(R, nullptr);
    for (int i = 1; i <= 11; ++i) EXPECT_NEAR(R->Sum[size_t(i)], c.e[size_t(i)], 1e-9) << "element " << i;
  }
  // Accounts 7 and 100 are not outlets.
  EXPECT_EQ(r.Find(DMYToPackDate(4, 3, 24), 7), nullptr);
  test::salesGolden(r.PrintFN, QStringLiteral("rep_tt-0103-3103"));
  // Every day's block read back against the reference's day by day
  // balances: the day's heading, per outlet its name in 18 and the eleven
  // elements in 10, 9, 7, 7, 7, 9, 9, 9, 10, 11, 8, each followed by "|",
  // and the day's totals after 18 blanks.
  const QJsonArray want =
      QJsonDocument::fromJson(test::runFixture({test::reportFixture("sales.py"), test::reportFixture("reptt.json"),
                                                QStringLiteral(R"({"report": "rep_tt", "begin": [1, 3, 24], "end": [31, 3, 24],
                                                                  "del": 1001, "box": [1.5, 0, 0]})")}))
          .array();
  const QJsonObject accounts = QJsonDocument::fromJson(test::readFile(test::reportFixture("reptt.json")))
                                   .object()["directory"]
                                   .toObject()["accounts"]
                                   .toObject();
  const QStringList t =
      cp::fromCp1251(test::readFile(globals().DirTemp + QLatin1Char('/') + r.PrintFN)).split(QStringLiteral("\r\n"));
  const std::vector<int> widths{10, 9, 7, 7, 7, 9, 9, 9, 10, 11, 8};
  const auto cells = [&](const QString& l, const QString& lead) {
    const QStringList c = l.split(QLatin1Char('|'));
    EXPECT_EQ(c.size(), 13) << l.toStdString();
    EXPECT_EQ(c.value(0), lead);
    std::vector<double> f;
    for (size_t i = 0; i < widths.size(); ++i) {
      EXPECT_EQ(c.value(int(i) + 1).size(), widths[i]) << l.toStdString();
      f.push_back(test::cellFigures(c.value(int(i) + 1), 0, {widths[i]})[0]);
    }
    return f;
  };
  ASSERT_EQ(want.size(), 31);
  qsizetype at = 0;
  for (const QJsonValue& dv : want) {
    const QJsonArray d = dv.toArray();
    SCOPED_TRACE(d[0].toString().toStdString());
    const QString head = QStringLiteral("  Т.Т.   ") + d[0].toString() + QLatin1Char(' ');
    while (at < t.size() && !t[at].startsWith(head)) ++at;
    ASSERT_LT(at, t.size());
    at += 2;
    for (const QJsonValue& ov : d[1].toArray()) {
      const QJsonArray o = ov.toArray();
      std::vector<double> exp;
      for (int i = 1; i <= 11; ++i) exp.push_back(o[i].toDouble());
      EXPECT_EQ(cells(t[at++], accounts[QString::number(o[0].toInt())].toString().leftJustified(18)), exp);
    }
    EXPECT_EQ(t[at++], QString(126, QLatin1Char('-')));
    std::vector<double> exp;
    for (const QJsonValue& x : d[2].toArray()) exp.push_back(x.toDouble());
    EXPECT_EQ(cells(t[at++], QString(18, QLatin1Char(' '))), exp);
  }
}

TEST(OutletReport, PeriodsAcrossMonths) {
  Store st;
  TRepTT r;
  // Day 25 to day 5: no days, no message.
  Store::period(25, 1, 5, 2);
  r.Work();
  EXPECT_TRUE(r.StGRep.empty());
  EXPECT_TRUE(QFile::exists(globals().DirTemp + QStringLiteral("/") + r.PrintFN));
  // Days 15 to 31 of the start month, day 31 included.
  Store::period(15, 4, 31, 5);
  r.Work();
  EXPECT_EQ(r.StGRep.size(), 34u);
  ASSERT_NE(r.Find(DMYToPackDate(31, 4, 24), 1), nullptr);
  // The April receipt of 1000 counts from its day on.
  EXPECT_NEAR(r.Find(DMYToPackDate(15, 4, 24), 1)->Sum[1], 549 + 1000, 1e-9);
}

TEST(OutletReport, AnotherWriteOffClient) {
  Store st;
  globals().RepTTDel = 1003;
  TRepTT r;
  r.Work();
  const reports::TReportTT* R = r.Find(DMYToPackDate(4, 3, 24), 1);
  ASSERT_NE(R, nullptr);
  // Both sales and the money to 1001 now lower "разн.ост"; 1001's money
  // counts in the running total.
  EXPECT_NEAR(R->Sum[3], 0, 1e-9);
  EXPECT_NEAR(R->Sum[11], -10 - 10 - 2 + 10, 1e-9);
  EXPECT_NEAR(R->Sum[10], 14, 1e-9);
}

TEST(OutletReport, SetupKeepsTheClientWhenNoneIsChosen) {
  Store st;
  ini::IniFile& ini = WorkstationIni();
  globals().RepTTDel = 1002;
  {
    TFormTTSetup s;
    EXPECT_EQ(s.LabKl->text(), QStringLiteral("ПОКУПАТЕЛЬ"));
    s.ButCancel->click();
    EXPECT_EQ(globals().RepTTDel, 1002);
    EXPECT_EQ(ini.readInteger(QStringLiteral("Reports"), QStringLiteral("RepTTDel"), -7), -7);
  }
  {
    // "Сохранить" without a choice stores the current client, not 0.
    TFormTTSetup s;
    s.ButSave->click();
    EXPECT_EQ(s.result(), int(QDialog::Accepted));
    EXPECT_EQ(globals().RepTTDel, 1002);
    EXPECT_EQ(ini.readInteger(QStringLiteral("Reports"), QStringLiteral("RepTTDel"), -7), 1002);
  }
  globals().RepTTDel = 1001;
}

TEST(OutletReport, WindowFromItsMenuRowRunsOnLeavingTheConditions) {
  Store st;
  shell::WindowRegistry reg;
  registerSalesWindows(reg);
  QObject mainWin;
  QObject* last = nullptr;
  shell::MenuHooks h;
  h.right = [](int) { return true; };
  h.show = [&](QObject* w, bool) { last = w; };
  shell::TMainMenu menu(&mainWin, reg, std::move(h));
  ASSERT_NE(shell::FindMenuRow(QStringLiteral("MenuRepTT")), nullptr);
  menu.Click(QStringLiteral("MenuRepTT"));
  ASSERT_NE(last, nullptr);
  QPointer<TFormRepTT> w = qobject_cast<TFormRepTT*>(last);
  ASSERT_NE(w, nullptr);
  w->show();
  EXPECT_FALSE(w->BKl->isVisible());
  EXPECT_TRUE(w->MemoPrint->toPlainText().isEmpty());
  // Leaving the conditions page runs the report.
  w->PCReport->setCurrentWidget(w->SheetPrint);
  EXPECT_TRUE(w->MemoPrint->toPlainText().contains(QStringLiteral("Отчет торговых точек за месяц")));
  EXPECT_EQ(w->Rep.StGRep.size(), 62u);
  ASSERT_NE(w->Find(DMYToPackDate(4, 3, 24), 1), nullptr);
  test::windowShot(w, QStringLiteral("MenuRepTT"));
  w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());
}

TEST(OutletReport, AFileErrorGivesTheLockBack) {
  Store st;
  ASSERT_TRUE(QFile::remove(globals().DirBase + QStringLiteral("/dat/nz_a.dat")));
  TRepTT r;
  std::vector<int> stages;
  r.progress = [&](int stage, int) { stages.push_back(stage); };
  EXPECT_ANY_THROW(r.Work());
  EXPECT_EQ(flatStoreLockDepth(), 0);
  ASSERT_FALSE(stages.empty());
  EXPECT_EQ(stages.back(), -1);  // the progress window hidden
}

// The report reads the data folder only: SQL mode gives message 300.
class OutletReportSql : public test::StockSql {};

TEST_F(OutletReportSql, RefusesWithMessage300) {
  ASSERT_TRUE(globals().FlagSQL);
  env->boxes.rec.clear();
  TRepTT r;
  r.Work();
  EXPECT_TRUE(r.StGRep.empty());
  ASSERT_EQ(env->boxes.rec.journal.size(), 1);
  EXPECT_FALSE(env->boxes.rec.journal[0].text.isEmpty());
}


// While another station appends a sale of the outlet under the write lock,
// the run waits, then counts the whole invoice.
const char* const kTwoStations = R"({
  "whole": true, "ks": 5,
  "directory": {"groups": {"101": "Покупатели"}, "accounts": {"1": "Магазин 1"}, "account_groups": {"1": 1},
                "clients": [{"kod": 1003, "name": "ПОКУПАТЕЛЬ", "gr": 101}]},
  "invoices": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 6, "m": 3, "g": 24, "kod": 1003, "lines": [
      {"nn": 7001, "name": "Бумага__", "kol": 1, "cen": 2}]}
  ]
})";

TEST(OutletReportTwoStations, ARunWaitsForAnAppendAndCountsItWhole) {
  test::SharedStockStore store{kTwoStations};
  globals().RepTTDel = 1001;
  ForgetInitSumKS();
  test::KlientDirectory dir;
  Store::period(1, 3, 31, 3);
  FlatStoreFileLock lock;
  test::AppendWhileWaiting answer;
  test::OtherStation other("LMW_RATING_FOLDER", globals().DirBase);
  answer.other = &other;
  lock.setWaitUi(&answer);
  setFlatStoreLockBackend(&lock);
  other.start("DISABLED_SalesAppender");
  ASSERT_TRUE(other.waitFor("midway")) << other.output();
  TRepTT r;
  r.Work();
  setFlatStoreLockBackend(nullptr);
  ASSERT_TRUE(other.process().waitForFinished(30000));
  EXPECT_EQ(other.process().exitCode(), 0) << other.output();
  EXPECT_EQ(answer.waits, 1);
  // 1 x 2 of the first invoice, 4 x 2 + 5 x 2 of the appended one.
  const reports::TReportTT* R = r.Find(DMYToPackDate(6, 3, 24), 1);
  ASSERT_NE(R, nullptr);
  EXPECT_NEAR(R->Sum[11], -20, 1e-9);
  EXPECT_NEAR(r.Find(DMYToPackDate(7, 3, 24), 1)->Sum[1], -20, 1e-9);
  EXPECT_EQ(flatStoreLockDepth(), 0);
  ForgetInitSumKS();
}

}  // namespace repttest
}  // namespace lmw
