/*
 * Declares the window of monthly picker statistics, which ties each picker to a stored groups
 * text.
 */
#pragma once
// "Статистика по наборщикам" (database only).
#include <vector>

#include "common/ui/FormFundament.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace lmw {

class TFormRepNab : public TFormFundament {
 public:
  explicit TFormRepNab(QWidget* parent = nullptr);
  QDateEdit* DTPSel;
  QComboBox* ComBoxNab;
  QLineEdit* EdGr;
  QCheckBox* CBoxAdd;
  QPushButton* ButRef;
  QTableWidget* SGRep;
  void ButRefClick();

 private:
  // The pickers' codes, in the order of the entries of ComBoxNab.
  std::vector<int> codes_;
  // True while the window itself fills EdGr.
  bool loading_ = false;
  int picker() const;
};

}  // namespace lmw
