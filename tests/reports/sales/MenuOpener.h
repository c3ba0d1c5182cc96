#pragma once
// A window of the sales analyses opened from its main-menu row through the
// window registry, as the program's menu opens it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

#include "reports/sales/hits/ui/FormHitSale.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "shell/menu/MainMenuTable.h"

namespace lmw::test {

struct SalesMenu {
  shell::WindowRegistry reg;
  QObject mainWin;
  QObject* last = nullptr;
  std::unique_ptr<shell::TMainMenu> menu;
  SalesMenu() {
    reports::registerSalesWindows(reg);
    shell::MenuHooks h;
    h.right = [](int) { return true; };
    h.show = [this](QObject* w, bool) { last = w; };
    menu = std::make_unique<shell::TMainMenu>(&mainWin, reg, std::move(h));
  }
  // The window the row opens (null when the row is missing or opens
  // another kind).
  template <class W>
  QPointer<W> open(const char* row) {
    last = nullptr;
    EXPECT_NE(shell::FindMenuRow(QString::fromLatin1(row)), nullptr) << row;
    menu->Click(QString::fromLatin1(row));
    return qobject_cast<W*>(last);
  }
};

// Closes the window and checks that it freed itself.
template <class W>
void closeAndCheckFreed(QPointer<W>& w) {
  w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());
}

}  // namespace lmw::test
