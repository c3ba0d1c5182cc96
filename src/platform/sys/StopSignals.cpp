/*
 * Carries SIGTERM and SIGINT from the handler to the event loop through a pipe: the handler writes
 * the number as one byte, and the notifier reads bytes until none are left, calling the stored
 * function for each. Pipe, notifier and function are made on the first install and kept; a later
 * install swaps the function and sets the handlers again.
 */
#include "platform/sys/StopSignals.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace lmw::sys {

namespace {

int g_pipe[2] = {-1, -1};
QSocketNotifier* g_notifier = nullptr;
std::function<void(int)>* g_onStop = nullptr;

constexpr int kSignals[] = {SIGTERM, SIGINT};

// Only what is safe in a signal handler: one write, errno kept.
extern "C" void onStopSignal(int signo) {
  const int saved = errno;
  const unsigned char b = static_cast<unsigned char>(signo);
  [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &b, 1);
  errno = saved;
}

void setHandler(int signo) {
  struct sigaction sa = {};
  sa.sa_handler = onStopSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  ::sigaction(signo, &sa, nullptr);
}

bool ours(int signo) {
  struct sigaction now = {};
  return ::sigaction(signo, nullptr, &now) == 0 && now.sa_handler == onStopSignal;
}

}  // namespace

void InstallStopSignals(std::function<void(int signo)> onStop) {
  if (!g_onStop) {
    // Non-blocking, so the read loop below ends on an empty pipe and a full one cannot hang the
    // handler.
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    g_onStop = new std::function<void(int)>(std::move(onStop));
    g_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read);
    QObject::connect(g_notifier, &QSocketNotifier::activated, [] {
      unsigned char b = 0;
      while (::read(g_pipe[0], &b, 1) == 1)
        if (*g_onStop) (*g_onStop)(int(b));
    });
  } else {
    *g_onStop = std::move(onStop);
  }
  // Last, so the handler never runs before the pipe exists.
  for (int s : kSignals) setHandler(s);
}

void ReassertStopSignals() {
  if (!g_onStop) return;
  for (int s : kSignals)
    if (!ours(s)) setHandler(s);
}

bool StopSignalsInPlace() {
  for (int s : kSignals)
    if (!ours(s)) return false;
  return true;
}

}  // namespace lmw::sys
