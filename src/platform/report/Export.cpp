/*
 * Writes a prepared report to a file in one of nine formats. exportReport sends PDF, pictures and
 * RTF straight from the pages, keeping each item's position. For the table formats, buildGrid
 * first sorts the texts of all pages into rows and columns; gridBook then fills a workbook for
 * XLSX, ODS and CSV, while exportSpreadsheetXml writes the grid itself. Failures found here are
 * thrown as std::runtime_error with a Russian text. The files written here go to an
 * office::TempTarget that is committed only after the writing succeeded.
 */
#include "platform/report/Export.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QXmlStreamWriter>
#include <cmath>
#include <map>
#include <stdexcept>

#include "base/text/CodePage.h"
#include "platform/ini/IniFile.h"
#include "platform/office/CsvWriter.h"
#include "platform/office/FileOut.h"
#include "platform/office/OdsWriter.h"
#include "platform/office/Sheet.h"
#include "platform/office/XlsxWriter.h"
#include "platform/printer/PagedPort.h"
#include "platform/report/PageModel.h"

namespace lmw::report {

namespace {

constexpr double kPictureDpi = 150;

[[noreturn]] void fail(const QString& text) { throw std::runtime_error(text.toStdString()); }

// The XMP packet of a PDF that names its author or subject: the writer's
// own document information has no place for either.
QByteArray xmpPacket(const DocumentInfo& info) {
  QByteArray out;
  QXmlStreamWriter x(&out);
  const QString rdf = QStringLiteral("http://www.w3.org/1999/02/22-rdf-syntax-ns#");
  const QString dc = QStringLiteral("http://purl.org/dc/elements/1.1/");
  const QString xmp = QStringLiteral("http://ns.adobe.com/xap/1.0/");
  x.writeProcessingInstruction(QStringLiteral("xpacket"), QStringLiteral("begin='' id='W5M0MpCehiHzreSzNTczkc9d'"));
  // Namespaces written before the first start tag are declared on that tag, so the whole packet
  // can use these prefixes.
  x.writeNamespace(QStringLiteral("adobe:ns:meta/"), QStringLiteral("x"));
  x.writeNamespace(rdf, QStringLiteral("rdf"));
  x.writeNamespace(dc, QStringLiteral("dc"));
  x.writeNamespace(xmp, QStringLiteral("xmp"));
  x.writeStartElement(QStringLiteral("adobe:ns:meta/"), QStringLiteral("xmpmeta"));
  x.writeStartElement(rdf, QStringLiteral("RDF"));
  x.writeStartElement(rdf, QStringLiteral("Description"));
  x.writeAttribute(rdf, QStringLiteral("about"), QString());
  // XMP keeps title and description as lists of language variants; "x-default" marks the one for
  // any language. An empty text writes no element.
  auto alt = [&](const QString& name, const QString& text) {
    if (text.isEmpty()) return;
    x.writeStartElement(dc, name);
    x.writeStartElement(rdf, QStringLiteral("Alt"));
    x.writeStartElement(rdf, QStringLiteral("li"));
    x.writeAttribute(QStringLiteral("xml:lang"), QStringLiteral("x-default"));
    x.writeCharacters(text);
    x.writeEndElement();
    x.writeEndElement();
    x.writeEndElement();
  };
  // The title and the tool name are repeated here because Qt does not carry setTitle and
  // setCreator over into a packet supplied by the caller.
  alt(QStringLiteral("title"), info.title);
  if (!info.author.isEmpty()) {
    x.writeStartElement(dc, QStringLiteral("creator"));
    // The creator is an ordered list in XMP, unlike the title, even for a single author.
    x.writeStartElement(rdf, QStringLiteral("Seq"));
    x.writeTextElement(rdf, QStringLiteral("li"), info.author);
    x.writeEndElement();
    x.writeEndElement();
  }
  alt(QStringLiteral("description"), info.subject);
  x.writeTextElement(xmp, QStringLiteral("CreatorTool"), QStringLiteral("lmw"));
  // Closes Description, RDF and xmpmeta, in that order.
  x.writeEndElement();
  x.writeEndElement();
  x.writeEndElement();
  x.writeProcessingInstruction(QStringLiteral("xpacket"), QStringLiteral("end='w'"));
  return out;
}

// Needs at least one page, since the first layout comes from pages.front(); exportReport has
// checked that.
void exportPdf(const PreparedReport& r, const QString& file, const DocumentInfo& info) {
  office::TempTarget target(file);
  {
    QPdfWriter w(target.tempPath());
    w.setResolution(600);
    w.setTitle(info.title);
    w.setCreator(QStringLiteral("lmw"));
    if (!info.author.isEmpty() || !info.subject.isEmpty()) w.setDocumentXmpMetadata(xmpPacket(info));
    // The first page's layout must be set before the painter begins, because begin() opens that
    // page.
    w.setPageLayout(printer::pageLayout(r.pages.front().paper, r.pages.front().orientation));
    QPainter p;
    if (!p.begin(&w)) fail(QStringLiteral("Не удалось создать файл %1").arg(file));
    // The same 600 dpi as the writer's resolution; if the two differed, everything would be drawn
    // at the wrong scale.
    printer::PainterCanvas canvas(p, 600, 600);
    for (size_t i = 0; i < r.pages.size(); ++i) {
      if (i) {
        // A layout applies from the next page on, so it is set before newPage(). This lets
        // portrait and landscape pages share one file.
        w.setPageLayout(printer::pageLayout(r.pages[i].paper, r.pages[i].orientation));
        w.newPage();
      }
      renderPage(r.pages[i], canvas);
    }
    // end() is called explicitly so that its result can be tested before the commit.
    if (!p.end()) fail(QStringLiteral("Не удалось записать файл %1").arg(file));
  }
  // The block above has destroyed the painter and the writer by now, so the file is complete and
  // closed when it is committed.
  target.commit();
}

QImage pageImage(const PreparedPage& page, double dpi) {
  const QSizeF mm = page.sizeMm();
  // An A4 page of 210 by 297 mm at 150 dpi gives 1240 by 1754 pixels.
  QImage img(static_cast<int>(std::lround(mm.width() * dpi / 25.4)), static_cast<int>(std::lround(mm.height() * dpi / 25.4)),
             QImage::Format_RGB32);
  // Stores the resolution in the picture, so that it can be shown or printed at its true size.
  img.setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
  img.setDotsPerMeterY(static_cast<int>(std::lround(dpi / 0.0254)));
  // A new QImage holds undefined pixels, so the paper has to be painted first.
  img.fill(Qt::white);
  QPainter p(&img);
  // Shapes keep hard edges, which matters for thin lines and bars; only text is smoothed.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  printer::PainterCanvas canvas(p, dpi, dpi);
  renderPage(page, canvas);
  p.end();
  return img;
}

// Each page is a file of its own and is committed by itself, so a failure on page 3 leaves the
// files of pages 1 and 2 in place.
void exportPictures(const PreparedReport& r, const QString& file, const char* format) {
  const QStringList files = pictureFiles(file, r.pageCount());
  for (int i = 0; i < r.pageCount(); ++i) {
    const QString& f = files[i];
    office::TempTarget target(f);
    if (!pageImage(r.pages[static_cast<size_t>(i)], kPictureDpi).save(target.tempPath(), format))
      fail(QStringLiteral("Не удалось записать файл %1").arg(f));
    target.commit();
  }
}

// The grid of a report's texts: a column per distinct left edge, a row per
// distinct top edge (pages one under another), edges taken to 0.5 mm.
struct Grid {
  std::vector<double> xs, ys;  // mm
  double right = 0;
  struct Cell {
    // Points into the report's pages, so the report must outlive the grid. It is the first item
    // that fell into the cell, and its font and alignment stand for the whole cell.
    const Item* item;
    QString text;
  };
  // Keyed by (row, column), so walking the map goes row by row and left to right;
  // exportSpreadsheetXml relies on that order.
  std::map<std::pair<int, int>, Cell> cells;
  std::vector<int> pageRows;  // first row of each page
};

// 12.3 and 12.7 both become 12.5, while 12.2 becomes 12. Multiples of 0.5 are exact in a double,
// so the results can serve as map keys.
double snap(double v) { return std::round(v * 2) / 2; }

// Works in two passes: the first collects the distinct edges, which are then numbered in ascending
// order, and the second puts each text into its cell. Items that are not text, and empty texts,
// are left out of both.
Grid buildGrid(const PreparedReport& r) {
  Grid g;
  std::map<double, int> xs, ys;
  double yOff = 0;
  std::vector<double> pageTops;
  for (const PreparedPage& p : r.pages) {
    pageTops.push_back(yOff);
    for (const Item& it : p.items) {
      if (it.kind != Item::Text || it.text.isEmpty()) continue;
      xs[snap(it.rect.left())] = 0;
      ys[snap(it.rect.top() + yOff)] = 0;
      g.right = std::max(g.right, it.rect.right());
    }
    // The next page starts below this one: with a page 297 mm high, a text 10 mm down page 2 has
    // its edge at 307.
    yOff += p.sizeMm().height();
  }
  int i = 0;
  for (auto& [x, idx] : xs) {
    // A std::map is walked in key order, so the index follows the position on paper.
    idx = i++;
    g.xs.push_back(x);
  }
  i = 0;
  for (auto& [y, idx] : ys) {
    idx = i++;
    g.ys.push_back(y);
  }
  for (size_t pi = 0; pi < r.pages.size(); ++pi) {
    bool first = true;
    for (const Item& it : r.pages[pi].items) {
      if (it.kind != Item::Text || it.text.isEmpty()) continue;
      // Must round exactly as the first pass did. An edge not seen there would be inserted by
      // operator[] with index 0 and land in the first row or column.
      const int row = ys[snap(it.rect.top() + pageTops[pi])], col = xs[snap(it.rect.left())];
      if (first) {
        // The row of the page's first text in item order. A page without text adds nothing, so the
        // list can be shorter than the list of pages.
        g.pageRows.push_back(row);
        first = false;
      }
      auto [at, fresh] = g.cells.try_emplace({row, col}, Grid::Cell{&it, it.text});
      // Texts whose edges round to the same cell are joined with a space, so none is lost.
      if (!fresh) at->second.text += QLatin1Char(' ') + it.text;
    }
  }
  return g;
}

// A text that is a plain number ("1234", "-12,50", "1 234.5").
bool numberOf(const QString& text, double& out) {
  QString t = text.trimmed();
  // Plain and no-break spaces are dropped as thousands separators: "1 234,5" is read as 1234.5.
  t.remove(QLatin1Char(' ')).remove(QChar(0x00A0));
  // The limit of 20 characters applies after the spaces are gone.
  if (t.isEmpty() || t.size() > 20) return false;
  qsizetype i = (t[0] == QLatin1Char('-')) ? 1 : 0;
  bool digits = false, sepSeen = false;
  for (; i < t.size(); ++i) {
    const QChar c = t[i];
    if (c.isDigit()) {
      // A separator counts only after a digit and only once, so ",5" and "1,234.5" stay text.
      digits = true;
    } else if ((c == QLatin1Char(',') || c == QLatin1Char('.')) && !sepSeen && digits) {
      sepSeen = true;
    } else {
      return false;
    }
  }
  // "12," is text: a number may not end in a separator.
  if (!digits || t.endsWith(QLatin1Char(',')) || t.endsWith(QLatin1Char('.'))) return false;
  // A leading zero before more digits is a code ("0012"), kept as text.
  if (t.size() > 1 && t[t[0] == QLatin1Char('-') ? 1 : 0] == QLatin1Char('0') &&
      t.size() > (t[0] == QLatin1Char('-') ? 2 : 1) && t[t[0] == QLatin1Char('-') ? 2 : 1].isDigit())
    return false;
  bool ok = false;
  out = t.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
  return ok;
}

// Prefers the item's own value to its printed text: a value of 12.3456 shown as "12,35" is
// exported as 12.3456. Once other texts were joined into the cell, the first item's value no
// longer stands for it, and the text is examined instead.
bool cellNumber(const Grid::Cell& c, double& out) {
  if (c.item->value.isValid() && c.text == c.item->text) {
    out = c.item->value.toDouble();
    return true;
  }
  return numberOf(c.text, out);
}

double columnWidthMm(const Grid& g, size_t c) {
  // A column reaches to the next left edge, and the last one to the rightmost edge of any text,
  // but is at least 10 mm wide. With edges at 10 and 50 and a right end at 90, the widths are 40
  // and 40.
  return (c + 1 < g.xs.size() ? g.xs[c + 1] : std::max(g.right, g.xs[c] + 10)) - g.xs[c];
}

// With typed set, cells get numbers, fonts, alignment, column widths and page breaks. Without it,
// as for CSV, every cell is plain text exactly as printed.
office::Workbook gridBook(const Grid& g, const QString& title, bool typed) {
  office::Workbook book;
  QString name = office::safeFileName(title.isEmpty() ? QStringLiteral("Отчет") : title);
  // Excel allows no square brackets in a sheet name and no more than 31 characters.
  name.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
  office::Sheet& s = book.sheet(0);
  s = office::Sheet(name.left(31));
  for (const auto& [key, cell] : g.cells) {
    const auto [row, col] = key;
    double v = 0;
    if (typed && cellNumber(cell, v))
      s.setNumber(row, col, v);
    else
      s.setText(row, col, cell.text);
    if (!typed) continue;
    const Item& it = *cell.item;
    s.editFormat(row, col, [&](office::CellFormat& f) {
      f.fontSize = it.font.size;
      f.bold = it.font.bold;
      f.hAlign = (it.flags & printer::kTextRight)    ? office::HAlign::Right
                 : (it.flags & printer::kTextCenter) ? office::HAlign::Center
                                                     : office::HAlign::General;
      f.vAlign = office::VAlign::Top;
    });
  }
  if (typed) {
    for (size_t c = 0; c < g.xs.size(); ++c)
      s.setColumnWidth(static_cast<int>(c), office::ColumnWidth{office::ColumnWidth::Mm100, columnWidthMm(g, c) * 100});
    // Starts at 1, because no break belongs before the first page that has text.
    for (size_t i = 1; i < g.pageRows.size(); ++i) s.addPageBreakBefore(g.pageRows[i]);
  }
  return book;
}

// The result is pure ASCII as long as every character above 127 is escaped; exportRtf depends on
// this when it converts to Latin-1.
QString rtfText(const QString& s) {
  QString out;
  for (QChar c : s) {
    const ushort u = c.unicode();
    if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
      out += QLatin1Char('\\');
      out += c;
    } else if (c == QLatin1Char('\n')) {
      out += QLatin1String("\\line ");
    } else if (u < 128) {
      out += c;
    } else {
      // Unicode with the Windows-1251 byte for readers that take no \u.
      const unsigned char b = static_cast<unsigned char>(cp::toCp1251(c));
      out += QStringLiteral("\\u%1\\'%2").arg(static_cast<short>(u)).arg(b, 2, 16, QLatin1Char('0'));
    }
  }
  return out;
}

// A twip is 1/1440 inch: 210 mm gives 11906.
int twips(double mm) { return static_cast<int>(std::lround(mm * 1440 / 25.4)); }

// flush() is part of the test because a full disk may show up only when buffered bytes are written
// out; the file is closed before the commit.
void writeBytes(const QString& file, const QByteArray& bytes) {
  office::TempTarget target(file);
  QFile f(target.tempPath());
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush())
    fail(QStringLiteral("Не удалось записать файл %1").arg(file));
  f.close();
  target.commit();
}

