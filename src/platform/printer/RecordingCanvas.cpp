/*
 * Turns drawing calls into a list of records, each stamped with the font and pen colour current at
 * that moment. The port keeps one canvas for a whole job, with marks between pages, and files the
 * records under jobs when the job ends.
 */
#include "platform/printer/RecordingCanvas.h"

#include <QFontMetricsF>

namespace lmw::printer {

// The returned reference holds only until the next add, since the growing vector may move its
// records.
CanvasCall& RecordingCanvas::add(CanvasCall::Kind k, const QRectF& r) {
  CanvasCall& c = calls_.emplace_back();
  c.kind = k;
  c.rect = r;
  c.font = font_;
  c.rgb = penRgb_;
  return c;
}

void RecordingCanvas::textOut(double x, double y, const QString& text) {
  CanvasCall& c = add(CanvasCall::TextOut, QRectF(x, y, textWidth(text), metrics().height()));
  c.text = text;
  c.lines.push_back(TextLine{QPointF(x, y), text, c.rect.width()});
}

void RecordingCanvas::drawLines(const QRectF& r, const std::vector<TextLine>& lines, int flags) {
  CanvasCall& c = add(CanvasCall::DrawText, r);
  QStringList texts;
  for (const TextLine& l : lines) texts << l.text;
  c.text = texts.join(QLatin1Char('\n'));
  c.flags = flags;
  c.lines = lines;
}

void RecordingCanvas::rectangle(const QRectF& r) { add(CanvasCall::Rectangle, r); }

void RecordingCanvas::fillRect(const QRectF& r, uint32_t rgb) { add(CanvasCall::FillRect, r).rgb = rgb; }

// The corners are not put in order: a line from (10, 5) to (0, 5) has width -10, which keeps its
// direction.
void RecordingCanvas::line(const QPointF& a, const QPointF& b) { add(CanvasCall::Line, QRectF(a, b)); }

void RecordingCanvas::drawImage(const QRectF& r, const QImage&) { add(CanvasCall::Image, r); }

void RecordingCanvas::markNewPage() { add(CanvasCall::NewPage, QRectF()); }

}  // namespace lmw::printer

namespace lmw::printer {

bool RecordingPort::begin(const JobSettings& s) {
  canvas_.clear();
  job_ = Job{};
  job_.settings = s;
  job_.pages = 1;
  job_.sheets.emplace_back(s.paper, s.orientation);
  next_ = {s.paper, s.orientation};
  return true;
}

void RecordingPort::setNextPage(const Paper& paper, Orientation o) { next_ = {paper, o}; }

void RecordingPort::newPage() {
  canvas_.markNewPage();
  ++job_.pages;
  job_.sheets.push_back(next_);
  // A sheet set by setNextPage serves one page; the one after returns to the job's own.
  next_ = {job_.settings.paper, job_.settings.orientation};
}

bool RecordingPort::end() {
  job_.calls = canvas_.calls();
  jobs.push_back(std::move(job_));
  return true;
}

}  // namespace lmw::printer
