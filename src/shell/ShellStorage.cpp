/*
 * Picks the storage side by globals().FlagSQL at each call; both objects are static and are never
 * freed by callers.
 */
#include "shell/ShellStorage.h"

#include "base/Globals.h"
#include "shell/ShellStorageSides.h"

namespace lmw::shell {

ShellStorage& shellStorage() {
  static FileShellStorage fileOne;
  static SqlShellStorage sqlOne;
  return globals().FlagSQL ? static_cast<ShellStorage&>(sqlOne) : fileOne;
}

}  // namespace lmw::shell
