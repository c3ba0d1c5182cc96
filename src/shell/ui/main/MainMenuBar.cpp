/*
 * Turns the rows of the menu table into Qt menus and actions, and keeps every named action in the
 * map of the TMainMenu it returns. A triggered item goes to Click under its row's name. Submenus
 * whose content depends on data are filled when they open, once Opened has agreed. SetBestMenu and
 * MenuOf work from that map, so they need a menu that BuildMainMenu has already filled; MenuTreeOf
 * reads a finished bar back into plain nodes.
 */
#include "shell/ui/main/MainMenuBar.h"

#include <QDir>
#include <QFileInfo>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "base/messages/FileDialog.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "common/logs/MenuLog.h"
#include "common/Utilities.h"
#include "common/ui/windows/FormExcel2021.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "shell/Config.h"
#include "shell/menu/MainMenuTable.h"
#include "shell/OutsidePrograms.h"
#include "shell/WindowRegistry.h"
#include "shell/ui/main/FormAddDelProg.h"
#include "shell/ui/service/FormTestTL.h"

namespace lmw::shell {

namespace {

// Items added at run time below the form's own items of a submenu.
int formItems(const char* menu) {
  // The fillers compare this count with the submenu's actions, separators counted on both sides.
  // With 2 rows in the table, 2 actions mean nothing was added yet, and a third means the run-time
  // items are already there.
  int n = 0;
  for (const MenuRow& r : MainMenuRows())
    if (QLatin1String(r.parent) == QLatin1String(menu)) ++n;
  return n;
}

// Fills the submenu until an opening has added at least one item; an empty list is therefore asked
// for again at the next opening. All added items share one object name, so the tag is what tells
// them apart.
void fillInitDebts(TMainMenu& m, QMenu* sub) {
  if (sub->actions().size() > formItems("MenuEditInitOst")) return;
  if (!m.Hooks().ownOrganisations) return;
  for (const auto& [caption, tag] : InitDebtItems(m.Hooks().ownOrganisations())) {
    QAction* a = sub->addAction(caption);
    a->setData(tag);
    a->setObjectName(QStringLiteral("MenuEditInitOst1000"));
    // The tag is copied by an init-capture because it is a structured binding, which a lambda
    // could not capture by name before C++20.
    QObject::connect(a, &QAction::triggered, &m, [&m, a, tag = tag] { m.EditInitOst(tag, a); });
  }
}

// One item per user price-tag layout of the data folder ("FormCen\*.fc"),
// made anew at each opening: another workstation may have added one.
void fillPrintCenUser(TMainMenu& m, QMenu* sub) {
  sub->clear();
  const QDir dir(globals().DirBase + QStringLiteral("/FormCen"));
  for (const QFileInfo& f : dir.entryInfoList({QStringLiteral("*.fc")}, QDir::Files, QDir::Name)) {
    QAction* a = sub->addAction(f.completeBaseName());
    a->setObjectName(QStringLiteral("MenuPrintCenUserItem"));
    QObject::connect(a, &QAction::triggered, &m, [&m, a] { m.PrintCenUser(a); });
  }
  if (sub->isEmpty()) {
    // The empty list tells where the layouts go when it is clicked.
    QAction* none = sub->addAction(QStringLiteral("(макетов нет)"));
    none->setObjectName(QStringLiteral("MenuPrintCenUserNone"));
    // The folder is captured by value: dir is gone by the time the item is clicked.
    QObject::connect(none, &QAction::triggered, sub, [folder = dir.path()] {
      MesInfo(QStringLiteral("Своих макетов ценников нет: файлы макетов (*.fc) кладутся в папку \"") +
              QDir::toNativeSeparators(folder) + QStringLiteral("\"."));
    });
  }
}

void fillMonitorCaptions(QMenu* sub) {
  // An action without data reads as tag 0 and keeps its caption. The others get theirs anew at
  // each opening.
  for (QAction* a : sub->actions())
    if (const int tag = a->data().toInt(); tag > 0) a->setText(MonitorCaption(tag, GlobalIni()));
}

void fillOutsidePrograms(QMenu* sub) {
  if (sub->actions().size() > formItems("MenuAddProg")) return;
  const QString file = ProgListFile(globals().CurOperCode);
  for (const QString& line : ReadProgList(file)) {
    const ProgItem p = SplitProgLine(line);
    QAction* a = sub->addAction(p.caption);
    a->setToolTip(p.path);
    a->setStatusTip(p.path);
    // The path is copied into the handler because p lives for one pass of the loop only.
    QObject::connect(a, &QAction::triggered, sub, [path = p.path] { StartOutsideProgram(path); });
  }
}

}  // namespace

QString AskOpenFile(QWidget* parent, const QString& filter) { return AskOpenFileName(parent, QString(), QString(), filter); }

QString AskOpenFile(QWidget* parent, const QString& filter, const QString& title, const QString& dir) {
  QString d = dir;
  // Qt separates folders with "/" on every platform, so "D:\In\New" becomes "D:/In/New".
  d.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return AskOpenFileName(parent, title, d, filter);
}

QMenu* MenuOf(TMainMenu& menu, const QString& name) {
  // Looked up with find, since operator[] would add a null action for an unknown name. A plain
  // item also gives null, as its action has no menu.
  auto it = menu.Actions().find(name);
  return it == menu.Actions().end() || !it->second ? nullptr : it->second->menu();
}

TMainMenu* BuildMainMenu(QMainWindow& owner, WindowRegistry& reg, MenuHooks hooks) {
  // Defaults go only into hooks the caller left empty, and must be set before the hooks are moved
  // into the menu below. They hold owner by reference, which works because the menu is owner's
  // child.
  if (!hooks.closeMain) hooks.closeMain = [&owner] { owner.close(); };
  if (!hooks.showHelp) hooks.showHelp = [&owner] { ShowHelpFile(&owner); };
  if (!hooks.testRound)
    hooks.testRound = [&owner] {
      TFormExcel2021 x(&owner);
      x.Test();
      x.FormClose();
      // The sheet opens in the desktop's spreadsheet program, where there is one.
      MesInfo(QStringLiteral("Тестовый лист записан в файл \"") + QDir::toNativeSeparators(x.HandedOver) +
              QStringLiteral("\"."));
    };
  auto* m = new TMainMenu(&owner, reg, std::move(hooks));
  QMenuBar* bar = owner.menuBar();
  // Submenus made so far, by name. A submenu's row must come before the rows of its children: a
  // parent not yet here reads as null, which would put an item on the bar itself.
  std::map<QString, QMenu*> menus;
  for (const MenuRow& r : MainMenuRows()) {
    const QString name = QString::fromLatin1(r.name);
    const QString caption = QString::fromUtf16(r.caption);
    QMenu* parent = *r.parent ? menus[QString::fromLatin1(r.parent)] : nullptr;
    QAction* a = nullptr;
    if (r.kind == MenuKind::Submenu) {
      auto* sub = new QMenu(caption, parent ? static_cast<QWidget*>(parent) : bar);
      sub->setObjectName(name);
      a = sub->menuAction();
      if (parent)
        parent->addMenu(sub);
      else
        bar->addMenu(sub);
      menus[name] = sub;
      QObject::connect(sub, &QMenu::aboutToShow, m, [m, sub, name] {
        // A refusal leaves the submenu unfilled but does not keep it from showing, as aboutToShow
        // cannot cancel an opening.
        if (!m->Opened(name)) return;
        if (name == QLatin1String("MenuEditInitOst")) fillInitDebts(*m, sub);
        if (name == QLatin1String("MenuAutoPPCGrup")) fillMonitorCaptions(sub);
        if (name == QLatin1String("MenuAddProg")) fillOutsidePrograms(sub);
        if (name == QLatin1String("MenuPrintCenUser")) fillPrintCenUser(*m, sub);
      });
    } else if (r.kind == MenuKind::Separator) {
      a = parent->addSeparator();
    } else {
      a = parent ? parent->addAction(caption) : bar->addAction(caption);
      a->setCheckable(r.kind == MenuKind::Check);
      if (r.tag) a->setData(static_cast<int>(r.tag));
      QObject::connect(a, &QAction::triggered, m, [m, a, name] { m->Click(name, a); });
    }
    // Rows without a name stay out of the map and cannot be found by MenuOf. For a submenu the map
    // holds its menuAction, through which MenuOf reaches the menu.
    if (!name.isEmpty()) {
      a->setObjectName(name);
      m->Actions()[name] = a;
    }
  }
  return m;
}

namespace {
// Walks the submenus depth first. Hidden items are kept and marked as not visible, so the reader
// decides what to do with them.
MenuNode nodeOf(const QAction* a) {
  MenuNode n;
  n.name = a->objectName();
  n.caption = a->text();
  n.visible = a->isVisible();
  if (const QMenu* sub = a->menu())
    for (const QAction* c : sub->actions())
      if (!c->isSeparator()) n.children.push_back(nodeOf(c));
  return n;
}
}  // namespace

std::vector<MenuNode> MenuTreeOf(const QMenuBar& bar) {
  std::vector<MenuNode> out;
  for (const QAction* a : bar.actions())
    if (!a->isSeparator()) out.push_back(nodeOf(a));
  return out;
}

void SetBestMenu(TMainMenu& menu, int operCode) {
  QMenu* best = MenuOf(menu, QStringLiteral("MenuBest"));
  if (!best) return;
  // Cleared before the rights check, so a repeated call neither doubles the items nor leaves those
  // of an operator who lacks the right.
  best->clear();
  // Favourites are a right of their own where rights are in force.
  if (menu.Context().rightsInForce && !menu.Context().r(53)) {
    best->menuAction()->setVisible(false);
    return;
  }
  const ini::IniFile file(fs::joinPath(globals().DirCommon, QStringLiteral("\\menu.ini")));
  for (const Favourite& f : CollectFavourites(menu.Actions(), file, operCode)) {
    // The source must be a name in the map, as its action is used at once. The caption is copied
    // as it stands now; a later renaming reaches the copy at the next call.
    QAction* source = menu.Actions()[f.source];
    QAction* a = best->addAction(source->text());
    a->setObjectName(f.source);  // logged as the item it copies
    a->setData(f.tag);
    // Click gets the source's name but the copy's action, which is why the copy needs its own tag.
    QObject::connect(a, &QAction::triggered, &menu, [m = &menu, a, n = f.source] { m->Click(n, a); });
  }
  // Also shows the menu again after an earlier call had hidden it.
  best->menuAction()->setVisible(!best->actions().isEmpty());
}

void registerMenuWindows(WindowRegistry& reg) {
  // An owner that is not a widget casts to null, and the window is then made without a parent.
  reg.add(QStringLiteral("TFormTestTL"), 6, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormTestTL(qobject_cast<QWidget*>(owner));
  });
  reg.add(QStringLiteral("TFormAddDelProg"), 6, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormAddDelProg(qobject_cast<QWidget*>(owner));
  });
}

}  // namespace lmw::shell
