#pragma once
// Barcodes of the goods catalogue: the in-store code of a row, the fills of
// empty barcodes, the barcode text file, the save of the barcode fields and
// the two copies into the stored documents.
#include <QString>

#include "goods/editors/AttrEdit.h"

namespace lmw::goods {

// The barcode the check tests for the current column: package 1 in columns
// 4 and 5, package 2 in 6 and 7, the unit's otherwise.
QString BarCodeOfColumn(const Baz& b, int col);
// "Создать штрих-код" for one row: false (row untouched) when the prefix and
// the code do not fit.
bool GenerateRowBarCode(TBzElem& e);
// Every row with a blank unit barcode; the number of rows changed.
int GenerateAllBarCodes(TStGCollect& g);
// Every row with a blank unit barcode gets its code in digits.
int SetCodesOnEmptyBarCodes(TStGCollect& g);

// "code;barcode;" for every row with a barcode, trimmed, in grid order.
void SaveBarCodeFile(const TStGCollect& g, const QString& path);
enum class BarCodeLoad {
  Replace,      // every row of the code, an empty barcode too
  OnlyEmpty,    // rows whose barcode is blank
  AskReplace,   // rows with another barcode, after the operator's yes
};
// Applies the file's lines to the rows of each code (see BarCodeLoad); the
// question of AskReplace goes through MesQuestion. Throws AttrFileError.
void LoadBarCodeFile(TStGCollect& g, const QString& path, BarCodeLoad mode);
// The question AskReplace asks for one row.
QString BarCodeReplaceQuestion(const Baz& b, const QString& newCode);

// The row's barcode fields into a stored card: the barcodes trimmed.
void CopyBarCodesToCard(const TBzElem& row, Baz& rec);
// The same fields through the data module, for every batch of the code.
void SaveBarCodesSql(const TBzElem& row);

// "Поставить штрих-коды во всех документах": the six barcode fields of the
// first row of a code into the lines of receipts, sales invoices and
// transfers whose header number is above 0. Runs under the caller's write
// lock.
void SetBarCodesInDocs(const TStGCollect& g, const StageProgress& progress = {});
// The walk's writer of "Проставить значения во все документы": the unit
// barcode of the last row of a code, never an empty one.
DocAttrWriter Name6Writer(const TStGCollect& g);

}  // namespace lmw::goods
