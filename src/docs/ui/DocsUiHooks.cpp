#include "docs/ui/DocsUiHooks.h"

#include "base/SmallProcs.h"
#include "base/text/StrUtils.h"
#include "clients/ui/FormKlient.h"
#include "common/office/PrintForms.h"
#include "docs/receipts/ui/FormHystoryPrh.h"
#include "docs/trust/ui/FormMagTrust.h"
#include "docs/money/ui/MoneyExtWindows.h"
#include "goods/ui/stock/InfoTForm.h"
#include "model/clients/KlientLookup.h"
#include "print/forms/BlankRegister.h"
#include "shell/WindowRegistry.h"

namespace lmw {

void installDocsUiHooks() {
  // The goods information window's purchase history of its row.
  goods::infoTMenuHooks().purchaseHistory = [](QWidget* owner, const TBzElem& e) {
    TFormHystoryPrh w(owner);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.setWindowTitle(ModeCaption(QStringLiteral("История покупок ") + TrimStrMode(e.b.name(), 5)));
    w.Work(e.b.model());
    w.ShowModal();
  };
  // The money journal prints one operation through the blanks of money
  // operations of the blank register.
  money::moneyBlanksHook() = [] {
    std::vector<money::MoneyBlank> out;
    for (const print::TBlankRec& e : print::LoadBlankEntries(kBlankDocMoney))
      out.push_back({e.BRec.BName, e.BRec.FName, e.BRec.FlagCom});
    return out;
  };
  // The payer of a power of attorney: the clients of its group, or the groups.
  SetTrustPayerPicker([](int32_t& code, QString& name) {
    auto* w = qobject_cast<TFormKlient*>(shell::windowRegistry().create({"TFormKlient", 9, {}, nullptr, {}}));
    if (!w) return false;
    w->setGrKod(code > 1000 ? GrupOfKl(code) : -1);
    w->SetVideoType(code > 1000 ? 2 : 3);
    const int32_t picked = w->Choose().kod();
    if (picked <= 1000) return false;
    code = picked;
    name = NameKl(picked, false);
    return true;
  });
}

}  // namespace lmw
