#include "exchange/web/ui/WebWindows.h"

#include "shell/WindowRegistry.h"

namespace lmw::web {

// Each window of the family joins here once it is built; until then its menu
// row keeps the shell's placeholder.
void registerWebWindows(shell::WindowRegistry&) {}

}  // namespace lmw::web
