/*
 * Declares the supplier payment window, which keeps its data in Core and reads the month, year and
 * group from its combos at each run.
 */
#pragma once
// "План/факт выплат поставщикам".
#include "common/ui/FormFundament.h"
#include "reports/analytics/planfact/PstPlanFakt.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QWidget;

namespace lmw::reports {

class TFormRepPstPlanFakt : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormRepPstPlanFakt(QWidget* parent = nullptr);
  void RunWork();
  void StGMagDblClick();
  void ButMoveKlClick();
  // 1 to 12, since the month combo is filled once and cannot be edited.
  int GetSelMonth() const;
  int GetSelYear() const;

  QTabWidget* Pages = nullptr;
  QWidget *TabSheetRep = nullptr, *TabSheetKl = nullptr;
  QComboBox *ComBoxKl = nullptr, *ComBoxM = nullptr, *ComBoxY = nullptr;
  QPushButton *ButRef2 = nullptr, *ButRepKl = nullptr, *ButMoveKl = nullptr;
  QTableWidget *StGMag = nullptr, *StGKlient = nullptr;
  QLabel* LabKlName = nullptr;
  // The supplier whose card was opened last; 0 until then.
  int32_t SelKl = 0;
  TRepPstPlanFakt Core;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void fillGrid();
  int32_t selectedCode() const;
  QString sizeSection() const;
};

}  // namespace lmw::reports
