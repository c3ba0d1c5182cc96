/*
 * Lays the document out as one tall column cut into equal page heights, at a fixed screen
 * resolution. Painting a page shifts the column to it and scales the result to the canvas, so page
 * breaks don't depend on the printer.
 */
#include "platform/printer/TextDocumentPages.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <cmath>

#include "platform/printer/Canvas.h"

namespace lmw::printer {

namespace {
// The layout is made at screen resolution, so the sheet looks as the page
// did on screen, and scaled to the printer's.
constexpr double kLayoutPpi = 96;
double mmToPx(double mm) { return mm * kLayoutPpi / 25.4; }
}  // namespace

TextDocumentPages::TextDocumentPages(const QTextDocument& doc, const Paper& paper, Orientation o, double marginMm)
    : doc_(doc.clone()), paper_(paper), orientation_(o), margin_(mmToPx(marginMm)) {
  const QSizeF mm = paper_.sizeMm(orientation_);
  // The page is the sheet less both margins: A4 with 10 mm margins is about 718 x 1047 layout
  // pixels.
  doc_->setPageSize(QSizeF(mmToPx(mm.width()) - 2 * margin_, mmToPx(mm.height()) - 2 * margin_));
}

TextDocumentPages::~TextDocumentPages() = default;

// Qt gives even an empty document one page; here it has none, so paint draws nothing.
int TextDocumentPages::pageCount() const { return doc_->isEmpty() ? 0 : doc_->pageCount(); }

void TextDocumentPages::paint(int index, Canvas& canvas) const {
  QPainter* p = canvas.painter();
  if (!p || index < 0 || index >= pageCount()) return;
  const QSizeF page = doc_->pageSize();
  p->save();
  p->scale(canvas.ppiX() / kLayoutPpi, canvas.ppiY() / kLayoutPpi);
  // Follows the scale, so it counts in layout pixels. Index 1 moves the column up by one page
  // height.
  p->translate(margin_, margin_ - index * page.height());
  const QRectF clip(0, index * page.height(), page.width(), page.height());
  QAbstractTextDocumentLayout::PaintContext ctx;
  ctx.clip = clip;
  p->setClipRect(clip);
  doc_->documentLayout()->draw(p, ctx);
  p->restore();
}

QString TextDocumentPages::pageText(int index) const {
  // The blocks that start on the page.
  QString out;
  const double h = doc_->pageSize().height();
  for (QTextBlock b = doc_->begin(); b.isValid(); b = b.next()) {
    const QRectF r = doc_->documentLayout()->blockBoundingRect(b);
    // A block that runs over a page break is listed only where its top lies.
    if (static_cast<int>(std::floor(r.top() / h)) != index) continue;
    if (!out.isEmpty()) out += QLatin1Char('\n');
    out += b.text();
  }
  return out;
}

}  // namespace lmw::printer
