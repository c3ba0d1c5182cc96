// Every window the program registers, opened as the program opens it, has no
// enabled button or menu action that nothing answers: a person who clicks
// one gets something; and no button a person sees as a blank square. State holders (check boxes, radio buttons, checkable
// actions) are read by their windows and are not looked at.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontInfo>
#include <QMenu>
#include <QMetaMethod>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QWidgetAction>
#include <cstdio>
#include <set>

#include "acceptance/Walk.h"
#include "base/Globals.h"
#include "shell/WindowRegistry.h"
#include "shell/ui/main/MainF.h"

using namespace lmw;
using namespace lmw::test;

namespace {

// Whether anything listens to the object's signal.
struct SignalPeek : QObject {
  bool listened(const QMetaMethod& m) const { return isSignalConnected(m); }
};
bool Listened(const QObject* o, const char* signature) {
  const QMetaObject* mo = o->metaObject();
  const int i = mo->indexOfSignal(signature);
  return i >= 0 && static_cast<const SignalPeek*>(o)->listened(mo->method(i));
}

bool ButtonAnswers(const QAbstractButton* b) {
  for (const char* s : {"clicked(bool)", "pressed()", "released()", "toggled(bool)"})
    if (Listened(b, s)) return true;
  if (auto* p = qobject_cast<const QPushButton*>(b); p && p->menu()) return true;
  if (auto* t = qobject_cast<const QToolButton*>(b); t && (t->menu() || t->defaultAction())) return true;
  // The box's own buttons answer through the box.
  for (const QObject* up = b->parent(); up; up = up->parent())
    if (qobject_cast<const QDialogButtonBox*>(up)) return true;
  return false;
}

bool ActionAnswers(const QAction* a) {
  if (a->isSeparator() || a->menu() || a->isCheckable() || qobject_cast<const QWidgetAction*>(a)) return true;
  for (const char* s : {"triggered(bool)", "toggled(bool)"})
    if (Listened(a, s)) return true;
  if (a->actionGroup() && Listened(a->actionGroup(), "triggered(QAction*)")) return true;
  // A menu whose own signal takes its actions answers them all.
  for (QObject* w : a->associatedObjects())
    if (auto* m = qobject_cast<QMenu*>(w); m && Listened(m, "triggered(QAction*)")) return true;
  return false;
}

QString Name(const QObject* o, const QString& text) {
  return (o->objectName().isEmpty() ? QStringLiteral("?") : o->objectName()) + QStringLiteral(" \"") +
         QString(text).remove(QLatin1Char('&')) + QStringLiteral("\"");
}

// Shown when the window is, or on a page of it one turns to (a tab).
bool Reachable(QWidget* c, QWidget* window) {
  for (QWidget* a = c; a && a != window; a = a->parentWidget())
    if (a->isHidden() && !qobject_cast<QStackedWidget*>(a->parentWidget())) return false;
  return true;
}

// The dead controls of one window: "Class: name "text"".
QStringList DeadControls(const QString& cls, QWidget* w) {
  QStringList out;
  for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
    if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) continue;
    if (!b->isEnabled() || !Reachable(b, w)) continue;
    // Qt's own inner buttons (tab scrollers, spin arrows) carry no name.
    if (b->objectName().startsWith(QLatin1String("qt_")) || (b->objectName().isEmpty() && b->text().isEmpty()))
      continue;
    if (!ButtonAnswers(b)) out << cls + QStringLiteral(": ") + Name(b, b->text());
  }
  std::set<QAction*> seen;
  std::function<void(QAction*)> visit = [&](QAction* a) {
    if (!seen.insert(a).second) return;
    if (a->menu())
      for (QAction* sub : a->menu()->actions()) visit(sub);
    if (!a->isEnabled() || !a->isVisible() || a->text().isEmpty()) return;
    if (a->objectName().startsWith(QLatin1String("qt_"))) return;
    if (!ActionAnswers(a)) out << cls + QStringLiteral(": ") + Name(a, a->text());
  };
  for (QAction* a : w->findChildren<QAction*>()) visit(a);
  for (QMenu* m : w->findChildren<QMenu*>())
    for (QAction* a : m->actions()) visit(a);
  out.removeDuplicates();
  return out;
}

