/*
 * Runs a print job on a Qt paged device supplied by a subclass. begin() creates the device, sets
 * its layout and starts the painter; canvas() is usable from then until end(). Each page's sheet
 * is noted as it starts, and end() hands the list to finish().
 */
#include "platform/printer/PagedPort.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include "platform/printer/Canvas.h"

namespace lmw::printer {

QPageLayout pageLayout(const Paper& paper, Orientation o) {
  // Paper is in tenths of a millimetre: 2100 becomes 210 mm. ExactMatch keeps Qt from swapping in
  // a standard size that is merely close.
  const QPageSize size(QSizeF(paper.width / 10.0, paper.height / 10.0), QPageSize::Millimeter, QString(),
                       QPageSize::ExactMatch);
  return QPageLayout(size, o == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

PagedPort::PagedPort() = default;
PagedPort::~PagedPort() {
  // A job dropped without end() stops painting here, and finish() is not called.
  if (painter_ && painter_->isActive()) painter_->end();
}

double PagedPort::deviceDpiX(QPagedPaintDevice& d) const { return d.logicalDpiX(); }
double PagedPort::deviceDpiY(QPagedPaintDevice& d) const { return d.logicalDpiY(); }

bool PagedPort::begin(const JobSettings& s) {
  job_ = s;
  device_ = createDevice(s);
  if (!device_) return false;
  device_->setPageLayout(pageLayout(s.paper, s.orientation));
  painter_ = std::make_unique<QPainter>();
  if (!painter_->begin(device_.get())) {
    painter_.reset();
    device_.reset();
    return false;
  }
  canvas_ = std::make_unique<PainterCanvas>(*painter_, deviceDpiX(*device_), deviceDpiY(*device_));
  next_.reset();
  sheets_.assign(1, {s.paper, s.orientation});
  return true;
}

Canvas& PagedPort::canvas() { return *canvas_; }

void PagedPort::setNextPage(const Paper& paper, Orientation o) {
  next_ = std::make_unique<QPageLayout>(pageLayout(paper, o));
  nextSheet_ = {paper, o};
}

void PagedPort::newPage() {
  if (!device_) return;
  std::pair<Paper, Orientation> sheet{job_.paper, job_.orientation};
  // A sheet set by setNextPage() serves one page; the following page returns to the job's own. The
  // layout is set before the device's newPage() so that the new page takes it.
  if (next_) {
    device_->setPageLayout(*next_);
    next_.reset();
    sheet = nextSheet_;
  } else {
    device_->setPageLayout(pageLayout(job_.paper, job_.orientation));
  }
  device_->newPage();
  sheets_.push_back(sheet);
}

bool PagedPort::end() {
  if (!device_) return false;
  const bool ok = painter_->end();
  canvas_.reset();
  painter_.reset();
  // finish() runs even when the painter failed, and needs the device still alive.
  const bool done = finish(*device_, job_, sheets_, ok);
  device_.reset();
  return ok && done;
}

}  // namespace lmw::printer
