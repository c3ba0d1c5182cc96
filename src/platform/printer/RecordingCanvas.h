#pragma once
// A canvas that draws nothing and keeps every call in device pixels, with the
// placed lines of each text: the exact geometry of a layout, for tests and
// for checking a layout before it goes to paper.
#include <QImage>
#include <QString>
#include <vector>

#include "platform/printer/Canvas.h"
#include "platform/printer/Printer.h"

namespace lmw::printer {

struct CanvasCall {
  enum Kind { TextOut, DrawText, Rectangle, FillRect, Line, Image, NewPage } kind = TextOut;
  QRectF rect;  // TextOut: the text's box from its top-left corner; Line: from p1 to p2
  QString text;
  int flags = 0;
  Font font;
  uint32_t rgb = 0;                // pen, or the fill of FillRect
  std::vector<TextLine> lines;     // TextOut and DrawText: where the text went
};

class RecordingCanvas : public Canvas {
 public:
  explicit RecordingCanvas(double ppiX = 96, double ppiY = 96) : ppiX_(ppiX), ppiY_(ppiY) {}
  double ppiX() const override { return ppiX_; }
  double ppiY() const override { return ppiY_; }

  void textOut(double x, double y, const QString& text) override;
  void rectangle(const QRectF& r) override;
  void fillRect(const QRectF& r, uint32_t rgb) override;
  void line(const QPointF& a, const QPointF& b) override;
  void drawImage(const QRectF& r, const QImage& image) override;
  void markNewPage();

  const std::vector<CanvasCall>& calls() const { return calls_; }
  void clear() { calls_.clear(); }

 protected:
  void drawLines(const QRectF& r, const std::vector<TextLine>& lines, int flags) override;

 private:
  CanvasCall& add(CanvasCall::Kind k, const QRectF& r);
  double ppiX_, ppiY_;
  std::vector<CanvasCall> calls_;
};

}  // namespace lmw::printer

namespace lmw::printer {

// A printer whose pages are recording canvases: every job's settings and
// every call of every page, in the printer's pixels.
class RecordingPort : public PrinterPort {
 public:
  RecordingPort(QString name, QString port = {}, double ppi = 300) : name_(std::move(name)), port_(std::move(port)), ppi_(ppi) {}
  QString name() const override { return name_; }
  QString port() const override { return port_; }
  double ppiX() const override { return ppi_; }
  double ppiY() const override { return ppi_; }
  bool begin(const JobSettings& s) override;
  Canvas& canvas() override { return canvas_; }
  void setNextPage(const Paper& paper, Orientation o) override;
  void newPage() override;
  bool end() override;

  struct Job {
    JobSettings settings;
    int pages = 0;
    std::vector<std::pair<Paper, Orientation>> sheets;  // per page
    std::vector<CanvasCall> calls;                      // NewPage marks between pages
  };
  std::vector<Job> jobs;

 private:
  QString name_, port_;
  double ppi_;
  RecordingCanvas canvas_{ppi_, ppi_};
  Job job_;
  std::pair<Paper, Orientation> next_;
};

}  // namespace lmw::printer
