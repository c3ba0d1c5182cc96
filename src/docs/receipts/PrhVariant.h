#pragma once
// The receipt editor's variants: the wholesale one ("07"), whose goods list
// shows the plain goods names and whose print button always prints the
// section layout under the document's organisation, and the Ukrainian one,
// which adds the hryvnia price and its coefficient to the goods list.
#include "docs/receipts/Prh.h"

namespace lmw {

// How the graphic receipt print differs between the editors.
struct TPrhPrintStyle {
  bool ret = false;        // the return layout (two copies of the lines)
  int sections = 30;       // sections 1..sections get their own lists
  bool sekCode = false;    // column 1 of the first list: section and code
  bool wholeKol = false;   // quantities as whole numbers "%6.0f"
  bool wholePacks = false; // section lists: kmp "%3.0f", packs "%2d / %2d"
};
void PrintPrhGraphic(const TPrh& p, const TPrhPrintStyle& style);
// Whole packages and the pieces left, "%2d / " then "%2d"; a kmp of 0
// counts as 1.
QString PrhPacksText(double kol, double kmp);

class TPrh07 : public TPrh {
 public:
  using TPrh::TPrh;
  QString StGBazaAsString(int ACol, int ARow) const override;
  // The print head names the organisation of the document's type; printed
  // whatever the print restrictions of the editor.
  void BitBtnPrinterClick() override;
  void PrintToPrinter() override;
};

class TPrhUkr : public TPrh {
 public:
  using TPrh::TPrh;
  QString StGBazaAsString(int ACol, int ARow) const override;
};

}  // namespace lmw
