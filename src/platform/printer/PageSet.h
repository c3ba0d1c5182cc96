#pragma once
// Pages ready to be shown or printed: a prepared report, or pages a window
// drew through the recording preview printer. The preview shows any page
// set, and printPages sends one to the current printer.
#include <QSizeF>
#include <QString>
#include <memory>
#include <vector>

#include "platform/printer/Printer.h"

class QPicture;

namespace lmw::printer {

class Canvas;
class PainterCanvas;

class PageSet {
 public:
  virtual ~PageSet() = default;
  virtual int pageCount() const = 0;
  virtual Paper pagePaper(int index) const = 0;
  virtual Orientation pageOrientation(int index) const = 0;
  // Draws the page with its top-left corner at the canvas origin, in the
  // canvas's device pixels.
  virtual void paint(int index, Canvas& canvas) const = 0;
  virtual QString pageText(int) const { return {}; }  // for search
  QSizeF pageSizeMm(int index) const { return pagePaper(index).sizeMm(pageOrientation(index)); }
};

// Prints pages from..to (0-based, inclusive; -1: the last) on the printer.
// The job takes the first page's sheet; later pages bring their own.
bool printPages(const PageSet& pages, Printer& printer, int from = 0, int to = -1);

// Pages recorded from canvas calls at a screen resolution, replayed at any
// scale: what price tags and grid printing draw for the preview. The first
// drawing after begin() opens page 1.
class RecordedPages : public PageSet {
 public:
  RecordedPages();
  ~RecordedPages() override;
  void begin(const Paper& paper, Orientation o, double ppi = 96);
  Canvas& canvas();
  void newPage();
  void end();
  double ppi() const { return ppi_; }
  QSizeF pagePixels() const;  // the sheet at the recording resolution

  int pageCount() const override { return static_cast<int>(pages_.size()); }
  Paper pagePaper(int) const override { return paper_; }
  Orientation pageOrientation(int) const override { return orientation_; }
  void paint(int index, Canvas& canvas) const override;

 private:
  void closePage();
  Paper paper_;
  Orientation orientation_ = Orientation::Portrait;
  double ppi_ = 96;
  std::vector<std::unique_ptr<QPicture>> pages_;
  struct Open;
  std::unique_ptr<Open> open_;
};

}  // namespace lmw::printer
