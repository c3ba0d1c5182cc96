/*
 * Shows recorded print pages in a scroll area and sends them to the current printer. The page and
 * zoom setters store the value and call relayout, which resizes the inner box and schedules a
 * repaint; the box passes its paint and mouse events back to the control. Page numbers are 1-based
 * here and turn 0-based where the page list is painted or printed.
 */
#include "print/ui/MyPrev.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "platform/printer/Canvas.h"
#include "print/graphic/MyPrinter.h"

namespace lmw::print {

namespace {

class PageBox : public QWidget {
 public:
  explicit PageBox(TMyPrev* owner) : QWidget(nullptr), owner_(owner) {
    setAutoFillBackground(false);
    resize(823, 1164);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    owner_->paintPage(p);
  }
  void mousePressEvent(QMouseEvent* e) override { owner_->pagePressed(e); }

 private:
  TMyPrev* owner_;
};

}  // namespace

TMyPrev::~TMyPrev() {
  // The shared printer holds a bare pointer to pages_, which would dangle after this. It is
  // cleared only while it still points here, as another list may have been set since.
  if (MyPrinter().Pages == &pages_) MyPrinter().Pages = nullptr;
}

TMyPrev::TMyPrev(QWidget* parent) : QScrollArea(parent) {
  pbxPage = new PageBox(this);
  setWidget(pbxPage);
  setWidgetResizable(false);
  setAlignment(Qt::AlignCenter);
}

QSize TMyPrev::PageBoxSize() const {
  const TMyPrinter& mp = MyPrinter();
  return QSize(static_cast<int>(std::lround(mp.PageWidth() * fZoom / 100.0)),
               static_cast<int>(std::lround(mp.PageHeight() * fZoom / 100.0)));
}

void TMyPrev::relayout() {
  pbxPage->resize(PageBoxSize());
  pbxPage->update();
}

void TMyPrev::paintPage(QPainter& p) {
  // The size depends on the shared printer's page as well as on the zoom, so it can change without
  // relayout having run.
  if (pbxPage->size() != PageBoxSize()) pbxPage->resize(PageBoxSize());
  p.fillRect(pbxPage->rect(), Qt::white);
  if (fPage < 1 || fPage > pages_.pageCount()) return;
  const double ppi = pages_.ppi() * fZoom / 100.0;
  printer::PainterCanvas c(p, ppi, ppi);
  pages_.paint(fPage - 1, c);
}

void TMyPrev::pagePressed(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) ZoomIn();
  else if (e->button() == Qt::RightButton) ZoomOut();
  if (OnMouseDown) OnMouseDown(e);
}

void TMyPrev::SetPageNumber(int value) {
  if (value < 1 || value > pages_.pageCount()) return;
  fPage = value;
  relayout();
}

void TMyPrev::SetZoom(int value) {
  // A value between the steps, such as 60, is accepted, but ZoomIn and ZoomOut match exact steps
  // and then leave it alone.
  if (value < 25 || value > 200 || value == fZoom) return;
  fZoom = value;
  relayout();
}

void TMyPrev::FirstPage() {
  fPage = 1;
  relayout();
}
void TMyPrev::LastPage() {
  if (pages_.pageCount() > 0) SetPageNumber(pages_.pageCount());
}
void TMyPrev::NextPage() {
  if (fPage < pages_.pageCount()) SetPageNumber(fPage + 1);
}
void TMyPrev::PrevPage() {
  if (fPage >= 2) SetPageNumber(fPage - 1);
}

void TMyPrev::ZoomIn() {
  static const int steps[][2] = {{50, 75}, {75, 100}, {100, 150}, {150, 200}};
  for (const auto& s : steps)
    if (fZoom == s[0]) return SetZoom(s[1]);
}

void TMyPrev::ZoomOut() {
  static const int steps[][2] = {{200, 150}, {150, 100}, {100, 75}, {75, 50}};
  for (const auto& s : steps)
    if (fZoom == s[0]) return SetZoom(s[1]);
}

void TMyPrev::Print(int pfrom, int pto) {
  if (pages_.pageCount() == 0) return;
  FBusy = true;
  printer::Printer& pr = printer::currentPrinter();
  pr.settings.orientation = MyPrinter().Orientation();
  pr.settings.title = Title;
  // The recorded pages are stretched over whole printer pages.
  try {
    // Print(2, 3) passes 1 and 2; a last page below 1 is passed as -1.
    printer::printPages(pages_, pr, std::max(pfrom, 1) - 1, pto < 1 ? -1 : pto - 1);
  } catch (...) {
    // A job left open by the exception is ended before it goes on to the caller, and Busy is
    // cleared on both ways out.
    if (pr.printing()) pr.endDoc();
    FBusy = false;
    throw;
  }
  FBusy = false;
}

}  // namespace lmw::print
