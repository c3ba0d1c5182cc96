#pragma once
// Errors of the database layer: the engine's code and message, typed, so a
// caller can tell a lock conflict from a missing table without parsing text.
#include <QString>
#include <stdexcept>

namespace lmw::fb {

class Error : public std::runtime_error {
 public:
  // gdsCode: the engine's primary error code (0 for errors of this layer);
  // sqlCode: the SQL code the engine gives for the status (0 when none).
  Error(const QString& message, long gdsCode = 0, int sqlCode = 0);
  const QString& message() const { return message_; }
  long gdsCode() const { return gdsCode_; }
  int sqlCode() const { return sqlCode_; }
  // Update conflict or deadlock with another transaction.
  bool isLockConflict() const;

 private:
  QString message_;
  long gdsCode_;
  int sqlCode_;
};

}  // namespace lmw::fb
