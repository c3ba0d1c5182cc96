#include "goods/ui/lists/GoodsListWindows.h"

#include <QPointer>

#include "goods/ui/card/FormEdBox.h"
#include "goods/ui/lists/FormEdList.h"
#include "goods/ui/stock/FormPrice.h"
#include "goods/ui/lists/GoodsChoiceWindows.h"
#include "goods/ui/stock/GoodsInfoWindows.h"
#include "shell/WindowRegistry.h"

namespace lmw::goods {

void registerGoodsListWindows(shell::WindowRegistry& r) {
  // Made once and kept for the whole run.
  r.add(QStringLiteral("TFormEdBox"), 17, [](QObject* owner, const QVariantList&) -> QObject* {
    static QPointer<TFormEdBox> w;
    if (!w) w = new TFormEdBox(qobject_cast<QWidget*>(owner));
    return w.data();
  });
  for (const ListEditorDef& d : ListEditorDefs())
    r.add(QString::fromLatin1(d.cls), 17, [&d](QObject* owner, const QVariantList&) -> QObject* {
      return new TFormEdList(d, qobject_cast<QWidget*>(owner));
    });
  // The stock list window.
  registerPriceWindows(r);
  // The goods information windows, the goods list editor and the price lists.
  registerGoodsInfoWindows(r);
  // Goods choice, groups, markups and the small goods lists.
  registerGoodsChoiceWindows(r);
}

}  // namespace lmw::goods
