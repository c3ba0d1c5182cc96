/*
 * Keeps the current clock and sleeper behind pointers that start at the system ones and are never
 * null.
 */
#include "platform/sys/Clock.h"

#include <QThread>

namespace lmw::sys {

QDateTime Clock::now() const { return QDateTime::currentDateTime(); }

void Sleeper::sleepMs(int ms) {
  if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

namespace {
Clock g_systemClock;
Sleeper g_systemSleeper;
Clock* g_clock = &g_systemClock;
Sleeper* g_defaultSleeper = &g_systemSleeper;
Sleeper* g_sleeper = &g_systemSleeper;
}  // namespace

Clock& clock() { return *g_clock; }
Sleeper& sleeper() { return *g_sleeper; }
void setClock(Clock* c) { g_clock = c ? c : &g_systemClock; }
void setSleeper(Sleeper* s) { g_sleeper = s ? s : g_defaultSleeper; }
void setDefaultSleeper(Sleeper* s) {
  // Compared before the default changes: a sleeper in use as the default follows the new one,
  // while one installed explicitly stays until setSleeper(nullptr).
  const bool wasDefault = g_sleeper == g_defaultSleeper;
  g_defaultSleeper = s ? s : &g_systemSleeper;
  if (wasDefault) g_sleeper = g_defaultSleeper;
}
Sleeper& systemSleeper() { return g_systemSleeper; }

ScopedManualTime::ScopedManualTime(QDateTime t) : clock(t) {
  setClock(&clock);
  setSleeper(&sleeper);
}
ScopedManualTime::~ScopedManualTime() {
  // Both pointers leave the members before these are destroyed.
  setClock(nullptr);
  setSleeper(nullptr);
}

}  // namespace lmw::sys
