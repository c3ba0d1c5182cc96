#pragma once
// The window of the sales structure by suppliers.
#include "reports/sales/hits/ui/FormHitSaleGr.h"

namespace lmw::reports {

class THitSalePst;

class TFormHitSalePst : public TFormHitSaleGr {
  Q_OBJECT
 public:
  explicit TFormHitSalePst(QWidget* parent = nullptr);
  void SetFlagL3() override;

  QCheckBox* CBoxTPosCount = nullptr;

 protected:
  void take() override;
};

}  // namespace lmw::reports
