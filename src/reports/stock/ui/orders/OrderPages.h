#pragma once
// What the supplier order windows share: the second print page (a read-only
// text and its print button), the save of that page's lines and the grid as
// the operator left it.
#include <QString>

#include "reports/framework/RepGrid.h"

class QAction;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;
class QVBoxLayout;
class QWidget;

namespace lmw::reports {

class TFormRepStandart;

struct OrderPrintPage {
  QWidget* sheet = nullptr;
  QPlainTextEdit* memo = nullptr;
  QPushButton* button = nullptr;
  QVBoxLayout* layout = nullptr;
};
// The page named sheetName with the memo memoName and the button
// buttonName ("Начать печать документа"), added to pages under caption.
OrderPrintPage MakeOrderPrintPage(QTabWidget* pages, const QString& caption, const QString& sheetName,
                                  const QString& memoName, const QString& buttonName);
// Prints a text file of an order page, asking first when the settings say
// so; the "not available" message when no printing is installed.
void PrintOrderFile(const QString& path);
// The page memo's context menu item "Обновить".
QAction* AddRefreshItem(QPlainTextEdit* memo, const QString& name);
// A right click on the button opens the printer settings.
void AttachPrinterSetup(QPushButton* button);
// Asks for a file (proposed name) and writes the memo's lines to it, with
// the save in the run log; errors are shown.
void SaveOrderPage(TFormRepStandart* w, QPlainTextEdit* memo, const QString& proposed);
// The table's texts, typed cells included.
RepGrid TableGrid(const QTableWidget* t);

}  // namespace lmw::reports
