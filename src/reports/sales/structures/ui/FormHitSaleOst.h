#pragma once
// The sales and stock analysis of goods on the turnover sheet's window: the
// sold and unsold choices, the order proposal, the order, the line limit,
// one goods group or supplier; the printed view only.
#include "reports/sales/structures/HitSaleOst.h"
#include "reports/stock/ui/moves/FormRepObVedom.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::reports {

class TFormHitSaleOst : public TFormRepObVedom {
  Q_OBJECT
 public:
  explicit TFormHitSaleOst(QWidget* parent = nullptr);
  THitSaleOst& Rep() { return static_cast<THitSaleOst&>(*Ved); }
  void ButSelPstClick();

  QCheckBox *CBoxSale = nullptr, *CBoxNotSale = nullptr, *CBoxZakaz = nullptr, *CBoxDivGr = nullptr,
            *CBoxSelGT = nullptr, *CBoxSelPst = nullptr, *CBoxName = nullptr, *CBoxName5 = nullptr;
  QRadioButton* RGCode[3] = {};
  QLineEdit* EdKolStr = nullptr;
  QComboBox* CBoxGT = nullptr;
  QPushButton* ButSelPst = nullptr;
  QLabel* LabPst = nullptr;

 protected:
  void take() override;
  bool eventFilter(QObject* o, QEvent* e) override;
};

void registerHitSaleOstWindows(shell::WindowRegistry& r);

}  // namespace lmw::reports
