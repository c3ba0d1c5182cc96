// Streamed rows are written as XML of our own into the library's package:
// every member must be what the library writes cell by cell, whatever the
// cells hold, and the sheet deflated in pieces must read as one stream.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <string>

#include "platform/PyCheck.h"
#include "platform/office/Sheet.h"
#include "platform/office/XlsxRows.h"
#include "platform/office/XlsxWriter.h"
#include "platform/office/Zip.h"
#include "platform/sys/KeptThreads.h"

using namespace lmw;
using namespace lmw::office;

namespace {

struct WritingAs {
  explicit WritingAs(bool library, int pieces = 0) : saved(detail::xlsxWriting()) {
    detail::xlsxWriting() = {library, pieces};
  }
  ~WritingAs() { detail::xlsxWriting() = saved; }
  detail::XlsxWriting saved;
};

// The members' names in the order they lie in the file.
QStringList memberNames(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray z = f.readAll();
  QStringList out;
  auto u16 = [&](qsizetype at) { return int(uint8_t(z[at])) | int(uint8_t(z[at + 1])) << 8; };
  auto u32 = [&](qsizetype at) { return uint32_t(u16(at)) | uint32_t(u16(at + 2)) << 16; };
  for (qsizetype at = 0; at + 30 <= z.size() && u32(at) == 0x04034b50u;) {
    const int n = u16(at + 26), extra = u16(at + 28);
    out << QString::fromUtf8(z.mid(at + 30, n));
    at += 30 + n + extra + qsizetype(u32(at + 18));
  }
  return out;
}

struct Written {
  QStringList names;
  std::map<QString, QByteArray> members;
  qint64 size = 0;
};

Written written(const QString& path) {
  Written w;
  w.names = memberNames(path);
  w.size = QFileInfo(path).size();
  const ZipReader z(path);
  for (const QString& n : w.names) w.members[n] = z.read(n).value_or(QByteArray("(none)"));
  return w;
}

// Both ways, every member but the properties (which hold the time of writing).
void expectTheLibrarysOwn(const Workbook& book, const QString& dir, int pieces) {
  const QString lib = dir + "/library.xlsx", own = dir + "/own.xlsx";
  {
    WritingAs as(true);
    writeXlsx(book, lib, {.streamRows = true});
  }
  {
    WritingAs as(false, pieces);
    writeXlsx(book, own, {.streamRows = true});
  }
  const Written a = written(lib), b = written(own);
  ASSERT_FALSE(a.names.isEmpty());
  EXPECT_EQ(a.names, b.names);
  for (const auto& [name, bytes] : a.members) {
    if (name == QStringLiteral("docProps/core.xml")) continue;
    SCOPED_TRACE(name.toStdString());
    const QByteArray& other = b.members.count(name) ? b.members.at(name) : QByteArray();
    if (bytes != other) {
      qsizetype k = 0;
      while (k < bytes.size() && k < other.size() && bytes[k] == other[k]) ++k;
      ADD_FAILURE() << "differs at " << k << "\nlibrary: " << bytes.mid(std::max<qsizetype>(0, k - 80), 200).toStdString()
                    << "\nours:    " << other.mid(std::max<qsizetype>(0, k - 80), 200).toStdString();
    }
  }
  // One piece is the library's own deflate: the same file, byte for byte
  // but the time in its properties, is the same length.
  if (pieces == 1) {
    EXPECT_EQ(a.size, b.size);
  }
}

Workbook awkwardBook() {
  Workbook wb;
  Sheet& s = wb.sheet(0);
  const QString longText = QString(32766, QLatin1Char('x')) + QString::fromUtf16(u"😀");
  const QStringList texts = {QStringLiteral("Товар \"А\" & <Ко> 'к' >"),
                             QStringLiteral("  два  пробела "),
                             QStringLiteral(" "),
                             QStringLiteral("\tтаб впереди"),
                             QStringLiteral("строка\n"),
                             QStringLiteral("строка\nвторая\r\tтаб"),
                             QStringLiteral("конец\r"),
                             QString(QChar(1)) + QStringLiteral("x\x1f\x0b\x0c"),
                             QStringLiteral("a") + QChar(0x7f),
                             QStringLiteral("_x0041_"),
                             QChar(0xA0) + QStringLiteral("nbsp") + QChar(0xA0),
                             QStringLiteral("смайл 😀 конец"),
                             QString(QChar(0xD800)) + QStringLiteral("одинокий"),
                             QString(QChar(0xDC00)) + QStringLiteral("низкий") + QChar(0xDBFF),
                             QString::fromUtf16(u"€ ₽ \u007F\u0080\u07FF\u0800\uFFFD\uFFFF 𝄞"),
                             longText,
                             QString(40000, QLatin1Char('y')),
                             QStringLiteral("0012"),
                             QString(),
                             QStringLiteral("-")};
  for (int i = 0; i < texts.size(); ++i) s.setText(i, 0, texts[i]);
  const double numbers[] = {0,
                            -0.0,
                            0.1,
                            0.1 + 0.2,
                            1.0 / 3,
                            -7.25,
                            0.5,
                            1e-4,
                            1e-5,
                            -1e-5,
                            1e15 - 1,
                            1e15,
                            -1e15,
                            1e16,
                            1234567890123456.0,
                            12345678901234567.0,
                            9007199254740993.0,
                            123456789012345678.0,
                            1e20,
                            1.5e300,
                            std::numeric_limits<double>::max(),
                            1e-300,
                            5e-324,
                            -2147483648.0,
                            4294967296.5,
                            45658};
  for (int i = 0; i < int(std::size(numbers)); ++i) s.setNumber(i, 1, numbers[i]);
  s.setInteger(0, 2, 7);
  s.setInteger(1, 2, -1);
  s.setInteger(2, 2, std::numeric_limits<int32_t>::min());
  // Formats first used out of the order they were made in, a format that is
  // the default's, blanks with a format, an empty text with one.
  s.editFormat(25, 1, [](CellFormat& f) { f.date = true; });
  s.editFormat(3, 2, [](CellFormat& f) { f.hAlign = HAlign::General; });
  s.editFormat(4, 2, [](CellFormat& f) { f.bold = true; });
  s.editFormat(0, 1, [](CellFormat& f) {
    f.hasFill = true;
    f.fillRgb = 0xC0C0C0;
    f.left = {LineStyle::Medium, 0, 0};
  });
  s.editFormat(16, 0, [](CellFormat& f) { f.bold = true; });
  s.editFormat(5, 3, [](CellFormat& f) {
    f.wrap = true;
    f.vAlign = VAlign::Top;
  });
  s.setText(30, 5, QStringLiteral("после пропуска"));
  s.setNumber(31, 16383, 3);  // the last column
  s.setColumnWidth(0, {ColumnWidth::Chars, 30});
  s.setColumnWidth(5, {ColumnWidth::Chars, 12.5});
  s.setMargins({36, 18, 72, 72, 10, 10});
  s.addPageBreakBefore(10);
  wb.sheet(1);  // a sheet with no cells between two
  Sheet& third = wb.sheet(2);
  third.setNumber(3, 2, 2.5);  // one cell: the dimension is the cell
  Sheet& fourth = wb.sheet(3);
  fourth.setText(2, 1, QStringLiteral("второй"));
  fourth.setNumber(5, 3, -0.25);
  fourth.editFormat(5, 3, [](CellFormat& f) { f.bold = true; });
  return wb;
}

}  // namespace

