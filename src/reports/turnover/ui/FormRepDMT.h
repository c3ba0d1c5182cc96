#pragma once
// The window of the dynamics of goods movement: the receipt end date, the
// sortable view grid of the rows the view filter lets through, its second
// text view, and the filter window.
#include <QDialog>
#include <memory>

#include "reports/framework/ui/FormRepStandart.h"
#include "reports/turnover/RepDMT.h"

class QAction;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;

namespace lmw::reports {

class TFormFilter2 : public QDialog {
  Q_OBJECT
 public:
  explicit TFormFilter2(QWidget* parent = nullptr);
  void SetF(TFilter2* f);
  void FormShow();
  void CBoxUseClick();
  void BBRunClick();
  QCheckBox* CBoxUse = nullptr;
  QLineEdit *Edit11 = nullptr, *Edit12 = nullptr, *EdName = nullptr;
  QListWidget* CLBoxGr = nullptr;
  QPushButton* BBRun = nullptr;

 private:
  TFilter2* f_ = nullptr;
};

class TFormRepDMT : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepDMT(QWidget* parent = nullptr);
  void Work() override;
  void MEDataEPrExit();
  void PCReportChanging(int to);
  void MenuFilterClick();
  void MenuSort01Click() { sort(1); }
  void MenuSort02Click() { sort(-1); }
  void PMenuSortPopup();
  // The edit button also edits the second text; the second page prints it.
  void SButEditClick();
  void BitBtn1Click();
  // Fills the view grid from the view rows.
  void ShowSel();

  QLineEdit* MEDataEPr = nullptr;
  QTableWidget* StGSelRep = nullptr;
  QWidget *SheetSel = nullptr, *SheetPrint2 = nullptr;
  QPlainTextEdit* MemoPrint2 = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QMenu* PMenuSort = nullptr;
  QAction *MenuSort01 = nullptr, *MenuSort02 = nullptr, *MenuFilter = nullptr;
  std::unique_ptr<TRepDMTRun> Rep;
  // The filter window is shown through this hook, so tests can drive it.
  std::function<int(TFormFilter2&)> execFilter;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void sort(int direction);
};

}  // namespace lmw::reports
