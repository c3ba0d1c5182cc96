// The printer layer: where text lands on a canvas, the fixed-pitch fonts,
// the PDF printer's files and journal, and the current printer around a job
// sent to a named printer.
#include <gtest/gtest.h>

#include <cstdio>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>
#include <QDir>
#include <QFileInfo>

#include "platform/printer/Canvas.h"
#include "platform/printer/PageSet.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/printer/Printer.h"
#include "platform/printer/RecordingCanvas.h"
#include "platform/report/ReportTestUtil.h"

using namespace lmw;
using namespace lmw::printer;

namespace {

// The ink of an image: the box of its non-white pixels.
QRect inkBox(const QImage& img) {
  int l = img.width(), t = img.height(), r = -1, b = -1;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qGray(img.pixel(x, y)) < 128) {
        l = std::min(l, x);
        r = std::max(r, x);
        t = std::min(t, y);
        b = std::max(b, y);
      }
  return r < 0 ? QRect() : QRect(QPoint(l, t), QPoint(r, b));
}

// A backend of one recording printer.
class OneBackend : public Backend {
 public:
  explicit OneBackend(std::shared_ptr<RecordingPort> p) : port(std::move(p)) {}
  std::vector<std::shared_ptr<PrinterPort>> printers() override { return {port}; }
  std::shared_ptr<RecordingPort> port;
};

}  // namespace

TEST(PrinterCanvas, TextOutPutsTheTextsTopLeftCornerAtThePoint) {
  RecordingCanvas rec(96, 96);
  rec.setFont(Font{QStringLiteral("Arial"), 12});
  rec.textOut(40, 25, QStringLiteral("Щука"));
  ASSERT_EQ(rec.calls().size(), 1u);
  EXPECT_EQ(rec.calls()[0].rect.topLeft(), QPointF(40, 25));
  EXPECT_GT(rec.calls()[0].rect.width(), 10);

  // On a real painter the ink starts just below and right of the point, not
  // above it (the point is no baseline).
  QImage img(300, 120, QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    QPainter p(&img);
    PainterCanvas c(p, 96, 96);
    c.setFont(Font{QStringLiteral("Arial"), 24});
    c.textOut(40, 25, QStringLiteral("Ш"));
  }
  const QRect ink = inkBox(img);
  ASSERT_FALSE(ink.isNull());
  EXPECT_GE(ink.top(), 25);
  EXPECT_LE(ink.top(), 25 + 12);
  EXPECT_GE(ink.left(), 40);
  EXPECT_LE(ink.left(), 40 + 6);
}

TEST(PrinterCanvas, DrawTextPlacesByTheFlags) {
  RecordingCanvas rec(96, 96);
  rec.setFont(Font{QStringLiteral("Arial"), 10});
  const QRectF r(100, 100, 200, 100);
  const QString t = QStringLiteral("Итог");
  const double w = rec.textWidth(t), h = rec.textHeight(t);
  struct Case {
    int flags;
    double x, y;
  } cases[] = {
      {kTextLeft, 100, 100},
      {kTextCenter, 100 + (200 - w) / 2, 100},
      {kTextRight, 300 - w, 100},
      {kTextVCenter, 100, 100 + (100 - h) / 2},
      {kTextBottom, 100, 200 - h},
      {kTextCenter | kTextVCenter, 100 + (200 - w) / 2, 100 + (100 - h) / 2},
      {kTextRight | kTextBottom, 300 - w, 200 - h},
  };
  for (const Case& c : cases) {
    rec.clear();
    rec.drawText(r, t, c.flags);
    ASSERT_EQ(rec.calls().size(), 1u);
    ASSERT_EQ(rec.calls()[0].lines.size(), 1u) << c.flags;
    EXPECT_NEAR(rec.calls()[0].lines[0].pos.x(), c.x, 0.01) << "flags " << c.flags;
    EXPECT_NEAR(rec.calls()[0].lines[0].pos.y(), c.y, 0.01) << "flags " << c.flags;
  }
}

TEST(PrinterCanvas, WordBreakKeepsLinesInsideTheRectangleAndLosesNoWord) {
  RecordingCanvas rec(96, 96);
  rec.setFont(Font{QStringLiteral("Arial"), 10});
  const QString text = QStringLiteral("Оборотно-сальдовая ведомость по группам клиентов за период с 01.01 по 31.01");
  const QRectF r(0, 0, 160, 200);
  rec.drawText(r, text, kTextWordBreak | kTextRight);
  const auto& lines = rec.calls()[0].lines;
  ASSERT_GT(lines.size(), 2u);
  QStringList words;
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_LE(lines[i].width, 160 + 0.01) << lines[i].text.toStdString();
    EXPECT_NEAR(lines[i].pos.x() + lines[i].width, 160, 0.01);  // right-aligned
    if (i) {
      EXPECT_NEAR(lines[i].pos.y() - lines[i - 1].pos.y(), rec.textHeight(QString()), 0.01);
    }
    words << lines[i].text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  }
  EXPECT_EQ(words.join(QLatin1Char(' ')), text);
  // A word wider than the rectangle stays whole on a line of its own.
  rec.clear();
  rec.drawText(QRectF(0, 0, 40, 200), QStringLiteral("а Оборотно-сальдовая б"), kTextWordBreak);
  ASSERT_EQ(rec.calls()[0].lines.size(), 3u);
  EXPECT_EQ(rec.calls()[0].lines[1].text, QStringLiteral("Оборотно-сальдовая"));
  // Without the flag the text stays one line.
  rec.clear();
  rec.drawText(r, text, kTextLeft);
  EXPECT_EQ(rec.calls()[0].lines.size(), 1u);
}

