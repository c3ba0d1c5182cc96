#pragma once
// The writing side of an exchange's files on a thread of its own: the maker
// of the rows hands over jobs (a file's opening, a chunk of its bytes, its
// closing) and goes on with the next rows while they run, in the order they
// were handed over. A job that raises stops the ones after it; what it
// raised comes back at the next hand-over, at wait or at finish. Where no
// thread is to be had, each job runs as it is handed over.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace lmw::sfa {

// The buffers that go round between a maker and the pipe's jobs, kept by
// the maker from file to file. A buffer comes back as the job left it, or
// new and empty.
template <class Buffer>
class WriteBuffers {
 public:
  Buffer take() {
    std::lock_guard<std::mutex> lock(m_);
    if (spare_.empty()) return {};
    Buffer b = std::move(spare_.back());
    spare_.pop_back();
    return b;
  }
  void giveBack(Buffer&& b) {
    std::lock_guard<std::mutex> lock(m_);
    spare_.push_back(std::move(b));
  }

 private:
  std::mutex m_;
  std::vector<Buffer> spare_;
};

class WritePipe {
 public:
  WritePipe();
  // Drops the jobs not begun and waits for the one running.
  ~WritePipe();
  WritePipe(const WritePipe&) = delete;
  WritePipe& operator=(const WritePipe&) = delete;

  // Raises what an earlier job raised; waits while many jobs are waiting.
  // A job may hold what cannot be copied (the buffers it writes).
  template <class F>
  void post(F&& job) {
    postJob(std::make_unique<Of<std::decay_t<F>>>(std::forward<F>(job)));
  }
  // Waits for every job handed over; raises what one of them raised.
  void finish();
  // The same, the thread kept for more jobs: a pipe kept for the process
  // serves run after run, its thread's heap keeping the pages a run freed
  // for the next. What a job raised is raised here and forgotten: the jobs
  // handed over after it were dropped, those handed over from then on run.
  void wait();
  // Jobs handed over and not begun yet (0 where each runs as it is handed
  // over).
  size_t waiting();
  // Whether the jobs run on a thread of their own (else each as it is
  // handed over).
  bool apart() const { return thread_.joinable(); }

 private:
  struct Job {
    virtual ~Job() = default;
    virtual void run() = 0;
  };
  template <class F>
  struct Of final : Job {
    explicit Of(F&& f) : f_(std::move(f)) {}
    explicit Of(const F& f) : f_(f) {}
    void run() override { f_(); }
    F f_;
  };
  void postJob(std::unique_ptr<Job> job);
  void run();
  void stop(bool drop);
  // Few: each waiting job holds a buffer or two, made afresh when none is
  // free.
  static constexpr size_t kMaxWaiting = 8;
  std::mutex m_;
  std::condition_variable work_, room_, idle_;
  std::deque<std::unique_ptr<Job>> jobs_;
  bool stopping_ = false;
  bool busy_ = false;  // a job taken and not yet done
  std::exception_ptr failed_;
  std::thread thread_;
};

}  // namespace lmw::sfa
