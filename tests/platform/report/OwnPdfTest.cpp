// The PDF printer's own writer and its way onto Qt's PDF writer: a job that
// asks for what the writer cannot draw keeps every page and text drawn
// before and after, read back with poppler's tools.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QPainter>
#include <QRawFont>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "base/text/CodePage.h"
#include "platform/printer/Canvas.h"
#include "platform/printer/PdfCanvas.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/printer/Printer.h"
#include "platform/report/ReportTestUtil.h"

using namespace lmw;
using namespace lmw::printer;

namespace {

QString pageText(const QString& file, int page) {
  return test::runTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                                     QString::number(page), file, QStringLiteral("-")});
}

// The PDF printer writing into a folder of the test's own, and set back.
struct PdfFolder {
  QTemporaryDir dir;
  Printer& p = currentPrinter();
  PdfFolder() {
    p.setPdfFolder(dir.path());
    p.settings = JobSettings{};
    EXPECT_TRUE(p.setPrinterName(QStringLiteral("PDF")));
  }
  ~PdfFolder() { p.setPdfFolder(QString()); }
  // A job begun, its canvas on a regular font of 12 points.
  Canvas& begin() {
    EXPECT_TRUE(p.beginDoc());
    Canvas& c = p.canvas();
    Font f;
    f.size = 12;
    c.setFont(f);
    return c;
  }
  QString lastFile() const { return readPdfJournal(dir.path()).back()[QStringLiteral("file")].toString(); }
};

TEST(OwnPdf, WhatTheWriterCannotDrawMovesTheWholeJobOntoQtsWriter) {
  struct Case {
    const char* name;
    std::function<void(Canvas&)> ask;
    bool moves;
  };
  const std::vector<Case> cases = {
      {"nothing of the kind", [](Canvas&) {}, false},
      {"a picture",
       [](Canvas& c) {
         QImage img(8, 8, QImage::Format_RGB32);
         img.fill(Qt::black);
         c.drawImage(QRectF(100, 1500, 80, 80), img);
       },
       true},
      {"the painter", [](Canvas& c) { c.painter(); }, true},
      {"a character of a joined script", [](Canvas& c) { c.textOut(100, 1500, QStringLiteral("سلام")); }, true},
      {"a character the face lacks", [](Canvas& c) { c.textOut(100, 1500, QStringLiteral("☃")); }, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    PdfFolder out;
    Printer& p = out.p;
    const QTemporaryDir& dir = out.dir;
    const long long before = PdfCanvas::movedToPainter();
    ASSERT_TRUE(p.beginDoc());
    Canvas& c = p.canvas();
    Font f;
    f.size = 12;
    c.setFont(f);
    c.textOut(100, 100, QStringLiteral("Первая строка"));
    c.setPen(0, 3);
    c.rectangle(QRectF(100, 300, 1000, 400));
    c.fillRect(QRectF(100, 800, 200, 50), 0xff0000);
    p.setNextPage(Paper::a5(), Orientation::Landscape);
    p.newPage();
    f.bold = true;
    c.setFont(f);
    c.drawText(QRectF(100, 100, 3000, 400), QStringLiteral("Вторая страница"), kTextLeft);
    p.setNextPage(Paper::a5(), Orientation::Portrait);  // asked for before the move, taken after it
    k.ask(c);
    c.textOut(100, 600, QStringLiteral("После"));
    p.newPage();
    c.line(QPointF(100, 100), QPointF(1000, 100));
    c.textOut(100, 200, QStringLiteral("Третья"));
    ASSERT_TRUE(p.endDoc());
    EXPECT_EQ(PdfCanvas::movedToPainter(), before + (k.moves ? 1 : 0));

    const QString file = out.lastFile();
    const QString info = test::runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                                    QStringLiteral("3"), file});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\b")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page +1 size: +595 x 842 pts")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page +2 size: +595 x 420 pts")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page +3 size: +420 x 595 pts")))) << info.toStdString();
    EXPECT_TRUE(pageText(file, 1).contains(QStringLiteral("Первая строка")));
    const QString second = pageText(file, 2);
    EXPECT_TRUE(second.contains(QStringLiteral("Вторая страница"))) << second.toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral("После"))) << second.toStdString();
    EXPECT_TRUE(pageText(file, 3).contains(QStringLiteral("Третья")));
    // The frame keeps its pen on either writer: at the canvas's own 600 dpi
    // its top edge is three pixels of ink, not a hairline.
    QTemporaryDir shot;
    test::runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("600"), QStringLiteral("-f"), QStringLiteral("1"),
                                               QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-x"), QStringLiteral("500"),
                                               QStringLiteral("-y"), QStringLiteral("250"), QStringLiteral("-W"), QStringLiteral("200"),
                                               QStringLiteral("-H"), QStringLiteral("100"), QStringLiteral("-gray"), file,
                                               shot.filePath(QStringLiteral("p"))});
    const QImage page(shot.filePath(QStringLiteral("p-1.pgm")));
    ASSERT_FALSE(page.isNull());
    int inked = 0;
    for (int y = 30; y < 70; ++y) inked += qGray(page.pixel(100, y)) < 160 ? 1 : 0;  // x 600, y 280 to 320
    EXPECT_EQ(inked, 3);

    // The journal's line as the JSON writer writes it, each sheet in it.
    QFile j(QDir(dir.path()).filePath(QStringLiteral("journal.jsonl")));
    ASSERT_TRUE(j.open(QIODevice::ReadOnly));
    const QByteArray line = j.readAll().trimmed();
    EXPECT_EQ(line, QJsonDocument::fromJson(line).toJson(QJsonDocument::Compact));
    EXPECT_TRUE(line.contains(R"("sheets":[[2100,2970,"portrait"],[1480,2100,"landscape"],[1480,2100,"portrait"]])"))
        << line.toStdString();
  }
}

