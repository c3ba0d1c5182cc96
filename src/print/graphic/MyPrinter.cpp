/*
 * Gives drawing code one set of calls that lead either to recorded preview pages or to the current
 * printer; FPreviewing decides on each call. In preview, Pages must be assigned before drawing,
 * and the document opens by itself at the first Canvas or NewPage call. The setters for
 * orientation, paper and mode measure the page again, so the public size fields follow them.
 */
#include "print/graphic/MyPrinter.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <stdexcept>

#include "platform/printer/Canvas.h"

namespace lmw::print {

namespace {
// Zero or less means no fixed value; screenPpi then asks the screen, or takes 96 when there is
// none.
double& fixedPpi() {
  static double ppi = 0;
  return ppi;
}
}  // namespace

double screenPpi() {
  if (fixedPpi() > 0) return fixedPpi();
  if (QScreen* s = QGuiApplication::primaryScreen()) return s->logicalDotsPerInch();
  return 96;
}
void setScreenPpi(double ppi) { fixedPpi() = ppi; }

TMyPrinter::TMyPrinter() { CalcMeasurements(); }

TMyPrinter& MyPrinter() {
  static TMyPrinter p;
  return p;
}

printer::Paper TMyPrinter::paper() const {
  switch (FPaperSize) {
    case TPapersize::PS_A5: return printer::Paper::a5();
    case TPapersize::PS_Legal: return printer::Paper::legal();
    case TPapersize::PS_Letter: return printer::Paper::letter();
    default: return printer::Paper::a4();
  }
}

void TMyPrinter::CalcMeasurements() {
  if (FPreviewing) {
    const double ppi = screenPpi();
    PixelsPerInchHorizontal = PixelsPerInchVertical = static_cast<int>(std::lround(ppi));
    LeftWaist = TopWaist = 0;
    const QSizeF mm = paper().sizeMm(FOrientation);
    // Portrait A4 at 96 pixels per inch is 210 × 96 / 25.4 = 794 pixels wide and 1123 high.
    PhyPageWidth = static_cast<int>(std::lround(mm.width() * ppi / 25.4));
    PhyPageHeight = static_cast<int>(std::lround(mm.height() * ppi / 25.4));
    return;
  }
  printer::Printer& pr = printer::currentPrinter();
  // The orientation goes to the printer first, so that the sizes below are read with it in place.
  pr.settings.orientation = FOrientation;
  PixelsPerInchVertical = static_cast<int>(std::lround(pr.ppiY()));
  PixelsPerInchHorizontal = static_cast<int>(std::lround(pr.ppiX()));
  LeftWaist = static_cast<int>(std::lround(pr.offset().width()));
  TopWaist = static_cast<int>(std::lround(pr.offset().height()));
  PhyPageWidth = static_cast<int>(std::lround(pr.paperSize().width()));
  PhyPageHeight = static_cast<int>(std::lround(pr.paperSize().height()));
}

void TMyPrinter::SetOrientation(printer::Orientation o) {
  FOrientation = o;
  if (!FPreviewing) printer::currentPrinter().settings.orientation = o;
  CalcMeasurements();
}

void TMyPrinter::SetPapersize(TPapersize p) {
  FPaperSize = p;
  CalcMeasurements();
}

void TMyPrinter::SetPreviewing(bool on) {
  FPreviewing = on;
  CalcMeasurements();
}

void TMyPrinter::SetTitle(const QString& t) {
  FTitle = t;
  if (!FPreviewing) printer::currentPrinter().settings.title = t;
}

void TMyPrinter::BeginDoc() {
  if (!FPreviewing) {
    printer::currentPrinter().beginDoc();
    return;
  }
  // The screen resolution may have changed since the last setter ran; this brings the fields in
  // line with the value the page list gets.
  CalcMeasurements();
  if (Pages) Pages->begin(paper(), FOrientation, screenPpi());
  docOpen_ = true;
}

void TMyPrinter::NewPage() {
  if (!FPreviewing) {
    printer::currentPrinter().newPage();
    return;
  }
  if (!Pages) return;
  if (!docOpen_) BeginDoc();
  // The page being drawn is closed and the next drawing starts a new one;
  // a page is recorded even when nothing is drawn on it.
  if (Pages->pageCount() == 0) Pages->canvas();
  Pages->newPage();
  // A NewPage straight after BeginDoc therefore leaves two pages, the first one empty.
  Pages->canvas();
}

void TMyPrinter::EndDoc() {
  if (!FPreviewing) {
    printer::currentPrinter().endDoc();
    return;
  }
  if (Pages) Pages->end();
  docOpen_ = false;
}

printer::Canvas& TMyPrinter::Canvas() {
  if (!FPreviewing) return printer::currentPrinter().canvas();
  if (!Pages) throw std::runtime_error("Ошибка ! Сould not assign the Canvas");
  // After EndDoc the next drawing in preview opens a new document here.
  if (!docOpen_) BeginDoc();
  return Pages->canvas();
}

int TMyPrinter::PageWidth() const {
  // Preview gives the whole sheet as last measured; the printer is asked each time for its own
  // page size.
  return FPreviewing ? PhyPageWidth : static_cast<int>(printer::currentPrinter().pageSize().width());
}
int TMyPrinter::PageHeight() const {
  return FPreviewing ? PhyPageHeight : static_cast<int>(printer::currentPrinter().pageSize().height());
}
int TMyPrinter::PageNumber() const {
  return FPreviewing ? (Pages ? Pages->pageCount() : 0) : printer::currentPrinter().pageNumber();
}
int TMyPrinter::PageCount() const { return FPreviewing && Pages ? Pages->pageCount() : 0; }

}  // namespace lmw::print
