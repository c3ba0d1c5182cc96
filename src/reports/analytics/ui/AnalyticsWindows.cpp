/*
 * Registers a factory for each analytic report window under its class name, so that the registry
 * can create a window from that name. Nothing is built during registration; a factory makes its
 * window when it is called with an owner and a list of arguments. Most windows ignore the
 * arguments and go through one local helper, while the delivery report reads its first argument
 * and so is registered by hand.
 */
#include "reports/analytics/ui/AnalyticsWindows.h"

#include "reports/analytics/ui/FormAnalit.h"
#include "reports/analytics/ui/FormRepOLAP.h"
#include "reports/analytics/planfact/ui/FormRepPlanFakt.h"
#include "reports/analytics/planfact/ui/FormRepPstPlanFakt.h"
#include "reports/analytics/plans/ui/FormRevPlan.h"
#include "reports/analytics/plans/ui/FormSalePlan.h"
#include "reports/analytics/ui/FormRepSaleOrevand.h"
#include "reports/analytics/misc/ui/FormDaysM.h"
#include "reports/analytics/misc/ui/FormRefStatSale.h"
#include "reports/analytics/misc/ui/FormRepChCen.h"
#include "reports/analytics/misc/ui/FormRepControlPrice.h"
#include "reports/analytics/misc/ui/FormRepDelivery.h"
#include "reports/analytics/misc/ui/FormRepNds.h"
#include "reports/analytics/misc/ui/FormRepGroupPL2.h"
#include "reports/analytics/misc/ui/FormRepPstOst.h"
#include "reports/analytics/misc/ui/FormRepSaleUniver.h"
#include "reports/turnover/ui/FormRepNewLast.h"
#include "shell/WindowRegistry.h"

namespace lmw::reports {

void registerAnalyticsWindows(shell::WindowRegistry& r) {
  // Wraps a maker that takes a parent widget into the registry's factory signature. The class name
  // is the lookup key, so it must match the name that callers ask for.
  auto add = [&](const char* cls, auto make) {
    // The maker is captured by copy because the factory may run long after this helper has
    // returned. An owner that is null or not a widget becomes a null parent through qobject_cast,
    // and the window is then created without a parent.
    r.add(QString::fromLatin1(cls), 26,
          [make](QObject* owner, const QVariantList&) -> QObject* { return make(qobject_cast<QWidget*>(owner)); });
  };
  add("TFormAnalitOborot", [](QWidget* p) { return new TFormAnalitOborot(p); });
  add("TFormAnalitOst", [](QWidget* p) { return new TFormAnalitOst(p); });
  add("TFormRepOLAPRun", [](QWidget* p) { return new TFormRepOLAPRun(p); });
  add("TFormRepOLAPA", [](QWidget* p) { return new TFormRepOLAPA(p); });
  add("TFormRepSaleOrevand", [](QWidget* p) { return new TFormRepSaleOrevand(p); });
  add("TFormRepPstPlanFakt", [](QWidget* p) { return new TFormRepPstPlanFakt(p); });
  add("TFormSalePlan", [](QWidget* p) { return new TFormSalePlan(p); });
  add("TFormSalePlan2", [](QWidget* p) { return new TFormSalePlan2(p); });
  add("TFormRevPlan", [](QWidget* p) { return new TFormRevPlan(p); });
  add("TFormRevPlanDop", [](QWidget* p) { return new TFormRevPlanDop(p); });
  add("TFormRepPlanFakt", [](QWidget* p) { return new TFormRepPlanFakt(p); });
  add("TFormRepPlanFaktNac", [](QWidget* p) { return new TFormRepPlanFaktNac(p); });
  add("TFormRepSaleUniver", [](QWidget* p) { return new TFormRepSaleUniver(p); });
  add("TFormRepGroupPL2", [](QWidget* p) { return new TFormRepGroupPL2(p); });
  add("TFormRepPstOst", [](QWidget* p) { return new TFormRepPstOst(p); });
  add("TFormDaysM", [](QWidget* p) { return new TFormDaysM(p); });
  add("TFormRefStatSale", [](QWidget* p) { return new TFormRefStatSale(p); });
  add("TFormRepChCen", [](QWidget* p) { return new TFormRepChCen(p); });
  add("TFormRepControlPrice", [](QWidget* p) { return new TFormRepControlPrice(p); });
  add("TFormRepNds", [](QWidget* p) { return new TFormRepNds(p); });
  add("TFormMeraInflation", [](QWidget* p) { return new TFormMeraInflation(p); });
  // The delivery report takes its document type from the menu row (2 or 3).
  r.add(QStringLiteral("TFormRepDelivery"), 26, [](QObject* owner, const QVariantList& a) -> QObject* {
    // An empty argument list gives type 2 and a first argument of 3 gives type 3. The value is
    // passed on unchecked, and toInt yields 0 for one that is not a number.
    return new TFormRepDelivery(qobject_cast<QWidget*>(owner), a.isEmpty() ? 2 : a[0].toInt());
  });
  // New arrivals and last sales are turnover statements.
  registerNewLastWindows(r);
}

}  // namespace lmw::reports
