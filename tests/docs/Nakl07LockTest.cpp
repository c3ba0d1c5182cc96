// Two workstations saving fast wholesale invoices on one data folder at
// once: each invoice takes its daily number from the counter file under the
// save's write lock, so no two invoices share one, nor an invoice number.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <set>

#include "DocsFixture.h"
#include "LockFixture.h"
#include "support/OtherStation.h"
#include "common/StGCollect.h"
#include "docs/invoices/Nakl07.h"
#include "model/docs/NkElem.h"

namespace lmw::test {

namespace {

constexpr int kEach = 60;

void saveInvoices() {
  TNakl07 nk(QStringLiteral("FormNakl07"));
  // A number the other took meanwhile: the next free one.
  nk.chooseSaveMode = [](bool) { return 21; };
  for (int i = 0; i < kEach; ++i) {
    nk.RedNew();
    Prihod_2 t;
    t.setNn(1012);
    t.setName(QStringLiteral("Пиво"));
    t.setKol(1);
    t.setCzg(10);
    nk.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(t)));
    nk.SaveClick();
    ASSERT_TRUE(nk.zn.f2()) << i;
  }
}

}  // namespace

TEST(Nakl07Lock, TwoWorkstationsGetDifferentDayNumbers) {
  StoreFolder folder(10);
  YieldingWait waiter;
  setDefaultFlatLockWaitUi(&waiter);
  useFolder(folder.base());
  QProcess other;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LMW_NKL07_FOLDER"), folder.base());
  other.setProcessEnvironment(env);
  other.setProcessChannelMode(QProcess::MergedChannels);
  other.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_also_run_disabled_tests"),
                                                        QStringLiteral("--gtest_filter=DISABLED_Nakl07Writer.*")});
  ASSERT_TRUE(other.waitForStarted(30000));
  // Both save from the moment the other is ready.
  QByteArray seen;
  ASSERT_TRUE(waitForOutput(other, seen, "ready")) << seen.toStdString();
  saveInvoices();
  ASSERT_TRUE(other.waitForFinished(120000));
  EXPECT_EQ(other.exitCode(), 0) << (seen + other.readAll()).toStdString();
  TypedFile<Naklad_1> hz(fileTable().nz_a);
  hz.open();
  const std::vector<Naklad_1> heads = hz.readMany(0, hz.count());
  hz.close();
  std::set<int32_t> days, numbers;
  for (const Naklad_1& z : heads) {
    days.insert(z.n_day());
    numbers.insert(z.n());
  }
  EXPECT_EQ(heads.size(), 2u * kEach);
  EXPECT_EQ(days.size(), heads.size());
  EXPECT_EQ(numbers.size(), heads.size());
  EXPECT_EQ(days.count(0), 0u);
  setDefaultFlatLockWaitUi(nullptr);
  setFlatStoreLockBackend(nullptr);
}

// The other workstation (a disabled suite: started only by the test above).
TEST(DISABLED_Nakl07Writer, SavesInvoices) {
  ASSERT_FALSE(qEnvironmentVariableIsEmpty("LMW_NKL07_FOLDER"));
  ScopedGlobals keep;
  YieldingWait waiter;
  setDefaultFlatLockWaitUi(&waiter);
  useFolder(qEnvironmentVariable("LMW_NKL07_FOLDER"));
  std::printf("ready\n");
  std::fflush(stdout);
  saveInvoices();
  setDefaultFlatLockWaitUi(nullptr);
  setFlatStoreLockBackend(nullptr);
}

}  // namespace lmw::test
