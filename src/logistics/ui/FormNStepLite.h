#pragma once
// "Журнал обработки расходных накладных (упрощенный)".
#include "logistics/NStepLite.h"
#include "logistics/ui/FormNStep.h"

namespace lmw {

class TFormNStepLite : public TFormNStep {
 public:
  explicit TFormNStepLite(QWidget* parent = nullptr);
  TNStepLite Lite;
};

}  // namespace lmw
