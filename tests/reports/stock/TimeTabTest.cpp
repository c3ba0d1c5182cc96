// The arrival schedule over order logs of two monitors (one without its
// marker) and the same orders in the database: hours by server time, 5:59
// counted in no column yet listed, orders by handheld time, the day taken
// by the server time in both modes, the team filter.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include "db/dm/SalesForce.h"
#include "store/records/RecordsClient.h"
#include "model/clients/KlientLookup.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/stock/orders/TimeTab.h"
#include "reports/stock/ui/orders/FormTimeTab.h"
#include "reports/stock/ui/StockReportWindows.h"
#include "shell/WindowRegistry.h"
#include "store/records/RecordsLogs.h"
#include "store/TypedFile.h"

namespace lmw {
namespace {

using namespace reports;

// Buyers 1001 and 1002 of representative 101, 1003 of 102.
struct Source : KlientSource {
  // A code other than the two representatives gets an empty name.
  QString NameKS(int32_t c) const override {
    return c == 101 ? QStringLiteral("Иванов") : c == 102 ? QStringLiteral("Петров") : QString();
  }
  int32_t GrupKl(int32_t k) const override { return k == 1003 ? 102 : (k == 1001 || k == 1002) ? 101 : -1; }
};

// Times are in days, so minutes are divided by 1440: at(5, 6, 0) is 5 March plus 360 / 1440 =
// 0.25.
TDateTime at(int day, int h, int m) { return fromQDate(QDate(2024, 3, day)) + (h * 60 + m) / 1440.0; }

// dt1 is the handheld time, which orders the list; dt2 is the server time, which decides the day
// and the hour; dt is the processing time, which the expected results must not follow.
TLogPPC order(int kl, const char* name, TDateTime dt1, TDateTime dt2, TDateTime dt) {
  TLogPPC r;
  r.setKlCode(kl), r.setKlName(QString::fromUtf8(name));
  r.setDT1(dt1), r.setDT2(dt2), r.setDT(dt);
  return r;
}

std::vector<TLogPPC> orders() {
  return {order(1001, "Ромашка", at(5, 9, 0), at(5, 9, 10), at(5, 9, 15)),
          order(1002, "Лютик", at(5, 8, 50), at(5, 9, 20), at(5, 9, 25)),
          order(1001, "Ромашка", at(5, 5, 50), at(5, 5, 59), at(5, 6, 5)),
          // Reached the server before midnight, processed after it.
          order(1003, "Василек", at(5, 23, 20), at(5, 23, 30), at(6, 0, 10)),
          order(1003, "Василек", at(4, 23, 50), at(4, 23, 55), at(5, 0, 5))};
}

void writeLog(const QString& name, const std::vector<TLogPPC>& rs) {
  TypedFile<TLogPPC> f(globals().DirCommon + QLatin1Char('/') + name);
  f.rewrite();
  for (const TLogPPC& r : rs) f.append(r);
  f.close();
}

// Goes through all 24 hours and leaves out zero counts, so hour 5, which has no column in the
// window, still shows here.
QString summary(const TTimeTab& t) {
  QStringList out;
  for (const TRecTimeTab& r : t.StGRep) {
    QStringList hours;
    for (int h = 0; h < 24; ++h)
      if (r.Count[size_t(h)]) hours << QStringLiteral("%1:%2").arg(h).arg(r.Count[size_t(h)]);
    out << r.GrName + QLatin1Char(' ') + hours.join(',');
  }
  return out.join(" | ");
}

// Keeps the order of StGItems, so a comparison checks the sorting as well as which orders are
// listed.
QString listed(const TTimeTab& t) {
  QStringList out;
  for (const TLogPPCRec* r : t.StGItems) out << r->Rec.KlName();
  return out.join(',');
}

class TimeTab : public test::StockSql {
 protected:
  Source src;
  void SetUp() override {
    test::StockSql::SetUp();
    setKlientSource(&src);
  }
  // Unhooks the source first, since src is a member of the fixture and the global pointer must not
  // outlive it.
  void TearDown() override {
    setKlientSource(nullptr);
    test::StockSql::TearDown();
  }
};

// By server time 9:10 and 9:20 make 9:2, while handheld times would split them into 8 and 9. The
// 23:30 order counts though processed on the 6th; the one of 23:55 on the 4th does not, though
// processed on the 5th.
constexpr const char* kWant = "Иванов 5:1,9:2 | Петров 23:1";

TEST_F(TimeTab, FileLogsOfTheMarkedMonitors) {
  globals().FlagSQL = false;
  const auto all = orders();
  writeLog(QStringLiteral("flogppc.dat"), {all[0], all[2], all[4]});
  // The two 9 o'clock orders lie in different logs, so 9:2 comes out only if both logs are read
  // into one group.
  writeLog(QStringLiteral("flogppc2.dat"), {all[1], all[3]});
  test::writeFile(globals().DirCommon + QStringLiteral("/DirPPC2.txt"), "1");
  // Repeats an order already logged: reading this file would turn 9:2 into 9:3.
  writeLog(QStringLiteral("flogppc3.dat"), {all[0]});  // no marker: not read
  TTimeTab t;
  // Noon is passed on purpose of the day alone: orders from 5:59 to 23:30 are still expected.
  t.RefreshTab(at(5, 12, 0), TTimeTab::AllTeams);
  EXPECT_EQ(summary(t).toStdString(), kWant);
  t.ShowOrders(0);
  // By handheld time; the 5:59 order is listed.
  EXPECT_EQ(listed(t), QStringLiteral("Ромашка,Лютик,Ромашка"));
  // The report has two rows, so index 5 is past the end and must empty the list filled by the call
  // before.
  t.ShowOrders(5);
  EXPECT_TRUE(t.StGItems.empty());
  // Groups without a team go with any team chosen.
  t.RefreshTab(at(5, 12, 0), QStringLiteral("Север"));
  EXPECT_TRUE(t.StGRep.empty());
  t.RefreshTab(at(7, 0, 0), TTimeTab::AllTeams);
  EXPECT_TRUE(t.StGRep.empty());
}

// The same orders in logs the fixture writes from the stored layout.
TEST_F(TimeTab, LogsWrittenByTheFixture) {
  globals().FlagSQL = false;
  QTemporaryDir dir;
  // Times are year, month, day, hour, minute. The orders are split between the logs as in the test
  // above, and only the second log gets a marker, so the same summary is expected.
  test::writeStockStore(dir, "logs.json", R"({"order_logs": {
    "flogppc.dat": [
      {"kl": 1001, "name": "Ромашка", "dt1": [2024, 3, 5, 9, 0], "dt2": [2024, 3, 5, 9, 10], "dt": [2024, 3, 5, 9, 15]},
      {"kl": 1001, "name": "Ромашка", "dt1": [2024, 3, 5, 5, 50], "dt2": [2024, 3, 5, 5, 59], "dt": [2024, 3, 5, 6, 5]},
      {"kl": 1003, "name": "Василек", "dt1": [2024, 3, 4, 23, 50], "dt2": [2024, 3, 4, 23, 55], "dt": [2024, 3, 5, 0, 5]}],
    "flogppc2.dat": [
      {"kl": 1002, "name": "Лютик", "dt1": [2024, 3, 5, 8, 50], "dt2": [2024, 3, 5, 9, 20], "dt": [2024, 3, 5, 9, 25]},
      {"kl": 1003, "name": "Василек", "dt1": [2024, 3, 5, 23, 20], "dt2": [2024, 3, 5, 23, 30], "dt": [2024, 3, 6, 0, 10]}],
    "flogppc3.dat": [
      {"kl": 1001, "name": "Ромашка", "dt1": [2024, 3, 5, 9, 0], "dt2": [2024, 3, 5, 9, 10], "dt": [2024, 3, 5, 9, 15]}]},
    "order_markers": ["DirPPC2.txt"]})");
  TTimeTab t;
  t.RefreshTab(at(5, 12, 0), TTimeTab::AllTeams);
  EXPECT_EQ(summary(t).toStdString(), kWant);
  t.ShowOrders(0);
  EXPECT_EQ(listed(t), QStringLiteral("Ромашка,Лютик,Ромашка"));
}

