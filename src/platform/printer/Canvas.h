#pragma once
// The canvas windows and reports draw pages on, in device pixels of the
// printer (or page) behind it: text put out at its top-left corner, text in a
// rectangle with the alignment flags the print layouts use, rectangles, lines,
// pictures. One text layout serves every canvas, so what the recording canvas
// reports is where a printer or a PDF puts the text.
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

class QFont;
class QFontMetricsF;
class QImage;
class QPainter;

namespace lmw::printer {

// Flags of drawText, as the layouts pass them.
enum TextFlag : int {
  kTextLeft = 0,
  kTextCenter = 1,
  kTextRight = 2,
  kTextVCenter = 4,
  kTextBottom = 8,
  kTextWordBreak = 16,
  kTextSingleLine = 32,
  kTextNoClip = 256,  // text is clipped to its rectangle unless this is set
};

struct Font {
  QString name = QStringLiteral("Arial");
  double size = 10;  // points
  bool bold = false, italic = false, underline = false, strikeOut = false;
  uint32_t color = 0;  // 0xRRGGBB
  bool fixedPitch = false;
  // The figures first: layouts switch sizes and styles of one face, its
  // name mostly the very same block.
  bool operator==(const Font& o) const {
    return size == o.size && bold == o.bold && italic == o.italic && underline == o.underline &&
           strikeOut == o.strikeOut && color == o.color && fixedPitch == o.fixedPitch &&
           name.size() == o.name.size() && (name.constData() == o.name.constData() || name == o.name);
  }
};

// The family a font name is drawn with here. Fixed-pitch layouts ("Courier
// New", "Fixedsys", "Lucida Console" or a font marked fixed-pitch) are pinned
// to Liberation Mono, or DejaVu Sans Mono where that is missing, so their
// columns keep their widths on every machine.
QString resolveFamily(const QString& name, bool fixedPitch);
// The font at a device resolution (pixels per inch).
QFont makeQFont(const Font& f, double ppi);
// How many fonts makeQFont has made in this process so far, and how many
// characters layoutText has measured.
long long qfontsMade();
long long layoutCharsMeasured();
// How many texts drawText has broken into lines (not taken from the last
// few of their font) in this process so far.
long long layoutTextsBroken();
// The size (points) at which the widest of the lines, blanks at their ends
// left out, is no wider than `width` device pixels at `ppi`: the font's own
// size where they fit, a smaller one where they do not (never below 1 pt).
double fitFontSize(const Font& f, const QStringList& lines, double width, double ppi);

// One line of laid-out text: its top-left corner in device pixels.
struct TextLine {
  QPointF pos;
  QString text;
  double width = 0;
};
// Breaks and places text in r by the flags. Explicit line breaks always
// break; kTextWordBreak also breaks at blanks where a line is too wide.
// fm is of a font made by makeQFont (kerning off: a line's width is its
// words' and blanks' widths added up).
std::vector<TextLine> layoutText(const QFontMetricsF& fm, const QRectF& r, const QString& text, int flags);
// Where layoutText puts the first of its lines, `total` high in all, and
// the left end of a line `width` wide, in r by the flags.
inline double linesTop(const QRectF& r, int flags, double total) {
  if (flags & kTextBottom) return r.bottom() - total;
  if (flags & kTextVCenter) return r.top() + (r.height() - total) / 2;
  return r.top();
}
inline double lineLeft(const QRectF& r, int flags, double width) {
  if (flags & kTextRight) return r.right() - width;
  if (flags & kTextCenter) return r.left() + (r.width() - width) / 2;
  return r.left();
}

class Canvas {
 public:
  virtual ~Canvas();
  virtual double ppiX() const = 0;
  virtual double ppiY() const = 0;

  void setFont(const Font& f);
  // The current font at another size and style, its face and colour kept.
  void setFontStyle(double size, bool bold, bool italic, bool strikeOut);
  const Font& font() const { return font_; }
  void setPen(uint32_t rgb, double width = 1);
  void setBrush(uint32_t rgb, bool solid = true);  // solid false: rectangles are not filled

  // Text with its top-left corner at (x, y).
  virtual void textOut(double x, double y, const QString& text) = 0;
  double textWidth(const QString& text) const;
  double textHeight(const QString& text) const;
  void drawText(const QRectF& r, const QString& text, int flags);
  // A layout's `slot`th text of an item (0 .. kTextSlots - 1), in the
  // current face at a size and style: drawn as setFontStyle and drawText
  // draw it. Each slot keeps the font it was last drawn in, so that a
  // layout drawing the same texts on every item finds each one's font once
  // and not on every item; a slot whose style or face has changed finds it
  // again.
  static constexpr int kTextSlots = 32;
  void drawSlotText(int slot, double size, bool bold, bool italic, bool strikeOut, const QRectF& r, const QString& text,
                    int flags);
  // The same for a text made in the caller's own room (an item's figures
  // put side by side): a canvas that writes it at once takes it as it is,
  // and one that lays it out is given a text made of it.
  void drawSlotText(int slot, double size, bool bold, bool italic, bool strikeOut, const QRectF& r, QStringView text,
                    int flags);
  // How many texts were made of such ones to be laid out, in this process
  // so far.
  static long long slotViewsMadeTexts();
  // Whether slots keep their fonts (tests turn it off to compare the bytes).
  static void setTextSlots(bool on);
  // A part of an item's drawing that comes back alike on most items of a
  // job: `texts`, drawn the way the caller's `key` stands for (the same
  // calls, fonts and flags at the same places relative to the item's
  // `cell`; one key, one way), and nothing else that differs. beginAlike:
  // true where the canvas has put down what it kept of the part as the
  // last item drew it (`taken`: how many text slots that took), nothing
  // more to draw; false: the caller draws the part and calls endAlike with
  // the slots it took. A canvas that keeps nothing draws every part.
  virtual bool beginAlike(int key, const QRect& cell, std::initializer_list<QStringView> texts, int& taken);
  virtual void endAlike(int taken);
  virtual void rectangle(const QRectF& r) = 0;  // framed with the pen, filled with the brush
  virtual void fillRect(const QRectF& r, uint32_t rgb) = 0;
  virtual void line(const QPointF& a, const QPointF& b) = 0;
  virtual void drawImage(const QRectF& r, const QImage& image) = 0;
  // The painter behind the canvas, where there is one (recorded pages replay
  // through it).
  virtual QPainter* painter() { return nullptr; }

