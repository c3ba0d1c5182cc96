#include "platform/sys/KeptThreads.h"

#include <pthread.h>

#include <system_error>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace lmw::sys {

struct Beside::Job {
  std::function<void()> work;
  // The work is done by whichever of its thread and its caller takes it
  // first; a thread that finds it taken leaves it (and what it refers to)
  // alone.
  enum : int { kWaiting, kBegun, kTaken };
  std::atomic<int> state{kWaiting};
  bool take(int by) {
    int waiting = kWaiting;
    return state.compare_exchange_strong(waiting, by, std::memory_order_acq_rel);
  }
  bool taken() const { return state.load(std::memory_order_acquire) == kTaken; }
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  std::exception_ptr error;  // what the work raised
};

namespace {

std::atomic<int> g_noThreads{0};  // NoThreadsStart living

// The kept threads: work goes to the first one idle, and a thread more is
// started whenever every kept one is busy, so work never waits for other
// work (work may itself start work and wait for it). A run that asks for
// its work in the same order as the run before it so has it done on the
// same threads, each on memory its thread had already. They are as many as
// ever ran at once, and are joined at exit.
class Pool {
 public:
  static Pool& get() {
    static Pool p;
    return p;
  }

  // A fork copies the calling thread alone: the child's pool starts with no
  // threads (the parent's are not there to do its work, nor to be joined),
  // and its lock is taken across the fork so that the child's is free.
  Pool() {
    ::pthread_atfork([] { get().m_.lock(); }, [] { get().m_.unlock(); },
                     [] {
                       Pool& p = get();
                       for (std::unique_ptr<Worker>& w : p.workers_) (void)w.release();
                       p.workers_.clear();
                       p.m_.unlock();
                     });
  }

  void run(std::shared_ptr<Beside::Job> job, int prefer) {
    if (g_noThreads.load(std::memory_order_relaxed) != 0)
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    Worker* to = nullptr;
    {
      std::lock_guard lock(m_);
      // A numbered thread not started yet is started, and those before it
      // idle: work taken by whichever thread is idle at the first run would
      // come to another thread, and its heap, at the next.
      while (prefer >= 0 && size_t(prefer) >= workers_.size()) start(nullptr);
      if (prefer >= 0 && idle(*workers_[size_t(prefer)])) {
        to = workers_[size_t(prefer)].get();
      } else {
        for (const std::unique_ptr<Worker>& w : workers_)
          if (idle(*w)) {
            to = w.get();
            break;
          }
      }
      if (!to) {
        start(std::move(job));
        return;
      }
      to->job = std::move(job);
    }
    // Woken with the lock free: it would wake only to wait for it.
    to->cv.notify_one();
  }

  int count() {
    std::lock_guard lock(m_);
    return int(workers_.size());
  }

  void hold(bool held) {
    std::lock_guard lock(m_);
    held_ += held ? 1 : -1;
    if (held_ == 0)
      for (const std::unique_ptr<Worker>& w : workers_) w->cv.notify_one();
  }

  ~Pool() {
    {
      std::lock_guard lock(m_);
      stop_ = true;
      for (const std::unique_ptr<Worker>& w : workers_) w->cv.notify_one();
    }
    for (const std::unique_ptr<Worker>& w : workers_) {
      if (w->thread.get_id() == std::this_thread::get_id())
        w->thread.detach();  // the process ends from work of its own
      else
        w->thread.join();
    }
  }

 private:
  struct Worker {
    std::thread thread;
    std::condition_variable cv;
    std::shared_ptr<Beside::Job> job;  // its work, until done
  };

  // A thread more, given job (idle with none); m_ held.
  void start(std::shared_ptr<Beside::Job> job) {
    auto w = std::make_unique<Worker>();
    w->job = std::move(job);
    Worker* at = w.get();
    w->thread = std::thread([this, at] { serve(*at); });
    workers_.push_back(std::move(w));
  }

  // Work its caller took back before the thread woke to it leaves the
  // thread idle: a slow wake-up does not make the next run start a thread.
  static bool idle(const Worker& w) { return !w.job || w.job->taken(); }

