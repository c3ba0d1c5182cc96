#include "platform/office/XlsxWriter.h"

#include <xlsxwriter.h>

#include <locale.h>

#include <QFile>
#include <QStringEncoder>
#include <deque>
#include <vector>

#include "platform/office/FileOut.h"
#include "platform/office/Sheet.h"
#include "platform/office/XlsxRows.h"
#include "platform/office/Zip.h"

namespace lmw::office {

namespace {

constexpr int kMaxString = 32767;  // the longest text a cell of the format holds

uint8_t lxwBorder(LineStyle s) {
  switch (s) {
    case LineStyle::None: return LXW_BORDER_NONE;
    case LineStyle::Hair: return LXW_BORDER_HAIR;
    case LineStyle::Thin: return LXW_BORDER_THIN;
    case LineStyle::Medium: return LXW_BORDER_MEDIUM;
    case LineStyle::Thick: return LXW_BORDER_THICK;
  }
  return LXW_BORDER_NONE;
}

lxw_color_t lxwColor(uint32_t rgb) { return rgb == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : rgb; }

lxw_format* makeFormat(lxw_workbook* wb, const CellFormat& f) {
  lxw_format* x = workbook_add_format(wb);
  if (f.fontSize > 0) format_set_font_size(x, f.fontSize);
  if (f.bold) format_set_bold(x);
  if (f.hasFill) {
    format_set_pattern(x, LXW_PATTERN_SOLID);
    format_set_bg_color(x, lxwColor(f.fillRgb));
  }
  switch (f.hAlign) {
    case HAlign::General: break;
    case HAlign::Left: format_set_align(x, LXW_ALIGN_LEFT); break;
    case HAlign::Center: format_set_align(x, LXW_ALIGN_CENTER); break;
    case HAlign::Right: format_set_align(x, LXW_ALIGN_RIGHT); break;
    case HAlign::Justify: format_set_align(x, LXW_ALIGN_JUSTIFY); break;
  }
  switch (f.vAlign) {
    case VAlign::Default: break;
    case VAlign::Top: format_set_align(x, LXW_ALIGN_VERTICAL_TOP); break;
    case VAlign::Center: format_set_align(x, LXW_ALIGN_VERTICAL_CENTER); break;
    case VAlign::Bottom: format_set_align(x, LXW_ALIGN_VERTICAL_BOTTOM); break;
    case VAlign::Justify: format_set_align(x, LXW_ALIGN_VERTICAL_JUSTIFY); break;
  }
  if (f.wrap) format_set_text_wrap(x);
  if (f.date) format_set_num_format(x, f.fullYear ? "dd.mm.yyyy" : "dd.mm.yy");
  auto side = [&](const BorderLine& b, void (*style)(lxw_format*, uint8_t), void (*color)(lxw_format*, lxw_color_t)) {
    if (b.style == LineStyle::None) return;
    style(x, lxwBorder(b.style));
    if (b.rgb != 0) color(x, b.rgb);
  };
  side(f.left, format_set_left, format_set_left_color);
  side(f.top, format_set_top, format_set_top_color);
  side(f.right, format_set_right, format_set_right_color);
  side(f.bottom, format_set_bottom, format_set_bottom_color);
  return x;
}

// Formulas may come with ";" between arguments (the office suite's API
// grammar); the file format wants ",". Texts in quotes stay as they are.
QByteArray xlsxFormula(const QString& f) {
  QString out;
  bool quoted = false;
  for (QChar c : f) {
    if (c == '"') quoted = !quoted;
    out += (!quoted && c == ';') ? QChar(',') : c;
  }
  return out.toUtf8();
}

QString sheetName(const QString& n, int index) {
  QString s = n;
  for (QChar& c : s)
    if (QStringLiteral("[]:*?/\\").contains(c)) c = '_';
  s = s.left(31);
  return s.isEmpty() ? QStringLiteral("Лист%1").arg(index + 1) : s;
}

void check(lxw_error e, const char* what) {
  if (e != LXW_NO_ERROR) throw OfficeError(std::string(what) + ": " + lxw_strerror(e));
}

// A cell's text as the library takes it (UTF-8, ended by a zero), in one
// buffer for every cell of the sheet.
class Utf8Text {
 public:
  const char* operator()(QStringView s) {
    s = s.left(kMaxString);
    buf_.resize(enc_.requiredSpace(s.size()) + 1);
    char* end = enc_.appendToBuffer(buf_.data(), s);
    *end = 0;
    return buf_.constData();
  }

