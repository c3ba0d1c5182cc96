// The sales-agent monitor rows and the self-saving journal and purchase-step
// items: ratios at a zero divisor, the name parts, the no-GPS days, saving
// and loading at the record's own position, and appends from two processes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/StoreFixture.h"
#include "RowsTestUtil.h"
#include "model/reports/sales/ElemMonTP.h"
#include "model/journals/ElemWorkTA.h"
#include "store/lock/FlatLockBackend.h"
#include "store/lock/FlatLockWait.h"
#include "store/TypedFile.h"

using namespace lmw;

// Each case below starts from r0, and the new row begins with KWork and DayWorkCount at 1. So
// PredProc and DayPlan have a usable factor and day count until a case sets them to 0.
TEST(AgentRows, NewMonitorRowAndItsRatios) {
  const auto r0 = TElemMonTP::CreateNew(QStringLiteral("Юг Опт Иванов Пётр"), QStringLiteral("tp07"));
  EXPECT_EQ(r0.KWork, 1.0);
  EXPECT_EQ(r0.DayWorkCount, 1);
  EXPECT_EQ(r0.DirTP, QStringLiteral("tp07"));
  EXPECT_TRUE(r0.InfoGPS.isEmpty());
  struct Case {
    const char* what;
    // A pointer to member lets one table hold different ratio methods. The loop calls the chosen
    // one on its own row with (r.*k.f)().
    double (TElemMonTP::*f)() const;
    std::function<void(TElemMonTP&)> set;
    double want;
  };
  // Percentages are part * 100 / whole, with 0 for a missing whole; a plan of 1e-13 already counts
  // as none. PredProc scales the plan first: 300 / (1200 * 0.5) is 50 percent. OldDolgProc
  // measures growth: (150 - 100) / 100 is 50 percent. GetBalans rounds the sum per weight to a
  // whole number and takes off 130: 1000 / 4 = 250 gives 120, 525 / 2 = 262.5 rounds to 262 and
  // gives 132, 527 / 2 = 263.5 rounds to 264 and gives 134. Without weight the result is 0, not
  // -130.
  const std::vector<Case> cases = {
      {"WorkProc", &TElemMonTP::WorkProc, [](TElemMonTP& r) { r.ZCount = 3, r.PathCount = 4; }, 75},
      {"WorkProc no routes", &TElemMonTP::WorkProc, [](TElemMonTP& r) { r.ZCount = 3; }, 0},
      {"WorkProc large count", &TElemMonTP::WorkProc, [](TElemMonTP& r) { r.ZCount = 30000000, r.PathCount = 1; },
       3e9},  // no wrap past 32 bits
      {"WorkProcKl", &TElemMonTP::WorkProcKl, [](TElemMonTP& r) { r.ZCount = 1, r.KlCount = 8; }, 12.5},
      {"WorkProcKl no clients", &TElemMonTP::WorkProcKl, [](TElemMonTP& r) { r.ZCount = 1; }, 0},
      {"PlanProc", &TElemMonTP::PlanProc, [](TElemMonTP& r) { r.FactSum = 300, r.PlanSum = 1200; }, 25},
      {"PlanProc no plan", &TElemMonTP::PlanProc, [](TElemMonTP& r) { r.FactSum = 300, r.PlanSum = 1e-13; }, 0},
      {"PlanProcDelta", &TElemMonTP::PlanProcDelta, [](TElemMonTP& r) { r.FactDelta = 50, r.PlanDelta = 200; }, 25},
      {"PlanProcDelta no plan", &TElemMonTP::PlanProcDelta, [](TElemMonTP& r) { r.FactDelta = 50; }, 0},
      {"PredProc", &TElemMonTP::PredProc, [](TElemMonTP& r) { r.FactSum = 300, r.PlanSum = 1200, r.KWork = 0.5; }, 50},
      {"PredProc no plan", &TElemMonTP::PredProc, [](TElemMonTP& r) { r.FactSum = 300; }, 0},
      {"PredProc factor 0", &TElemMonTP::PredProc, [](TElemMonTP& r) { r.FactSum = 300, r.PlanSum = 9, r.KWork = 0; },
       0},
      {"PredProcDelta", &TElemMonTP::PredProcDelta,
       [](TElemMonTP& r) { r.FactDelta = 30, r.PlanDelta = 200, r.KWork = 0.6; }, 25},
      {"DolgProc", &TElemMonTP::DolgProc, [](TElemMonTP& r) { r.OldDolg = 60, r.PlanSum = 1200; }, 5},
      {"DolgProc no plan", &TElemMonTP::DolgProc, [](TElemMonTP& r) { r.OldDolg = 60; }, 0},
      {"DolgProc1", &TElemMonTP::DolgProc1, [](TElemMonTP& r) { r.OldDolg1 = 120, r.PlanSum = 1200; }, 10},
      {"DayPlan one day", &TElemMonTP::DayPlan, [](TElemMonTP& r) { r.PlanSum = 1200; }, 1200},
      {"DayPlan", &TElemMonTP::DayPlan, [](TElemMonTP& r) { r.PlanSum = 1200, r.DayWorkCount = 24; }, 50},
      {"DayPlan no days", &TElemMonTP::DayPlan, [](TElemMonTP& r) { r.PlanSum = 1200, r.DayWorkCount = 0; }, 0},
      {"DayPlanProc", &TElemMonTP::DayPlanProc,
       [](TElemMonTP& r) { r.PlanSum = 1200, r.DayWorkCount = 24, r.DayFactSum = 40; }, 80},
      {"DayPlanProc no plan", &TElemMonTP::DayPlanProc, [](TElemMonTP& r) { r.DayFactSum = 40; }, 0},
      {"OldDolgProc", &TElemMonTP::OldDolgProc, [](TElemMonTP& r) { r.OldDolg = 150, r.OldDolg1 = 100; }, 50},
      {"OldDolgProc none before", &TElemMonTP::OldDolgProc, [](TElemMonTP& r) { r.OldDolg = 150; }, 0},
      {"GetBalans", &TElemMonTP::GetBalans, [](TElemMonTP& r) { r.FactSum = 1000, r.ItGrav = 4; }, 120},
      {"GetBalans half to even", &TElemMonTP::GetBalans, [](TElemMonTP& r) { r.FactSum = 525, r.ItGrav = 2; }, 132},
      {"GetBalans odd half", &TElemMonTP::GetBalans, [](TElemMonTP& r) { r.FactSum = 527, r.ItGrav = 2; }, 134},
      {"GetBalans no weight", &TElemMonTP::GetBalans, [](TElemMonTP& r) { r.FactSum = 525; }, 0},
      {"GetDayBalans", &TElemMonTP::GetDayBalans, [](TElemMonTP& r) { r.DayFactSum = 261, r.DayItGrav = 2; }, 0},
      {"GetDayBalans no weight", &TElemMonTP::GetDayBalans, [](TElemMonTP& r) { r.DayFactSum = 261; }, 0},
  };
  for (const Case& k : cases) {
    // A copy per case keeps the fields set by one case out of the next, so a "no plan" case really
    // has no plan.
    TElemMonTP r = r0;
    k.set(r);
    EXPECT_DOUBLE_EQ((r.*k.f)(), k.want) << k.what;
  }
}

