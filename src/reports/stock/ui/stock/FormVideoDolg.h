#pragma once
// The window of goods and money on the accounting accounts: the column and
// filter switches on the conditions page, the text on the print page; made
// also when the conditions page is left.
#include "reports/framework/ui/FormRepStandart.h"
#include "reports/stock/VideoDolg.h"

class QCheckBox;
class QComboBox;

namespace lmw::reports {

class TFormVideoDolg : public TFormRepStandart {
  Q_OBJECT

 public:
  explicit TFormVideoDolg(QWidget* parent = nullptr);
  void Work() override;
  void CBoxGTClick();

  QCheckBox *CBoxZC = nullptr, *CBoxUC = nullptr, *CBoxNac = nullptr, *CBoxD = nullptr, *CBoxOpt = nullptr,
            *CBoxOpt2 = nullptr, *CBoxTK = nullptr, *CBoxGT = nullptr, *CBoxPst = nullptr;
  QComboBox* ComBoxGT = nullptr;
  TVideoDolg Rep;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  int lastPage_ = 0;
};

}  // namespace lmw::reports
