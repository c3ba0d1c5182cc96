#include "base/UnnamedFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace lmw {

bool writeAllTo(int fd, const char* p, size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= size_t(w);
  }
  return true;
}

int openUnnamedIn(const QByteArray& dir) { return ::open(dir.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666); }

bool noUnnamedFiles(int code) { return code == EOPNOTSUPP || code == EISDIR || code == EINVAL; }

int linkUnnamedAs(int fd, const QByteArray& name) {
  const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
  if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0) return 0;
  const int code = errno;
  if (code != EEXIST && ::access(self.constData(), F_OK) != 0) return kNoProcLink;
  return code;
}

}  // namespace lmw
