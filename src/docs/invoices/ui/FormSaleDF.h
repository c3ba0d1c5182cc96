#pragma once
// "Наценка / скидка": the parameters of a markup or discount of the goods
// selected in a sales invoice; "Скидка на курс": the discount on the rate.
#include <vector>

#include "common/ui/FormFundament.h"
#include "docs/SaleDF.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace lmw {

class TFormSaleDF : public TFormFundament {
 public:
  explicit TFormSaleDF(QWidget* parent = nullptr);
  QComboBox *ComBoxProc = nullptr, *ComBoxCen = nullptr, *ComBoxR = nullptr;
  QCheckBox *CBoxFixSum = nullptr, *CBoxSmartSale = nullptr;
  QLineEdit *EdSelSek = nullptr, *EdSelSekNot = nullptr;
  QListWidget* CLBoxGr = nullptr;
  QLabel* LabProc = nullptr;
  // "Выполнить": the controls into the shared parameters, the dialog closed
  // with OK.
  void ButOkClick();
  // The remembered controls of the operator: written and read by name.
  void SaveControls() const;
  void LoadControls();

 protected:
  // Closing, with OK or not, writes the group set and the controls.
  void done(int r) override;

 private:
  std::vector<TSaleDFControl> controls() const;
};

class TFormSaleVK : public TFormFundament {
 public:
  explicit TFormSaleVK(QWidget* parent = nullptr);
  QLineEdit* EdVKProc = nullptr;
  // False (the dialog stays open) on a percent that is no number.
  bool ButOkClick();
};

}  // namespace lmw
