#include "platform/fs/SharedAppend.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/fs/IoError.h"

namespace lmw::fs {

namespace {
bool lockWhole(int fd) {
  struct flock fl;
  std::memset(&fl, 0, sizeof fl);
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  for (;;) {
    if (fcntl(fd, F_OFD_SETLKW, &fl) == 0) return true;
    if (errno != EINTR) return false;
  }
}
// The file opened and locked whole for one call.
struct SharedOpen {
  int fd = -1;
  SharedOpen(const QString& path, int flags) {
    const QByteArray p = path.toLocal8Bit();
    fd = ::open(p.constData(), flags | O_CLOEXEC, 0666);
    if (fd < 0) throw IoError(QStringLiteral("Ошибка открытия файла"), path, errno);
    if (!lockWhole(fd)) {
      ::close(fd);
      throw std::runtime_error("Ошибка блокировки файла: " + p.toStdString());
    }
  }
  ~SharedOpen() { ::close(fd); }
  SharedOpen(const SharedOpen&) = delete;
  SharedOpen& operator=(const SharedOpen&) = delete;
};
}  // namespace

QByteArray readShared(const QString& path, qint64 offset, qint64 size) {
  SharedOpen f(path, O_RDWR);  // a write lock needs a file open for writing
  QByteArray out(static_cast<qsizetype>(std::max<qint64>(0, size)), Qt::Uninitialized);
  qint64 got = 0;
  while (got < size) {
    const ssize_t n = ::pread(f.fd, out.data() + got, static_cast<size_t>(size - got), offset + got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw IoError(QStringLiteral("Ошибка чтения файла"), path, errno);
    if (n == 0) break;
    got += n;
  }
  out.resize(static_cast<qsizetype>(got));
  return out;
}

bool rewriteShared(const QString& path, qint64 offset, const QByteArray& bytes) {
  SharedOpen f(path, O_RDWR);
  struct stat st;
  if (::fstat(f.fd, &st) != 0) throw IoError(QStringLiteral("Ошибка чтения файла"), path, errno);
  if (offset < 0 || offset + bytes.size() > st.st_size) return false;
  const ssize_t n = ::pwrite(f.fd, bytes.constData(), static_cast<size_t>(bytes.size()), offset);
  if (n != bytes.size()) throw IoError(QStringLiteral("Ошибка записи файла"), path, errno);
  return true;
}

void appendShared(const QString& path, const QByteArray& bytes, int recordSize) {
  const QByteArray p = path.toLocal8Bit();
  const int fd = ::open(p.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) throw IoError(QStringLiteral("Ошибка открытия файла"), path, errno);
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  if (!lockWhole(fd)) throw std::runtime_error("Ошибка блокировки файла: " + p.toStdString());
  struct stat st;
  if (::fstat(fd, &st) != 0) throw std::runtime_error("Ошибка чтения файла: " + p.toStdString());
  off_t at = st.st_size;
  if (recordSize > 1) at -= at % recordSize;
  const ssize_t n = ::pwrite(fd, bytes.constData(), static_cast<size_t>(bytes.size()), at);
  if (n != bytes.size()) throw std::runtime_error("Ошибка записи файла: " + p.toStdString());
}

}  // namespace lmw::fs