 private:
  QStringEncoder enc_{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
  QByteArray buf_;
};

// The library's formats of a sheet's formats, made as first used.
class SheetFormats {
 public:
  SheetFormats(lxw_workbook* wb, const Sheet& sh) : wb_(wb), sh_(sh), fmts_(sh.formats().size(), nullptr) {}
  // The default's (null) for 0. A format the sheet does not hold is the
  // caller's mistake (a sheet's own cells cannot name one; rows given one at
  // a time are not checked): caught in a debug build, the default's else.
  lxw_format* operator()(uint32_t i) {
    Q_ASSERT_X(i < fmts_.size(), "SheetFormats", "a cell names a format its sheet does not hold");
    if (i == 0 || i >= fmts_.size()) return nullptr;
    if (!fmts_[i]) fmts_[i] = makeFormat(wb_, sh_.formats()[i]);
    return fmts_[i];
  }

 private:
  lxw_workbook* wb_;
  const Sheet& sh_;
  std::vector<lxw_format*> fmts_;
};

// The sheet through the library; its cells too unless they are written as
// XML of our own.
void writeSheet(lxw_worksheet* ws, const Sheet& sh, SheetFormats& fmt, bool cells) {
  Utf8Text utf8;
  for (const auto& [col, w] : sh.columnWidths())
    check(worksheet_set_column(ws, static_cast<lxw_col_t>(col), static_cast<lxw_col_t>(col), w.chars(), nullptr),
          "column");
  const auto& outline = sh.rowOutlines();
  for (const auto& [row, h] : sh.rowHeights())
    if (!outline.count(row)) check(worksheet_set_row(ws, static_cast<lxw_row_t>(row), h, nullptr), "row");
  for (const auto& [row, o] : outline) {
    lxw_row_col_options opt{};
    opt.hidden = o.hidden;
    opt.level = static_cast<uint8_t>(o.level);
    opt.collapsed = o.collapsed;
    const auto h = sh.rowHeights().find(row);
    check(worksheet_set_row_opt(ws, static_cast<lxw_row_t>(row),
                                h != sh.rowHeights().end() ? h->second : LXW_DEF_ROW_HEIGHT, nullptr, &opt),
          "row");
  }
  // Below is the file's default; a sheet that never said otherwise is written as before.
  if (!sh.summaryBelow()) worksheet_outline_settings(ws, LXW_TRUE, LXW_FALSE, LXW_TRUE, LXW_FALSE);
  for (const Range& m : sh.merges())
    check(worksheet_merge_range(ws, static_cast<lxw_row_t>(m.firstRow), static_cast<lxw_col_t>(m.firstCol),
                                static_cast<lxw_row_t>(m.lastRow), static_cast<lxw_col_t>(m.lastCol), "",
                                fmt(sh.cell(m.firstRow, m.firstCol).format)),
          "merge");
  for (int r = 0; cells && r < sh.rowCount(); ++r) {
    const auto& row = sh.row(r);
    for (size_t ci = 0; ci < row.size(); ++ci) {
      const Cell& c = row[ci];
      const auto row = static_cast<lxw_row_t>(r);
      const auto col = static_cast<lxw_col_t>(ci);
      switch (c.kind) {
        case CellKind::Empty:
          if (c.format != 0) worksheet_write_blank(ws, row, col, fmt(c.format));
          break;
        case CellKind::Number:
        case CellKind::Integer: check(worksheet_write_number(ws, row, col, c.number, fmt(c.format)), "number"); break;
        case CellKind::Text: check(worksheet_write_string(ws, row, col, utf8(c.text), fmt(c.format)), "text"); break;
        case CellKind::Formula:
          // With the value it computes, for readers that show the file's
          // values without calculating.
          if (const auto v = FormulaValue(sh, r, static_cast<int>(ci)))
            check(worksheet_write_formula_num(ws, row, col, xlsxFormula(c.text).constData(), fmt(c.format), *v),
                  "formula");
          else
            check(worksheet_write_formula(ws, row, col, xlsxFormula(c.text).constData(), fmt(c.format)), "formula");
          break;
      }
    }
  }
  for (const auto& [pos, text] : sh.comments())
    check(worksheet_write_comment(ws, static_cast<lxw_row_t>(pos.first), static_cast<lxw_col_t>(pos.second),
                                  text.left(kMaxString).toUtf8().constData()),
          "comment");
  if (!sh.pageBreaks().empty()) {
    std::vector<lxw_row_t> br;
    for (int b : sh.pageBreaks())
      if (br.size() < 1023) br.push_back(static_cast<lxw_row_t>(b));
    br.push_back(0);
    check(worksheet_set_h_pagebreaks(ws, br.data()), "page breaks");
  }
  const Margins& m = sh.margins();
  auto inch = [](double pt) { return pt < 0 ? -1.0 : pt / 72.0; };
  if (m.left >= 0 || m.right >= 0 || m.top >= 0 || m.bottom >= 0)
    worksheet_set_margins(ws, inch(m.left), inch(m.right), inch(m.top), inch(m.bottom));
  if (m.header > 0) {
    lxw_header_footer_options o{};
    o.margin = inch(m.header);
    check(worksheet_set_header_opt(ws, "", &o), "header margin");
  }
  if (m.footer > 0) {
    lxw_header_footer_options o{};
    o.margin = inch(m.footer);
    check(worksheet_set_footer_opt(ws, "", &o), "footer margin");
  }
}

bool streamable(const Workbook& book) {
  for (int i = 0; i < book.sheetCount(); ++i) {
    const Sheet& sh = book.sheet(i);
    if (!sh.merges().empty() || !sh.comments().empty() || !sh.rowHeights().empty() || !sh.rowOutlines().empty())
      return false;
  }
  return true;
}

lxw_worksheet* addSheet(lxw_workbook* wb, const Sheet& sh, int i, const QString& path) {
  lxw_worksheet* ws = workbook_add_worksheet(wb, sheetName(sh.name(), i).toUtf8().constData());
  if (!ws) ws = workbook_add_worksheet(wb, nullptr);  // a repeated name
  // Streamed rows need a work file for the sheet at once.
  if (!ws) throw OfficeError("Не удалось добавить лист в файл " + path.toStdString());
  return ws;
}

// Streamed rows: the library writes the package with every sheet but its
// cells, whose XML is ours (its number print and cell lookups were most of
// a large sheet's time), put in after. False, with nothing written, where a
// sheet holds what only the library writes. The first sheet's rows are
// first's where it is given.
bool writeOwnRows(const Workbook& book, const QString& path, const StreamedRows* first = nullptr) {
  TempTarget target(path);
  lxw_workbook_options opt{};
  opt.constant_memory = LXW_TRUE;
  lxw_workbook* wb = workbook_new_opt(QFile::encodeName(target.tempPath()).constData(), &opt);
  if (!wb) throw OfficeError("Не удалось создать файл " + path.toStdString());
  std::deque<SheetRowsXml> rows;
  bool own = true;
  try {
    for (int i = 0; own && i < book.sheetCount(); ++i) {
      const Sheet& sh = book.sheet(i);
      lxw_worksheet* ws = addSheet(wb, sh, i, path);
      SheetFormats fmt(wb, sh);
      writeSheet(ws, sh, fmt, false);
      // The library reads no format of null: the default's is style 0.
      const auto xf = [&fmt](uint32_t f) {
        lxw_format* x = fmt(f);
        return x ? lxw_format_get_xf_index(x) : 0;
      };
      SheetRowsXml& out = rows.emplace_back(detail::xlsxWriting().deflatePieces);
      own = i == 0 && first ? appendRows(first->count, first->row, xf, out) : appendSheetRows(sh, xf, out);
    }
  } catch (...) {
    workbook_close(wb);
    throw;
  }
  check(workbook_close(wb), "xlsx");
  if (!own) return false;
  std::vector<DeflatedMember> members;
  {
    const ZipReader z(target.tempPath());
    for (size_t i = 0; i < rows.size(); ++i) {
      if (!rows[i].any) continue;  // the library's sheet is the whole sheet
      DeflatedMember& m = members.emplace_back();
      m.name = "xl/worksheets/sheet" + QByteArray::number(qsizetype(i) + 1) + ".xml";
      if (!rows[i].finish(z.read(QString::fromLatin1(m.name)).value_or(QByteArray()), m)) return false;
    }
  }
  replaceZipMembers(target.tempPath(), members);
  target.commit();
  return true;
}

// The library prints its numbers (cell values, column widths, margins)
// with the C library's printf, which writes the point of the process's
// numeric locale: the comma of a Russian desktop would make a workbook no
// reader opens. Its calls on this thread run under the C numeric locale.
class CNumbersOnThisThread {
 public:
  CNumbersOnThisThread() {
    if (locale_t base = duplocale(LC_GLOBAL_LOCALE)) {
      c_ = newlocale(LC_NUMERIC_MASK, "C", base);
      if (!c_) freelocale(base);
    }
    if (c_) was_ = uselocale(c_);
  }
  ~CNumbersOnThisThread() {
    if (!c_) return;
    uselocale(was_);
    freelocale(c_);
  }
  CNumbersOnThisThread(const CNumbersOnThisThread&) = delete;
  CNumbersOnThisThread& operator=(const CNumbersOnThisThread&) = delete;

