/*
 * Declares a report window with tabs, two result tables and three buttons; the calculation sits in
 * Core by value, so its data live as long as the window.
 */
#pragma once
// "Долги и товарные остатки по поставщикам".
#include "common/ui/FormFundament.h"
#include "reports/analytics/misc/PstOst.h"

class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace lmw::reports {

class TFormRepPstOst : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormRepPstOst(QWidget* parent = nullptr);
  void ButRefClick();
  void ButRef2Click();
  void ButSaveClick();

  // The widget pointers are null until set, so nothing may use them earlier.
  QTabWidget* PageC = nullptr;
  QWidget *SheetRep1 = nullptr, *SheetSet = nullptr, *SheetRep2 = nullptr;
  QTableWidget *SGRep = nullptr, *SGRep2 = nullptr;
  QPlainTextEdit* REdit = nullptr;
  QPushButton *ButRef = nullptr, *ButRef2 = nullptr, *ButSave = nullptr;
  TRepPstOst Core;

 private:
  void showGrid(QTableWidget* grid, const RepGrid& g);
};

}  // namespace lmw::reports
