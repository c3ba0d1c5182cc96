#pragma once
// The main menu over a registry that records every window it makes: the
// windows are plain objects keeping their owner and presets, "showing" one
// is recorded, and the menu log is read back from the data folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QPointer>
#include <memory>
#include <vector>

#include "ShellFixture.h"
#include "base/text/CodePage.h"
#include "base/messages/MessageBox.h"
#include "shell/menu/MainMenu.h"
#include "shell/menu/MainMenuTable.h"
#include "shell/WindowRegistry.h"

namespace lmw::test {

class RecordedWindow : public QObject, public shell::PendingPresets {
 public:
  explicit RecordedWindow(QObject* owner) : QObject(owner) {}
};

struct ShownWindow {
  QString cls;
  bool modal = false;
  QObject* owner = nullptr;
  shell::PendingPresets* presets = nullptr;
};

class MenuFixture : public ::testing::Test {
 protected:
  StoreFolder folder;
  ShellTime time;
  ScopedRecordingPresenter msgs;
  shell::WindowRegistry reg;
  QObject mainWin;
  shell::TMainMenu* menu = nullptr;
  std::vector<ShownWindow> shown;
  // A QPointer turns null when its window is destroyed, so TearDown can tell which windows still
  // exist.
  std::vector<QPointer<QObject>> made;
  std::function<void(QObject*, bool)> onShow;  // a test's own reaction to a shown window

  void SetUp() override {
    shell::ResetMenuState();
    for (const shell::MenuWindowClass& c : shell::MenuWindowClasses()) {
      // The factory outlives this loop, so it captures its own copy of the class name.
      const QString cls = c.cls;
      reg.add(cls, c.subsystem, [this, cls](QObject* owner, const QVariantList& args) -> QObject* {
        auto* w = new RecordedWindow(owner);
        w->className = cls;
        w->args = args;
        made.push_back(w);
        return w;
      });
    }
    shell::MenuHooks h;
    h.right = [](int) { return true; };
    h.show = [this](QObject* w, bool modal) {
      auto* p = shell::pendingPresets(w);
      // A window without presets is still recorded, with an empty class name.
      shown.push_back({p ? p->className : QString(), modal, w->parent(), p});
      if (onShow) onShow(w, modal);
    };
    menu = new shell::TMainMenu(&mainWin, reg, std::move(h));
    // The switches start from their default values, and a test sets those it needs.
    menu->Context().sw = {};
    for (const shell::MenuRow& r : shell::MainMenuRows()) {
      // Rows without a name get no action, since actions are found by name.
      if (!*r.name) continue;
      auto* a = new QAction(QString::fromUtf16(r.caption), &mainWin);
      a->setObjectName(QString::fromLatin1(r.name));
      a->setCheckable(r.kind == shell::MenuKind::Check);
      // A zero tag leaves the action's data unset.
      if (r.tag) a->setData(static_cast<int>(r.tag));
      menu->Actions()[a->objectName()] = a;
    }
  }
  void TearDown() override {
    // Windows with a parent are left for that parent to delete; deleting only the parentless ones
    // avoids a second delete.
    for (auto& w : made)
      if (w && !w->parent()) delete w.data();
  }

  QAction* act(const QString& name) { return menu->Actions().at(name); }
  void click(const QString& name) { menu->Click(name, act(name)); }

  QStringList logLines() const {
    QFile f(globals().DirCommon + "/fmenulog.txt");
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList out;
    for (const QByteArray& l : f.readAll().split('\n'))
      if (!l.trimmed().isEmpty()) out << cp::fromCp1251(l.trimmed());
    return out;
  }
  QStringList shownClasses() const {
    QStringList out;
    for (const ShownWindow& s : shown) out << s.cls;
    return out;
  }
};

}  // namespace lmw::test