TEST(PrinterCanvas, FixedPitchLayoutsGetAMonospaceFontOfTheMachine) {
  for (const QString& name : {QStringLiteral("Courier New"), QStringLiteral("Fixedsys"), QStringLiteral("Lucida Console")}) {
    const QString fam = resolveFamily(name, false);
    EXPECT_TRUE(fam == QLatin1String("Liberation Mono") || fam == QLatin1String("DejaVu Sans Mono")) << fam.toStdString();
    const QFont f = makeQFont(Font{name, 10}, 96);
    EXPECT_EQ(QFontInfo(f).family(), fam);
    const QFontMetricsF fm(f);
    EXPECT_DOUBLE_EQ(fm.horizontalAdvance(QStringLiteral("iiiiii")), fm.horizontalAdvance(QStringLiteral("ШШШШШШ")));
  }
  EXPECT_EQ(resolveFamily(QStringLiteral("Arial"), false), QStringLiteral("Arial"));
  EXPECT_NE(resolveFamily(QStringLiteral("Arial"), true), QStringLiteral("Arial"));
}

namespace {

// Word breaking as a line is tried whole: each longer trial line measured
// again, each line's width measured on its own.
std::vector<TextLine> wrappedByTrials(const QFontMetricsF& fm, const QString& para, double width) {
  QStringList lines;
  QString cur;
  for (qsizetype i = 0; i < para.size();) {
    qsizetype j = i;
    while (j < para.size() && para[j] != QLatin1Char(' ')) ++j;
    while (j < para.size() && para[j] == QLatin1Char(' ')) ++j;
    const QString word = para.mid(i, j - i);
    if (!cur.isEmpty() && fm.horizontalAdvance((cur + word).trimmed()) > width) {
      lines << cur.trimmed();
      cur = word;
    } else {
      cur += word;
    }
    i = j;
  }
  lines << (cur.endsWith(QLatin1Char(' ')) ? cur.trimmed() : cur);
  std::vector<TextLine> out;
  for (const QString& l : lines) out.push_back(TextLine{QPointF(), l, fm.horizontalAdvance(l)});
  return out;
}

// Fonts of the layouts: plain, bold, italic and fixed-pitch.
std::vector<Font> layoutFonts() {
  Font bold{QStringLiteral("Arial"), 15};
  bold.bold = true;
  Font italic{QStringLiteral("Times New Roman"), 11};
  italic.italic = true;
  return {Font{QStringLiteral("Arial"), 8}, bold, italic, Font{QStringLiteral("Courier New"), 10}};
}

}  // namespace

// Word breaking adds up the widths of words and blanks: it breaks where
// trying each longer line whole would, and gives the widths that measuring
// each line whole gives, to the last bit.
TEST(PrinterCanvas, WordBreakBreaksAndMeasuresAsWholeLinesDo) {
  const QStringList paras = {QStringLiteral("Товар номер 1234 в упаковке по двенадцать штук"),
                             QStringLiteral("  blanks before,   between   and after  "),
                             QStringLiteral("office affine fluffy fjord Tj AV LT"),
                             QStringLiteral("Один"),
                             QStringLiteral("Слово-длинное-без-пробелов-которое-не-влезает и ещё"),
                             QStringLiteral("   "),
                             QStringLiteral("x  "),
                             QStringLiteral("tab\tinside words here"),
                             QString::fromUtf16(u"no\u00a0break blank here and there"),
                             QStringLiteral("Цена 123,45 руб. за 1 шт. (НДС 20%)")};
  for (const Font& f : layoutFonts()) {
    const QFontMetricsF fm(makeQFont(f, 600));
    for (const QString& para : paras)
      for (double width : {40.0, 300.0, 900.0, 5000.0}) {
        const std::vector<TextLine> want = wrappedByTrials(fm, para, width);
        const std::vector<TextLine> got = layoutText(fm, QRectF(0, 0, width, 10000), para, kTextWordBreak);
        ASSERT_EQ(got.size(), want.size()) << para.toStdString() << " " << width;
        for (size_t i = 0; i < got.size(); ++i) {
          EXPECT_EQ(got[i].text, want[i].text) << para.toStdString() << " " << width;
          EXPECT_EQ(got[i].width, want[i].width) << para.toStdString() << " " << width << " " << i;
        }
      }
  }
}

