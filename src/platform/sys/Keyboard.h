#pragma once
// The keyboard layout the desktop types in now: the name of the active XKB
// group ("English (US)", "Russian", …), or "unknown" without an X display.
// Tests put a probe of their own in its place.
#include <QString>
#include <functional>

namespace lmw::sys {

QString keyboardLayout();
// Whether a layout name is the US English one; "unknown" is taken as such,
// since nothing can be told then.
bool isUsEnglishLayout(const QString& name);
// nullptr puts the X probe back.
void setKeyboardLayoutProbe(std::function<QString()> probe);

}  // namespace lmw::sys
