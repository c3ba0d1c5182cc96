#include "docs/ui/DocsWindows.h"

#include "docs/invoices/ui/FormNakl.h"
#include "docs/invoices/ui/FormNakl07.h"
#include "docs/receipts/ui/FormPrh.h"
#include "docs/receipts/ui/FormPrhVariant.h"
#include "docs/receipts/ui/FormMagPrh.h"
#include "docs/receipts/ui/FormPrStep.h"
#include "docs/receipts/ui/FormAutoZ2018.h"
#include "docs/ui/DocDialogsUi.h"
#include "docs/ui/InfoBoxWarn.h"
#include <QPointer>
#include "shell/WindowRegistry.h"

namespace lmw {

void registerDocsWindows(shell::WindowRegistry& r) {
  // Several invoice windows may be open at once, each with its own name.
  r.add(QStringLiteral("TFormNakl"), 7,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormNakl(qobject_cast<QWidget*>(owner)); });
  // Receipt windows likewise; the journal and the purchase history open them
  // through this entry too.
  r.add(QStringLiteral("TFormPrh"), 10,
        [](QObject* owner, const QVariantList& args) -> QObject* {
          auto* w = new TFormPrh(qobject_cast<QWidget*>(owner));
          if (!args.isEmpty() && args.front().toInt() > 0) {
            w->Prh().Find(3, args.front().toInt());
            w->RefreshGrids();
          }
          return w;
        });
  // The wholesale, Ukrainian and return receipt windows.
  registerPrhVariantWindows(r);
  // The receipt journal.
  registerMagPrhWindows(r);
  // The planning of receipts.
  registerPrStepWindows(r);
  // The supplier auto-order.
  registerAutoZ2018Windows(r);
  // The reports' filter dialog (section and group values), opened modally by
  // the report windows that offer "Выбор по фильтру".
  r.add(QStringLiteral("TFormParamFRep"), 7,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormParamFRep(qobject_cast<QWidget*>(owner)); });
  // The warnings box, made at start-up and kept for the run.
  r.add(QStringLiteral("TInfoBoxWarn"), 12, [](QObject* owner, const QVariantList&) -> QObject* {
    static QPointer<TInfoBoxWarn> w;
    if (!w) w = new TInfoBoxWarn(qobject_cast<QWidget*>(owner));
    return w.data();
  });
  // The invoice windows of the modifications the invoice editor choice names.
  registerNaklVariantWindows(r);
}

}  // namespace lmw
