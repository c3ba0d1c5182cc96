#pragma once
// "Панель управления продажами (2)": the pages of reports over the showcase
// database and the store's invoices, and the settings page that loads the
// showcase; made unattended by the start keys "DASHBOARDVITR" (the loading)
// and "RUNBONUSOBOROT" (the bonus turnover), which read JobExitCode.
#include <vector>

#include "common/ui/FormFundament.h"
#include "reports/dashboards/DashBoardVitr.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace lmw::reports {

class TFormDashBoardVitr : public TFormFundament {
  Q_OBJECT
  Q_PROPERTY(int JobExitCode READ jobExitCode)
 public:
  TFormDashBoardVitr(QWidget* owner, bool NewFlagAuto, bool NewFlagAuto2);
  int jobExitCode() const { return exitCode_; }

  void ButRefClick();
  void ButLoadVitrClick();
  void ButBonusClick();
  void MenuExpotExcelClick();
  void MenuExpotCalcClick();

  bool FlagAuto = false, FlagAuto2 = false;
  TDashBoardVitr Rep;
  QDateEdit *DTPDatBegin = nullptr, *DTPDatEnd = nullptr, *DTPBonus = nullptr;
  QComboBox *ComBoxDetal = nullptr, *ComBoxDocT = nullptr;
  QCheckBox* CBoxBonus = nullptr;
  QLineEdit* EdBonus = nullptr;
  QPushButton *ButRef = nullptr, *ButLoadVitr = nullptr, *ButBonus = nullptr;
  QTabWidget* PControl = nullptr;
  QWidget *TSRep1 = nullptr, *TSRep2 = nullptr, *TSRep3 = nullptr, *TSRep31 = nullptr, *TSRep4 = nullptr,
          *TSRep41 = nullptr, *TSRep5 = nullptr, *TSRep6 = nullptr, *TSRep71 = nullptr, *TSOptions = nullptr;
  QTableWidget *SGridRep1 = nullptr, *SGridRep2 = nullptr, *SGridRep3 = nullptr, *SGridRep31 = nullptr,
               *SGridRep4 = nullptr, *SGridRep41 = nullptr, *SGridRep5 = nullptr, *StGRep6 = nullptr,
               *SGridRep71 = nullptr;
  QString LastExport;  // the last export's file (tests read it)

 private:
  void FormCreate();
  void toRep();
  void fromRep();
  // The active page's grid data; nullptr on the settings page.
  const RepGrid* activeGrid(RepGrid& scratch) const;
  void finish(bool ok, const QString& key);
  int exitCode_ = 0;
};

}  // namespace lmw::reports
