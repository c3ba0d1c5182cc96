// Barcodes and QR codes printed to PDF, rasterised by pdftoppm and read back
// by zbarimg: what the scanner reads is the text put in.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "platform/report/Barcode.h"
#include "platform/report/Report.h"
#include "platform/report/ReportTestUtil.h"

using namespace lmw;
using namespace lmw::report;

namespace {

// A one-page report of one object in the title band.
Report oneObject(const QString& objectXml) {
  Report r;
  // The page less its margins is 100 - 5 - 5 = 90 wide and 60 - 5 - 5 = 50 high, so the band takes
  // the full height. The object goes in as raw XML: callers must escape any text they put in it.
  r.loadFromXml(QStringLiteral("<Report title=\"Штрих-код\"><Page width=\"100\" height=\"60\" left=\"5\" top=\"5\" "
                               "right=\"5\" bottom=\"5\"><Band kind=\"ReportTitle\" height=\"50\">%1</Band></Page></Report>")
                    .arg(objectXml)
                    .toUtf8());
  return r;
}

// Prints the prepared report to PDF, rasterises it and returns what zbarimg reads.
QString scan(Report& r, const QString& folder) {
  // Each call overwrites the same code.pdf and code.png in the folder, so one folder serves many
  // scans, one after the other.
  const QString pdf = QDir(folder).filePath(QStringLiteral("code.pdf"));
  if (!r.exportTo(ExportFormat::Pdf, pdf)) {
    ADD_FAILURE() << r.lastError().toStdString();
    return {};
  }
  const QString base = QDir(folder).filePath(QStringLiteral("code"));
  // With -singlefile the picture is named code.png, with no page number added; the scanner below
  // is given that very name.
  test::runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                             QStringLiteral("-singlefile"), pdf, base});
  int rc = 0;
  // --raw leaves out the symbology name before each symbol's data. Each symbol ends with a line
  // break, and trimming takes off the last one.
  const QString out = test::runTool(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), base + QStringLiteral(".png")}, &rc);
  return out.trimmed();
}

}  // namespace

TEST(Barcodes, PrintedSymbolsScanBackToTheirData) {
  struct Case {
    const char* type;
    QString data;
    // Differs from data where the symbol adds or drops something. For EAN8, 9638507 weighs
    // 3*(9+3+5+7) + (6+8+0) = 86, so the check digit 4 brings it to 90; the brackets round 01 and
    // 10 are not read back.
    QString read;
    double ratio = 2;
  } cases[] = {
      {"EAN13", QStringLiteral("460123456789"), QStringLiteral("4601234567893")},  // the check digit computed
      {"EAN13", QStringLiteral("4601234567893"), QStringLiteral("4601234567893")},
      {"EAN8", QStringLiteral("9638507"), QStringLiteral("96385074")},
      {"Code39", QStringLiteral("ABC-123"), QStringLiteral("ABC-123")},
      {"Code39", QStringLiteral("RATIO 3"), QStringLiteral("RATIO 3"), 3},
      {"Code2of5Interleaved", QStringLiteral("12345678"), QStringLiteral("12345678"), 2.5},
      {"Codabar", QStringLiteral("A40156B"), QStringLiteral("A40156B")},
      {"Code93", QStringLiteral("CODE93 TEST"), QStringLiteral("CODE93 TEST")},
      {"Code128B", QStringLiteral("Code128 b-42"), QStringLiteral("Code128 b-42")},
      {"Code128C", QStringLiteral("12345678"), QStringLiteral("12345678")},
      {"CodeEAN128B", QStringLiteral("[01]04601234567893[10]AB12"), QStringLiteral("010460123456789310AB12")},
  };
  QTemporaryDir dir;
  for (const Case& c : cases) {
    // The first arg fills %1 and %2 in one pass, which leaves %3 as the lowest marker for the
    // ratio.
    Report r = oneObject(QStringLiteral("<Barcode name=\"B\" left=\"5\" top=\"5\" width=\"80\" height=\"30\" type=\"%1\" "
                                        "checksum=\"0\" zoom=\"2\" ratio=\"%3\">%2</Barcode>")
                             .arg(QString::fromLatin1(c.type), c.data)
                             .arg(c.ratio));
    ASSERT_TRUE(r.prepare()) << r.lastError().toStdString();
    QString read = scan(r, dir.path());
    read.remove(QStringLiteral("]C1"));  // the GS1 symbology mark some readers add
    EXPECT_EQ(read, c.read) << c.type << " " << c.data.toStdString();
  }
}

