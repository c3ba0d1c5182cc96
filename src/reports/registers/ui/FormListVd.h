#pragma once
// "Список внутренних накладных (два учетных счета)" and its one-account
// variant "(один учетный счет)". The runs are TListVd and TListVd1.
#include <memory>

#include "reports/framework/ui/FormRepStandart.h"
#include "reports/registers/ListVd.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace lmw::reports {

class TFormListVd : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormListVd(QWidget* parent = nullptr, std::unique_ptr<TListVd> run = nullptr);
  void Work() override;
  virtual void VdShow();
  void VdActivate();
  virtual void BKlClick();
  void BShClick();
  void CBoxTypeOnlyClick();
  void MenuVideoClick();
  void ReadControls();

  std::unique_ptr<TListVd> Vd;
  QCheckBox *CBoxTK, *CBoxVideoPrim, *CBoxType, *CBoxTypeOnly;
  QComboBox* ComBoxTOnly;
  QLineEdit *EdPrim, *EdSek;
  QLabel* LabSek;
  QGroupBox* LeftFrame;
  QCheckBox *CBoxZC, *CBoxUC, *CBoxRC, *CBoxBC, *CBoxRNDS, *CBoxZNDS;
  QRadioButton *RBRub = nullptr, *RBVal = nullptr;
  QAction* MenuVideo;

 protected:
  void showEvent(QShowEvent* e) override;
  bool event(QEvent* e) override;

 private:
  // Chooses an account in the directory's accounts view: the marked set or
  // the single code, with the label's text.
  void chooseAccount(int32_t& code, Set100& set, QLabel* label);
  bool typesFilled_ = false, shown_ = false;
};

class TFormListVd1 : public TFormListVd {
  Q_OBJECT
 public:
  explicit TFormListVd1(QWidget* parent = nullptr);
  void VdShow() override;
  void BKlClick() override;
};

}  // namespace lmw::reports
