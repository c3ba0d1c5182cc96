#pragma once
// The window of the turnover statement by client groups: the grid page
// only, its exports and the report-generator print of the grid.
#include <memory>

#include "reports/framework/ui/FormRepStandart.h"
#include "reports/turnover/ObVedomGr.h"

class QListWidget;

namespace lmw::reports {

class TFormRepObVedomGr : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepObVedomGr(QWidget* parent = nullptr);
  ~TFormRepObVedomGr() override;
  void Work() override;

  QCheckBox *CBoxDivGr = nullptr, *CBoxSortGr = nullptr;
  QListWidget *CLBoxGrup = nullptr, *CLBoxSelGr = nullptr;
  QAction *MenuExpotExcel = nullptr, *MenuExpotExcelWithZag = nullptr, *MenuPrintP = nullptr, *MenuPrintA = nullptr;
  TObVedomGr Core;

  void ButtonWorkClickGr();
  // The window caption with the period as typed.
  QString Heading() const;
  void MenuExpotExcelWithZagClick();
  // CodeP 1 landscape, otherwise portrait; false when the report cannot be
  // prepared (nothing is shown then).
  bool PrintFR(int CodeP);
  report::Report* GetFR() override { return fr_.get(); }

 private:
  std::unique_ptr<report::Report> fr_;
};

}  // namespace lmw::reports