// A long paragraph is measured about once over, not once for each longer
// trial line.
TEST(PrinterCanvas, WordBreakMeasuresEachWordOnce) {
  QString para;
  for (int i = 0; i < 60; ++i) para += QStringLiteral("слово%1 ").arg(i);
  const QFontMetricsF fm(makeQFont(Font{QStringLiteral("Arial"), 10}, 600));
  const long long before = layoutCharsMeasured();
  const std::vector<TextLine> lines = layoutText(fm, QRectF(0, 0, 2000, 10000), para, kTextWordBreak);
  EXPECT_GT(lines.size(), 3u);
  EXPECT_LE(layoutCharsMeasured() - before, 2 * para.size());
}

// A tag layout switches fonts on every text it draws: each canvas makes
// each font once, not once a switch.
TEST(PrinterCanvas, ACanvasMakesEachOfItsFontsOnce) {
  QImage img(400, 200, QImage::Format_RGB32);
  QPainter p(&img);
  RecordingCanvas rec(600, 600);
  PainterCanvas onImage(p, 96, 96);
  for (Canvas* c : std::initializer_list<Canvas*>{&rec, &onImage}) {
    Font small{QStringLiteral("Arial"), 8}, big = small;
    big.size = 15;
    big.bold = true;
    const long long before = qfontsMade();
    for (int i = 0; i < 20; ++i) {
      c->setFont(small);
      c->drawText(QRectF(0, 0, 300, 40), QStringLiteral("Код %1").arg(i), kTextRight);
      c->setFont(big);
      c->drawText(QRectF(0, 40, 120, 160), QStringLiteral("Товар номер %1 в упаковке").arg(i), kTextWordBreak);
      EXPECT_GT(c->textWidth(QStringLiteral("Цена")), 0);
    }
    EXPECT_EQ(qfontsMade() - before, 2);
  }
}

// Texts a canvas has laid out in a font before (a layout's fixed texts, the
// words its names share) are not measured again; their lines stay the same.
TEST(PrinterCanvas, ACanvasMeasuresATextItHasLaidOutOnce) {
  RecordingCanvas rec(600, 600);
  rec.setFont(Font{QStringLiteral("Arial"), 12});
  const QString text = QStringLiteral("Товар номер 12 в упаковке по двенадцать штук");
  rec.drawText(QRectF(0, 0, 700, 800), text, kTextWordBreak);
  const long long before = layoutCharsMeasured();
  rec.setFont(Font{QStringLiteral("Arial"), 8});
  rec.drawText(QRectF(0, 0, 300, 100), QStringLiteral("Цена"), kTextRight);
  rec.setFont(Font{QStringLiteral("Arial"), 12});
  rec.drawText(QRectF(0, 0, 700, 800), text, kTextWordBreak);
  EXPECT_EQ(layoutCharsMeasured() - before, 4);  // "Цена" alone
  ASSERT_EQ(rec.calls().size(), 3u);
  EXPECT_EQ(rec.calls()[2].lines.size(), rec.calls()[0].lines.size());
  for (size_t i = 0; i < rec.calls()[0].lines.size(); ++i) {
    EXPECT_EQ(rec.calls()[2].lines[i].text, rec.calls()[0].lines[i].text);
    EXPECT_EQ(rec.calls()[2].lines[i].width, rec.calls()[0].lines[i].width);
  }
  EXPECT_GT(rec.calls()[0].lines.size(), 1u);
}

// A canvas adds up the advances of digits, blanks, punctuation and Cyrillic
// letters instead of shaping such a text: the lines and widths are those of
// measuring each line whole, to the last bit, in every font and size.
TEST(PrinterCanvas, TextsOfAddingCharactersHaveTheWidthsOfWholeLines) {
  const QStringList texts = {QStringLiteral("Код     001234"),
                             QStringLiteral("  12    10.25    123.00 "),
                             QStringLiteral("Цена 123,45 руб. за 1 шт. (НДС 20%) № 5 — «ёЁъЪ»"),
                             QString::fromUtf16(u"Дата\u00a0реал. 01.02.2027"),
                             QStringLiteral("Товар номер 17 в упаковке по двенадцать штук"),
                             QStringLiteral("Скидка до 12.50 %  *П*"),
                             // shaped whole: Latin letters may join
                             QStringLiteral("office affine fluffy fjord Tj AV LT Wa ff fi"),
                             QStringLiteral("Чай «Efficient» 1 шт.")};
  std::vector<Font> fonts = layoutFonts();
  fonts.push_back(Font{QStringLiteral("Arial"), 20});
  for (const Font& f : fonts) {
    const QFontMetricsF fm(makeQFont(f, 600));
    RecordingCanvas rec(600, 600);
    rec.setFont(f);
    for (const QString& t : texts)
      for (const int flags : {int(kTextRight), int(kTextCenter), int(kTextWordBreak)}) {
        rec.clear();
        rec.drawText(QRectF(0, 0, 900, 10000), t, flags);
        const std::vector<TextLine> want = (flags & kTextWordBreak) ? wrappedByTrials(fm, t, 900)
                                                                    : std::vector<TextLine>{{QPointF(), t, fm.horizontalAdvance(t)}};
        ASSERT_EQ(rec.calls().size(), 1u);
        const std::vector<TextLine>& got = rec.calls()[0].lines;
        ASSERT_EQ(got.size(), want.size()) << t.toStdString();
        for (size_t i = 0; i < got.size(); ++i) {
          EXPECT_EQ(got[i].text, want[i].text) << t.toStdString();
          EXPECT_EQ(got[i].width, want[i].width) << t.toStdString() << " " << f.size << " " << flags;
        }
      }
  }
}

