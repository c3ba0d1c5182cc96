#include "store/SqlHooks.h"

namespace lmw {

// Holds the program's one set of hooks, empty until installed.
SqlHooks& sqlHooks() {
  static SqlHooks h;
  return h;
}

}  // namespace lmw
