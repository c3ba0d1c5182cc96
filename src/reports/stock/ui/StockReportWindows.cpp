/*
 * Fills the window registry with factories for the stock, movement and order report windows, so
 * that callers can open them by class name without including their headers. Nothing is built at
 * registration: a factory makes its window when the registry calls it, with the given owner as
 * parent. The names are plain strings which the compiler does not compare with the classes, so
 * renaming a class means changing its string here and wherever a window is asked for by name.
 */
#include "reports/stock/ui/StockReportWindows.h"

#include <QWidget>

#include "reports/stock/ui/moves/FormRepMove.h"
#include "reports/stock/ui/moves/FormRepObVedomDivCen.h"
#include "reports/stock/ui/moves/FormRepPstK.h"
#include "reports/stock/ui/stock/FormScanOst.h"
#include "reports/stock/ui/stock/FormVideoDolg.h"
#include "reports/stock/ui/stock/FormRepOstGr.h"
#include "reports/stock/ui/stock/FormRepOstMask.h"
#include "reports/stock/ui/stock/FormRepOstSh.h"
#include "reports/stock/ui/stock/FormRepOstBatch.h"
#include "reports/stock/ui/stock/FormRepOstBatchPst.h"
#include "reports/stock/ui/orders/FormListZakaz.h"
#include "reports/stock/ui/orders/FormRepDif.h"
#include "reports/stock/ui/orders/FormRepZItog.h"
#include "reports/stock/ui/orders/FormTimeTab.h"
#include "shell/WindowRegistry.h"
#include "reports/stock/ui/orders/FormEasyZ.h"
#include "reports/stock/ui/stock/FormROstSelPst.h"
#include "reports/stock/ui/orders/FormRepZakaz.h"
#include "reports/stock/ui/orders/FormSimpZ.h"
#include "reports/stock/ui/orders/FormRepMinKl.h"