void exportRtf(const PreparedReport& r, const QString& file) {
  QString s = QStringLiteral("{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}"
                             "{\\f1\\fmodern\\fcharset204 Courier New;}}\\uc1\n");
  for (size_t i = 0; i < r.pages.size(); ++i) {
    const PreparedPage& p = r.pages[i];
    const QSizeF mm = p.sizeMm();
    // Each page is a section, since RTF keeps the paper size per section. The margins are zero
    // because the texts are placed from the page's edge.
    s += i ? QStringLiteral("\\sect\\sectd") : QStringLiteral("\\sectd");
    s += QStringLiteral("\\pgwsxn%1\\pghsxn%2%3\\margl0\\margr0\\margt0\\margb0\n")
             .arg(twips(mm.width()))
             .arg(twips(mm.height()))
             .arg(p.orientation == Orientation::Landscape ? QStringLiteral("\\lndscpsxn") : QString());
    for (const Item& it : p.items) {
      if (it.kind != Item::Text || it.text.isEmpty()) continue;
      // Only the two fonts of the header are used: fixed-pitch fonts, and families that
      // resolveFamily replaces by another, take Courier New; the rest take Arial.
      const bool mono = printer::resolveFamily(it.font.name, it.font.fixedPitch) != it.font.name ||
                        it.font.fixedPitch;
      const QString align = (it.flags & printer::kTextRight)    ? QStringLiteral("\\qr")
                            : (it.flags & printer::kTextCenter) ? QStringLiteral("\\qc")
                                                                : QStringLiteral("\\ql");
      // Each text is a frame at a fixed place on the page; the minus after \absh makes its height
      // exact. Font sizes count in half points, so 10.5 becomes 21. The text is filled in last,
      // because a "%1" inside it would otherwise be replaced by a later arg().
      s += QStringLiteral("{\\pard\\pvpg\\phpg\\posx%1\\posy%2\\absw%3\\absh-%4%5\\f%6\\fs%7%8 %9\\par}\n")
               .arg(twips(it.rect.left()))
               .arg(twips(it.rect.top()))
               .arg(twips(it.rect.width()))
               .arg(twips(it.rect.height()))
               .arg(align)
               .arg(mono ? 1 : 0)
               .arg(static_cast<int>(std::lround(it.font.size * 2)))
               .arg(it.font.bold ? QStringLiteral("\\b") : QString())
               .arg(rtfText(it.text));
    }
  }
  s += QStringLiteral("}\n");
  writeBytes(file, s.toLatin1());
}

