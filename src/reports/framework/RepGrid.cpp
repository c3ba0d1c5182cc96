#include "reports/framework/RepGrid.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <climits>
#include <cstring>
#include <cmath>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/records/Real48.h"
#include "base/text/StrUtils.h"
#include "base/TrimCtlView.h"
#include "common/CellValueRule.h"
#include "common/office/OpenOfficeCalc.h"
#include "common/office/OpenOfficeWriter.h"
#include "platform/office/FileOut.h"
#include "platform/office/Handover.h"
#include "platform/office/Sheet.h"
#include "platform/office/XlsxWriter.h"
#include "platform/sys/LargeBlocks.h"
#include "reports/framework/WriteBeside.h"

namespace lmw::reports {

namespace {

constexpr QChar kNbsp(0x00A0);

// The file replaced whole by what put writes: a reader never sees half of it.
void SaveText(const QString& path, const std::function<void(const std::function<void(const char*, qsizetype)>&)>& put) {
  SavedText f(path);
  put([&](const char* p, qsizetype n) { f.write(p, n); });
  f.commit();
}

// Whether a cell text reads as a number as the spreadsheet export reads it
// (blanks and no-break spaces dropped, "," as "."), without allocating:
// the quoted export tests every cell of large grids.
bool readsAsNumber(QStringView t) {
  char buf[64];
  int n = 0;
  for (QChar ch : t) {
    const char16_t c = ch.unicode();
    if (c == u' ' || c == 0x00A0) continue;
    if (n >= 63) return false;
    if (c == u',')
      buf[n++] = '.';
    else if ((c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E')
      buf[n++] = static_cast<char>(c);
    else
      return false;
  }
  const char* b = buf;
  if (n > 0 && *b == '+') ++b;
  if (b == buf + n) return false;
  double v = 0;
  if (ExactDecimal(b, buf + n, v)) return true;  // most cells: no library call
  const auto [end, ec] = std::from_chars(b, buf + n, v);
  return ec == std::errc() && end == buf + n && std::isfinite(v);
}

// What a quoted cell is, told in one pass over its characters (quotes count
// as the blanks they become): a text at its first character that cannot be
// in a number (most texts at their first), a number where it is a plain
// decimal (a first minus, digits, one point or comma, blanks anywhere), which
// always reads whole and finite; anything else (a plus, an exponent, a
// misplaced sign, a long figure) is left to the full reading. The figure's
// bytes (no no-break spaces, a comma for the point) are written at d on the
// way, each character one byte, and count only where it is a number.
enum class CellKind { Text, Number, Unsure };

CellKind quotedKind(QStringView cell, char*& d) {
  int digits = 0, points = 0, kept = 0;
  bool unsure = false;
  char* o = d;
  for (const QChar ch : cell) {
    const char16_t u = ch.unicode();
    if (u >= u'0' && u <= u'9') {
      ++digits;
      *o++ = char(u);
    } else if (u == u'.' || u == u',') {
      ++points;
      *o++ = ',';
    } else if (u == u' ' || u == u'"') {
      *o++ = ' ';
      continue;
    } else if (u == kNbsp.unicode()) {
      continue;
    } else if (u == u'-') {
      unsure |= kept > 0;
      *o++ = '-';
    } else if (u == u'+' || u == u'e' || u == u'E') {
      unsure = true;
    } else {
      return CellKind::Text;
    }
    ++kept;
  }
  if (unsure || points > 1 || digits == 0 || kept > 63) return CellKind::Unsure;
  d = o;
  return CellKind::Number;
}

}  // namespace

namespace {
std::atomic<long long> g_tablesMade{0};
std::atomic<long long> g_cellsWalked{0};

// A table of room for n cells, none made yet. A large one's slots come on
// huge pages: advised before they are first written.
QStringList newTable(qsizetype n) {
  QStringList t;
  t.reserve(n);
  sys::adviseHugePages(t.data(), sizeof(QString) * size_t(t.capacity()));
  g_tablesMade.fetch_add(1, std::memory_order_relaxed);
  return t;
}
}  // namespace

long long RepGrid::tablesMade() { return g_tablesMade.load(std::memory_order_relaxed); }
long long RepGrid::cellsRemakeWalked() { return g_cellsWalked.load(std::memory_order_relaxed); }

void RepGrid::resize(int rowCount, int colCount) {
  rows = rowCount;
  cols = colCount;
  QStringList t = newTable(qsizetype(rows) * cols);
  t.resize(qsizetype(rows) * cols);
  texts = std::move(t);
  widthsPx.clear();
}

void RepGrid::reserve(int rowCount, int colCount) {
  const qsizetype n = qsizetype(std::max(rowCount, 0)) * std::max(colCount, 0);
  // A table is filled from its start: its whole capacity lies after it.
  const qsizetype room = texts.capacity();
  if (texts.isDetached() && room >= n && room <= 2 * n + 1024) return;
  texts = newTable(n);
}

void RepGrid::remake(int rowCount, int colCount) {
  reserve(rowCount, colCount);
  // Only the cells the kept table had can hold a text: those the resize
  // makes are null, and a table made afresh (a grid's first build, millions
  // of cells) has none to look at.
  const qsizetype had = std::min<qsizetype>(texts.size(), qsizetype(std::max(rowCount, 0)) * std::max(colCount, 0));
  remakeUncleared(rowCount, colCount);
  QString* t = texts.data();
  for (qsizetype i = 0; i < had; ++i)
    if (!t[i].isNull()) t[i] = QString();
  g_cellsWalked.fetch_add(had, std::memory_order_relaxed);
}

void RepGrid::remakeUncleared(int rowCount, int colCount) {
  reserve(rowCount, colCount);
  rows = rowCount;
  cols = colCount;
  fixedRows = fixedCols = 0;
  widthsPx.clear();
  texts.resize(qsizetype(rows) * cols);
}

double RepWidthFactor(double dpi, int screenWidth, int screenHeight) {
  if (screenWidth <= 0) return 1;
  unsigned char b[6];
  doubleToReal48(static_cast<double>(screenHeight) / screenWidth * dpi, b);
  return real48ToDouble(b);
}

QString ExportGridExcel(const RepGrid& g, double F, const QString& title, const QString& file) {
  if (F <= 0) F = 1;
  office::Workbook book;
  office::Sheet& sh = book.sheet(0);
  for (int c = 0; c < g.cols; ++c)
    sh.setColumnWidth(c, {office::ColumnWidth::Chars, std::trunc(g.width(c) / F * 10 + 1e-9)});
  const int top = title.isEmpty() ? 0 : 2;
  if (!title.isEmpty()) sh.setText(0, 0, title);
  for (int r = 0; r < g.rows; ++r)
    for (int c = 0; c < g.cols; ++c) {
      // The trimmed cell as a part of the cell's text: a number or a date
      // needs no copy of it.
      const QString& cell = g.cell(c, r);
      PutCellOfText(sh, r + top, c, cell, TrimCtlView(cell));
    }
  QString path = file;
  if (path.isEmpty()) path = office::uniqueFilePath(globals().DirTemp, QStringLiteral("Отчет"), QStringLiteral(".xlsx"));
  office::writeXlsx(book, path, {.streamRows = true});
  if (file.isEmpty()) office::handOver(path);
  return path;
}

QString ExportGridCalc(const RepGrid& g, double F, const QString& title) {
  if (F <= 0) F = 1;
  TOpenOfficeCalc calc;
  calc.Title = title;
  if (!calc.Connect() || !calc.CreateDocument()) return {};
  for (int c = 0; c < g.cols; ++c) {
    calc.ColumnWidth(c + 1, static_cast<int32_t>(std::trunc(g.width(c) / F * 2540)));
    for (int r = 0; r < g.rows; ++r) calc.SetCellText(r + 1, c + 1, TrimCtl(g.cell(c, r)).left(255));
  }
  calc.Disconnect();
  return calc.HandedOver;
}

QString ExportLinesWriter(const QStringList& lines, const QString& title) {
  TOpenOfficeWriter w;
  w.Title = title;
  if (!w.Connect() || !w.CreateDocument()) return {};
  for (const QString& l : lines) w.InsertText(l.left(255));
  w.InsertTable(4, 5);
  w.TxtInCell(QStringLiteral("*17*"), 2, 1);  // column 2, row 3
  w.Disconnect();
  return w.HandedOver;
}

QByteArray GridTabText(const RepGrid& g) {
  QByteArray out;
  out.reserve(g.rows * (g.cols * 10 + 3));
  QString line;
  for (int r = 0; r < g.rows; ++r) {
    line.clear();
    for (int c = 0; c < g.cols; ++c) {
      QString t = TrimCtl(g.cell(c, r)).left(255);
      t.remove(kNbsp);
      line += t;
      line += QLatin1Char('\t');
    }
    line += QStringLiteral(" \r\n");
    out += cp::toCp1251(line);
  }
  return out;
}

void EncodeGridQuoted(const RepGrid& g, qsizetype block, const std::function<void(const char*, qsizetype)>& put) {
  // Each cell is trimmed, cut and written straight as its bytes into the
  // block (only an unusual figure goes through a buffer of its own). A row is written only where the block has room for its longest
  // form; a full block goes to put and is filled again from its start.
  const qsizetype rowRoom = qsizetype(g.cols) * (255 + 3) + 2;
  QByteArray bytes(std::max(block, rowRoom), Qt::Uninitialized);
  char* const from = bytes.data();
  char* const end = from + bytes.size();
  char* d = from;
  char16_t t[255];
  for (int r = 0; r < g.rows; ++r) {
    if (end - d < rowRoom) {
      put(from, d - from);
      d = from;
    }
    for (int c = 0; c < g.cols; ++c) {
      const QStringView whole = TrimCtlView(g.cell(c, r));
      const QStringView cell = whole.first(std::min<qsizetype>(whole.size(), 255));
      const qsizetype n = cell.size();
      *d++ = '"';
      switch (n == 0 ? CellKind::Text : quotedKind(cell, d)) {
        case CellKind::Text:
          if (n == 0) {
            *d++ = ' ';
          } else {
            cp::toCp1251(cell, d);
            for (char* q = d; (q = static_cast<char*>(std::memchr(q, '"', size_t(d + n - q)))) != nullptr;) *q++ = ' ';
            d += n;
          }
          break;
        case CellKind::Number:
          break;  // written as it was told
        case CellKind::Unsure: {
          qsizetype m = n;
          for (qsizetype k = 0; k < n; ++k) t[k] = cell[k] == u'"' ? u' ' : cell[k].unicode();
          if (readsAsNumber(QStringView(t, n))) {
            m = 0;
            for (qsizetype k = 0; k < n; ++k)
              if (t[k] != kNbsp.unicode()) t[m++] = t[k] == u'.' ? u',' : t[k];
          }
          cp::toCp1251(QStringView(t, m), d);
          d += m;
          break;
        }
      }
      *d++ = '"';
      *d++ = ';';
    }
    *d++ = '\r';
    *d++ = '\n';
  }
  if (d > from) put(from, d - from);
}

QByteArray GridQuotedText(const RepGrid& g) {
  QByteArray out;
  out.reserve(g.rows * (g.cols * 12 + 2));
  EncodeGridQuoted(g, qsizetype(1) << 18, [&](const char* p, qsizetype n) { out.append(p, n); });
  return out;
}

bool ExpAndSaveExcelStGrid(const RepGrid& g, double F, const QString& fileName) {
  try {
    ExportGridExcel(g, F, QString(), fileName);
    return true;
  } catch (...) {
    return false;
  }
}

bool ExpAndSaveCSVStGrid(const RepGrid& g, const QString& fileName) {
  try {
    // Streamed in blocks: a large grid's text is never held whole.
    SaveText(fileName, [&](const auto& write) { EncodeGridQuoted(g, qsizetype(1) << 18, write); });
    return true;
  } catch (...) {
    return false;
  }
}

void EncodeTextLines(const QStringList& lines, qsizetype block,
                     const std::function<void(const char*, qsizetype)>& put) {
  QByteArray bytes(block, Qt::Uninitialized);
  qsizetype used = 0;
  for (const QString& l : lines) {
    const qsizetype need = l.size() + 2;
    if (used + need > bytes.size()) {
      if (used > 0) put(bytes.constData(), used);
      used = 0;
      if (need > bytes.size()) bytes.resize(need);
    }
    PutTextLine(l, bytes.data() + used);
    used += need;
  }
  if (used > 0) put(bytes.constData(), used);
}


void WriteTextLines(const QString& path, const QStringList& lines) {
  SaveText(path, [&](const auto& write) { EncodeTextLines(lines, qsizetype(1) << 18, write); });
}

void WriteTextBytes(const QString& path, const QByteArray& bytes) {
  SaveText(path, [&](const auto& write) { write(bytes.constData(), bytes.size()); });
}

char* PutTextLine(QStringView line, char* at) {
  cp::toCp1251(line, at);
  at += line.size();
  *at++ = '\r';
  *at++ = '\n';
  return at;
}

void AppendTextLines(const QStringList& lines, QByteArray& bytes) {
  qsizetype at = bytes.size(), need = 0;
  for (const QString& l : lines) need += l.size() + 2;
  bytes.resize(at + need);
  char* d = bytes.data() + at;
  for (const QString& l : lines) d = PutTextLine(l, d);
}

void WriteTextBytes(const QString& path, const std::vector<QByteArray>& blocks) {
  SaveText(path, [&](const auto& write) {
    for (const QByteArray& b : blocks)
      if (!b.isEmpty()) write(b.constData(), b.size());
  });
}

}  // namespace lmw::reports
