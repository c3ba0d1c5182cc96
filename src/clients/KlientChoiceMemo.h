#pragma once
// The group and client last chosen in the directory for a network buyer's
// payment, kept until the program ends; the client choice of the client
// movement report opens on them too.
#include <cstdint>

namespace lmw {

struct TKlChoiceMemo {
  int32_t GrKod = -1;  // the group of the choice, -1 none
  int32_t Kod = -1;    // the code chosen: a client above 1000 or the group itself
  // A group and one of its clients were chosen: the directory opens on them.
  bool HasClient() const { return GrKod > 100 && Kod > 1000; }
};
TKlChoiceMemo& MoveKlChoice();

}  // namespace lmw
