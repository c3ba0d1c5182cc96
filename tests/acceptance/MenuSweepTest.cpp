// Every leaf of the main menu a person can reach on a new folder, clicked in
// turn: each opens a window, asks or says something, hands a file to the
// desktop or ticks itself. A leaf after which nothing at all shows fails the
// sweep, in both storage modes.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <cstdio>
#include <set>

#include "acceptance/Walk.h"
#include "base/messages/FileDialog.h"
#include "platform/office/Handover.h"
#include "shell/menu/MainMenuTable.h"
#include "shell/ui/main/MainF.h"

using namespace lmw;
using namespace lmw::test;

namespace {

// Items a sweep leaves alone: they end the program.
const std::set<QString>& NotClicked() {
  static const std::set<QString> s = {"MenuExit", "MenuExit2"};
  return s;
}

// The visible windows other than the main one.
std::set<QWidget*> VisibleWindows(QWidget* main) {
  std::set<QWidget*> out;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != main && w->isVisible()) out.insert(w);
  return out;
}

// Whether a person can reach the item: it and every menu above it shown.
bool Reachable(shell::TMainF& m, const shell::MenuRow& row) {
  QAction* a = MenuItem(m, row.name);
  if (!a || !a->isVisible() || !a->isEnabled()) return false;
  for (const QString& up : shell::MenuAncestors(row)) {
    QAction* p = MenuItem(m, up.toLatin1().constData());
    if (!p || !p->isVisible() || !p->isEnabled()) return false;
  }
  return true;
}

struct Sweep {
  int clicked = 0;
  QStringList silent;
};

void SweepMenu(Walk& walk, Sweep& out) {
  ScopedFileDialogRecorder files;
  office::ScopedJournalLauncher desktop;
  const int rc = walk.run([&](shell::TMainF& m) {
    // Every question of the sweep is declined: it only looks.
    walk.boxes().answer(QString(), MsgResult::No);
    std::set<QString> withChildren;
    for (const shell::MenuRow& r : shell::MainMenuRows())
      if (*r.parent) withChildren.insert(QString::fromLatin1(r.parent));
    // A window that comes up modal is seen and closed: the sweep goes on.
    QStringList modalSeen;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        modalSeen << modal->windowTitle();
        if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
        else modal->close();
      }
    });
    closer.start(0);
    // One click of an action; whether anything showed.
    auto click = [&](QAction* a, const QString& name) {
      const std::set<QWidget*> before = VisibleWindows(&m);
      const qsizetype boxes = walk.boxes().shown.size(), asked = files.rec.journal.size(),
                      opened = desktop.journal.opened.size(), modals = modalSeen.size();
      const bool checked = a->isChecked();
      if (qEnvironmentVariableIsSet("LMW_WALK_TRACE")) std::fprintf(stderr, "sweep: %s\n", qPrintable(name));
      ++out.clicked;
      a->trigger();
      std::set<QWidget*> now;
      auto seen = [&] {
        now = VisibleWindows(&m);
        for (QWidget* w : now)
          if (!before.count(w)) return true;
        return walk.boxes().shown.size() > boxes || files.rec.journal.size() > asked ||
               desktop.journal.opened.size() > opened || modalSeen.size() > modals || a->isChecked() != checked;
      };
      if (!Walk::until(seen, 3000)) out.silent << name + QStringLiteral(" \"") + a->text().remove(QLatin1Char('&')) + '"';
      if (a->isCheckable() && a->isChecked() != checked) a->trigger();  // back as it was
      for (QWidget* w : VisibleWindows(&m))
        if (!before.count(w)) w->close();
      QApplication::processEvents();
    };
    for (const shell::MenuRow& r : shell::MainMenuRows()) {
      const QString name = QString::fromLatin1(r.name);
      if (name.isEmpty() || r.kind == shell::MenuKind::Separator || NotClicked().count(name)) continue;
      if (r.kind == shell::MenuKind::Submenu && withChildren.count(name)) continue;
      if (!Reachable(m, r)) continue;
      QAction* a = MenuItem(m, r.name);
      if (r.kind != shell::MenuKind::Submenu) {
        click(a, name);
        continue;
      }
      // A list the program fills as it opens: each of its items is a leaf.
      emit a->menu()->aboutToShow();
      const QList<QAction*> items = a->menu()->actions();
      if (items.isEmpty()) out.silent << name + QStringLiteral(" (an empty list)");
      for (QAction* item : items)
        if (!item->isSeparator()) click(item, name + QStringLiteral(" > ") + item->text());
    }
    closer.stop();
  });
  EXPECT_EQ(rc, 0);
}

void ExpectEveryLeafShows(Walk::Mode mode) {
  Walk walk(mode);
  walk.keys << QStringLiteral("MASTER");  // the set-up items too
  Sweep s;
  SweepMenu(walk, s);
  ::testing::Test::RecordProperty("clicked", s.clicked);
  EXPECT_GT(s.clicked, 300);
  EXPECT_TRUE(s.silent.isEmpty()) << s.silent.size() << " of " << s.clicked << " leaves show nothing:\n"
                                  << s.silent.join(QLatin1Char('\n')).toStdString();
}

}  // namespace

TEST(AcceptanceMenuSweep, FileModeEveryLeafShowsSomething) { ExpectEveryLeafShows(Walk::Mode::File); }

TEST(AcceptanceMenuSweep, SqlModeEveryLeafShowsSomething) { ExpectEveryLeafShows(Walk::Mode::Sql); }
