/*
 * Declares the comparison window, whose buttons lead to Run for the comparison and to
 * ButtonPrintClick for its report.
 */
#pragma once
// "Сравнение ассортимента": two goods lists side by side in a grid and in a
// printable text report.
#include <vector>

#include "common/ui/FormFundament.h"
#include "model/docs/RecTL.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTextEdit;

namespace lmw {
class TStGGrid;
}

namespace lmw::shell {

class TFormTestTL : public TFormFundament {
 public:
  explicit TFormTestTL(QWidget* parent = nullptr);

  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* EdFile1 = nullptr;
  QLineEdit* EdFile2 = nullptr;
  QPushButton* ButOpen1 = nullptr;
  QPushButton* ButOpen2 = nullptr;
  QPushButton* ButRun = nullptr;
  QCheckBox* CBoxE = nullptr;
  QLabel* LabInfo1 = nullptr;
  QLabel* LabInfo2 = nullptr;
  QPushButton* ButtonPrint = nullptr;
  QTabWidget* Pages = nullptr;
  TStGGrid* StGList = nullptr;
  QTextEdit* REdit = nullptr;
  QMenu* PMenuStG = nullptr;
  QAction* MenuExportExcelStG = nullptr;
  QAction* MenuExpotCalcStG = nullptr;
  // Rebuilt at the start of each Run from the object name: "FormTestTL" gives
  // "TestTl-FormTestTL.txt".
  QString PrintFN;

  void ButOpen1Click();
  void ButOpen2Click();
  void ButRunClick() { Run(); }
  void ButtonPrintClick();
  // Replaces the rows, report and totals with those of a new comparison; an exception from it ends
  // in a message and an empty grid.
  void Run();
};

}  // namespace lmw::shell
