/*
 * Declares one conditions form that runs whichever statistics object it owns. The derived form
 * differs only in its constructor, which passes in a TStatPok and adjusts the controls.
 */
#pragma once
// The windows of the sales statistics and of the purchase statistics.
#include <memory>

#include "reports/framework/ui/FormRepStandart.h"
#include "reports/sales/statistics/StatSale.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;

namespace lmw::reports {

class TFormRepStatSale : public TFormRepStandart {
  Q_OBJECT
 public:
  // A null rep makes the form create its own TStatSale; otherwise it takes over the object.
  explicit TFormRepStatSale(QWidget* parent = nullptr, std::unique_ptr<TStatSale> rep = nullptr);
  void Work() override;

  QCheckBox *CBoxTime = nullptr, *CBoxOper = nullptr, *CBoxCar = nullptr, *CBoxNab = nullptr;
  QLineEdit* EdSek = nullptr;
  QComboBox* ComBoxGrK = nullptr;
  QGroupBox *GroupBox1 = nullptr, *GroupBox2 = nullptr;
  std::unique_ptr<TStatSale> Rep;
};

class TFormRepStatPok : public TFormRepStatSale {
  Q_OBJECT
 public:
  explicit TFormRepStatPok(QWidget* parent = nullptr);
};

}  // namespace lmw::reports
