#pragma once
// The passwords every workstation reads from the shared settings (the mail
// and FTP passwords of Global.ini, the SQL server's of sql.ini) are kept
// sealed with the installation's key in the COMMON folder. Every reader
// takes them through here before a login; a value written before sealing
// reads as it stands.
#include <QString>

namespace lmw {

// The value behind a stored shared password. Raises sys::SecretError (a
// Russian text without the secret) when it cannot be opened: the key is
// missing or another installation's, or the text is damaged.
QString OpenSharedSecret(const QString& stored);

}  // namespace lmw