// A single-line text stays one line whatever else its flags say; its line
// breaks become blanks.
TEST(PrinterCanvas, ASingleLineTextIsNeverBroken) {
  RecordingCanvas rec(600, 600);
  rec.setFont(Font{QStringLiteral("Arial"), 12});
  for (const QString& t : {QStringLiteral("Товар номер 12 в упаковке по двенадцать штук"), QStringLiteral("Первая\nвторая")}) {
    rec.clear();
    rec.drawText(QRectF(0, 0, 200, 800), t, kTextSingleLine | kTextWordBreak);
    ASSERT_EQ(rec.calls()[0].lines.size(), 1u) << t.toStdString();
    EXPECT_EQ(rec.calls()[0].lines[0].text, QString(t).replace(QLatin1Char('\n'), QLatin1Char(' ')));
  }
}

// Texts that differ in every item (codes, prices) measure their characters
// once, not each new text again.
TEST(PrinterCanvas, NewTextsOfKnownCharactersAreNotMeasuredAgain) {
  RecordingCanvas rec(600, 600);
  rec.setFont(Font{QStringLiteral("Arial"), 18, true});
  const long long before = layoutCharsMeasured();
  for (int i = 0; i < 500; ++i)
    rec.drawText(QRectF(0, 0, 2000, 200), QStringLiteral("Код     %1  %2").arg(1000 + i).arg(i * 0.25, 0, 'f', 2), kTextLeft);
  EXPECT_LE(layoutCharsMeasured() - before, 20);
}

// A caption drawn on every item is broken into lines once for its font,
// and still goes where a text newly laid out in its rectangle goes.
TEST(PrinterCanvas, TextsDrawnAgainAreNotBrokenAgainAndStandInTheirOwnRectangles) {
  const Font a{QStringLiteral("Arial"), 10}, b{QStringLiteral("Arial"), 14, true};
  const QString firm = QStringLiteral("ООО Фирма «Весна» на углу");
  RecordingCanvas rec(600, 600);
  const long long before = layoutTextsBroken();
  for (int i = 0; i < 300; ++i) {
    rec.setFont(a);
    rec.drawText(QRectF(10 * i, 20 * i, 900, 300), QStringLiteral("Упак.      Цена      Цена упак."), kTextLeft);
    rec.setFont(b);
    rec.drawText(QRectF(10 * i, 20 * i + 300, 900, 400), firm, kTextCenter | kTextWordBreak);
    rec.drawText(QRectF(10 * i, 20 * i + 700, 900, 300), QStringLiteral("Код %1").arg(i), kTextRight);
  }
  EXPECT_LE(layoutTextsBroken() - before, 300 + 2);

  // Where each went: as a canvas that never drew it puts it.
  struct Case {
    QRectF r;
    int flags;
  };
  const std::vector<Case> cases = {
      {QRectF(0, 0, 900, 400), kTextLeft | kTextWordBreak},    {QRectF(333.5, 71.25, 900, 400), kTextLeft | kTextWordBreak},
      {QRectF(50, 50, 900, 400), kTextCenter | kTextWordBreak}, {QRectF(50, 90, 900, 600), kTextRight | kTextVCenter | kTextWordBreak},
      {QRectF(7, 3, 900, 500), kTextBottom | kTextWordBreak},  {QRectF(7, 3, 400, 500), kTextCenter | kTextWordBreak},
      {QRectF(7, 3, 400, 500), kTextCenter},                   {QRectF(1200, 3, 400, 500), kTextRight},
  };
  RecordingCanvas again(600, 600);
  again.setFont(b);
  for (const Case& k : cases) {
    again.drawText(k.r, firm, k.flags);
    RecordingCanvas fresh(600, 600);
    fresh.setFont(b);
    fresh.drawText(k.r, firm, k.flags);
    const std::vector<TextLine>& got = again.calls().back().lines;
    const std::vector<TextLine>& want = fresh.calls().back().lines;
    ASSERT_EQ(got.size(), want.size()) << k.r.x() << " " << k.flags;
    for (size_t n = 0; n < got.size(); ++n) {
      EXPECT_EQ(got[n].text, want[n].text);
      EXPECT_EQ(got[n].pos, want[n].pos) << k.r.x() << " " << k.r.width() << " " << k.flags << " line " << n;
      EXPECT_EQ(got[n].width, want[n].width);
    }
  }

  // Characters that are not the text's own (raw data) changed where they
  // stand: the text is laid out as it now reads.
  char16_t chars[] = u"Первая строка";
  const QString raw = QString::fromRawData(reinterpret_cast<const QChar*>(chars), 13);
  again.drawText(QRectF(0, 0, 2000, 300), raw, kTextRight);
  chars[0] = u'Ш';  // a wider letter
  again.drawText(QRectF(0, 0, 2000, 300), raw, kTextRight);
  RecordingCanvas fresh(600, 600);
  fresh.setFont(b);
  fresh.drawText(QRectF(0, 0, 2000, 300), QStringLiteral("Шервая строка"), kTextRight);
  const TextLine& got = again.calls().back().lines.at(0);
  EXPECT_EQ(got.text, QStringLiteral("Шервая строка"));
  EXPECT_EQ(got.width, fresh.calls().back().lines.at(0).width);
  EXPECT_EQ(got.pos, fresh.calls().back().lines.at(0).pos);
}

