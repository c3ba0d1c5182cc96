/*
 * Runs one record file through its changes and syncs with a recorder set that turns each callback
 * into a line of text, then compares those lines, in order, with the expected list.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/fs/RecordFile.h"
#include "platform/fs/WriteSteps.h"

using namespace lmw;

namespace {

struct Log : fs::WriteRecorder {
  QStringList lines;
  void created(const QString& p) override { lines << "create " + QFileInfo(p).fileName(); }
  void wrote(const QString& p, qint64 at, const char* b, qint64 n) override {
    lines << QStringLiteral("write %1 %2 %3").arg(QFileInfo(p).fileName()).arg(at).arg(QString::fromLatin1(b, n));
  }
  void resized(const QString& p, qint64 n) override {
    lines << QStringLiteral("resize %1 %2").arg(QFileInfo(p).fileName()).arg(n);
  }
  void synced(const QString& p) override { lines << "sync " + QFileInfo(p).fileName(); }
  void syncedFolder(const QString& f) override { lines << "syncdir " + f; }
};

TEST(WriteRecorder, SeesEveryChangeAndSyncOfARecordFileInOrderAndTellsANewFileFromARewrittenOne) {
  QTemporaryDir tmp;
  const QString p = tmp.path() + "/r.dat";
  Log log;
  fs::setWriteRecorder(&log);
  {
    fs::RecordFile f(p, 2);
    f.rewrite();
    f.append("ab");
    // Two records of 2 bytes reach the recorder as one write of 4 bytes at 0, over the "ab"
    // already there.
    f.writeMany(0, 2, "cdef");
    f.syncData();
    f.syncEntry();
    // Counted in records, while the recorder is told bytes: 1 record of 2 bytes logs "resize r.dat
    // 2".
    f.truncate(1);
    f.sync();
    f.rewrite();  // there now: only cut to nothing
    char r[2];
    f.append("gh");
    f.read(0, r);  // reads are not recorded
  }
  // The recorder was set as a pointer to the local log, so it is unset before log goes out of
  // scope.
  fs::setWriteRecorder(nullptr);
  fs::RecordFile g(p, 2);
  g.open(fs::RecordFile::ReadWrite);
  g.write(0, "zz");  // none set: nothing recorded
  EXPECT_EQ(log.lines, QStringList({"create r.dat", "resize r.dat 0", "write r.dat 0 ab", "write r.dat 0 cdef",
                                    "sync r.dat", "syncdir " + QFileInfo(p).absolutePath(), "resize r.dat 2",
                                    "sync r.dat", "resize r.dat 0", "write r.dat 0 gh"}));
}

}  // namespace
