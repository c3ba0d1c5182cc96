// The price tag sheets on the PDF printer, read back with poppler's tools:
// our own PDF canvas writes them (fonts embedded as subsets, the texts
// copyable in their order), and a page of it renders as the same job does
// through Qt's PDF writer.
#include <gtest/gtest.h>

#include <QScopeGuard>

#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "PrintTestSupport.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/dates/FormatSettings.h"
#include "platform/printer/Canvas.h"
#include "platform/printer/PdfCanvas.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/printer/Printer.h"
#include "platform/printer/RecordingCanvas.h"
#include "platform/sys/KeptThreads.h"
#include "print/tags/TagDraw.h"
#include "print/tags/TagList.h"
#include "support/HeapBlocks.h"
#include "support/HeapMallocs.h"

namespace lmw {
namespace {

using print::TagDrawer;


using test::tool;

std::vector<TListCenElem> tags(int n) {
  std::vector<TListCenElem> out;
  for (int i = 0; i < n; ++i) {
    TListCen r;
    r.setName(QStringLiteral("Товар номер %1 в упаковке по двенадцать штук").arg(i));
    r.setNN(1000 + i);
    r.setCen(10 + i * 0.25);
    r.setMip(12);
    out.push_back(TListCenElem::CreateNew(r));
  }
  return out;
}

// A sheet of tags of layout 10 on the PDF printer, ready to be drawn
// into a job begun; as the tag window sends them, as the job's last pages
// (last) or with pages drawn after.
struct Sheet {
  explicit Sheet(const std::vector<TListCenElem>& items) : items(items), idx(items.size()) {
    d.CodePT = 10;
    d.PixPerInX = d.PixPerInY = static_cast<int>(p.ppiX());
    d.Firma = QStringLiteral("ООО Фирма");
    d.SetTagGrid();
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<int>(i);
  }
  void draw() {
    print::RunTagCells(idx, d.CountX, d.CountY, target,
                       [&](printer::Canvas& c, int i, int x, int y) { d.DrawTag(c, items[size_t(i)], x, y); });
  }
  const std::vector<TListCenElem>& items;
  printer::Printer& p = printer::currentPrinter();
  TagDrawer d;
  std::vector<int> idx;
  bool last = true;
  print::TagRunTarget target{[this]() -> printer::Canvas& { return p.canvas(); }, [this] { p.newPage(); },
                             [this](int pages, const std::function<void(printer::Canvas&, int)>& drawPage) {
                               if (last)
                                 p.drawLastPages(pages, drawPage);
                               else
                                 p.drawPages(pages, drawPage);
                             }};
};

class TagPdf : public ::testing::Test {
 protected:
  void SetUp() override {
    printer::Printer& p = printer::currentPrinter();
    p.setPdfFolder(dir.path());
    p.settings = printer::JobSettings{};
    ASSERT_TRUE(p.setPrinterName(QStringLiteral("PDF")));
  }
  void TearDown() override { printer::currentPrinter().setPdfFolder(QString()); }

  // f on a sheet of 960 tags drawn in one part, then in three.
  template <class F>
  void eachParts(F f) {
    const auto allParts = qScopeGuard([] { printer::PdfCanvas::setPageParts(0); });
    const auto items = tags(24 * 40);
    Sheet sheet(items);
    for (const int parts : {1, 3}) {
      SCOPED_TRACE(parts);
      printer::PdfCanvas::setPageParts(parts);
      f(sheet, printer::currentPrinter());
    }
  }

  // One job of the tags of layout `code`; throughPainter asks for the
  // painter first, which puts the job on Qt's PDF writer.
  // inParts: the pages go to be drawn at once, as the job's last pages
  // where last (as the tag window sends them); each tag goes through seen
  // first, and pictureAfter draws a picture after the tags, which moves the
  // job onto Qt's writer.
  QString print(const std::vector<TListCenElem>& items, int code, bool throughPainter, bool inParts = false,
                bool last = false, const std::function<void(int)>& seen = {}, bool pictureAfter = false) {
    printer::Printer& p = printer::currentPrinter();
    TagDrawer d;
    d.CodePT = code;
    d.PixPerInX = d.PixPerInY = static_cast<int>(p.ppiX());
    d.Firma = QStringLiteral("ООО Фирма");
    d.SetTagGrid();
    std::vector<int> idx(items.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<int>(i);
    p.settings.title = QStringLiteral("Ценники");
    if (!p.beginDoc()) return {};
    if (throughPainter) {
      // Qt's writer keeps the painter's first pen unsent and draws with it
      // a tenth of a pixel wide: a pen set and set back sends the one the
      // tags ask for, so that the frames are compared at the same width.
      QPainter* qp = p.canvas().painter();
      qp->setPen(QPen(Qt::white, 2));
      qp->drawPoint(QPointF(-10, -10));
    }
    print::TagRunTarget target{[&]() -> printer::Canvas& { return p.canvas(); }, [&] { p.newPage(); }};
    if (inParts)
      target.pages = [&](int pages, const std::function<void(printer::Canvas&, int)>& drawPage) {
        if (last)
          p.drawLastPages(pages, drawPage);
        else
          p.drawPages(pages, drawPage);
      };
    print::RunTagCells(idx, d.CountX, d.CountY, target, [&](printer::Canvas& c, int i, int x, int y) {
      if (seen) seen(i);
      d.DrawTag(c, items[size_t(i)], x, y);
    });
    if (pictureAfter) {
      QImage img(8, 8, QImage::Format_RGB32);
      img.fill(Qt::black);
      p.canvas().drawImage(QRectF(100, 100, 80, 80), img);
    }
    if (!p.endDoc()) return {};
    return printer::readPdfJournal(dir.path()).back()[QStringLiteral("file")].toString();
  }

  QImage render(const QString& pdf, int page, const QString& name) {
    const QString base = QDir(dir.path()).filePath(name);
    tool(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-f"),
                                      QString::number(page), QStringLiteral("-l"), QString::number(page),
                                      QStringLiteral("-singlefile"), pdf, base});
    return QImage(base + QStringLiteral(".pgm")).convertToFormat(QImage::Format_Grayscale8);
  }