// The characters of the font whose glyph's bytes are a parenthesis, a
// backslash or a carriage return.
QString delimitingChars(const Font& f) {
  const QRawFont raw = QRawFont::fromFont(makeQFont(f, 600));
  QString special;
  auto delimits = [](unsigned b) { return b == '(' || b == ')' || b == '\\' || b == '\r'; };
  for (char16_t c = 0x21; c < 0x450; ++c) {
    if (c == 0x7f) c = 0x410;
    const QChar q(c);
    quint32 g = 0;
    int n = 1;
    if (raw.glyphIndexesForChars(&q, 1, &g, &n) && n == 1 && g && (delimits(g >> 8) || delimits(g & 0xff))) special += q;
  }
  return special;
}

// A glyph is two bytes in a text's string: those that are a parenthesis, a
// backslash or a carriage return are escaped, and the text still reads back.
TEST(OwnPdf, GlyphsWhoseBytesDelimitAStringReadBack) {
  Font f;
  f.size = 12;
  ASSERT_TRUE(QRawFont::fromFont(makeQFont(f, 600)).isValid());
  const QString special = delimitingChars(f);
  ASSERT_FALSE(special.isEmpty()) << "no character of the face has such a glyph";
  PdfFolder out;
  Printer& p = out.p;
  const long long before = PdfCanvas::movedToPainter();
  ASSERT_TRUE(p.beginDoc());
  Canvas& c = p.canvas();
  c.setFont(f);
  // Each between plain letters, so that a byte taken as the string's end
  // would cut or shift the letters after it.
  QString line = QStringLiteral("Н");
  for (const QChar q : special) line += q + QStringLiteral("Н");
  c.textOut(100, 100, line);
  ASSERT_TRUE(p.endDoc());
  EXPECT_EQ(PdfCanvas::movedToPainter(), before);
  EXPECT_EQ(pageText(out.lastFile(), 1).trimmed(), line) << special.toStdString();
}

// A caption drawn on every item has its glyphs looked up once a job, and a
// later job that draws the same text still embeds and maps them.
TEST(OwnPdf, ACaptionsGlyphsAreWrittenOnceAJobAndEveryJobHasThem) {
  const QString caption = QStringLiteral("Цена за упаковку %1").arg(12);  // a block of its own, as texts mostly are
  PdfFolder out;
  Printer& p = out.p;
  Font f;
  f.size = 12;
  for (int job = 0; job < 2; ++job) {
    SCOPED_TRACE(job);
    ASSERT_TRUE(p.beginDoc());
    Canvas& c = p.canvas();
    const long long before = PdfCanvas::linesWrittenAgain();
    for (int i = 0; i < 5; ++i) {
      c.setFont(f);
      c.drawText(QRectF(100, 100 + 300 * i, 4000, 300), caption, kTextLeft);
      c.textOut(100, 250 + 300 * i, QStringLiteral("Товар %1").arg(i));
    }
    // Counted as the job ends, not by a shared count written for each text
    // on the threads that draw.
    EXPECT_EQ(PdfCanvas::linesWrittenAgain() - before, 0);
    ASSERT_TRUE(p.endDoc());
    EXPECT_EQ(PdfCanvas::linesWrittenAgain() - before, 4);
    const QString file = out.lastFile();
    EXPECT_EQ(pageText(file, 1).count(caption), 5) << pageText(file, 1).toStdString();
    const QString fonts = test::runTool(QStringLiteral("pdffonts"), {file});
    EXPECT_TRUE(fonts.contains(QStringLiteral("CID TrueType"))) << fonts.toStdString();
  }
}

}  // namespace

// A face's subset and map are compressed again only when the glyphs a job
// drew differ from the last job's; the file is the same either way.
TEST(OwnPdf, TheSameGlyphsAsTheLastJobsAreNotCompressedAgain) {
  PdfFolder out;
  Printer& p = out.p;
  auto job = [&](const QString& text) {
    const long long before = PdfCanvas::streamsCompressed();
    Canvas& c = out.begin();
    c.textOut(100, 100, text);
    Font f = c.font();
    f.bold = true;
    c.setFont(f);
    c.textOut(100, 400, QStringLiteral("Итого"));
    EXPECT_TRUE(p.endDoc());
    QFile file(out.lastFile());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return std::pair{PdfCanvas::streamsCompressed() - before, file.readAll()};
  };
  const auto first = job(QStringLiteral("Цена 12"));
  EXPECT_EQ(first.first, 4);  // two faces: a subset and a map each
  const auto again = job(QStringLiteral("Цена 21"));
  EXPECT_EQ(again.first, 0);
  EXPECT_EQ(again.second.size(), first.second.size());
  const auto other = job(QStringLiteral("Цена 13"));
  EXPECT_EQ(other.first, 2);  // the regular face only
  EXPECT_TRUE(pageText(out.lastFile(), 1).contains(QStringLiteral("Цена 13")));
  // Back to the first glyphs: compressed again, the first job's file byte
  // for byte.
  const auto back = job(QStringLiteral("Цена 12"));
  EXPECT_EQ(back.first, 2);
  EXPECT_EQ(back.second, first.second);
}

