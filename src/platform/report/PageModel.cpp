/*
 * Paints laid-out pages on a canvas and describes them as plain text or JSON. Items are held in
 * millimetres in page coordinates, and painting scales them to the canvas's resolution, so one
 * page serves outputs of any density. Items are painted in the order they were laid out, so later
 * ones cover earlier ones.
 */
#include "platform/report/PageModel.h"

#include <QJsonObject>
#include <cmath>

namespace lmw::report {

namespace {

// Each axis has its own scale, as a canvas may have different resolutions across and down.
QRectF toPx(const QRectF& mm, double sx, double sy) {
  return QRectF(mm.left() * sx, mm.top() * sy, mm.width() * sx, mm.height() * sy);
}

double round2(double v) { return std::round(v * 100) / 100; }

QString fontText(const printer::Font& f) {
  QString s = f.name + QLatin1Char(' ') + QString::number(f.size);
  if (f.bold) s += QLatin1String(" bold");
  if (f.italic) s += QLatin1String(" italic");
  if (f.underline) s += QLatin1String(" underline");
  return s;
}

const char* kindName(Item::Kind k) {
  switch (k) {
    case Item::Text: return "text";
    case Item::Image: return "image";
    case Item::Bars: return "bars";
    case Item::Line: return "line";
    case Item::Rect: return "rect";
  }
  return "";
}

// Draws the sides whose bits are set, at least one pixel wide: a 0.1 mm frame at 96 ppi would be
// 0.38 pixels and is drawn as 1.
void drawFrame(const Item& it, const QRectF& r, printer::Canvas& c, double sx) {
  if (!it.frame) return;
  c.setPen(0, std::max(1.0, it.frameWidth * sx));
  if (it.frame & kFrameLeft) c.line(r.topLeft(), r.bottomLeft());
  if (it.frame & kFrameTop) c.line(r.topLeft(), r.topRight());
  if (it.frame & kFrameRight) c.line(r.topRight(), r.bottomRight());
  if (it.frame & kFrameBottom) c.line(r.bottomLeft(), r.bottomRight());
}

}  // namespace

void renderPage(const PreparedPage& page, printer::Canvas& c) {
  const double sx = c.ppiX() / 25.4, sy = c.ppiY() / 25.4;
  for (const Item& it : page.items) {
    const QRectF r = toPx(it.rect, sx, sy);
    // The fill goes under the content and the frame over it, so a picture that fills its box does
    // not hide the frame.
    if (it.fill) c.fillRect(r, it.fillRgb);
    switch (it.kind) {
      case Item::Text:
        if (!it.text.isEmpty()) {
          c.setFont(it.font);
          // The same gaps that wrapping subtracts during layout; changing them in one place only
          // would let lines run out of their box.
          c.drawText(r.adjusted(kTextGapX * sx, kTextGapY * sy, -kTextGapX * sx, -kTextGapY * sy), it.text, it.flags);
        }
        break;
      case Item::Image:
        if (it.image && !it.image->isNull()) c.drawImage(r, *it.image);
        break;
      case Item::Bars:
        // Bars are already in page coordinates, so they are scaled but not shifted by the item's
        // rectangle.
        for (const QRectF& b : it.bars) c.fillRect(toPx(b, sx, sy), 0);
        break;
      case Item::Line:
        c.setPen(0, std::max(1.0, it.frameWidth * sx));
        c.line(r.topLeft(), r.bottomRight());
        break;
      // Nothing of its own to paint: the fill above and the frame below make up the shape.
      case Item::Rect:
        break;
    }
    drawFrame(it, r, c, sx);
  }
}

void PreparedReport::paint(int index, printer::Canvas& canvas) const {
  // An index outside the report paints nothing, and pageText answers it with an empty text.
  if (index >= 0 && index < pageCount()) renderPage(pages[static_cast<size_t>(index)], canvas);
}

QString PreparedReport::pageText(int index) const {
  if (index < 0 || index >= pageCount()) return {};
  QStringList out;
  // Texts follow the order of layout, not their position on the sheet, and empty ones add no blank
  // line.
  for (const Item& it : pages[static_cast<size_t>(index)].items)
    if (it.kind == Item::Text && !it.text.isEmpty()) out << it.text;
  return out.join(QLatin1Char('\n'));
}

QJsonArray PreparedReport::toJson() const {
  QJsonArray out;
  for (const PreparedPage& p : pages) {
    QJsonObject po;
    const QSizeF s = p.sizeMm();
    // Sizes and positions are rounded to hundredths of a millimetre, 12.3456 becoming 12.35, which
    // keeps the noise of summed doubles out of the output.
    po[QStringLiteral("width")] = round2(s.width());
    po[QStringLiteral("height")] = round2(s.height());
    po[QStringLiteral("orientation")] =
        p.orientation == Orientation::Landscape ? QStringLiteral("landscape") : QStringLiteral("portrait");
    QJsonArray items;
    for (const Item& it : p.items) {
      QJsonObject o;
      o[QStringLiteral("kind")] = QString::fromLatin1(kindName(it.kind));
      if (!it.name.isEmpty()) o[QStringLiteral("name")] = it.name;
      o[QStringLiteral("rect")] = QJsonArray{round2(it.rect.left()), round2(it.rect.top()), round2(it.rect.width()),
                                             round2(it.rect.height())};
      if (it.kind == Item::Text) {
        o[QStringLiteral("font")] = fontText(it.font);
        o[QStringLiteral("text")] = it.text;
      }
      // Bars are given as a count, not as rectangles.
      if (it.kind == Item::Bars) o[QStringLiteral("bars")] = static_cast<int>(it.bars.size());
      items.append(o);
    }
    po[QStringLiteral("objects")] = items;
    out.append(po);
  }
  return out;
}

}  // namespace lmw::report
