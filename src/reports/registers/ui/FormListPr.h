#pragma once
// "Список приходных накладных": the receipt invoice register in its three
// modes (plain, with debts, by payment date). The run is TListPr.
#include "reports/framework/ui/FormRepStandart.h"
#include "reports/registers/ListPr.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace lmw::reports {

class TFormListPr : public TFormRepStandart {
  Q_OBJECT
  Q_PROPERTY(bool FVideoDolg MEMBER FVideoDolg)
  Q_PROPERTY(bool FUseDateP MEMBER FUseDateP)

 public:
  explicit TFormListPr(QWidget* parent = nullptr);

  void Work() override;
  // Caption and visibility, before the base's showing.
  void ListPrShow();
  void CBoxTypeOnlyClick();
  void CBoxOrgOnlyClick();
  void MenuVideoClick();
  void MenuExpotTextClick();
  void ReadControls();

  bool FVideoDolg = false, FUseDateP = false;
  TListPr Pr;

  QCheckBox *CBoxVideoPrim, *CBoxType, *CBoxDatPay, *CBoxTK, *CBoxUseBuh, *CBoxReal, *CBoxOrg;
  QCheckBox *CBoxZC, *CBoxUC, *CBoxRC, *CBoxNac, *CBoxBC, *CBoxRNDS, *CBoxZNDS, *CBoxBuhNDS;
  QCheckBox *CBoxTypeOnly, *CBoxOrgOnly;
  QComboBox *ComBoxTOnly, *ComBoxOrgOnly;
  QLineEdit *EdPrim, *EdSek;
  QLabel* LabSek;
  QGroupBox* LeftFrame;
  QRadioButton *RBRub = nullptr, *RBVal = nullptr;
  QAction *MenuVideo, *MenuExpotText;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  bool typesFilled_ = false, orgsFilled_ = false, shown_ = false;
};

}  // namespace lmw::reports
