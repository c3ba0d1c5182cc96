#pragma once
// The writing side of a КУБ table writer on a thread of its own: the maker
// of the rows hands over jobs (a file's opening, a chunk of its bytes, a
// batch of heads to hash) and goes on with the next rows while they run, in
// the order they were handed over. A job that raises stops the ones after
// it; what it raised comes back at the next hand-over or at finish. Where no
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

#include "exchange/salesforce/kub/KubBuffer.h"

namespace lmw::sfa {

// The buffers that go round between a table's maker and the pipe's jobs,
// kept by the maker from table to table. A buffer comes back as the job
// left it, or new and empty.
class KubBuffers {
 public:
  KubBuffer take();
  void giveBack(KubBuffer&& b);

 private:
  std::mutex m_;
  std::vector<KubBuffer> spare_;
};

class KubPipe {
 public:
  explicit KubPipe(KubBuffers& buffers);
  // Drops the jobs not begun and waits for the one running.
  ~KubPipe();
  KubPipe(const KubPipe&) = delete;
  KubPipe& operator=(const KubPipe&) = delete;

  // Raises what an earlier job raised; waits while many jobs are waiting.
  // A job may hold what cannot be copied (the buffers it writes).
  template <class F>
  void post(F&& job) {
    postJob(std::make_unique<Of<std::decay_t<F>>>(std::forward<F>(job)));
  }
  // Waits for every job handed over; raises what one of them raised.
  void finish();

  KubBuffer buffer() { return buffers_.take(); }
  void giveBack(KubBuffer&& b) { buffers_.giveBack(std::move(b)); }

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
  KubBuffers& buffers_;
  std::mutex m_;
  std::condition_variable work_, room_;
  std::deque<std::unique_ptr<Job>> jobs_;
  bool stopping_ = false;
  std::exception_ptr failed_;
  std::thread thread_;
};

}  // namespace lmw::sfa
