/*
 * Sends a range of pages to a printer, and records canvas drawing as one QPicture per page.
 * Recording runs from begin() through drawing on canvas(), with newPage() between pages, to end();
 * these calls share the one open painter. paint() later replays a picture on another canvas, which
 * is how printPages reaches the printer.
 */
#include "platform/printer/PageSet.h"

#include <QPainter>
#include <QPicture>
#include <algorithm>
#include <cmath>

#include "platform/printer/Canvas.h"

namespace lmw::printer {

bool printPages(const PageSet& pages, Printer& printer, int from, int to) {
  const int n = pages.pageCount();
  if (n == 0) return false;
  if (to < 0 || to >= n) to = n - 1;
  // A start past the end is pulled back to it: from 5, to 1 prints page 1 alone.
  from = std::clamp(from, 0, to);
  printer.settings.paper = pages.pagePaper(from);
  printer.settings.orientation = pages.pageOrientation(from);
  if (!printer.beginDoc()) return false;
  for (int i = from; i <= to; ++i) {
    if (i > from) {
      printer.setNextPage(pages.pagePaper(i), pages.pageOrientation(i));
      printer.newPage();
    }
    pages.paint(i, printer.canvas());
  }
  return printer.endDoc();
}

struct RecordedPages::Open {
  QPicture* picture = nullptr;
  QPainter painter;
  std::unique_ptr<PainterCanvas> canvas;
};

RecordedPages::RecordedPages() = default;
RecordedPages::~RecordedPages() { closePage(); }

void RecordedPages::begin(const Paper& paper, Orientation o, double ppi) {
  closePage();
  pages_.clear();
  paper_ = paper;
  orientation_ = o;
  ppi_ = ppi;
}

QSizeF RecordedPages::pagePixels() const {
  const QSizeF mm = paper_.sizeMm(orientation_);
  return QSizeF(std::round(mm.width() * ppi_ / 25.4), std::round(mm.height() * ppi_ / 25.4));
}

Canvas& RecordedPages::canvas() {
  if (!open_) {
    pages_.push_back(std::make_unique<QPicture>());
    open_ = std::make_unique<Open>();
    open_->picture = pages_.back().get();
    open_->painter.begin(open_->picture);
    open_->canvas = std::make_unique<PainterCanvas>(open_->painter, ppi_, ppi_);
  }
  return *open_->canvas;
}

void RecordedPages::closePage() {
  if (!open_) return;
  // The canvas draws through the painter, so it goes first; the painter then ends to complete the
  // picture.
  open_->canvas.reset();
  open_->painter.end();
  open_.reset();
}

// Straight after begin() no page is open, so this opens the first one and leaves no blank page
// before it.
void RecordedPages::newPage() {
  closePage();
  canvas();
}

void RecordedPages::end() { closePage(); }

void RecordedPages::paint(int index, Canvas& canvas) const {
  QPainter* p = canvas.painter();
  if (!p || index < 0 || index >= pageCount()) return;
  p->save();
  // A page recorded at 96 ppi is enlarged 6.25 times on a 600 ppi canvas.
  p->scale(canvas.ppiX() / ppi_, canvas.ppiY() / ppi_);
  p->drawPicture(0, 0, *pages_[static_cast<size_t>(index)]);
  p->restore();
}

}  // namespace lmw::printer
