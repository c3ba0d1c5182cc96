/*
 * Turns barcode data into rectangles in mm and QR data into a module grid, a picture or
 * rectangles. For a linear code, layoutBarcode checks the data, lets symbologyFor set up a zint
 * symbol, encodes it, measures runs of equal modules and scales them to the box. For a QR code,
 * encodeQr makes the matrix that qrBars lays out and qrImage paints, and writeQrBmp saves that
 * picture. Failures come back as an error text, an empty result or false.
 */
#include "platform/report/Barcode.h"

#include <qrencode.h>
#include <zint.h>

#include <QColor>
#include <algorithm>
#include <memory>

#include "base/text/CodePage.h"

namespace lmw::report {

namespace {

constexpr double kModuleMm = 25.4 / 96;  // one module at zoom 1

struct ZintDeleter {
  void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

bool digitsOnly(const QString& s) {
  for (QChar c : s)
    if (!c.isDigit()) return false;
  // Empty text counts as not numeric.
  return !s.isEmpty();
}

// The zint symbology and options for one of ours and the data.
int symbologyFor(BarcodeType t, QString& data, bool checksum, zint_symbol& s) {
  switch (t) {
    case BarcodeType::Code39:
      if (checksum) s.option_2 = 1;
      return BARCODE_CODE39;
    case BarcodeType::Code39Extended:
      if (checksum) s.option_2 = 1;
      return BARCODE_EXCODE39;
    case BarcodeType::Code128B:
      return BARCODE_CODE128B;
    case BarcodeType::Code128A:
    case BarcodeType::Code128C:
      return BARCODE_CODE128;  // zint picks the subsets; the bars read the same
    case BarcodeType::Code93:
    case BarcodeType::Code93Extended:
      return BARCODE_CODE93;  // full ASCII, its check characters always
    case BarcodeType::EAN128A:
    case BarcodeType::EAN128B:
    case BarcodeType::EAN128C:
      // Data without application identifiers cannot be GS1-128: it prints as
      // plain Code 128 instead of failing the label.
      if (!data.contains(QLatin1Char('[')) && !data.contains(QLatin1Char('('))) return BARCODE_CODE128;
      // zint reads application identifiers in square brackets by default; GS1PARENS_MODE makes it
      // take "(01)..." instead.
      s.input_mode = GS1_MODE | (data.contains(QLatin1Char('(')) ? GS1PARENS_MODE : 0);
      return BARCODE_GS1_128;
    case BarcodeType::EAN13:
    case BarcodeType::EAN8:
      // The length decides, not which of the two types was asked for: 13 or 8 digits already hold
      // their check digit, which zint then verifies. With 12 or 7 digits zint works it out and
      // adds it.
      return (data.size() == 13 || data.size() == 8) ? BARCODE_EANX_CHK : BARCODE_EANX;
    case BarcodeType::UPCA:
      return data.size() == 12 ? BARCODE_UPCA_CHK : BARCODE_UPCA;
    case BarcodeType::UPCE:
      return data.size() == 8 ? BARCODE_UPCE_CHK : BARCODE_UPCE;
    case BarcodeType::Interleaved2of5:
      if (checksum) s.option_2 = 1;
      return BARCODE_C25INTER;
    case BarcodeType::Codabar:
      // Codabar needs a start and a stop letter. "12345" becomes "A12345A", while data that opens
      // with A to D, in either case, counts as framed already.
      if (data.isEmpty() || !QStringLiteral("ABCD").contains(data.front().toUpper()))
        data = QLatin1Char('A') + data + QLatin1Char('A');
      if (checksum) s.option_2 = 1;
      return BARCODE_CODABAR;
  }
  return BARCODE_CODE128;
}

}  // namespace

BarcodeLayout layoutBarcode(BarcodeType type, const QString& rawData, bool checksum, double ratio, bool showText,
                            double zoom, const QSizeF& boxMm, double textHeightMm) {
  BarcodeLayout out;
  QString data = rawData.trimmed();
  if (data.isEmpty()) {
    out.error = QStringLiteral("нет данных штрих-кода");
    return out;
  }
  // Checked ahead of zint, so that the operator reads a Russian message that quotes the data.
  if ((type == BarcodeType::EAN13 || type == BarcodeType::EAN8 || type == BarcodeType::UPCA ||
       type == BarcodeType::UPCE || type == BarcodeType::Interleaved2of5) &&
      !digitsOnly(data)) {
    out.error = QStringLiteral("штрих-код \"%1\" должен состоять из цифр").arg(data);
    return out;
  }
  std::unique_ptr<zint_symbol, ZintDeleter> sym(ZBarcode_Create());
  // Set before symbologyFor, which replaces the mode for GS1 data.
  sym->input_mode = UNICODE_MODE;
  sym->symbology = symbologyFor(type, data, checksum, *sym);
  if (sym->input_mode == UNICODE_MODE && sym->symbology == BARCODE_GS1_128) sym->input_mode = GS1_MODE;
  // Taken after symbologyFor, because that call may have added the Codabar letters to data.
  const QByteArray bytes = data.toUtf8();
  const int rc = ZBarcode_Encode(sym.get(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                                 static_cast<int>(bytes.size()));
  // Codes below ZINT_ERROR are warnings: the symbol was still made and is used.
  if (rc >= ZINT_ERROR) {
    out.error = QString::fromUtf8(sym->errtxt);
    return out;
  }
  const int modules = sym->width;
  if (modules <= 0) {
    out.error = QStringLiteral("пустой штрих-код");
    return out;
  }
  // zint packs eight modules to a byte, lowest bit first: module 10 is bit 2 of byte 1.
  auto set = [&](int row, int x) { return ((sym->encoded_data[row][x >> 3] >> (x & 7)) & 1) != 0; };
  // Symbologies of two element widths take the wide-to-narrow ratio asked
  // for (zint draws them 2:1 or 3:1); every other keeps its modules.
  const bool twoWidths = type == BarcodeType::Code39 || type == BarcodeType::Code39Extended ||
                         type == BarcodeType::Interleaved2of5 || type == BarcodeType::Codabar;
  const double wide = std::clamp(ratio, 2.0, 3.0);
  const int rows = std::max(1, sym->rows);
  // Runs of each row as (dark, start, width) in units of one narrow module.
  struct Run {
    bool dark;
    double start, width;
  };
  std::vector<std::vector<Run>> runs(static_cast<size_t>(rows));
  double units = 0;
  for (int y = 0; y < rows; ++y) {
    double at = 0;
    int x = 0;
    while (x < modules) {
      const bool dark = set(y, x);
      int e = x;
      while (e < modules && set(y, e) == dark) ++e;
      // A run of one module is a narrow element and any longer run is a wide one, whatever width
      // zint gave it. With a ratio of 2.5, a bar of 2 modules takes 2.5 units. Light runs are
      // stretched too, or the spaces would lose the proportion.
      const double w = (twoWidths && e - x > 1) ? wide : e - x;
      runs[static_cast<size_t>(y)].push_back(Run{dark, at, w});
      at += w;
      x = e;
    }
    // The widest row sets the scale for all rows.
    units = std::max(units, at);
  }
  double module = kModuleMm * (zoom > 0 ? zoom : 1);
  // At zoom 1, 200 units would take about 52.9 mm; in a box 40 mm wide the module shrinks to 0.2
  // mm. A symbol narrower than the box is not stretched.
  if (module * units > boxMm.width()) module = boxMm.width() / units;
  // The text gets at most half the box, so the bars keep at least the other half.
  const double textH = showText ? std::min(textHeightMm, boxMm.height() / 2) : 0;
  const double barH = boxMm.height() - textH;
  const double rowH = barH / rows;
  for (int y = 0; y < rows; ++y)
    for (const Run& r : runs[static_cast<size_t>(y)])
      if (r.dark) out.bars.emplace_back(r.start * module, y * rowH, r.width * module, rowH);
  out.text = QString::fromUtf8(reinterpret_cast<const char*>(sym->text));
  // Where zint gives no readable text, the data itself is shown. The text is filled in even when
  // showText is off; only textRect then stays empty.
  if (out.text.isEmpty()) out.text = data;
  if (showText) out.textRect = QRectF(0, barH, units * module, textH);
  out.ok = true;
  return out;
}

QByteArray qrBytes(const QString& text, bool utf8) { return utf8 ? text.toUtf8() : cp::toCp1251(text); }

// Gives a matrix of width 0 for empty bytes or when libqrencode fails, as it does for data too
// long for a QR code. Callers must test ok() before at(), which checks no bounds.
QrMatrix encodeQr(const QByteArray& bytes) {
  QrMatrix m;
  if (bytes.isEmpty()) return m;
  // Version 0 lets the library take the smallest symbol that holds the bytes at level Q.
  QRcode* code = QRcode_encodeData(static_cast<int>(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.constData()),
                                   0, QR_ECLEVEL_Q);
  if (!code) return m;
  m.width = code->width;
  m.dark.resize(static_cast<size_t>(code->width * code->width));
  // Only the lowest bit of a libqrencode module is its colour; the others tell its role in the
  // symbol.
  for (size_t i = 0; i < m.dark.size(); ++i) m.dark[i] = code->data[i] & 1;
  QRcode_free(code);
  return m;
}

QImage qrImage(const QByteArray& bytes, int module, int margin) {
  const QrMatrix m = encodeQr(bytes);
  if (!m.ok()) return {};
  // The quiet zone lies on both sides: 21 modules with margin 4 and 3-pixel modules give (21 + 8)
  // * 3 = 87 pixels.
  const int side = (m.width + 2 * margin) * module;
  QImage img(side, side, QImage::Format_RGB32);
  img.fill(Qt::white);
  for (int y = 0; y < m.width; ++y)
    for (int x = 0; x < m.width; ++x)
      if (m.at(x, y))
        for (int dy = 0; dy < module; ++dy)
          for (int dx = 0; dx < module; ++dx)
            img.setPixel((x + margin) * module + dx, (y + margin) * module + dy, 0xff000000);
  return img;
}

bool writeQrBmp(const QByteArray& bytes, const QString& path, int module, int margin) {
  const QImage img = qrImage(bytes, module, margin);
  return !img.isNull() && img.save(path, "BMP");
}

std::vector<QRectF> qrBars(const QrMatrix& m, const QSizeF& boxMm, int margin) {
  std::vector<QRectF> out;
  if (!m.ok()) return out;
  const double side = std::min(boxMm.width(), boxMm.height());
  // The quiet zone is taken from inside the square. In a box of 30 by 20 mm, 21 modules with
  // margin 4 share 20 mm among 29, about 0.69 mm each.
  const double mod = side / (m.width + 2 * margin);
  const double x0 = (boxMm.width() - side) / 2 + margin * mod, y0 = (boxMm.height() - side) / 2 + margin * mod;
  for (int y = 0; y < m.width; ++y) {
    int x = 0;
    while (x < m.width) {
      if (!m.at(x, y)) {
        ++x;
        continue;
      }
      // Neighbouring dark modules of a row become one rectangle, which leaves fewer shapes and no
      // hairline gaps between them.
      int e = x;
      while (e < m.width && m.at(e, y)) ++e;
      out.emplace_back(x0 + x * mod, y0 + y * mod, (e - x) * mod, mod);
      x = e;
    }
  }
  return out;
}

}  // namespace lmw::report