TEST(PdfPrinter, JournalHoldsTheJobsSettingsAndTheFileItsPages) {
  QTemporaryDir dir;
  Printer& p = currentPrinter();
  p.setPdfFolder(dir.path());
  ASSERT_TRUE(p.setPrinterName(QStringLiteral("PDF")));
  p.settings = JobSettings{};
  p.settings.title = QStringLiteral("Этикетки");
  p.settings.paper = Paper{600, 400};  // 60 x 40 mm labels
  p.settings.duplex = Duplex::LongEdge;
  p.settings.copies = 3;
  p.settings.orientation = Orientation::Landscape;
  EXPECT_NEAR(p.paperSize().width(), 40 * 600 / 25.4, 0.5);  // landscape: the 40 mm side across
  ASSERT_TRUE(p.beginDoc());
  p.canvas().textOut(50, 50, QStringLiteral("Первая"));
  p.newPage();
  p.canvas().textOut(50, 50, QStringLiteral("Вторая"));
  ASSERT_TRUE(p.endDoc());
  p.settings = JobSettings{};

  const auto journal = readPdfJournal(dir.path());
  ASSERT_EQ(journal.size(), 1u);
  const QJsonObject j = journal[0];
  EXPECT_EQ(j[QStringLiteral("printer")].toString(), QStringLiteral("PDF"));
  EXPECT_EQ(j[QStringLiteral("title")].toString(), QStringLiteral("Этикетки"));
  EXPECT_EQ(j[QStringLiteral("duplex")].toString(), QStringLiteral("long"));
  EXPECT_EQ(j[QStringLiteral("copies")].toInt(), 3);
  EXPECT_EQ(j[QStringLiteral("orientation")].toString(), QStringLiteral("landscape"));
  EXPECT_EQ(j[QStringLiteral("paperWidth")].toInt(), 600);
  EXPECT_EQ(j[QStringLiteral("paperHeight")].toInt(), 400);
  EXPECT_EQ(j[QStringLiteral("pages")].toInt(), 2);
  const QString file = j[QStringLiteral("file")].toString();
  const QString info = test::runTool(QStringLiteral("pdfinfo"), {file});
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b")))) << info.toStdString();
  // 40 x 60 mm as it lies (the PDF writer keeps whole points).
  EXPECT_TRUE(info.contains(QStringLiteral("113 x 170 pts"))) << info.toStdString();
  EXPECT_TRUE(info.contains(QStringLiteral("Этикетки"))) << info.toStdString();
  const QString text = test::runTool(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
  EXPECT_LT(text.indexOf(QStringLiteral("Первая")), text.indexOf(QStringLiteral("Вторая")));
  EXPECT_GE(text.indexOf(QStringLiteral("Первая")), 0);
  p.setPdfFolder(QString());
}

// The journal's lines are the bytes Qt's JSON writer makes of the job's
// object, whatever the printer's name, the title and the folder hold, and a
// reader decodes the same texts.
TEST(PdfPrinter, JournalLinesAreTheJsonWritersBytesForAnyText) {
  QTemporaryDir root;
  // A folder whose path must be escaped in the line.
  const QString folder = QDir(root.path()).filePath(QStringLiteral("Печать \"А\" \\ 1"));
  const auto port = makePdfPort(folder, QStringLiteral("Принтер\t\"склад\""), QStringLiteral("lpt1"));
  const QString titles[] = {
      QStringLiteral("Ценники"),
      QStringLiteral("plain ascii 123"),
      QStringLiteral("кавычка \" и \\ косая"),
      QString::fromUtf16(u"\b\f\n\r\t\x01\x1f\x7f end"),
      QString::fromUtf16(u"знак \u20ac и \u00a7"),
      QString::fromUtf16(u"пара \U0001F600 суррогатов"),
      QString(QChar(0xd83d)) + QStringLiteral(" лишняя старшая"),
      QStringLiteral("лишняя младшая ") + QChar(0xde00),
      QStringLiteral("старшая в конце ") + QChar(0xd800),
      QString(),
  };
  std::vector<QByteArray> expected;
  int n = 0;
  for (const QString& title : titles) {
    JobSettings s;
    s.title = title;
    s.paper = Paper::a5();
    s.orientation = n % 2 ? Orientation::Landscape : Orientation::Portrait;
    s.copies = n - 1;  // one below zero
    s.duplex = n % 3 == 0 ? Duplex::None : n % 3 == 1 ? Duplex::LongEdge : Duplex::ShortEdge;
    // The second page on a sheet of its own, the rest a run of the job's.
    const int pages = 2 + n * 5;
    ASSERT_TRUE(port->begin(s));
    port->canvas().textOut(0, 0, QStringLiteral("Текст"));
    port->setNextPage(Paper::a4(), Orientation::Landscape);
    port->newPage();
    port->canvas().textOut(0, 0, QStringLiteral("Вторая"));
    for (int page = 2; page < pages; ++page) {
      port->newPage();
      port->canvas().textOut(0, 0, QStringLiteral("Дальше"));
    }
    ASSERT_TRUE(port->end());
    const QString orient = n % 2 ? QStringLiteral("landscape") : QStringLiteral("portrait");
    QJsonArray sheets{QJsonArray{1480, 2100, orient}, QJsonArray{2100, 2970, QStringLiteral("landscape")}};
    for (int page = 2; page < pages; ++page) sheets.append(QJsonArray{1480, 2100, orient});
    QJsonObject o;
    o[QStringLiteral("printer")] = QStringLiteral("Принтер\t\"склад\"");
    o[QStringLiteral("title")] = title;
    o[QStringLiteral("orientation")] = orient;
    o[QStringLiteral("paperWidth")] = 1480;
    o[QStringLiteral("paperHeight")] = 2100;
    o[QStringLiteral("duplex")] = QStringList{QStringLiteral("none"), QStringLiteral("long"), QStringLiteral("short")}[n % 3];
    o[QStringLiteral("copies")] = n - 1;
    o[QStringLiteral("pages")] = pages;
    o[QStringLiteral("sheets")] = sheets;
    o[QStringLiteral("file")] = QDir(folder).filePath(QStringLiteral("job-%1.pdf").arg(++n, 4, 10, QLatin1Char('0')));
    o[QStringLiteral("ok")] = true;
    expected.push_back(QJsonDocument(o).toJson(QJsonDocument::Compact));
  }
  QFile j(QDir(folder).filePath(QStringLiteral("journal.jsonl")));
  ASSERT_TRUE(j.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = j.readAll().split('\n');
  ASSERT_EQ(lines.size(), qsizetype(expected.size()) + 1);
  EXPECT_TRUE(lines.back().isEmpty());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[qsizetype(i)].toStdString(), expected[i].toStdString()) << i;

  // Python's reader: each title's UTF-16 units, the lone surrogates too.
  const QString out = test::runTool(
      QStringLiteral("python3"),
      {QStringLiteral("-c"),
       QStringLiteral("import json,sys\n"
                      "for l in open(sys.argv[1], encoding='utf-8'):\n"
                      "  o = json.loads(l)\n"
                      "  print(o['title'].encode('utf-16-le', 'surrogatepass').hex(), o['printer'], o['pages'], len(o['sheets']), o['ok'])\n"),
       j.fileName()});
  QStringList want;
  int k = 0;
  for (const QString& t : titles) {
    const int pages = 2 + 5 * k++;
    want << QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(t.utf16()), t.size() * 2).toHex()) +
                QStringLiteral(" Принтер\t\"склад\" %1 %1 True").arg(pages);
  }
  EXPECT_EQ(out.trimmed().split('\n'), want);
}

