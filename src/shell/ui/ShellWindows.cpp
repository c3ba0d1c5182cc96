#include "shell/ui/ShellWindows.h"

#include <QPointer>
#include <QWidget>

#include "common/ui/windows/FormDuma.h"
#include "shell/WindowRegistry.h"
#include "shell/ui/start/About2013.h"
#include "shell/ui/main/FormInfoDesk.h"
#include "shell/ui/journals/FormMagLog.h"
#include "shell/ui/journals/FormMagOper.h"
#include "shell/ui/start/FormPending.h"
#include "shell/ui/service/FormSetNN.h"
#include "shell/ui/start/FormTitul.h"
#include "shell/ui/start/FormWaitLog.h"
#include "shell/ui/operators/FormInsp.h"
#include "shell/ui/service/FormOptions.h"
#include "shell/ui/service/FormVKurs.h"
#include "shell/operators/OperStore.h"
#include "shell/ui/service/FormEdDopN.h"
#include "shell/ui/operators/FormOper.h"
#include "shell/ui/main/FormSetBest.h"
#include "shell/ui/operators/FormUserRightKl.h"
#include "shell/ui/start/LoginWindows.h"
#include "shell/ui/main/MainF.h"
#include "shell/ui/service/FormSQLWork.h"
#include "shell/menu/MainMenuTable.h"

namespace lmw::shell {

namespace {
template <class W>
WindowFactory ownedBy() {
  return [](QObject* owner, const QVariantList&) -> QObject* { return new W(qobject_cast<QWidget*>(owner)); };
}
template <class W>
WindowFactory topLevel() {
  return [](QObject*, const QVariantList&) -> QObject* { return new W; };
}
// One instance for the whole run: every request gives the same window.
template <class W>
WindowFactory single() {
  return [](QObject* owner, const QVariantList&) -> QObject* {
    static QPointer<W> w;
    if (!w) w = new W(qobject_cast<QWidget*>(owner));
    return w.data();
  };
}
// Every window the main menu opens is known by its item's caption; a
// placeholder opened from elsewhere without a caption takes that name.
void registerMenuTitles(WindowRegistry& r) {
  for (const MenuRow& row : MainMenuRows())
    if (row.kind == MenuKind::Window && row.cls && *row.cls && row.caption)
      r.setTitle(QString::fromLatin1(row.cls), QString::fromUtf16(row.caption).remove(QLatin1Char('&')).trimmed());
}
}  // namespace

void registerShellWindows(WindowRegistry& r) {
  registerMenuTitles(r);
  static CommonBlockWaitWindow waiter;
  setCommonBlockWaitUi(&waiter);
  r.setPendingFactory([](const WindowRequest& req) -> QObject* {
    return new TFormPending(req, qobject_cast<QWidget*>(req.owner));
  });
  r.add(QStringLiteral("TMainF"), 6, topLevel<TMainF>());
  r.add(QStringLiteral("TFormTitul2009"), 6, topLevel<TFormTitul2009>());
  r.add(QStringLiteral("TFormTitulNG"), 6, topLevel<TFormTitulNG>());
  r.add(QStringLiteral("TFormTitulNG1"), 6, topLevel<TFormTitulNG1>());
  r.add(QStringLiteral("TFormInfoDesk"), 6, ownedBy<TFormInfoDesk>());
  r.add(QStringLiteral("TAbout2013"), 6, ownedBy<TAbout2013>());
  r.add(QStringLiteral("TFormSetNN"), 6, ownedBy<TFormSetNN>());
  r.add(QStringLiteral("TFormMagOper"), 6, ownedBy<TFormMagOper>());
  r.add(QStringLiteral("TFormMagWarn"), 6, ownedBy<TFormMagWarn>());
  r.add(QStringLiteral("TFormMagLog"), 6, ownedBy<TFormMagLog>());
  r.add(QStringLiteral("TFormMagLogRep"), 6, ownedBy<TFormMagLogRep>());
  r.add(QStringLiteral("TFormEdVKurs"), 6, single<TFormEdVKurs>());
  r.add(QStringLiteral("TFormVKurs"), 6, single<TFormVKurs>());
  r.add(QStringLiteral("TFormInspUser"), 6, [](QObject*, const QVariantList&) -> QObject* { return &FormInspUser(); });
  r.add(QStringLiteral("TFormInspMag"), 6, ownedBy<TFormInspMag>());
  r.add(QStringLiteral("TFormOptions"), 6, ownedBy<TFormOptions>());
  r.add(QStringLiteral("TFormOptionsSpec"), 6, ownedBy<TFormOptionsSpec>());
  // The progress windows of the common layer, created once at start.
  r.add(QStringLiteral("TFormDuma3"), 1, ownedBy<TFormDuma3>());
  r.add(QStringLiteral("TFormDuma"), 1, ownedBy<TFormDuma>());
  r.add(QStringLiteral("TFormDuma2"), 1, ownedBy<TFormDuma2>());
  // Operators, rights and login.
  InstallOperStorage();
  r.add(QStringLiteral("TFormTopProt"), 6, topLevel<TFormTopProt>());
  r.add(QStringLiteral("TFormPW"), 6, topLevel<TFormPW>());
  r.add(QStringLiteral("TFormOper"), 6, ownedBy<TFormOper>());
  r.add(QStringLiteral("TFormEdDopN"), 6, ownedBy<TFormEdDopN>());
  r.add(QStringLiteral("TFormSetBest"), 6, ownedBy<TFormSetBest>());
  // Made for one client group: the group's code is the first argument.
  r.add(QStringLiteral("TFormUserRightKl"), 6, [](QObject* owner, const QVariantList& args) -> QObject* {
    return new TFormUserRightKl(qobject_cast<QWidget*>(owner), args.value(0).toInt());
  });
  // A new window per request: each with its own connection.
  r.add(QStringLiteral("TFormSQLWork"), 4, ownedBy<TFormSQLWork>());
}

}  // namespace lmw::shell
