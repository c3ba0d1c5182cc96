#pragma once
// Barcodes and QR codes as dark modules: the bars of a linear symbology
// (through zint) laid into a box in mm, and the module grid of a QR code
// (through libqrencode, error correction level Q) as rectangles or as a
// picture of 3-pixel modules with a 4-module quiet zone.
#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QString>
#include <vector>

#include "platform/report/Template.h"

namespace lmw::report {

struct BarcodeLayout {
  bool ok = false;
  QString error;
  std::vector<QRectF> bars;  // mm, from the box's top-left corner
  QString text;              // the human-readable text, check digit included
  QRectF textRect;           // mm; empty when no text is shown
};

// The bars of data in a box of boxMm: one module is 1/96 inch times zoom,
// narrowed so the symbol never overflows the box; bars start at the left.
// Code 39, interleaved 2 of 5 and Codabar draw their wide elements `ratio`
// (2 to 3) times the narrow ones. The text (when shown) takes the bottom of
// the box in the font's height.
BarcodeLayout layoutBarcode(BarcodeType type, const QString& data, bool checksum, double ratio, bool showText,
                            double zoom, const QSizeF& boxMm, double textHeightMm);

struct QrMatrix {
  int width = 0;              // modules per side, without the quiet zone
  std::vector<uint8_t> dark;  // width * width, row by row
  bool ok() const { return width > 0; }
  bool at(int x, int y) const { return dark[static_cast<size_t>(y * width + x)] != 0; }
};

// The text's bytes for a QR code: Windows-1251 by default, or UTF-8.
QByteArray qrBytes(const QString& text, bool utf8);
QrMatrix encodeQr(const QByteArray& bytes);
// Modules of `module` pixels with a quiet zone of `margin` modules, black on
// white; a null image when the data does not fit a QR code.
QImage qrImage(const QByteArray& bytes, int module = 3, int margin = 4);
// The picture written as a BMP file; false when it could not be made.
bool writeQrBmp(const QByteArray& bytes, const QString& path, int module = 3, int margin = 4);
// The dark modules of a QR code centred in a square that fits boxMm.
std::vector<QRectF> qrBars(const QrMatrix& m, const QSizeF& boxMm, int margin = 4);

}  // namespace lmw::report
