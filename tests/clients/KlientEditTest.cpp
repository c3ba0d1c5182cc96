#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "ClientsFixture.h"
#include "base/text/CodePage.h"
#include "clients/KlientEdit.h"
#include "clients/KlientTerms.h"
#include "store/lock/FlatStoreLock.h"
#include "store/lock/FlatLockBackend.h"
#include "store/lock/FlatLockWait.h"
#include "store/TypedFile.h"

using namespace lmw;

namespace {

class KlientEditFile : public KlientDirFile {};

// A workstation that retries the busy lock until the other lets it go (for
// at most 20 seconds), giving the processor away between tries instead of
// sleeping.
struct PatientWaiter : FlatLockWaitUi {
  bool wait(FlatLockWait& w) override {
    w.start();
    for (QDeadlineTimer d(20000); !d.hasExpired();) {
      if (w.tick()) return true;
      std::this_thread::yield();
    }
    return false;
  }
};

std::vector<Pk> allCards() {
  TypedFile<Pk> f(fileTable().klient);
  f.open();
  return f.readMany(0, f.count());
}

}  // namespace

TEST_F(KlientEditFile, AFreedGroupSlotGoesToTheNextNewGroup) {
  Pk g;
  ASSERT_EQ(AddKlRecord(3, -1, 2, g), KlAddResult::Added);
  EXPECT_EQ(g.kod(), 102);  // the lowest free slot
  EXPECT_TRUE(dir.FlagWriteGr);
  EXPECT_EQ(dir.NameKS(102), "");  // the new group is there, still nameless
  EXPECT_TRUE(DeleteKlRecord(3, 102));
  ASSERT_EQ(AddKlRecord(3, -1, 2, g), KlAddResult::Added);
  EXPECT_EQ(g.kod(), 102);
  EXPECT_EQ(AddKlRecord(3, -1, kMaxKlGroups, g), KlAddResult::TooManyGroups);
  EXPECT_FALSE(DeleteKlRecord(3, 101));  // it has a client
  EXPECT_EQ(dir.NameKS(101), "Оптовики");
}

TEST_F(KlientEditFile, NewClientsAndOrganisationsGetCodesOfTheirRange) {
  Pk c;
  EXPECT_EQ(AddKlRecord(2, -1, 0, c), KlAddResult::Nothing);  // all clients shown: no group to add to
  ASSERT_EQ(AddKlRecord(2, 105, 0, c), KlAddResult::Added);
  EXPECT_EQ(c.kod(), 1004);
  EXPECT_EQ(c.GrKod(), 105);
  EXPECT_EQ(dir.GrupKl(1004), 105);
  Pk o;
  ASSERT_EQ(AddKlRecord(4, -1, 0, o), KlAddResult::Added);
  EXPECT_EQ(o.kod(), 103);
  // A short clients file is filled up with free cards first.
  TypedFile<Pk> f(fileTable().klient);
  f.open();
  f.file().truncate(500);
  f.close();
  ASSERT_EQ(AddKlRecord(2, 105, 0, c), KlAddResult::Added);
  EXPECT_EQ(c.kod(), 1001);
  EXPECT_EQ(allCards()[700].kod(), -1);
}

TEST_F(KlientEditFile, SavingChangesOnlyTheEditedFields) {
  const std::vector<Pk> before = allCards();
  Pk card = dir.AttrKS(1002);
  card.setPSale(2.5);
  card.setTelefon(QStringLiteral("8-900"));
  ASSERT_TRUE(SaveKlRecord(5, card));
  const std::vector<Pk> after = allCards();
  ASSERT_EQ(after.size(), before.size());
  Pk expect = before[1002];
  expect.setPSale(2.5);
  expect.setTelefon(QStringLiteral("8-900"));
  for (size_t i = 0; i < after.size(); ++i)
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(after[i].data()), Pk::kSize),
              QByteArray(reinterpret_cast<const char*>((i == 1002 ? expect : before[i]).data()), Pk::kSize))
        << i;
  EXPECT_EQ(dir.PSaleKl(1002), 2.5);  // the stale buffer reloads
}

