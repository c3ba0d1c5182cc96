/*
 * Prints plain text files by one of three ways: laid out as a text document, line by line on the
 * canvas, or through the report engine. PrintFile reads the lines and picks the way from the
 * shared Globals switches. The first two ways let PlanText choose font and page before the
 * document is opened; it may turn the page to landscape, and text still too wide is cut into
 * strips of columns, each printed on sheets of its own. The report way only turns the page or
 * shrinks the font.
 */
#include "print/text/TextPrint.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "platform/fs/IoError.h"
#include "platform/printer/Canvas.h"
#include "platform/report/Report.h"

namespace lmw::print {

using printer::Orientation;

// One object for the whole program, made at the first call. Its constructor copies size and
// orientation from Globals, so these should be loaded before anyone asks for it.
TFormPrint& TextPrint() {
  static TFormPrint p;
  return p;
}

QStringList ReadTextLines(const QString& FName) {
  QFile f(FName);
  if (!f.open(QIODevice::ReadOnly)) throw FileIoError(QStringLiteral("Не удается открыть файл %1").arg(FName).toStdString());
  const QByteArray b = f.readAll();
  // readAll returns whatever it got before an error without reporting it; without this check a
  // half-read file would be printed as if complete.
  if (f.error() != QFileDevice::NoError)
    throw FileIoError(QStringLiteral("Не удается прочитать файл %1").arg(FName).toStdString());
  QString text = cp::fromCp1251(b);
  text.remove(QLatin1Char('\r'));
  // "a\r\nb\r\n" gives the two lines a and b. An empty file gives no lines at all, since split
  // returns one empty string that is then dropped.
  QStringList lines = text.split(QLatin1Char('\n'));
  // A line break ends its line; it does not start one more.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

TFormPrint::TFormPrint() { FormCreate(); }

void TFormPrint::FormCreate() {
  DefSize = globals().PrintFontSize;
  DefStyle = {};
  DefOrient = globals().PrintLand ? Orientation::Landscape : Orientation::Portrait;
}

QString TFormPrint::SetFountSize(int NewSize) {
  DefSize = NewSize;
  return {};
}

QString TFormPrint::SetPaperOrient(int NewOrient) {
  // Any value but 0 means landscape here, whereas PrintFileToPrinter takes only 1 for it.
  DefOrient = NewOrient != 0 ? Orientation::Landscape : Orientation::Portrait;
  return {};
}

void TFormPrint::SetDuplex() {
  const Globals& g = globals();
  // A printer without two-sided printing prints as it is.
  const printer::PrinterPort* port = printer::currentPrinter().port();
  if (port && !port->canDuplex()) return;
  // If both switches are on, the short edge wins. With no known port the setting is still made.
  printer::currentPrinter().settings.duplex = g.DuplexPrintH   ? printer::Duplex::ShortEdge
                                              : g.DuplexPrintV ? printer::Duplex::LongEdge
                                                               : printer::Duplex::None;
}

// Called back by the report for its field "file". It reads L, so L must hold the lines for as long
// as the report is being prepared or printed.
void TFormPrint::FRDSetGetValue(const QString& VarName, QVariant& Value) const {
  if (VarName == QLatin1String("file")) Value = L.join(QLatin1Char('\n'));
}

printer::Font TFormPrint::PrintFont(int size) const {
  printer::Font f;
  f.name = globals().PrintFontName;
  f.size = size;
  f.bold = DefStyle.bold;
  f.italic = DefStyle.italic;
  f.underline = DefStyle.underline;
  // The columns of these texts are lined up with blanks, which works only when all characters are
  // equally wide.
  f.fixedPitch = true;
  return f;
}

printer::Font TFormPrint::FittingFont(const QStringList& lines, int size, double width, double ppi) const {
  // The lines are laid out to their widths with blanks: a line cut at the
  // page's edge loses its right columns (the sums), so the whole text takes
  // a smaller size instead. A little room is kept for the rounding of the
  // device's glyph advances.
  printer::Font f = PrintFont(size);
  f.size = printer::fitFontSize(f, lines, width * 0.99, ppi);
  return f;
}

namespace {
constexpr double kMarginMm = 10;
constexpr double kLeastPoints = 8;
}  // namespace

// Tries three steps: the wanted size on the page as it is, the same on a landscape page, and last
// the least readable size with a count of characters per strip. It may change the printer's
// orientation, so it must run before beginDoc.
TFormPrint::TextLayout TFormPrint::PlanText(const QStringList& lines, int size, double ppi) {
  printer::Printer& pr = printer::currentPrinter();
  auto area = [&] {
    // The margin is measured from the paper's edge, and what the printer cannot reach counts
    // towards it. At 300 ppi 10 mm are about 118 pixels; with 50 of them unreachable, only 68 are
    // added. A wider unreachable edge adds 0.
    const double m = kMarginMm / 25.4 * ppi;
    const QSizeF page = pr.pageSize(), at = pr.offset(), paper = pr.paperSize();
    const double left = std::max(0.0, m - at.width()), top = std::max(0.0, m - at.height());
    const double right = std::max(0.0, m - (paper.width() - page.width() - at.width()));
    const double bottom = std::max(0.0, m - (paper.height() - page.height() - at.height()));
    return QRectF(left, top, std::max(1.0, page.width() - left - right), std::max(1.0, page.height() - top - bottom));
  };
  TextLayout t;
  t.area = area();
  t.font = FittingFont(lines, size, t.area.width(), ppi);
  // Text meant to be small is not forced up: a wanted size of 10 may shrink to 8, a wanted 6 must
  // stay 6.
  const double least = std::min<double>(size, kLeastPoints);
  if (t.font.size >= least) return t;
  if (pr.settings.orientation == Orientation::Portrait) {
    pr.settings.orientation = Orientation::Landscape;
    t.area = area();
    t.font = FittingFont(lines, size, t.area.width(), ppi);
    if (t.font.size >= least) return t;
  }
  t.font = PrintFont(static_cast<int>(least));
  const QFontMetricsF fm(printer::makeQFont(t.font, ppi));
  // Any digit will do as a measure in a fixed-pitch font. A width of 2000 with digits 12 wide
  // gives 165 characters. At least 1 is needed, as 0 would tell StripCuts not to cut at all.
  t.across = std::max(1, static_cast<int>(t.area.width() * 0.99 / fm.horizontalAdvance(QLatin1Char('0'))));
  return t;
}

// Returns the column borders of the strips, starting with 0, so n strips give n + 1 numbers.
// Trailing blanks do not count towards the width.
std::vector<int> TFormPrint::StripCuts(const QStringList& lines, int across) {
  QStringList parts;
  qsizetype widest = 0;
  for (const QString& line : lines)
    for (const QString& part : line.split(QChar(12))) {
      qsizetype n = part.size();
      while (n > 0 && part[n - 1].isSpace()) --n;
      widest = std::max(widest, n);
      // A rule (one character over and over) is cut anywhere.
      const QString body = part.left(n).trimmed();
      if (!body.isEmpty() && body.count(body[0]) != body.size()) parts << part.left(n);
    }
  std::vector<int> cuts{0};
  if (across <= 0) {
    cuts.push_back(static_cast<int>(std::max<qsizetype>(widest, 1)));
    return cuts;
  }
  // A sheet ends where every line has a blank (between two columns), as far
  // to the right as it holds; a line with no such place is cut at the edge.
  auto between = [&](int p) {
    // p is always above 0 here, since the search calls this only for places past the middle of the
    // strip; l[p - 1] therefore exists.
    for (const QString& l : parts)
      if (p < l.size() && !l[p].isSpace() && !l[p - 1].isSpace()) return false;
    return true;
  };
  while (cuts.back() < widest) {
    const int from = cuts.back();
    int cut = static_cast<int>(std::min<qsizetype>(widest, from + across));
    if (cut < widest) {
      // Searches leftwards, but no further than half a strip. With 80 characters across and a
      // width of 120, a gap at 72 gives the borders 0, 72, 120; with no gap above 40 the cut stays
      // at 80.
      int p = cut;
      while (p > from + across / 2 && !between(p)) --p;
      if (p > from + across / 2) cut = p;
    }
    cuts.push_back(cut);
  }
  // Text without any visible character still gets one strip, so that its sheet is printed.
  if (cuts.size() == 1) cuts.push_back(1);
  return cuts;
}

QStringList TFormPrint::Strip(const QStringList& lines, const std::vector<int>& cuts, int strip) {
  if (cuts.size() <= 2) return lines;
  QStringList out;
  const int from = cuts[static_cast<size_t>(strip)], to = cuts[static_cast<size_t>(strip) + 1];
  for (const QString& line : lines) {
    QStringList parts = line.split(QChar(12));
    // Each piece between form feeds is cut by its own columns, and the form feeds are put back.
    // Lines too short for this strip become empty but stay, so rows match between the sheets laid
    // side by side.
    for (QString& part : parts) part = part.mid(from, to - from);
    out << parts.join(QChar(12));
  }
  return out;
}

bool TFormPrint::PrintFile(const QString& FName, bool FlagQ) {
  const Globals& g = globals();
  if (FlagQ && g.PrintQ) {
    MsgRequest q{QStringLiteral("Вопрос"), QStringLiteral("Начать печать документа ?"), MsgIcon::Question,
                 MsgButtons::YesNo, MsgResult::Yes};
    if (ShowMessage(q) != MsgResult::Yes) return false;
  }
  // Read before the printer is touched: if the file cannot be read, the exception leaves its
  // settings as they were.
  const QStringList lines = ReadTextLines(FName);
  printer::Printer& pr = printer::currentPrinter();
  // Set anew for each file, because PlanText may have turned the page for the one before.
  pr.settings.orientation = DefOrient;
  pr.settings.title = QString::fromUtf8(kTitleStandard);
  if (g.UseFRPrint) return PrintReport(lines);
  SetDuplex();
  if (!g.StandartPrint) return PrintStandard(lines, DefSize, QString::fromUtf8(kTitleStandard));
  return PrintExtended(lines);
}

bool TFormPrint::PrintStandard(const QStringList& lines, int size, const QString& title) {
  printer::Printer& pr = printer::currentPrinter();
  pr.settings.title = title;
  QStringList parts;
  // Text after a form feed starts at the left edge again, so the pieces are measured one by one,
  // not as one long line.
  for (const QString& line : lines) parts += line.split(QChar(12));
  const TextLayout layout = PlanText(parts, size, pr.ppiY());
  if (!pr.beginDoc()) return false;
  QPainter* painter = pr.canvas().painter();
  if (painter) {
    const QSizeF page = layout.area.size();
    const std::vector<int> cuts = StripCuts(lines, layout.across);
    const int strips = static_cast<int>(cuts.size()) - 1;
    bool firstSheet = true;
    for (int s = 0; s < strips; ++s) {
      QTextDocument doc;
      // Makes the document measure its fonts at the printer's resolution; line heights and page
      // breaks would otherwise come out for the screen.
      doc.documentLayout()->setPaintDevice(painter->device());
      doc.setDocumentMargin(0);
      doc.setDefaultFont(printer::makeQFont(layout.font, pr.ppiY()));
      QTextOption opt = doc.defaultTextOption();
      // Wrapping would break the columns; PlanText has already made the lines fit.
      opt.setWrapMode(QTextOption::NoWrap);
      doc.setDefaultTextOption(opt);
      QTextCursor cur(&doc);
      bool first = true;
      for (const QString& line : Strip(lines, cuts, s)) {
        // A form feed in a line starts a new sheet with what follows it.
        const QStringList pieces = line.split(QChar(12));
        for (qsizetype i = 0; i < pieces.size(); ++i) {
          // A new document already has one empty block. The first piece goes into it, as inserting
          // another would leave a blank line on top.
          if (!first) {
            QTextBlockFormat bf;
            if (i > 0) bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            cur.insertBlock(bf);
          }
          first = false;
          cur.insertText(pieces[i]);
        }
      }
      doc.setPageSize(page);
      const int pages = std::max(1, doc.pageCount());
      for (int p = 0; p < pages; ++p) {
        // beginDoc has opened the first sheet. The flag lives outside the strip loop, so each
        // later strip also starts on a new sheet.
        if (!firstSheet) pr.newPage();
        firstSheet = false;
        painter->save();
        // The document is one tall column of pages, so page p is pulled up into the print area:
        // with a page height of 3000 and a top of 100, page 2 is moved by -5900.
        painter->translate(layout.area.left(), layout.area.top() - p * page.height());
        const QRectF clip(0, p * page.height(), page.width(), page.height());
        doc.drawContents(painter, clip);
        painter->restore();
      }
    }
  }
  return pr.endDoc();
}

// Draws line by line. Lines starting with "</" are commands that are not printed: "</NP" starts a
// new sheet, the others are passed over. They are also left out of the measuring.
bool TFormPrint::PrintExtended(const QStringList& lines) {
  printer::Printer& pr = printer::currentPrinter();
  pr.settings.title = QString::fromUtf8(kTitleExtended);
  QStringList printed;
  for (const QString& line : lines)
    if (!line.startsWith(QLatin1String("</"))) printed << line;
  const TextLayout layout = PlanText(printed, DefSize, pr.ppiX());
  if (!pr.beginDoc()) return false;
  printer::Canvas& c = pr.canvas();
  c.setFont(layout.font);
  const double h = std::floor(c.textHeight(QStringLiteral("***")) * 104 / 100);
  const double top = layout.area.top(), bottom = layout.area.bottom();
  const int stCount = globals().StCount;
  const std::vector<int> cuts = StripCuts(printed, layout.across);
  const int strips = static_cast<int>(cuts.size()) - 1;
  for (int s = 0; s < strips; ++s) {
    if (s > 0) pr.newPage();
    double y = top;
    int count = 0;
    // Every strip runs through all lines, commands included, so its sheets break at the same rows
    // as those of the other strips.
    for (qsizetype i = 0; i < lines.size(); ++i) {
      const QString& line = lines[i];
      const bool last = i == lines.size() - 1;
      bool brk = false;
      if (line.startsWith(QLatin1String("</"))) {
        brk = line.mid(2, 2) == QLatin1String("NP");
      } else {
        const int from = cuts[static_cast<size_t>(s)], to = cuts[static_cast<size_t>(s) + 1];
        c.textOut(layout.area.left(), y, strips > 1 ? line.mid(from, to - from) : line);
        ++count;
        y += h;
        brk = bottom - h <= y || (stCount > 0 && count == stCount);
      }
      if (!brk) continue;
      // A break after the last line would only add an empty sheet.
      if (last) break;
      pr.newPage();
      y = top;
      count = 0;
    }
  }
  return pr.printing() ? pr.endDoc() : true;
}

bool TFormPrint::PrintReport(const QStringList& lines) {
  const Globals& g = globals();
  L = lines;
  bool land = DefOrient == Orientation::Landscape;
  // A text that would fall below a readable size takes the landscape page.
  if (!land) {
    report::Page portrait;
    portrait.orientation = Orientation::Portrait;
    constexpr double kPpi = 720;
    const double width = (portrait.sizeMm().width() - portrait.left - portrait.right) / 25.4 * kPpi;
    // Measures on a trial portrait page. There are no strips in this way, so if landscape is too
    // narrow as well, the font simply gets smaller.
    land = FittingFont(lines, DefSize, width, kPpi).size < std::min<double>(DefSize, kLeastPoints);
  }
  report::Template t;
  t.title = QString::fromUtf8(kTitleStandard);
  report::Page page;
  page.name = land ? QStringLiteral("FRPrintL") : QStringLiteral("FRPrint");
  page.orientation = land ? Orientation::Landscape : Orientation::Portrait;
  report::Band band;
  band.kind = report::BandKind::MasterData;
  band.name = QStringLiteral("MasterData1");
  band.dataSet = QStringLiteral("FRDSet");
  // The whole text is a single value in a single object, so the band has to grow with it and be
  // split over the pages.
  band.stretch = true;
  band.allowSplit = true;
  report::Object m;
  m.name = QStringLiteral("M1");
  m.rect = QRectF(0, 0, page.sizeMm().width() - page.left - page.right, 5);
  m.text = QStringLiteral("[FRDSet.\"file\"]");
  // Object sizes are in mm and the font in points: fit at a fine resolution.
  constexpr double kFitPpi = 720;
  m.font = FittingFont(lines, DefSize, m.rect.width() / 25.4 * kFitPpi, kFitPpi);
  m.flags = printer::kTextLeft;
  m.stretch = true;
  band.objects.push_back(m);
  page.bands.push_back(band);
  t.pages.push_back(page);

  report::Report r;
  r.setTemplate(std::move(t));
  // One record is enough, as the callback delivers all lines joined into one text.
  r.addDataSet(report::UserDataSet{QStringLiteral("FRDSet"), 1,
                                   [this](int, const QString& var, QVariant& v) { FRDSetGetValue(var, v); }});
  printer::Printer& pr = printer::currentPrinter();
  if (g.DuplexPrintV || g.DuplexPrintH) SetDuplex();
  bool ok = false;
  if (r.prepare()) {
    if (g.UseFRPrev && showPreview) {
      showPreview(r);
      ok = true;
    } else {
      ok = r.print(pr);
    }
  }
  // Only now may the lines go, as the report reads them through the callback.
  L.clear();
  return ok;
}

// Prints on the printer with the given name and then returns to the one used before. If no name
// matches, the current printer is used. Orientation and title are not put back; PrintFile sets its
// own.
void TFormPrint::PrintFileToPrinter(const QString& FName, const QString& PName, int FSize, int POrient) {
  printer::Printer& pr = printer::currentPrinter();
  const int saved = pr.printerIndex();
  const QStringList list = pr.printers();
  for (qsizetype i = 0; i < list.size(); ++i) {
    if (printer::printerNameOf(list[i]) == PName) {
      pr.setPrinterIndex(static_cast<int>(i));
      break;
    }
  }
  try {
    const QStringList lines = ReadTextLines(FName);
    pr.settings.orientation = POrient == 1 ? Orientation::Landscape : Orientation::Portrait;
    PrintStandard(lines, FSize, QString::fromUtf8(kTitleExtra));
  } catch (...) {
    // The file is printed or not; the printer is given back either way.
  }
  pr.setPrinterIndex(saved);
}

}  // namespace lmw::print