 protected:
  const QFontMetricsF& metrics() const;
  // The current font at ppiY(), made once for each font a canvas is given.
  const QFont& qfont() const;
  // What the current font was made as, known by its address while the made
  // fonts stay (madeRound counts the times they were let go); in line, as a
  // canvas asks it for every text it writes.
  const void* madeKey() const { return current_ ? static_cast<const void*>(current_) : madeKeyAnew(); }
  unsigned madeRound() const { return madeRound_; }
  // How many times the face (or anything but the size and style) was set:
  // a font of the same rounds, size and style is the same made font.
  unsigned faceRound() const { return faceRound_; }
  // The current font made a size and style it was made as before in the
  // same rounds (`made`, madeKey() then), without fontChanged: for a canvas
  // that puts down what it kept of texts in it and sets its own state.
  void retakeFont(double size, bool bold, bool italic, bool strikeOut, const void* made) {
    font_.size = size;
    font_.bold = bold;
    font_.italic = italic;
    font_.strikeOut = strikeOut;
    current_ = static_cast<const MadeFont*>(made);
  }
  virtual void fontChanged() {}
  virtual void drawLines(const QRectF& r, const std::vector<TextLine>& lines, int flags) = 0;
  // Draws text in r as drawText would lay it out and draw it, where the
  // canvas can do so at once from the advances of its characters in the
  // current font (`advances`: > 0 where looked up; none: null), lh the
  // font's line height. False, with nothing drawn, where it does not.
  virtual bool drawAtOnce(const QRectF& r, QStringView text, int flags, const float* advances, double lh) {
    (void)r, (void)text, (void)flags, (void)advances, (void)lh;
    return false;
  }
  // As drawAtOnce, for a text of a slot whose font was kept: what the canvas
  // keeps for that font and for the slot's last text may be kept by slot.
  virtual bool drawSlotAtOnce(int slot, const QRectF& r, QStringView text, int flags, const float* advances, double lh) {
    (void)slot;
    return drawAtOnce(r, text, flags, advances, lh);
  }

  Font font_;
  uint32_t penRgb_ = 0;
  double penWidth_ = 1;
  uint32_t brushRgb_ = 0xffffff;
  bool brushSolid_ = false;

 private:
  struct MadeFont;
  const MadeFont& made() const;
  const void* madeKeyAnew() const;
  // The current font at a size and style, made as `made` where known; in
  // line, as a slot's text calls it mostly (a tag's texts switch fonts).
  void restyle(double size, bool bold, bool italic, bool strikeOut, const MadeFont* made) {
    font_.size = size;
    font_.bold = bold;
    font_.italic = italic;
    font_.strikeOut = strikeOut;
    current_ = made;
    fontChanged();
  }
  // A layout switches among a few fonts on every item it draws: each is
  // made (its family resolved, its metrics and engine looked up) once.
  mutable std::vector<std::shared_ptr<const MadeFont>> made_;
  mutable const MadeFont* current_ = nullptr;
  mutable unsigned madeRound_ = 0;
  // Counts the times the face (or anything but the size and style) of the
  // font was set: a slot's font is of the face it was found for.
  unsigned faceRound_ = 0;
  struct SlotFont {
    const MadeFont* made = nullptr;
    unsigned madeRound = 0, faceRound = 0;
  };
  std::vector<SlotFont> slots_;  // kTextSlots once a slot is drawn
  // The slot's font made current, or null where slots are not kept (then
  // the style is set and the text is drawn by drawText).
  const MadeFont* slotFont(int slot, double size, bool bold, bool italic, bool strikeOut, double ppi);
  // A slot text taken in the caller's room, made a text to be laid out:
  // its block kept from text to text unless a layout kept it.
  QString viewRoom_;
  const QString& viewText(QStringView text);
  std::vector<TextLine> laid_;  // drawText's lines while it draws, their room kept
  bool drawing_ = false;        // within drawText's drawing
};

// A canvas over a painter (a PDF writer, a printer, a picture, an image).
class PainterCanvas : public Canvas {
 public:
  PainterCanvas(QPainter& p, double ppiX, double ppiY);
  double ppiX() const override { return ppiX_; }
  double ppiY() const override { return ppiY_; }
  QPainter* painter() override { return &p_; }

  void textOut(double x, double y, const QString& text) override;
  void rectangle(const QRectF& r) override;
  void fillRect(const QRectF& r, uint32_t rgb) override;
  void line(const QPointF& a, const QPointF& b) override;
  void drawImage(const QRectF& r, const QImage& image) override;

 protected:
  void fontChanged() override;
  void drawLines(const QRectF& r, const std::vector<TextLine>& lines, int flags) override;

 private:
  void applyPen();
  QPainter& p_;
  double ppiX_, ppiY_;
};

}  // namespace lmw::printer
