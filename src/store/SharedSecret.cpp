/*
 * Opens a stored password with the box of the folder that DirCommon names.
 */
#include "store/SharedSecret.h"

#include "base/Globals.h"
#include "platform/fs/Path.h"
#include "platform/sys/SecretBox.h"

namespace lmw {

QString OpenSharedSecret(const QString& stored) {
  return sys::SecretBox::forInstallation(fs::resolveNoCase(globals().DirCommon)).open(stored);
}

}  // namespace lmw