TEST(XlsxOwnRows, EveryMemberIsTheLibrarysOwn) {
  QTemporaryDir dir;
  for (const int pieces : {1, 3, 0}) {
    SCOPED_TRACE(pieces);
    expectTheLibrarysOwn(awkwardBook(), dir.path(), pieces);
  }
  // The library's own ways stay where a sheet holds what only it writes.
  Workbook formula = awkwardBook();
  formula.sheet(2).setFormula(0, 0, QStringLiteral("=C4*2"));
  Workbook notFinite = awkwardBook();
  notFinite.sheet(3).setNumber(7, 0, std::numeric_limits<double>::infinity());
  for (const Workbook* b : {&formula, &notFinite}) expectTheLibrarysOwn(*b, dir.path(), 0);
  expectTheLibrarysOwn(Workbook(), dir.path(), 0);
}

TEST(XlsxOwnRows, RandomFiguresAreTheLibrarysOwn) {
  // Figures of every size the reports hold: sums with kopecks, quantities,
  // prices divided, and raw bit patterns.
  QRandomGenerator rnd(20270101);
  Workbook wb;
  Sheet& s = wb.sheet(0);
  for (int r = 0; r < 4000; ++r) {
    s.setNumber(r, 0, double(qint64(rnd.generate64() % 100000000000)) / 100);
    s.setNumber(r, 1, double(int32_t(rnd.generate())));
    s.setNumber(r, 2, double(rnd.bounded(1000000)) / double(1 + rnd.bounded(997)));
    double bits;
    do {
      const quint64 v = rnd.generate64();
      std::memcpy(&bits, &v, sizeof bits);
    } while (!std::isfinite(bits));
    s.setNumber(r, 3, bits);
    s.setNumber(r, 4, std::ldexp(double(rnd.generate()), int(rnd.bounded(120)) - 60));
  }
  QTemporaryDir dir;
  expectTheLibrarysOwn(wb, dir.path(), 2);
}

