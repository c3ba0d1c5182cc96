#pragma once
// Passwords the program must keep in its settings files, sealed with
// AES-256-GCM. A sealed value is marked text, "<prefix>:<base64>", ASCII so
// any settings file stores it as it is; a value without the mark is taken as
// it stands, so a file written before sealing still reads.
//
// Two keys: the user's own (a workstation's private secrets), in the user's
// configuration folder with mode 0600, and the installation's, in the shared
// COMMON folder, for what every workstation must read (mail, FTP and other
// services' passwords). The installation key is only as safe as the COMMON
// folder: whoever can read its files can read those secrets.
//
// Errors raise SecretError with a Russian text that never holds the secret.
#include <QString>
#include <stdexcept>

namespace lmw::sys {

class SecretError : public std::runtime_error {
 public:
  explicit SecretError(const QString& text) : std::runtime_error(text.toUtf8().toStdString()) {}
  QString text() const { return QString::fromUtf8(what()); }
};

class SecretBox {
 public:
  enum class Scope { User, Installation };

  // The user's key: "lmw/secret.key" in the configuration folder
  // ($XDG_CONFIG_HOME, else ~/.config).
  static SecretBox forUser();
  // The installation's key: "secret.key" in the given COMMON folder (a
  // local path, resolved by the caller).
  static SecretBox forInstallation(const QString& commonDir);

  Scope scope() const { return scope_; }
  QString keyPath() const { return keyPath_; }

  // The sealed text of a value; an empty value stays empty. Creates the key
  // on first need: of several processes creating it at once exactly one key
  // is written and all of them use it.
  QString seal(const QString& plain) const;
  // The value behind a stored text: unmarked text as it stands, marked text
  // opened with this box's key. Raises SecretError when the key is missing,
  // is another one, or the text is damaged.
  QString open(const QString& stored) const;

  // Whether a stored text carries either box's mark.
  static bool isSealed(const QString& stored);

 private:
  SecretBox(Scope scope, QString keyPath) : scope_(scope), keyPath_(std::move(keyPath)) {}
  Scope scope_;
  QString keyPath_;
};

}  // namespace lmw::sys
