#pragma once
// The opens of one file, as the kernel reports them (inotify): for the tests
// that a path answers without opening a file it need not look at. Counted
// at each call, the opens since the last one.
#include <sys/inotify.h>
#include <unistd.h>

#include <QFile>
#include <QString>

namespace lmw::test {

class FileOpens {
 public:
  // apart: each open counted (its close is watched too, so the kernel has
  // no two like events in a row to merge).
  explicit FileOpens(const QString& path, bool apart = false) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    const uint32_t mask = IN_OPEN | (apart ? IN_CLOSE : 0u);
    watching_ = fd_ >= 0 && ::inotify_add_watch(fd_, QFile::encodeName(path).constData(), mask) >= 0;
  }
  ~FileOpens() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileOpens(const FileOpens&) = delete;
  FileOpens& operator=(const FileOpens&) = delete;
  bool watching() const { return watching_; }
  // Opens seen since the last call (the kernel merges an open that follows
  // an unread one of the same file: 1 means one or more).
  int take() {
    int n = 0;
    alignas(inotify_event) char buf[4096];
    for (ssize_t got; (got = ::read(fd_, buf, sizeof buf)) > 0;)
      for (char* at = buf; at < buf + got; at += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(at)->len)
        n += (reinterpret_cast<inotify_event*>(at)->mask & IN_OPEN) != 0;
    return n;
  }

 private:
  int fd_;
  bool watching_ = false;
};

}  // namespace lmw::test