TEST(XlsxOwnRows, ALargeSheetInPiecesReadsWhole) {
  // About 4 MB of sheet XML: deflated in several pieces by its size.
  Workbook wb;
  Sheet& s = wb.sheet(0);
  const int rows = 30000;
  for (int r = 0; r < rows; ++r) {
    s.setText(r, 0, QStringLiteral("Товар %1 & <ко>").arg(r));
    s.setNumber(r, 1, r * 0.25);
    s.setInteger(r, 2, -r);
    s.setText(r, 3, QStringLiteral("-"));
  }
  QTemporaryDir dir;
  // Streamed or whole, its pieces deflated beside or, where no thread is
  // to be had, here.
  for (const bool streamed : {true, false})
    for (const bool threads : {true, false}) {
      SCOPED_TRACE(std::string(streamed ? "streamed" : "whole") + (threads ? "" : ", no thread to be had"));
      std::optional<sys::NoThreadsStart> none;
      if (!threads) none.emplace();
      const QString path = dir.filePath(QStringLiteral("большой-%1-%2.xlsx").arg(int(streamed)).arg(int(threads)));
      writeXlsx(wb, path, {.streamRows = streamed});
      none.reset();
      const auto j = test::runPythonJson(QStringLiteral(R"(
import json, sys, zipfile, openpyxl
z = zipfile.ZipFile(sys.argv[1])
ws = openpyxl.load_workbook(sys.argv[1], read_only=True).worksheets[0]
rows = [[c.value for c in row] for row in ws.iter_rows()]
bad = [i for i, r in enumerate(rows) if r != ['Товар %d & <ко>' % i, i * 0.25, -i, '-']]
print(json.dumps({'test': z.testzip(), 'sheet': z.getinfo('xl/worksheets/sheet1.xml').file_size,
                  'rows': len(rows), 'bad': bad[:5]}))
)"),
                                         {path});
      const auto o = j.object();
      EXPECT_TRUE(o["test"].isNull());  // every member's CRC holds
      EXPECT_GT(o["sheet"].toInt(), 3 << 20);
      EXPECT_EQ(o["rows"].toInt(), rows);
      EXPECT_EQ(o["bad"].toArray(), QJsonArray());
    }
}

// A sheet of some sixty pieces holds at once only the pieces being
// deflated (at most eight, each its text's room and its deflate room, under
// a megabyte) and the deflated bytes, not its whole text; also after a
// workbook of longer rows, whose pieces' rooms the sheet's take over.
TEST(XlsxOwnRows, ASheetOfManyPiecesHoldsOnlyThePiecesInFlight) {
  {
    Workbook before;
    QRandomGenerator rnd(7);
    for (int r = 0; r < 12000; ++r) {
      QString t;
      for (int k = 0; k < 60; ++k) t += QChar(char16_t(0x4E00 + rnd.bounded(0x5000)));
      before.sheet(0).setText(r, 0, t);
    }
    QTemporaryDir dir;
    writeXlsx(before, dir.filePath("before.xlsx"), {.streamRows = true});
  }
  Workbook wb;
  Sheet& s = wb.sheet(0);
  const int rows = 90000;
  for (int r = 0; r < rows; ++r) {
    s.setText(r, 0, QStringLiteral("Товар %1").arg(r));
    for (int c = 1; c <= 9; ++c) s.setNumber(r, c, r * 0.25 + c);
  }
  QTemporaryDir dir;
  const QString path = dir.filePath("много.xlsx");
  writeXlsx(wb, path, {.streamRows = true});
  const auto j = test::runPythonJson(QStringLiteral(R"(
import json, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
i = z.getinfo('xl/worksheets/sheet1.xml')
text = z.read(i.filename)
print(json.dumps({'test': z.testzip(), 'size': i.file_size, 'packed': i.compress_size,
                  'last': text.count(b'<row r="%d">' % int(sys.argv[2]))}))
)"),
                                     {path, QString::number(rows)});
  const auto o = j.object();
  EXPECT_TRUE(o["test"].isNull());
  EXPECT_EQ(o["last"].toInt(), 1);
  const qint64 text = qint64(o["size"].toDouble()), packed = qint64(o["packed"].toDouble());
  ASSERT_GT(text, qint64(30) << 20);
  const qint64 bound = (qint64(6) << 20) + packed;
  EXPECT_LE(streamedRowsHeldPeak(), bound) << "text " << text << ", deflated " << packed;
  EXPECT_GT(streamedRowsHeldPeak(), 0);
}

