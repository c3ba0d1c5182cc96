/*
 * Declares a report window that keeps its reader, Rep, by value, so the last result lives as long
 * as the window and can be shown or exported again without a new run.
 */
#pragma once
// The window of the structural dynamics of sales.
#include "reports/framework/ui/FormRepStandart.h"
#include "reports/sales/cubes/RepSD.h"

class QAction;
class QComboBox;
class QListWidget;

namespace lmw::reports {

class TFormRepSD : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepSD(QWidget* parent = nullptr);
  ~TFormRepSD() override;
  void Work() override;
  void ButtonWorkClickSD();
  void MenuFixKlClick();
  void MenuExpotExcelClick();
  void MenuExpotCalcClick();

  QComboBox *ComBoxDiv = nullptr, *ComBoxMg = nullptr, *ComBoxCen = nullptr;
  QListWidget* CLBoxKl = nullptr;
  QAction* MenuFixKl = nullptr;
  TRepSD Rep;
  // Result of the last Rep.Work(); the grid is refreshed only when true.
  bool Ran = false;

 private:
  void showRep();
};

}  // namespace lmw::reports
