#pragma once
// The window of the assortment fulfilment matrix.
#include <memory>

#include "reports/dashboards/CubM.h"
#include "reports/framework/ui/FormRepStandart.h"

class QComboBox;

namespace lmw::reports {

class TFormRepCubM : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepCubM(QWidget* parent = nullptr);
  ~TFormRepCubM() override;
  void Work() override;
  void ButtonWorkClickCubM();

  QComboBox* ComBoxPr = nullptr;
  TRepCubM Rep;
  bool Ran = false;  // the last run found its assortment list
};

}  // namespace lmw::reports
