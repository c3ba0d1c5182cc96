#pragma once
// The EAN barcode font is not shipped: its text (EanToBarFontText) is turned
// back into the modules its glyphs would draw and those are painted as bars,
// so tags and labels carry bars a scanner reads.
#include <QRectF>
#include <QString>

namespace lmw::printer {
class Canvas;
}

namespace lmw::print {

// The modules of a bar-font text, "1" a bar and "0" a space, left to right;
// the leading digit of an EAN-13 (drawn beside the bars by the font) and
// blanks give none. Characters the font has no bars for are skipped.
QString BarFontModules(const QString& fontText);

// Paints the bars of the text into r: the bars fill the height of r, the
// module width follows the font size (points) as far as r is wide enough,
// placed by the alignment (left 0, centre 1, right 2).
void PaintBarFontText(printer::Canvas& c, const QRectF& r, const QString& fontText, double size, int align);

}  // namespace lmw::print
