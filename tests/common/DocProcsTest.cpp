/*
 * Runs the document routines against a temporary data folder that the fixture builds and the
 * globals point to. Tests lay down binary files of fixed-size records, call a routine, then
 * compare its result or the bytes it left behind. Setting FlagSQL switches the number, profit and
 * warning routines away from those files, and the test then answers through hooks. A counting lock
 * stands in for the file lock, so several tests end by checking that locks and unlocks balance,
 * also after an exception or a cancelled lock. Plain tests without the fixture cover the price,
 * profit and link calculations that need no files.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <climits>
#include <cstring>
#include <functional>
#include <set>

#include "KlientFixture.h"
#include "LockFixture.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "common/DocProcs.h"
#include "common/FileCopy.h"
#include "common/office/PrintForms.h"
#include "store/records/RecordsTop.h"
#include "store/SqlHooks.h"
#include "support/CountedGroups.h"
#include "support/TestUtil.h"

using namespace lmw;

namespace {

class DocProcsTest : public ::testing::Test {
 protected:
  // COMMON and dat must exist before a test writes into them. The temp folder is named in the
  // globals but not created.
  void SetUp() override {
    globals().DirBase = dir.path();
    globals().DirCommon = dir.filePath("COMMON");
    globals().DirTemp = dir.filePath("temp");
    QDir().mkpath(dir.filePath("COMMON"));
    QDir().mkpath(dir.filePath("dat"));
  }
  QString p(const QString& rel) const { return dir.filePath(rel); }
  // The counter file is a bare 4-byte integer with no header, so the whole file is replaced on
  // each call.
  void setLnn(int32_t n) {
    QByteArray b(4, '\0');
    rec::setI32(reinterpret_cast<unsigned char*>(b.data()), 0, n);
    test::writeFile(p("COMMON/l_nn.dat"), b);
  }
  // The byte array returned by readFile is a temporary that lives until the end of the full
  // expression, so the pointer stays valid while getI32 reads it. Splitting this into two
  // statements without keeping the array would leave it dangling.
  int32_t lnn() const {
    return rec::getI32(reinterpret_cast<const unsigned char*>(test::readFile(p("COMMON/l_nn.dat")).constData()), 0);
  }
  // Packs the records back to back, kSize bytes apiece with no header, so the record at index k
  // starts at k * kSize. The invoices below rely on this when they refer to their lines by index.
  template <typename R>
  void writeRecords(const char* rel, const std::vector<R>& recs) {
    QByteArray b;
    for (const R& r : recs) b.append(reinterpret_cast<const char*>(r.data()), R::kSize);
    test::writeFile(p(rel), b);
  }
  // Members are destroyed in reverse order: the folder goes first, then the lock, and the globals
  // guard last.
  ScopedGlobals g;
  test::CountingLock lock;
  QTemporaryDir dir;
};

}  // namespace

// The file holds the next number to give out, not the last one given: from 41 the calls return 41
// and 42 and leave 43 behind.
TEST_F(DocProcsTest, NextGoodsNumberInFileMode) {
  setLnn(41);
  EXPECT_EQ(GetNextLNN(), 41);
  EXPECT_EQ(GetNextLNN(), 42);
  EXPECT_EQ(lnn(), 43);
  EXPECT_EQ(lock.lastMode, FlatLockWrite);
  // The successor of INT32_MAX does not fit in 32 bits, so the call throws and the stored value
  // must stay as it was.
  setLnn(INT32_MAX);
  EXPECT_THROW(GetNextLNN(), std::overflow_error);
  EXPECT_EQ(lnn(), INT32_MAX);
  QFile::remove(p("COMMON/l_nn.dat"));
  EXPECT_THROW(GetNextLNN(), FileIoError);
  EXPECT_TRUE(lock.balanced());
}

TEST_F(DocProcsTest, NextGoodsNumberFromTheDatabaseGenerator) {
  globals().FlagSQL = true;
  // The hook adds the requested step to 7000, so an answer of 7001 proves that a step of 1 was
  // asked for.
  sqlHooks().Get_l_nn = [](int32_t step) { return 7000 + step; };
  EXPECT_EQ(GetNextLNN(), 7001);
  sqlHooks().Get_l_nn = nullptr;
  EXPECT_THROW(GetNextLNN(), SqlHookMissing);
}

TEST_F(DocProcsTest, TwoProcessesNeverGetTheSameNumber) {
  setLnn(1000);
  // Four processes take 150 numbers apiece, 600 in all. Starting from 1000 they must cover 1000 to
  // 1599 without a gap and leave 1600 in the file.
  constexpr int kProcs = 4, kEach = 150;
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  std::vector<pid_t> pids;
  for (int i = 0; i < kProcs; ++i) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child leaves through _exit, so neither the test runner nor the fixture's destructors run
    // in it. A normal return would delete the temporary folder while the other processes still use
    // it.
    if (pid == 0) {
      ::close(fds[0]);
      int rc = 0;
      for (int k = 0; k < kEach; ++k) {
        // An exception must not escape into the child's copy of the test runner. It becomes exit
        // code 1, and a failed pipe write becomes 2.
        try {
          const int32_t n = static_cast<int32_t>(GetNextLNN());
          // A 4-byte write is far below PIPE_BUF and therefore atomic, so numbers from different
          // children cannot mix in the pipe.
          if (::write(fds[1], &n, sizeof n) != sizeof n) rc = 2;
        } catch (...) {
          rc = 1;
        }
      }
      ::_exit(rc);
    }
    pids.push_back(pid);
  }
  ::close(fds[1]);
  // A multiset keeps duplicates, so a number given out twice shows up as a difference from the
  // size of the plain set. The read loop ends when the last write end is closed, which is why the
  // parent closes its own before reading.
  std::multiset<int32_t> got;
  int32_t n;
  while (::read(fds[0], &n, sizeof n) == sizeof n) got.insert(n);
  ::close(fds[0]);
  for (pid_t pid : pids) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  ASSERT_EQ(got.size(), size_t(kProcs * kEach));
  EXPECT_EQ(std::set<int32_t>(got.begin(), got.end()).size(), got.size());
  EXPECT_EQ(*got.begin(), 1000);
  EXPECT_EQ(*got.rbegin(), 1000 + kProcs * kEach - 1);
  EXPECT_EQ(lnn(), 1000 + kProcs * kEach);
}

// The chosen step is the lowest level that is not below the price, and the percent is the discount
// from that level. For 85 against 100, 90 and 80 it is step 2, with (90 - 85) / 90 = 5.56 percent.
// A price of 101 is above every level and gives -1.
TEST(DocProcs, PriceLevelOfALine) {
  const struct {
    double price;
    int step;
    double percent;
  } cases[] = {
      {85, 2, 100.0 / 18}, {100, 1, 0}, {101, -1, 0}, {90, 2, 0}, {0, 4, 0}};  // a zero level can equal a zero price
  Prihod_2 line;
  line.setSnac(1, 100);
  line.setSnac(2, 90);
  line.setSnac(3, 80);
  for (const auto& c : cases) {
    line.setCzg(c.price);
    // Starts at -1 so that an expected 0 proves the function wrote the percent, also when no level
    // fits.
    double percent = -1;
    EXPECT_EQ(FindTlPriceStep(line, percent), c.step) << c.price;
    EXPECT_NEAR(percent, c.percent, 1e-6) << c.price;
  }
  // Equal levels go to the lower step. Once setSnac(1) is 0, the 50 in setSnac2(1) is found as
  // step 8, with (50 - 40) / 50 = 20 percent.
  Prihod_2 tie;
  tie.setSnac(1, 50);
  tie.setSnac2(1, 50);
  tie.setCzg(40);
  double percent = 0;
  EXPECT_EQ(FindTlPriceStep(tie, percent), 1);
  tie.setSnac(1, 0);
  EXPECT_EQ(FindTlPriceStep(tie, percent), 8);
  EXPECT_NEAR(percent, 20, 1e-9);
}

TEST(DocProcs, ProfitOfALineInTheBaseCurrency) {
  // Day 5 has a rate of 3 and other days have 0. The sale price is converted at the invoice's own
  // 1.5 and the cost at 2, so the result is 2 * (15 - 10) / 3 = 3.33.
  kursRates().ofDate = [](uint8_t d, uint8_t, uint8_t) { return d == 5 ? 3.0 : 0.0; };
  kursRates().ofDateCode = [](int32_t) { return 2.0; };
  Naklad_1 h;
  h.setD(5);
  h.setM(3);
  h.setG(26);
  h.setKurs(1.5);
  Prihod_2 line;
  line.setKol(2);
  line.setCzg(10);
  line.setCz(5);
  EXPECT_NEAR(ProfitTlKurs(h, line), 2 * (10 * 1.5 - 5 * 2.0) / 3.0, 1e-9);
  // A zero rate for the day would be a divisor, so it raises an error instead of yielding an
  // infinite profit.
  h.setD(6);
  EXPECT_THROW(ProfitTlKurs(h, line), std::domain_error);
  // Removing both rate sources must raise the same error. It also keeps these test rates from
  // reaching later tests, since the hooks are global.
  kursRates() = {};
  EXPECT_THROW(ProfitTlKurs(h, line), std::domain_error);
}

TEST(DocProcs, ClearingTheLinksOfAMoneyOperation) {
  TAccountRec a;
  // The first and the last of the 51 slots are filled, so a loop that stops short at either end is
  // noticed. An empty link is number -1 with sum 0, and the operation's own total is kept.
  a.setDNomAr(0, 12);
  a.setSumAr(50, 3.5);
  a.setSum(9);
  ClearAccDivA(a);
  for (int i = 0; i < 51; ++i) {
    EXPECT_EQ(a.DNomAr(i), -1);
    EXPECT_EQ(a.SumAr(i), 0.0);
  }
  EXPECT_EQ(a.Sum(), 9);
}

namespace {

// bp and ep are the indexes of the invoice's first and last records in the lines file, both
// inclusive. The accepted flag sets F1 and F2 together.
Naklad_1 invoice(int32_t n, int32_t bp, int32_t ep, int32_t org, bool accepted = true) {
  Naklad_1 h;
  h.setN(n);
  h.setBp(bp);
  h.setEp(ep);
  h.setOrg_code(org);
  h.setF1(accepted);
  h.setF2(accepted);
  return h;
}
Prihod_2 line(double kol, double czg, double cz) {
  Prihod_2 l;
  l.setKol(kol);
  l.setCzg(czg);
  l.setCz(cz);
  return l;
}
// Month and year are fixed at March 26, so the tests place a payment inside or outside the period
// by its day alone.
TAccountRec payment(int32_t n, int day, int32_t doc, int32_t client, uint8_t org, double sum) {
  TAccountRec a;
  a.setN(n);
  a.setD(uint8_t(day));
  a.setM(3);
  a.setG(26);
  a.setDNom(doc);
  a.setKodI(client);
  a.setOrg_code(org);
  a.setSum(sum);
  return a;
}

}  // namespace

TEST_F(DocProcsTest, ProfitInAClientsPayments) {
  test::TableKlients klients;
  klients.groups[1001] = 120;
  klients.groups[1002] = 130;
  // Invoice 1: sales 100, cost 75 (share 0.25); invoice 2 sums to 0;
  // invoice 3 not accepted; invoice 4 of organisation 2 (share 0.5).
  writeRecords<Naklad_1>("dat/nz_a.dat",
                         {invoice(1, 0, 2, 1), invoice(2, 3, 4, 1), invoice(3, 5, 6, 1, false), invoice(4, 7, 8, 2)});
  // Invoice 1 owns records 0 to 2: sales 5 * 10 + 5 * 10, cost 5 * 7 + 5 * 8, so its share is (100
  // - 75) / 100. Changing the order or number of these records shifts the ranges of all later
  // invoices.
  writeRecords<Prihod_2>("dat/nt_a.dat", {line(0, 0, 0), line(5, 10, 7), line(5, 10, 8), line(0, 0, 0), line(0, 10, 5),
                                          line(0, 0, 0), line(1, 10, 0), line(0, 0, 0), line(2, 10, 5)});
  writeRecords<TAccountRec>("dat/balans.dat", {payment(1, 10, 1, 1001, 1, 40),   // the first day: counted
                                               payment(2, 20, 1, 1001, 1, 400),  // the day after the period: left out
                                               payment(3, 12, 2, 1001, 1, 50),   // an invoice of no sum: share 0
                                               payment(4, 12, 3, 1001, 1, 50),   // invoice not accepted
                                               payment(-5, 12, 1, 1001, 1, 50),  // deleted operation
                                               payment(6, 12, 1, 1002, 1, 80),   // another group
                                               payment(7, 12, 4, 1001, 2, 10)});
  const TDateTime from = EncodeDateSafe(10, 3, 26), to = EncodeDateSafe(20, 3, 26);
  // A payment earns its sum times its invoice's share. Client 1001 in organisation 1 gets 40 *
  // 0.25 = 10. Group 120 with code 1000 also takes organisation 2, adding 10 * 0.5 = 5. With -1
  // the other group joins in, adding 80 * 0.25 = 20.
  EXPECT_NEAR(KlPaidProfitFile(1001, 1, from, to), 10, 1e-9);
  EXPECT_NEAR(KlPaidProfitFile(120, 1000, from, to), 15, 1e-9);
  EXPECT_NEAR(KlPaidProfitFile(-1, 1000, from, to), 35, 1e-9);
  EXPECT_EQ(lock.lastMode, FlatLockRead);
  // In SQL mode the file version answers 0 although the same files are still there.
  globals().FlagSQL = true;
  EXPECT_EQ(KlPaidProfitFile(-1, 1000, from, to), 0);
  EXPECT_TRUE(lock.balanced());
}

TEST_F(DocProcsTest, MoneyNoticeSaysPrintingIsNotAvailable) {
  ScopedRecordingPresenter box;
  TAccountRec a;
  a.setN(5);
  globals().FileSend = QStringLiteral("notice.bln");
  EXPECT_FALSE(PrintAccountNotice(a));
  ASSERT_EQ(box.rec.journal.size(), 1);
  EXPECT_EQ(box.rec.journal[0].icon, MsgIcon::Information);
}

TEST_F(DocProcsTest, GroupLimitsFileGrowsTo301Records) {
  InitGrLimitDat();
  EXPECT_EQ(test::readFile(p("dat/GrLimit.dat")), QByteArray(301 * 393, '\0'));
  // A short file of 150 records with one marked byte in record 120: growing must append zeros and
  // leave the old bytes alone.
  QByteArray b(150 * 393, '\0');
  b[120 * 393 + 262] = 1;
  test::writeFile(p("dat/GrLimit.dat"), b);
  InitGrLimitDat();
  const QByteArray grown = test::readFile(p("dat/GrLimit.dat"));
  EXPECT_EQ(grown.size(), 301 * 393);
  EXPECT_EQ(grown.left(b.size()), b);
  // A file already longer than 301 records is not cut back.
  test::writeFile(p("dat/GrLimit.dat"), QByteArray(400 * 393, 'x'));
  InitGrLimitDat();
  EXPECT_EQ(test::readFile(p("dat/GrLimit.dat")).size(), 400 * 393);
  QFile::remove(p("dat/GrLimit.dat"));
  // With FlagCD set, a missing file is not created.
  globals().FlagCD = true;
  InitGrLimitDat();
  EXPECT_FALSE(QFile::exists(p("dat/GrLimit.dat")));
  EXPECT_TRUE(lock.balanced());
}

TEST_F(DocProcsTest, GroupBlockFlag) {
  EXPECT_FALSE(GrLimitBlockFlag(150, true));  // no file
  // The flag is byte 262 of the 393-byte record whose index is the group number. Records 0 to 199
  // exist, so group 200 lies just past the end and reads as not blocked. Group 100 answers false
  // even though its byte is set.
  QByteArray b(200 * 393, '\0');
  b[100 * 393 + 262] = 1;
  b[150 * 393 + 262] = 1;
  test::writeFile(p("dat/GrLimit.dat"), b);
  EXPECT_FALSE(GrLimitBlockFlag(100, true));
  EXPECT_TRUE(GrLimitBlockFlag(150, true));
  EXPECT_TRUE(GrLimitBlockFlag(150, false));
  EXPECT_FALSE(GrLimitBlockFlag(151, true));
  EXPECT_FALSE(GrLimitBlockFlag(200, true));
  // When the lock is cancelled the answer is false, even for a group whose flag is set.
  lock.cancel = true;
  EXPECT_FALSE(GrLimitBlockFlag(150, true));
  EXPECT_TRUE(lock.balanced());
}

TEST_F(DocProcsTest, TypicalOperationsConvertedOnce) {
  globals().DirFdir = p("forms");
  QByteArray old;
  for (int i = 1; i <= 2; ++i) {
    QByteArray r(77, '\0');
    rec::setI32(reinterpret_cast<unsigned char*>(r.data()), 0, i);
    rec::setShortStr(reinterpret_cast<unsigned char*>(r.data()), 4, 40, QStringLiteral("Оплата %1").arg(i));
    // Bytes 73 to 76 end the old 77-byte record. The new 105-byte record keeps those 77 bytes
    // unchanged and appends its own fields, of which CodeProv starts at 1 and the others checked
    // here at 0.
    rec::setI32(reinterpret_cast<unsigned char*>(r.data()), 73, 100 + i);
    old += r;
  }
  test::writeFile(p("forms/acctop.top"), old + QByteArray(10, 'x'));  // a torn last record is left out
  ConvertAccTopFile();
  const QByteArray conv = test::readFile(p("forms/atopn.top"));
  ASSERT_EQ(conv.size(), 2 * 105);
  for (int i = 0; i < 2; ++i) {
    TTopRec r;
    std::memcpy(r.data(), conv.constData() + i * 105, 105);
    EXPECT_EQ(QByteArray(conv.constData() + i * 105, 77), old.mid(i * 77, 77));
    EXPECT_EQ(r.Name(), QStringLiteral("Оплата %1").arg(i + 1));
    EXPECT_EQ(r.KodGrPol(), 101 + i);
    EXPECT_EQ(r.CodeOrg(), 0);
    EXPECT_EQ(r.CodeProv(), 1);
    EXPECT_EQ(r.R5(), 0);
  }
  test::writeFile(p("forms/atopn.top"), QByteArray());
  ConvertAccTopFile();  // an existing new file, even empty, stops it
  EXPECT_TRUE(test::readFile(p("forms/atopn.top")).isEmpty());
}

TEST_F(DocProcsTest, MarkupWarningOfASalesLine) {
  Naklad_1 h;
  h.setN(512);
  h.setH(-3);
  h.setKod(1044);
  h.setD(5);
  h.setM(3);
  h.setG(24);
  h.setOper(7);
  Prihod_2 l;
  l.setNn(1234);
  // One hundred letters are more than the warning's name field holds, so the record must come back
  // with the first 80.
  l.setName(QString(100, QChar(0x0416)));
  l.setKol(2.5);
  // Opened for appending, so the two calls must leave two whole records one after the other.
  QFile f(p("COMMON/fwarn.dat"));
  ASSERT_TRUE(f.open(QIODevice::Append));
  InsertWarnProc(h, l, 3.5, f);
  InsertWarnProc(h, l, 4, f);
  f.close();
  const QByteArray b = test::readFile(p("COMMON/fwarn.dat"));
  ASSERT_EQ(b.size(), 2 * TWarn::kSize);
  TWarn w;
  std::memcpy(w.data(), b.constData(), TWarn::kSize);
  EXPECT_EQ(w.DocType(), 2);
  EXPECT_EQ(w.DocNom(), 512);
  EXPECT_EQ(w.SdKod(), -3);
  EXPECT_EQ(w.PlKod(), 1044);
  EXPECT_EQ(w.DocDate(), EncodeDateSafe(5, 3, 24));
  EXPECT_EQ(w.OperCode(), 7);
  EXPECT_EQ(w.WarnType(), 1);
  EXPECT_EQ(w.NN(), 1234);
  EXPECT_EQ(w.Name(), QString(80, QChar(0x0416)));
  EXPECT_DOUBLE_EQ(w.Kol(), 2.5);
  EXPECT_DOUBLE_EQ(w.Proc(), 3.5);

  globals().FlagSQL = true;
  QList<int32_t> sent;
  sqlHooks().InsertWarn = [&](const TWarn& r) { sent << r.DocNom(); };
  InsertWarnProc(h, l, 1, f);  // the file is not touched in SQL mode
  EXPECT_EQ(sent, QList<int32_t>{512});
  // The hook captures the local list by reference, so it must be removed before the list goes out
  // of scope.
  sqlHooks().InsertWarn = nullptr;
}

// A group's profit asks each client's group once a run: two hundred more
// payments of a client of another group take no look-up more.
TEST_F(DocProcsTest, ProfitAsksAClientsGroupOnceARun) {
  test::TableKlients klients;
  klients.groups[1001] = 120;
  klients.groups[1002] = 130;
  writeRecords<Naklad_1>("dat/nz_a.dat", {invoice(1, 0, 2, 1)});
  writeRecords<Prihod_2>("dat/nt_a.dat", {line(0, 0, 0), line(5, 10, 7), line(5, 10, 8)});
  std::vector<TAccountRec> money = {payment(1, 12, 1, 1001, 1, 40), payment(2, 12, 1, 1002, 1, 80)};
  const TDateTime from = EncodeDateSafe(10, 3, 26), to = EncodeDateSafe(20, 3, 26);
  struct Case {
    const char* report;
    std::function<QString()> run;
  };
  // The run rewrites the payments file from the captured vector, so payments added between runs
  // reach the next one.
  const Case cases[] = {{"paid profit of a group", [&] {
                           writeRecords<TAccountRec>("dat/balans.dat", money);
                           return QString::number(KlPaidProfitFile(120, 1000, from, to));
                         }}};
  test::expectAskedOnceARun(cases, [&] {
    for (int i = 0; i < 200; ++i) money.push_back(payment(3 + i, 12, 1, 1002, 1, 1));
  });
  // Payments of client 1002 belong to group 130, so however many there are, group 120 still earns
  // 40 * 0.25 = 10.
  EXPECT_EQ(cases[0].run(), QStringLiteral("10"));
}
