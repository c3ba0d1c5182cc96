#pragma once
// Connects the common procedures to their windows: the please-wait notice,
// the bell and the Russian date widgets. The program calls it once at start;
// tests of windows call it too.
namespace lmw {

void installCommonUi();

}  // namespace lmw