// The buttons of one window a person sees as blank squares: shown, enabled,
// and with neither a caption nor a picture (an icon or a tool button's
// arrow). Check boxes and radio buttons are boxes with a caption beside
// them; a table's corner button is Qt's own.
QStringList BlankButtons(const QString& cls, QWidget* w) {
  QStringList out;
  for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
    if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) continue;
    if (qobject_cast<QAbstractItemView*>(b->parentWidget())) continue;
    if (!b->isEnabled() || !Reachable(b, w) || b->objectName().startsWith(QLatin1String("qt_"))) continue;
    if (!b->text().trimmed().isEmpty() || !b->icon().isNull()) continue;
    if (auto* t = qobject_cast<QToolButton*>(b); t && t->arrowType() != Qt::NoArrow) continue;
    out << cls + QStringLiteral(": ") + Name(b, b->toolTip());
  }
  return out;
}

// Controls left without a handler on purpose: their windows keep them for
// a later build or show them disabled in use; each is named here so a new
// dead one stands out.
const std::set<QString>& Allowed() {
  static const std::set<QString> s = {
      // The receipt windows keep the document base's reserve and order
      // buttons, which only the sales invoices answer.
      "TFormPrh: BitBtnRez \"Резерв\"", "TFormPrh: BitBtnZak \"Заказ\"",
      "TFormPrh07: BitBtnRez \"Резерв\"", "TFormPrh07: BitBtnZak \"Заказ\"",
      "TFormPrh08: BitBtnRez \"Резерв\"", "TFormPrh08: BitBtnZak \"Заказ\"",
      "TFormPrhUkr: BitBtnRez \"Резерв\"", "TFormPrhUkr: BitBtnZak \"Заказ\"",
      // The second print view's "Обновить" has no action.
      "TFormEasyZ: MenuRefresh2 \"Обновить\"",
      // The favourites set-up's "Помощь" does nothing.
      "TFormSetBest: ? \"Помощь\"",
      // The stock comparison's "Печать документа" carries no action.
      "TFormViro: ButPrint \"Печать документа\"",
  };
  return s;
}

}  // namespace

TEST(AcceptanceWindowScan, NoEnabledControlIsDead) {
  Walk walk(Walk::Mode::File);
  QStringList dead, blank;
  int scanned = 0;
  const int rc = walk.run([&](shell::TMainF& m) {
    shell::WindowRegistry& reg = shell::windowRegistry();
    // A window that goes modal while opening is closed at once: the scan
    // looks at what stays open.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    closer.start(0);
    for (const QString& cls : reg.classes()) {
      ++scanned;
      if (qEnvironmentVariableIsSet("LMW_WALK_TRACE")) std::fprintf(stderr, "scan: %s\n", qPrintable(cls));
      QPointer<QObject> o = reg.create({cls, reg.subsystem(cls), QString(), &m, {}});
      auto* w = qobject_cast<QWidget*>(o.data());
      if (!w) continue;
      w->show();
      QApplication::processEvents();
      if (o) {
        dead << DeadControls(cls, w);
        blank << BlankButtons(cls, w);
        w->close();
      }
      QApplication::processEvents();
      delete o.data();
    }
  });
  EXPECT_EQ(rc, 0);
  EXPECT_GT(scanned, 250);
  QStringList unexpected;
  for (const QString& d : dead)
    if (!Allowed().count(d)) unexpected << d;
  EXPECT_TRUE(unexpected.isEmpty()) << unexpected.size() << " dead controls:\n"
                                    << unexpected.join(QLatin1Char('\n')).toStdString();
  blank.removeDuplicates();
  EXPECT_TRUE(blank.isEmpty()) << blank.size() << " buttons with neither caption nor picture (\"tooltip\"):\n"
                               << blank.join(QLatin1Char('\n')).toStdString();
}

