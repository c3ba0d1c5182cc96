#pragma once
// The consignment invoice window ("Расходная накладная на реализацию"), and
// the registration of the cash-mode invoice variants.
#include "docs/cash/variants/NaklNal02.h"
#include "docs/cash/ui/FormNaklNal.h"

namespace lmw {
namespace shell {
class WindowRegistry;
}

class TFormNaklNal02 : public TFormNaklNal {
 public:
  explicit TFormNaklNal02(QWidget* parent = nullptr, const QString& name = QString());
  TNaklNal02& Nal02() const { return static_cast<TNaklNal02&>(Nakl()); }
  // The markup commands of the goods list: "Скидка/наценка в текущей
  // строке" (one) and "Скидка/наценка выбранных товаров".
  void MenuSaleClick(bool all);
};

// The variants 04, 03 and 02 of the cash-mode invoice.
void registerNalVariantWindows(shell::WindowRegistry& r);

}  // namespace lmw
