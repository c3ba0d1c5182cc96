#pragma once
// Work run beside the caller on threads kept for the process. A thread
// started for each piece of work and ended after it leaves its heap arena
// to whichever thread starts next and its stack handed back to the system,
// so that every later run took fresh pages; a kept thread keeps both, and a
// window's or a job's later run reuses them.
#include <cstddef>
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
  // Does the work here where no kept thread has begun it yet (its thread,
  // woken late on a busy machine, then finds nothing to do), and says so;
  // false where a thread has begun it. What it raises is kept as a
  // thread's would be.
  bool doHereIfNotBegun();
  // Beside(work, prefer) where a kept thread can be had; where none can (the
  // system gives no thread more), the work is done here at once, what it
  // raises kept as a thread's would be. Only for work that waits for
  // nothing its caller does after handing it.
  static Beside orHere(std::function<void()> work, int prefer = -1);

  struct Job;

 private:
  explicit Beside(std::shared_ptr<Job> job);
  std::shared_ptr<Job> job_;
};

// part(p) for p in 0 .. parts - 1 at once, each exactly once: part 0 here,
// the others handed to kept threads (the thread numbered preferFrom + p - 1
// where preferFrom >= 0). Once part 0 is done, every part whose thread has
// not begun it yet is done here, in order: a thread that waits for a core
// does not hold the round while the caller is idle. Once every part is
// over, raises what the first part in order raised.
void InParts(int parts, const std::function<void(int)>& part, int preferFrom = 0);

// piece(part, i) for i in 0 .. pieces - 1, each exactly once, on the parts
// of InParts(parts): part t begins with piece t, then takes the next piece
// no part has taken, until none is left. A part whose thread waits for a
// core, or loses its core midway, holds up the round by the piece it is on
// alone; the others, the caller's among them, do the rest meanwhile. With
// as many pieces as parts it is InParts, piece t on part t. What a part
// raises ends that part's pieces; the others go on, and InParts raises it.
void InPieces(int parts, size_t pieces, const std::function<void(int part, size_t piece)>& piece, int preferFrom = 0);

// InPieces, and over(i) for each piece on the calling thread, in order
// 0 .. pieces - 1, once that piece is over: whenever the caller ends a piece
// it hands on those over by then, while the threads go on with theirs, and
// the rest once every piece is over. For work whose results must be taken
// in order on one thread (sums in the file's order): what the caller takes
// meanwhile no longer waits for the round. Where a piece or over raises, no
// later piece is handed on, and this raises once the pieces are over.
void InPiecesInOrder(int parts, size_t pieces, const std::function<void(int part, size_t piece)>& piece,
                     const std::function<void(size_t piece)>& over, int preferFrom = 0);

// Blocks of a file (or of several) written one at a time, in the order
// handed, on a kept thread while the caller makes the next ones. At most
// depth blocks wait to be written (the one being written among them): a
// hand-over waits for room, and where the oldest block waiting has not been
// begun by the kept thread (woken late on a busy machine, a wake-up can
// take longer than the write) the caller writes it itself meanwhile. The
// first error a write raises is raised at the next hand-over and at the
// end, and nothing handed is written after it; where no thread can start,
// the blocks are written at their hand-over. The caller keeps its buffers:
// with depth 1, the block handed before is written once a hand-over is
// over, so two buffers in turn do.
class WritesBeside {
 public:
  explicit WritesBeside(size_t depth = 1);
  // Writes what was handed and waits for it; lets the writer's error go
  // (the caller's own error, raised meanwhile, is the one that counts).
  ~WritesBeside();
  WritesBeside(const WritesBeside&) = delete;
  WritesBeside& operator=(const WritesBeside&) = delete;

  // Waits until fewer than depth blocks wait, then raises the first error
  // of the writes so far, if any.
  void room();
  // room(), then write is run beside after the blocks handed before.
  void hand(std::function<void()> write);
  // Every block handed written; raises the first error and forgets it, so
  // that the writer can go on with the next run.
  void finish();

  struct State;

 private:
  std::unique_ptr<State> s_;
};

// The threads kept so far (as many as ever ran at once).
int KeptThreadCount();

// While one lives, a kept thread woken to work does not begin it, as where
// every core is taken and its wake-up waits for one; its end lets them on.
// For tests of what the caller does meanwhile.
class HeldWakeUps {
 public:
  HeldWakeUps();
  ~HeldWakeUps();
  HeldWakeUps(const HeldWakeUps&) = delete;
  HeldWakeUps& operator=(const HeldWakeUps&) = delete;
};

// While one lives, InParts leaves every part handed to a thread to it and
// waits, Beside::doHereIfNotBegun does nothing and WritesBeside leaves its
// blocks to its thread: for tests that count by thread (bytes read or
// written, calls) what each part did.
class PartsKeepToTheirThreads {
 public:
  PartsKeepToTheirThreads();
  ~PartsKeepToTheirThreads();
  PartsKeepToTheirThreads(const PartsKeepToTheirThreads&) = delete;
  PartsKeepToTheirThreads& operator=(const PartsKeepToTheirThreads&) = delete;
};

// While one lives, no work is handed to a kept thread, as where the system
// gives no thread more: Beside's construction raises std::system_error.
// For tests of what the callers do then.
class NoThreadsStart {
 public:
  NoThreadsStart();
  ~NoThreadsStart();
  NoThreadsStart(const NoThreadsStart&) = delete;
  NoThreadsStart& operator=(const NoThreadsStart&) = delete;
};

}  // namespace lmw::sys
