#pragma once
// The program's own preview printer: windows draw their pages on the canvas
// it hands out; in preview mode every page is recorded at the screen's
// resolution into the page list a preview control owns, and with previewing
// off every call goes through to the current printer. One object for the run.
#include <QString>

#include "platform/printer/PageSet.h"
#include "platform/printer/Printer.h"

namespace lmw::print {

// The recorded pages of one preview document.
using TPages = printer::RecordedPages;

enum class TPapersize { PS_A4, PS_A5, PS_Legal, PS_Letter };

// The screen's pixels per inch that previews record at; tests fix it.
double screenPpi();
void setScreenPpi(double ppi);  // 0: the primary screen's again

class TMyPrinter {
 public:
  TMyPrinter();

  TPages* Pages = nullptr;  // the list recorded into; not owned
  void BeginDoc();
  void NewPage();
  void EndDoc();
  // The current page's canvas (a page is started when none is open); the
  // printer's in pass-through mode. Raises std::runtime_error when no
  // canvas can be had.
  printer::Canvas& Canvas();

  int PageWidth() const;
  int PageHeight() const;
  int PageNumber() const;
  int PageCount() const;
  printer::Orientation Orientation() const { return FOrientation; }
  void SetOrientation(printer::Orientation o);
  TPapersize Papersize() const { return FPaperSize; }
  void SetPapersize(TPapersize p);
  bool Previewing() const { return FPreviewing; }
  void SetPreviewing(bool on);
  const QString& Title() const { return FTitle; }
  void SetTitle(const QString& t);
  void CalcMeasurements();

  int LeftWaist = 0, TopWaist = 0;
  int PhyPageWidth = 0, PhyPageHeight = 0;
  int PixelsPerInchVertical = 96, PixelsPerInchHorizontal = 96;

 private:
  printer::Paper paper() const;
  bool FPreviewing = true;
  bool docOpen_ = false;
  printer::Orientation FOrientation = printer::Orientation::Portrait;
  TPapersize FPaperSize = TPapersize::PS_A4;
  QString FTitle;
};

TMyPrinter& MyPrinter();

}  // namespace lmw::print