  void serve(Worker& w) {
    std::unique_lock lock(m_);
    for (;;) {
      w.cv.wait(lock, [&] { return stop_ || (held_ == 0 && !idle(w)); });
      if (idle(w)) {
        if (stop_) return;  // nothing left to do
        // Its caller took the work since (no lock of ours guards that).
        w.job.reset();
        continue;
      }
      const std::shared_ptr<Beside::Job> job = w.job;
      lock.unlock();
      if (!job->take(Beside::Job::kBegun)) {
        // Its caller did it meanwhile; the slot may hold newer work.
        lock.lock();
        if (w.job == job) w.job.reset();
        continue;
      }
      try {
        job->work();
      } catch (...) {
        job->error = std::current_exception();
      }
      job->work = nullptr;  // what the work held goes on this thread
      // Idle again before its caller hears the work is done, so that the
      // caller's next work comes here.
      lock.lock();
      w.job.reset();
      lock.unlock();
      {
        std::lock_guard done(job->m);
        job->done = true;
        job->cv.notify_all();
      }
      lock.lock();
    }
  }

  std::mutex m_;
  std::vector<std::unique_ptr<Worker>> workers_;
  bool stop_ = false;
  int held_ = 0;  // HeldWakeUps living
};

std::atomic<int> g_partsKept{0};  // PartsKeepToTheirThreads living

}  // namespace

Beside::Beside(std::function<void()> work) : Beside(std::move(work), -1) {}

Beside::Beside(std::function<void()> work, int prefer) : job_(std::make_shared<Job>()) {
  job_->work = std::move(work);
  Pool::get().run(job_, prefer);
}

Beside::Beside(std::shared_ptr<Job> job) : job_(std::move(job)) {}

Beside Beside::orHere(std::function<void()> work, int prefer) {
  Beside b(std::make_shared<Job>());
  b.job_->work = std::move(work);
  try {
    Pool::get().run(b.job_, prefer);
  } catch (const std::system_error&) {
    // No thread took it: no other can begin it now.
    b.job_->take(Job::kTaken);
    try {
      b.job_->work();
    } catch (...) {
      b.job_->error = std::current_exception();
    }
    b.job_->work = nullptr;
    const std::lock_guard lock(b.job_->m);
    b.job_->done = true;
  }
  return b;
}

Beside::Beside(Beside&& o) noexcept = default;

Beside::~Beside() { wait(); }

void Beside::wait() {
  if (!job_) return;
  std::unique_lock lock(job_->m);
  job_->cv.wait(lock, [this] { return job_->done; });
  lock.unlock();
  job_.reset();
}

void Beside::join() {
  if (!job_) return;
  const std::shared_ptr<Job> job = job_;
  wait();
  if (job->error) std::rethrow_exception(job->error);
}

bool Beside::doHereIfNotBegun() {
  if (!job_ || g_partsKept.load(std::memory_order_relaxed) != 0 || !job_->take(Job::kTaken)) return false;
  try {
    job_->work();
  } catch (...) {
    job_->error = std::current_exception();
  }
  job_->work = nullptr;
  std::lock_guard lock(job_->m);
  job_->done = true;
  return true;
}

void InParts(int parts, const std::function<void(int)>& part, int preferFrom) {
  std::vector<std::exception_ptr> errors(size_t(std::max(parts, 1)));
  const auto run = [&](int p) {
    try {
      part(p);
    } catch (...) {
      errors[size_t(p)] = std::current_exception();
    }
  };
  {
    std::vector<Beside> beside;
    beside.reserve(size_t(std::max(parts - 1, 0)));
    for (int p = 1; p < parts; ++p) {
      try {
        beside.emplace_back([&run, p] { run(p); }, preferFrom >= 0 ? preferFrom + p - 1 : -1);
      } catch (const std::system_error&) {
        run(p);  // no thread could start: the part is done here
      }
    }
    run(0);
    // The parts no thread has begun yet are done here; the object of each
    // one begun waits for it as it goes.
    for (Beside& b : beside) b.doHereIfNotBegun();
  }
  for (const std::exception_ptr& e : errors)
    if (e) std::rethrow_exception(e);
}

void InPieces(int parts, size_t pieces, const std::function<void(int, size_t)>& piece, int preferFrom) {
  parts = int(std::min<size_t>(size_t(std::max(parts, 1)), std::max<size_t>(pieces, 1)));
  std::atomic<size_t> next{size_t(parts)};
  InParts(
      parts,
      [&](int t) {
        if (size_t(t) >= pieces) return;
        piece(t, size_t(t));
        for (size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < pieces;) piece(t, i);
      },
      preferFrom);
}

