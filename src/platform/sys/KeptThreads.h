#pragma once
// Work run beside the caller on threads kept for the process. A thread
// started for each piece of work and ended after it leaves its heap arena
// to whichever thread starts next and its stack handed back to the system,
// so that every later run took fresh pages; a kept thread keeps both, and a
// window's or a job's later run reuses them.
#include <functional>
#include <memory>

namespace lmw::sys {

// One piece of work on a kept thread, started at construction; the object
// waits for it to end when asked and at the latest when it goes, as a
// joined thread would. What the work raises is kept: join() waits and
// raises it here; wait() and the end of the object let it go (the caller's
// own error, raised meanwhile, is the one that counts).
class Beside {
 public:
  explicit Beside(std::function<void()> work);
  // On the kept thread numbered prefer where that one is idle: work of one
  // kind given the same number each run keeps to one thread and its memory
  // even where others end before it.
  Beside(std::function<void()> work, int prefer);
  ~Beside();  // waits
  Beside(Beside&&) noexcept;
  Beside& operator=(Beside&&) = delete;
  Beside(const Beside&) = delete;
  Beside& operator=(const Beside&) = delete;

  void wait();
  // Waits, then raises what the work raised.
  void join();

  struct Job;

 private:
  std::shared_ptr<Job> job_;
};

// part(p) for p in 0 .. parts - 1 at once: part 0 here, the others on kept
// threads (the thread numbered preferFrom + p - 1 where preferFrom >= 0),
// a part that gets no thread done here. Once every part is over, raises
// what the first part in order raised.
void InParts(int parts, const std::function<void(int)>& part, int preferFrom = 0);

// The threads kept so far (as many as ever ran at once).
int KeptThreadCount();

}  // namespace lmw::sys