TEST_F(KlientEditFile, TwoProcessesAddingClientsGetDistinctCodes) {
  globals().FlagNetWork = true;  // the store lock is taken
  constexpr int kEach = 15;
  pid_t kids[2];
  for (pid_t& k : kids) {
    k = fork();
    ASSERT_GE(k, 0);
    if (k == 0) {
      // The child waits for the lock in real time, with a lock handle of its own.
      sys::setClock(nullptr);
      sys::setSleeper(&sys::systemSleeper());
      static PatientWaiter waiter;
      setDefaultFlatLockWaitUi(&waiter);
      AssignFileNames();
      int ok = 0;
      try {
        for (int i = 0; i < kEach; ++i) {
          Pk c;
          if (AddKlRecord(2, 101, 0, c) == KlAddResult::Added) ++ok;
        }
      } catch (...) {
        _exit(2);
      }
      _exit(ok == kEach ? 0 : 1);
    }
  }
  for (pid_t k : kids) {
    int st = 0;
    waitpid(k, &st, 0);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
  }
  const std::vector<Pk> cards = allCards();
  ASSERT_EQ(cards.size(), 1004u + 2 * kEach);
  std::set<int> codes;
  for (size_t i = 1001; i < cards.size(); ++i) {
    EXPECT_EQ(cards[i].kod(), int(i));
    codes.insert(cards[i].kod());
  }
  EXPECT_EQ(codes.size(), 3u + 2 * kEach);
  // The other processes' clients show at the next refresh by file time.
  dir.ClearReadFlags();
  EXPECT_EQ(dir.StGBufKl.Count(), 3);
  EXPECT_EQ(dir.NameKS(1033), "");  // network mode: the lookup refreshes
  EXPECT_EQ(dir.StGBufKl.Count(), 3 + 2 * kEach);
}

TEST_F(KlientEditFile, TextImportKeepsWhatItWroteBeforeABadLine) {
  const QString dirPath = folder.tmp.path();
  test::writeFile(dirPath + "/kl.ini", cp::toCp1251(QStringLiteral("[name]\r\nPos=1\r\nLength=10\r\n[inn]\r\nPos=12\r\n"
                                                                   "Length=4\r\n[GrKod]\r\nPos=11\r\nLength=1\r\n"
                                                                   "[bank]\r\nDef=Сбер\r\n")));
  test::writeFile(dirPath + "/kl.txt", cp::toCp1251(QStringLiteral("ПЕТРОВ    37702\r\nКОЗЛОВ    2\r\nБАДОВ     x\r\n")));
  EXPECT_THROW(LoadKlFromFile(dirPath + "/kl.txt"), std::invalid_argument);
  EXPECT_TRUE(dir.FlagWriteKl);  // the two clients written show at once
  EXPECT_EQ(dir.NameKS(1004), "ПЕТРОВ    ");
  EXPECT_EQ(dir.GrupKl(1004), 102);  // group 3 becomes 102
  EXPECT_EQ(dir.InfoKS(1004, QStringLiteral("ИНН"), 1), "7702");
  EXPECT_EQ(dir.GrupKl(1005), 101);
  EXPECT_EQ(dir.InfoKS(1005, QStringLiteral("ИНН"), 1), "");  // the line ends before it
  EXPECT_EQ(dir.InfoKS(1005, QStringLiteral("БАНК"), 1), "Сбер");
  EXPECT_EQ(dir.NameKS(1006), "Все");
  test::writeFile(dirPath + "/kl.ini", "[name]\r\nPos=1\r\nLength=10\r\n");
  EXPECT_EQ(LoadKlFromFile(dirPath + "/kl.txt").size(), 3u);
  EXPECT_EQ(dir.GrupKl(1008), 101);  // no group in the layout
}

TEST_F(KlientEditFile, AReaderWaitingOnTheLockReadsTheShortenedClientList) {
  globals().FlagNetWork = true;  // the store lock is taken
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  const pid_t kid = fork();
  ASSERT_GE(kid, 0);
  if (kid == 0) {
    sys::setClock(nullptr);
    sys::setSleeper(&sys::systemSleeper());
    static PatientWaiter waiter;
    setDefaultFlatLockWaitUi(&waiter);
    AssignFileNames();
    char c = 0;
    if (read(go[0], &c, 1) != 1) _exit(3);  // the other holds the write lock now
    try {
      FlatStoreLocker lock(FlatLockRead);
      _exit(allCards().size() == 1001 ? 0 : 1);
    } catch (...) {
      _exit(2);
    }
  }
  {
    FlatStoreLocker lock(FlatLockWrite);
    ASSERT_EQ(write(go[1], "x", 1), 1);
    EXPECT_TRUE(DeleteClientList());
  }
  int st = 0;
  waitpid(kid, &st, 0);
  EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << WEXITSTATUS(st);
  EXPECT_EQ(allCards().size(), 1001u);
  close(go[0]);
  close(go[1]);
}
