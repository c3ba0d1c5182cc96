/*
 * Runs the start-up order on a manual clock, with recording factories in place of the program's
 * windows. RunProgram picks a splash by day and first argument, waits for its timer, creates the
 * start-up objects through the global window registry, calls the main form hook and then the loop
 * hook, whose result becomes the exit code. Tests that change the registry save it first and
 * restore it afterwards. The last tests cover the schedulers that this waiting rests on.
 */
#include "shell/start/StartUp.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QObject>
#include <stdexcept>

#include "shell/ShellFixture.h"
#include "shell/WindowRegistry.h"
#include "shell/ui/start/FormTitul.h"
#include "store/lock/FlatLockBackend.h"

using namespace lmw;
using namespace lmw::shell;

TEST(StartUp, SplashByDayAndFirstArgument) {
  // The dates stand at the edges of the holiday span: 22 December and 11 January get the ordinary
  // splash, 23 December and 10 January a holiday one. Within the span the class still depends on
  // the day. The argument cases show that not_tit counts only as the first argument, whole and in
  // lower case.
  struct Case {
    QDate day;
    QStringList args;
    const char* splash;
  } cases[] = {
      {{2026, 12, 22}, {}, "TFormTitul2009"},
      {{2026, 12, 23}, {}, "TFormTitulNG1"},
      {{2026, 12, 24}, {}, "TFormTitulNG"},
      {{2027, 1, 10}, {}, "TFormTitulNG"},
      {{2027, 1, 1}, {}, "TFormTitulNG1"},
      {{2027, 1, 11}, {}, "TFormTitul2009"},
      {{2026, 5, 12}, {"not_tit"}, ""},
      {{2026, 12, 23}, {"not_tit", "CD"}, ""},
      {{2026, 5, 12}, {"NOT_TIT"}, "TFormTitul2009"},
      {{2026, 5, 12}, {"CD", "not_tit"}, "TFormTitul2009"},
      {{2026, 5, 12}, {"not_tit2"}, "TFormTitul2009"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SplashClass(c.args, c.day), QString::fromLatin1(c.splash)) << c.day.toString().toStdString();
}

TEST(StartUp, TwentyTwoObjectsInTheirOrder) {
  const auto& list = StartUpObjects();
  // Stops the test here on a wrong count, as the checks below index up to 21.
  ASSERT_EQ(list.size(), 22u);
  EXPECT_STREQ(list[0].className, "TFormDuma3");
  EXPECT_STREQ(list[2].className, "TMainF");
  EXPECT_STREQ(list[3].className, "TFormKlient");
  EXPECT_STREQ(list[21].className, "TDataModVitr");
}

namespace {
// A registry standing in for the program's: records when each class was made.
struct Recorder {
  // made and atMs grow together: entry i of atMs is the manual clock's time when class i of made
  // was created.
  QStringList made;
  QList<qint64> atMs;
};

// Registers the 22 start-up classes and the two created after them, except those in skip. A
// skipped class is merely not added, not removed, so the caller must choose one that the registry
// does not hold already.
void registerAll(Recorder& rec, test::ShellTime& t, const QStringList& skip) {
  WindowRegistry& r = windowRegistry();
  QStringList names;
  for (const StartUpObject& o : StartUpObjects()) names << QString::fromLatin1(o.className);
  names << "TFormTopProt" << "TFormPW";
  for (const QString& n : names) {
    if (skip.contains(n)) continue;
    // The factory keeps references to rec and t but its own copy of the name. The registry must
    // therefore be restored before those two go out of scope.
    r.add(n, 0, [&rec, &t, n](QObject*, const QVariantList&) -> QObject* {
      rec.made << n;
      rec.atMs << t.sched.elapsedMs();
      auto* o = new QObject;
      o->setObjectName(n);
      return o;
    });
  }
}
}  // namespace

TEST(StartUp, SplashHeldForItsTimerThenObjectsInOrderAndUnregisteredSkipped) {
  // 23 December selects TFormTitulNG1, the class name that the hooks below look up.
  test::ShellTime t(QDateTime(QDate(2026, 12, 23), QTime(9, 0)));
  WindowRegistry saved = windowRegistry();
  Recorder rec;
  registerAll(rec, t, {"TFormKlient", "TFormMercuryHub"});
  QString mainSeen = "-";  // the objects are freed when RunProgram returns
  bool splashUpAtMain = false;
  StartUpHooks hooks;
  hooks.mainFormCreate = [&](QObject* m) {
    mainSeen = m ? m->objectName() : QString();
    splashUpAtMain = windowRegistry().current("TFormTitulNG1") != nullptr;
  };
  hooks.runLoop = [&] {
    EXPECT_EQ(windowRegistry().current("TFormTitulNG1"), nullptr);  // freed before the loop
    // An unusual value, so that the exit code can only have come from the loop.
    return 7;
  };
  const StartUpResult res = RunProgram({}, hooks);
  // Restored before the checks, since a failed ASSERT returns at once and would leave the
  // recording factories in the global registry.
  windowRegistry() = saved;

  EXPECT_EQ(res.exitCode, 7);
  EXPECT_EQ(res.splashClass, "TFormTitulNG1");
  // 22 objects and 2 later windows, less the 2 skipped.
  ASSERT_EQ(rec.made.size(), 22);
  EXPECT_EQ(rec.made.first(), "TFormDuma3");
  EXPECT_EQ(rec.made[2], "TMainF");
  EXPECT_EQ(rec.made[3], "TFormPrint");  // the skipped directory leaves no gap
  EXPECT_EQ(rec.made.last(), "TFormPW");
  EXPECT_EQ(rec.atMs.first(), 3000);  // nothing is made while the splash's timer runs
  EXPECT_EQ(res.created, rec.made);
  EXPECT_TRUE(res.journal.contains("пропущен TFormKlient (подсистема 9: класс не зарегистрирован)"));
  EXPECT_TRUE(res.journal.contains("пропущен TFormMercuryHub (подсистема 28: класс не зарегистрирован)"));
  // The 22 classes made and the 2 skipped account for the 24 lines.
  EXPECT_EQ(res.journal.size(), 24);
  EXPECT_EQ(mainSeen, "TMainF");
  EXPECT_TRUE(splashUpAtMain);
}

TEST(StartUp, NotTitShowsNoSplashAndWaitsForNothing) {
  test::ShellTime t;
  WindowRegistry saved = windowRegistry();
  Recorder rec;
  registerAll(rec, t, {});
  StartUpHooks hooks;
  hooks.runLoop = [] { return 0; };
  const StartUpResult res = RunProgram({"not_tit"}, hooks);
  windowRegistry() = saved;
  EXPECT_TRUE(res.splashClass.isEmpty());
  ASSERT_FALSE(rec.atMs.isEmpty());
  // Without a splash there is no timer to wait for, so the first object is made with the manual
  // clock still at zero.
  EXPECT_EQ(rec.atMs.first(), 0);
}

TEST(StartUp, LockHandlesClosedWhenStartUpFails) {
  test::StoreFolder folder;
  test::ShellTime t;
  // The handle must be open before the start, or the last check would pass without anything having
  // been closed.
  ASSERT_TRUE(flatStoreFileLock().TryReadLock());
  ASSERT_TRUE(flatStoreFileLock().handleHeld());
  WindowRegistry saved = windowRegistry();
  StartUpHooks hooks;
  hooks.mainFormCreate = [](QObject*) { throw std::runtime_error("creation failed"); };
  // The exception still reaches the caller: closing the lock handles does not swallow it.
  EXPECT_THROW(RunProgram({"not_tit"}, hooks), std::runtime_error);
  windowRegistry() = saved;
  EXPECT_FALSE(flatStoreFileLock().handleHeld());
}

TEST(StartUp, SplashTimerStopsAfterThreeSeconds) {
  test::ShellTime t;
  TFormTitul2009 s;
  EXPECT_TRUE(s.property("Timer3000Enabled").toBool());
  EXPECT_EQ(s.width(), 640);
  EXPECT_EQ(s.Label1->text(), "Лисмар 2024 R3");
  // The pair 2999 and 1 pins the limit to exactly 3000 ms: still enabled one millisecond before,
  // off on reaching it.
  t.sched.advanceMs(2999);
  EXPECT_TRUE(s.Timer3000Enabled());
  t.sched.advanceMs(1);
  EXPECT_FALSE(s.Timer3000Enabled());
}

TEST(Scheduler, QtTimersFireInOrderAndCancelledOnesNever) {
  QtScheduler s;
  QStringList fired;
  s.singleShot(0, [&] { fired << "a"; });
  const int b = s.singleShot(0, [&] { fired << "b"; });
  s.singleShot(1, [&] { fired << "c"; });
  s.cancel(b);
  // Had the cancelled timer fired, "b" would have been one of the two entries that end the wait,
  // and the list would differ.
  s.runUntil([&] { return fired.size() >= 2; });
  EXPECT_EQ(fired, (QStringList{"a", "c"}));
}

TEST(Scheduler, ManualTimersMoveTheClockToEachDueTime) {
  test::ShellTime t(QDateTime(QDate(2026, 5, 12), QTime(10, 0)));
  QList<QTime> at;
  t.sched.singleShot(1500, [&] { at << sys::clock().now().time(); });
  t.sched.singleShot(500, [&] { at << sys::clock().now().time(); });
  // Though set second, the 500 ms timer is the only one due in this step. Its callback sees
  // 10:00:00.500, its own due time, and the clock then goes on to the full second.
  t.sched.advanceMs(1000);
  EXPECT_EQ(at, (QList<QTime>{QTime(10, 0, 0, 500)}));
  EXPECT_EQ(sys::clock().now().time(), QTime(10, 0, 1));
  // runUntil moves the clock itself, from 10:00:01 to the remaining timer at 10:00:01.500, without
  // real waiting.
  t.sched.runUntil([&] { return at.size() == 2; });
  EXPECT_EQ(at.last(), QTime(10, 0, 1, 500));
  EXPECT_EQ(t.sched.pending(), 0);
}
