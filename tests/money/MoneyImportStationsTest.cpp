// Two workstations on one data folder import the same "tzv_dolg" list in
// turn. The other workstation is this test program again, run with the
// disabled case DISABLED_MoneyImportStation.ImportsTheList: it loads its
// journal before this one stores anything, then imports while this one
// holds the store's write lock, and may go on only once it is released.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <iostream>
#include <string>

#include "MoneyFixture.h"
#include "base/text/TextConv.h"
#include "docs/money/MoneyImport.h"
#include "store/lock/FlatLockBackend.h"
#include "store/lock/FlatLockWait.h"
#include "support/OtherStation.h"
#include "support/ScopedKlientDir.h"

namespace lmw::test {
namespace {

using namespace lmw::money;

// The list import of a "tzv_dolg" file as the journal's handheld command runs it.
ImportResult importTzv(TMoneyJournal& j, const QString& zz) {
  ImportOptions o;
  o.account = 0;
  o.date = MoneyToday();
  o.takeComment = o.dupTest = true;
  const QString t = ConvertList(zz, globals().DirTemp, o.rows, QStringLiteral("dolg.t"), false);
  return ImportListLines(j, ReadLinesCp1251(t), o);
}

QString dolgRow(int kl, int doc, const QString& sum, const QString& prim) {
  return QStringLiteral("CodeKl=%1|DocDate=01.03.2025|DocNom=%2|DocSum=10|DolgSum=5|MoneySum=%3|CodeOrg=1|"
                        "Prim01=%4|Prim02=x|NameKl=n")
      .arg(kl)
      .arg(doc)
      .arg(sum, prim);
}

class MoneyImportStations : public MoneyFile {};

TEST_F(MoneyImportStations, TheSecondStationImportingTheSameListStoresNothing) {
  const QString zz = globals().DirTemp + QStringLiteral("/a_tzv_dolg.zz");
  QProcess script;
  script.start(QStringLiteral("python3"),
               {fixturePath(QStringLiteral("money/fixtures/moneylists.py")), QStringLiteral("zz"), zz,
                QStringLiteral("Dolg"), dolgRow(1001, 1, "10", "K-1"), dolgRow(1002, 2, "20", "K-2"),
                dolgRow(1002, 2, "20", "K-2")});
  ASSERT_TRUE(script.waitForFinished(30000) && script.exitCode() == 0);

  globals().FlagNetWork = true;
  FlatStoreFileLock lock;
  setFlatStoreLockBackend(&lock);
  QProcess other;
  QByteArray seen;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("LMW_MONEY_BASE", folder.base());
  env.insert("LMW_MONEY_LIST", zz);
  env.insert("QT_QPA_PLATFORM", "offscreen");
  other.setProcessEnvironment(env);
  other.start(QCoreApplication::applicationFilePath(),
              {"--gtest_also_run_disabled_tests", "--gtest_filter=DISABLED_MoneyImportStation.*"});
  ASSERT_TRUE(waitForOutput(other, seen, "loaded 0")) << seen.toStdString();  // its journal is open, still empty

  // This station imports first: the repeated line of the list is stored once.
  TMoneyJournal j;
  const ImportResult mine = importTzv(j, zz);
  EXPECT_EQ(mine.lines, 3);
  EXPECT_EQ(mine.stored, 2);
  {
    FlatStoreLocker hold(FlatLockWrite);
    other.write("go\n");
    ASSERT_TRUE(waitForOutput(other, seen, "waiting")) << seen.toStdString();
    other.write("retry\n");  // still held: the other keeps waiting
    ASSERT_TRUE(waitForOutput(other, seen, "waiting", 2)) << seen.toStdString();
    EXPECT_FALSE(seen.contains("stored"));
  }
  other.write("retry\n");  // released: the other's import goes through
  EXPECT_TRUE(waitForOutput(other, seen, "stored 0 of 3")) << seen.toStdString();
  ASSERT_TRUE(other.waitForFinished(30000));
  EXPECT_EQ(other.exitCode(), 0) << seen.toStdString();
  setFlatStoreLockBackend(nullptr);

  j.StGListSetData();
  ASSERT_EQ(j.StGList.size(), 2u);
  std::vector<QString> coms;
  for (const TAccElem& e : j.StGList) coms.push_back(e.bl.Coment());
  std::sort(coms.begin(), coms.end());
  EXPECT_EQ(coms, (std::vector<QString>{"K-1", "K-2"}));
}

TEST(DISABLED_MoneyImportStation, ImportsTheList) {
  const QString base = qEnvironmentVariable("LMW_MONEY_BASE");
  ASSERT_FALSE(base.isEmpty());
  ScopedGlobals keep;
  QTemporaryDir temp;
  Globals& g = globals();
  g.DirBase = base;
  g.DirCommon = base + "/COMMON";
  g.DirTemp = temp.path();
  g.KSMax = 100;
  g.FlagNetWork = true;
  AssignFileNames();
  TKlientDir dir;
  dir.Init();
  SetKlientDir(&dir);
  FlatStoreFileLock lock;
  StdinWait wait;
  lock.setWaitUi(&wait);
  setFlatStoreLockBackend(&lock);
  TMoneyJournal j;
  j.SetDefaultPeriod(0);
  j.StGListSetData();
  std::printf("loaded %d\n", int(j.StGList.size()));
  std::fflush(stdout);
  std::string go;
  ASSERT_TRUE(std::getline(std::cin, go));
  const ImportResult r = importTzv(j, qEnvironmentVariable("LMW_MONEY_LIST"));
  setFlatStoreLockBackend(nullptr);
  test::uninstallKlientDir();
  std::printf("stored %d of %d\n", r.stored, r.lines);
  std::fflush(stdout);
}

}  // namespace
}  // namespace lmw::test
