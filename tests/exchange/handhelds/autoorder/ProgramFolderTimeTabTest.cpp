// The arrival schedule of handheld orders on a data folder the program made
// itself: a representative's order file taken by the order monitor becomes
// the buyer's invoice and its journal entry, and the schedule counts it in
// the hour its file reached the server, against figures worked by hand.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "base/Dates.h"
#include "exchange/ProgramFolderEnv.h"
#include "exchange/handhelds/autoorder/IntakeMonitor.h"
#include "exchange/orders/OrderWatchers.h"
#include "reports/stock/orders/TimeTab.h"
#include "shell/Scheduler.h"

namespace lmw::test {
namespace {

class ProgramFolderTimeTab : public ProgramFolderExchange {
 protected:
  shell::ManualScheduler sched{time.clock};
  QString watched;
  void SetUp() override {
    ProgramFolderExchange::SetUp();
    Globals& g = globals();
    g.FlagAuto = false;
    g.ControlKol = true;
    g.DirMobSyn = tmp.path() + QStringLiteral("/mobsyn");
    shell::setScheduler(&sched);
    watched = tmp.path() + QStringLiteral("/Ivanov");
    QDir().mkpath(watched);
    orders::SaveFolderList(QString(), {watched});
  }
  void scheduleOfTheDay();
  void TearDown() override {
    shell::setScheduler(nullptr);
    ProgramFolderExchange::TearDown();
  }
  // The representative's order for the buyer 1002 as the handheld writes
  // it (Baza rows, then its Info: the client, the mode "0" of a posted
  // invoice, the order's identifier, the handheld's time), the file
  // reaching the server at `arrived`.
  void writeOrder(const QString& name, const QString& handheldTime, const QDateTime& arrived) {
    const QString path = watched + QLatin1Char('/') + name;
    const QString x = QStringLiteral(
                          "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<NewDataSet>\r\n"
                          "  <Baza>\r\n    <Name>Чай</Name>\r\n    <OstKol>0</OstKol>\r\n    <Cen>100</Cen>\r\n"
                          "    <Kol>1</Kol>\r\n    <Code>1001</Code>\r\n    <Sale>0</Sale>\r\n  </Baza>\r\n"
                          "  <Info>\r\n    <DateD>15.03.2024</DateD>\r\n    <DopInfo02>1002</DopInfo02>\r\n"
                          "    <DopInfo03>%1</DopInfo03>\r\n    <DopInfo05>0</DopInfo05>\r\n"
                          "    <DopInfo08>%2</DopInfo08>\r\n    <DopInfo10>0</DopInfo10>\r\n  </Info>\r\n</NewDataSet>\r\n")
                          .arg(handheldTime, name);
    writeFile(path, x.toUtf8());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(arrived, QFileDevice::FileModificationTime));
  }
};

TEST_F(ProgramFolderTimeTab, TheScheduleCountsTheOrdersOfTheDayByTheirArrival) {
  for (bool sql : {false, true}) {
    SCOPED_TRACE(sql ? "SQL" : "files");
    if (sql) {
      // The same orders again on the folder moved into a new database,
      // whose journal holds none yet.
      toDatabase();
      ASSERT_FALSE(HasFatalFailure());
    }
    ASSERT_NO_FATAL_FAILURE(scheduleOfTheDay());
  }
}

void ProgramFolderTimeTab::scheduleOfTheDay() {
  // Two orders taken at 9:05 and 9:20 reaching the server at 9:40 and
  // 11:15, one of yesterday evening that came in today at 6:30.
  ASSERT_NO_FATAL_FAILURE(writeOrder(QStringLiteral("a.zz"), QStringLiteral("15.03.2024 9:20:00"),
                                     QDateTime(QDate(2024, 3, 15), QTime(9, 40))));
  ASSERT_NO_FATAL_FAILURE(writeOrder(QStringLiteral("b.zz"), QStringLiteral("15.03.2024 9:05:00"),
                                     QDateTime(QDate(2024, 3, 15), QTime(11, 15))));
  ASSERT_NO_FATAL_FAILURE(writeOrder(QStringLiteral("c.zz"), QStringLiteral("14.03.2024 21:00:00"),
                                     QDateTime(QDate(2024, 3, 15), QTime(6, 30))));
  reps::IntakeMonitor m(1, false);
  m.ButTestClick();
  ASSERT_TRUE(m.LastError.isEmpty()) << m.LastError.toStdString();
  for (const char* f : {"a.zz", "b.zz", "c.zz"}) EXPECT_FALSE(QFile::exists(watched + QLatin1Char('/') + QLatin1String(f))) << f;
  reports::TTimeTab t;
  t.RefreshTab(EncodeDateSafe(15, 3, 24) + 0.5, reports::TTimeTab::AllTeams);
  // By hand: the buyer's group, the one a new store keeps (101), with one
  // order in each of the hours 6, 9 and 11.
  ASSERT_EQ(t.StGRep.size(), 1u);
  EXPECT_EQ(t.StGRep[0].GrCode, 101);
  QStringList hours;
  for (int h = 0; h < 24; ++h)
    if (t.StGRep[0].Count[size_t(h)]) hours << QStringLiteral("%1:%2").arg(h).arg(t.StGRep[0].Count[size_t(h)]);
  EXPECT_EQ(hours.join(',').toStdString(), "6:1,9:1,11:1");
  // The row's orders by the handheld's time: yesterday's first, then 9:05
  // and 9:20, each the buyer's invoice of a tea at 100 (the folder's 7
  // teas at the main warehouse hold the three orders of both runs).
  t.ShowOrders(0);
  QStringList listed;
  for (const TLogPPCRec* r : t.StGItems)
    listed << QStringLiteral("%1 %2 %3").arg(r->Rec.UID()).arg(r->Rec.KlCode()).arg(r->Rec.SumDoc());
  EXPECT_EQ(listed.join(',').toStdString(), "C.ZZ 1002 100,B.ZZ 1002 100,A.ZZ 1002 100");
  // Yesterday had none.
  t.RefreshTab(EncodeDateSafe(14, 3, 24), reports::TTimeTab::AllTeams);
  EXPECT_TRUE(t.StGRep.empty());
}

}  // namespace
}  // namespace lmw::test
