#pragma once
// A window of a main-menu row, made through the window registry as the menu
// makes it (the placeholder when its class is not registered).
#include <QString>

#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenuTable.h"

namespace lmw::test {

template <class W>
W* windowOfMenuRow(const char* item) {
  const shell::MenuRow* row = shell::FindMenuRow(QString::fromLatin1(item));
  if (!row) return nullptr;
  shell::WindowRequest r;
  r.className = QString::fromLatin1(row->cls);
  r.subsystem = row->subsystem;
  r.caption = QString::fromUtf16(row->caption);
  return dynamic_cast<W*>(shell::windowRegistry().create(r));
}

}  // namespace lmw::test
