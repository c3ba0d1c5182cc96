#pragma once
// The sales report by goods and prices on the sales and stock by party's
// window: the client, roubles or currency, the payment dates, the document
// numbers, the manufacturer's codes, the receipt dates, the name width.
#include "reports/sales/movements/RepMoveT1.h"
#include "reports/sales/movements/ui/FormRepMoveT.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace lmw::reports {

class TFormRepMoveT1 : public TFormRepMoveT {
  Q_OBJECT
 public:
  explicit TFormRepMoveT1(QWidget* parent = nullptr);
  void Work() override;
  TRepMoveT1& Rep1() { return static_cast<TRepMoveT1&>(*Rep); }

  QRadioButton *RBRub = nullptr, *RBVal = nullptr;
  QCheckBox *CBoxADat = nullptr, *CBoxDocNom = nullptr, *CBoxDivDocNom = nullptr, *CBoxName5 = nullptr,
            *CBoxDatPr = nullptr;
  QLineEdit* EdCount = nullptr;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
};

void registerRepMoveT1Windows(shell::WindowRegistry& r);

}  // namespace lmw::reports
