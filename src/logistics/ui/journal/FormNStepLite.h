#pragma once
// "Журнал обработки расходных накладных (упрощенный)".
#include "logistics/NStepLite.h"
#include "logistics/ui/journal/FormNStep.h"

namespace lmw {

// The journal's rows, made before the window's base that works on them
// (a base is built before the members of its class).
struct NStepLiteRows {
  TNStepLite Lite;
};

class TFormNStepLite : public NStepLiteRows, public TFormNStep {
 public:
  explicit TFormNStepLite(QWidget* parent = nullptr);
};

}  // namespace lmw
