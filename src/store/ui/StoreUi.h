#pragma once
// Connects the store to its windows: the wait window of the store lock. The
// program calls it once at start; tests of the window call it too.
namespace lmw {

void installStoreUi();

}  // namespace lmw
