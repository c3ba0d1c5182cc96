#pragma once
// A second workstation on one data folder is this test program again, run
// with a disabled case. The test drives it through its standard streams:
// the other prints a line at every lock retry and waits for a line back, so
// it waits exactly as long as the test keeps it waiting.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdio>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "base/Globals.h"
#include "support/ChildOutput.h"
#include "store/FileTable.h"
#include "store/lock/FlatLockBackend.h"
#include "store/lock/FlatLockWait.h"
#include "store/lock/FlatStoreLock.h"
#include "store/TypedFile.h"

namespace lmw::test {

// The other's lock waiter: "waiting" out, one line in for every retry.
struct StdinWait : FlatLockWaitUi {
  bool wait(FlatLockWait& w) override {
    w.start();
    for (;;) {
      std::printf("waiting\n");
      std::fflush(stdout);
      std::string line;
      if (!std::getline(std::cin, line)) return false;
      if (w.tick()) return true;
    }
  }
};

// The test's side: the other workstation started on the data folder, named
// to it in the environment variable `var`.
class OtherStation {
 public:
  OtherStation(const char* var, const QString& folder) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(var), folder);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    proc_.setProcessEnvironment(env);
  }
  // Runs the disabled case (its suite's name, e.g. "DISABLED_ReceiptAppender").
  void start(const char* suite) {
    proc_.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", QStringLiteral("--gtest_filter=%1.*").arg(QLatin1String(suite))});
  }
  bool waitFor(const QByteArray& text, int count = 1) { return waitForOutput(proc_, seen_, text, count); }
  bool said(const QByteArray& text) const { return seen_.contains(text); }
  std::string output() const { return seen_.toStdString(); }
  void write(const QByteArray& line) { proc_.write(line + '\n'); }

  // Started while this workstation holds the lock: the other waits for it.
  void startWaiting(const char* suite) {
    start(suite);
    ASSERT_TRUE(waitFor("waiting")) << output();
  }
  // The lock is still held: one more retry, and the other waits again
  // without having done its work (`done`, what it says when it has).
  void keptWaiting(const QByteArray& done) {
    write("retry");
    ASSERT_TRUE(waitFor("waiting", 2)) << output();
    EXPECT_FALSE(said(done));
  }
  // The lock is free: the other's work goes through and it ends well.
  void finishes(const QByteArray& done) {
    write("retry");
    EXPECT_TRUE(waitFor(done)) << output();
    ASSERT_TRUE(proc_.waitForFinished(-1));
    EXPECT_EQ(proc_.exitCode(), 0) << output();
  }
  QProcess& process() { return proc_; }
  QByteArray& seen() { return seen_; }

 private:
  QProcess proc_;
  QByteArray seen_;
};

// The other workstation's side: the data folder from the environment
// variable `var`, shared between workstations, its lock waits answered
// through the standard streams (unless `stdinWaits` is false: then the
// default waiter).
class OtherStationSide {
 public:
  OtherStationSide(const char* var, int ksMax, bool stdinWaits = true) : base_(qEnvironmentVariable(var)) {
    Globals& g = globals();
    g.DirBase = base_;
    g.DirCommon = base_ + "/COMMON";
    g.KSMax = ksMax;
    g.FlagNetWork = true;
    AssignFileNames();
    if (stdinWaits) lock_.setWaitUi(&wait_);
    setFlatStoreLockBackend(&lock_);
  }
  ~OtherStationSide() { setFlatStoreLockBackend(nullptr); }
  OtherStationSide(const OtherStationSide&) = delete;
  OtherStationSide& operator=(const OtherStationSide&) = delete;
  bool ok() const { return !base_.isEmpty(); }
  // Lets go of the lock backend and tells the test the work is done.
  void done(const char* word) {
    setFlatStoreLockBackend(nullptr);
    say(word);
  }
  static void say(const char* word) {
    std::printf("%s\n", word);
    std::fflush(stdout);
  }

 private:
  QString base_;
  FlatStoreFileLock lock_;
  StdinWait wait_;
};

// A document appended as a workstation saves one, under the store's write
// lock (taken here unless already held): a filler line, the lines, then the header over them (made from the
// filler's index), so a reader never meets a header without its lines.
// `midway`, if given, runs after the first line with the lines file closed
// and the lock still held.
template <class Header, class Line>
void appendDocument(const QString& headers, const QString& lines, const std::vector<Line>& body,
                    const std::function<Header(qint64 bp)>& header, const std::function<void()>& midway = {}) {
  FlatStoreLockerIfFree hold(FlatLockWrite);
  TypedFile<Line> t(lines);
  TypedFile<Header> z(headers);
  t.open();
  z.open();
  Line filler;
  const qint64 bp = t.append(filler);
  for (size_t i = 0; i < body.size(); ++i) {
    t.append(body[i]);
    if (i == 0 && midway) {
      t.close();
      midway();
      t.open();
    }
  }
  z.append(header(bp));
  t.close();
  z.close();
}

// A report run while the other workstation holds the store's write lock over
// an append: the other (the disabled case `suite`, on the data folder named
// in `var`) says "holding" with the lock taken and "appended" when done;
// once the run finds the lock held, it tells the other to go on ("go") and
// retries as the other's output comes, never on a clock. The run waits
// exactly once.
inline void readWhileTheOtherAppends(const char* var, const char* suite, const std::function<void()>& read) {
  struct LetOtherFinish : FlatLockWaitUi {
    QProcess* other = nullptr;
    QByteArray* seen = nullptr;
    int waits = 0;
    bool wait(FlatLockWait& w) override {
      ++waits;
      w.start();
      other->write("go\n");
      // Retried at every line the other writes, and once more when it has
      // ended (its lock is gone then): never on a clock.
      for (;;) {
        if (w.tick()) return true;
        if (other->state() == QProcess::NotRunning || !other->waitForReadyRead(-1)) return w.tick();
        *seen += other->readAll();
      }
    }
  };
  OtherStation other(var, globals().DirBase);
  other.start(suite);
  ASSERT_TRUE(other.waitFor("holding")) << other.output();
  FlatStoreFileLock lock;
  LetOtherFinish ui;
  ui.other = &other.process();
  ui.seen = &other.seen();
  lock.setWaitUi(&ui);
  setFlatStoreLockBackend(&lock);
  struct Reset {
    ~Reset() { setFlatStoreLockBackend(nullptr); }
  } reset;
  read();
  EXPECT_EQ(ui.waits, 1);
  EXPECT_TRUE(other.waitFor("appended")) << other.output();
  ASSERT_TRUE(other.process().waitForFinished(-1));
  EXPECT_EQ(other.process().exitCode(), 0) << other.output();
}

}  // namespace lmw::test
