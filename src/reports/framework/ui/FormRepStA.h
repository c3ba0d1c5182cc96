#pragma once
// The table-first report base: the shared period as its only conditions, a
// result grid shown after a run, a printed view made on request, the run
// log and the switch to the database copy. A report derives from it, sets
// its objectName, caption and PrintFN, calls FormCreate() at the end of its
// constructor and implements Work (fills StGridRes) and WorkPrint (writes
// the text file PrintFN of the temporary folder and loads it into
// MemoPrint). No exports, sending or report-generator page.
#include <QString>

#include "common/ui/FormFundament.h"
#include "reports/framework/RepCopy.h"

class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTableWidget;

namespace lmw {
class TStGGrid;
}

namespace lmw::reports {

class RepDateEdit;

class TFormRepStA : public TFormFundament {
  Q_OBJECT

 public:
  explicit TFormRepStA(QWidget* parent = nullptr);
  ~TFormRepStA() override;

  virtual void Work() = 0;
  virtual void WorkPrint() = 0;

  void FormCreate();
  void FormShow();
  void MEDataBExit();
  void MEDataEExit();
  void ButtonWorkClick();
  void ButVideoPrintClick();
  void ButVideoGridClick();
  void ButNewOptions2Click();
  void ButtonPrintClick();
  // The operator leaves the current page for page `to` by its tab: leaving
  // the conditions runs the report, leaving the grid makes the printed view
  // (when that button is enabled); then the page changes.
  void PCReportChanging(int to);
  void InLog(int Flag);
  void UseCopy() { copy_.UseCopy(); }
  void UnUseCopy() { copy_.UnUseCopy(); }
  QString PrintPath() const;

  QString PrintFN;
  QTabWidget* PCReport = nullptr;
  QWidget *SheetOptions = nullptr, *SheetGrid = nullptr, *SheetPrint = nullptr;
  RepDateEdit *MEDataB = nullptr, *MEDataE = nullptr;
  QPushButton *ButtonWork = nullptr, *ButNewOptions2 = nullptr, *ButVideoPrint = nullptr, *ButVideoGrid = nullptr,
              *ButtonPrint = nullptr, *ButtonHelp = nullptr, *ButtonExit = nullptr;
  QTableWidget* StGridRes = nullptr;
  TStGGrid* StGRep = nullptr;
  QPlainTextEdit* MemoPrint = nullptr;
  QStatusBar* StatusBar1 = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  RepCopySwitch copy_;
};

}  // namespace lmw::reports
