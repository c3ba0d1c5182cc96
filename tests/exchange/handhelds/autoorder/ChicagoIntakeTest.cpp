// The files the ST-Чикаго exchange writes, taken by a handheld order
// monitor: its preorders into invoices, its payment file into a notice.
#include <gtest/gtest.h>

#include <QDir>

#include "exchange/orders/OrderJournal.h"
#include "exchange/orders/OrderWatchers.h"
#include "exchange/handhelds/autoorder/IntakeMonitor.h"
#include "exchange/salesforce/chicago/ChicagoEnv.h"
#include "shell/Scheduler.h"
#include "store/records/RecordsLogs.h"

namespace lmw::test {

TEST(ChicagoIntake, TheExchangesOrderAndPaymentFilesAreTaken) {
  ChicagoEnv e;
  shell::ManualScheduler sched{e.time.clock};
  shell::setScheduler(&sched);
  globals().FlagSQL = false;
  globals().FlagAuto = false;
  globals().DirMobSyn = globals().DirTemp + QStringLiteral("/mobsyn");
  runPython({chicagoPy(), QStringLiteral("peer"), e.dest});
  salesforce::ChicagoExchange x = e.exchange();
  int next = 0;
  x.random = [&next] { return next++; };
  const QStringList listed = x.LoadNewInfo();
  ASSERT_EQ(listed.size(), 1);
  x.LoadPreorders(listed[0]);
  x.LoadCashOrders(listed[0]);
  const QString zz = e.dest + QStringLiteral("/zz"), money = e.dest + QStringLiteral("/zz_money");
  const int orders = int(QDir(zz).entryList({QStringLiteral("*.zz")}, QDir::Files).size());
  ASSERT_EQ(orders, 2);
  orders::SaveFolderList(QStringLiteral("4"), {zz, money});
  reps::IntakeMonitor m(4, false);
  m.ButTestClick();
  EXPECT_TRUE(m.LastError.isEmpty()) << m.LastError.toStdString();
  // Both orders read as orders of buyer 1001 and left the folder.
  EXPECT_TRUE(QDir(zz).entryList({QStringLiteral("*.zz")}, QDir::Files).isEmpty());
  int fromChicago = 0, notices = 0;
  for (const TLogPPCRec& r : m.Journal.Items) {
    if (r.Rec.KlCode() == 1001) ++fromChicago;
    if (r.Rec.Status() == 2 && r.Rec.Prim().contains(QStringLiteral("обнаружен список оплат от \"ST-Чикаго\".")))
      ++notices;
  }
  EXPECT_EQ(fromChicago, 2);
  EXPECT_EQ(notices, 1);
  // Archived by the folder's name under the buyer's name.
  const QStringList archived =
      QDir(globals().DirBase + QStringLiteral("/PPCArh/zz/15_03_24")).entryList({QStringLiteral("_*.zz")}, QDir::Files);
  EXPECT_EQ(archived.size(), 2) << archived.join(' ').toStdString();
  shell::setScheduler(nullptr);
}

}  // namespace lmw::test
