/*
 * Puts a creator function for each goods editor window into the window registry under its class
 * name, so that a window can be built from a text name and an owner alone.
 */
#include "goods/editors/ui/GoodsEditorsWindows.h"

#include "goods/editors/ui/FormEditArt.h"
#include "goods/editors/ui/FormEditDC.h"
#include "goods/editors/ui/FormEditGrup.h"
#include "goods/editors/ui/FormEditNameFS.h"
#include "goods/editors/ui/FormEditNums.h"
#include "goods/editors/ui/FormEditTexts.h"
#include "goods/editors/ui/FormEditName6.h"
#include "goods/editors/ui/FormEditStNac.h"
#include "shell/WindowRegistry.h"

namespace lmw::goods {

namespace {

// W needs a constructor that takes the parent widget, as it is the one argument passed on.
template <class W>
void add(shell::WindowRegistry& r, const char* cls) {
  r.add(QString::fromLatin1(cls), 17, [](QObject* owner, const QVariantList&) -> QObject* {
    // qobject_cast gives null for a null owner or one that is not a widget; the editor is then
    // built without a parent.
    return new W(qobject_cast<QWidget*>(owner));
  });
}

}  // namespace

void registerGoodsEditorsWindows(shell::WindowRegistry& r) {
  // The text has to be kept equal to the type by hand, since the compiler does not compare them.
  add<TFormEditName6>(r, "TFormEditName6");
  add<TFormEditStNac>(r, "TFormEditStNac");
  add<TFormEditStNac04>(r, "TFormEditStNac04");
  add<TFormEditStNac05>(r, "TFormEditStNac05");
  add<TFormEditPolit>(r, "TFormEditPolit");
  add<TFormEditMaxSale>(r, "TFormEditMaxSale");
  add<TFormEditDutySale>(r, "TFormEditDutySale");
  add<TFormEditDC>(r, "TFormEditDC");
  add<TFormEditArt>(r, "TFormEditArt");
  add<TFormEditMera>(r, "TFormEditMera");
  add<TFormEditGrup>(r, "TFormEditGrup");
  add<TFormEditMP>(r, "TFormEditMP");
  add<TFormEdNDS>(r, "TFormEdNDS");
  add<TFormEditName>(r, "TFormEditName");
  add<TFormEditGTD>(r, "TFormEditGTD");
  add<TFormEditN3>(r, "TFormEditN3");
  add<TFormEditPrim>(r, "TFormEditPrim");
  add<TFormEditMP2>(r, "TFormEditMP2");
  add<TFormEditSN>(r, "TFormEditSN");
  add<TFormEditMD>(r, "TFormEditMD");
  add<TFormEditVol>(r, "TFormEditVol");
  add<TFormEditMinKl>(r, "TFormEditMinKl");
  add<TFormEditName8>(r, "TFormEditName8");
  add<TFormEditNameFS>(r, "TFormEditNameFS");
}

}  // namespace lmw::goods
