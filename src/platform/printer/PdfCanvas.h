#pragma once
// A canvas that writes a PDF itself: each page's texts, rectangles, fills
// and lines go straight into its content stream, the texts in subsets of
// the TrueType fonts they are laid out in (with the widths of that layout,
// so every glyph stands where a painter would put it, and a map back to the
// characters, so the text can be copied and searched).
//
// What it cannot draw itself (a picture, a character its font lacks, a
// font that is not TrueType or is emboldened or slanted by the engine, a
// caller that wants the painter) moves the job onto the painter of Qt's PDF
// writer: the calls so far are played there again and every later call goes
// there too, so nothing prints worse.
#include <functional>
#include <memory>
#include <vector>

#include "platform/printer/Canvas.h"
#include "platform/printer/Printer.h"

class QIODevice;

namespace lmw::printer {

class PdfCanvas : public Canvas {
 public:
  struct Painted {
    // Starts the painter's job on its first sheet and gives its canvas.
    std::function<Canvas&()> begin;
    // A page on it after the first, of that sheet.
    std::function<void(const Paper&, Orientation)> newPage;
  };
  PdfCanvas(double ppi, Painted painted);
  ~PdfCanvas() override;
  // Starts a job on its first sheet.
  void begin(const Paper& paper, Orientation o);

  double ppiX() const override { return ppi_; }
  double ppiY() const override { return ppi_; }
  // Moves the job onto the painter (see above).
  QPainter* painter() override;

  void textOut(double x, double y, const QString& text) override;
  void rectangle(const QRectF& r) override;
  void fillRect(const QRectF& r, uint32_t rgb) override;
  void line(const QPointF& a, const QPointF& b) override;
  void drawImage(const QRectF& r, const QImage& image) override;

  void newPage(const Paper& paper, Orientation o);
  // Whether the job is still written here rather than by the painter.
  bool direct() const { return target_ == nullptr; }
  // Writes the whole file of the job written here; false where it was not
  // or could not be written.
  bool writeDocument(const QString& title, QIODevice& to);

  // How many jobs have gone onto the painter in this process.
  static long long movedToPainter();
  // How many lines' glyphs were copied from the same text written before
  // in the job, rather than looked up again.
  static long long linesWrittenAgain();
  // How many streams (font subsets, their maps) have been compressed.
  static long long streamsCompressed();

 protected:
  void drawLines(const QRectF& r, const std::vector<TextLine>& lines, int flags) override;
  void fontChanged() override;

 private:
  struct Doc;
  struct Res;
  Res* resource();
  // The glyph + 1 of a character not looked up yet (marked where its bytes
  // need escapes), -1 where the face cannot draw it.
  int32_t lookUp(Res& res, QChar c);
  void toPainter();
  void syncTarget();
  void textLines(const QRectF& r, const std::vector<TextLine>& lines, int flags);

  double ppi_;
  std::unique_ptr<Doc> doc_;
  Painted painted_;
  Canvas* target_ = nullptr;
  Res* res_ = nullptr;  // of the current font
};

}  // namespace lmw::printer
