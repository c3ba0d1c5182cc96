#pragma once
// The window of the sales efficiency of a client group.
#include <memory>

#include "common/ui/FormFundament.h"
#include "reports/sales/statistics/SalePerf.h"

class QComboBox;
class QDateEdit;
class QMenu;
class QPushButton;
class QTableWidget;

namespace lmw::reports {

class TFormRepSalePerf : public TFormFundament {
  Q_OBJECT
 public:
  // KodGr above 0 preselects that client group.
  explicit TFormRepSalePerf(QWidget* owner = nullptr, int32_t KodGr = -1);
  ~TFormRepSalePerf() override;
  void ButRefClick();
  void MenuExpotExcelClick();
  void MenuExpotCalcClick();

  int32_t InitKodGr = -1;
  QDateEdit* DTPSel = nullptr;
  QComboBox* ComBoxKl = nullptr;
  QPushButton* ButRef = nullptr;
  QTableWidget* SGRep = nullptr;
  QMenu* PMenuG = nullptr;
  std::unique_ptr<TRepSalePerf> Rep;

 private:
  void showValues();
  void cellChanged(int row, int col);
  bool filling_ = false;
};

}  // namespace lmw::reports
