#include "platform/printer/Canvas.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "base/SpreadCount.h"
#include "platform/printer/BlankBreaks.h"

namespace lmw::printer {

namespace {

QColor rgbColor(uint32_t rgb) { return QColor((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff); }

bool isFixedPitchName(const QString& name) {
  const QStringView n = QStringView(name).trimmed();
  for (const char* f : {"courier new", "courier", "fixedsys", "lucida console", "terminal"})
    if (n.compare(QLatin1String(f), Qt::CaseInsensitive) == 0) return true;
  return false;
}

const QString& monoFamily() {
  static const QString family = [] {
    const QStringList have = QFontDatabase::families();
    for (const char* f : {"Liberation Mono", "DejaVu Sans Mono"}) {
      if (have.contains(QLatin1String(f), Qt::CaseInsensitive)) return QString::fromLatin1(f);
    }
    return QStringLiteral("Monospace");
  }();
  return family;
}

SpreadCount charsMeasured;

// Texts whose width is their characters' advances added up: with kerning
// off, digits, blanks, punctuation and Cyrillic letters shape one glyph a
// character and no ligature (Latin letters may join, as "fi" does; other
// scripts join or stack marks), so they are summed from a table kept for the
// font.
bool addsUp(char16_t c) {
  if (c >= 0x20 && c < 0x41) return true;
  if ((c >= 0x5b && c < 0x61) || (c >= 0x7b && c < 0x7f)) return true;
  if (c >= 0xa0 && c < 0xc0 && c != 0xad) return true;
  if (c >= 0x400 && c < 0x483) return true;
  if (c >= 0x48a && c < 0x530) return true;
  return (c >= 0x2010 && c < 0x2028) || (c >= 0x2030 && c < 0x205f) || (c >= 0x20a0 && c < 0x20c0) || c == 0x2116;
}

// Advances of single characters in one font, looked up once each: a table
// over the plane whose pages are touched only where characters are.
struct CharAdvances {
  struct Free {
    void operator()(float* p) const { std::free(p); }
  };
  std::unique_ptr<float, Free> table{static_cast<float*>(std::calloc(65536, sizeof(float)))};
};

// Widths of texts in one font; with a memo, a text measured before (a
// layout's fixed texts, the words its names share) is not shaped again,
// and with a table of advances a text that adds up is not shaped at all.
class Measure {
 public:
  Measure(const QFontMetricsF& fm, QHash<QString, double>* memo, CharAdvances* adv = nullptr, double lineHeight = -1)
      : fm_(fm), memo_(memo), adv_(adv && adv->table ? adv->table.get() : nullptr),
        lineHeight_(lineHeight >= 0 ? lineHeight : fm.height()) {}
  const QFontMetricsF& metrics() const { return fm_; }
  // The font's line height, looked up once (each lookup takes the font's
  // engine under a lock).
  double lineHeight() const { return lineHeight_; }
  // The font's advances by character (> 0 where looked up), or none.
  const float* advances() const { return adv_; }
  // The width of s added up from the advances looked up already, as
  // measure adds it; false where a character of s has none (a control
  // character never has).
  bool summed(QStringView s, double& w) const {
    if (!adv_) return false;
    double sum = 0;
    for (const QChar c : s) {
      const float a = adv_[c.unicode()];
      if (!(a > 0)) return false;
      sum += a;
    }
    w = sum;
    return true;
  }
  double operator()(const QString& s) const { return measure(s, &s); }
  double operator()(QStringView s) const { return measure(s, nullptr); }

 private:
  // whole: s as a text of its own where the caller has one.
  double measure(QStringView s, const QString* whole) const {
    if (adv_) {
      // Advances are whole 64ths of a pixel: floats hold them and the sum
      // exactly, as the shaper's fixed-point sum does. A character that
      // does not add up is kept as -1, and its text is shaped whole.
      double w = 0;
      bool adds = true;
      for (const QChar c : s) {
        float& a = adv_[c.unicode()];
        if (a > 0) {
          w += a;
          continue;
        }
        if (a < 0 || !addsUp(c.unicode())) {
          a = -1;
          adds = false;
          break;
        }
        charsMeasured.add();
        a = float(fm_.horizontalAdvance(c));
        w += a;
      }
      if (adds) return w;
    }
    const QString text = whole ? *whole : s.toString();
    if (memo_) {
      const auto it = memo_->constFind(text);
      if (it != memo_->constEnd()) return *it;
    }
    charsMeasured.add(text.size());
    const double w = fm_.horizontalAdvance(text);
    if (memo_) {
      if (memo_->size() >= 4096) memo_->clear();  // texts of every item, the fixed ones soon back
      memo_->insert(text, w);
    }
    return w;
  }

  const QFontMetricsF& fm_;
  QHash<QString, double>* memo_;
  float* adv_;
  double lineHeight_;
};

// A line of a text, its place still to be set; width -1: to be measured.
void addLine(std::vector<TextLine>& out, QString text, double width) {
  out.push_back(TextLine{QPointF(), std::move(text), width});
}

// Splits one paragraph into lines no wider than `width` at blanks; a word
// wider than the line stays whole on a line of its own. Each line goes to
// out with its width (-1 where it was not measured).
void wrapParagraphTrials(const Measure& measure, const QString& para, double width, std::vector<TextLine>& out) {
  QString cur;
  qsizetype i = 0;
  while (i < para.size()) {
    qsizetype j = i;
    while (j < para.size() && para[j] != QLatin1Char(' ')) ++j;
    while (j < para.size() && para[j] == QLatin1Char(' ')) ++j;
    const QString word = para.mid(i, j - i);
    const QString trial = cur + word;
    if (!cur.isEmpty() && measure(trial.trimmed()) > width) {
      addLine(out, cur.trimmed(), -1);
      cur = word;
    } else {
      cur = trial;
    }
    i = j;
  }
  addLine(out, cur.endsWith(QLatin1Char(' ')) ? cur.trimmed() : cur, -1);
}

// Whether a paragraph's width is the sum of its words' and blanks': with
// kerning off, as makeQFont makes every font, a text shapes apart at a
// blank as it does whole. A tab (its width hangs on where it stands), other
// control characters and other blanks (which trimming takes off a line too)
// are measured whole.
bool widthsAddUp(const QString& para) {
  for (const QChar c : para) {
    const char16_t u = c.unicode();
    if (u < 0x20) return false;
    // Below 0x80 and among the Cyrillic letters the blank is the only space.
    if (u >= 0x80 && (u < 0x400 || u >= 0x530) && c.isSpace()) return false;
  }
  return true;
}

void wrapParagraph(const Measure& measure, const QString& para, double width, std::vector<TextLine>& out) {
  if (para.isEmpty()) {
    addLine(out, QString(), 0);
    return;
  }
  // Whether the widths add up is asked only where a word does not sum from
  // the table: every character summed is one that adds up, but for the
  // no-break space, which is taken as not summed. Lines are cut from the
  // paragraph, not built.
  const size_t before = out.size();
  bool addsUpAsked = false, trials = false;
  const double blank = measure(QStringView(u" "));
  const QStringView all(para);
  const char16_t* const s = reinterpret_cast<const char16_t*>(para.constData());
  const float* const adv = measure.advances();
  // The word's width added up as it is found, as measure adds it, where
  // each of its characters is in the table; measured apart where not.
  const qsizetype n = para.size();
  auto word = [&](std::ptrdiff_t i, std::ptrdiff_t& k, double& lw) {
    qsizetype c = i;
    if (adv) {
      double sum = 0;
      for (; c < n && s[c] != u' '; ++c) {
        const float a = adv[s[c]];
        if (!(a > 0) || s[c] == u'\u00a0') break;
        sum += a;
      }
      if (c == n || s[c] == u' ') {
        k = c;
        lw = sum;
        return true;
      }
    }
    while (c < n && s[c] != u' ') ++c;
    k = c;
    if (!addsUpAsked) {
      addsUpAsked = true;
      if (!widthsAddUp(para)) {
        trials = true;
        return false;
      }
    }
    lw = measure(all.mid(i, k - i));
    return true;
  };
  auto line = [&](qsizetype a, qsizetype b, double w, bool cut) {
    if (cut) {
      const QStringView v = all.mid(a, b - a).trimmed();
      addLine(out, v.size() == para.size() ? para : v.toString(), w);
    } else {
      addLine(out, a == 0 ? para : para.mid(a, b - a), w);
    }
    return true;
  };
  if (!breakAtBlanks(s, n, width, blank, word, line) && trials) {
    out.resize(before);
    wrapParagraphTrials(measure, para, width, out);
  }
}

}  // namespace

QString resolveFamily(const QString& name, bool fixedPitch) {
  if (fixedPitch || isFixedPitchName(name)) return monoFamily();
  return name.isEmpty() ? QStringLiteral("Arial") : name;
}

namespace {
std::atomic<long long> fontsMade{0};
}

long long qfontsMade() { return fontsMade.load(std::memory_order_relaxed); }

long long layoutCharsMeasured() { return charsMeasured.sum(); }

namespace {
SpreadCount textsBroken;
}

long long layoutTextsBroken() { return textsBroken.sum(); }

QFont makeQFont(const Font& f, double ppi) {
  fontsMade.fetch_add(1, std::memory_order_relaxed);
  QFont q(resolveFamily(f.name, f.fixedPitch));
  q.setPixelSize(std::max(1, static_cast<int>(std::lround(f.size * ppi / 72.0))));
  q.setBold(f.bold);
  q.setItalic(f.italic);
  q.setUnderline(f.underline);
  q.setStrikeOut(f.strikeOut);
  if (f.fixedPitch || isFixedPitchName(f.name)) {
    q.setFixedPitch(true);
    q.setStyleHint(QFont::Monospace);
  }
  q.setKerning(false);  // widths add up as the column layouts count them
  return q;
}

double fitFontSize(const Font& f, const QStringList& lines, double width, double ppi) {
  auto widest = [&](double size) {
    Font g = f;
    g.size = size;
    const QFontMetricsF fm(makeQFont(g, ppi));
    double w = 0;
    for (const QString& l : lines) {
      qsizetype n = l.size();
      while (n > 0 && l[n - 1].isSpace()) --n;
      if (n > 0) w = std::max(w, fm.horizontalAdvance(l.left(n)));
    }
    return w;
  };
  double size = f.size;
  if (width <= 0 || size <= 1) return size;
  // Pixel sizes are whole, so a proportional step may still be a pixel too
  // wide: step again from what it gave.
  for (double w = widest(size); w > width && size > 1;) {
    size = std::max(1.0, size * width / w * 0.999);
    w = widest(size);
  }
  return size;
}

namespace {

// The lines of text at a width of r, each with its width, go to out
// (emptied first); their places are placeLines'.
void breakLines(const Measure& measure, double width, const QString& text, int flags, std::vector<TextLine>& out) {
  out.clear();
  // Most texts are one paragraph: taken as they are, without a copy; one
  // whose characters are all in the table has no line break to look for.
  if (double w = 0; (!(flags & kTextWordBreak) || (flags & kTextSingleLine)) && measure.summed(text, w)) {
    addLine(out, text, w);
    return;
  }
  const bool breaks = text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
  if (!breaks && (!(flags & kTextWordBreak) || (flags & kTextSingleLine))) {
    addLine(out, text, measure(text));
    return;
  }
  QString t = text;
  if (breaks) {
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  }
  if (flags & kTextSingleLine) {
    addLine(out, QString(t).replace(QLatin1Char('\n'), QLatin1Char(' ')), -1);
  } else if (!breaks) {
    wrapParagraph(measure, t, width, out);
  } else {
    for (const QString& para : t.split(QLatin1Char('\n'))) {
      if (flags & kTextWordBreak)
        wrapParagraph(measure, para, width, out);
      else
        addLine(out, para, -1);
    }
  }
  for (TextLine& l : out)
    if (l.width < 0) l.width = measure(l.text);
}

// Whether two texts read the same: the items' own texts mostly differ in
// their last character (a code, a price), the captions share their block.
bool sameText(const QString& a, const QString& b) {
  const qsizetype n = a.size();
  if (n != b.size()) return false;
  if (n == 0 || a.constData() == b.constData()) return true;
  return a[n - 1] == b[n - 1] && std::memcmp(a.constData(), b.constData(), size_t(n) * sizeof(QChar)) == 0;
}

// The lines placed in r by the flags, lh apart.
void placeLines(const QRectF& r, int flags, double lh, std::vector<TextLine>& lines) {
  double y = linesTop(r, flags, lh * static_cast<double>(lines.size()));
  for (TextLine& l : lines) {
    l.pos = QPointF(lineLeft(r, flags, l.width), y);
    y += lh;
  }
}

void layoutInto(const Measure& measure, const QRectF& r, const QString& text, int flags, std::vector<TextLine>& out) {
  breakLines(measure, r.width(), text, flags, out);
  placeLines(r, flags, measure.lineHeight(), out);
}

}  // namespace

std::vector<TextLine> layoutText(const QFontMetricsF& fm, const QRectF& r, const QString& text, int flags) {
  std::vector<TextLine> out;
  layoutInto(Measure(fm, nullptr), r, text, flags, out);
  return out;
}

struct Canvas::MadeFont {
  Font font;
  double ppi;
  QFont q;
  QFontMetricsF fm;
  mutable QHash<QString, double> widths;  // of the texts laid out in it
  // The lines of the last few texts broken in it: a layout draws the same
  // captions on every item, and a text, flags and width broken lately are
  // not measured again. A text of a block of its own is kept sharing it
  // (a shared block is never changed in place); one over outside
  // characters (a literal, raw data) is copied.
  struct Broken {
    QString text;
    int flags = 0;
    double width = 0;
    std::vector<TextLine> lines;
    bool again = false;  // taken since the hand last passed: passed over once more
  };
  mutable Broken broken[4];
  mutable unsigned hand = 0;
  // The room for a text just broken: the first the hand finds not taken
  // lately, so that a caption outlasts the items' own texts between.
  Broken& roomForNext() const {
    for (;;) {
      Broken& b = broken[hand++ % std::size(broken)];
      if (!b.again) return b;
      b.again = false;
    }
  }
  mutable CharAdvances advances;
  double height;
  MadeFont(const Font& f, double p) : font(f), ppi(p), q(makeQFont(f, p)), fm(q), height(fm.height()) {}
};

Canvas::~Canvas() = default;

const Canvas::MadeFont& Canvas::made() const {
  const double ppi = ppiY();
  if (current_ && current_->ppi == ppi && current_->font == font_) return *current_;
  for (const auto& m : made_)
    if (m->ppi == ppi && m->font == font_) return *(current_ = m.get());
  // Layouts use a handful; a caller that sizes text freely starts afresh.
  if (made_.size() >= 64) {
    made_.clear();
    ++madeRound_;
  }
  made_.push_back(std::make_shared<const MadeFont>(font_, ppi));
  return *(current_ = made_.back().get());
}

const QFont& Canvas::qfont() const { return made().q; }

// current_ goes whenever the font does, so that where set it is the font's.
const void* Canvas::madeKeyAnew() const { return &made(); }

void Canvas::setFont(const Font& f) {
  if (f == font_ && current_) return;
  if (!(f == font_)) ++faceRound_;
  font_ = f;
  current_ = nullptr;
  fontChanged();
}

void Canvas::setFontStyle(double size, bool bold, bool italic, bool strikeOut) {
  // As setFont with the font changed so, without a copy of its name.
  if (font_.size == size && font_.bold == bold && font_.italic == italic && font_.strikeOut == strikeOut && current_) return;
  restyle(size, bold, italic, strikeOut, nullptr);
}

void Canvas::setPen(uint32_t rgb, double width) {
  penRgb_ = rgb;
  penWidth_ = width;
}

void Canvas::setBrush(uint32_t rgb, bool solid) {
  brushRgb_ = rgb;
  brushSolid_ = solid;
}

const QFontMetricsF& Canvas::metrics() const { return made().fm; }

double Canvas::textWidth(const QString& text) const { return metrics().horizontalAdvance(text); }
double Canvas::textHeight(const QString&) const { return metrics().height(); }

void Canvas::drawText(const QRectF& r, const QString& text, int flags) {
  const MadeFont& m = made();
  // A canvas may put a text it can draw at once without the layout's lines.
  if (!drawing_ && drawAtOnce(r, text, flags, m.advances.table.get(), m.height)) return;
  MadeFont::Broken* kept = nullptr;
  for (MadeFont::Broken& b : m.broken)
    if (b.flags == flags && b.width == r.width() && sameText(b.text, text)) kept = &b;
  if (drawing_) {
    // A text laid out while another is drawn here: its own lines, in the
    // room kept, and the texts kept as they are (the other's lines among
    // them).
    std::vector<TextLine> lines = std::move(laid_);
    if (kept) {
      lines = kept->lines;
    } else {
      textsBroken.add();
      breakLines(Measure(m.fm, &m.widths, &m.advances, m.height), r.width(), text, flags, lines);
    }
    placeLines(r, flags, m.height, lines);
    drawLines(r, lines, flags);
    laid_ = std::move(lines);
    return;
  }
  if (kept) {
    kept->again = true;
  } else {
    textsBroken.add();
    kept = &m.roomForNext();
    kept->text = text.data_ptr().isMutable() ? text : QString(text.constData(), text.size());
    // Broken from the copy kept: its lines share the kept block, which a
    // canvas may know again by its address.
    breakLines(Measure(m.fm, &m.widths, &m.advances, m.height), r.width(), kept->text, flags, kept->lines);
    kept->flags = flags;
    kept->width = r.width();
  }
  // The kept lines are placed and drawn as they are, without a copy a text.
  drawing_ = true;
  struct Off {
    bool& on;
    ~Off() { on = false; }
  } off{drawing_};
  placeLines(r, flags, m.height, kept->lines);
  drawLines(r, kept->lines, flags);
}

namespace {
std::atomic<bool> slotsOn{true};
}

void Canvas::setTextSlots(bool on) { slotsOn.store(on, std::memory_order_relaxed); }

bool Canvas::beginAlike(int, const QRect&, std::initializer_list<QStringView>, int&) { return false; }

void Canvas::endAlike(int) {}

[[gnu::always_inline]] inline const Canvas::MadeFont* Canvas::slotFont(int slot, double size, bool bold, bool italic,
                                                                        bool strikeOut, double ppi) {
  if (drawing_ || slot < 0 || slot >= kTextSlots || !slotsOn.load(std::memory_order_relaxed)) {
    setFontStyle(size, bold, italic, strikeOut);
    return nullptr;
  }
  if (slots_.empty()) slots_.resize(kTextSlots);
  SlotFont& k = slots_[size_t(slot)];
  const MadeFont* m = k.made;
  if (m && k.madeRound == madeRound_ && k.faceRound == faceRound_ && m->font.size == size && m->font.bold == bold &&
      m->font.italic == italic && m->font.strikeOut == strikeOut && m->ppi == ppi) {
    // The face is the one the slot's font was made of: the font is that one.
    if (current_ != m) restyle(size, bold, italic, strikeOut, m);
  } else {
    setFontStyle(size, bold, italic, strikeOut);
    m = &made();
    k = SlotFont{m, madeRound_, faceRound_};
  }
  return m;
}

void Canvas::drawSlotText(int slot, double size, bool bold, bool italic, bool strikeOut, const QRectF& r,
                          const QString& text, int flags) {
  // The resolution asked first, while the arguments are still where they
  // came: asked between the compares, it made each of them be kept over it.
  const double ppi = ppiY();
  const MadeFont* m = slotFont(slot, size, bold, italic, strikeOut, ppi);
  if (!m || !drawSlotAtOnce(slot, r, text, flags, m->advances.table.get(), m->height)) drawText(r, text, flags);
}

namespace {
SpreadCount viewsMadeTexts;
}

long long Canvas::slotViewsMadeTexts() { return viewsMadeTexts.sum(); }

const QString& Canvas::viewText(QStringView text) {
  viewsMadeTexts.add();
  // A layout keeps the texts it broke lately, sharing their blocks: one
  // kept so is left to it.
  if (!viewRoom_.isDetached()) viewRoom_ = QString();
  viewRoom_.resize(text.size());
  if (!text.isEmpty()) std::memcpy(viewRoom_.data(), text.data(), size_t(text.size()) * sizeof(QChar));
  return viewRoom_;
}

void Canvas::drawSlotText(int slot, double size, bool bold, bool italic, bool strikeOut, const QRectF& r,
                          QStringView text, int flags) {
  const double ppi = ppiY();
  const MadeFont* m = slotFont(slot, size, bold, italic, strikeOut, ppi);
  if (!m || !drawSlotAtOnce(slot, r, text, flags, m->advances.table.get(), m->height)) drawText(r, viewText(text), flags);
}

PainterCanvas::PainterCanvas(QPainter& p, double ppiX, double ppiY) : p_(p), ppiX_(ppiX), ppiY_(ppiY) {
  fontChanged();
}

void PainterCanvas::fontChanged() { p_.setFont(qfont()); }

void PainterCanvas::applyPen() {
  QPen pen(rgbColor(penRgb_));
  pen.setWidthF(penWidth_);
  p_.setPen(pen);
}

void PainterCanvas::textOut(double x, double y, const QString& text) {
  p_.setPen(rgbColor(font_.color));
  p_.drawText(QPointF(x, y + metrics().ascent()), text);
}

void PainterCanvas::drawLines(const QRectF& r, const std::vector<TextLine>& lines, int flags) {
  // A clip only where some text would reach out of the rectangle: a clip
  // per text box costs the PDF a path each.
  bool clip = false;
  if (!(flags & kTextNoClip) && !lines.empty()) {
    const double bottom = lines.back().pos.y() + metrics().height();
    clip = lines.front().pos.y() < r.top() - 0.5 || bottom > r.bottom() + 0.5;
    for (const TextLine& l : lines) clip = clip || l.pos.x() < r.left() - 0.5 || l.pos.x() + l.width > r.right() + 0.5;
  }
  if (clip) {
    p_.save();
    p_.setClipRect(r, Qt::IntersectClip);
  }
  p_.setPen(rgbColor(font_.color));
  const double ascent = metrics().ascent();
  for (const TextLine& l : lines) {
    if (!l.text.isEmpty()) p_.drawText(QPointF(l.pos.x(), l.pos.y() + ascent), l.text);
  }
  if (clip) p_.restore();
}

void PainterCanvas::rectangle(const QRectF& r) {
  applyPen();
  if (brushSolid_)
    p_.setBrush(rgbColor(brushRgb_));
  else
    p_.setBrush(Qt::NoBrush);
  p_.drawRect(r);
}

void PainterCanvas::fillRect(const QRectF& r, uint32_t rgb) { p_.fillRect(r, rgbColor(rgb)); }

void PainterCanvas::line(const QPointF& a, const QPointF& b) {
  applyPen();
  p_.drawLine(a, b);
}

void PainterCanvas::drawImage(const QRectF& r, const QImage& image) {
  p_.save();
  p_.setRenderHint(QPainter::SmoothPixmapTransform, false);
  p_.drawImage(r, image);
  p_.restore();
}

}  // namespace lmw::printer