TEST(AgentRows, TeamAndPersonFromTheName) {
  struct Case {
    const char* name;
    const char* team;
    const char* person;
  };
  // The first two words are the team and the next two the person; a fifth word is dropped and
  // absent words give empty text. Splitting happens at each single blank, so "w1  w3 w4" becomes
  // w1, an empty word, w3 and w4. The team is then "w1 " with its trailing blank, and the person
  // is still "w3 w4".
  for (const Case& k : std::vector<Case>{{"w1 w2 w3 w4 w5", "w1 w2", "w3 w4"},
                                         {"w1 w2 w3", "w1 w2", "w3"},
                                         {"w1 w2 w3 w4", "w1 w2", "w3 w4"},
                                         {"w1", "w1", ""},
                                         {"w1 w2", "w1 w2", ""},
                                         {"", "", ""},
                                         {"w1  w3 w4", "w1 ", "w3 w4"}}) {  // two blanks: an empty word
    const auto r = TElemMonTP::CreateNew(QString::fromUtf8(k.name), {});
    EXPECT_EQ(r.GetTeam(), QString::fromUtf8(k.team)) << k.name;
    EXPECT_EQ(r.GetName(), QString::fromUtf8(k.person)) << k.name;
  }
}

TEST(AgentRows, DaysWithVisitsButNoGps) {
  auto r = TElemMonTP::CreateNew(QStringLiteral("a b c"), QStringLiteral("d"));
  r.VisitsByDay[1] = 3;
  // Day 2 has as many visits as day 1 but one GPS point, and a single point is enough to clear the
  // mark.
  r.VisitsByDay[2] = 3, r.GpsByDay[2] = 1;
  r.GpsByDay[3] = 5;
  // Day 31 is the last index, so the count of 2 below (days 1 and 31) also shows that the counting
  // loop reaches the end of the month.
  r.VisitsByDay[31] = 1;
  EXPECT_EQ(NoGPSDaySt(r, 1), QStringLiteral("Нет"));
  EXPECT_EQ(NoGPSDaySt(r, 2), QString());
  EXPECT_EQ(NoGPSDaySt(r, 3), QString());
  EXPECT_EQ(NoGPSDaySt(r, 4), QString());  // no points and no visits
  EXPECT_EQ(NoGPSDayCount(r), 2);
  // The day is a 1-based index with a checked upper bound: 32 throws instead of reading past the
  // array.
  EXPECT_THROW(NoGPSDaySt(r, 32), std::out_of_range);
}

