#pragma once
// The sales invoice's goods list filled from files: an Excel order sheet by
// goods code or barcode, the barcode line file (and its writer), the
// Вентрис CSV file, handheld text orders and mini-edition order files.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace lmw {

class TNakl;
class TNkElem;

// The column choice the Excel column dialogs hand back: sheet number (from
// 1), first data row, and each column as its number 1..26 (0: none). It
// keeps the last values until a dialog closes with a sheet chosen.
struct EZChoice {
  int SheetNo = 0, FirstDataRow = 1;
  int ColCode = 0, ColZ = 0, ColCen = 0, ColName = 0;
  // The receipt dialog's further columns.
  int ColCenZ = 0, ColPost = 0, ColPostName = 0, ColGrup = 0, ColGrupName = 0, ColName2 = 0, ColName3 = 0,
      ColName6 = 0, ColCen1 = 0, ColCen2 = 0, ColCen3 = 0, ColSek = 0, ColName51 = 0, ColName8 = 0, ColNameFS = 0;
};
EZChoice& ezChoice();

// What the order-parameters dialog is shown with; it sets ezChoice() when it
// closes. Installed by the windows; empty: the choice stands as it is.
struct TEZDialRequest {
  QStringList sheets;
  QString codeLabel;  // the caption of the code column's label
  bool withPrices = false;
};
std::function<void(const TEZDialRequest&)>& ezDialog();

// The stored list positions of a column dialog (section = its component
// name): the keys in order, -1 where nothing is stored. Errors are
// swallowed; nothing is saved in read-only mode.
std::vector<int> LoadEZDialPositions(const QString& section, const QStringList& keys, const std::vector<int>& defaults);
void SaveEZDialPositions(const QString& section, const QStringList& keys, const std::vector<int>& positions);

// The Excel order: by goods code, by barcode, by package-2 barcode.
enum class TExcelKey { Code, BarCode, SaleCode };
void SetOfExcelKind(TNakl& nk, TExcelKey key, bool withPrices);
// The rows of a sheet read with a choice (the lines the fill would get).
std::vector<TNkElem> ReadExcelOrder(const QString& path, const EZChoice& c, TExcelKey key, bool withPrices);

// The barcode line file: written to "docum_.txt" of the temporary folder,
// then copied where the operator says; the lines as written.
QStringList BarCodeFileLines(TNakl& nk, bool withPurchasePrices);
void SaveToFileOnName6(TNakl& nk, bool withPurchasePrices);
void SetOfFileOnName6(TNakl& nk);
void SetOfFileOnName5(TNakl& nk);
void SetOfFileOnName5Minus(TNakl& nk);

void SetOfTxtFile(TNakl& nk);
void SetOfTxtFileNotControl(TNakl& nk);
// The mini edition's order file (UTF-8 goods blocks); the header's
// handheld-order time becomes 1.0 in any case.
std::vector<TNkElem> ReadMiniOrder(const QString& path);
void SetOfMiniZ(TNakl& nk, const QString& path);
// The mini edition's order window, shown modally; the order file it hands
// back, or empty. Installed by the windows.
std::function<QString(TNakl& nk)>& lmMiniOrderWindow();
void MenuLMMiniClick(TNakl& nk);

}  // namespace lmw