// A port keeps its journal open from job to job; a journal removed or put
// in place of another meanwhile, or its folder removed, gets the next line
// where the path now leads.
TEST(PdfPrinter, APortKeepsItsJournalOpenAndFollowsItsPath) {
  QTemporaryDir root;
  const QString folder = QDir(root.path()).filePath(QStringLiteral("pdf"));
  const QString path = QDir(folder).filePath(QStringLiteral("journal.jsonl"));
  const auto port = makePdfPort(folder, QStringLiteral("PDF"), QString());
  auto job = [&port] {
    JobSettings s;
    s.title = QStringLiteral("Ценники");
    if (!port->begin(s)) return false;
    port->canvas().textOut(0, 0, QStringLiteral("Текст"));
    return port->end();
  };
  auto lines = [&path] {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().count('\n') : -1;
  };
  struct Case {
    const char* before;  // what happens to the journal before the job
    int opens;           // journal opens the job makes
    qsizetype lines;     // lines at the path after it
  };
  const Case cases[] = {
      {"first", 1, 1},
      {"nothing", 0, 2},
      {"nothing", 0, 3},
      {"removed", 1, 1},
      {"replaced", 1, 2},  // the new file's own line and the job's
      {"nothing", 0, 3},
      {"folder removed", 1, 1},
      {"truncated", 0, 1},  // the same file: the line at its new end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    const std::string what = c.before;
    if (what == "removed") {
      ASSERT_TRUE(QFile::remove(path));
    }
    if (what == "replaced") {
      QFile other(path + QStringLiteral(".new"));
      ASSERT_TRUE(other.open(QIODevice::WriteOnly));
      other.write("{\"other\":1}\n");
      other.close();
      ASSERT_EQ(::rename(QFile::encodeName(other.fileName()).constData(), QFile::encodeName(path).constData()), 0);
    }
    if (what == "folder removed") {
      ASSERT_TRUE(QDir(folder).removeRecursively());
    }
    if (what == "truncated") {
      ASSERT_TRUE(QFile(path).resize(0));
    }
    const long long before = pdfJournalOpens();
    ASSERT_TRUE(job());
    EXPECT_EQ(pdfJournalOpens() - before, c.opens);
    EXPECT_EQ(lines(), c.lines);
  }
  const auto read = readPdfJournal(folder);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0][QStringLiteral("title")].toString(), QStringLiteral("Ценники"));
}

