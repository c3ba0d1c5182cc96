#pragma once
// "Отчет о продажах с днями доставки" (database only).
#include <vector>

#include "common/ui/FormFundament.h"
#include "model/exchange/ElemPath.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace lmw {

class TFormRepDistr : public TFormFundament {
 public:
  explicit TFormRepDistr(QWidget* parent = nullptr);
  QComboBox* ComBoxBO;
  QPushButton* BRef;
  QLabel* LabInfo;
  QTableWidget* StGRep;
  QString SelBO;
  std::vector<TRecKlDistr> Rows;
  void BRefClick();
};

}  // namespace lmw
