#include "base/Globals.h"

namespace lmw {

Globals& globals() {
  static Globals g;
  return g;
}

ScopedGlobals::ScopedGlobals() : saved_(globals()) { globals() = Globals{}; }
ScopedGlobals::~ScopedGlobals() { globals() = saved_; }

}  // namespace lmw
