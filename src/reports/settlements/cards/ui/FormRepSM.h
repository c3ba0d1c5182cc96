#pragma once
// The window of the structure of settlements with a client by accounts.
#include "reports/framework/ui/FormRepStandart.h"
#include "reports/settlements/cards/RepSM.h"

class QComboBox;
class QGroupBox;

namespace lmw::reports {

class TFormRepSM : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepSM(QWidget* parent = nullptr);
  void Work() override;
  QGroupBox* GBoxF = nullptr;
  QComboBox* ComBoxF = nullptr;
  TRepSM Core;
};

}  // namespace lmw::reports