TEST(AgentRows, VisitsWithTheClientsCard) {
  test::CardKlients kl;
  Pk& c = kl.add(1001, QStringLiteral("  ИП Ёжиков  "));
  // The card is changed through the reference that add() returned, so the directory holds these
  // values before the visits are created. The blanks around name and address are there to show
  // that the visit receives them trimmed.
  c.setAdress(QStringLiteral(" Тверь "));
  c.setGrKod(150);
  // The short Create fills the record alone: client 1001 is in the directory, yet name and group
  // stay empty because this path does no lookup.
  const auto plain = TElemWorkTP::Create(1001, 46000.5, 2);
  EXPECT_EQ(plain.Rec.CodeKl, 1001);
  EXPECT_EQ(plain.Rec.Status, 2);
  EXPECT_TRUE(plain.Rec.DirName.isEmpty() && plain.NameKl.isEmpty());
  EXPECT_EQ(plain.GrKl, 0);
  const auto w = TElemWorkTP::CreateWithNameAndSum(1001, 46000.5, 3, QStringLiteral("tp07"), 46000.6,
                                                   QStringLiteral("заметка"), 1, 2, 3, 4, 10);
  EXPECT_EQ(w.NameKl, QStringLiteral("ИП Ёжиков"));
  EXPECT_EQ(w.AdresKl, QStringLiteral("Тверь"));
  EXPECT_EQ(w.GrKl, 150);
  EXPECT_EQ(w.Rec.DirName, QStringLiteral("tp07"));
  EXPECT_EQ(w.Rec.Dat, 46000.5);
  EXPECT_EQ(w.DatGPS, 46000.6);
  EXPECT_EQ(w.Info, QStringLiteral("заметка"));
  // The four parts and the total are separate arguments, 1 + 2 + 3 + 4 = 10, so a total stored in
  // place of a part would break the equality.
  EXPECT_EQ(w.SumSale1 + w.SumSale2 + w.SumSale3 + w.SumSale4, w.SumSaleItog);
  // A client code that the directory lacks is no error: the visit is made with an empty name and
  // group 0.
  const auto unknown = TElemWorkTP::CreateWithName(5555, 1, 0, {}, 0, {});
  EXPECT_TRUE(unknown.NameKl.isEmpty());
  EXPECT_EQ(unknown.GrKl, 0);
}

