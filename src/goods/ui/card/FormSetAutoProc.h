#pragma once
// The recalculation percent dialogs of the goods cards: one percent with its
// rounding, and three percents. The values belong to the caller; nothing is
// stored.
#include <QDialog>
#include <cstdint>

#include "common/ui/FormFundament.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lmw::goods {

class TFormSetAutoProc : public QDialog {
 public:
  TFormSetAutoProc(double percent, int32_t rounding, QWidget* parent = nullptr);
  void ButSaveClick();
  double Percent;
  int32_t Rounding;
  QLabel* Label1;
  QLineEdit* EdProc;
  QLabel* Label2;
  QComboBox* CBoxRInd;  // item = decimals + 2
  QPushButton* Button1;
  QPushButton* ButSave;
};

class TFormSetAutoProc3 : public TFormFundament {
 public:
  TFormSetAutoProc3(double p1, double p2, double p3, QWidget* parent = nullptr);
  void ButSaveClick();
  double Percent[3];
  QLabel* Label1;
  QLineEdit* EdProc2;
  QLineEdit* EdProc3;
  QLineEdit* EdProc4;
  QPushButton* ButSave;
  QPushButton* BitBtn2;
};

// Shows the dialog modally; Percent and Rounding get its values whatever
// the result ("Не сохранять" leaves them unchanged).
void ShowSetAutoProc(double& Percent, int32_t& Rounding, QWidget* Owner);
void ShowSetAutoProc3(double& Percent1, double& Percent2, double& Percent3, QWidget* Owner);

// Answers the dialogs instead of showing them (tests): the hook gets the
// dialog before it would be shown and returns the modal result.
using SetAutoProcDriver = std::function<int(QDialog* dialog)>;
void SetSetAutoProcDriver(SetAutoProcDriver driver);

}  // namespace lmw::goods
