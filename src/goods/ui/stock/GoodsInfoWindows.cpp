/*
 * Puts the goods windows into the window registry as factories looked up by class name, and
 * installs the function that runs a print blank over price rows. A factory takes the owner as a
 * QObject, turns it into a widget parent and answers a window. Two entries differ: the list editor
 * picks its class from the global settings at the moment it is opened, and the fast-info strip is
 * built once and handed out again.
 */
#include "goods/ui/stock/GoodsInfoWindows.h"

#include <QPointer>

#include "base/Globals.h"
#include "goods/price/PriceSetExport.h"
#include "goods/ui/stock/AddTForm.h"
#include "goods/ui/stock/FastInfoForm.h"
#include "goods/ui/stock/InfoTForm.h"
#include "goods/ui/stock/PriceSetForm.h"
#include "print/forms/BlankContext.h"
#include "print/forms/RunBlank.h"
#include "shell/WindowRegistry.h"

namespace lmw::goods {

namespace {
// Answers null when the owner is null or no widget, and the window is then made without a parent.
QWidget* goodsInfoWindowsWidget(QObject* o) { return qobject_cast<QWidget*>(o); }
}  // namespace

void registerGoodsInfoWindows(shell::WindowRegistry& r) {
  // The price lists' print view runs the blanks of kind 23 over the rows.
  SetPriceSetBlankRunner([](const QString& blank, const std::vector<TPriceRec>& rows, const QString& out) {
    BlankBeginPriceSet();
    BlankScope scope;
    for (const TPriceRec& r : rows) BlankAddPriceRec(r.Rec);
    int32_t status = 0;
    RunBlank(blank, out, status);
  });
  r.add(QStringLiteral("TFormInfoT"), 17, [](QObject* o, const QVariantList&) -> QObject* { return new TFormInfoT(goodsInfoWindowsWidget(o)); });
  r.add(QStringLiteral("TFormInfoTD"), 17, [](QObject* o, const QVariantList&) -> QObject* { return new TFormInfoTD(goodsInfoWindowsWidget(o)); });
  r.add(QStringLiteral("TFormInfoTD02"), 17,
        [](QObject* o, const QVariantList&) -> QObject* { return new TFormInfoTD02(goodsInfoWindowsWidget(o)); });
  r.add(QStringLiteral("TFormInfoTInit"), 17,
        [](QObject* o, const QVariantList&) -> QObject* { return new TFormInfoTInit(goodsInfoWindowsWidget(o)); });
  // The list editor, or its matrix variant where shops keep a matrix.
  r.add(QStringLiteral("TFormAddT"), 17, [](QObject* o, const QVariantList&) -> QObject* {
    if (globals().UseMatr) return new TFormTovMat(goodsInfoWindowsWidget(o));
    return new TFormAddT(goodsInfoWindowsWidget(o));
  });
  r.add(QStringLiteral("TFormTovMat"), 17, [](QObject* o, const QVariantList&) -> QObject* { return new TFormTovMat(goodsInfoWindowsWidget(o)); });
  // The strip lives for the whole run.
  r.add(QStringLiteral("TFormFastInfo"), 17, [](QObject* o, const QVariantList&) -> QObject* {
    // A QPointer turns null when its widget is destroyed, so the strip is then built again instead
    // of a dead pointer being answered; while it lives, the owner passed in is ignored.
    static QPointer<TFormFastInfo> w;
    if (!w) w = new TFormFastInfo(goodsInfoWindowsWidget(o));
    return w.data();
  });
  r.add(QStringLiteral("TFormPriceSet"), 17,
        [](QObject* o, const QVariantList&) -> QObject* { return new TFormPriceSet(goodsInfoWindowsWidget(o)); });
}

}  // namespace lmw::goods
