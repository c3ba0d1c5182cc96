#pragma once
// Sets the last-write time of a file or folder (a link itself, not its
// target) for the tests of copies and ageing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDateTime>
#include <QFile>

namespace lmw::test {

inline void setMTime(const QString& path, const QDateTime& t) {
  const struct timespec ts[2] = {{t.toSecsSinceEpoch(), 0}, {t.toSecsSinceEpoch(), 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), ts, AT_SYMLINK_NOFOLLOW), 0)
      << path.toStdString();
}

}  // namespace lmw::test
