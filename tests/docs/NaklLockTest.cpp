// Two workstations on one data folder: one appends invoices under the write
// lock while the other browses them under the read lock.
#include <gtest/gtest.h>

#include "DocsFixture.h"
#include "LockFixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <iostream>

#include "base/Globals.h"
#include "common/StGCollect.h"
#include "docs/invoices/Nakl.h"
#include "model/docs/NkElem.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/lock/FlatLockBackend.h"
#include "store/lock/FlatLockWait.h"
#include "support/StoreFixture.h"
#include "store/TypedFile.h"

namespace lmw::test {

namespace {

// Starts this same test program as a second process that appends invoices 2 to 40, while the first
// keeps loading the newest one. Each invoice n has n lines of quantity n, so a header without all
// its lines, or with lines of another invoice, shows at once. The shared folder's path travels in
// an environment variable.
constexpr int kInvoices = 40;

// Invoice n holds n lines, each with quantity n.
void appendInvoice(int n) {
  // Held until the function returns, so the header and all its lines appear to readers together.
  FlatStoreLocker lock(FlatLockWrite);
  Naklad_1 z;
  z.setN(n);
  z.setF2(true);
  std::vector<Prihod_2> rows(static_cast<size_t>(n));
  for (Prihod_2& r : rows) {
    r.setNn(1000 + n);
    r.setKol(n);
  }
  appendStoredInvoice(z, std::move(rows));
}

}  // namespace

TEST(NaklLock, BrowsingNeverSeesAHalfWrittenInvoice) {
  StoreFolder folder(10);
  YieldingWait waiter;
  setDefaultFlatLockWaitUi(&waiter);
  useFolder(folder.base());
  // Written before the other process starts, so the first lookup already has an invoice to find.
  appendInvoice(1);

  QProcess other;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LMW_NKL_FOLDER"), folder.base());
  other.setProcessEnvironment(env);
  other.setProcessChannelMode(QProcess::MergedChannels);
  other.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_also_run_disabled_tests"),
                                                        QStringLiteral("--gtest_filter=DISABLED_NaklWriter.*")});
  ASSERT_TRUE(other.waitForStarted(30000));

  TNakl nk(QStringLiteral("FormNakl"));
  int seen = 0, loads = 0;
  for (QDeadlineTimer d(60000); seen < kInvoices && !d.hasExpired();) {
    // LastNom gives the next free number, so the newest stored invoice is one below it.
    const int last = nk.LastNom() - 1;
    nk.Find(3, last);
    // The wanted invoice was not taken; the loop simply tries again until the deadline.
    if (nk.zn.n() != last) continue;
    ++loads;
    ASSERT_EQ(nk.StGBody().Count(), last) << "invoice " << last;
    for (int i = 0; i < nk.StGBody().Count(); ++i) ASSERT_EQ(nk.BodyItem(i)->tl.kol(), last);
    seen = last;
    QThread::yieldCurrentThread();
  }
  ASSERT_TRUE(other.waitForFinished(60000));
  EXPECT_EQ(other.exitCode(), 0) << other.readAll().toStdString();
  EXPECT_EQ(seen, kInvoices);
  // At least one load came before the last invoice, so reading and writing did overlap.
  EXPECT_GT(loads, 1);
  // waiter is a local object, so the global pointer to it is cleared before it goes.
  setDefaultFlatLockWaitUi(nullptr);
  setFlatStoreLockBackend(nullptr);
}

// The other workstation (a disabled suite: started only by the test above).
TEST(DISABLED_NaklWriter, AppendsInvoices) {
  ASSERT_FALSE(qEnvironmentVariableIsEmpty("LMW_NKL_FOLDER"));
  ScopedGlobals keep;
  YieldingWait waiter;
  setDefaultFlatLockWaitUi(&waiter);
  useFolder(qEnvironmentVariable("LMW_NKL_FOLDER"));
  for (int n = 2; n <= kInvoices; ++n) appendInvoice(n);
  setDefaultFlatLockWaitUi(nullptr);
  setFlatStoreLockBackend(nullptr);
}

}  // namespace lmw::test
