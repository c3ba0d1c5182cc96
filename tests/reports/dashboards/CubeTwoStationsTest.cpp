// Two workstations on one data folder: while the other appends an invoice
// under the write lock, the cross-tab's scan waits for the lock, then
// counts the invoice whole. A store error in the middle of a scan gives
// everything back and reaches the window as a message.
#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QTabWidget>

#include "base/Globals.h"
#include "reports/dashboards/CubeFixture.h"
#include "reports/dashboards/Cube.h"
#include "reports/dashboards/ui/FormRepCube.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/SalesTestSupport.h"
#include "reports/stock/StockTestSupport.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "support/OtherStation.h"

namespace lmw {
namespace cube_two_stations {

using namespace reports;

const char* const kStore = R"({
  "whole": true, "ks": 5,
  "client_groups": {"101": "Оптовики"},
  "client_cards": {"1003": {"name": "АБРАМОВ", "gr": 101}},
  "invoices": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 5, "m": 3, "g": 24, "kod": 1003, "lines": [
      {"nn": 7001, "name": "Бумага__", "s": 0, "kol": 4, "cz": 2, "czg": 3}]}
  ]
})";

void march() { test::cubeMarch(); }

QString totalSum(const TRepCube& r) { return r.StGrid.cell(r.StGrid.cols - 3, r.StGrid.rows - 1).trimmed(); }

TEST(CubeTwoStations, TheScanWaitsForAnAppendAndCountsItWhole) {
  test::SharedStockStore store{kStore};
  globals().OperGrupRights.fill(0);
  globals().OperGrupRights[0] = 1;
  test::KlientDirectory d;
  march();
  FlatStoreFileLock lock;
  test::AppendWhileWaiting answer;
  test::OtherStation other("LMW_RATING_FOLDER", globals().DirBase);
  answer.other = &other;
  lock.setWaitUi(&answer);
  setFlatStoreLockBackend(&lock);
  other.start("DISABLED_SalesAppender");
  ASSERT_TRUE(other.waitFor("midway")) << other.output();
  TRepCube r(CubeKind::GrupGrKl);
  r.Work();
  setFlatStoreLockBackend(nullptr);
  ASSERT_TRUE(other.process().waitForFinished(30000));
  EXPECT_EQ(other.process().exitCode(), 0) << other.output();
  EXPECT_EQ(answer.waits, 1);
  // 4 x 3 of the first invoice, (4 + 5) x 2 of the appended one.
  EXPECT_EQ(totalSum(r), QStringLiteral("30.00"));
  EXPECT_EQ(flatStoreLockDepth(), 0);
}

TEST(CubeStoreError, AFailedReadGivesEverythingBackAndIsShown) {
  test::SharedStockStore store{kStore};
  globals().OperGrupRights.fill(0);
  globals().OperGrupRights[0] = 1;
  test::KlientDirectory d;
  march();
  // A line file cut short: the invoice's lines lie past its end.
  QFile lines(fileTable().nt_a.path);
  ASSERT_TRUE(lines.resize(100));
  TRepCube r(CubeKind::GrupGrKl);
  int hidden = 0;
  r.progress = [&](int stage, int) { hidden += stage == -1; };
  EXPECT_ANY_THROW(r.Work());
  EXPECT_EQ(flatStoreLockDepth(), 0);
  EXPECT_EQ(hidden, 1);
  // The window shows the error and stays on its conditions.
  TFormRepCube w;
  const int before = store.env.boxes.rec.journal.size();
  w.ButtonWork->click();
  ASSERT_EQ(store.env.boxes.rec.journal.size(), before + 1);
  EXPECT_EQ(store.env.boxes.rec.journal.last().caption, QStringLiteral("Ошибка"));
  EXPECT_NE(w.PCReport->currentWidget(), w.SheetGrid);
  EXPECT_EQ(flatStoreLockDepth(), 0);
}

}  // namespace cube_two_stations
}  // namespace lmw
