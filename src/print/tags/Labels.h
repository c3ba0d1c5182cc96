#pragma once
// Labels: barcode labels on label paper, one a page; notes and labels on A4
// in rectangles of a size in millimetres; and report labels with a barcode
// of a chosen symbology through the report engine.
#include <QRect>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "model/goods/BzListRec.h"

namespace lmw::printer {
class Canvas;
class Printer;
}
namespace lmw::report {
class Report;
}

namespace lmw::print {

// ---- Barcode labels ----
struct LabelSize {
  const char16_t* caption;
  int width, length;  // 0.1 mm
};
constexpr int kLabelSizes = 7;
const LabelSize& LabelSizeAt(int i);
QStringList LabelTemplateNames();
// An item prints when its barcode (Prim, trimmed) is an EAN-13 or EAN-8
// code: 13 or 8 digits, the codes the barcode font draws.
bool LabelPrintable(const TListCenElem& e);
// The names of the items that get no label for want of such a code, and the
// message that names them (empty when every item has its code).
QStringList LabelsWithoutBarcode(const std::vector<TListCenElem>& items);
QString LabelsWithoutBarcodeText(const std::vector<TListCenElem>& items);
// Labels of an item: EdCount when it is 1 or more, else the line quantity.
int LabelCount(const TListCenElem& e, const QString& edCount);
// "Товарных позиций - N" and "Этикеток - M".
QString LabelItemsInfo(const std::vector<TListCenElem>& items);
QString LabelCountInfo(const std::vector<TListCenElem>& items, const QString& edCount);
// Prints the labels, one a page, on the printer with the label's paper; the
// printer's paper of before comes back afterwards. False when the job failed.
bool PrintBarcodeLabels(const std::vector<TListCenElem>& items, int size, int templ, const QString& edCount,
                        printer::Printer& p);
// One label on a page of W × H dots.
void DrawBarcodeLabel(printer::Canvas& c, const TListCenElem& e, int size, int templ, int W, int H);

// ---- Notes and labels on A4 ----
struct PrimGrid {
  int FnS = 9, FnSCode = 9;
  int SizeXmm = 40, SizeYmm = 50;
  double SizeX = 0, SizeY = 0;  // inches (mm / 24)
  int CountX = 1, CountY = 1;
  int PixPerInX = 600, PixPerInY = 600;
  int InitX = 0, InitY = 0;
  // Reads the sizes as typed (falling back to 50 × 80 mm and 9 points) and
  // lays the grid on the printable page of pageX × pageY dots.
  void SetCountXY(const QString& edSX, const QString& edSY, const QString& fnS, const QString& fnSCode, double pageX,
                  double pageY);
  QRect GetCenPosXY(int X, int Y) const;
};
// "примечания" (labels false): name over note; "этикетки": code over name.
void PrintPrimCell(printer::Canvas& c, const PrimGrid& g, const TListCenElem& e, int X, int Y, bool labels);
QStringList PrimFontSizes();

// ---- Report labels ----
QStringList SticSymbologies();  // the symbology list, "Code39" .. "CodeEAN128C"
QStringList SticZooms();         // "1" .. "0.5"
// The label report over the items; symbology and zoom as the lists show
// them (unknown ones keep the template's).
std::unique_ptr<report::Report> MakeSticReport(const std::vector<TListCenElem>& items, const QString& symbology,
                                               const QString& zoom);

}  // namespace lmw::print
