/*
 * Checks the table of menu rows against itself, against the visibility rules and against the
 * window registry. The first tests walk the rows in order and compare counts, names, parents and
 * shared commands. The last one registers the windows and splits the classes the menu needs into
 * registered and pending ones, which must agree with the pending report.
 */
#include "shell/menu/MainMenuTable.h"

#include <gtest/gtest.h>

#include <set>

#include "shell/menu/MainMenu.h"
#include "shell/menu/MenuRules.h"
#include "shell/WindowRegistry.h"
#include "shell/ui/main/MainMenuBar.h"
#include "shell/ui/ShellWindows.h"

using namespace lmw::shell;

TEST(MainMenuTable, HoldsTheWholeMenuInOrder) {
  const auto rows = MainMenuRows();
  EXPECT_EQ(rows.size(), 729u);  // with the Filvan sales report beside Norvel's
  int separators = 0;
  QStringList tops;
  for (const MenuRow& r : rows) {
    if (r.kind == MenuKind::Separator) ++separators;
    // An empty parent string marks a top-level menu, so the captions are gathered in table order.
    if (!*r.parent) tops << QString::fromUtf16(r.caption);
  }
  EXPECT_EQ(separators, 80);
  EXPECT_EQ(static_cast<int>(rows.size()) - separators, 649);
  EXPECT_EQ(tops, (QStringList{"&Документы", "&Редактирование", "&Управление", "&Отчеты", "&Аналитика", "&Избранное",
                               "&Настройка", "&Сервис", "&Помощь", "&Выход"}));
}

TEST(MainMenuTable, NamesAreUniqueAndParentsAreSubmenusAboveTheirItems) {
  std::set<QString> seen;
  for (const MenuRow& r : MainMenuRows()) {
    if (*r.parent) {
      const MenuRow* p = FindMenuRow(QString::fromLatin1(r.parent));
      ASSERT_NE(p, nullptr) << r.name;
      EXPECT_EQ(p->kind, MenuKind::Submenu) << r.name;
      // Names enter the set as their rows are passed, so finding the parent here proves that its
      // row stands higher in the table.
      EXPECT_TRUE(seen.count(QString::fromLatin1(r.parent))) << r.name << " comes before its menu";
    }
    if (!*r.name) continue;
    EXPECT_TRUE(seen.insert(QString::fromLatin1(r.name)).second) << "duplicate " << r.name;
    if (r.kind == MenuKind::Window) {
      EXPECT_TRUE(*r.cls) << r.name;
      EXPECT_GT(r.subsystem, 0) << r.name;
    }
  }
  // Every item the visibility rules name is in the menu.
  for (const QString& n : RuleItemNames()) EXPECT_NE(FindMenuRow(n), nullptr) << n.toStdString();
}

TEST(MainMenuTable, SharedCommandsBelongToAnItemOrAreCommandsOfTheirOwn) {
  int shared = 0;
  QStringList ownless;
  for (const MenuRow& r : MainMenuRows()) {
    if (!*r.command) continue;
    ++shared;
    const QString c = QString::fromLatin1(r.command);
    // A command is an item's name plus "Click", five characters: "MenuHitSaleClick" gives the item
    // "MenuHitSale".
    const MenuRow* owner = FindMenuRow(c.left(c.size() - 5));
    if (!owner) {
      ownless << c;
      continue;
    }
    EXPECT_EQ(owner->kind, r.kind) << r.name;
    EXPECT_STREQ(owner->cls, r.cls) << r.name;
  }
  EXPECT_GT(shared, 40);
  // The money statement's command keeps its old name of its own.
  EXPECT_EQ(ownless, QStringList{"MenuObVedAcClick"});
  int hitSale = 0;
  // Each match adds 1, so the sum counts the rows that lead to this one command.
  for (const MenuRow& r : MainMenuRows()) hitSale += MenuCommandOf(r) == "MenuHitSaleClick";
  EXPECT_EQ(hitSale, 3);
}

TEST(MainMenuTable, EveryWindowClassIsRegisteredOrPendingWithItsSubsystem) {
  WindowRegistry reg;
  registerShellWindows(reg);
  registerMenuWindows(reg);
  int pending = 0;
  for (const MenuWindowClass& c : MenuWindowClasses()) {
    EXPECT_TRUE(c.cls.startsWith('T')) << c.cls.toStdString();
    if (reg.has(c.cls)) {
      EXPECT_EQ(reg.subsystem(c.cls), c.subsystem) << c.cls.toStdString();
    } else {
      ++pending;
      EXPECT_GT(c.subsystem, 0) << c.cls.toStdString();
    }
  }
  const QStringList report = PendingWindowReport(reg);
  int listed = 0;
  for (const QString& line : report) {
    // A report line is a heading, a colon and a space, then class names parted by ", ". Skipping
    // two characters from the colon leaves the names alone to be counted.
    listed += static_cast<int>(line.mid(line.indexOf(':') + 2).split(", ").size());
    std::cout << line.toStdString() << "\n";
  }
  EXPECT_EQ(listed, pending);
  // When no line matches, value(0) gives an empty string, so the check fails instead of reading
  // past the list.
  EXPECT_TRUE(report.filter("Подсистема 7: ").value(0).contains("TFormNakl00"));
  for (const char* own : {"TFormTestTL", "TFormAddDelProg", "TAbout2013", "TFormMagOper", "TFormInfoDesk"})
    EXPECT_TRUE(reg.has(own)) << own;
}
