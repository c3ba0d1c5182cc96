/*
 * Registers the goods windows by class name, each with a function that builds it from an owner and
 * an argument list, and fills the hooks through which the goods menu and print forms reach goods
 * functions. Most entries make a new window per request; TFormSelGroup and TFormSaleGr hand back
 * one instance that is kept.
 */
#include "goods/ui/lists/GoodsChoiceWindows.h"

#include <QPointer>

#include "goods/info/FotoTov.h"
#include "goods/NamePRF.h"
#include "goods/SaleGr.h"
#include "goods/ui/lists/FormEditTTorgSQL.h"
#include "goods/ui/card/FormFoto.h"
#include "goods/ui/lists/FormGoodsNames.h"
#include "goods/ui/lists/FormListBz.h"
#include "goods/ui/lists/FormMagNet.h"
#include "goods/ui/lists/FormSaleGr.h"
#include "goods/ui/lists/FormSelGroup.h"
#include "goods/ui/stock/InfoTForm.h"
#include "print/forms/BlankAnalit.h"
#include "print/forms/BlankLookups.h"
#include "shell/WindowRegistry.h"

namespace lmw::goods {

namespace {

// An owner that is null or no widget gives nullptr, and the window is then made without a parent.
QWidget* widget(QObject* o) { return qobject_cast<QWidget*>(o); }

// The windows kept for the run belong to the main window, not to the first
// window that asked for them.
QWidget* keeper(QObject* owner) { return TFormFundament::MainWindow() ? TFormFundament::MainWindow() : widget(owner); }

// The markups window of the run: made on first use, hidden when closed.
TFormSaleGr* saleGrWindow(QObject* owner) {
  // QPointer turns null when the window is destroyed, for example with its parent, so the next
  // request builds a new one and never returns a dangling pointer.
  static QPointer<TFormSaleGr> w;
  if (!w) w = new TFormSaleGr(keeper(owner));
  return w.data();
}

}  // namespace

void registerGoodsChoiceWindows(shell::WindowRegistry& r) {
  r.add(QStringLiteral("TFormListBz"), 8,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormListBz(widget(owner)); });
  // Made at start and kept for the run.
  r.add(QStringLiteral("TFormSelGroup"), 8, [](QObject* owner, const QVariantList&) -> QObject* {
    static QPointer<TFormSelGroup> w;
    // The owner matters only on the request that creates the window; later ones get the same
    // instance.
    if (!w) w = new TFormSelGroup(keeper(owner));
    return w.data();
  });
  r.add(QStringLiteral("TFormStatInfo"), 8,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormStatInfo(widget(owner)); });
  r.add(QStringLiteral("TFormSortGrup"), 8, [](QObject* owner, const QVariantList& args) -> QObject* {
    auto* w = new TFormSortGrup(widget(owner));
    // Without an argument IndexSort keeps its initial 1.
    if (!args.isEmpty()) w->IndexSort = args.first().toInt();
    return w;
  });
  r.add(QStringLiteral("TFormSaleGr"), 8,
        [](QObject* owner, const QVariantList&) -> QObject* { return saleGrWindow(owner); });
  // Each function keeps a reference to its d, so the definitions have to live as long as the
  // registry.
  for (const GoodsNamesDef& d : GoodsNamesDefs())
    r.add(QString::fromLatin1(d.cls), 8, [&d](QObject* owner, const QVariantList&) -> QObject* {
      return new TFormEditNamePRF(d, widget(owner));
    });
  r.add(QStringLiteral("TFormEditNormCen"), 8, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormEditNormCen(widget(owner));
  });
  r.add(QStringLiteral("TFormMagNet"), 8,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormMagNet(widget(owner)); });
  r.add(QStringLiteral("TFormFoto"), 8, [](QObject* owner, const QVariantList& args) -> QObject* {
    // Needs the goods code as first argument; a missing name becomes an empty string.
    if (args.isEmpty()) return nullptr;
    EnsureFotoDir();
    return new TFormFoto(args.value(0).toInt(), args.value(1).toString(), widget(owner));
  });
  r.add(QStringLiteral("TFormEditTTorgSQL"), 17,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormEditTTorgSQL(widget(owner)); });

  // The goods information's photo command.
  infoTMenuHooks().photo = [](QWidget* owner, int code, const QString& name) { ShowFotoTov(code, name, owner); };
  // What the print forms read of the goods side.
  setGroupMarkupLookup([](int g, int k) { return FindGrSaleK(g, k); });
  // These functions capture nothing, so they depend on no window, and every call reads the name
  // again.
  blankLookups().ReadNamePRF = [](int32_t code) { return ReadNamePRF(code); };
  blankLookups().ReadNameLine = [](int32_t code) { return ReadNameLine(code); };
}

}  // namespace lmw::goods
