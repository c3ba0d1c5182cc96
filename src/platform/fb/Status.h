#pragma once
// The engine's status vector turned into an Error (inside the layer only).
#include <ibase.h>

#include "platform/fb/Error.h"

namespace lmw::fb::detail {

// The engine's code leaves the upper halves of the vector registers in use
// on return: until something clears them, the plain SSE code of the caller's
// thread runs at a fraction of its pace (a report's text after a query took
// three times as long). Every return from the engine clears them.
inline void engineReturned() {
#if defined(__x86_64__) || defined(__i386__)
  static const bool avx = __builtin_cpu_supports("avx");
  if (avx) asm volatile("vzeroupper");
#endif
}

[[noreturn]] void raise(const ISC_STATUS* status, const QString& context = QString());
inline void check(const ISC_STATUS* status, const QString& context = QString()) {
  engineReturned();
  if (status[0] == 1 && status[1] != 0) raise(status, context);
}

}  // namespace lmw::fb::detail