// A job's file is the number after the folder's highest job, listed once
// a port; a removed file's number is not given again, and two ports (two
// stations) printing into one folder at once never share a file.
TEST(PdfPrinter, AJobTakesTheNumberAfterTheFoldersHighestAndAFileOfItsOwn) {
  auto begin = [](const std::shared_ptr<PrinterPort>& port, const char* text) {
    JobSettings s;
    s.title = QString::fromUtf8(text);
    if (!port->begin(s)) return false;
    port->canvas().textOut(0, 0, QString::fromUtf8(text));
    return true;
  };
  auto name = [](const QJsonObject& line) { return QFileInfo(line[QStringLiteral("file")].toString()).fileName(); };
  struct Case {
    const char* what;
    std::vector<const char*> there;  // files in the folder before the first job
    std::vector<const char*> files;  // the jobs' files, in the journal's order
  };
  const Case cases[] = {
      {"empty folder", {}, {"job-0001.pdf", "job-0002.pdf", "job-0003.pdf"}},
      {"gaps and strangers", {"job-0001.pdf", "job-0002.pdf", "job-0005.pdf", "job-x.pdf", "notes.pdf"},
       {"job-0006.pdf", "job-0007.pdf", "job-0008.pdf"}},
      {"the first job's file removed", {}, {"job-0001.pdf", "job-0002.pdf", "job-0003.pdf"}},
      {"two stations at once", {"job-0009.pdf"}, {"job-0010.pdf", "job-0011.pdf", "job-0012.pdf"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string what = c.what;
    QTemporaryDir root;
    const QString folder = QDir(root.path()).filePath(QStringLiteral("pdf"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char* f : c.there) {
      QFile t(QDir(folder).filePath(QString::fromUtf8(f)));
      ASSERT_TRUE(t.open(QIODevice::WriteOnly));
      t.write("old");
    }
    const auto port = makePdfPort(folder, QStringLiteral("PDF"), QString());
    if (what == "two stations at once") {
      // Both begin before either ends: each file is picked before the
      // other's pages are written.
      const auto other = makePdfPort(folder, QStringLiteral("PDF"), QString());
      ASSERT_TRUE(begin(port, "first"));
      ASSERT_TRUE(begin(other, "second"));
      ASSERT_TRUE(port->end());
      ASSERT_TRUE(other->end());
      ASSERT_TRUE(begin(port, "third"));
      ASSERT_TRUE(port->end());
    } else {
      for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(begin(port, "job"));
        ASSERT_TRUE(port->end());
        if (k == 0 && what == "the first job's file removed") {
          ASSERT_TRUE(QFile::remove(QDir(folder).filePath(QStringLiteral("job-0001.pdf"))));
        }
      }
    }
    const auto journal = readPdfJournal(folder);
    ASSERT_EQ(journal.size(), c.files.size());
    for (size_t i = 0; i < journal.size(); ++i) {
      EXPECT_EQ(name(journal[i]).toStdString(), c.files[i]) << i;
      QFile f(journal[i][QStringLiteral("file")].toString());
      if (!f.exists()) continue;  // the one removed
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      EXPECT_TRUE(f.readAll().startsWith("%PDF-")) << i;
    }
    // The files that were there are as they were.
    for (const char* f : c.there) {
      QFile t(QDir(folder).filePath(QString::fromUtf8(f)));
      ASSERT_TRUE(t.open(QIODevice::ReadOnly));
      EXPECT_EQ(t.readAll(), QByteArray("old")) << f;
    }
  }
}

TEST(CurrentPrinter, AJobOnANamedPrinterLeavesThePreviousOneCurrent) {
  QTemporaryDir dir;
  Printer& p = currentPrinter();
  p.setPdfFolder(dir.path());
  auto port = std::make_shared<RecordingPort>(QStringLiteral("Label"), QStringLiteral("USB001"));
  OneBackend backend(port);
  p.installBackend(&backend);
  EXPECT_TRUE(p.printers().contains(QStringLiteral("Label on USB001")));
  EXPECT_EQ(printerNameOf(QStringLiteral("Label on USB001")), QStringLiteral("Label"));
  ASSERT_TRUE(p.setPrinterName(QStringLiteral("PDF")));

  const bool ran = printOnNamed(QStringLiteral("Label on USB001"), [](Printer& job) {
    EXPECT_EQ(job.printerName(), QStringLiteral("Label"));
    ASSERT_TRUE(job.beginDoc());
    job.canvas().textOut(1, 2, QStringLiteral("x"));
    job.endDoc();
  });
  EXPECT_TRUE(ran);
  EXPECT_EQ(p.printerName(), QStringLiteral("PDF"));
  ASSERT_EQ(port->jobs.size(), 1u);
  EXPECT_EQ(port->jobs[0].calls.at(0).rect.topLeft(), QPointF(1, 2));

  // Also when the job fails half-way.
  EXPECT_THROW(printOnNamed(QStringLiteral("Label"), [](Printer&) { throw std::runtime_error("paper jam"); }),
               std::runtime_error);
  EXPECT_EQ(p.printerName(), QStringLiteral("PDF"));
  // An unknown printer runs nothing and changes nothing.
  bool called = false;
  EXPECT_FALSE(printOnNamed(QStringLiteral("Нет такого"), [&](Printer&) { called = true; }));
  EXPECT_FALSE(called);
  EXPECT_EQ(p.printerName(), QStringLiteral("PDF"));
  p.removeBackend(&backend);
  p.setPdfFolder(QString());
}

TEST(RecordedPages, PagesRecordAtScreenResolutionAndPrintThroughTheCurrentPrinter) {
  RecordedPages pages;
  pages.begin(Paper::a4(), Orientation::Portrait, 96);
  EXPECT_EQ(pages.pagePixels(), QSizeF(794, 1123));
  pages.canvas().textOut(100, 100, QStringLiteral("Ценник 1"));  // opens page 1
  pages.newPage();
  pages.canvas().textOut(100, 100, QStringLiteral("Ценник 2"));
  pages.end();
  EXPECT_EQ(pages.pageCount(), 2);
  pages.begin(Paper::a4(), Orientation::Landscape, 96);
  EXPECT_EQ(pages.pagePixels(), QSizeF(1123, 794));
  pages.canvas().textOut(100, 100, QStringLiteral("Ценник 1"));
  pages.newPage();
  pages.canvas().textOut(100, 100, QStringLiteral("Ценник 2"));
  pages.end();

  QTemporaryDir dir;
  Printer& p = currentPrinter();
  p.setPdfFolder(dir.path());
  ASSERT_TRUE(p.setPrinterName(QStringLiteral("PDF")));
  ASSERT_TRUE(printPages(pages, p));
  const auto journal = readPdfJournal(dir.path());
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0][QStringLiteral("pages")].toInt(), 2);
  const QString text = test::runTool(QStringLiteral("pdftotext"), {journal[0][QStringLiteral("file")].toString(), QStringLiteral("-")});
  EXPECT_LT(text.indexOf(QStringLiteral("Ценник 1")), text.indexOf(QStringLiteral("Ценник 2")));
  EXPECT_GE(text.indexOf(QStringLiteral("Ценник 1")), 0);
  p.setPdfFolder(QString());
}

