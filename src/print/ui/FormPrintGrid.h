#pragma once
// "Печать": any list grid printed as paged tables of 38 rows, columns scaled
// to about 200 mm, three information lines over each page. The pages are
// drawn into the preview first and again on the printer, by one routine.
#include <functional>

#include "common/ui/FormFundament.h"
#include "print/graphic/GrafPrint.h"

class QToolButton;

namespace lmw {
class TStGCollect;
}

namespace lmw::print {

class TMyPrev;

class TFormPrintGrid : public TFormFundament {
 public:
  explicit TFormPrintGrid(QWidget* parent = nullptr);

  QToolButton *ButBegin = nullptr, *ButPrev = nullptr, *ButNext = nullptr, *ButEnd = nullptr, *ButZoomIn = nullptr,
              *ButZoomOut = nullptr, *ButPrint = nullptr;
  TMyPrev* Prev = nullptr;

  QString SelInfo00, SelInfo01, SelInfo02;
  TStGCollect* SelG = nullptr;  // not owned
  bool FlagPrint = false;

  void PrintSG(TStGCollect* StGRep, const QString& Info00, const QString& Info01, const QString& Info02);
  void ButPrintClick();
  // The pages' count for the grid: 38 rows a page, the heading row included.
  int PageCount() const;
  // Column widths in millimetres, scaled to about 200 mm.
  std::vector<int> ColumnsMm() const;

  // The print dialog; tests answer it. Unset: the system's dialog.
  static void setPrintDialog(std::function<bool(QWidget*)> f);

 private:
  void DrawPages(printer::Canvas* first, int ppiX, int ppiY, const std::function<printer::Canvas*()>& newPage);
};

}  // namespace lmw::print