// Pages drawn at once in parts: a part that meets what the writer cannot
// draw, and a call after the parts that does, each move the whole job onto
// Qt's writer with every page; a part that meets a size of a face the
// canvas has not drawn with before, or that starts from a pen another part
// left, draws the job one page after the next.
// Each file is read back for its pages and texts, and the one drawn here
// is byte for byte that of one part.
TEST(OwnPdf, PagesDrawnInPartsKeepEveryPageWhereTheJobMovesOntoQtsWriter) {
  struct Case {
    const char* name;
    int pageWithPicture;  // -1: none
    bool pictureAfter;    // after the pages, on the last one
    int pageWithNewSize;  // -1: none
    int pageLeavingPen;   // -1: none
    bool moves;
    bool inParts;
  };
  const std::vector<Case> cases = {
      {"nothing of the kind", -1, false, -1, -1, false, true},
      {"a picture on a page of a part", 3, false, -1, -1, true, false},
      {"a picture after the parts", -1, true, -1, -1, true, true},
      {"a size new to the canvas", -1, false, 4, -1, false, false},
      {"a pen left to the next part", -1, false, -1, 3, false, false},
  };
  constexpr int kPages = 6;
  auto drawnText = [](int p) { return QStringLiteral("Страница %1 из шести").arg(p + 1); };
  PdfFolder out;
  Printer& p = out.p;
  const auto allParts = qScopeGuard([] { PdfCanvas::setPageParts(0); });
  auto job = [&](const Case& k, int parts, bool last) {
    PdfCanvas::setPageParts(parts);
    EXPECT_TRUE(p.beginDoc());
    const auto pages = [&](int count, const std::function<void(Canvas&, int)>& drawPage) {
      if (last)
        p.drawLastPages(count, drawPage);
      else
        p.drawPages(count, drawPage);
    };
    pages(kPages, [&](Canvas& c, int page) {
      Font f;
      f.size = 12;
      c.setFont(f);
      c.rectangle(QRectF(100, 300, 1000, 400));  // with the pen the page before left
      c.setPen(0, 3);
      if (page == k.pageLeavingPen) c.setPen(0xff0000, 5);
      c.drawText(QRectF(100, 100, 3000, 200), drawnText(page), kTextLeft);
      if (page == k.pageWithNewSize) {
        f.size = 31;
        c.setFont(f);
        c.textOut(100, 900, QStringLiteral("Крупно"));
      }
      if (page == k.pageWithPicture) {
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::black);
        c.drawImage(QRectF(100, 1500, 80, 80), img);
      }
    });
    if (k.pictureAfter) {
      QImage img(8, 8, QImage::Format_RGB32);
      img.fill(Qt::black);
      p.canvas().drawImage(QRectF(100, 1500, 80, 80), img);
    }
    EXPECT_EQ(p.pageNumber(), kPages);
    EXPECT_TRUE(p.endDoc());
    PdfCanvas::setPageParts(0);
    return out.lastFile();
  };
  // As the job's last pages too, the parts' pages going into the file as
  // they are drawn: where a part fails the file is written anew.
  for (const bool last : {false, true})
    for (const Case& k : cases) {
      if (last && k.pictureAfter) continue;  // nothing is drawn after them
      SCOPED_TRACE(k.name);
      SCOPED_TRACE(last);
      const long long moved = PdfCanvas::movedToPainter(), inParts = PdfCanvas::pagesDrawnInParts();
      const QString file = job(k, 3, last);
      EXPECT_EQ(PdfCanvas::movedToPainter(), moved + (k.moves ? 1 : 0));
      EXPECT_EQ(PdfCanvas::pagesDrawnInParts(), inParts + (k.inParts ? kPages - 1 : 0));
      const QString info = test::runTool(QStringLiteral("pdfinfo"), {file});
      EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(kPages))))
          << info.toStdString();
      for (int page = 0; page < kPages; ++page)
        EXPECT_EQ(pageText(file, page + 1).simplified(),
                  page == k.pageWithNewSize ? drawnText(page) + QStringLiteral(" Крупно") : drawnText(page))
            << page;
      if (k.moves) continue;
      QFile drawn(file);
      ASSERT_TRUE(drawn.open(QIODevice::ReadOnly));
      const QByteArray bytes = drawn.readAll();
      QFile one(job(k, 1, false));
      ASSERT_TRUE(one.open(QIODevice::ReadOnly));
      EXPECT_TRUE(one.readAll() == bytes);
    }
}