// Mailed workbooks must not grow for being deflated in pieces on threads:
// the pieces' joins cost a few bytes each against the library's one
// stream. And every piece of rows is on its thread before the library
// writes the rest of the package, not left for the end.
TEST(XlsxOwnRows, ASheetDeflatedInPiecesIsAboutTheLibrarysSize) {
  Workbook wb;
  Sheet& s = wb.sheet(0);
  const int rows = 30000;
  for (int r = 0; r < rows; ++r) {
    s.setInteger(r, 0, r + 1);
    s.setText(r, 1, QStringLiteral("Товар номер %1, упаковка %2 шт.").arg(1001 + r).arg(r % 24 + 1));
    s.setNumber(r, 2, (r % 977) * 1.25);
    s.setText(r, 3, QStringLiteral("-"));
    s.setNumber(r, 4, (r * 7919 % 100003) / 100.0);
  }
  QTemporaryDir dir;
  const QString lib = dir.filePath("library.xlsx"), own = dir.filePath("own.xlsx");
  {
    WritingAs as(true);
    writeXlsx(wb, lib, {.streamRows = true});
  }
  {
    WritingAs as(false, 0);
    writeXlsx(wb, own, {.streamRows = true});
  }
  EXPECT_EQ(streamedRowsLaunchedAtFinish(), 0);
  const qint64 a = QFileInfo(lib).size(), b = QFileInfo(own).size();
  ASSERT_GT(a, 100000);
  EXPECT_LE(b, a + a / 200) << "library " << a << ", ours " << b;
  EXPECT_EQ(written(lib).members.at(QStringLiteral("xl/worksheets/sheet1.xml")),
            written(own).members.at(QStringLiteral("xl/worksheets/sheet1.xml")));
}

