// Two workstations process the same ОПТИМУМ answer files at once: the
// other takes every document in while this one is between its start (the
// registry read) and its first package; this one then finds each key in
// the registry it re-reads under the store lock, so each document is
// packaged once and each key is once in the registry. The other
// workstation is this test program again, run with a disabled case.
#include <gtest/gtest.h>

#include <QDir>

#include "AnswerFiles.h"
#include "SfaTestEnv.h"
#include "exchange/salesforce/optimum/Optimum.h"
#include "exchange/salesforce/shared/OrderPackage.h"
#include "store/lock/FlatLockBackend.h"
#include "support/OtherStation.h"

namespace lmw::sfa {
namespace {

QJsonArray docs() {
  return QJsonArray{QJsonObject{{"id", "701"}, {"agent", "101"}, {"client", "1001"}, {"date", "2024-03-20"}},
                    QJsonObject{{"id", "702"}, {"agent", "102"}, {"client", "1002"}, {"date", "2024-03-21"}}};
}

QJsonArray items() {
  return QJsonArray{QJsonObject{{"code", "2001"}, {"kol", "1"}, {"price", "10"}, {"doc", "701"}, {"agent", "101"}},
                    QJsonObject{{"code", "2002"}, {"kol", "2"}, {"price", "20"}, {"doc", "702"}, {"agent", "102"}}};
}

TEST(SfaStations, EachDocumentPackagedOnce) {
  test::SfaEnv e;
  FlatStoreFileLock lock;
  globals().FlagNetWork = true;
  setFlatStoreLockBackend(&lock);
  QDir().mkpath(e.out);
  ASSERT_TRUE(test::writeCdcAnswers(e.out, docs(), items()));
  test::OtherStation other{"LMW_SFA_FOLDER", globals().DirBase};
  CdcState s;
  s.OutBox = e.out;
  s.Branch[0].Sh = 1;
  QStringList memo;
  bool started = false;
  s.log = [&](const QString& l) {
    memo << l;
    if (started || !l.startsWith(QStringLiteral(" Документ = "))) return;
    started = true;
    // This run has read the registry; the other takes everything in now.
    other.start("DISABLED_SfaOtherStation");
    EXPECT_TRUE(other.waitFor("processed")) << other.output();
    EXPECT_TRUE(other.process().waitForFinished(30000));
    EXPECT_EQ(other.process().exitCode(), 0) << other.output();
  };
  CdcImport(s).ProcessIncoming();
  setFlatStoreLockBackend(nullptr);
  ASSERT_TRUE(started);
  EXPECT_TRUE(memo.contains(QStringLiteral("  *   Дубликат  документ = 701 ТП = 101")));
  EXPECT_TRUE(memo.contains(QStringLiteral("  *   Дубликат  документ = 702 ТП = 102")));
  EXPECT_EQ(QDir(e.out + QStringLiteral("/CDC_zakaz")).entryList(QDir::Files, QDir::Name),
            QStringList({"1001_701_101.zz", "1002_702_102.zz"}));
  EXPECT_EQ(e.lines(QStringLiteral("DMT_Set_DocumentStatusEx.txt")), QStringList({"701|101|||1|", "702|102|||1|"}));
  const QStringList reg = cp::fromCp1251(test::readFile(globals().DirCommon + QStringLiteral("/FDocCDC.dat")))
                              .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  EXPECT_EQ(reg, QStringList({"701-101", "702-102"}));
}

TEST(DISABLED_SfaOtherStation, Process) {
  test::OtherStationSide side("LMW_SFA_FOLDER", 5, false);
  ASSERT_TRUE(side.ok());
  CdcState s;
  s.OutBox = globals().DirBase + QStringLiteral("/mob");
  s.Branch[0].Sh = 1;
  CdcImport(s).ProcessIncoming();
  side.done("processed");
}

}  // namespace
}  // namespace lmw::sfa