// A long run of pages goes in more pieces than parts, the first of them
// and the last, one a part, half the others: the file's first piece is
// there to be written sooner, and the parts end within half a piece of
// each other. A run of a piece a part goes in equal ones.
TEST(OwnPdf, ALongRunsFirstAndLastPiecesAreHalfTheOthers) {
  struct Case {
    int pages;  // in parts: the job's first page is drawn before them
    int parts;
    std::vector<int> pieces;  // their pages, in their order
  };
  const std::vector<Case> cases = {
      {480, 3, {24, 48, 48, 48, 48, 48, 48, 48, 48, 24, 24, 24}},
      {480, 2, {22, 46, 46, 46, 45, 46, 46, 45, 46, 46, 23, 23}},
      {60, 3, {20, 20, 20}},
  };
  PdfFolder out;
  Printer& p = out.p;
  const auto allParts = qScopeGuard([] { PdfCanvas::setPageParts(0); });
  for (const Case& k : cases) {
    SCOPED_TRACE(k.pages);
    SCOPED_TRACE(k.parts);
    PdfCanvas::setPageParts(k.parts);
    std::mutex m;
    std::map<const Canvas*, std::vector<int>> byCanvas;  // each piece draws on a canvas of its own
    ASSERT_TRUE(p.beginDoc());
    const Canvas* const first = &p.canvas();
    const long long pieces = PdfCanvas::piecesDrawnInParts();
    p.drawLastPages(k.pages + 1, [&](Canvas& c, int page) {
      c.rectangle(QRectF(100, 100, 1000, 400));
      std::lock_guard l(m);
      if (&c != first) byCanvas[&c].push_back(page);
    });
    ASSERT_TRUE(p.endDoc());
    EXPECT_EQ(PdfCanvas::piecesDrawnInParts() - pieces, long(k.pieces.size()));
    std::vector<std::vector<int>> runs;
    for (auto& [c, pages] : byCanvas) runs.push_back(pages);
    std::sort(runs.begin(), runs.end());
    std::vector<int> sizes;
    int next = 1;
    for (const std::vector<int>& run : runs) {
      for (const int page : run) EXPECT_EQ(page, next++);  // a piece is a run of pages
      sizes.push_back(int(run.size()));
    }
    EXPECT_EQ(sizes, k.pieces);
  }
}

// Pages drawn in parts as the job's last keep no calls to play on Qt's
// writer: a call after them that needs it fails the job rather than write
// a file without those pages. So in one part, which is drawn in one only
// as the job's last pages.
TEST(OwnPdf, AJobMovedAfterItsLastPagesInPartsFails) {
  const auto allParts = qScopeGuard([] { PdfCanvas::setPageParts(0); });
  bool painted = false;
  PdfCanvas c(600, PdfCanvas::Painted{[&]() -> Canvas& {
                                        painted = true;
                                        throw std::logic_error("no painter here");
                                      },
                                      [](const Paper&, Orientation) {}});
  const auto drawPage = [](Canvas& cv, int page) {
    Font f;
    f.size = 12;
    cv.setFont(f);
    cv.drawText(QRectF(100, 100, 3000, 200), QStringLiteral("Страница %1").arg(page + 1), kTextLeft);
  };
  for (const auto& [parts, jobEnds] :
       std::initializer_list<std::pair<int, bool>>{{3, false}, {3, true}, {1, false}, {1, true}}) {
    SCOPED_TRACE(parts);
    SCOPED_TRACE(jobEnds);
    PdfCanvas::setPageParts(parts);
    c.begin(Paper::a4(), Orientation::Portrait);
    drawPage(c, 0);
    const bool inParts = c.drawPagesInParts(1, 6, drawPage, Paper::a4(), Orientation::Portrait, jobEnds);
    ASSERT_EQ(inParts, parts > 1 || jobEnds);
    if (!inParts)
      for (int page = 1; page < 6; ++page) {
        c.newPage(Paper::a4(), Orientation::Portrait);
        drawPage(c, page);
      }
    QBuffer file;
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    if (!jobEnds) {
      EXPECT_TRUE(c.writeDocument(QStringLiteral("Шесть"), file));
      continue;
    }
    const long long moved = PdfCanvas::movedToPainter();
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::black);
    c.drawImage(QRectF(100, 1500, 80, 80), img);
    EXPECT_FALSE(c.direct());
    EXPECT_FALSE(painted);
    EXPECT_EQ(PdfCanvas::movedToPainter(), moved);
    EXPECT_FALSE(c.writeDocument(QStringLiteral("Шесть"), file));
  }
}

