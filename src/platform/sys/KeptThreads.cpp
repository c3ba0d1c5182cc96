#include "platform/sys/KeptThreads.h"

#include <pthread.h>

#include <system_error>
#include <algorithm>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace lmw::sys {

struct Beside::Job {
  std::function<void()> work;
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  std::exception_ptr error;  // what the work raised
};

namespace {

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
    std::lock_guard lock(m_);
    // A numbered thread not started yet is started, and those before it
    // idle: work taken by whichever thread is idle at the first run would
    // come to another thread, and its heap, at the next.
    while (prefer >= 0 && size_t(prefer) >= workers_.size()) start(nullptr);
    if (prefer >= 0 && !workers_[size_t(prefer)]->job) {
      Worker& w = *workers_[size_t(prefer)];
      w.job = std::move(job);
      w.cv.notify_one();
      return;
    }
    for (const std::unique_ptr<Worker>& w : workers_)
      if (!w->job) {
        w->job = std::move(job);
        w->cv.notify_one();
        return;
      }
    start(std::move(job));
  }

  int count() {
    std::lock_guard lock(m_);
    return int(workers_.size());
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

  void serve(Worker& w) {
    std::unique_lock lock(m_);
    for (;;) {
      w.cv.wait(lock, [&] { return stop_ || w.job; });
      if (!w.job) return;  // stopping, nothing left to do
      const std::shared_ptr<Beside::Job> job = w.job;
      lock.unlock();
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
};

}  // namespace

Beside::Beside(std::function<void()> work) : Beside(std::move(work), -1) {}

Beside::Beside(std::function<void()> work, int prefer) : job_(std::make_shared<Job>()) {
  job_->work = std::move(work);
  Pool::get().run(job_, prefer);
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
  }
  for (const std::exception_ptr& e : errors)
    if (e) std::rethrow_exception(e);
}

int KeptThreadCount() { return Pool::get().count(); }

}  // namespace lmw::sys
