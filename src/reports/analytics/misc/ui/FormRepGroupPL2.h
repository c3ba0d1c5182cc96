/*
 * Declares a window with a report table on one tab and, on the other, the list of groups that
 * gives the table its columns.
 */
#pragma once
// "Прибыли и убытки по товарным группам".
#include "common/ui/FormFundament.h"
#include "reports/analytics/misc/GroupPL2.h"

class QAction;
class QComboBox;
class QDateEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;

namespace lmw::reports {

class TFormRepGroupPL2 : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormRepGroupPL2(QWidget* parent = nullptr);
  void ButRefClick();
  void BSaveClick();
  void ButSortClick();
  void MenuFixColClick();
  // Uses the stored settings; ButRefClick saves the editor before calling it.
  void RunReport();
  // The editor's list and back.
  std::vector<TGroupPL2Entry> EditorEntries() const;
  void SetEditorEntries(const std::vector<TGroupPL2Entry>& entries);

  QTabWidget* PageC = nullptr;
  QTableWidget *SGRep = nullptr, *ValEdit = nullptr;
  QDateEdit* DTPSel = nullptr;
  QComboBox* ComBoxBO = nullptr;
  QPushButton *ButRef = nullptr, *BSave = nullptr, *ButSort = nullptr, *ButAdd = nullptr, *ButDel = nullptr;
  QAction *MenuFixCol = nullptr, *MenuExportExcelStG = nullptr, *MenuExpotCalcStG = nullptr;
  // The branch text as last read by the constructor or RunReport.
  QString SelBO;
  TRepGroupPL2 Core;

 private:
  void SGRepSetEditText(QTableWidgetItem* item);
  // False when a name repeats or writing fails; the message has been shown by then.
  bool saveEditor();
  // True while code writes to SGRep.
  bool filling_ = false;
};

}  // namespace lmw::reports
