#pragma once
// The windows of the turnovers with counterparties: the turnover dynamics,
// the money turnover sheet and the turnovers with clients.
#include "reports/framework/ui/FormRepStandart.h"
#include "reports/settlements/RDinOb.h"

class QCheckBox;
class QComboBox;

namespace lmw::reports {

class TFormRDinOb : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRDinOb(QWidget* parent = nullptr);
  void Work() override;
  void BKlClickGr();
  void BShClickSet();
  QComboBox *CBoxType = nullptr, *ComBoxVid = nullptr;
  QCheckBox *CBoxDif = nullptr, *CBoxDifProc = nullptr, *CBoxGr = nullptr;
  TRDinOb Core;
};

}  // namespace lmw::reports