TEST_F(TimeTab, DatabaseLogGivesTheSameDay) {
  for (const TLogPPC& r : orders()) DataModSalesForce().InsertFLogPPC(QStringLiteral("Mon"), r);
  TTimeTab t;
  t.RefreshTab(at(5, 0, 0), TTimeTab::AllTeams);
  EXPECT_EQ(summary(t).toStdString(), kWant);
}

TEST_F(TimeTab, WindowFromItsMenuClass) {
  globals().FlagSQL = false;
  // All five orders go into the first log, which is read without a marker.
  writeLog(QStringLiteral("flogppc.dat"), orders());
  shell::WindowRegistry reg;
  registerStockReportWindows(reg);
  std::unique_ptr<QObject> o(reg.create({QStringLiteral("TFormTimeTab"), 20, QString(), nullptr, {}}));
  auto* w = qobject_cast<TFormTimeTab*>(o.get());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->ComBoxTeam->itemText(0), QStringLiteral("(все)"));
  w->DTPSel->setDate(QDate(2024, 3, 5));
  w->ButRef->click();
  // Stops here on a wrong count, because item() returns null for a missing row and the checks
  // below dereference it.
  ASSERT_EQ(w->StGRep->rowCount(), 2);
  EXPECT_EQ(w->StGRep->item(0, 0)->text(), QStringLiteral("Иванов  []"));
  EXPECT_EQ(w->StGRep->item(0, 4)->text(), QStringLiteral("2"));  // 9-10
  // Column 1 is 6-7: the order that reached the server at 5:59 and was processed at 6:05 must not
  // appear there.
  EXPECT_TRUE(w->StGRep->item(0, 1)->text().isEmpty());
  // No row has been selected yet: the refresh itself lists the first group's orders.
  EXPECT_EQ(w->StGItems->rowCount(), 3);
  EXPECT_EQ(w->StGItems->item(0, 2)->text(), QStringLiteral("05:59:00"));
  // Moving to the second row must refill the list with that group's single order of the day.
  w->StGRep->setCurrentCell(1, 0);
  EXPECT_EQ(w->StGItems->rowCount(), 1);
  o.release()->deleteLater();
}

}  // namespace
}  // namespace lmw
