/*
 * Declares a selection window that owns its report object and a purchases variant that changes
 * only the construction and the report code, inheriting Work and the controls.
 */
#pragma once
// The windows of the sales selection and of the purchases selection.
#include <memory>

#include "reports/framework/ui/FormRepStandart.h"
#include "reports/sales/selections/SelectSale.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace lmw::reports {

class TFormRepSelectSale : public TFormRepStandart {
  Q_OBJECT
 public:
  // A null rep means the plain sales selection; a derived window passes its own report here.
  explicit TFormRepSelectSale(QWidget* parent = nullptr, std::unique_ptr<TSelectSale> rep = nullptr);
  void Work() override;
  void SetFlagL3() override;

  QCheckBox *CBoxSelGT = nullptr, *CBoxNotGT = nullptr, *CBoxVideoMP = nullptr, *CBoxVol = nullptr,
            *CBoxSortKl = nullptr, *CBoxPost1 = nullptr, *CBoxPost2 = nullptr, *CBoxDatReal = nullptr,
            *CBoxTypeOnly = nullptr, *CBoxGroupKl = nullptr, *CBoxGroupGK = nullptr, *CBoxGroupT = nullptr,
            *CBoxXML = nullptr;
  QListWidget *CLBoxGr = nullptr, *CLBoxNotGr = nullptr;
  QComboBox *ComBoxTOnly = nullptr, *ComBoxOrg = nullptr;
  QLineEdit* EdExpDir = nullptr;
  QPushButton* ButExpDir = nullptr;
  // Owned by the window and set once in the constructor; take() writes its conditions, Work() runs
  // it.
  std::unique_ptr<TSelectSale> Rep;

 protected:
  // Copies the controls into Rep without running anything.
  void take();
};

class TFormRepSelectPk : public TFormRepSelectSale {
  Q_OBJECT
 public:
  explicit TFormRepSelectPk(QWidget* parent = nullptr);
  void SetFlagL3() override;
};

}  // namespace lmw::reports
