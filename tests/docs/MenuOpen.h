#pragma once
// A main menu item clicked on a registry of the test: the window it opens is
// shown, kept in the list the fixture frees, and returned as W.
#include <QAction>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "shell/menu/MainMenu.h"
#include "shell/WindowRegistry.h"

namespace lmw::test {

template <class W>
W* OpenFromMenu(shell::WindowRegistry& reg, QWidget& mainWin, std::vector<QPointer<QObject>>& shown,
                const QString& item, const QString& caption) {
  shell::MenuHooks h;
  h.right = [](int) { return true; };
  h.show = [&shown](QObject* w, bool) {
    shown.push_back(w);
    static_cast<QWidget*>(w)->show();
  };
  shell::TMainMenu menu(&mainWin, reg, std::move(h));
  auto* a = new QAction(caption, &mainWin);
  a->setObjectName(item);
  menu.Actions()[a->objectName()] = a;
  menu.Click(item, a);
  return shown.empty() ? nullptr : dynamic_cast<W*>(shown.back().data());
}

}  // namespace lmw::test
