#include "store/FlatStoreLock.h"

#include "common/Globals.h"

namespace lmw {

namespace {
FlatStoreLockBackend* g_backend = nullptr;
int g_depth = 0;
// Which calls took a real lock, so that an unlock matches its lock even when
// read-only mode was switched in between.
int g_heldMask = 0;
}  // namespace

void LockFlatStore(int mode) {
  const bool take = g_backend && !globals().FlagCD;
  if (take) g_backend->lock(mode);
  if (g_depth < 30) {
    if (take)
      g_heldMask |= (1 << g_depth);
    else
      g_heldMask &= ~(1 << g_depth);
  }
  ++g_depth;
}

void UnlockFlatStore() {
  if (g_depth == 0) return;
  --g_depth;
  const bool held = g_depth < 30 ? (g_heldMask >> g_depth) & 1 : (g_backend != nullptr);
  if (held && g_backend) g_backend->unlock();
}

void setFlatStoreLockBackend(FlatStoreLockBackend* backend) { g_backend = backend; }
FlatStoreLockBackend* flatStoreLockBackend() { return g_backend; }
int flatStoreLockDepth() { return g_depth; }

}  // namespace lmw