// A one-line text whose glyphs the job has drawn is written at once, and
// the file is byte for byte the one laying each text out and drawing it
// line by line makes: texts of every alignment, clipped and not, ruled,
// broken at blanks or kept on one line, empty, over glyphs whose bytes are
// escaped, the same text again and the same characters in a new text, on
// two pages, in two jobs. A job that moves onto Qt's writer after such
// texts still prints each of them.
TEST(OwnPdf, OneLineTextsWrittenAtOnceMakeTheFileOfTheLineByLineWay) {
  Font plain;
  plain.size = 10;
  const QString special = delimitingChars(plain);
  ASSERT_FALSE(special.isEmpty());
  auto draw = [&](Canvas& c, Printer& p, bool picture) {
    Font bold = plain, red = plain, under = plain;
    bold.bold = true;
    bold.size = 14;
    red.color = 0xff0000;
    under.underline = true;
    for (int i = 0; i < 6; ++i) {
      if (i == 3) p.newPage();
      const double y = 100 + 450.0 * (i % 3);
      c.setFont(plain);
      c.drawText(QRectF(100, y, 2000, 120), QStringLiteral("Цена за упаковку"), kTextLeft);
      c.drawText(QRectF(100, y, 2000, 120), QStringLiteral("Дата %1").arg(QStringLiteral("02.01.27")), kTextRight);
      c.drawText(QRectF(100, y + 60, 2000, 120), QStringLiteral("Знаки ") + special, kTextLeft);
      c.setFont(bold);
      c.drawText(QRectF(100, y + 120, 2000, 200), QStringLiteral("Код %1").arg(1000 + i), kTextCenter | kTextVCenter);
      c.drawText(QRectF(100, y + 120, 300, 60), QStringLiteral("Слишком длинный текст %1").arg(i), kTextLeft);
      c.drawText(QRectF(100, y + 200, 300, 60), QStringLiteral("Без обрезки %1").arg(i), kTextLeft | kTextNoClip);
      c.setFont(red);
      c.drawText(QRectF(2200, y, 800, 300), QStringLiteral("%1.50 руб.").arg(i * 7), kTextRight | kTextBottom);
      c.drawText(QRectF(2200, y, 800, 300), QString(), kTextLeft);
      c.setFont(under);
      c.drawText(QRectF(3100, y, 800, 300), QStringLiteral("Под чертой %1").arg(i), kTextLeft);
      c.setFont(plain);
      c.drawText(QRectF(3100, y + 150, 300, 300), QStringLiteral("Слово за словом %1").arg(i), kTextLeft | kTextWordBreak);
      c.drawText(QRectF(3500, y + 150, 400, 300), QStringLiteral("  С краю   пробелы %1  ").arg(i),
                 kTextCenter | kTextWordBreak | kTextNoClip);
      c.drawText(QRectF(3500, y + 150, 400, 300), QStringLiteral("   "), kTextWordBreak);
      c.drawText(QRectF(3500, y + 250, 100, 300), QStringLiteral("Длинноеслово %1 и ещё").arg(i),
                 kTextRight | kTextWordBreak | kTextNoClip);
      c.drawText(QRectF(3500, y + 350, 2000, 100), QStringLiteral("Коротко %1").arg(i), kTextCenter | kTextWordBreak);
      {
        // Wide enough for the words a blank apart, not for their six blanks.
        const QFontMetricsF fm(makeQFont(plain, c.ppiY()));
        const double wide = fm.horizontalAdvance(QStringLiteral("Ааа Ббб")) + 2 * fm.horizontalAdvance(QLatin1Char(' '));
        c.drawText(QRectF(100, y + 400, wide, 200), QStringLiteral("Ааа      Ббб"), kTextWordBreak | kTextNoClip);
      }
      c.drawText(QRectF(3100, y + 250, 3000, 100), QStringLiteral("Одной строкой %1").arg(i),
                 kTextWordBreak | kTextSingleLine);
      c.drawText(QRectF(100, y + 330, 2000, 200), QStringLiteral("Две\nстроки"), kTextLeft);
      c.textOut(2200, y + 330, QStringLiteral("Снаружи %1").arg(i));
      c.rectangle(QRectF(90, y - 10, 4000, 440));
      // Texts begun apart (a frame ends the text before each): at places
      // fractional, negative and far, and more of them than are kept as
      // written lately, each again on the next round.
      for (int k = 0; k < 70; ++k) {
        const QPointF at = k == 0 ? QPointF(-37.375, -12.005)
                           : k == 1 ? QPointF(1.5e6 + 0.125, 2.5e7 - 0.005)
                                    : QPointF(50 + k * 3.37, 100 + (i % 2) * 0.5 + k * 1.015);
        c.rectangle(QRectF(0, 0, 10, 10));
        c.drawText(QRectF(at, QSizeF(300, 120)), QStringLiteral("Место"), kTextLeft | kTextNoClip);
      }
      if (picture && i == 4) {
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::black);
        c.drawImage(QRectF(100, 2000, 80, 80), img);
      }
    }
  };
  PdfFolder out;
  const auto back = qScopeGuard([] { PdfCanvas::setLinesAtOnce(true); });
  // Two jobs of each kind, each way: the files' bytes.
  auto jobs = [&](bool atOnce, bool picture) {
    PdfCanvas::setLinesAtOnce(atOnce);
    std::vector<QString> files;
    for (int job = 0; job < 2; ++job) {
      draw(out.begin(), out.p, picture);
      EXPECT_TRUE(out.p.endDoc());
      files.push_back(out.lastFile());
    }
    return files;
  };
  auto bytes = [](const QString& f) {
    QFile file(f);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  for (const bool picture : {false, true}) {
    SCOPED_TRACE(picture);
    const long long moved = PdfCanvas::movedToPainter(), before = PdfCanvas::linesWrittenAtOnce();
    const std::vector<QString> byLines = jobs(false, picture);
    EXPECT_EQ(PdfCanvas::linesWrittenAtOnce(), before);
    const std::vector<QString> atOnce = jobs(true, picture);
    // In each job at least the caption and the date of every round after
    // the first (whose glyphs are looked up) and before the picture.
    EXPECT_GE(PdfCanvas::linesWrittenAtOnce() - before, 2 * 2 * (picture ? 4 : 5));
    EXPECT_EQ(PdfCanvas::movedToPainter(), moved + (picture ? 4 : 0));
    for (size_t k = 0; k < 2; ++k) {
      SCOPED_TRACE(k);
      const QByteArray a = bytes(atOnce[k]);
      ASSERT_FALSE(a.isEmpty());
      if (!picture) {
        EXPECT_TRUE(a == bytes(byLines[k]));
        continue;
      }
      // Qt's writer stamps its files: their texts, page by page.
      for (int page = 1; page <= 2; ++page) {
        const QString text = pageText(atOnce[k], page);
        EXPECT_EQ(text, pageText(byLines[k], page)) << page;
        EXPECT_TRUE(text.contains(QStringLiteral("Код %1").arg(1000 + 3 * (page - 1)))) << text.toStdString();
      }
    }
  }
}