void InPiecesInOrder(int parts, size_t pieces, const std::function<void(int, size_t)>& piece,
                     const std::function<void(size_t)>& over, int preferFrom) {
  const auto ended = std::make_unique<std::atomic<bool>[]>(pieces);
  const std::thread::id caller = std::this_thread::get_id();
  size_t next = 0;  // the first piece not handed on; the caller's alone
  // Stops at a piece not over, and for good where over raised.
  bool failed = false;
  const auto handOn = [&] {
    while (!failed && next < pieces && ended[next].load(std::memory_order_acquire)) {
      failed = true;
      over(next++);
      failed = false;
    }
  };
  InPieces(
      parts, pieces,
      [&](int part, size_t i) {
        piece(part, i);
        ended[i].store(true, std::memory_order_release);
        if (std::this_thread::get_id() == caller) handOn();
      },
      preferFrom);
  handOn();
}

struct WritesBeside::State {
  explicit State(size_t d) : depth(std::max<size_t>(d, 1)) {}
  const size_t depth;
  std::mutex m;
  std::condition_variable cv;  // the thread waits for blocks, the caller for room
  std::deque<std::function<void()>> waiting;
  bool writing = false;  // a block is being written, by the thread or the caller
  bool closing = false;
  std::exception_ptr error;
  std::optional<Beside> thread;  // the caller's alone

  size_t pending() const { return waiting.size() + (writing ? 1 : 0); }
  bool free() const { return !waiting.empty() && !writing; }

  // The oldest block written; l held on entry and on return. After an
  // error the blocks waiting go unwritten.
  void writeFront(std::unique_lock<std::mutex>& l) {
    if (error) {
      waiting.clear();
      return;
    }
    std::function<void()> w = std::move(waiting.front());
    waiting.pop_front();
    writing = true;
    l.unlock();
    std::exception_ptr e;
    try {
      w();
    } catch (...) {
      e = std::current_exception();
    }
    w = nullptr;  // what the block held goes before the next is begun
    l.lock();
    writing = false;
    if (e && !error) error = e;
    cv.notify_all();
  }

  void serve() {
    std::unique_lock l(m);
    for (;;) {
      cv.wait(l, [&] { return free() || closing; });
      if (!free()) return;
      writeFront(l);
    }
  }

  // Waits until done(), writing here each block the thread has not begun
  // (but where the parts keep to their threads).
  template <class Done>
  void waitFor(std::unique_lock<std::mutex>& l, const Done& done) {
    while (!done()) {
      if (free() && g_partsKept.load(std::memory_order_relaxed) == 0)
        writeFront(l);
      else
        cv.wait(l);
    }
  }
};

WritesBeside::WritesBeside(size_t depth) : s_(std::make_unique<State>(depth)) {}

WritesBeside::~WritesBeside() {
  try {
    finish();
  } catch (...) {
  }
}

void WritesBeside::room() {
  std::unique_lock l(s_->m);
  s_->waitFor(l, [&] { return s_->error || s_->pending() < s_->depth; });
  if (s_->error) std::rethrow_exception(s_->error);
}

void WritesBeside::hand(std::function<void()> write) {
  room();
  {
    std::lock_guard l(s_->m);
    s_->waiting.push_back(std::move(write));
  }
  s_->cv.notify_all();
  if (s_->thread) return;
  try {
    s_->thread.emplace([s = s_.get()] { s->serve(); });
  } catch (const std::system_error&) {
    // No thread could start: written here.
    std::unique_lock l(s_->m);
    while (!s_->waiting.empty()) s_->writeFront(l);
    if (s_->error) std::rethrow_exception(s_->error);
  }
}

void WritesBeside::finish() {
  State& s = *s_;
  {
    std::unique_lock l(s.m);
    s.closing = true;
    s.cv.notify_all();
    s.waitFor(l, [&] { return s.waiting.empty() && !s.writing; });
  }
  if (s.thread) {
    // A thread not begun yet finds the writer closing, here as there.
    s.thread->doHereIfNotBegun();
    s.thread->wait();
    s.thread.reset();
  }
  std::lock_guard l(s.m);
  s.closing = false;
  if (s.error) std::rethrow_exception(std::exchange(s.error, nullptr));
}

int KeptThreadCount() { return Pool::get().count(); }

HeldWakeUps::HeldWakeUps() { Pool::get().hold(true); }
HeldWakeUps::~HeldWakeUps() { Pool::get().hold(false); }

NoThreadsStart::NoThreadsStart() { g_noThreads += 1; }
NoThreadsStart::~NoThreadsStart() { g_noThreads -= 1; }

PartsKeepToTheirThreads::PartsKeepToTheirThreads() { g_partsKept += 1; }
PartsKeepToTheirThreads::~PartsKeepToTheirThreads() { g_partsKept -= 1; }

}  // namespace lmw::sys
