#pragma once
// "Итоговый отчет" of the processing journal: the summary text with its
// refresh, print, save and the notes of invoices (a double click on a
// selected number).
#include "common/ui/FormFundament.h"

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace lmw {

class TNStep;

class TFormNStepReport : public TFormFundament {
 public:
  TFormNStepReport(QWidget* parent, const TNStep& journal);
  QPlainTextEdit* MemoRep = nullptr;
  QCheckBox* CBoxNotSelf;
  QPushButton *ButRef, *ButPrintReport, *ButSave;
  void MakeReport();
  void ButPrintReportClick();
  void ButSaveClick();
  // The note of the invoice whose number is selected in the text.
  void MemoRepDblClick();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  const TNStep& journal_;
};

}  // namespace lmw
