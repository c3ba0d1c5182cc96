#pragma once
// The key the service password of the day is derived from: the shared
// settings' [Service] ServicePWKey, kept sealed with the installation's key
// like the other shared secrets. A folder without one gets a random key at
// its first start; the configuration window can renew it.
#include <QString>
#include <functional>

namespace lmw::shell {

// A folder whose shared settings hold no key gets a new random one, sealed
// (nothing on read-only media or when it cannot be sealed: no password is
// then accepted).
void EnsureServicePasswordKey();
// A key an older file holds in clear is stored sealed.
void SealServicePasswordKey();
// A new random key, sealed and stored at once; the password of the old one
// no longer opens anything. False when it could not be stored.
bool RenewServicePasswordKey();
// Today's service password, shown to an administrator; installed by the
// database service (empty: nothing shown).
std::function<QString()>& servicePasswordOfToday();

}  // namespace lmw::shell
