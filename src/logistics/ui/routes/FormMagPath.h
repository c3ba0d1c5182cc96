#pragma once
// "Архив маршрутных листов": the journal of the saved route sheets of one
// archive, with the directions and the cars/drivers lists on their tabs.
#include <functional>

#include "common/ui/FormFundament.h"
#include "logistics/routes/MagPath.h"
#include "logistics/routes/PathInvoices.h"
#include "logistics/routes/PathPrints.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace lmw {

class TTrendListPage;

class TFormMagPath : public TFormFundament {
 public:
  TFormMagPath(QWidget* parent, int32_t newFCode);
  int32_t SelFCode = 0;
  TMagPath Core;
  QTabWidget* Tabs;
  QTableWidget* Grid;  // the sheets
  QDateEdit *DatB, *DatE;
  QComboBox *CBoxCar, *CBoxCarT, *CBoxCarNum, *CBoxTeam;
  QListWidget *CLBoxGZ, *CLBoxTrend, *CLBoxDay;
  QCheckBox* CheckColor;
  QLabel* LabItog[4];
  QPushButton *ButAdd, *ButEdit, *ButDel, *ButCopy, *ButRef, *ButExcel, *ButCalc;
  TTrendListPage *PageTrend, *PageCar;
  // The inner tabs of the list: "Список", "Накладные", "Накладные (печать)".
  QTabWidget* InnerTabs;
  QMenu* PopupMenu;
  // "Накладные": the invoices of the selected sheet or of all listed ones,
  // with the teams' and districts' shares in the memo.
  TPathInvoices Items;
  QCheckBox* CheckAllNkl;
  QTableWidget* GridItems;
  QPlainTextEdit* MemoItems;
  void LoadItems();
  // "Печатный вид": the text list of the listed sheets ("\lpath.txt").
  QPlainTextEdit* MemoPrint;
  QPushButton *ButShowList, *ButStartPrint;
  void BuildTextPrint();
  void StartPrint();
  // "Накладные (печать)": the invoices of the selected sheet and their
  // prints.
  TPathPrints Prints;
  QComboBox *CBoxOrg, *CBoxDocT;
  QTableWidget* GridPrint;
  QLineEdit* EdFolder;
  QPushButton *ButPrintDoc, *ButPrintZ, *ButPrintList, *ButPdf, *ButPdfAll, *ButBrowse;
  void LoadPrintList();
  void PrintReport(PathReport kind);
  void ExportPdf();
  void ExportAllPdf();
  // The thresholds of geozones 1..3 ("Proc1".."Proc32") and "ProcNR", kept
  // per operator.
  QLineEdit* EdProc[10];
  // Reads the edits into the list's thresholds (a text that is not a
  // number gives the threshold's default; ProcNR keeps its value).
  void ReadThresholds();
  void SaveSettings();
  // The route sheet window on the work record; true when closed with OK.
  // Tests put their own answer in place of the modal window.
  std::function<bool(TRecPath&)> SheetDialog;
  void Refresh();
  void Redraw();
  void AddSheet();
  void EditSheet();
  void CopySheet();
  // Asks first for a live sheet; a deleted one (file mode) is restored.
  void DeleteSheet();

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  bool runSheet(TRecPath& rec);
  void store(TRecPath& rec, int32_t pos);
  void openInvoice(int32_t n);
  void fillInvoiceGrid(QTableWidget* g, const std::vector<TZagNkl>& items);
};

}  // namespace lmw
