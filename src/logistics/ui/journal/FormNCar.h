#pragma once
// "Журнал распределения заказов": the day's documents with one column per
// car; a double click gives a document the car of its column, the choice is
// stored into the forwarder field only, and the loading list of the cars is
// written and shown.
#include "common/ui/FormFundament.h"
#include "logistics/NCar.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

namespace lmw {

class TStGGrid;

class TFormNCar : public TFormFundament {
 public:
  explicit TFormNCar(QWidget* parent = nullptr);
  TNCar Core;
  QDateEdit *DTPBegin, *DTPEnd;
  QComboBox* ComBoxProv;
  QCheckBox *CBoxF4, *CBoxF1, *CBoxF2, *CBoxColor;
  QPushButton *BRefresh, *BSave, *BList;
  QLabel *LabColorCount, *LabName, *LabSum, *LabSumMip2;
  TStGGrid* StGNCar;
  // The last loading list shown (its editor window).
  QWidget* ListWindow = nullptr;

  void SetData();
  void BRefreshClick();
  void BSaveClick();
  void StGNCarDblClick();
  void MenuRunListClick();
  void SetInfo();
  bool FormCloseQuery();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void fillGrid();
};

}  // namespace lmw