void exportSpreadsheetXml(const Grid& g, const QString& file, const QString& title) {
  QByteArray bytes;
  QXmlStreamWriter w(&bytes);
  w.setAutoFormatting(true);
  w.writeStartDocument();
  w.writeProcessingInstruction(QStringLiteral("mso-application"), QStringLiteral("progid=\"Excel.Sheet\""));
  const QString ss = QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet");
  w.writeDefaultNamespace(ss);
  // The prefix is needed besides the default namespace, which in XML does not apply to attributes.
  w.writeNamespace(ss, QStringLiteral("ss"));
  w.writeStartElement(ss, QStringLiteral("Workbook"));
  w.writeStartElement(ss, QStringLiteral("Worksheet"));
  w.writeAttribute(ss, QStringLiteral("Name"), (title.isEmpty() ? QStringLiteral("Отчет") : title).left(31));
  w.writeStartElement(ss, QStringLiteral("Table"));
  for (size_t c = 0; c < g.xs.size(); ++c) {
    w.writeStartElement(ss, QStringLiteral("Column"));
    // Widths are in points here: 25.4 mm gives 72.0.
    w.writeAttribute(ss, QStringLiteral("Width"), QString::number(columnWidthMm(g, c) * 72 / 25.4, 'f', 1));
    w.writeEndElement();
  }
  int lastRow = -1;
  int lastCol = -1;
  for (const auto& [key, cell] : g.cells) {
    const auto [row, col] = key;
    // A new row number closes the row before it, if there was one. Empty rows are not written; the
    // one-based Index carries the position.
    if (row != lastRow) {
      if (lastRow >= 0) w.writeEndElement();
      w.writeStartElement(ss, QStringLiteral("Row"));
      w.writeAttribute(ss, QStringLiteral("Index"), QString::number(row + 1));
      lastRow = row;
      lastCol = -1;
    }
    w.writeStartElement(ss, QStringLiteral("Cell"));
    // A cell needs an Index only after a gap: with cells in columns 0, 1 and 4, just the last gets
    // one, 5.
    if (col != lastCol + 1) w.writeAttribute(ss, QStringLiteral("Index"), QString::number(col + 1));
    lastCol = col;
    w.writeStartElement(ss, QStringLiteral("Data"));
    double v = 0;
    if (cellNumber(cell, v)) {
      w.writeAttribute(ss, QStringLiteral("Type"), QStringLiteral("Number"));
      // QString::number writes a dot whatever the system's locale, as the format requires.
      w.writeCharacters(QString::number(v, 'g', 15));
    } else {
      w.writeAttribute(ss, QStringLiteral("Type"), QStringLiteral("String"));
      w.writeCharacters(cell.text);
    }
    w.writeEndElement();
    w.writeEndElement();
  }
  // Closes the last row; a grid without cells has none open.
  if (lastRow >= 0) w.writeEndElement();
  w.writeEndElement();
  w.writeEndElement();
  w.writeEndElement();
  w.writeEndDocument();
  writeBytes(file, bytes);
}

}  // namespace

