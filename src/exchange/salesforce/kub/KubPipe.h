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
#include <vector>

namespace lmw::sfa {

class KubPipe {
 public:
  KubPipe();
  // Drops the jobs not begun and waits for the one running.
  ~KubPipe();
  KubPipe(const KubPipe&) = delete;
  KubPipe& operator=(const KubPipe&) = delete;

  // Raises what an earlier job raised; waits while many jobs are waiting.
  void post(std::function<void()> job);
  // Waits for every job handed over; raises what one of them raised.
  void finish();

  // An empty buffer with the room of one given back (the buffers go round
  // between the maker and the jobs instead of being made for each chunk).
  std::string buffer();
  void giveBack(std::string&& b);

 private:
  void run();
  void stop(bool drop);
  static constexpr size_t kMaxWaiting = 32;
  std::mutex m_;
  std::condition_variable work_, room_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::string> spare_;
  bool stopping_ = false;
  std::exception_ptr failed_;
  std::thread thread_;
};

}  // namespace lmw::sfa
