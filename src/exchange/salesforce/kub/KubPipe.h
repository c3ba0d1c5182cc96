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
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace lmw::sfa {

// Byte buffers that go round between a table's maker and the pipe's jobs,
// kept by the maker from table to table: a buffer is made (and zeroed) once
// a package instead of once a chunk. A buffer comes back as the job left it
// (its length and bytes), or new and empty.
class KubBuffers {
 public:
  std::string take();
  void giveBack(std::string&& b);

 private:
  std::mutex m_;
  std::vector<std::string> spare_;
};

class KubPipe {
 public:
  explicit KubPipe(KubBuffers& buffers);
  // Drops the jobs not begun and waits for the one running.
  ~KubPipe();
  KubPipe(const KubPipe&) = delete;
  KubPipe& operator=(const KubPipe&) = delete;

  // Raises what an earlier job raised; waits while many jobs are waiting.
  void post(std::function<void()> job);
  // Waits for every job handed over; raises what one of them raised.
  void finish();

  std::string buffer() { return buffers_.take(); }
  void giveBack(std::string&& b) { buffers_.giveBack(std::move(b)); }

 private:
  void run();
  void stop(bool drop);
  static constexpr size_t kMaxWaiting = 32;
  KubBuffers& buffers_;
  std::mutex m_;
  std::condition_variable work_, room_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::exception_ptr failed_;
  std::thread thread_;
};

}  // namespace lmw::sfa