// The dot is part of the result; a value outside the enumeration gives an empty string, as in
// exportFilter.
QString exportExtension(ExportFormat f) {
  switch (f) {
    case ExportFormat::Pdf: return QStringLiteral(".pdf");
    case ExportFormat::Xlsx: return QStringLiteral(".xlsx");
    case ExportFormat::Ods: return QStringLiteral(".ods");
    case ExportFormat::Csv: return QStringLiteral(".csv");
    case ExportFormat::Rtf: return QStringLiteral(".rtf");
    case ExportFormat::SpreadsheetXml: return QStringLiteral(".xml");
    case ExportFormat::Png: return QStringLiteral(".png");
    case ExportFormat::Jpeg: return QStringLiteral(".jpg");
    case ExportFormat::Bmp: return QStringLiteral(".bmp");
  }
  return {};
}

QString exportFilter(ExportFormat f) {
  switch (f) {
    case ExportFormat::Pdf: return QStringLiteral("Документ PDF (*.pdf)");
    case ExportFormat::Xlsx: return QStringLiteral("Книга Excel (*.xlsx)");
    case ExportFormat::Ods: return QStringLiteral("Таблица OpenDocument (*.ods)");
    case ExportFormat::Csv: return QStringLiteral("Текст с разделителями (*.csv)");
    case ExportFormat::Rtf: return QStringLiteral("Документ RTF (*.rtf)");
    case ExportFormat::SpreadsheetXml: return QStringLiteral("Таблица XML (*.xml)");
    case ExportFormat::Png: return QStringLiteral("Рисунок PNG (*.png)");
    case ExportFormat::Jpeg: return QStringLiteral("Рисунок JPEG (*.jpg)");
    case ExportFormat::Bmp: return QStringLiteral("Рисунок BMP (*.bmp)");
  }
  return {};
}

