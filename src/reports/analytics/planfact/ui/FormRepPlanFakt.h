/*
 * Declares one window class for both reports and a thin subclass that switches it to gross profit.
 * The widgets only show and collect values; the report's state lives in Core, which the methods
 * fill from the widgets before asking it for work.
 */
#pragma once
// "План/факт продаж по каналам сбыта" and "План/факт валовой прибыли по
// каналам сбыта".
#include "common/ui/FormFundament.h"
#include "reports/analytics/planfact/RepPlanFakt.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace lmw::chart {
class ChartWidget;
}

namespace lmw::reports {

class TFormRepPlanFakt : public TFormFundament {
  Q_OBJECT
 public:
  // The public constructor fixes the sales mode; the other mode is reachable only through the
  // protected constructor, that is, from a subclass.
  explicit TFormRepPlanFakt(QWidget* parent = nullptr) : TFormRepPlanFakt(parent, false) {}
  void SetParam();
  void LoadPlan();
  void BSavePlanClick();
  void Work();
  void ButSetPlanClick();
  void BSaveNotKlClick();
  void ButHolidaysClick();
  void DrawGrids();

  // Its Nac flag is const, so a window keeps its mode for life.
  TRepPlanFakt Core;
  QDateEdit* DTPSel = nullptr;
  QComboBox *ComBoxGr3 = nullptr, *ComBoxChan = nullptr, *ComBoxTeam = nullptr, *ComBoxBO = nullptr;
  QLineEdit *EdCodeF = nullptr, *EdCodeCL = nullptr, *EdPlan = nullptr, *EdProc = nullptr;
  QPushButton *BSaveNotKl = nullptr, *ButHolidays = nullptr, *BRefFakt = nullptr, *BSavePlan = nullptr,
              *ButSetPlan = nullptr;
  QCheckBox *CBoxUseFakt = nullptr, *CBoxUsePlan = nullptr;
  QLabel* LabPlan = nullptr;
  QTabWidget* PageC = nullptr;
  QTableWidget *StGRep = nullptr, *StGRepCluster = nullptr;
  chart::ChartWidget *Chart1 = nullptr, *Chart2 = nullptr;

 protected:
  TFormRepPlanFakt(QWidget* parent, bool nac);
};

// Differs from its base only by the flag passed on.
class TFormRepPlanFaktNac : public TFormRepPlanFakt {
  Q_OBJECT
 public:
  explicit TFormRepPlanFaktNac(QWidget* parent = nullptr) : TFormRepPlanFakt(parent, true) {}
};

}  // namespace lmw::reports