TEST(Barcodes, QrPictureWithCyrillicTextScansBack) {
  const QString text = QStringLiteral("Накладная №15 от 17.12.2026; ИНН 7701234567; товары: 4601234567893;");
  QTemporaryDir dir;
  // As the windows do it: a BMP file of 3-pixel modules loaded into a picture.
  const QString bmp = dir.filePath(QStringLiteral("{6F1E2D3C-0000-4000-8000-000000000001}.bmp"));
  ASSERT_TRUE(writeQrBmp(qrBytes(text, true), bmp));
  const QImage img(bmp);
  const QrMatrix m = encodeQr(qrBytes(text, true));
  // The 8 are the modules of the light margin, 4 a side in the QR standard: a symbol of 21 modules
  // would make (21 + 8) * 3 = 87 pixels.
  EXPECT_EQ(img.width(), (m.width + 8) * 3);
  Report r = oneObject(QStringLiteral("<Picture name=\"Pict1\" left=\"5\" top=\"2\" width=\"45\" height=\"45\"/>"
                                      "<QRCode name=\"Q\" left=\"50\" top=\"2\" width=\"40\" height=\"40\" encoding=\"utf-8\">%1</QRCode>")
                           .arg(text.toHtmlEscaped()));
  // The picture is given to the object before prepare, since the XML names no image for it.
  ASSERT_TRUE(r.find(QStringLiteral("Pict1"))->loadPicture(bmp));
  ASSERT_TRUE(r.prepare());
  const QStringList read = scan(r, dir.path()).split(QLatin1Char('\n'));
  // Both symbols carry the same text, so the order in which the scanner finds them does not
  // matter. The text must hold no line break, or the split would cut it.
  EXPECT_EQ(read, (QStringList{text, text}));
}

TEST(Barcodes, ZoomHalvesTheBarsAndBadDataSaysWhyInTheBox) {
  // The two layouts differ in zoom only. The box has to hold the symbol at zoom 1: were it
  // narrowed to fit, its bars would no longer be twice those at 0.5.
  const BarcodeLayout one = layoutBarcode(BarcodeType::Code128B, QStringLiteral("0000"), true, 2, true, 1, QSizeF(38.4, 10), 3);
  const BarcodeLayout half = layoutBarcode(BarcodeType::Code128B, QStringLiteral("0000"), true, 2, true, 0.5, QSizeF(38.4, 10), 3);
  ASSERT_TRUE(one.ok);
  ASSERT_EQ(one.bars.size(), half.bars.size());
  for (size_t i = 0; i < one.bars.size(); ++i) EXPECT_NEAR(half.bars[i].width(), one.bars[i].width() / 2, 1e-9);
  EXPECT_NEAR(one.textRect.height(), 3, 1e-9);
  // A symbol wider than its box is narrowed to the box.
  const BarcodeLayout wide = layoutBarcode(BarcodeType::Code39, QStringLiteral("ABCDEFGHIJKLMNOP"), true, 2, true, 1, QSizeF(20, 10), 3);
  ASSERT_TRUE(wide.ok);
  EXPECT_LE(wide.bars.back().right(), 20 + 1e-9);

  // Wide elements of two-width symbologies follow the ratio.
  for (const double ratio : {2.0, 3.0}) {
    const BarcodeLayout c39 = layoutBarcode(BarcodeType::Code39, QStringLiteral("A"), false, ratio, false, 1, QSizeF(100, 10), 3);
    // Every character here, start and stop included, has both narrow and wide bars, so the
    // extremes give the ratio. With no bars at all it would come out as 0 and fail.
    double narrow = 1e9, wideBar = 0;
    for (const QRectF& b : c39.bars) {
      narrow = std::min(narrow, b.width());
      wideBar = std::max(wideBar, b.width());
    }
    EXPECT_NEAR(wideBar / narrow, ratio, 1e-9);
  }

  Report r = oneObject(QStringLiteral("<Barcode name=\"B\" left=\"0\" top=\"0\" width=\"40\" height=\"10\" type=\"EAN13\">46012A</Barcode>"));
  // Data that cannot be encoded does not fail prepare: the page gets a text item in place of the
  // symbol.
  ASSERT_TRUE(r.prepare());
  const auto& items = r.prepared().pages[0].items;
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].kind, Item::Text);
  // Only the stem of the Russian word for digit is looked for, so its ending may vary.
  EXPECT_TRUE(items[0].text.contains(QStringLiteral("цифр"))) << items[0].text.toStdString();
}
