#pragma once
// The goods list of a sales invoice filled from import lines: each line picks
// its quantity from the batches that carry its key, in list order, and what
// is short is asked about, reported, forced or given back by the variant.
// Nothing here makes invoice lines or writes the invoice.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

namespace lmw {

class TNakl;
class TNkElem;

enum class TFillVariant {
  ExcelCode,           // goods code, price by the price kind
  ExcelCodeCen,        // goods code, the line's price
  ExcelBarCode,        // barcode, price by the price kind
  ExcelBarCodeCen,     // barcode, the line's price
  ExcelSaleCode,       // barcode of package 2, price by the price kind
  ExcelSaleCodeCen,    // barcode of package 2, the line's price
  BarCodeFile,         // the barcode line file: the batch's barcode or code text
  Ventris,             // article code, purchase price, shortages reported
  VentrisNotControl,   // article code, the first batch takes what is short
  Handheld,            // goods code, the line's price, a shortage asked (give back only)
  HandheldNotControl,  // goods code: the first batch takes the whole quantity
  MiniOrder,           // goods code, the batch's base price, asked (give back only)
};

// The shortage question that shows a key text in place of the goods code
// (the barcode variants); installed by the windows. Empty: the editor's
// question of the document fill is asked with the code 0. Answers as the
// editor's question: 0 nothing, -1 what is in stock, else a quantity.
std::function<double(const QString& name, const QString& key, double need, double shortage)>& fillAskKeyShortage();

// Runs the fill over the lines in their order; the report lines of the
// report variants go to the invoice's information list (InfoText). Ends
// with the list's refresh and the totals.
void SetOfLines(TNakl& nk, const std::vector<TNkElem>& lines, TFillVariant v);
// The goods list's batches the fills have looked at so far (in all runs):
// each fill walks the list once, however many lines it has.
int64_t SetOfLinesBatchesLookedAt();

// The three report lines of a short import line.
QStringList ShortageReport(const QString& key, const QString& name, double need, double taken);

}  // namespace lmw
