#pragma once
// The engine's status vector turned into an Error (inside the layer only).
#include <ibase.h>

#include "platform/fb/Error.h"

namespace lmw::fb::detail {

[[noreturn]] void raise(const ISC_STATUS* status, const QString& context = QString());
inline void check(const ISC_STATUS* status, const QString& context = QString()) {
  if (status[0] == 1 && status[1] != 0) raise(status, context);
}

}  // namespace lmw::fb::detail