  QTemporaryDir dir;
};

// The words of a text in their order of reading lines, and as a sorted list
// (the reader may take a figure far to the right of its line a line later).
QStringList sortedWords(const QString& s) {
  QStringList w = s.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  w.sort();
  return w;
}

TEST_F(TagPdf, TheSheetsGoThroughOurWriterAndReadBackAsQtsWriterPrintsThem) {
  const auto items = tags(45);  // layout 10 takes 24 a sheet: two sheets
  for (const int code : {10, 1}) {
    SCOPED_TRACE(code);
    const long long before = printer::PdfCanvas::movedToPainter();
    const QString ours = print(items, code, false);
    ASSERT_FALSE(ours.isEmpty());
    EXPECT_EQ(printer::PdfCanvas::movedToPainter(), before) << "the tags went onto Qt's writer";
    const QString qts = print(items, code, true);
    ASSERT_FALSE(qts.isEmpty());
    EXPECT_EQ(printer::PdfCanvas::movedToPainter(), before + 1);

    const QString info = tool(QStringLiteral("pdfinfo"), {ours});
    const QString qtInfo = tool(QStringLiteral("pdfinfo"), {qts});
    const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    EXPECT_EQ(pages.match(info).captured(1), pages.match(qtInfo).captured(1)) << info.toStdString();
    EXPECT_GE(pages.match(info).captured(1).toInt(), 2);
    EXPECT_TRUE(info.contains(QStringLiteral("595 x 842 pts"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Ценники"))) << info.toStdString();

    // Every font embedded, as a subset, with its way back to the characters.
    const QStringList fonts = tool(QStringLiteral("pdffonts"), {ours}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(fonts.size(), 3) << fonts.join(QLatin1Char('\n')).toStdString();
    for (qsizetype i = 2; i < fonts.size(); ++i) {
      const QString& f = fonts[i];
      EXPECT_TRUE(f.contains(QRegularExpression(QStringLiteral("^[A-Z]{6}\\+\\S+ +CID TrueType +Identity-H +yes yes yes "))))
          << f.toStdString();
    }

    // The same words, and the tags in their order.
    const QString text = tool(QStringLiteral("pdftotext"), {ours, QStringLiteral("-")});
    const QString qtText = tool(QStringLiteral("pdftotext"), {qts, QStringLiteral("-")});
    EXPECT_EQ(sortedWords(text), sortedWords(qtText));
    qsizetype at = -1;
    for (int i = 0; i < int(items.size()); ++i) {
      const qsizetype next = text.indexOf(QStringLiteral("Товар номер %1 ").arg(i), at + 1);
      EXPECT_GT(next, at) << "tag " << i;
      at = std::max(at, next);
    }
    EXPECT_TRUE(text.contains(QStringLiteral("ООО Фирма")));

    // A page renders as Qt's writer renders it: the glyphs, frames and lines
    // where they were, to the odd edge pixel.
    const QImage a = render(ours, 1, QStringLiteral("ours%1").arg(code));
    const QImage b = render(qts, 1, QStringLiteral("qts%1").arg(code));
    ASSERT_FALSE(a.isNull());
    ASSERT_EQ(a.size(), b.size());
    double sum = 0;
    long long far = 0, ink = 0;
    for (int y = 0; y < a.height(); ++y) {
      const uchar* pa = a.constScanLine(y);
      const uchar* pb = b.constScanLine(y);
      for (int x = 0; x < a.width(); ++x) {
        const int diff = std::abs(int(pa[x]) - int(pb[x]));
        sum += diff;
        far += diff > 128;
        ink += pb[x] < 128;
      }
    }
    const double pixels = double(a.width()) * a.height();
    EXPECT_GT(ink, pixels / 200) << "Qt's page is blank";
    EXPECT_LT(sum / pixels, 1.0);
    EXPECT_LT(double(far), double(ink) * 0.03);
  }
}

QByteArray fileBytesOf(const QString& f) {
  QFile file(f);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

long long minorFaults() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt;
}

// The printer keeps its canvas and the room of its last file: a second job
// of a long run of tags writes into memory it has, not into a megabyte of
// fresh pages.
TEST_F(TagPdf, ASecondJobWritesIntoTheRoomOfTheFirst) {
  const auto items = tags(1500);
  ASSERT_FALSE(print(items, 10, false).isEmpty());
  const long long before = minorFaults();
  const QString second = print(items, 10, false);
  const long long faults = minorFaults() - before;
  ASSERT_GT(QFileInfo(second).size(), 800 * 1024);
  EXPECT_LT(faults, 100);
}

// Each text is laid out into the lines' room kept from the last one: a
// sheet asks the heap for a few blocks, not one for each of its texts.
TEST_F(TagPdf, TheTextsOfASheetAreLaidOutWithoutABlockEach) {
  const auto items = tags(300);  // 2,400 texts
  ASSERT_FALSE(print(items, 10, false).isEmpty());
  QString file;
  const long blocks = test::heap::blocksOf([&] { file = print(items, 10, false); });
  ASSERT_FALSE(file.isEmpty());
  EXPECT_LT(blocks, 300) << blocks;
}

// The pages of a sheet drawn at once in parts make the file drawing them
// one after the next makes, byte for byte: layouts with the price's hyphen
// and with a caption only some tags have, a last sheet part filled and one
// full (a blank page after it), jobs one after another on the kept canvas.
TEST_F(TagPdf, PagesDrawnInPartsMakeTheFileOfOnePart) {
  struct Case {
    int code;
    int tags;
  };
  const std::vector<Case> cases = {{10, 12 * 9 + 5}, {10, 12 * 8}, {24, 8 * 6 + 3}, {1, 40}};
  ScopedGlobals keep;
  globals().FlagUseFastOpt = true;
  auto bytes = [](const QString& f) {
    QFile file(f);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  // The count of parts put back however the test ends: later jobs draw as the
  // machine allows.
  const auto allParts = qScopeGuard([] { printer::PdfCanvas::setPageParts(0); });
  for (const Case& k : cases) {
    SCOPED_TRACE(k.code);
    auto items = tags(k.tags);
    // Every fifth item with a discount: a line only some tags have.
    for (size_t i = 0; i < items.size(); i += 5) items[i].RecL.setMaxSale(7.5);
    printer::PdfCanvas::setPageParts(1);
    const QByteArray one = bytes(print(items, k.code, false, true));
    ASSERT_FALSE(one.isEmpty());
    for (const int parts : {1, 2, 3, 7})
      for (const bool last : {false, true}) {
        SCOPED_TRACE(parts);
        SCOPED_TRACE(last);
        printer::PdfCanvas::setPageParts(parts);
        const long long moved = printer::PdfCanvas::movedToPainter(), inParts = printer::PdfCanvas::pagesDrawnInParts();
        const QString file = print(items, k.code, false, true, last);
        // One part only for the job's last pages: others are drawn here.
        EXPECT_EQ(printer::PdfCanvas::pagesDrawnInParts() > inParts, parts > 1 || last);
        EXPECT_EQ(printer::PdfCanvas::movedToPainter(), moved);
        EXPECT_TRUE(bytes(file) == one) << file.toStdString();
      }
  }
}

// The tags' one-line texts are written at once, and each sheet's file is
// the one drawing every text line by line makes, byte for byte: layouts of
// one colour and of several, with the price's hyphen, with a caption only
// some tags have.
TEST_F(TagPdf, TextsWrittenAtOnceMakeTheFileOfTheLineByLineWay) {
  ScopedGlobals keep;
  globals().FlagUseFastOpt = true;
  const auto back = qScopeGuard([] { printer::PdfCanvas::setLinesAtOnce(true); });
  auto bytes = [](const QString& f) {
    QFile file(f);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  // Every fixed layout: each puts its one-line texts left, centred or right.
  for (int code = 1; code <= print::kTagLayouts; ++code) {
    SCOPED_TRACE(code);
    auto items = tags(30);
    for (size_t i = 0; i < items.size(); i += 5) items[i].RecL.setMaxSale(7.5);
    printer::PdfCanvas::setLinesAtOnce(false);
    const QByteArray byLines = bytes(print(items, code, false));
    ASSERT_FALSE(byLines.isEmpty());
    printer::PdfCanvas::setLinesAtOnce(true);
    const long long before = printer::PdfCanvas::linesWrittenAtOnce();
    EXPECT_TRUE(bytes(print(items, code, false)) == byLines);
    // A tag's own texts take new glyphs for a while: a text a tag at least
    // (layouts 34 and 69 draw fewer of their own).
    if (code != 34 && code != 69) {
      EXPECT_GE(printer::PdfCanvas::linesWrittenAtOnce() - before, 30);
    }
  }
}

// A tag's lines of figures reach the PDF as they stand in the layout's
// buffer: only a canvas that lays them out (the preview's recording, or the
// PDF's first tags, whose glyphs are looked up then) is given a text made of
// one. What the lines read, by hand; a price past the buffer's exact
// figures goes on in a text of its own, as the general format writes it.
TEST_F(TagPdf, TagFigureLinesReachThePdfWithoutATextMadeOfThem) {
  ScopedGlobals keep;
  globals().FlagUseFastOpt = false;
  globals().VideoDate = false;
  auto items = tags(120);
  items[1].RecL.setCen(4e15);
  TagDrawer d;
  d.CodePT = 10;
  d.PixPerInX = d.PixPerInY = 600;
  d.Firma = QStringLiteral("ООО Фирма");
  d.SetTagGrid();
  printer::RecordingCanvas rec(600, 600);
  const long long made = printer::Canvas::slotViewsMadeTexts();
  d.DrawTag(rec, items[0], 0, 0);
  d.DrawTag(rec, items[1], 1, 0);
  // The code, the discount and the date (both empty here) and the figures.
  EXPECT_EQ(printer::Canvas::slotViewsMadeTexts() - made, 2 * 4);
  QStringList texts;
  for (const printer::CanvasCall& k : rec.calls())
    if (k.kind == printer::CanvasCall::DrawText) texts << k.text;
  const double big = items[1].GetCen(0, QStringLiteral("1"));
  EXPECT_TRUE(texts.contains(QStringLiteral("Код     001000"))) << texts.join(u'|').toStdString();
  EXPECT_TRUE(texts.contains(QStringLiteral("  12    10.00      120.00 "))) << texts.join(u'|').toStdString();
  EXPECT_TRUE(texts.contains(QStringLiteral("Код     001001"))) << texts.join(u'|').toStdString();
  EXPECT_TRUE(texts.contains(QStringLiteral("  12  ") + FormatFixed(7, 2, big, DefaultFormatSettings()) +
                             QStringLiteral("  ") + FormatFixed(10, 2, 12 * big, DefaultFormatSettings()) +
                             QStringLiteral(" ")))
      << texts.join(u'|').toStdString();
  EXPECT_TRUE(texts.contains(QStringLiteral("  12  4000000000000000.00  48000000000000000.00 ")))
      << texts.join(u'|').toStdString();
  // The code as "%6.6d" writes it.
  const std::pair<double, const char16_t*> codes[] = {
      {0, u"Код     000000"},     {7.9, u"Код     000007"},  {999999, u"Код     999999"},
      {1234567, u"Код     1234567"}, {-5, u"Код     -000005"}, {-1234567, u"Код     -1234567"}};
  for (const auto& [nn, text] : codes) {
    TListCenElem e = items[0];
    e.RecL.setNN(nn);
    printer::RecordingCanvas one(600, 600);
    d.DrawTag(one, e, 0, 0);
    bool found = false;
    for (const printer::CanvasCall& k : one.calls()) found = found || k.text == QString::fromUtf16(text);
    EXPECT_TRUE(found) << nn;
  }

  // On the PDF, ten sheets: texts made of the lines only while the first
  // tags' glyphs are new, not four a tag.
  const long long before = printer::Canvas::slotViewsMadeTexts();
  ASSERT_FALSE(print(tags(120), 10, false).isEmpty());
  const long long onPdf = printer::Canvas::slotViewsMadeTexts() - before;
  EXPECT_LE(onPdf, 12 * 4) << onPdf;
}

// A tag's texts drawn in the canvas's text slots make the file their usual
// way makes, byte for byte, on every fixed layout: names that wrap onto
// several lines, one past the 254 characters a text prints, an empty one,
// figures with and without kopecks, a fractional pack, discounts on some
// tags, the revaluation mark, a firm too long for its line; in one part and
// in three.
TEST_F(TagPdf, TextsDrawnInTheirSlotsMakeTheFileOfTheUsualWay) {
  ScopedGlobals keep;
  globals().FlagUseFastOpt = true;
  globals().VideoDate = true;
  const auto back = qScopeGuard([] {
    printer::Canvas::setTextSlots(true);
    printer::PdfCanvas::setPageParts(0);
  });
  auto items = tags(30);
  for (size_t i = 0; i < items.size(); ++i) {
    TListCen& r = items[i].RecL;
    if (i % 5 == 0) r.setMaxSale(7.5);
    if (i % 4 == 1) r.setCen(100);
    if (i % 7 == 2) r.setMip(2.5);
  }
  items[3].RecL.setName(QStringLiteral("Очень длинное название товара, которое не помещается ни в одну строку ценника "
                                       "и переносится на несколько строк по пробелам между словами"));
  items[4].RecL.setName(QString());
  items[5].RecL.setName(QString(300, QChar(u'Ж')));
  auto bytes = [](const QString& f) {
    QFile file(f);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  auto run = [&](int code, bool inSlots, bool longFirm) {
    printer::Canvas::setTextSlots(inSlots);
    printer::Printer& p = printer::currentPrinter();
    TagDrawer d;
    d.CodePT = code;
    d.PixPerInX = d.PixPerInY = static_cast<int>(p.ppiX());
    d.Firma = longFirm ? QString(260, QChar(u'Ф')) : QStringLiteral("ООО Фирма");
    d.RePr = code % 2 == 0;
    d.SetTagGrid();
    Sheet sheet(items);
    sheet.d = d;
    if (!p.beginDoc()) return QByteArray();
    sheet.draw();
    if (!p.endDoc()) return QByteArray();
    return bytes(printer::readPdfJournal(dir.path()).back()[QStringLiteral("file")].toString());
  };
  int ours = 0;
  for (const int parts : {1, 3}) {
    printer::PdfCanvas::setPageParts(parts);
    for (int code = 1; code <= print::kTagLayouts; ++code) {
      SCOPED_TRACE(testing::Message() << "layout " << code << ", parts " << parts);
      const bool longFirm = code % 3 == 0;
      const long long moved = printer::PdfCanvas::movedToPainter();
      const QByteArray usual = run(code, false, longFirm);
      ASSERT_FALSE(usual.isEmpty());
      // Qt's writer (a layout with a picture) dates its file: ours only.
      if (printer::PdfCanvas::movedToPainter() != moved) continue;
      ++ours;
      EXPECT_TRUE(run(code, true, longFirm) == usual);
    }
  }
  EXPECT_GT(ours, 2 * 60);
}

// The texts a tag draws alike on every tag of a job (layout 10's heads,
// blank discount and date, its firm) are put down from what the tag before
// wrote, and the file is the one drawing them on every tag writes, byte for
// byte, on every fixed layout: tags on a second page, a discount on some
// tags (the heads' part differs there), the revaluation mark, a firm wider
// than its line (clipped), in one part and in three.
TEST_F(TagPdf, TextsAlikeOnEveryTagPutDownAgainMakeTheFileOfDrawingThem) {
  ScopedGlobals keep;
  const auto back = qScopeGuard([] {
    printer::PdfCanvas::setAlikeKept(true);
    printer::PdfCanvas::setPageParts(0);
  });
  struct Case {
    const char* what;
    bool fast, videoDate, rePr;
    QString firm;
    int parts;
  };
  const Case cases[] = {
      {"the same on every tag", false, false, false, QStringLiteral("ООО Фирма"), 1},
      {"discounts, dates, the mark, a clipped firm", true, true, true, QString(60, QChar(u'Ф')), 1},
      {"in three parts", true, false, true, QStringLiteral("ООО Фирма"), 3},
  };
  auto items = tags(30);  // layout 10 takes 24 a sheet
  for (size_t i = 0; i < items.size(); i += 5) items[i].RecL.setMaxSale(7.5);
  auto run = [&](int code, const Case& k, bool kept) {
    printer::PdfCanvas::setAlikeKept(kept);
    printer::Printer& p = printer::currentPrinter();
    Sheet sheet(items);
    sheet.d.CodePT = code;
    sheet.d.Firma = k.firm;
    sheet.d.RePr = k.rePr;
    sheet.d.SetTagGrid();
    if (!p.beginDoc()) return QByteArray();
    sheet.draw();
    if (!p.endDoc()) return QByteArray();
    return fileBytesOf(printer::readPdfJournal(dir.path()).back()[QStringLiteral("file")].toString());
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    globals().FlagUseFastOpt = k.fast;
    globals().VideoDate = k.videoDate;
    printer::PdfCanvas::setPageParts(k.parts);
    for (int code = 1; code <= print::kTagLayouts; ++code) {
      SCOPED_TRACE(code);
      const QByteArray drawn = run(code, k, false);
      ASSERT_FALSE(drawn.isEmpty());
      const long long again = printer::PdfCanvas::alikePutAgain();
      EXPECT_TRUE(run(code, k, true) == drawn);
      if (code == 10) {
        EXPECT_GT(printer::PdfCanvas::alikePutAgain(), again);
      }
    }
  }
}

// The PDF canvas, counting the tags' texts that reach its writer.
class CountingPdf : public printer::PdfCanvas {
 public:
  using PdfCanvas::PdfCanvas;
  long long texts = 0;

 protected:
  bool drawSlotAtOnce(int slot, const QRectF& r, QStringView text, int flags, const float* advances,
                      double lh) override {
    ++texts;
    return PdfCanvas::drawSlotAtOnce(slot, r, text, flags, advances, lh);
  }
};

// A sheet of N tags of layout 10 gives its writer the tag's own texts (the
// name, the code, the figures) N times and the ones alike on every tag
// (the blank discount and date, the heads, the firm) twice: on the first
// tag, whose glyphs are new to the job and laid out, and on the second,
// which is kept; the rest, the second page's too, are put down from it.
// Where they are not kept, seven texts a tag.
TEST_F(TagPdf, TextsAlikeOnEveryTagReachTheWriterOnTheFirstTagsOnly) {
  ScopedGlobals keep;
  globals().FlagUseFastOpt = false;
  globals().VideoDate = false;
  const auto back = qScopeGuard([] { printer::PdfCanvas::setAlikeKept(true); });
  const auto items = tags(30);
  TagDrawer d;
  d.CodePT = 10;
  d.PixPerInX = d.PixPerInY = 600;
  d.Firma = QStringLiteral("ООО Фирма");
  d.SetTagGrid();
  std::vector<int> idx(items.size());
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<int>(i);
  for (const bool kept : {true, false}) {
    SCOPED_TRACE(kept);
    printer::PdfCanvas::setAlikeKept(kept);
    CountingPdf c(600, printer::PdfCanvas::Painted{[]() -> printer::Canvas& { throw std::logic_error("no painter"); },
                                                   [](const printer::Paper&, printer::Orientation) {}});
    c.begin(printer::Paper::a4(), printer::Orientation::Portrait);
    print::RunTagCells(idx, d.CountX, d.CountY,
                       {[&]() -> printer::Canvas& { return c; },
                        [&] { c.newPage(printer::Paper::a4(), printer::Orientation::Portrait); }},
                       [&](printer::Canvas& cv, int i, int x, int y) { d.DrawTag(cv, items[size_t(i)], x, y); });
    EXPECT_EQ(c.texts, kept ? 3 * 30 + 2 * 4 : 7 * 30);
  }
}

// A tag's text finds its font among the job's once in each slot of a
// canvas, not on every tag: a sheet of 960 tags of seven texts looks its
// fonts up a few times a part.
TEST_F(TagPdf, ATagsTextsFindTheirFontsOnceAJob) {
  const auto back = qScopeGuard([] {
    printer::Canvas::setTextSlots(true);
    printer::PdfCanvas::setAlikeKept(true);
  });
  eachParts([](Sheet& sheet, printer::Printer& p) {
    for (const bool inSlots : {true, false}) {
      SCOPED_TRACE(inSlots);
      printer::Canvas::setTextSlots(inSlots);
      // Every text drawn, none put down from the tag before.
      printer::PdfCanvas::setAlikeKept(inSlots);
      ASSERT_TRUE(p.beginDoc());
      const long long before = printer::PdfCanvas::fontLookUps();
      sheet.draw();
      ASSERT_TRUE(p.endDoc());
      const long long lookUps = printer::PdfCanvas::fontLookUps() - before;
      if (inSlots)
        EXPECT_LT(lookUps, 3 * 12) << lookUps;
      else
        EXPECT_GT(lookUps, long(sheet.items.size()) * 5) << lookUps;
    }
  });
}

// A tag's frame, and the place its first text begins at, are written from
// the figures of its cell written before in the job: a sheet of 960 tags
// figures a page's twelve cells once on the first page and once in each
// part after it.
TEST_F(TagPdf, ATagsFrameAndFirstTextTakeTheFiguresOfItsCellWrittenBefore) {
  eachParts([](Sheet& sheet, printer::Printer& p) {
    ASSERT_TRUE(p.beginDoc());
    const long long frames = printer::PdfCanvas::framesFigured(), places = printer::PdfCanvas::placesFigured();
    sheet.draw();
    ASSERT_TRUE(p.endDoc());
    const std::pair<const char*, long long> figured[] = {{"frames", printer::PdfCanvas::framesFigured() - frames},
                                                         {"places", printer::PdfCanvas::placesFigured() - places}};
    for (const auto& [what, n] : figured) {
      EXPECT_GE(n, 12) << what;
      EXPECT_LE(n, 4 * 12) << what << " " << n;
    }
  });
}

// A tag's name is broken at blanks into its box: each character's glyph is
// taken in the walk that measures its word, not looked up again in a walk
// of its own as its line is written. Only the names drawn before the job's
// blank is a glyph of its own (the first tag's, in each part) take the
// second walk.
TEST_F(TagPdf, ATagsNameTakesItsGlyphsInTheWalkThatMeasuresIt) {
  eachParts([](Sheet& sheet, printer::Printer& p) {
    ASSERT_TRUE(p.beginDoc());
    const long long before = printer::PdfCanvas::paragraphGlyphsApart();
    const long long lines = printer::PdfCanvas::linesWrittenAtOnce();
    sheet.draw();
    ASSERT_TRUE(p.endDoc());
    const long long apart = printer::PdfCanvas::paragraphGlyphsApart() - before;
    // Each tag's name in lines of its own written at once, and its other texts.
    EXPECT_GE(printer::PdfCanvas::linesWrittenAtOnce() - lines, long(sheet.items.size()) * 6);
    EXPECT_LE(apart, 4 * 45) << apart;
  });
}

// A job written here keeps every call in case a later one moves it onto
// Qt's writer; those records are stored beside the file's own bytes on every
// tag, so each call is kept in one narrow record.
TEST_F(TagPdf, ASheetKeepsItsCallsForThePainterInFewBytesATag) {
  eachParts([](Sheet& sheet, printer::Printer& p) {
    sheet.last = false;
    ASSERT_TRUE(p.beginDoc());
    sheet.draw();
    ASSERT_TRUE(p.endDoc());
    const double perTag = double(printer::PdfCanvas::keptForPainter()) / double(sheet.items.size());
    // A tag of layout 10 is a frame and seven texts, six of one line: the
    // names' characters alone are some 90 bytes.
    EXPECT_GT(perTag, 90);
    EXPECT_LT(perTag, 900) << perTag;
  });
}

// Pages drawn in parts as the job's last keep nothing for the painter:
// nothing after them may move the job. Only the first page, drawn before
// the parts, is kept; its calls are a page's tags of the 80 there are. A
// job on one core draws its last pages in one part, and keeps as little.
TEST_F(TagPdf, TheLastPagesDrawnInPartsKeepNothingForThePainter) {
  const auto allParts = qScopeGuard([] { printer::PdfCanvas::setPageParts(0); });
  const auto items = tags(24 * 40);
  Sheet sheet(items);
  printer::Printer& p = printer::currentPrinter();
  for (const int parts : {3, 1}) {
    SCOPED_TRACE(parts);
    printer::PdfCanvas::setPageParts(parts);
    long long kept[2] = {};
    for (const bool last : {false, true}) {
      sheet.last = last;
      const long long inParts = printer::PdfCanvas::pagesDrawnInParts();
      ASSERT_TRUE(p.beginDoc());
      sheet.draw();
      if (last) {
        // Nothing more is drawn in the job.
        EXPECT_THROW(p.canvas(), std::logic_error);
        const int pages = p.pageNumber();
        p.newPage();
        EXPECT_EQ(p.pageNumber(), pages);
      }
      ASSERT_TRUE(p.endDoc());
      EXPECT_EQ(printer::PdfCanvas::pagesDrawnInParts() > inParts, parts > 1 || last);
      kept[last] = printer::PdfCanvas::keptForPainter();
    }
    EXPECT_GT(kept[0], 90 * 24 * 40);
    EXPECT_LT(kept[1], kept[0] / 20) << kept[1] << " of " << kept[0];
    // A later job that draws after its pages keeps them again.
    sheet.last = false;
    ASSERT_TRUE(p.beginDoc());
    sheet.draw();
    ASSERT_TRUE(p.endDoc());
    EXPECT_EQ(printer::PdfCanvas::keptForPainter(), kept[0]);
  }
}

// Where the file's object of a number begins.
qsizetype objectAt(const QByteArray& file, const QByteArray& number) {
  const qsizetype at = file.indexOf("\n" + number + " 0 obj\n");
  return at < 0 ? -1 : at + 1;
}

// The job's last pages drawn in parts go into its file as they are drawn,
// each part once the parts before it are there, the last but for its last
// page: by the time the sheet is drawn the file is written up to that
// page's content, and the job's end writes only that page and the rest.
TEST_F(TagPdf, TheLastPagesInPartsGoIntoTheFileAsTheyAreDrawn) {
  const auto allParts = qScopeGuard([] { printer::PdfCanvas::setPageParts(0); });
  printer::PdfCanvas::setPageParts(3);
  const auto items = tags(24 * 40);
  Sheet sheet(items);
  printer::Printer& p = printer::currentPrinter();
  for (int job = 0; job < 2; ++job) {  // the first gives the canvas its fonts
    SCOPED_TRACE(job);
    const long long before = printer::PdfCanvas::bytesWrittenAsDrawn();
    ASSERT_TRUE(p.beginDoc());
    sheet.draw();
    const QStringList files = QDir(dir.path()).entryList({QStringLiteral("job-*.pdf")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    const QString file = QDir(dir.path()).filePath(files.back());
    const qint64 drawn = QFileInfo(file).size();
    ASSERT_TRUE(p.endDoc());
    const qint64 whole = QFileInfo(file).size();
    EXPECT_EQ(printer::PdfCanvas::bytesWrittenAsDrawn() - before, drawn);
    // Two parts of three at least, the first page's and the file's start.
    EXPECT_GT(drawn, whole / 2) << drawn << " of " << whole;
    EXPECT_LT(drawn, whole);
    // The last page object names its content, written last of the pages.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QRegularExpression pageObject(QStringLiteral("/Type /Page /Parent [^>]*/Contents (\\d+) 0 R"));
    QString lastContent;
    for (auto it = pageObject.globalMatch(QString::fromLatin1(bytes)); it.hasNext();) lastContent = it.next().captured(1);
    ASSERT_FALSE(lastContent.isEmpty());
    EXPECT_EQ(drawn, objectAt(bytes, lastContent.toLatin1())) << drawn << " of " << whole;
  }
}

// A tag's texts (the goods' name, its code and figures, a caption with a
// date) are made in room each drawing thread keeps, and the canvas keeps
// the captions it writes again as copies of their characters, not shares
// of that room: drawn in one part or in several, a sheet's tags ask the C
// heap for a few blocks a page.
TEST_F(TagPdf, ATagsTextsAreMadeInRoomEachThreadKeeps) {
  eachParts([](Sheet& sheet, printer::Printer& p) {
    long blocks = 0;
    for (int job = 0; job < 2; ++job) {  // the first gives the canvas its fonts and room
      ASSERT_TRUE(p.beginDoc());
      blocks = test::heap::mallocsOf([&] { sheet.draw(); });
      ASSERT_TRUE(p.endDoc());
    }
    // A few a page are left (the parts' pages, their lines' room), none of
    // them a tag's own text (each took one or two, some three).
    EXPECT_LT(blocks, long(sheet.items.size()) / 3) << blocks;
  });
}

// A sheet of tags that a picture after them moves onto Qt's writer is
// played there again text for text: the captions every tag repeats, kept
// once a job for the painter, read on every tag as they do drawn line by
// line.
TEST_F(TagPdf, TagsMovedOntoQtsWriterAfterThemReadAsDrawn) {
  ScopedGlobals keep;
  globals().FlagUseFastOpt = true;
  const auto back = qScopeGuard([] { printer::PdfCanvas::setLinesAtOnce(true); });
  auto items = tags(30);
  for (size_t i = 0; i < items.size(); i += 5) items[i].RecL.setMaxSale(7.5);
  printer::Printer& p = printer::currentPrinter();
  TagDrawer d;
  d.CodePT = 10;
  d.PixPerInX = d.PixPerInY = static_cast<int>(p.ppiX());
  d.Firma = QStringLiteral("ООО Фирма");
  d.SetTagGrid();
  std::vector<int> idx(items.size());
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<int>(i);
  QStringList texts;
  for (const bool atOnce : {false, true}) {
    SCOPED_TRACE(atOnce);
    printer::PdfCanvas::setLinesAtOnce(atOnce);
    const long long moved = printer::PdfCanvas::movedToPainter(), before = printer::PdfCanvas::linesWrittenAgain();
    ASSERT_TRUE(p.beginDoc());
    print::RunTagCells(idx, d.CountX, d.CountY, {[&]() -> printer::Canvas& { return p.canvas(); }, [&] { p.newPage(); }},
                       [&](printer::Canvas& c, int i, int x, int y) { d.DrawTag(c, items[size_t(i)], x, y); });
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::black);
    p.canvas().drawImage(QRectF(100, 100, 80, 80), img);
    ASSERT_TRUE(p.endDoc());
    EXPECT_EQ(printer::PdfCanvas::movedToPainter(), moved + 1);
    if (atOnce) {
      EXPECT_GE(printer::PdfCanvas::linesWrittenAgain() - before, 2 * 20);
    }
    const QString file = printer::readPdfJournal(dir.path()).back()[QStringLiteral("file")].toString();
    texts << tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    EXPECT_EQ(texts.back().count(QStringLiteral("ООО Фирма")), 30);
    EXPECT_EQ(texts.back().count(QStringLiteral("Цена упак.")), 30);
  }
  EXPECT_EQ(texts[1].toStdString(), texts[0].toStdString());
}

// A long sheet of tags drawn at once goes in pieces taken by whichever part
// is free: a part held up holds up little, and most of the file is written
// while the rest is drawn; the file is the one a single part writes.
QByteArray fileBytes(const QString& f) {
  QFile file(f);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A run of pages long enough is cut into more pieces than parts, and short
// ones into one a part; either way the file is the one part's, as the job's
// last pages or with more to come, and as the last ones all of it but the
// last page goes into the file as they are drawn: at three parts, one piece
// a part left a third of the file for the job's end.
TEST_F(TagPdf, ALongSheetGoesInPiecesAndIntoTheFileAsDrawn) {
  const auto allParts = qScopeGuard([] { printer::PdfCanvas::setPageParts(0); });
  struct Case {
    int tags;
    bool morePieces;
    bool last;
  };
  for (const Case k : {Case{12 * 240, true, true}, Case{12 * 240, true, false}, Case{12 * 30, false, true}}) {
    SCOPED_TRACE(k.tags);
    SCOPED_TRACE(k.last);
    const auto items = tags(k.tags);
    printer::PdfCanvas::setPageParts(1);
    print(items, 10, false, true, true);  // the first gives the canvas its fonts
    const QByteArray one = fileBytes(print(items, 10, false, true, true));
    ASSERT_FALSE(one.isEmpty());
    printer::PdfCanvas::setPageParts(3);
    for (int job = 0; job < 2; ++job) {  // a later job on the kept pieces too
      SCOPED_TRACE(job);
      const long long pieces = printer::PdfCanvas::piecesDrawnInParts();
      const long long early = printer::PdfCanvas::bytesWrittenAsDrawn();
      const QString file = print(items, 10, false, true, k.last);
      const long long drawn = printer::PdfCanvas::piecesDrawnInParts() - pieces;
      EXPECT_TRUE(fileBytes(file) == one) << file.toStdString();
      if (!k.last) {
        EXPECT_GE(drawn, 6);
        EXPECT_EQ(printer::PdfCanvas::bytesWrittenAsDrawn(), early);
      } else if (k.morePieces) {
        EXPECT_GE(drawn, 6);
        EXPECT_GT(printer::PdfCanvas::bytesWrittenAsDrawn() - early, QFileInfo(file).size() * 3 / 4)
            << printer::PdfCanvas::bytesWrittenAsDrawn() - early << " of " << QFileInfo(file).size();
      } else {
        EXPECT_EQ(drawn, 3);
      }
    }
  }
}

// Each part draws its pieces on canvases made on its own thread and kept
// for it, job after job: a canvas another thread made or drew on last has
// its lines in that core, and every write into them waits for one to come
// across. Three parts and two in turn: with a canvas by piece, the third
// piece goes from the third part's thread to the first two's and back.
TEST_F(TagPdf, EachPartDrawsOnCanvasesOfItsOwnThread) {
  const auto tagsOf240Pages = tags(12 * 240);
  // Every part on its kept thread, none taken over by the caller.
  const sys::PartsKeepToTheirThreads onTheirThreads;
  QByteArray onePart;
  long long moved = 0, pieces = 0;
  for (const int parts : {1, 3, 2, 3, 2}) {
    SCOPED_TRACE(parts);
    printer::PdfCanvas::setPageParts(parts);
    const QByteArray bytes = fileBytes(print(tagsOf240Pages, 10, false, true, true));
    if (parts == 1) {
      onePart = bytes;
      moved = printer::PdfCanvas::piecesOnMovedCanvases();
      pieces = printer::PdfCanvas::piecesDrawnInParts();
    } else {
      EXPECT_TRUE(bytes == onePart);
    }
  }
  printer::PdfCanvas::setPageParts(0);
  ASSERT_FALSE(onePart.isEmpty());
  EXPECT_GE(printer::PdfCanvas::piecesDrawnInParts() - pieces, 4 * 6);
  EXPECT_EQ(printer::PdfCanvas::piecesOnMovedCanvases() - moved, 0);
}

// A part whose thread stops at its first tag (as one whose core another
// program takes) holds up its piece alone: the caller and the other part
// draw more than three quarters of the tags meanwhile, where with a third
// of the pages each part's own they could draw two thirds at most.
TEST_F(TagPdf, APartHeldUpHoldsUpItsPieceAlone) {
  const auto allParts = qScopeGuard([] { printer::PdfCanvas::setPageParts(0); });
  const auto items = tags(12 * 240);
  printer::PdfCanvas::setPageParts(1);
  const QByteArray one = fileBytes(print(items, 10, false, true, true));
  ASSERT_FALSE(one.isEmpty());
  printer::PdfCanvas::setPageParts(3);
  print(items, 10, false, true, true);  // the parts' canvases and threads made
  const std::thread::id caller = std::this_thread::get_id();
  std::mutex m;
  std::condition_variable cv;
  std::atomic<int> elsewhere{0};  // tags drawn but on the held thread
  std::thread::id held;
  bool heldOnce = false, released = false;
  const int enough = int(items.size()) * 3 / 4;
  const QString file = print(items, 10, false, true, true, [&](int) {
    std::unique_lock l(m);
    if (!heldOnce && std::this_thread::get_id() != caller) {
      heldOnce = true;
      held = std::this_thread::get_id();
      // The bound only ends a run that would otherwise wait for ever.
      released = cv.wait_for(l, std::chrono::seconds(20), [&] { return elsewhere.load() >= enough; });
      return;
    }
    if (std::this_thread::get_id() == held) return;
    if (++elsewhere >= enough) cv.notify_all();
  });
  EXPECT_TRUE(fileBytes(file) == one) << file.toStdString();
  if (heldOnce) {
    EXPECT_TRUE(released) << elsewhere.load() << " of " << items.size();
  }
}

// Pieces drawn with more of the job to come keep their calls: a picture
// after them moves the job onto Qt's writer, which plays every piece again
// in its order, page for page as one part's.
TEST_F(TagPdf, PiecesMovedOntoQtsWriterPlayInTheirOrder) {
  const auto allParts = qScopeGuard([] { printer::PdfCanvas::setPageParts(0); });
  const auto items = tags(12 * 170);  // four pieces of three parts
  QStringList texts;
  for (const int parts : {1, 3}) {
    SCOPED_TRACE(parts);
    printer::PdfCanvas::setPageParts(parts);
    const long long moved = printer::PdfCanvas::movedToPainter(), pieces = printer::PdfCanvas::piecesDrawnInParts();
    const QString file = print(items, 10, false, true, false, {}, true);
    ASSERT_FALSE(file.isEmpty());
    EXPECT_EQ(printer::PdfCanvas::movedToPainter(), moved + 1);
    EXPECT_EQ(printer::PdfCanvas::piecesDrawnInParts() - pieces, parts == 1 ? 0 : 4);
    texts << test::tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    EXPECT_EQ(texts.back().count(QStringLiteral("ООО Фирма")), int(items.size()));
  }
  // The pages' order shows in the goods' numbers read one after the next.
  EXPECT_EQ(texts[1].toStdString(), texts[0].toStdString());
}

}  // namespace
}  // namespace lmw
