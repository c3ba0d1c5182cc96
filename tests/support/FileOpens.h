#pragma once
// The opens and reads of one file, as the kernel reports them (inotify):
// for the tests that a path answers without opening or reading a file it
// need not look at.
#include <sys/inotify.h>
#include <cstdint>
#include <unistd.h>

#include <QFile>
#include <QString>

namespace lmw::test {

// The events of one file the kernel reports (inotify), those of `counted`
// taken at each call: the ones since the last.
class FileEvents {
 public:
  FileEvents(const QString& path, uint32_t mask, uint32_t counted)
      : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), counted_(counted) {
    watching_ = fd_ >= 0 && ::inotify_add_watch(fd_, QFile::encodeName(path).constData(), mask) >= 0;
  }
  ~FileEvents() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileEvents(const FileEvents&) = delete;
  FileEvents& operator=(const FileEvents&) = delete;
  bool watching() const { return watching_; }
  // Events seen since the last call (the kernel merges an event that
  // follows an unread one of the same kind: 1 means one or more).
  int take() {
    int n = 0;
    alignas(inotify_event) char buf[4096];
    for (ssize_t got; (got = ::read(fd_, buf, sizeof buf)) > 0;)
      for (char* at = buf; at < buf + got; at += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(at)->len)
        n += (reinterpret_cast<inotify_event*>(at)->mask & counted_) != 0;
    return n;
  }

 private:
  int fd_;
  uint32_t counted_;
  bool watching_ = false;
};

class FileOpens : public FileEvents {
 public:
  // apart: each open counted (its close is watched too, so the kernel has
  // no two like events in a row to merge).
  explicit FileOpens(const QString& path, bool apart = false)
      : FileEvents(path, IN_OPEN | (apart ? IN_CLOSE : 0u), IN_OPEN) {}
};

// The reads of one file: whether any was made since the last call (reads
// one after another are one event).
class FileReads : public FileEvents {
 public:
  explicit FileReads(const QString& path) : FileEvents(path, IN_ACCESS, IN_ACCESS) {}
};

}  // namespace lmw::test
