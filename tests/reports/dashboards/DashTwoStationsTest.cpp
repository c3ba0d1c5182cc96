// The control panels with another workstation on the data folder: the
// showcase loading waits for another station's invoice append and writes
// it whole; a store error in the middle of a job or a page gives the lock
// back, hides the progress and is reported (a box in the window, a log
// line and the exit code unattended).
#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QTabWidget>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "platform/sys/Clock.h"
#include "reports/dashboards/DashBoard1.h"
#include "reports/dashboards/DashBoardVitr.h"
#include "reports/dashboards/DashFixture.h"
#include "reports/dashboards/ui/DashboardWindows.h"
#include "reports/dashboards/ui/FormDashBoardVitr.h"
#include "reports/stock/StockTestSupport.h"
#include "shell/WindowRegistry.h"
#include "shell/start/StartJobs.h"
#include "shell/start/StartKeys.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "support/OtherStation.h"

namespace lmw {
namespace dash_two_stations {

using namespace reports;

const char* const kStore = R"({
  "whole": true, "ks": 5,
  "client_cards": {"1003": {"name": "АБРАМОВ"}},
  "invoices": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 5, "m": 3, "g": 24, "kod": 1003, "lines": [
      {"nn": 7001, "name": "Бумага__", "s": 1, "kol": 4, "cz": 2, "czg": 3}]}
  ]
})";

TEST(DashTwoStations, TheShowcaseLoadingWaitsForAnAppendAndWritesItWhole) {
  test::SharedStockStore store{kStore};
  sys::ScopedManualTime today{QDateTime(QDate(2024, 3, 10), QTime(7, 0))};
  test::DashShowcase vitr;
  FlatStoreFileLock lock;
  test::AppendWhileWaiting answer;
  test::OtherStation other("LMW_RATING_FOLDER", globals().DirBase);
  answer.other = &other;
  lock.setWaitUi(&answer);
  setFlatStoreLockBackend(&lock);
  other.start("DISABLED_SalesAppender");
  ASSERT_TRUE(other.waitFor("midway")) << other.output();
  TDashBoardVitr r;
  const bool ok = r.LoadVitr(0);
  setFlatStoreLockBackend(nullptr);
  ASSERT_TRUE(other.process().waitForFinished(30000));
  EXPECT_TRUE(ok) << r.Error.toStdString();
  EXPECT_EQ(other.process().exitCode(), 0) << other.output();
  EXPECT_EQ(answer.waits, 1);
  // The appended invoice of the 6th (4 + 5) whole, the first one of the 5th.
  EXPECT_EQ(vitr.rows(QStringLiteral("SELECT DAT, SALE_KOL, OST_KOL FROM VITR_MAIN WHERE CODE = 7001 AND SALE_KOL > 0 "
                                     "ORDER BY DAT")),
            (QStringList{QStringLiteral("05.03.2024|4|0"), QStringLiteral("06.03.2024|9|-4")}));
  EXPECT_EQ(flatStoreLockDepth(), 0);
}

struct CutStore {
  test::SharedStockStore store{kStore};
  sys::ScopedManualTime today{QDateTime(QDate(2024, 3, 10), QTime(7, 0))};
  test::DashShowcase vitr;
  CutStore() {
    // A line file cut short: the invoice's lines lie past its end.
    QFile lines(fileTable().nt_a.path);
    EXPECT_TRUE(lines.resize(100));
  }
};

TEST(DashStoreError, EveryJobAndPageGivesTheLockBackAndSaysSo) {
  CutStore s;
  int hidden = 0;
  TDashBoardVitr r;
  r.progress = [&](int stage, int) { hidden += stage == -1; };
  r.DatBegin = QDate(2024, 3, 1);
  r.DatEnd = QDate(2024, 3, 9);
  r.Bonus = QDate(2024, 3, 1);
  struct Job {
    const char* what;
    bool (TDashBoardVitr::*run)();
  };
  for (const Job& j : {Job{"bonus", &TDashBoardVitr::RunBonusOborot}, Job{"3.1", &TDashBoardVitr::RunRep31},
                       Job{"4.1", &TDashBoardVitr::RunRep41}, Job{"7.1", &TDashBoardVitr::RunRep71}}) {
    SCOPED_TRACE(j.what);
    hidden = 0;
    EXPECT_FALSE((r.*j.run)());
    EXPECT_FALSE(r.Error.isEmpty());
    EXPECT_EQ(flatStoreLockDepth(), 0);
    EXPECT_EQ(hidden, 1);
  }
  hidden = 0;
  EXPECT_FALSE(r.LoadVitr(0));
  EXPECT_TRUE(r.Error.contains(QStringLiteral("Витрина не обновлена"))) << r.Error.toStdString();
  EXPECT_EQ(flatStoreLockDepth(), 0);
  EXPECT_EQ(hidden, 1);
  // Nothing half written: the goods went in their own transaction, the
  // day rows none.
  EXPECT_EQ(s.vitr.rows(QStringLiteral("SELECT COUNT(*) FROM VITR_MAIN")), QStringList{QStringLiteral("0")});
  // Panel (1) raises to its window, the lock given back.
  TDashBoard1 p;
  p.D = QDate(2024, 3, 5);
  EXPECT_ANY_THROW(p.RunRep());
  EXPECT_EQ(flatStoreLockDepth(), 0);
}

TEST(DashStoreError, TheWindowShowsItAndTheJobLogsIt) {
  CutStore s;
  registerDashboardWindows(shell::windowRegistry());
  TFormDashBoardVitr w(nullptr, false, false);
  w.PControl->setCurrentWidget(w.TSRep71);
  const int before = s.store.env.boxes.rec.journal.size();
  w.ButRef->click();
  ASSERT_EQ(s.store.env.boxes.rec.journal.size(), before + 1);
  EXPECT_TRUE(s.store.env.boxes.rec.journal.last().text.startsWith(QStringLiteral("Продажи не прочитаны: ")))
      << s.store.env.boxes.rec.journal.last().text.toStdString();
  QWidget owner;
  const auto out = shell::RunStartJob(shell::ParseStartKeys({QStringLiteral("DASHBOARDVITR")}), &owner);
  ASSERT_TRUE(out);
  EXPECT_NE(out->exitCode, 0);
  EXPECT_EQ(s.store.env.boxes.rec.journal.size(), before + 1);
  const QString log = cp::fromCp1251(test::readFile(globals().DirCommon + QStringLiteral("/infolog.txt")));
  EXPECT_TRUE(log.contains(QStringLiteral("DASHBOARDVITR: Витрина не обновлена"))) << log.toStdString();
}

}  // namespace dash_two_stations
}  // namespace lmw
