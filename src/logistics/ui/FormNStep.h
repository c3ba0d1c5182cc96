#pragma once
// The base of the journals of sales invoice processing: the period, the
// refresh, the grid of invoices, the popup of step commands (group 2, the
// step code as the action's data) and the opening of an invoice.
#include "common/ui/FormEditStandart.h"
#include "logistics/NStep.h"

class QAction;
class QDateEdit;
class QMenu;
class QPushButton;

namespace lmw {

class TFormNStep : public TFormEditStandart {
 public:
  TFormNStep(QWidget* parent, TNStep& core);
  TNStep& Core;
  QDateEdit *DTPBegin, *DTPEnd;
  QPushButton* ButRef;
  TStGGrid* StGNCar;
  QMenu* PMenuNCar;
  std::vector<QAction*> StepItems;  // group 2: the step codes 0..200

  // The step fields are stored as they are set: nothing waits for saving.
  void SetData() override { ButRefClick(); }
  void SaveData() override {}
  bool IsEdit() override { return false; }
  QString StrFind(int ind) override;

  void ButRefClick();
  void MenuVideoDocClick();
  int CurrentRow() const;
  // A step item chosen on the current row and column.
  virtual void StepClick(int code) { (void)code; }
};

}  // namespace lmw
