#pragma once
// "Формирование маршрутных листов" without a map: the free invoices and
// those of the chosen car, put on cars and taken off, the delivery
// completed, and a car's route saved into an archive.
#include <functional>

#include "common/ui/FormFundament.h"
#include "logistics/routes/RouteForming.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;

namespace lmw {

class TFormGML2017 : public TFormFundament {
 public:
  explicit TFormGML2017(QWidget* parent = nullptr);
  TRouteForming Core;
  bool Tarin = false;  // the customer's document-type filter and address column
  QTableWidget *StGFree, *StGCar;
  QComboBox *ComBoxCar, *ComBoxDocT;
  QPushButton *ButAdd, *ButDel, *BRefresh;
  QDateEdit *DTPBegin, *DTPEnd;
  QCheckBox *CBoxDatR, *CBoxBeginOnly;
  QLabel* LabTot[4];
  QLabel* LabSh;
  QMenu* CarMenu;
  // The route sheet window on the work record; tests answer in its place.
  std::function<bool(TRecPath&)> SheetDialog;
  void Load();
  void Redraw();
  void CarChanged();
  void AddClick();
  void DelClick();
  void CloseCarClick();
  // One of the four archives (0 main, 1..3 branches), after its question.
  void SaveRouteSheet(int32_t fcode);

 private:
  bool drawing_ = false;
};

}  // namespace lmw
