#pragma once
// The start password ([System] Name of the shared file) is kept as a salted
// digest. A stored value without the digest's mark is a password kept as
// text by an older version: it still lets its password in and is replaced by
// the digest at the next save of the configuration.
#include <QString>

namespace lmw {

// A new digest of the password, with a random salt: "$pbkdf2-sha256$...".
QString StartPasswordDigest(const QString& password);
bool IsStartPasswordDigest(const QString& stored);
// True when the typed text is the stored password (digest or legacy text).
bool StartPasswordMatches(const QString& stored, const QString& typed);

}  // namespace lmw
