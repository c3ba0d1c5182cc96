#include "logistics/ui/LogisticsWindows.h"

#include "base/messages/MessageCatalog.h"
#include "logistics/LogisticsStorage.h"
#include "logistics/ui/journal/FormDashboardComplect.h"
#include "logistics/ui/stats/FormDayStat.h"
#include "logistics/ui/routes/FormGML.h"
#include "logistics/ui/routes/FormGML2017.h"
#include "logistics/ui/routes/FormMagPath.h"
#include "logistics/ui/routes/FormTradeLogist.h"
#include "logistics/ui/routes/FormRouteLists.h"
#include "logistics/routes/RouteLists.h"
#include "logistics/ui/journal/FormNCar.h"
#include "logistics/ui/journal/FormNStep.h"
#include "logistics/ui/journal/FormNStepLite.h"
#include "logistics/ui/stats/FormRepCarStat.h"
#include "logistics/ui/stats/FormRepDistr.h"
#include "logistics/ui/stats/FormRepEditCount.h"
#include "logistics/ui/stats/FormRepNab.h"
#include "logistics/ui/stats/FormRepNab2.h"
#include "shell/WindowRegistry.h"

namespace lmw {

namespace {

// A window of the menu, freed when closed; a statistics window read from
// the database alone says in file mode that it is not available.
template <class Form>
void addWindow(shell::WindowRegistry& r, const char* cls, int subsystem, bool databaseOnly = false) {
  r.add(QString::fromLatin1(cls), subsystem, [databaseOnly](QObject* owner, const QVariantList&) -> QObject* {
    QObject* made = nullptr;
    auto make = [&] {
      auto* w = new Form(qobject_cast<QWidget*>(owner));
      w->setAttribute(Qt::WA_DeleteOnClose, true);
      made = w;
    };
    if (databaseOnly)
      logisticsStorage().RunTwin([] { ShowMessCode(300); }, make);
    else
      make();
    return made;
  });
}

}  // namespace

void registerLogisticsWindows(shell::WindowRegistry& r) {
  // The simplified processing journal belongs to the retail subsystem's menu.
  addWindow<TFormNStepLite>(r, "TFormNStepLite", 12);
  addWindow<TFormNStep>(r, "TFormNStep", 37);
  addWindow<TFormNCar>(r, "TFormNCar", 37);
  addWindow<TFormDayStat>(r, "TFormDayStat", 37, true);
  addWindow<TFormRepDistr>(r, "TFormRepDistr", 37, true);
  addWindow<TFormRepEditCount>(r, "TFormRepEditCount", 37);
  addWindow<TFormRepCarStat>(r, "TFormRepCarStat", 37);
  addWindow<TFormRepNab>(r, "TFormRepNab", 37, true);
  addWindow<TFormRepNab2>(r, "TFormRepNab2", 37, true);
  // The picking board, also the kiosk of "SKLAD": in file mode there is no
  // picking to show, so it says so and the kiosk run ends.
  addWindow<TFormDashboardComplect>(r, "TFormDashboardComplect", 37, true);
  addWindow<TFormEditCarDrive>(r, "TFormEditCarDrive", 37);
  addWindow<TFormGML>(r, "TFormGML", 37);
  addWindow<TFormGML2017>(r, "TFormGML2017", 37);
  addWindow<TFormTradeLogist>(r, "TFormTradeLogist", 37);
  // One archive window per archive code (the menu row gives it).
  r.add(QStringLiteral("TFormMagPath"), 37, [](QObject* owner, const QVariantList& args) -> QObject* {
    auto* w = new TFormMagPath(qobject_cast<QWidget*>(owner), args.value(0).toInt());
    w->setAttribute(Qt::WA_DeleteOnClose, true);
    return w;
  });
  // The carriers list of the cash-mode invoice (code and name shown), run
  // modally by its caller, who reads the results and frees it.
  r.add(QStringLiteral("TFormListCar"), 37, [](QObject* owner, const QVariantList& args) -> QObject* {
    auto* w = new TFormListCar(qobject_cast<QWidget*>(owner));
    w->RecID = args.value(0).toInt();
    w->RecName = args.value(1).toString();
    return w;
  });
  installCarrierLookups();
}

}  // namespace lmw
