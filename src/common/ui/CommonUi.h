#pragma once
// Connects the common procedures to their windows: the please-wait notice and
// the bell. The program calls it once at start; tests of windows call it too.
namespace lmw {

void installCommonUi();

}  // namespace lmw
