#pragma once
// The program ends the application's loop as its main window closes or an
// update restarts it. A test runs no such loop, and Qt keeps the request:
// every modal loop after it in the same process returns at once, its dialog
// unanswered. A test that ends the program takes the request back with this.
#include <QCoreApplication>
#include <QTimer>

namespace lmw::test {

// The application's loop clears a kept request to end as it starts; it is
// run for one turn.
inline void takeBackQuit() {
  QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
  QCoreApplication::exec();
}

// Takes the request back as it goes, however the test ends.
struct ScopedQuitTakenBack {
  ScopedQuitTakenBack() = default;
  ScopedQuitTakenBack(const ScopedQuitTakenBack&) = delete;
  ScopedQuitTakenBack& operator=(const ScopedQuitTakenBack&) = delete;
  ~ScopedQuitTakenBack() { takeBackQuit(); }
};

}  // namespace lmw::test