// "act.png" with 3 pages gives "act.png", "act_2.png" and "act_3.png" in the same folder. The
// first page keeps the chosen name as it is, and inner dots survive: "a.b.png" continues as
// "a.b_2.png".
QStringList pictureFiles(const QString& file, int pages) {
  QStringList out;
  const QFileInfo fi(file);
  for (int i = 0; i < pages; ++i) {
    if (i == 0)
      out << file;
    else
      out << fi.dir().filePath(fi.completeBaseName() + QStringLiteral("_%1.").arg(i + 1) + fi.suffix());
  }
  return out;
}

void exportReport(const PreparedReport& r, ExportFormat f, const QString& file, const QString& title) {
  // Without author and subject, a PDF gets no XMP packet from here.
  exportReport(r, f, file, DocumentInfo{title, {}, {}});
}

void exportReport(const PreparedReport& r, ExportFormat f, const QString& file, const DocumentInfo& info) {
  const QString& title = info.title;
  // Checked before any file is opened, so an empty report leaves an existing file untouched.
  if (r.pages.empty()) fail(QStringLiteral("Отчет пуст"));
  switch (f) {
    case ExportFormat::Pdf: exportPdf(r, file, info); return;
    case ExportFormat::Png: exportPictures(r, file, "PNG"); return;
    case ExportFormat::Jpeg: exportPictures(r, file, "JPEG"); return;
    case ExportFormat::Bmp: exportPictures(r, file, "BMP"); return;
    case ExportFormat::Rtf: exportRtf(r, file); return;
    // The remaining formats need the grid, which is built only for them.
    default: break;
  }
  // Its cells point into r, so it is used only within this call.
  const Grid g = buildGrid(r);
  switch (f) {
    case ExportFormat::Xlsx: office::writeXlsx(gridBook(g, title, true), file); return;
    case ExportFormat::Ods: office::writeOds(gridBook(g, title, true), file); return;
    case ExportFormat::Csv: office::writeCsv(gridBook(g, title, false).sheet(0), file); return;
    case ExportFormat::SpreadsheetXml: exportSpreadsheetXml(g, file, title); return;
    default: return;
  }
}

QString exportFolder(const ini::IniFile& workstation, const QString& fallback) {
  const QString dir = workstation.readString(QStringLiteral("Dirs"), QStringLiteral("DirExpDoc"), QString()).trimmed();
  // A missing, empty or blank entry counts as not set.
  return dir.isEmpty() ? fallback : dir;
}

// Keeps the folder alone, made absolute, under the key that exportFolder reads, so the next export
// can start there.
void rememberExportFolder(ini::IniFile& workstation, const QString& file) {
  workstation.writeString(QStringLiteral("Dirs"), QStringLiteral("DirExpDoc"),
                          QDir::toNativeSeparators(QFileInfo(file).absolutePath()));
}

}  // namespace lmw::report
