#pragma once
// The input/output error of file operations: the path, the system error code
// and a text for the operator.
#include <QString>
#include <stdexcept>

namespace lmw::fs {

class IoError : public std::runtime_error {
 public:
  IoError(const QString& what, const QString& path, int code);
  const QString& path() const { return path_; }
  int code() const { return code_; }  // errno, 0 when none
  QString text() const { return text_; }

 private:
  QString path_;
  int code_;
  QString text_;
};

// The reason of a system error code (errno) in Russian, for the operator.
QString SystemErrorText(int code);

}  // namespace lmw::fs

namespace lmw {

// An input or output error of the shared file procedures; for a copy, any
// error other than a missing source or a short write (those are shown to the
// operator and reported by the result).
class FileIoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace lmw
