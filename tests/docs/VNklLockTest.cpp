// Two workstations post the same file-mode transfer at once: one posts it,
// the other is told that the document changed, and the stock moves once.
#include <gtest/gtest.h>

#include "DocsFixture.h"
#include "LockFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include "base/messages/MessageCatalog.h"
#include "common/StGCollect.h"
#include "docs/transfers/VNkl.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "store/lock/FlatLockBackend.h"
#include "store/lock/FlatLockWait.h"
#include "store/StockRecords.h"

namespace lmw::test {

namespace {

// Loads the stored transfer 1 and posts it; the message shown.
QString postStoredTransfer() {
  ScopedRecordingPresenter boxes;
  TVNkl v(QStringLiteral("FormVNkl"));
  v.CreateCore();
  v.Find(3, 1);
  if (v.zv.n() != 1) return QStringLiteral("not found");
  // Both workstations have the document on screen before either posts.
  const QString ready = globals().DirBase + QStringLiteral("/ready-") + QString::number(QCoreApplication::applicationPid());
  writeFile(ready, QByteArray());
  const QString go = globals().DirBase + QStringLiteral("/go");
  for (int i = 0; i < 2000000 && !QFile::exists(go); ++i) QThread::yieldCurrentThread();
  v.WorkClick();
  return boxes.rec.journal.isEmpty() ? QString() : boxes.rec.journal.back().text;
}

QString msg(int code) { return QString::fromUtf16(FindMessage(code)->text); }

}  // namespace

TEST(VNklLock, TwoWorkstationsPostOneTransferOnce) {
  StoreFolder folder(10);
  YieldingWait waiter;
  setDefaultFlatLockWaitUi(&waiter);
  useFolder(folder.base());
  globals().ControlKol = true;
  {
    // Card A with 10 on account 0, and transfer 1 of 3 to account 1, written.
    TypedFile<Baz> baza(fileTable().baza);
    TypedFile<Kcc> kcc(fileTable().b_kcc);
    baza.rewrite();
    kcc.rewrite();
    Baz head;
    AppendGoodsCard(baza, kcc, head);
    Baz a;
    a.setModel(1001);
    a.setName(QStringLiteral("Товар А"));
    a.setP_c(10);
    AppendGoodsCard(baza, kcc, a);
    Kcc k;
    k.setKol(10);
    kcc.write(int64_t(a.uk()), k);
    baza.close();
    kcc.close();
    TVNkl v(QStringLiteral("FormVNkl"));
    v.CreateCore();
    v.RedNew();
    v.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create04Plus(a, 3, 10, 0, 0, 0, a.sek(), a.opt2())));
    ASSERT_EQ(v.SaveNotQ(), 1);
  }
  QProcess other;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LMW_VNK_FOLDER"), folder.base());
  other.setProcessEnvironment(env);
  other.setProcessChannelMode(QProcess::MergedChannels);
  other.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_also_run_disabled_tests"),
                                                        QStringLiteral("--gtest_filter=DISABLED_VNklOther.*")});
  ASSERT_TRUE(other.waitForStarted(30000));
  // Starts both once the other has the document loaded.
  const QString otherReady = folder.base() + QStringLiteral("/ready-") + QString::number(other.processId());
  QThread* starter = QThread::create([base = folder.base(), otherReady] {
    for (int i = 0; i < 20000000 && !QFile::exists(otherReady); ++i) QThread::yieldCurrentThread();
    writeFile(base + QStringLiteral("/go"), QByteArray());
  });
  starter->start();
  const QString mine = postStoredTransfer();
  starter->wait();
  delete starter;
  ASSERT_TRUE(other.waitForFinished(60000));
  const QString out = QString::fromUtf8(other.readAll());
  EXPECT_EQ(other.exitCode(), 0) << out.toStdString();
  const bool iPosted = mine == msg(31);
  const bool otherPosted = out.contains(QStringLiteral("RESULT=31"));
  EXPECT_NE(iPosted, otherPosted) << mine.toStdString() << " / " << out.toStdString();
  EXPECT_TRUE(mine == msg(23) || out.contains(QStringLiteral("RESULT=23"))) << mine.toStdString();
  TypedFile<Kcc> kcc(fileTable().b_kcc);
  kcc.open();
  EXPECT_EQ(kcc.read(11 + 0).kol(), 7) << "moved once";
  EXPECT_EQ(kcc.read(11 + 1).kol(), 3);
  kcc.close();
  setDefaultFlatLockWaitUi(nullptr);
  setFlatStoreLockBackend(nullptr);
}

// The other workstation (a disabled suite: started only by the test above).
TEST(DISABLED_VNklOther, PostsTheSameTransfer) {
  ASSERT_FALSE(qEnvironmentVariableIsEmpty("LMW_VNK_FOLDER"));
  ScopedGlobals keep;
  YieldingWait waiter;
  setDefaultFlatLockWaitUi(&waiter);
  globals().KSMax = 10;
  useFolder(qEnvironmentVariable("LMW_VNK_FOLDER"));
  globals().ControlKol = true;
  const QString text = postStoredTransfer();
  const int code = text == msg(31) ? 31 : text == msg(23) ? 23 : 0;
  std::printf("RESULT=%d\n", code);
  std::fflush(stdout);
  setDefaultFlatLockWaitUi(nullptr);
  setFlatStoreLockBackend(nullptr);
}

}  // namespace lmw::test