namespace lmw::reports {

// The registry is only borrowed for the calls. The factories keep no reference to it, and apart
// from the kind number of the unfulfilled-order windows they capture nothing, so they stay valid
// after this function returns.
void registerStockReportWindows(shell::WindowRegistry& r) {
  r.add(QStringLiteral("TFormRepObVedomDivCen"), 20, [](QObject* owner, const QVariantList&) -> QObject* {
    // qobject_cast gives null for a null owner or one that is not a widget, and the window is then
    // created without a parent. The list of arguments is ignored, here and in the factories below,
    // so a window cannot be given start values this way.
    return new TFormRepObVedomDivCen(qobject_cast<QWidget*>(owner));
  });
  r.add(QStringLiteral("TFormRepPstK"), 20,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormRepPstK(qobject_cast<QWidget*>(owner)); });
  // Opened by this name the card has no goods item yet and shows "*****" until one is chosen.
  // ShowRepMoveT does not come through here: it constructs the card itself, because it has to set
  // the goods before showing it.
  r.add(QStringLiteral("TFormRepMove"), 20,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormRepMove(qobject_cast<QWidget*>(owner)); });
  // The distribution, order and reservation cards derive from the movement card and supply their
  // own cores, so their factories need to pass nothing but the parent.
  r.add(QStringLiteral("TFormRepDistrib"), 20, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormRepDistrib(qobject_cast<QWidget*>(owner));
  });
  r.add(QStringLiteral("TFormRepMoveZ"), 20,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormRepMoveZ(qobject_cast<QWidget*>(owner)); });
  r.add(QStringLiteral("TFormRepMoveR"), 20,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormRepMoveR(qobject_cast<QWidget*>(owner)); });
  // Stock on the accounts now.
  r.add(QStringLiteral("TFormRepOstSpec"), 20, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormRepOstSpec(qobject_cast<QWidget*>(owner));
  });
  r.add(QStringLiteral("TFormRepOstNil"), 20, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormRepOstNil(qobject_cast<QWidget*>(owner));
  });
  r.add(QStringLiteral("TFormRepOstSpecPst"), 20, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormRepOstSpecPst(qobject_cast<QWidget*>(owner));
  });
  // The window takes the account from the shared conditions at each run, so nothing about it has
  // to be handed over here.
  r.add(QStringLiteral("TFormRepOstGr"), 20, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormRepOstGr(qobject_cast<QWidget*>(owner));
  });
  r.add(QStringLiteral("TFormVideoDolg"), 20, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormVideoDolg(qobject_cast<QWidget*>(owner));
  });
  r.add(QStringLiteral("TFormRepOstMask"), 20, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormRepOstMask(qobject_cast<QWidget*>(owner));
  });
  r.add(QStringLiteral("TFormRepOstPattern"), 20, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormRepOstPattern(qobject_cast<QWidget*>(owner));
  });
  r.add(QStringLiteral("TFormRepOstSh"), 20, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormRepOstSh(qobject_cast<QWidget*>(owner));
  });
  r.add(QStringLiteral("TFormRepOstShBrand"), 20, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormRepOstShBrand(qobject_cast<QWidget*>(owner));
  });
  r.add(QStringLiteral("TFormScanOst"), 20, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormScanOst(qobject_cast<QWidget*>(owner));
  });
  r.add(QStringLiteral("TFormRepNegativ"), 20, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormRepNegativ(qobject_cast<QWidget*>(owner));
  });
  // Customer orders.
  r.add(QStringLiteral("TFormRepZItog"), 20,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormRepZItog(qobject_cast<QWidget*>(owner)); });
  r.add(QStringLiteral("TFormRepZakSaleIt"), 20, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormRepZakSaleIt(qobject_cast<QWidget*>(owner));
  });
  r.add(QStringLiteral("TFormRepZakPr"), 20,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormRepZakPr(qobject_cast<QWidget*>(owner)); });
  // One class serves five names: kind 1 is registered without a number as "TFormRepDif", kind 2 as
  // "TFormRepDif2", and so on up to "TFormRepDif5". The same number goes to the constructor, so
  // the name decides which controls the window gets; "TFormRepDif3", for instance, has the account
  // and client choice and both check boxes.
  for (int kind : {1, 2, 3, 4, 5})
    r.add(kind == 1 ? QStringLiteral("TFormRepDif") : QStringLiteral("TFormRepDif%1").arg(kind), 20,
          [kind](QObject* owner, const QVariantList&) -> QObject* {
            // The kind is captured by value, since the loop variable is gone by the time the
            // factory runs.
            return new TFormRepDif(qobject_cast<QWidget*>(owner), kind);
          });
  r.add(QStringLiteral("TFormTimeTab"), 20,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormTimeTab(qobject_cast<QWidget*>(owner)); });
  r.add(QStringLiteral("TFormRepZakazA"), 20, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormRepZakazA(qobject_cast<QWidget*>(owner));
  });
  r.add(QStringLiteral("TFormListZakaz"), 20, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormListZakaz(qobject_cast<QWidget*>(owner));
  });
  // Orders to suppliers.
  r.add(QStringLiteral("TFormEasyZ"), 20,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormEasyZ(qobject_cast<QWidget*>(owner)); });
  // The constructor's second parameter, the report core, is left at its null default here.
  r.add(QStringLiteral("TFormROstSelPst"), 20, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormROstSelPst(qobject_cast<QWidget*>(owner));
  });
  r.add(QStringLiteral("TFormROstSelPstSet"), 20, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormROstSelPstSet(qobject_cast<QWidget*>(owner));
  });
  r.add(QStringLiteral("TFormRepZakaz"), 20, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormRepZakaz(qobject_cast<QWidget*>(owner));
  });
  r.add(QStringLiteral("TFormSimpZ"), 20,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormSimpZ(qobject_cast<QWidget*>(owner)); });
  r.add(QStringLiteral("TFormRepMinKl"), 20, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormRepMinKl(qobject_cast<QWidget*>(owner));
  });
}

}  // namespace lmw::reports
