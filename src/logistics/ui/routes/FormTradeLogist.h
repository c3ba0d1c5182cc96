#pragma once
// "Обмен данными с TradeLogist": the export of the store's invoices to the
// route planner and the routes it planned, with their printed sheet.
#include "common/ui/FormFundament.h"
#include "logistics/routes/TradeLogist.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace lmw {

class TFormTradeLogist : public TFormFundament {
 public:
  explicit TFormTradeLogist(QWidget* parent = nullptr);
  QString ExDir;
  int32_t SelSh = 0;
  QComboBox* ComBoxDocT;
  QCheckBox* CBoxBeginOnly;
  QDateEdit *DTPBegin, *DTPEnd, *DTPRepBegin;
  QPushButton *BRefresh, *ButRef, *ButPrint, *ButPrintOptions;
  QTableWidget *StGRepFiles, *StGRepList;
  QTabWidget* PageCItems;
  QPlainTextEdit* REPrint;
  std::vector<std::pair<QString, TDateTime>> Files;
  TradeLogistRoutes Routes;
  QString LastExport;
  void ExportClick();  // message 90 after; 300 on the database
  void RefreshFiles();
  void ReadFile(int row);
  // "tr_marsh.txt" of the temporary folder for the selected route.
  void BuildSheet();
  // Prints "tr_marsh.txt" through the text print (asking first where the
  // settings say so); the printer settings window.
  void ButPrintClick();
  void ButPrintOptionsClick();
};

}  // namespace lmw
