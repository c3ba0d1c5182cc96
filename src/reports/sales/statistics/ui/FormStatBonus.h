#pragma once
// The seller bonus statistics: page 1 by seller, page 2 by goods item and
// seller, with the exports of the page shown.
#include "common/ui/FormFundament.h"
#include "reports/sales/statistics/StatBonus.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::reports {

class TFormStatBonus : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormStatBonus(QWidget* parent = nullptr);
  void ButRefClick();
  void MenuExpotExcelClick();
  void MenuExpotCalcClick();
  void GridRefresh();
  QDateEdit *DTPDatBegin = nullptr, *DTPDatEnd = nullptr;
  QPushButton* ButRef = nullptr;
  QComboBox* ComBoxOper = nullptr;
  QLabel* LabInfo2 = nullptr;
  QTabWidget* PControl = nullptr;
  QWidget *TSRep1 = nullptr, *TSRep2 = nullptr;
  QTableWidget *StGRep1 = nullptr, *StGRep2 = nullptr;
  TStatBonusRun Rep;
};

void registerStatBonusWindows(shell::WindowRegistry& r);

}  // namespace lmw::reports