// Without a printer of the machine, the route decides where a job goes: the
// file it names, nowhere (declined), or the PDF printer's folder (no value);
// a file that cannot be written is told to it. A machine printer is never
// routed.
TEST(PrinterPdfRoute, TheRouteNamesTheFileOfAJobWithoutAPrinter) {
  QTemporaryDir folder, out;
  Printer p;
  p.setPdfFolder(folder.path());
  std::optional<QString> answer;
  QStringList asked, failed;
  p.setPdfRoute({[&](const JobSettings& s) {
                   asked << s.documentName;
                   return answer;
                 },
                 [&](const QString& f) { failed << f; }});
  auto job = [&p] {
    if (!p.beginDoc()) return false;
    p.canvas().textOut(0, 0, QStringLiteral("Текст"));
    return p.endDoc();
  };
  struct Case {
    std::optional<QString> answer;
    bool printed;
    size_t journal;  // lines of the PDF printer's journal after the job
    QString file;    // the file written, when routed
  };
  const QString target = QDir(out.path()).filePath(QStringLiteral("doc.pdf"));
  const Case cases[] = {
      {std::nullopt, true, 1, QString()},
      {QString(), false, 1, QString()},
      {target, true, 2, target},
  };
  for (const Case& c : cases) {
    answer = c.answer;
    p.settings.documentName = QStringLiteral("Накладная");
    EXPECT_EQ(job(), c.printed);
    EXPECT_EQ(readPdfJournal(folder.path()).size(), c.journal);
    EXPECT_EQ(p.routedFile(), c.file);
    if (!c.file.isEmpty()) {
      EXPECT_GT(QFileInfo(c.file).size(), 0);
    }
    EXPECT_FALSE(p.printing());
  }
  EXPECT_EQ(asked, QStringList(3, QStringLiteral("Накладная")));
  EXPECT_TRUE(failed.isEmpty());

  answer = QDir(out.path()).filePath(QStringLiteral("no/such/folder.pdf"));
  EXPECT_FALSE(job());
  EXPECT_EQ(failed, QStringList{*answer});
  EXPECT_FALSE(p.printing());

  // A printer of the machine prints as before, unasked.
  auto port = std::make_shared<RecordingPort>(QStringLiteral("Rec"), QString(), 96);
  OneBackend b(port);
  p.installBackend(&b);
  asked.clear();
  EXPECT_TRUE(p.hasSystemPrinter());
  EXPECT_TRUE(job());
  EXPECT_TRUE(asked.isEmpty());
  p.removeBackend(&b);
  EXPECT_FALSE(p.hasSystemPrinter());
}