// A streamed sheet's pieces are deflated each on its own, none reaching back
// into the text before it (which is what lets them be made by a compressor
// that takes no dictionary, at a third of zlib's work): each inflates alone
// to its part of the sheet's text, every one but the last ends on a byte
// without ending the stream, and joined they are the text, its size and its
// checksum. Texts that deflate well and texts that barely deflate, one row
// and many.
TEST(XlsxOwnRows, EachPieceOfAStreamedSheetInflatesAlone) {
  QRandomGenerator rnd(20270102);
  auto wideText = [&rnd] {
    QString t;
    for (int k = 0; k < 60; ++k) t += QChar(char16_t(0x4E00 + rnd.bounded(0x5000)));
    return t;
  };
  struct Case {
    const char* name;
    int rows;
    bool wide;  // texts of random characters: a third of their size deflated at best
  } const cases[] = {{"one row", 1, false}, {"many rows", 40000, false}, {"random texts", 12000, true}};
  const QByteArray empty =
      QByteArrayLiteral("<worksheet><dimension ref=\"A1\"/><sheetData/><pageMargins/></worksheet>");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sheet s(QStringLiteral("Лист1"));
    for (int r = 0; r < c.rows; ++r) {
      s.setText(r, 0, c.wide ? wideText() : QStringLiteral("Товар %1").arg(r));
      s.setNumber(r, 1, r * 0.5);
    }
    SheetRowsXml rows(0);
    ASSERT_TRUE(appendSheetRows(s, [](uint32_t) { return 0; }, rows));
    DeflatedMember m;
    ASSERT_TRUE(rows.finish(empty, m));
    ASSERT_GE(m.pieces.size(), 3u);  // the head, the rows, the tail
    QByteArray whole;
    for (size_t k = 0; k < m.pieces.size(); ++k) {
      SCOPED_TRACE(k);
      const QByteArray& p = m.pieces[k];
      const bool last = k + 1 == m.pieces.size();
      z_stream z{};
      ASSERT_EQ(inflateInit2(&z, -MAX_WBITS), Z_OK);
      QByteArray text(qsizetype(64) << 20, '\0');
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(p.constData()));
      z.avail_in = uInt(p.size());
      z.next_out = reinterpret_cast<Bytef*>(text.data());
      z.avail_out = uInt(text.size());
      const int e = inflate(&z, Z_SYNC_FLUSH);
      const bool ended = e == Z_STREAM_END;
      EXPECT_TRUE(e == Z_OK || ended) << z.msg;
      EXPECT_EQ(ended, last);
      EXPECT_EQ(z.avail_in, 0u);
      // A piece that goes on ends in an empty stored block: 00 00 FF FF.
      if (!last) {
        EXPECT_EQ(p.right(4), QByteArray("\0\0\xFF\xFF", 4));
      }
      text.resize(qsizetype(z.total_out));
      inflateEnd(&z);
      whole += text;
    }
    EXPECT_TRUE(whole.startsWith("<worksheet><dimension ref=\"A1:B"));
    EXPECT_TRUE(whole.endsWith("</sheetData><pageMargins/></worksheet>"));
    EXPECT_EQ(whole.count("<row "), c.rows);
    EXPECT_EQ(whole.size(), m.size);
    EXPECT_EQ(m.crc, uint32_t(crc32_z(0, reinterpret_cast<const Bytef*>(whole.constData()), size_t(whole.size()))));
    if (c.wide) {
      EXPECT_GT(m.bytes(), m.size / 3);  // barely deflated, as meant
    }
  }
}

// Rows given one at a time, each laid out in the room of the row before it,
// make the workbook the sheet holding them makes: every member but the
// properties. A row with what only the library writes (a number that is
// not finite) leaves no file, for the caller to write the sheet instead.
TEST(XlsxOwnRows, RowsGivenOneAtATimeAreTheSheetsOwn) {
  QRandomGenerator rnd(20270103);
  Workbook whole;
  whole.sheet(1).setText(2, 1, QStringLiteral("второй"));
  Sheet& s = whole.sheet(0);
  s.setColumnWidth(0, {ColumnWidth::Chars, 30});
  s.setColumnWidth(3, {ColumnWidth::Chars, 7.5});
  s.setMargins({36, 18, 72, 72, 10, 10});
  const int rows = 20000;
  for (int r = 0; r < rows; ++r) {
    if (r % 97 == 5) continue;  // a row of no cells
    s.setText(r, 0, QStringLiteral("Товар %1 & <ко>").arg(r));
    s.setNumber(r, 1, double(rnd.bounded(1000000)) / 100);
    if (r % 3 == 0) s.setInteger(r, 2, -r);
    s.setText(r, 4, r % 5 ? QStringLiteral("-") : QStringLiteral(" пробел "));
  }
  auto cellsOnly = [](const Workbook& from) {
    Workbook b;
    Sheet& first = b.sheet(0);
    for (const auto& [col, w] : from.sheet(0).columnWidths()) first.setColumnWidth(col, w);
    first.setMargins(from.sheet(0).margins());
    Sheet& second = b.sheet(1);
    second.setText(2, 1, from.sheet(1).cell(2, 1).text);
    return b;
  };
  QTemporaryDir dir;
  const QString sheetPath = dir.filePath("sheet.xlsx"), rowsPath = dir.filePath("rows.xlsx");
  writeXlsx(whole, sheetPath, {.streamRows = true});
  std::vector<Cell> room;
  int asked = 0;
  const StreamedRows given{s.rowCount(), [&](int r) -> const std::vector<Cell>& {
                             EXPECT_EQ(r, asked++);
                             room.assign(s.row(r).begin(), s.row(r).end());
                             return room;
                           }};
  ASSERT_TRUE(writeXlsxRows(cellsOnly(whole), given, rowsPath));
  EXPECT_EQ(asked, s.rowCount());
  const Written a = written(sheetPath), b = written(rowsPath);
  EXPECT_EQ(a.names, b.names);
  for (const auto& [name, bytes] : a.members)
    if (name != QStringLiteral("docProps/core.xml")) {
      EXPECT_TRUE(bytes == b.members.at(name)) << name.toStdString();
    }

  Workbook notFinite = whole;
  notFinite.sheet(0).setNumber(rows - 1, 1, std::numeric_limits<double>::infinity());
  const Sheet& n = notFinite.sheet(0);
  const QString refused = dir.filePath("refused.xlsx");
  EXPECT_FALSE(writeXlsxRows(cellsOnly(notFinite),
                             {n.rowCount(), [&](int r) -> const std::vector<Cell>& { return n.row(r); }}, refused));
  EXPECT_FALSE(QFileInfo::exists(refused));
  // A first sheet that holds cells of its own is not given rows.
  EXPECT_FALSE(writeXlsxRows(whole, given, refused));
  EXPECT_FALSE(QFileInfo::exists(refused));
}

