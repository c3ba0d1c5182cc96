/*
 * Makes three kinds of labels from a list of goods: barcode labels on label paper, one to a page;
 * notes or labels in bordered grid cells; and a report with a barcode object. For the first,
 * LabelPrintable and LabelCount decide both what is printed and what LabelCountInfo announces, so
 * the numbers agree. For the second, PrimGrid::SetCountXY must run before GetCenPosXY and
 * PrintPrimCell, which use the sizes it sets. Prim is read as a barcode in the first kind and as
 * free text in the notes.
 */
#include "print/tags/Labels.h"

#include <QRect>
#include <cmath>
#include <limits>

#include "base/Ean13.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "common/GoodsNames.h"
#include "platform/printer/Canvas.h"
#include "platform/printer/Printer.h"
#include "platform/report/Report.h"
#include "platform/sys/Clock.h"
#include "base/dates/DateTime.h"
#include "print/tags/BarFontPainter.h"

namespace lmw::print {

namespace {
// Sizes are in tenths of a millimetre: 30 by 21 mm is 300 and 210. The position here also indexes
// the font tables below, so a new size needs an entry in each.
const LabelSize kSizes[kLabelSizes] = {{u"30 х 21 мм", 300, 210},         {u"43 х 26 мм", 430, 260},
                                       {u"21.00 х 29.70 см (А4)", 2100, 2970}, {u"40 х 30 мм", 400, 300},
                                       {u"58 х 40 мм", 580, 400},         {u"30 х 40 мм", 300, 400},
                                       {u"40 х 58 мм", 400, 580}};
// Font sizes by label size: barcode and name of each template, the price.
const int kBarName[kLabelSizes] = {24, 32, 144, 32, 32, 32, 32};
const int kNameName[kLabelSizes] = {5, 9, 32, 9, 9, 9, 9};
const int kBarPrice[kLabelSizes] = {24, 28, 144, 28, 28, 28, 28};
const int kNamePrice[kLabelSizes] = {5, 9, 32, 9, 9, 9, 9};
const int kPricePrice[kLabelSizes] = {14, 18, 32, 18, 18, 18, 18};
const int kBarSize[kLabelSizes] = {24, 32, 32, 32, 32, 24, 24};
const int kNameSize[kLabelSizes] = {5, 9, 72, 9, 9, 5, 5};

QString labelName(const QString& s) { return TrimStrMode(s, 3); }

void nameFont(printer::Canvas& c, double size) {
  printer::Font f;
  f.name = globals().PrintFontNameVar;
  f.size = size;
  c.setFont(f);
}

// Takes edges, while QRectF takes a width and a height: box(10, 0, 90, 40) is 80 wide and 40 high.
QRectF box(int l, int t, int r, int b) { return QRectF(l, t, r - l, b - t); }
}  // namespace

// An index outside the table gives the nearest entry; DrawBarcodeLabel clamps the same way, so
// paper and fonts stay matched.
const LabelSize& LabelSizeAt(int i) { return kSizes[std::clamp(i, 0, kLabelSizes - 1)]; }

QStringList LabelTemplateNames() {
  return {QStringLiteral("Наименование"), QStringLiteral("Наименование и цена"), QStringLiteral("Наименование и размер"),
          QStringLiteral("Наименование, размер и цена")};
}

// Tests the length and the digits, not the check digit. The range compare admits just 0 to 9,
// whereas QChar::isDigit would also pass digits of other scripts.
bool LabelPrintable(const TListCenElem& e) {
  const QString code = e.RecL.Prim().trimmed();
  if (code.size() != 13 && code.size() != 8) return false;
  for (const QChar c : code)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

QStringList LabelsWithoutBarcode(const std::vector<TListCenElem>& items) {
  QStringList out;
  for (const TListCenElem& e : items)
    if (!LabelPrintable(e)) out << labelName(e.RecL.Name());
  return out;
}

QString LabelsWithoutBarcodeText(const std::vector<TListCenElem>& items) {
  const QStringList names = LabelsWithoutBarcode(items);
  if (names.isEmpty()) return {};
  return QStringLiteral("Без штрих-кода EAN-13 или EAN-8, этикетки не напечатаны:\r\n") + names.join(QStringLiteral("\r\n"));
}

// A typed number of 1 or more applies to each item alike; otherwise the item's own MaxSale counts,
// cut to a whole number. With MaxSale 7.9, a typed 3 gives 3, while an empty field or 0 gives 7.
int LabelCount(const TListCenElem& e, const QString& edCount) {
  int32_t n = 0;
  if (!ReadWholeNumber(edCount.trimmed(), n)) n = 0;
  if (n >= 1) return n;
  const double q = std::trunc(e.RecL.MaxSale());
  // The bound is tested before the cast, because converting a double beyond the int range is
  // undefined.
  return q > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : std::max(0, static_cast<int>(q));
}

QString LabelItemsInfo(const std::vector<TListCenElem>& items) {
  return QStringLiteral("Товарных позиций - ") + QString::number(items.size());
}

QString LabelCountInfo(const std::vector<TListCenElem>& items, const QString& edCount) {
  long long sum = 0;
  for (const TListCenElem& e : items)
    if (LabelPrintable(e)) sum += LabelCount(e, edCount);
  return QStringLiteral("Этикеток - ") + QString::number(sum);
}

// Draws one label on a page of W by H pixels, its height split into tenths of u pixels. The item
// should have passed LabelPrintable, as the code is not tested here.
void DrawBarcodeLabel(printer::Canvas& c, const TListCenElem& e, int size, int templ, int W, int H) {
  size = std::clamp(size, 0, kLabelSizes - 1);
  const int u = H / 10;
  const QString bars = EanToBarFontText(e.RecL.Prim().trimmed());
  const QString name = labelName(e.RecL.Name());
  if (templ == 1) {
    PaintBarFontText(c, box(10, 0, W - 10, 4 * u), bars, kBarPrice[size], printer::kTextLeft);
    nameFont(c, kNamePrice[size]);
    c.drawText(box(10, 5 * u, (W - 10) / 2, 10 * u), name, printer::kTextWordBreak);
    nameFont(c, kPricePrice[size]);
    c.drawText(box((W - 10) / 2, 5 * u, W - 10, 10 * u), FormatFixed(4, 2, e.RecL.Cen(), DefaultFormatSettings()),
               printer::kTextRight);
    return;
  }
  const bool withSize = templ == 2;
  PaintBarFontText(c, box(10, u, W - 10, 6 * u), bars, withSize ? kBarSize[size] : kBarName[size], printer::kTextLeft);
  nameFont(c, withSize ? kNameSize[size] : kNameName[size]);
  QString text = name;
  const int gr = e.RecL.Gr();
  // The group is added for numbers 1 to 200 when the name lookup is set; otherwise the label shows
  // the name alone.
  if (withSize && gr >= 1 && gr <= 200 && goodsNameLists().GrupName)
    text += QStringLiteral(" # ") + labelName(goodsNameLists().GrupName(gr));
  c.drawText(box(10, 6 * u, W - 10, 10 * u), text, printer::kTextWordBreak);
}

bool PrintBarcodeLabels(const std::vector<TListCenElem>& items, int size, int templ, const QString& edCount,
                        printer::Printer& p) {
  const LabelSize& s = LabelSizeAt(size);
  // The label paper holds for this job only.
  const printer::JobSettings before = p.settings;
  p.settings.paper = {s.width, s.length};
  p.settings.orientation = printer::Orientation::Portrait;
  p.settings.title = QStringLiteral("Печать этикеток.");
  // Puts the settings back on every way out, a failed beginDoc and an exception included; on the
  // normal way it runs after endDoc.
  struct Restore {
    printer::Printer& p;
    printer::JobSettings s;
    ~Restore() { p.settings = s; }
  } restore{p, before};
  // Holds pointers into items. Items with a count of 0 are left out here; if one ended the list,
  // the test for the last label would miss and a blank page would follow.
  std::vector<std::pair<const TListCenElem*, int>> labels;
  for (const TListCenElem& e : items)
    if (LabelPrintable(e))
      if (int n = LabelCount(e, edCount); n > 0) labels.emplace_back(&e, n);
  if (!p.beginDoc()) return false;
  const int W = static_cast<int>(p.pageSize().width()), H = static_cast<int>(p.pageSize().height());
  for (size_t i = 0; i < labels.size(); ++i)
    for (int k = 0; k < labels[i].second; ++k) {
      DrawBarcodeLabel(p.canvas(), *labels[i].first, size, templ, W, H);
      const bool last = i + 1 == labels.size() && k + 1 == labels[i].second;
      // Pages change between labels only: counts of 2 and 1 make three labels and two calls.
      if (!last) p.newPage();
    }
  return p.endDoc();
}

// ---- Notes and labels on A4 ----

QStringList PrimFontSizes() {
  QStringList out;
  for (int s : {7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 26, 36, 72}) out << QString::number(s);
  return out;
}

// Turns the typed sizes into a cell size and the number of whole cells on a page of pageX by pageY
// pixels. PixPerInX and PixPerInY must be set and not zero. A cell 48 mm wide gives SizeX 2; a
// page of 5000 pixels at 600 per inch then holds 5000 / 600 / 2 = 4.17, so CountX is 4.
void PrimGrid::SetCountXY(const QString& edSX, const QString& edSY, const QString& fnS, const QString& fnSCode, double pageX,
                          double pageY) {
  int32_t v = 0;
  FnS = ReadWholeNumber(fnS.trimmed(), v) ? v : 9;
  FnSCode = ReadWholeNumber(fnSCode.trimmed(), v) ? v : 9;
  int32_t x = 0, y = 0;
  if (ReadWholeNumber(edSX.trimmed(), x) && ReadWholeNumber(edSY.trimmed(), y) && x > 0 && y > 0) {
    SizeXmm = x;
    SizeYmm = y;
  } else {
    // A size that is no positive number falls back rather than dividing by it.
    SizeXmm = 50;
    SizeYmm = 80;
  }
  SizeX = SizeXmm / 24.0;
  SizeY = SizeYmm / 24.0;
  CountX = std::max(0, static_cast<int>(std::trunc(pageX / PixPerInX / SizeX)));
  CountY = std::max(0, static_cast<int>(std::trunc(pageY / PixPerInY / SizeY)));
}

// X and Y count cells from 0, and neighbours share an edge. With InitX 0, SizeX 2 and 600 pixels
// per inch, column 2 starts at 2 × 1200 + 5 = 2405.
QRect PrimGrid::GetCenPosXY(int X, int Y) const {
  const int w = static_cast<int>(std::trunc(SizeX * PixPerInX)), h = static_cast<int>(std::trunc(SizeY * PixPerInY));
  // Each step is checked, as int overflow is undefined. The last two sums are thrown away: they
  // prove that the right and bottom edges, which PrintPrimCell adds up, fit as well.
  int l = 0, t = 0, tmp = 0;
  if (__builtin_mul_overflow(X, w, &tmp) || __builtin_add_overflow(InitX, tmp, &l) || __builtin_add_overflow(l, 5, &l) ||
      __builtin_mul_overflow(Y, h, &tmp) || __builtin_add_overflow(InitY, tmp, &t) || __builtin_add_overflow(t, 5, &t) ||
      __builtin_add_overflow(l, w, &tmp) || __builtin_add_overflow(t, h, &tmp))
    throw std::overflow_error("Integer overflow");
  return QRect(l, t, w, h);
}

void PrintPrimCell(printer::Canvas& c, const PrimGrid& g, const TListCenElem& e, int X, int Y, bool labels) {
  const QRect r = g.GetCenPosXY(X, Y);
  // The edges are added up because QRect::right and QRect::bottom return one less than left plus
  // width and top plus height.
  const int L = r.left(), T = r.top(), R = r.left() + r.width(), B = r.top() + r.height(), p = 1;
  printer::Font f;
  f.name = globals().PrintFontNameVar;
  f.size = g.FnS;
  c.setFont(f);
  c.rectangle(QRectF(L, T, R - L, B - T));
  if (!labels) {
    const int h = static_cast<int>(c.textHeight(QStringLiteral("***")));
    f.bold = true;
    c.setFont(f);
    c.drawText(box(L + p + 5, T + 5, R - p - 5, T + 2 * h + 5), e.RecL.Name(), printer::kTextCenter | printer::kTextWordBreak);
    f.bold = false;
    c.setFont(f);
    c.drawText(box(L + p + 15, T + 2 * h + 5, R - p - 5, B - 5), e.RecL.Prim(), printer::kTextWordBreak);
    return;
  }
  f.size = g.FnSCode;
  f.bold = true;
  c.setFont(f);
  // Measured after the code's font is set, so a larger code pushes the name down: a height of 50
  // puts codeBottom at T + 65.
  const int h = static_cast<int>(c.textHeight(QStringLiteral("***")));
  const int codeBottom = T + static_cast<int>(std::trunc(1.2 * h)) + 5;
  c.drawText(box(L + p + 5, T + 5, R - p - 5, codeBottom),
             QStringLiteral("Код  ") + FormatFixed(5, 0, e.RecL.NN(), DefaultFormatSettings()), printer::kTextLeft);
  f.size = g.FnS;
  f.bold = false;
  c.setFont(f);
  c.drawText(box(L + p + 5, codeBottom + 5, R - p - 5, B - 5), e.RecL.Name(), printer::kTextWordBreak);
}

// ---- Report labels ----

QStringList SticSymbologies() {
  // The position of a name here picks the type from kSticTypes, so both lists must change
  // together.
  return {QStringLiteral("Code39"),      QStringLiteral("Code39Extended"), QStringLiteral("Code128A"),   QStringLiteral("Code128B"),
          QStringLiteral("Code128C"),    QStringLiteral("Code93"),         QStringLiteral("Code93Extended"),
          QStringLiteral("CodeEAN128A"), QStringLiteral("CodeEAN128B"),    QStringLiteral("CodeEAN128C")};
}
QStringList SticZooms() {
  return {QStringLiteral("1"), QStringLiteral("0.9"), QStringLiteral("0.8"), QStringLiteral("0.7"), QStringLiteral("0.6"),
          QStringLiteral("0.5")};
}

namespace {
const report::BarcodeType kSticTypes[] = {
    report::BarcodeType::Code39,  report::BarcodeType::Code39Extended, report::BarcodeType::Code128A,
    report::BarcodeType::Code128B, report::BarcodeType::Code128C,      report::BarcodeType::Code93,
    report::BarcodeType::Code93Extended, report::BarcodeType::EAN128A, report::BarcodeType::EAN128B,
    report::BarcodeType::EAN128C};

// The width of 50 is the 60 mm label less the left and right margins of 5.
report::Object memo(const QString& name, double top, double height, const QString& text) {
  report::Object o;
  o.kind = report::ObjectKind::Memo;
  o.name = name;
  o.rect = QRectF(0, top, 50, height);
  o.text = text;
  o.font = printer::Font{QStringLiteral("Arial"), 9};
  o.flags = printer::kTextLeft;
  return o;
}
}  // namespace

std::unique_ptr<report::Report> MakeSticReport(const std::vector<TListCenElem>& items, const QString& symbology,
                                               const QString& zoom) {
  report::Template t;
  t.title = QStringLiteral("Печать этикеток со штрих-кодами");
  report::Page page;
  page.name = QStringLiteral("Page1");
  // Tenths of a millimetre, while margins, bands and objects are in millimetres: the label is 60
  // by 40 mm.
  page.paper = {600, 400};
  page.left = 5;
  page.right = 5;
  page.top = 2;
  page.bottom = 2;
  report::Band head;
  head.kind = report::BandKind::PageHeader;
  head.name = QStringLiteral("PageHeader1");
  head.height = 3;  // the label's band stands 5 mm below the page top
  report::Band band;
  band.kind = report::BandKind::MasterData;
  band.name = QStringLiteral("MasterData1");
  band.dataSet = QStringLiteral("DataSet");
  band.height = 35;
  band.startNewPage = true;
  band.objects.push_back(memo(QStringLiteral("Memo1"), 0, 10, QStringLiteral("[DataSet.\"Name\"]")));
  band.objects.push_back(memo(QStringLiteral("Memo2"), 10, 5, QStringLiteral("Код производ. [DataSet.\"DopCode\"]")));
  band.objects.push_back(memo(QStringLiteral("Memo3"), 15, 5, QStringLiteral("Дата печати [DataSet.\"Dat\"]")));
  report::Object bc;
  bc.kind = report::ObjectKind::Barcode;
  bc.name = QStringLiteral("BarCode1");
  bc.rect = QRectF(0, 20, 38.4, 10);
  bc.text = QStringLiteral("[DataSet.\"BarCode\"]");
  bc.barcode = report::BarcodeType::Code128B;
  // The check characters Code 128, Code 93 and GS1-128 require are always
  // there; Code 39's optional one would be read as part of the goods code.
  bc.checksum = false;
  bc.ratio = 2;
  bc.showText = true;
  bc.barcodeFont = printer::Font{QStringLiteral("Arial"), 8};
  band.objects.push_back(bc);
  page.bands.push_back(head);
  page.bands.push_back(band);
  t.pages.push_back(page);

  auto rep = std::make_unique<report::Report>();
  rep->setTemplate(std::move(t));
  // The report outlives this call, so its callback shares ownership of a copy; later changes to
  // items do not show. The print date is fixed here too.
  auto list = std::make_shared<std::vector<TListCenElem>>(items);
  const QString today = FormatDateTimeSettings(globals().ShortDateFormat, fromQDate(sys::clock().today()), DefaultFormatSettings());
  rep->addDataSet({QStringLiteral("DataSet"), static_cast<int>(items.size()),
                   [list, today](int record, const QString& var, QVariant& value) {
                     if (record < 0 || record >= static_cast<int>(list->size())) return;
                     const TListCen& r = (*list)[static_cast<size_t>(record)].RecL;
                     if (var == QLatin1String("Name")) value = TrimStrMode(r.Name(), 5);
                     else if (var == QLatin1String("Dat")) value = today;
                     else if (var == QLatin1String("DopCode")) value = r.CodePr().trimmed();
                     else if (var == QLatin1String("BarCode")) {
                       const QString b = r.BarCode().trimmed();
                       // An item with no barcode still gets something to encode.
                       value = b.isEmpty() ? QStringLiteral("0000") : b;
                     }
                   }});
  // The template has been moved into the report, so the object is changed through find. A
  // symbology that is not in the list leaves Code128B, and an unlisted zoom leaves the object's
  // default.
  if (report::Object* o = rep->find(QStringLiteral("BarCode1"))) {
    const qsizetype i = SticSymbologies().indexOf(symbology);
    if (i >= 0) o->barcode = kSticTypes[i];
    const qsizetype z = SticZooms().indexOf(zoom);
    if (z >= 0) o->zoom = zoom.toDouble();
  }
  return rep;
}

}  // namespace lmw::print
