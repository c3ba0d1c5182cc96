#pragma once
// "Накладные на возврат от покупателя" without the cash mode, over the
// return core TNakl08.
#include "docs/cash/variants/Nakl08.h"
#include "docs/invoices/ui/FormNakl07.h"

namespace lmw {

class TFormNakl08 : public TFormNakl07 {
 public:
  explicit TFormNakl08(QWidget* parent = nullptr);
  TNakl08& Ret() const { return static_cast<TNakl08&>(Nakl()); }
};

}  // namespace lmw