TEST(XlsxOwnRows, AFileThatCannotBeWrittenFailsAsTheLibrarysDoes) {
  Workbook wb;
  wb.sheet(0).setText(0, 0, QStringLiteral("x"));
  const QString path = QStringLiteral("/nonexistent-folder/книга.xlsx");
  std::string messages[2];
  for (const bool library : {true, false}) {
    WritingAs as(library);
    try {
      writeXlsx(wb, path, {.streamRows = true});
      ADD_FAILURE() << "written";
    } catch (const OfficeError& e) {
      messages[library] = e.what();
    }
  }
  EXPECT_FALSE(messages[0].empty());
  EXPECT_EQ(messages[0], messages[1]);
  EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(XlsxOwnRows, AWorkbookAfterALargerOneHoldsOnlyItsOwnRows) {
  // The rooms a large sheet's pieces were written in serve the next
  // workbooks: each must be the library's own, nothing of the sheet
  // before it left in.
  auto book = [](int rows, const QString& text) {
    Workbook wb;
    Sheet& s = wb.sheet(0);
    for (int r = 0; r < rows; ++r) {
      s.setText(r, 0, text.arg(r));
      s.setNumber(r, 1, r * 0.5);
    }
    return wb;
  };
  QTemporaryDir dir;
  {
    WritingAs as(false, 0);
    writeXlsx(book(60000, QStringLiteral("большая строка %1 ")), dir.filePath("large.xlsx"), {.streamRows = true});
  }
  for (const int rows : {25000, 3, 0}) {
    SCOPED_TRACE(rows);
    expectTheLibrarysOwn(book(rows, QStringLiteral("м%1")), dir.path(), 0);
  }
  expectTheLibrarysOwn(awkwardBook(), dir.path(), 0);
}

// Rows given one at a time are not checked against the sheet's formats: a
// cell naming one the sheet does not hold is written in the default format,
// as the library's own cells are, rather than read through a format that is
// not there.
TEST(XlsxOwnRows, ARowCellOfAFormatTheSheetLacksIsWrittenInTheDefault) {
  auto rows = [](uint32_t format) {
    std::vector<Cell> cells(2);
    cells[0].kind = CellKind::Text;
    cells[0].text = QStringLiteral("товар");
    cells[1].kind = CellKind::Number;
    cells[1].number = 2.5;
    for (Cell& c : cells) c.format = format;
    return cells;
  };
  QTemporaryDir dir;
  std::map<uint32_t, QByteArray> sheets;
  for (const uint32_t format : {0u, 1u, 77u}) {
    const std::vector<Cell> cells = rows(format);
    const QString path = dir.filePath(QStringLiteral("f%1.xlsx").arg(format));
    ASSERT_TRUE(writeXlsxRows(Workbook(), {2, [&](int) -> const std::vector<Cell>& { return cells; }}, path));
    sheets[format] = written(path).members.at(QStringLiteral("xl/worksheets/sheet1.xml"));
  }
  EXPECT_FALSE(sheets[0].isEmpty());
  EXPECT_EQ(sheets[1], sheets[0]);
  EXPECT_EQ(sheets[77], sheets[0]);
}
