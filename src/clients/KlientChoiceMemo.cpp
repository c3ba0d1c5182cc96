/*
 * Holds one choice in memory, shared by every caller.
 */
#include "clients/KlientChoiceMemo.h"

namespace lmw {

TKlChoiceMemo& MoveKlChoice() {
  static TKlChoiceMemo m;
  return m;
}

}  // namespace lmw
