#include "platform/fs/IoError.h"

#include <cstring>

namespace lmw::fs {

namespace {
QString compose(const QString& what, const QString& path, int code) {
  QString t = what + QStringLiteral(": ") + path;
  if (code) t += QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(code)) + QStringLiteral(")");
  return t;
}
}  // namespace

IoError::IoError(const QString& what, const QString& path, int code)
    : std::runtime_error(compose(what, path, code).toStdString()),
      path_(path),
      code_(code),
      text_(compose(what, path, code)) {}

}  // namespace lmw::fs
