#pragma once
// A report template in our own XML format: pages in mm with margins and
// orientation, bands (report title, page header and footer, headers, master
// data bands that stretch and split across pages, summary) and the objects
// they hold: memos, pictures, barcodes, cross views, lines and shapes. Texts
// carry expressions [DataSet."field"], [Page#], [TotalPages#], [Line#].
//
//   <Report title="...">
//     <Page name="Page1" width="210" height="297" orientation="portrait"
//           left="10" top="10" right="10" bottom="10">
//       <Band kind="MasterData" name="Master" dataset="DataSet" height="5" stretch="1" split="1">
//         <Memo name="M1" left="0" top="0" width="50" height="5" font="Arial" size="9"
//               bold="1" align="right" valign="center" wrap="1" stretch="1" frame="15">
//           [DataSet."name"]</Memo>
//         <Barcode name="B1" left="0" top="5" width="38.4" height="10" type="Code128B"
//                  checksum="1" ratio="2" text="1" zoom="1">[DataSet."BarCode"]</Barcode>
//         <Picture name="P1" .../>  <Cross name="X1" ... rowheader="0" colheader="0" totals="0"/>
//       </Band> ...
//
// Templates in the ".fr3" format are not read: this engine reads its own
// XML format (".lrx") alone.
#include <QImage>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <map>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "platform/printer/Canvas.h"
#include "platform/printer/Printer.h"
#include "platform/report/PageModel.h"

namespace lmw::report {

class TemplateError : public std::runtime_error {
 public:
  explicit TemplateError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
  const QString& text() const { return text_; }

 private:
  QString text_;
};

// The symbologies of the label and document prints.
enum class BarcodeType {
  Code39, Code39Extended, Code128A, Code128B, Code128C, Code93, Code93Extended,
  EAN128A, EAN128B, EAN128C, EAN13, EAN8, UPCA, UPCE, Interleaved2of5, Codabar,
};
QString barcodeTypeName(BarcodeType t);  // "Code128B", "CodeEAN128B", "EAN13" ...
bool barcodeTypeFromName(const QString& name, BarcodeType& out);

// A cross view: cells given one by one before it prints (row key, column key,
// value), shown as a grid with switchable headers and totals. Numbers given
// twice for one cell add up; a text replaces.
class CrossView {
 public:
  void clear();
  void addValue(const QVariant& row, const QVariant& column, const QVariant& value);
  bool showRowHeader = true, showColumnHeader = true, showRowTotals = true, showColumnTotals = true;
  QString totalCaption = QStringLiteral("Итого");
  double cellHeight = 5;    // mm
  double minCellWidth = 8;  // mm; a column is as wide as its widest text
  double maxCellWidth = 80;

  const std::vector<QVariant>& rows() const { return rows_.list; }
  const std::vector<QVariant>& columns() const { return cols_.list; }
  QVariant value(size_t row, size_t col) const;
  bool hasValue(size_t row, size_t col) const;
  // Keys compared and cells moved since the view was cleared: a cross-tab
  // filled row by row costs a few for each value, not its rows' count.
  int64_t work() const { return work_; }

 private:
  // The keys of one side, in their order, with the place of each whole-number
  // key while every key is one (a report's rows and columns are numbered).
  struct Keys {
    std::vector<QVariant> list;
    std::unordered_map<int, size_t> at;
    bool numbered = true;
  };
  size_t keyIndex(Keys& keys, const QVariant& key);
  Keys rows_, cols_;
  std::map<std::pair<size_t, size_t>, QVariant> cells_;
  int64_t work_ = 0;
};

enum class ObjectKind { Memo, Picture, Barcode, QRCode, Cross, Line, Shape };

struct Object {
  ObjectKind kind = ObjectKind::Memo;
  QString name;
  QRectF rect;  // mm, from the band's top-left corner
  QString text;  // memo text, barcode or QR data; expressions expanded at print
  Font font;
  int flags = printer::kTextLeft | printer::kTextWordBreak;
  bool stretch = false;  // the memo grows to its text
  int frame = 0;
  double frameWidth = 0.2;  // mm
  uint32_t fillRgb = 0xffffff;
  bool fill = false;
  bool visible = true;
  // Picture: the image, kept in proportion and centred in the rectangle.
  QImage picture;
  bool keepAspect = true;
  bool loadPicture(const QString& path);  // false when it cannot be read (the picture stays)
  // Barcode
  BarcodeType barcode = BarcodeType::Code128B;
  bool checksum = true;
  double ratio = 2;
  bool showText = true;
  Font barcodeFont{QStringLiteral("Arial"), 8};
  double zoom = 1;
  // QR code: error correction level Q, quiet zone of four modules; the text's
  // bytes in Windows-1251 unless the template asks for UTF-8.
  bool qrUtf8 = false;
  // Cross view
  std::shared_ptr<CrossView> cross;
};

enum class BandKind { ReportTitle, PageHeader, Header, MasterData, Footer, ReportSummary, PageFooter };

struct Band {
  BandKind kind = BandKind::MasterData;
  QString name;
  double height = 5;  // mm
  QString dataSet;    // MasterData: the data set; empty: one record
  bool stretch = false;
  bool allowSplit = false;       // a band taller than what is left splits at text lines
  bool reprintOnNewPage = false;  // Header: again at the top of each page of its master
  bool startNewPage = false;
  std::vector<Object> objects;
};

struct Page {
  QString name;
  Paper paper;  // portrait width and height in 0.1 mm
  Orientation orientation = Orientation::Portrait;
  double left = 10, top = 10, right = 10, bottom = 10;  // mm
  std::vector<Band> bands;
  QSizeF sizeMm() const { return paper.sizeMm(orientation); }
};

struct Template {
  QString title;
  // The document information a PDF export carries besides the title.
  QString author;
  QString subject;
  std::vector<Page> pages;
  Object* find(const QString& name);
};

Template parseTemplate(const QByteArray& xml);  // throws TemplateError
// Reads a file or a Qt resource (":/..."); throws TemplateError naming the
// file, also for a template in the ".fr3" format, which it does not read.
Template loadTemplate(const QString& path);

}  // namespace lmw::report