namespace {

// Appends n journal lines of client `code` with distinct marks.
void appendLines(int code, int n) {
  for (int i = 0; i < n; ++i) {
    auto e = TElemWorkTA::Create(code, {});
    // DayOfW serves here as the serial number of the line, which lets a reader work out what the
    // rest of the record must contain.
    e.Rec.setDayOfW(i);
    for (int m = 1; m <= 12; ++m)
      for (int d = 1; d <= 31; ++d) e.Rec.setWorkTA(m, d, code * 1000 + i);
    // A newly created item has Ind -1, so every save in this loop is an append.
    e.SaveToFile();
  }
}

TRecWorkTA stored(qint64 n) {
  // The record is read through a file object of its own, so the checks see what reached the disk
  // and not what the saved item still holds in memory.
  TypedFile<TRecWorkTA> f(fileTable().workta);
  f.open();
  return f.read(n);
}

// Retries until the lock is free; the other process holds it only briefly.
class SpinWait : public FlatLockWaitUi {
 public:
  // The loop has no time limit: it ends when tick() reports success, so this wait never returns
  // false.
  bool wait(FlatLockWait& w) override {
    w.start();
    for (;;)
      if (w.tick()) return true;
  }
};

}  // namespace

TEST(AgentRows, JournalLinesSaveAtTheirPlaceOrAppend) {
  test::StoreFolder folder;
  test::CardKlients kl;
  kl.add(1001, QStringLiteral("Клиент"));
  // The tests start from an existing file of zero length, which makes the place of each appended
  // record predictable: the ten lines of client 7 take 0 to 9.
  test::writeFile(fileTable().workta.path, {});
  appendLines(7, 10);
  auto fresh = TElemWorkTA::Create(1001, QStringLiteral("Клиент"));
  EXPECT_EQ(fresh.Rec.Ind(), -1);
  EXPECT_EQ(fresh.Rec.DayOfW(), 0);
  for (int m = 1; m <= 12; ++m)
    for (int d = 1; d <= 31; ++d) ASSERT_EQ(fresh.Rec.WorkTA(m, d), 0);
  fresh.SaveToFile();
  EXPECT_EQ(fresh.Rec.Ind(), 10);  // appended, and carries its place
  EXPECT_EQ(stored(10).Ind(), 10);
  auto far = TElemWorkTA::Create(1001, {});
  // Place 25 lies beyond the 11 records present. The save then appends at 11 and corrects Ind, so
  // the file gets no gap of unwritten records.
  far.Rec.setInd(25);
  far.SaveToFile();
  EXPECT_EQ(far.Rec.Ind(), 11);
  // An existing place is rewritten in place.
  auto again = TElemWorkTA::Create(stored(3));
  EXPECT_EQ(again.NameKl, QString());  // client 7 is not in the directory
  again.Rec.setDayOfW(6);
  again.SaveToFile();
  EXPECT_EQ(stored(3).DayOfW(), 6);
  // The record size is part of the file format: with another size, every record after the first
  // would be looked for at the wrong offset.
  EXPECT_EQ(TypedFile<TRecWorkTA>(fileTable().workta).file().recordSize(), 1500);
  // Loading: an item outside the file stays as it is.
  for (int32_t ind : {-1, 12, 40}) {
    // The three places are a negative one, the first one past the end (the file holds 0 to 11) and
    // one far beyond. The value 99 marks the item, so a load that cleared or replaced the record
    // would change the hex text.
    auto e = TElemWorkTA::Create(1001, {});
    e.Rec.setInd(ind);
    e.Rec.setDayOfW(99);
    const QString before = test::hexOf(e.Rec);
    e.LoadOfFile();
    EXPECT_EQ(test::hexOf(e.Rec), before) << ind;
  }
  auto e = TElemWorkTA::Create(1001, {});
  e.Rec.setInd(11);
  e.LoadOfFile();
  EXPECT_EQ(e.Rec.CodeKl(), 1001);
  EXPECT_EQ(TElemWorkTA::Create(e.Rec).NameKl, QStringLiteral("Клиент"));
}