// Paragraphs broken at blanks and written at once are broken where the
// layout breaks them, byte for byte: random names over every byte of the
// Windows page (Ё and ё, the no-break space among them), words longer than
// their line, runs of blanks, empty names, in boxes narrow and wide, by
// drawText and in text slots. A job with a character the face lacks moves
// onto Qt's writer either way.
TEST(OwnPdf, ParagraphsWrittenAtOnceMakeTheFileOfTheLineByLineWay) {
  // Delete, U+0098 and the soft hyphen are drawn by Qt's writer: they come
  // in the last job only. Latin letters are shaped whole, not written at
  // once: they are in some names.
  QString pool, latin, lack;
  for (int b = 0x21; b <= 0xff; ++b) {
    const char c = char(b);
    const bool letter = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
    (b == 0x7f || b == 0x98 || b == 0xad ? lack : letter ? latin : pool) += cp::fromCp1251(&c, 1);
  }
  auto paragraph = [&](std::mt19937& rng, bool lacking) {
    QString t;
    const bool withLatin = rng() % 4 == 0;
    const int words = int(rng() % 12);
    if (rng() % 6 == 0) t += QString(int(rng() % 3) + 1, QLatin1Char(' '));
    for (int w = 0; w < words; ++w) {
      if (w > 0) t += QString(rng() % 5 == 0 ? int(rng() % 4) + 2 : 1, QLatin1Char(' '));
      const int len = rng() % 7 == 0 ? int(rng() % 30) + 9 : int(rng() % 9) + 1;
      for (int k = 0; k < len; ++k) {
        const QString& from = withLatin && rng() % 3 == 0 ? latin : pool;
        t += from[qsizetype(rng() % uint32_t(from.size()))];
      }
    }
    if (rng() % 6 == 0) t += QString(int(rng() % 3) + 1, QLatin1Char(' '));
    if (lacking && rng() % 8 == 0)
      t.insert(qsizetype(rng() % uint32_t(t.size() + 1)), lack[qsizetype(rng() % uint32_t(lack.size()))]);
    return t;
  };
  const int aligns[] = {kTextLeft, kTextCenter, kTextRight, kTextLeft | kTextNoClip, kTextCenter | kTextNoClip,
                        kTextRight | kTextVCenter | kTextNoClip};
  auto draw = [&](Canvas& c, Printer& p, uint32_t seed, bool lacking) {
    std::mt19937 rng(seed);
    Font f;
    for (int i = 0; i < 240; ++i) {
      if (i == 120) p.newPage();
      const QString t = paragraph(rng, lacking);
      const double size = 6 + rng() % 18;
      const bool bold = rng() % 2;
      const QRectF r(100 + rng() % 2000, 100 + 27 * (i % 120), 60 + rng() % 2200, 100 + rng() % 1500);
      const int flags = aligns[rng() % std::size(aligns)] | kTextWordBreak;
      // Twice: the second time its glyphs are the job's already.
      for (const double dx : {0, 40}) {
        if (i % 3 == 0) {
          c.drawSlotText(int(rng() % 4), size, bold, false, false, r.translated(dx, 0), t, flags);
        } else {
          f.size = size;
          f.bold = bold;
          c.setFont(f);
          c.drawText(r.translated(dx, 0), t, flags);
        }
      }
    }
  };
  PdfFolder out;
  const auto back = qScopeGuard([] { PdfCanvas::setLinesAtOnce(true); });
  auto job = [&](bool atOnce, uint32_t seed, bool lacking) {
    PdfCanvas::setLinesAtOnce(atOnce);
    draw(out.begin(), out.p, seed, lacking);
    EXPECT_TRUE(out.p.endDoc());
    QFile file(out.lastFile());
    return std::make_pair(out.lastFile(), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
  };
  for (const uint32_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    const long long moved = PdfCanvas::movedToPainter(), before = PdfCanvas::linesWrittenAtOnce();
    const QByteArray byLines = job(false, seed, false).second;
    const QByteArray atOnce = job(true, seed, false).second;
    ASSERT_FALSE(byLines.isEmpty());
    EXPECT_TRUE(atOnce == byLines);
    EXPECT_EQ(PdfCanvas::movedToPainter(), moved);
    // Many of the second times (a box too low or a name of Latin letters
    // takes the layout's way).
    EXPECT_GE(PdfCanvas::linesWrittenAtOnce() - before, 60);
  }
  const long long moved = PdfCanvas::movedToPainter();
  const auto [byLinesFile, byLines] = job(false, 5, true);
  const auto [atOnceFile, atOnce] = job(true, 5, true);
  EXPECT_EQ(PdfCanvas::movedToPainter(), moved + 2);
  for (int page = 1; page <= 2; ++page) EXPECT_EQ(pageText(atOnceFile, page), pageText(byLinesFile, page)) << page;
}

// Paragraphs about the lengths at which their characters are asked eight
// at a time (under eight, eight, nine, sixteen, seventeen), with a no-break
// space or a letter the job has not drawn yet at either end of a word, and
// blanks at the ends: the file of the line-by-line way, the first time and
// once their glyphs are the job's.
TEST(OwnPdf, ParagraphsAboutEightCharactersMakeTheFileOfTheLineByLineWay) {
  std::vector<QString> texts;
  char16_t fresh = u'А';  // each text's own letter, new to the job
  for (const int len : {1, 2, 5, 7, 8, 9, 15, 16, 17, 24}) {
    QString base;
    for (int i = 0; i < len; ++i) base += i % 4 == 3 ? QChar(u' ') : QChar(char16_t(u'а' + i % 3));
    texts.push_back(base);
    texts.push_back(QString(base).replace(0, 1, QChar(u'\u00a0')));
    texts.push_back(QString(base).replace(len - 1, 1, QChar(u'\u00a0')));
    texts.push_back(QString(base).replace(0, 1, QChar(fresh++)));
    texts.push_back(QString(base).replace(len - 1, 1, QChar(fresh++)));
    texts.push_back(QStringLiteral("  ") + base);
    texts.push_back(base + QStringLiteral("   "));
  }
  auto draw = [&](Canvas& c) {
    // The blank and the first letters are the job's before the table's texts.
    c.drawSlotText(0, 12, false, false, false, QRectF(100, 50, 2000, 100), QStringLiteral("а б в"), kTextWordBreak);
    for (size_t i = 0; i < texts.size(); ++i) {
      for (const double width : {2000.0, 90.0}) {
        const QRectF r(100 + 40 * double(i % 40), 200 + 120 * double(i / 40), width, 400);
        // Twice: the second time its glyphs are the job's already.
        for (const double dx : {0, 20})
          c.drawSlotText(1, 12, false, false, false, r.translated(dx, 0), texts[i], kTextWordBreak | kTextNoClip);
      }
    }
  };
  PdfFolder out;
  const auto back = qScopeGuard([] { PdfCanvas::setLinesAtOnce(true); });
  auto job = [&](bool atOnce) {
    PdfCanvas::setLinesAtOnce(atOnce);
    draw(out.begin());
    EXPECT_TRUE(out.p.endDoc());
    QFile file(out.lastFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  const long long before = PdfCanvas::linesWrittenAtOnce();
  const QByteArray byLines = job(false);
  const QByteArray atOnce = job(true);
  ASSERT_FALSE(byLines.isEmpty());
  EXPECT_TRUE(atOnce == byLines);
  // The texts without a no-break space, the second time, at least.
  EXPECT_GE(PdfCanvas::linesWrittenAtOnce() - before, 10 * 5 * 2);
}

// A job that sizes its texts freely makes more fonts than a canvas keeps:
// each text is still written in its own size, the second time round too,
// when the fonts made again may stand where the ones let go stood.
TEST(OwnPdf, TextsOfManySizesAreEachWrittenInTheirOwnSize) {
  PdfFolder out;
  Canvas& c = out.begin();
  std::vector<int> expected;
  for (int round = 0; round < 2; ++round)
    for (int size = 6; size < 86; ++size) {
      Font f = c.font();
      f.size = size;
      c.setFont(f);
      c.drawText(QRectF(100, 100 + 20 * size, 4000, 2000), QStringLiteral("Ш"), kTextLeft | kTextNoClip);
      expected.push_back(std::max(1, int(std::lround(size * 600 / 72.0))));
    }
  ASSERT_TRUE(out.p.endDoc());
  QFile file(out.lastFile());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The page's content is not compressed: each text's font and pixel size
  // stand before it.
  const QString content = QString::fromLatin1(file.readAll());
  std::vector<int> written;
  const QRegularExpression tf(QStringLiteral("/F\\d+ (\\d+) Tf \\("));
  for (auto it = tf.globalMatch(content); it.hasNext();) written.push_back(it.next().captured(1).toInt());
  EXPECT_EQ(written, expected);
}

// A later job of the kept canvas that moves onto Qt's writer draws each
// text again in its own font, whatever fonts the job before had and in
// what order.
TEST(OwnPdf, ALaterJobMovedOntoQtsWriterDrawsEachTextInItsOwnFont) {
  PdfFolder out;
  auto job = [&](const std::vector<std::pair<double, QString>>& texts, bool move) {
    Canvas& c = out.begin();
    int y = 100;
    for (const auto& [size, text] : texts) {
      Font f = c.font();
      f.size = size;
      c.setFont(f);
      c.drawText(QRectF(100, y, 4000, 600), text, kTextLeft);
      y += 700;
    }
    if (move) c.painter();
    EXPECT_TRUE(out.p.endDoc());
  };
  job({{10, QStringLiteral("Первое")}, {30, QStringLiteral("Второе")}}, false);
  const long long moved = PdfCanvas::movedToPainter();
  // A font new to this job first, then the first job's two the other way round.
  job({{20, QStringLiteral("Средний")}, {30, QStringLiteral("Большой")}, {10, QStringLiteral("Малый")}}, true);
  EXPECT_EQ(PdfCanvas::movedToPainter(), moved + 1);
  // Each word's height as poppler finds it: the large one three times the small.
  const QString words = test::runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), out.lastFile(), QStringLiteral("-")});
  auto height = [&](const QString& word) {
    const QRegularExpression re(QStringLiteral("yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">") + word + QStringLiteral("<"));
    const QRegularExpressionMatch m = re.match(words);
    return m.hasMatch() ? m.captured(2).toDouble() - m.captured(1).toDouble() : 0.0;
  };
  const double large = height(QStringLiteral("Большой")), small = height(QStringLiteral("Малый"));
  ASSERT_GT(small, 0) << words.toStdString();
  EXPECT_NEAR(large / small, 3.0, 0.3) << words.toStdString();
}

// A text drawn here keeps its characters for the painter, not the caller's
// string: a job of thousands of texts counts no reference to each.
TEST(OwnPdf, AJobHoldsNoReferenceToTheTextsDrawn) {
  PdfFolder out;
  Canvas& c = out.begin();
  const QString text = QStringLiteral("Код %1").arg(7);  // a block of its own
  c.textOut(100, 100, text);
  EXPECT_TRUE(text.isDetached());
  ASSERT_TRUE(out.p.endDoc());
  EXPECT_TRUE(pageText(out.lastFile(), 1).contains(text));
}

// A job's file is left to the system's own write-back, as any new file: an
// opening that empties it, though it is empty, makes a file system such as
// ext4 place its blocks and send its pages when it is closed, as for a file
// replaced by rewriting. Seen where the file system tells of blocks
// not placed yet and places them for a file so emptied, written and
// closed, else skipped.
TEST(OwnPdf, AJobsFileIsLeftToWriteBackWhenItCloses) {
  PdfFolder out;
  // Whether the file at path has every byte in blocks still to be placed;
  // nullopt where the file system does not say.
  auto unplaced = [](const QString& path) -> std::optional<bool> {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    alignas(fiemap) char room[sizeof(fiemap) + 64 * sizeof(fiemap_extent)] = {};
    auto* fm = reinterpret_cast<fiemap*>(room);
    fm->fm_length = FIEMAP_MAX_OFFSET;
    fm->fm_extent_count = 64;
    const int r = ::ioctl(fd, FS_IOC_FIEMAP, fm);
    ::close(fd);
    if (r != 0 || fm->fm_mapped_extents == 0) return std::nullopt;
    for (unsigned i = 0; i < fm->fm_mapped_extents; ++i)
      if (!(fm->fm_extents[i].fe_flags & FIEMAP_EXTENT_DELALLOC)) return false;
    return true;
  };
  const auto allParts = qScopeGuard([] { PdfCanvas::setPageParts(0); });
  const auto drawPage = [](Canvas& c, int page) {
    Font f;
    f.size = 12;
    c.setFont(f);
    for (int line = 0; line < 40; ++line)
      c.drawText(QRectF(100, 100 + 120 * line, 4000, 110), QStringLiteral("Страница %1, строка %2").arg(page).arg(line),
                 kTextLeft);
  };
  // The job's last pages in parts, going into the file as drawn; pages one
  // by one, the file written at the end; a job Qt's writer writes.
  enum Way { LastInParts, OneByOne, OnQtsWriter };
  for (const Way way : {LastInParts, OneByOne, OnQtsWriter}) {
    SCOPED_TRACE(int(way));
    PdfCanvas::setPageParts(3);
    const long long moved = PdfCanvas::movedToPainter();
    ASSERT_TRUE(out.p.beginDoc());
    if (way == LastInParts)
      out.p.drawLastPages(60, drawPage);
    else
      for (int page = 0; page < 60; ++page) {
        if (page > 0) out.p.newPage();
        drawPage(out.p.canvas(), page);
      }
    if (way == OnQtsWriter) {
      QImage img(8, 8, QImage::Format_RGB32);
      img.fill(Qt::black);
      out.p.canvas().drawImage(QRectF(100, 1500, 80, 80), img);
    }
    ASSERT_TRUE(out.p.endDoc());
    EXPECT_EQ(PdfCanvas::movedToPainter(), moved + (way == OnQtsWriter ? 1 : 0));
    EXPECT_TRUE(test::runTool(QStringLiteral("pdfinfo"), {out.lastFile()}).contains(QStringLiteral("Pages:")));
    const QString job = out.lastFile();
    // Made empty, then opened emptying it, as the job's file was before.
    QFile control(out.dir.filePath(QStringLiteral("control.bin")));
    ASSERT_TRUE(control.open(QIODevice::WriteOnly | QIODevice::NewOnly));
    control.close();
    ASSERT_TRUE(control.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(control.write(QByteArray(int(QFileInfo(job).size()), 'x')), QFileInfo(job).size());
    control.close();
    const std::optional<bool> told = unplaced(control.fileName());
    if (!told || *told) GTEST_SKIP() << "the file system does not tell";
    EXPECT_EQ(unplaced(job), std::optional<bool>(true));
    EXPECT_TRUE(QFile::remove(control.fileName()));
  }
}
