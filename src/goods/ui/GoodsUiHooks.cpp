#include "goods/ui/GoodsUiHooks.h"

#include "base/Globals.h"
#include "clients/KlientView.h"
#include "clients/ui/FormKlient.h"
#include "goods/ui/stock/AddTForm.h"
#include "goods/ui/stock/FastInfoForm.h"
#include "goods/ui/stock/FormPrice.h"
#include "goods/ui/card/GoodsCardUi.h"
#include "goods/ui/stock/InfoTForm.h"
#include "model/clients/KlientLookup.h"
#include "print/tags/ui/LabelWindows.h"
#include "print/ui/EditForm.h"
#include "shell/WindowRegistry.h"

namespace lmw::goods {

void installGoodsUiHooks() {
  // The goods information window prints the labels of its current goods.
  infoTMenuHooks().printLabels = [](QWidget* owner, const TListCen& label) {
    print::OpenPrintBarCode(owner, {label});
  };
  // The goods cards write their manufacturer texts with the text editor.
  SetTextEditorOpener([](QWidget* owner, const QString& folder) {
    auto* w = new print::TEditForm(owner);
    w->DefDir = folder;
    shell::ShowWindowModal(w);
  });
  // The stock list window chooses its account or supplier in the directory.
  setPriceKlientChooser([](QWidget*, int kind, KlientChoice& out) {
    auto* k = qobject_cast<TFormKlient*>(shell::windowRegistry().create({"TFormKlient", 9, "", nullptr, {}}));
    if (!k) return false;
    k->setGrKod(-1);
    k->SetVideoType(kind);
    const Pk chosen = k->Choose();
    if (k->result() != QDialog::Accepted) return false;
    out.code = chosen.kod();
    out.name = NameKl(out.code, false);
    if (kind == 1) out.marked = MarkedShSet().bits;
    out.clientsMarked = !globals().ListSelKl.isEmpty();
    return true;
  });
  // The goods list editor's supplier and the strip's buyer: the counterparty window's client view.
  auto choose = [](QWidget* owner, int def) -> int {
    auto* w = qobject_cast<TFormKlient*>(shell::windowRegistry().create({"TFormKlient", 9, {}, owner, {}}));
    if (!w) return 0;
    w->setGrKod(GrupOfKl(def));
    w->SetVideoType(2);
    return w->Choose().kod();
  };
  TFormAddT::ChooseSupplier() = choose;
  TFormFastInfo::ChooseBuyer() = choose;
}

}  // namespace lmw::goods
