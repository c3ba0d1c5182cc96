#include "platform/fs/SharedAppend.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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
}  // namespace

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
