#pragma once
// Work that may wait for kept threads held from beginning it
// (sys::HeldWakeUps), run so that a test fails rather than hangs.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace lmw::test {

// Runs f on a thread of its own and says whether it ended within a generous
// bound; where it did not, the held wake-ups are let go first so that it
// ends and the test fails rather than hangs. What f raised is raised here.
inline bool endsWhileHeld(const std::function<void()>& f, const std::function<void()>& letGo) {
  std::mutex m;
  std::condition_variable cv;
  bool over = false;
  std::exception_ptr error;
  std::thread t([&] {
    try {
      f();
    } catch (...) {
      error = std::current_exception();
    }
    std::lock_guard lock(m);
    over = true;
    cv.notify_all();
  });
  bool inTime = false;
  {
    std::unique_lock lock(m);
    inTime = cv.wait_for(lock, std::chrono::seconds(30), [&] { return over; });
  }
  letGo();
  if (!inTime) {
    std::unique_lock lock(m);
    if (!cv.wait_for(lock, std::chrono::seconds(30), [&] { return over; })) {
      // Work that never ends even now: the program ends rather than hangs.
      std::fprintf(stderr, "work waited for ever on kept threads\n");
      std::_Exit(1);
    }
  }
  t.join();
  if (error) std::rethrow_exception(error);
  return inTime;
}

}  // namespace lmw::test
