#pragma once
// "Объединение накладных": the merge of a day's invoices and its report.
#include "common/ui/FormFundament.h"
#include "docs/cash/variants/NaklMerge.h"

class QDateEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace lmw {

class TFormUnitNkl : public TFormFundament {
 public:
  explicit TFormUnitNkl(QWidget* parent = nullptr);
  TNaklMerge Merge;
  QTabWidget* Pages;
  QDateEdit* DTPDay;
  QPushButton *ButRun, *ButRunRep, *ButPrintRep;
  QPlainTextEdit *MemoInf, *MemoRep;

  void ButRunClick();
  void ButRunRepClick();
  void ButPrintRepClick();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
};

}  // namespace lmw