// The text views that line their columns up with blanks show a fixed-pitch
// font, whatever the settings name (their "Lucida Console" is missing here).
TEST(AcceptanceWindowScan, PrintViewsShowAFixedPitchFont) {
  const struct {
    const char* cls;
    QStringList views;
  } windows[] = {
      {"TFormPrice", {"MemoPrice", "MemoPrintBlank", "MemoPrintSel"}},
      {"TFormAccount", {"REPrint", "MemoPrintBlank"}},
      {"TFormAutoZ2018", {"MemoPrint"}},
      {"TFormNakl", {"MemoDoc", "MemoBlank"}},
      {"TFormListNk", {"MemoPrint"}},
  };
  Walk walk(Walk::Mode::File);
  QStringList wrong;
  int checked = 0;
  const int rc = walk.run([&](shell::TMainF& m) {
    EXPECT_EQ(globals().VideoFontName, "Lucida Console");  // as a new data folder has it
    shell::WindowRegistry& reg = shell::windowRegistry();
    for (const auto& w : windows) {
      const QString cls = QString::fromLatin1(w.cls);
      QPointer<QObject> o = reg.create({cls, reg.subsystem(cls), QString(), &m, {}});
      auto* win = qobject_cast<QWidget*>(o.data());
      if (!win) {
        wrong << cls + QStringLiteral(": not opened");
        continue;
      }
      win->show();  // some windows set their fonts as they are shown
      QApplication::processEvents();
      for (const QString& name : w.views) {
        auto* view = win->findChild<QPlainTextEdit*>(name);
        if (!view) {
          wrong << cls + QStringLiteral(": no ") + name;
          continue;
        }
        ++checked;
        const QFontInfo info(view->font());
        if (!info.fixedPitch()) wrong << cls + QStringLiteral(": ") + name + QStringLiteral(" in ") + info.family();
      }
      if (o) win->close();
      QApplication::processEvents();
      delete o.data();
    }
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(checked, 9);
  EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
}

// Windows of this round opened from their menu items in a program that made
// its own data folder: the signature windows and the XML and workbook order
// watchers (shown modally; looked at, then closed).
TEST(AcceptanceWindowScan, NewWindowsOpenFromTheirMenuItemsOnAFreshFolder) {
  Walk walk(Walk::Mode::File);
  QStringList opened;
  const int rc = walk.run([&](shell::TMainF& m) {
    QTimer closer;
    QString name;
    QObject::connect(&closer, &QTimer::timeout, [&] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        opened << modal->windowTitle();
        Shot(modal, QStringLiteral("fresh-") + name);
        modal->close();
      }
    });
    closer.start(10);
    for (const char* item : {"MenuAuto9x7XML", "MenuAutoBeerXML", "MenuAutoLargon", "MenuAutoLogistic"}) {
      name = QString::fromLatin1(item);
      Trigger(m, item);
      QApplication::processEvents();
    }
    closer.stop();
    for (const auto& [item, title] : {std::pair{"MenuZnak", u"Работа с системой \"Честный знак\""},
                                      std::pair{"MenuCriptoPro", u"Работа с ЭЦП"}}) {
      Trigger(m, item);
      QWidget* w = nullptr;
      Walk::until([&] { return (w = TopWindow(QString::fromUtf16(title))) != nullptr; }, 500);
      if (!w) continue;
      opened << w->windowTitle();
      Shot(w, QStringLiteral("fresh-") + QString::fromLatin1(item));
      w->close();
    }
  });
  EXPECT_EQ(rc, 0);
  const QStringList want = {"Автоматическое оформление заказов 9x7 (98) ", "Автоматическое оформление заказов ХопТорг (96) ",
                            "Автоматическое оформление заказов Ларгон (92) ",
                            "Автоматическое оформление накладных (логистика) (91) ", "Работа с системой \"Честный знак\"",
                            "Работа с ЭЦП"};
  ASSERT_EQ(opened.size(), want.size()) << opened.join('\n').toStdString();
  for (int i = 0; i < want.size(); ++i) EXPECT_TRUE(opened[i].contains(want[i])) << opened[i].toStdString();
}
