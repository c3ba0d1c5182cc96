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
  Error(const QString& message, long gdsCode = 0, int sqlCode = 0, const QString& engineText = QString());
  // What a user reads: in Russian for the causes a user can act on (a
  // refused login, a server out of reach, a missing database, a clash with
  // another workstation), the engine's own text otherwise.
  const QString& message() const { return message_; }
  // The engine's own text, for the log (the message when none was given).
  const QString& engineText() const { return engineText_.isEmpty() ? message_ : engineText_; }
  long gdsCode() const { return gdsCode_; }
  int sqlCode() const { return sqlCode_; }
  // Update conflict or deadlock with another transaction.
  bool isLockConflict() const;
  // The attachment is gone (the server stopped or restarted, the network
  // cut it): nothing more passes through it.
  bool isConnectionLost() const { return connectionLostCode(gdsCode_); }
  static bool connectionLostCode(long gdsCode);
  // What a user reads of such a loss.
  static QString connectionLostText();

  // The Russian text of an engine's code that a user can act on; empty for
  // any other code. `fileMissing` tells an I/O error that found no file.
  static QString reasonText(long gdsCode, bool fileMissing = false);

 private:
  QString message_;
  QString engineText_;
  long gdsCode_;
  int sqlCode_;
};

// How many errors of the process found their attachment gone: a holder of
// an attachment that sees the count move asks whether its own still lives.
int connectionLosses();

}  // namespace lmw::fb
