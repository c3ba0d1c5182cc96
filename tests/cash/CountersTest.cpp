// The invoice-factura counters: made for every own organisation, set and
// taken, and taken by two processes at once without a number given twice.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "docs/cash/NomSF.h"
#include "model/clients/KlientLookup.h"
#include "platform/fs/RecordFile.h"
#include "store/FileTable.h"
#include "support/StoreFixture.h"

namespace lmw::test {
namespace {

// Checks the counters of invoice-factura numbers, one four-byte record per own organisation in the
// lastnorg file. This client source names the organisations: with count at 3 the codes 100 to 102
// have a name, which decides how many records a new file gets. GetLastNomSF and SetLastNomSF read
// and set the next number, and TakeNomSF hands it out and advances the record. The last tests do
// this from forked processes at once, then read the file directly.
class Orgs : public KlientSource {
 public:
  int count = 3;
  QString NameKS(int32_t code) const override {
    return code >= 100 && code < 100 + count ? QStringLiteral("Фирма %1").arg(code - 100) : QString();
  }
  int32_t GrupKl(int32_t) const override { return -1; }
};

class Counters : public ::testing::Test {
 protected:
  StoreFolder folder{10};
  Orgs orgs;
  void SetUp() override {
    globals().FlagSQL = false;
    AssignFileNames();
    setKlientSource(&orgs);
  }
  // Clears the global pointer while orgs still exists, since the member is destroyed after this.
  void TearDown() override { setKlientSource(nullptr); }
  // Reads the file past the counter functions, so the checks see what was stored and not what
  // those functions return.
  static std::vector<int32_t> records() {
    fs::RecordFile f(fileTable().lastnorg.path, 4);
    f.open(fs::RecordFile::ReadOnly);
    std::vector<int32_t> v(static_cast<size_t>(f.count()));
    for (qint64 i = 0; i < f.count(); ++i) f.read(i, &v[static_cast<size_t>(i)]);
    f.close();
    return v;
  }
  // Runs body in count child processes started together; their exit codes.
  template <class F>
  static std::vector<int> inProcesses(int count, F body) {
    // The pipe is the starting signal. Nothing is written to it: a child's read ends when the last
    // write end is closed.
    int go[2];
    EXPECT_EQ(pipe(go), 0);
    std::vector<pid_t> kids;
    for (int i = 0; i < count; ++i) {
      const pid_t p = fork();
      if (p == 0) {
        // A child that kept its own copy of the write end would wait for itself and never start.
        close(go[1]);
        char c;
        (void)!read(go[0], &c, 1);  // wait for the start
        int rc = 0;
        try {
          rc = body(i);
        } catch (...) {
          rc = 99;
        }
        // Leaves without running the destructors and the test framework's exit code, which belong
        // to the parent and would remove its folder.
        _exit(rc);
      }
      kids.push_back(p);
    }
    close(go[0]);
    close(go[1]);  // every child starts now
    std::vector<int> rcs;
    for (pid_t p : kids) {
      int st = 0;
      waitpid(p, &st, 0);
      // A child ended by a signal has no exit code and is reported as -1.
      rcs.push_back(WIFEXITED(st) ? WEXITSTATUS(st) : -1);
    }
    return rcs;
  }
};

// The record holds the next number to give: two takes from 1 leave 3, and a record set to 150
// gives 150 and leaves 151.
TEST_F(Counters, ANewFolderGetsOneCounterPerOrganisationAndSavedValuesAreTakenNext) {
  EXPECT_EQ(GetLastNomSF(0), 1);
  EXPECT_EQ(records(), (std::vector<int32_t>{1, 1, 1}));
  EXPECT_EQ(TakeNomSF(0), 1);
  EXPECT_EQ(TakeNomSF(0), 2);
  SetLastNomSF(1, 150);
  EXPECT_EQ(TakeNomSF(1), 150);
  EXPECT_EQ(records(), (std::vector<int32_t>{3, 151, 1}));
  EXPECT_EQ(TakeNomSF(7), 0);  // no such organisation
  orgs.count = 4;
  EXPECT_EQ(GetLastNomSF(3), 1);  // a new organisation is added with 1
  EXPECT_EQ(records().size(), 4u);
}

TEST_F(Counters, TheCounterStopsBelowTheCap) {
  SetLastNomSF(2, 2000000000);
  EXPECT_EQ(TakeNomSF(2), 2000000000);
  // At the cap the same number comes back and the record no longer advances, which keeps it inside
  // 32 bits.
  EXPECT_EQ(TakeNomSF(2), 2000000000);
}

TEST_F(Counters, TwoProcessesOpeningANewFolderLeaveOneRecordEach) {
  const auto rcs = inProcesses(2, [](int) { return GetLastNomSF(0) == 1 ? 0 : 1; });
  EXPECT_EQ(rcs, (std::vector<int>{0, 0}));
  EXPECT_EQ(records(), (std::vector<int32_t>{1, 1, 1}));
}

TEST_F(Counters, TwoProcessesTakingNumbersNeverGetOneTwice) {
  QTemporaryDir out;
  const QString dir = out.path();
  const auto rcs = inProcesses(2, [&dir](int i) {
    // Memory is not shared after the fork, so each child leaves its numbers in a file of its own
    // for the parent.
    QFile f(dir + QStringLiteral("/taken%1").arg(i));
    if (!f.open(QIODevice::WriteOnly)) return 2;
    for (int k = 0; k < 200; ++k) f.write(QByteArray::number(TakeNomSF(1)) + '\n');
    return 0;
  });
  EXPECT_EQ(rcs, (std::vector<int>{0, 0}));
  std::set<int> all;
  for (int i = 0; i < 2; ++i) {
    QFile f(dir + QStringLiteral("/taken%1").arg(i));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    for (const QByteArray& l : f.readAll().split('\n'))
      if (!l.isEmpty()) all.insert(l.toInt());
  }
  // The set drops repeats, so 400 entries from 2 x 200 takes prove that none was given twice. With
  // 1 as the lowest and 400 as the highest there is no gap either.
  EXPECT_EQ(all.size(), 400u);
  EXPECT_EQ(*all.begin(), 1);
  EXPECT_EQ(*all.rbegin(), 400);
  EXPECT_EQ(records()[1], 401);
}

}  // namespace
}  // namespace lmw::test
