/*
 * Runs posted jobs one after another on a single worker thread. The mutex guards the queue, the
 * flags and the stored failure; work_ wakes the worker, room_ a poster held back by a full queue,
 * idle_ a caller of wait. Without a thread, postJob runs the job itself and keeps its failure in
 * the same field, so callers see one behaviour.
 */
#include "exchange/salesforce/shared/WritePipe.h"

#include <system_error>
#include <utility>

namespace lmw::sfa {

WritePipe::WritePipe() {
  try {
    thread_ = std::thread([this] { run(); });
  } catch (const std::system_error&) {
    // No thread: post runs each job itself.
  }
}

WritePipe::~WritePipe() { stop(true); }

void WritePipe::postJob(std::unique_ptr<Job> job) {
  if (!thread_.joinable()) {
    if (failed_) std::rethrow_exception(failed_);
    try {
      job->run();
    } catch (...) {
      failed_ = std::current_exception();
      throw;
    }
    return;
  }
  std::unique_lock<std::mutex> lock(m_);
  room_.wait(lock, [&] { return jobs_.size() < kMaxWaiting || failed_; });
  if (failed_) std::rethrow_exception(failed_);
  jobs_.push_back(std::move(job));
  lock.unlock();
  work_.notify_one();
}

size_t WritePipe::waiting() {
  if (!thread_.joinable()) return 0;
  std::lock_guard<std::mutex> lock(m_);
  return jobs_.size();
}

void WritePipe::finish() {
  stop(false);
  // The worker has been joined by now, so failed_ is read without the lock. It stays set, and a
  // later post raises it again.
  if (failed_) std::rethrow_exception(failed_);
}

void WritePipe::wait() {
  std::exception_ptr failed;
  if (!thread_.joinable()) {
    failed = std::exchange(failed_, nullptr);
  } else {
    std::unique_lock<std::mutex> lock(m_);
    idle_.wait(lock, [&] { return jobs_.empty() && !busy_; });
    failed = std::exchange(failed_, nullptr);
  }
  if (failed) std::rethrow_exception(failed);
}

void WritePipe::stop(bool drop) {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(m_);
    if (drop) jobs_.clear();
    stopping_ = true;
  }
  work_.notify_one();
  idle_.notify_all();
  thread_.join();
}

void WritePipe::run() {
  std::unique_lock<std::mutex> lock(m_);
  for (;;) {
    // stopping_ ends the loop only once the queue is empty, so finish still gets the waiting jobs
    // run.
    work_.wait(lock, [&] { return !jobs_.empty() || stopping_; });
    if (jobs_.empty()) return;
    std::unique_ptr<Job> job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    // After a failure the later jobs are taken out and destroyed unrun, until wait clears failed_.
    const bool skip = bool(failed_);
    lock.unlock();
    room_.notify_one();
    std::exception_ptr failed;
    if (!skip) {
      try {
        job->run();
      } catch (...) {
        failed = std::current_exception();
      }
    }
    job.reset();  // what it holds goes before the lock is taken again
    lock.lock();
    busy_ = false;
    if (failed && !failed_) {
      failed_ = failed;
      room_.notify_all();
    }
    if (jobs_.empty()) idle_.notify_all();
  }
}

}  // namespace lmw::sfa
