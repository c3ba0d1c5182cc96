#pragma once
// "Персональные скидки для покупателей": the calculation of the offers
// ("Расчет скидок"), their journal and the SMS sending ("Журнал рассылки")
// and the gateway's settings ("Настройки").
#include "common/ui/FormFundament.h"
#include "reports/dashboards/DashBoard5.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace lmw::reports {

class TFormDashBoard5 : public TFormFundament {
  Q_OBJECT
 public:
  TFormDashBoard5(QWidget* owner, bool NewFlagAuto);

  void ButRefClick();
  void ButInsertAllClick();
  void ButRefMagClick();
  void ButSendAllClick();
  void ButSendOneClick();
  void ButSaveClick();
  void MenuExpotExcelClick();
  void MenuExpotCalcClick();

  bool FlagAuto = false;
  TDashBoard5 Rep;
  QTabWidget* PControl = nullptr;
  QWidget *TabSheet1 = nullptr, *TabSheet2 = nullptr, *TabSheet3 = nullptr;
  QDateEdit* DTPSel = nullptr;
  QPushButton *ButRef = nullptr, *ButInsertAll = nullptr;
  QTableWidget* SGRep = nullptr;
  QMenu* PMenuG = nullptr;
  QPushButton *ButRefMag = nullptr, *ButSendAll = nullptr, *ButSendOne = nullptr;
  QCheckBox* CBoxError = nullptr;
  QTableWidget* StGMag = nullptr;
  QLineEdit *EdMes = nullptr, *EdServer = nullptr, *EdUser = nullptr, *EdPass = nullptr;
  QPushButton* ButSave = nullptr;
  QString LastExport;  // the last export's file (tests read it)

 private:
  void FormCreate();
  void toSettings();
  // The journal row the cursor stands on (-1 none).
  int currentOffer() const;
};

}  // namespace lmw::reports
