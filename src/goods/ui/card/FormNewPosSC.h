#pragma once
// The goods card of goods divided by size: the base card's fields without
// sale-by date and containers, with the size, the list of sizes, a second
// maker code, the barcode and the certificate pictures of "\Sert".
#include <array>

#include "common/ui/FormFundament.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace lmw::goods {

class CardKeys;

class TFormNewPosSC : public TFormFundament {
 public:
  explicit TFormNewPosSC(QWidget* parent = nullptr);
  void FormCreate();
  void SetNoKol();
  bool ButtonSaveClick();
  void ButOpenClick();
  void ButProc1Click();
  void ButProc2Click();
  bool LeaveField(QWidget* field);

  QLabel* LabNN;
  QLineEdit* EdName;
  QComboBox* CBoxSize;
  QLineEdit* EdKol;
  QLabel* LabKol;
  QLineEdit* EdZC;
  QLineEdit* EdRC;
  QPushButton* ButProc1;
  QLineEdit* EdMP;
  QLineEdit* EdMip2;
  QLabel* LabMip2;
  QComboBox* CBoxGT;
  QLabel* LabGT;
  QLineEdit* EdNDS;
  QLineEdit* EdSek;
  QLabel* LabSek;
  QLineEdit* EdCom;
  QLineEdit* EdName3;
  QLineEdit* EdName7;
  QLineEdit* EdName5;
  QLabel* LabName5;
  QLineEdit* EdPrv;
  QLineEdit* EdName51;
  QLineEdit* EdName8;
  QLineEdit* EdName4;
  QLineEdit* EdNameFS;
  QPushButton* ButOpen;
  QLineEdit* EdName6;
  QLabel* LabSN;
  std::array<QLineEdit*, 7> EdSN{};
  std::array<QLabel*, 7> LabSNn{};
  QPushButton* ButProc2;
  QPushButton* ButtonSave;
  QPushButton* ButtonNotSave;
  CardKeys* Keys;

 protected:
  virtual void AddCreate() {}
  virtual void AddSave() {}
};

int ShowNewPosSC();
int ShowNewPosSCNoKol();

}  // namespace lmw::goods
