/*
 * Declares the picking board window, which keeps its data objects and loaded rows beside the
 * widgets that show them. Board serves the lists, claims and scans, while List prepares the chosen
 * document for viewing and printing.
 */
#pragma once
// "Управление набором накладных": the picking board (database only).
#include <memory>
#include <vector>

#include "common/ui/FormFundament.h"
#include "logistics/PickBoard.h"
#include "logistics/PickList.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTextEdit;

namespace lmw {

namespace report {
class Report;
class PreviewWidget;
}  // namespace report

class TFormDashboardComplect : public TFormFundament {
 public:
  explicit TFormDashboardComplect(QWidget* parent = nullptr);
  ~TFormDashboardComplect() override;

  TPickBoard Board;
  TPickList List;
  // Indexed by table row: the selected row is used directly as an index here, so the order must
  // match the table.
  std::vector<TRecDocNkl> Rows;
  std::vector<TRecNabRep> RepRows;

  QComboBox* ComBoxNab;
  QPushButton *ButGetNewDoc, *ButRef;
  QDateEdit *DTPBegin, *DTPEnd;
  QCheckBox* CBoxDelay;
  QTableWidget* StGListDoc;
  QTabWidget* PControl;
  QLineEdit* EdBoxCount;
  // Null until the constructor makes them; eventFilter tests ButPrint before comparing it.
  QPushButton *ButSaveBoxCount = nullptr, *ButSaveOneBox = nullptr, *ButPrint = nullptr;
  QCheckBox* CBoxSortCode;
  QTabWidget* PControlPrint;
  QTextEdit* REdit;
  report::PreviewWidget *FRPrevDoc, *FRPrevDocBarCode;
  QLineEdit *EdDocNomBC, *EdBoxCountBC;
  QLabel* LabInfoBC;
  QPushButton* ButSaveBoxCountBC;
  QDateEdit *DTPRepBegin, *DTPRepEnd;
  QPushButton* ButRefRep;
  QTableWidget* StGRep;

  PickPicker Picker() const;
  int PickerNabNom() const;
  void GetNewDoc();
  void RefreshListDoc();
  void ShowDoc(int32_t doc);
  void SaveBoxCount();
  void SaveOneBox();
  void EdDocNomBCEnter();
  void SaveBoxCountBC();
  void RefreshRep();
  void ButPrintClick();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  // Owned here and lent to the two previews. Both are null until ShowDoc prepares a document, and
  // are replaced with the next one.
  std::unique_ptr<report::Report> wb_, bc_;
  void drawList();
  int selectedRow() const;
};

}  // namespace lmw