TEST(AgentRows, PurchaseStepsSaveAndLoad) {
  test::StoreFolder folder;
  test::writeFile(fileTable().prstep.path, {});
  auto s = TElemPrStep::Create(1002, QStringLiteral("Поставщик"));
  EXPECT_EQ(s.Rec.Ind(), -1);
  EXPECT_FALSE(s.Rec.FlagDel() || s.Rec.FlagPlan() || s.Rec.FlagPr() || s.Rec.FlagClose());
  EXPECT_EQ(s.Rec.DatPlan() + s.Rec.DatStep4() + s.Rec.R0(), 0);
  EXPECT_TRUE(s.HistInfo.isEmpty());
  s.Rec.setPrim(QStringLiteral("первый"));
  s.SaveToFile();
  auto t = TElemPrStep::Create(1002, {});
  // The two notes differ so that the load further down can tell which of the two places was read.
  t.Rec.setPrim(QStringLiteral("второй"));
  t.SaveToFile();
  EXPECT_EQ(s.Rec.Ind(), 0);
  EXPECT_EQ(t.Rec.Ind(), 1);
  auto back = TElemPrStep::Create(1002, {});
  // Ind is the key for loading: it must be set first, and LoadOfFile then replaces the record with
  // the one stored at that place.
  back.Rec.setInd(0);
  back.LoadOfFile();
  EXPECT_EQ(back.Rec.Prim(), QStringLiteral("первый"));
  EXPECT_EQ(back.Rec.Ind(), 0);
}

// Two workstations append at the same time under the store's write lock:
// each record lands whole at a place of its own that it carries in Ind.
TEST(AgentRows, AppendsFromTwoProcessesLeaveEveryRecordWhole) {
  test::StoreFolder folder;
  // The store takes its write lock only in network mode; without this flag the two processes would
  // append unguarded.
  globals().FlagNetWork = true;
  test::writeFile(fileTable().workta.path, {});
  constexpr int kEach = 150;
  std::vector<pid_t> kids;
  for (int code : {1, 2}) {
    // Both children are started before the parent waits for either, so that their appends can
    // overlap.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int rc = 0;
      // An exception must not leave the child, where it would unwind into a second copy of the
      // test runner. It becomes exit code 1, and _exit ends the child without running the parent's
      // cleanup, such as the destructor of the shared folder.
      try {
        SpinWait wait;
        // Each child makes its own lock after the fork. The wait object is declared before the
        // lock that points to it, so it outlives the lock, and the backend is unset while the lock
        // still exists.
        FlatStoreFileLock lock;
        lock.setWaitUi(&wait);
        setFlatStoreLockBackend(&lock);
        appendLines(code, kEach);
        setFlatStoreLockBackend(nullptr);
      } catch (...) {
        rc = 1;
      }
      ::_exit(rc);
    }
    kids.push_back(pid);
  }
  for (pid_t pid : kids) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  TypedFile<TRecWorkTA> f(fileTable().workta);
  f.open();
  ASSERT_EQ(f.count(), 2 * kEach);
  std::map<int, std::set<int>> seen;
  for (qint64 n = 0; n < f.count(); ++n) {
    const TRecWorkTA r = f.read(n);
    // The place a record carries must equal the place where it lies; two writers that took the
    // same end of file would break this or lose a record.
    EXPECT_EQ(r.Ind(), n);
    const int code = r.CodeKl();
    ASSERT_TRUE(code == 1 || code == 2) << n;
    for (int m = 1; m <= 12; ++m)
      for (int d = 1; d <= 31; ++d) ASSERT_EQ(r.WorkTA(m, d), code * 1000 + r.DayOfW()) << n;
    // insert() reports false for a serial number already seen. With 300 records, no repeats and
    // 150 numbers per client, no line can be lost either.
    EXPECT_TRUE(seen[code].insert(r.DayOfW()).second) << "line written twice";
  }
  EXPECT_EQ(seen[1].size(), size_t(kEach));
  EXPECT_EQ(seen[2].size(), size_t(kEach));
}
