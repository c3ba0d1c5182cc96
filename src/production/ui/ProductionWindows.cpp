#include "production/ui/ProductionWindows.h"

#include <QPointer>
#include <QWidget>

#include "docs/cash/NaklNal.h"
#include "model/goods/BzElem.h"

#include "base/messages/MessageCatalog.h"
#include "production/recipes/FoodStorage.h"
#include "production/acts/WorkStorage.h"
#include "production/recipes/ui/FormEdListFood.h"
#include "production/glass/ui/FormGlassCalc.h"
#include "production/glass/ui/FormGlassNkl.h"
#include "docs/invoices/NaklFill.h"
#include "common/ui/FormFundament.h"
#include "production/kits/ui/FormNaklComplect.h"
#include "production/recipes/ui/FormNklFood.h"
#include "production/recipes/ui/FormRepZFood.h"
#include "production/recipes/ui/FormZFood.h"
#include "common/WindowLock.h"
#include "production/acts/ui/FormNormWork.h"
#include "production/acts/ui/FormRepWork.h"
#include "production/acts/ui/FormWork.h"
#include "reports/framework/RepSelect.h"
#include "shell/WindowRegistry.h"

namespace lmw {

namespace {

TFormGlassCalc& glassCalcWindow() {
  static QPointer<TFormGlassCalc> w;
  if (!w) {
    w = new TFormGlassCalc(nullptr);
    // Kept for the next caller: its "Вставить" accepts the dialog, which
    // would otherwise delete it while the caller still reads its result.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
  }
  return *w;
}

// A window of the data folder's documents: in the database the caller is
// told 300 and nothing opens.
template <class W, class S>
QObject* fileOnly(QObject* owner, S& st) {
  if (!st.Available()) {
    ShowMessCode(300);
    return nullptr;
  }
  return new W(qobject_cast<QWidget*>(owner));
}

}  // namespace

void registerProductionWindows(shell::WindowRegistry& r) {
  // Args (3, number): the act of that number, as the registers ask.
  r.add(QStringLiteral("TFormWork"), 38, [](QObject* owner, const QVariantList& args) -> QObject* {
    auto* w = static_cast<TFormWork*>(fileOnly<TFormWork>(owner, workStorage()));
    if (w && args.size() >= 2) w->Find(args.at(0).toInt(), args.at(1).toInt());
    return w;
  });
  r.add(QStringLiteral("TFormNormWork"), 38, [](QObject* owner, const QVariantList&) -> QObject* {
    return fileOnly<TFormNormWork>(owner, normStorage());
  });
  r.add(QStringLiteral("TFormRepIsWork"), 38, [](QObject* owner, const QVariantList&) -> QObject* {
    return fileOnly<TFormRepIsWork>(owner, workStorage());
  });
  r.add(QStringLiteral("TFormRepPP"), 38, [](QObject* owner, const QVariantList&) -> QObject* {
    return fileOnly<TFormRepPP>(owner, workStorage());
  });
  // Args (3, number): the invoice of that number.
  r.add(QStringLiteral("TFormNklFood"), 38, [](QObject* owner, const QVariantList& args) -> QObject* {
    auto* w = static_cast<TFormNklFood*>(fileOnly<TFormNklFood>(owner, foodStorage()));
    if (w && args.size() >= 2) w->Find(args.at(0).toInt(), args.at(1).toInt());
    return w;
  });
  // One workstation at a time edits the orders: the last to close would
  // otherwise overwrite the others' ("Блокировка" for a second one).
  r.add(QStringLiteral("TFormZFood"), 38, [](QObject* owner, const QVariantList&) -> QObject* {
    if (!foodStorage().Available()) {
      ShowMessCode(300);
      return nullptr;
    }
    const int lock = BlockWindow(ZFoodLockName());
    if (lock < 0) return nullptr;
    return new TFormZFood(lock, qobject_cast<QWidget*>(owner));
  });
  // The kits' norms and products are the data folder's.
  r.add(QStringLiteral("TFormNaklComplect"), 38, [](QObject* owner, const QVariantList&) -> QObject* {
    return fileOnly<TFormNaklComplect>(owner, foodStorage());
  });
  r.add(QStringLiteral("TFormRepZFood"), 38, [](QObject* owner, const QVariantList&) -> QObject* {
    return fileOnly<TFormRepZFood>(owner, foodStorage());
  });
  // The finished products list is the data folder's in both storage modes.
  r.add(QStringLiteral("TFormEdListFood"), 38, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormEdListFood(qobject_cast<QWidget*>(owner));
  });
  // One calculator for the program, kept hidden between callers: the menu
  // row and the cash invoice's goods item share it.
  r.add(QStringLiteral("TFormGlassCalc"), 38,
        [](QObject*, const QVariantList&) -> QObject* { return &glassCalcWindow(); });
  naklNalHooks().glassCalc = [](TNaklNal& d, int row) {
    if (row < 0 || row >= d.StGBaza().Count()) return;
    TBzElem& e = *d.BazaItem(row);
    TFormGlassCalc& w = glassCalcWindow();
    w.ResultIt = e.KolSel;
    w.ResultSt = e.More().Prim;
    w.SetInit();
    w.exec();
    // Whichever button closed it, its result goes back to the item.
    e.KolSel = w.ResultIt;
    e.EditMore().Prim = w.ResultSt.left(250);
  };
  // The glass invoice of a sales invoice's glass order, modal; true on OK.
  glassOrderWindow() = [](const TGlassOrderRequest& rq) {
    TGlassContext c;
    c.GlassFileName = rq.orderId;
    c.GlassEdit = rq.fill;
    c.GlassKS = rq.account;
    c.GlassOrgName = rq.firm;
    c.GlassKlName = rq.client;
    c.GlassDocNom = rq.docNumber;
    c.GlassDocDat = rq.docDate;
    TFormGlassNkl w(c, TFormFundament::MainWindow());
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    return w.exec() == QDialog::Accepted;
  };
  naklNalHooks().glassInvoice = [](TNaklNal& d, bool editable) { RunNklGlass(d, editable); };
  reports::SetDocOpener(8, [](QObject* owner, const reports::DocWindow&, int docNom) {
    QObject* o = fileOnly<TFormWork>(owner, workStorage());
    auto* w = static_cast<TFormWork*>(o);
    if (!w) return;
    w->Find(3, docNom);
    shell::ShowWindowModal(w);
  });
}

}  // namespace lmw
