/*
 * Gives the window registry a factory for each dashboard window under its class name. The
 * cross-tab windows go through the add helper and ignore the caller's arguments, while the control
 * panels read one or two flags from them. A factory makes a new window on each call. For
 * TFormDashBoard, TFormDashBoard3 and TFormDashBoard4 a true first flag runs the whole job inside
 * the constructor, so it is over when the factory returns.
 */
#include "reports/dashboards/ui/DashboardWindows.h"

#include "reports/dashboards/ui/FormDashBoard.h"
#include "reports/dashboards/ui/FormDashBoard3.h"
#include "reports/dashboards/ui/FormDashBoard5.h"
#include "reports/dashboards/ui/FormDashBoardVitr.h"
#include "reports/dashboards/ui/FormRepCubM.h"
#include "reports/dashboards/ui/FormRepCube.h"
#include "reports/dashboards/ui/FormRepGridTPG.h"
#include "shell/WindowRegistry.h"

namespace lmw::reports {

void registerDashboardWindows(shell::WindowRegistry& r) {
  // make is captured by value because it is a parameter of add and is gone once add returns.
  // qobject_cast gives null for an owner that is no widget, and the window then gets a null
  // parent.
  auto add = [&](const char* cls, auto make) {
    r.add(QString::fromLatin1(cls), 25,
          [make](QObject* owner, const QVariantList&) -> QObject* { return make(qobject_cast<QWidget*>(owner)); });
  };
  add("TFormRepCube", [](QWidget* p) { return new TFormRepCube(p); });
  add("TFormRepCube2", [](QWidget* p) { return new TFormRepCube2(p); });
  add("TFormRepCube3", [](QWidget* p) { return new TFormRepCube3(p); });
  add("TFormRepCube4", [](QWidget* p) { return new TFormRepCube4(p); });
  add("TFormRepCube5", [](QWidget* p) { return new TFormRepCube5(p); });
  add("TFormRepCube6", [](QWidget* p) { return new TFormRepCube6(p); });
  add("TFormRepGridTPG", [](QWidget* p) { return new TFormRepGridTPG(p); });
  add("TFormRepGridTGPG", [](QWidget* p) { return new TFormRepGridTGPG(p); });
  add("TFormRepCubM", [](QWidget* p) { return new TFormRepCubM(p); });
  // The control panels take their unattended flags as arguments (the menu
  // rows give false, the start keys true).
  auto flag = [](const QVariantList& a, int i) { return i < a.size() && a[i].toBool(); };
  // flag reads a missing argument as false, so a call without arguments opens the panel for an
  // operator.
  r.add(QStringLiteral("TFormDashBoard"), 25, [flag](QObject* owner, const QVariantList& a) -> QObject* {
    return new TFormDashBoard(qobject_cast<QWidget*>(owner), flag(a, 0));
  });
  r.add(QStringLiteral("TFormDashBoardVitr"), 25, [flag](QObject* owner, const QVariantList& a) -> QObject* {
    return new TFormDashBoardVitr(qobject_cast<QWidget*>(owner), flag(a, 0), flag(a, 1));
  });
  r.add(QStringLiteral("TFormDashBoard3"), 25, [flag](QObject* owner, const QVariantList& a) -> QObject* {
    return new TFormDashBoard3(qobject_cast<QWidget*>(owner), flag(a, 0));
  });
  r.add(QStringLiteral("TFormDashBoard4"), 25, [flag](QObject* owner, const QVariantList& a) -> QObject* {
    return new TFormDashBoard4(qobject_cast<QWidget*>(owner), flag(a, 0));
  });
  r.add(QStringLiteral("TFormDashBoard5"), 25, [flag](QObject* owner, const QVariantList& a) -> QObject* {
    return new TFormDashBoard5(qobject_cast<QWidget*>(owner), flag(a, 0));
  });
}

}  // namespace lmw::reports
