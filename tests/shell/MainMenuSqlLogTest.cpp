/*
 * Clicks three menu items with a data module installed as the SQL services, then reads the log
 * table back. Only one of the clicks may leave a row, holding the item's name, its caption and the
 * current operator's code.
 */
#include <gtest/gtest.h>

#include <QObject>

#include "MenuFixture.h"
#include "db/DataModServices.h"
#include "support/SqlFixture.h"
#include "shell/menu/MainMenu.h"
#include "shell/WindowRegistry.h"

using namespace lmw;
using namespace lmw::shell;

class MainMenuSqlLog : public test::SqlFixture {};

TEST_F(MainMenuSqlLog, LoggedItemsAreRowsOfTheMenuLogTable) {
  DataModServices services(*dm);
  setSqlServices(&services);
  globals().CurOperCode = 4;
  WindowRegistry reg;
  reg.setPendingFactory([](const WindowRequest& r) -> QObject* {
    auto* w = new test::RecordedWindow(r.owner);
    w->className = r.className;
    return w;
  });
  QObject owner;
  MenuHooks h;
  h.show = [](QObject*, bool) {};
  auto* menu = new TMainMenu(&owner, reg, std::move(h));
  menu->Click("MenuPrice");
  menu->Click("MenuWorkerLog");  // not logged
  menu->Click("MenuFifo01");     // no action
  // The services object is a local of this test, so the global pointer is cleared before that
  // object goes out of scope.
  setSqlServices(nullptr);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM FMENULOG"), "1");
  EXPECT_EQ(scalar("SELECT FMENULOG_NAME || '|' || FMENULOG_CAPTION || '|' || FMENULOG_OPERKOD FROM FMENULOG"),
            "MenuPrice|Остатки товаров на учетном счете|4");
}