 private:
  locale_t c_ = nullptr, was_ = nullptr;
};

}  // namespace

namespace detail {
XlsxWriting& xlsxWriting() {
  static XlsxWriting w;
  return w;
}
}  // namespace detail

bool writeXlsxRows(const Workbook& book, const StreamedRows& rows, const QString& path) {
  if (book.sheetCount() < 1 || book.sheet(0).rowCount() > 0 || !streamable(book) ||
      detail::xlsxWriting().libraryCells)
    return false;
  const CNumbersOnThisThread cNumbers;
  return writeOwnRows(book, path, &rows);
}

void writeXlsx(const Workbook& book, const QString& path, XlsxOptions options) {
  const CNumbersOnThisThread cNumbers;
  const bool stream = options.streamRows && streamable(book);
  if (stream && !detail::xlsxWriting().libraryCells && writeOwnRows(book, path)) return;
  TempTarget target(path);
  lxw_workbook_options opt{};
  opt.constant_memory = stream ? LXW_TRUE : LXW_FALSE;
  lxw_workbook* wb = workbook_new_opt(QFile::encodeName(target.tempPath()).constData(), &opt);
  if (!wb) throw OfficeError("Не удалось создать файл " + path.toStdString());
  try {
    for (int i = 0; i < book.sheetCount(); ++i) {
      const Sheet& sh = book.sheet(i);
      SheetFormats fmt(wb, sh);
      writeSheet(addSheet(wb, sh, i, path), sh, fmt, true);
    }
  } catch (...) {
    workbook_close(wb);
    throw;
  }
  check(workbook_close(wb), "xlsx");
  target.commit();
}

}  // namespace lmw::office
