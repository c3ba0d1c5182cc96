#include "platform/office/WorkbookReader.h"

#include <fcntl.h>
#include <csignal>
#include <freexl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <pugixml.hpp>

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <algorithm>
#include <map>

#include "base/text/CodePage.h"
#include "platform/office/Sheet.h"
#include "platform/office/Zip.h"

namespace lmw::office {

namespace {

// Element and attribute names without their prefix: producers choose their own.
const char* local(const char* name) {
  // Names are a few letters: a loop costs less than a call of strchr.
  for (const char* p = name; *p; ++p)
    if (*p == ':') return p + 1;
  return name;
}
bool is(const pugi::xml_node& n, const char* name) {
  const char* a = local(n.name());
  while (*a && *a == *name) ++a, ++name;
  return *a == *name;
}
pugi::xml_node child(const pugi::xml_node& n, const char* name) {
  for (auto c : n.children())
    if (is(c, name)) return c;
  return {};
}
const char* attr(const pugi::xml_node& n, const char* name) {
  for (auto a : n.attributes())
    if (std::strcmp(local(a.name()), name) == 0) return a.value();
  return "";
}
QString qs(const char* s) { return QString::fromUtf8(s); }

// A cell value written as a plain decimal ("-12", "2.5", "1E-3"): parsed on
// its bytes, with the same correctly rounded result the text conversion
// gives. Anything else (spaces, a bare point, signs the writer never puts,
// beyond the normal range) is left to that conversion.
bool plainNumber(const char* s, double& out) {
  const char* p = s;
  if (*p == '-') ++p;
  const char* digits = p;
  while (*p >= '0' && *p <= '9') ++p;
  if (p == digits) return false;
  if (*p == '.') {
    const char* frac = ++p;
    while (*p >= '0' && *p <= '9') ++p;
    if (p == frac) return false;
  }
  if (*p == 'e' || *p == 'E') {
    ++p;
    if (*p == '+' || *p == '-') ++p;
    const char* exp = p;
    while (*p >= '0' && *p <= '9') ++p;
    if (p == exp) return false;
  }
  if (*p != 0) return false;
  const auto [end, ec] = std::from_chars(s, p, out);
  return ec == std::errc() && end == p && (out == 0 || std::fpclassify(out) == FP_NORMAL);
}

pugi::xml_document parse(const ZipReader& z, const QString& name, bool required, qsizetype* bytes = nullptr) {
  pugi::xml_document doc;
  const auto data = z.read(name);
  if (!data) {
    if (required) throw OfficeError("В файле нет части " + name.toStdString());
    return doc;
  }
  if (bytes) *bytes = data->size();
  if (!doc.load_buffer(data->constData(), static_cast<size_t>(data->size()),
                       pugi::parse_default | pugi::parse_ws_pcdata))
    throw OfficeError("Повреждённая часть файла: " + name.toStdString());
  return doc;
}

[[noreturn]] void beyondSheet(int64_t r, int64_t c) {
  throw OfficeError("Ячейка за пределами листа (строка " + std::to_string(r + 1) + ", столбец " +
                    std::to_string(c + 1) + "): в листе не более " + std::to_string(kMaxSheetRows) + " строк и " +
                    std::to_string(kMaxSheetCols) + " столбцов");
}

// A whole number of a file's attribute, saturated at `limit` so that it never
// overflows; no digits give 0.
int64_t boundedNumber(const char* s, int64_t limit) {
  while (*s == ' ') ++s;
  int64_t v = 0;
  for (; *s >= '0' && *s <= '9'; ++s) v = std::min(limit, v * 10 + (*s - '0'));
  return v;
}

// The block of cells of the last sheet freed on this thread, empty, for the
// next sheet read: a watcher reads its order sheet every cycle, and a block
// made afresh each time takes fresh pages once smaller blocks have taken the
// room the last one left. Blocks past kKeptCells cells are not kept.
constexpr size_t kKeptCells = size_t(1) << 16;
thread_local std::vector<SheetCell> t_spareCells;

}  // namespace

SheetData::~SheetData() {
  if (cells_.capacity() > t_spareCells.capacity() && cells_.capacity() <= kKeptCells) {
    cells_.clear();
    t_spareCells.swap(cells_);
  }
}

// Fills a sheet's block of cells. Cells in the sheet's order go after the
// last one; one that comes after a later cell (a hand-made file) waits in a
// tree of its own until the sheet is whole. One named again takes the new
// value, and the count of cells is that of distinct ones, as the limit says.
class SheetBuilder {
 public:
  // `expected` only sizes the block; it is no limit.
  explicit SheetBuilder(int64_t expected = 0) {
    d_.cells_.swap(t_spareCells);
    if (expected > 0) d_.cells_.reserve(static_cast<size_t>(std::min<int64_t>(expected, kMaxSheetCells)));
  }
  void set(int64_t r, int64_t c, ReadCell v) {
    if (v.kind == ReadCell::Empty || (v.kind == ReadCell::Text && v.text.isEmpty())) return;
    if (r < 0 || c < 0 || r >= kMaxSheetRows || c >= kMaxSheetCols) beyondSheet(r, c);
    if (count() >= kMaxSheetCells) tooMany();
    const int ri = static_cast<int>(r), ci = static_cast<int>(c);
    std::vector<SheetCell>& cells = d_.cells_;
    if (cells.empty() || key(cells.back().row, cells.back().col) < key(ri, ci)) {
      cells.push_back({ri, ci, std::move(v)});
    } else if (SheetCell* there = find(cells, ri, ci)) {
      there->value = std::move(v);
    } else {
      late_[{ri, ci}] = std::move(v);
    }
    d_.rows = std::max(d_.rows, ri + 1);
    d_.cols = std::max(d_.cols, ci + 1);
  }
  // Refuses at once what would pass the cell limit, before it is filled.
  void reserve(int64_t more) const {
    if (count() + more > kMaxSheetCells) tooMany();
  }
  SheetData take() {
    if (!late_.empty()) {
      // Neither side holds a cell of the other: a late one was looked for
      // among the cells before it went aside, and cells taken after it lie beyond it.
      std::vector<SheetCell>& cells = d_.cells_;
      std::vector<SheetCell> all;
      all.reserve(cells.size() + late_.size());
      auto a = cells.begin();
      for (auto& [rc, v] : late_) {
        for (; a != cells.end() && key(a->row, a->col) < key(rc.first, rc.second); ++a) all.push_back(std::move(*a));
        all.push_back({rc.first, rc.second, std::move(v)});
      }
      for (; a != cells.end(); ++a) all.push_back(std::move(*a));
      cells = std::move(all);
      late_.clear();
    }
    const std::vector<SheetCell>& cells = d_.cells_;
    if (d_.rows <= 2 * static_cast<int64_t>(cells.size()) + 1024) {
      d_.rowStart_.assign(static_cast<size_t>(d_.rows) + 1, static_cast<uint32_t>(cells.size()));
      for (size_t k = cells.size(); k-- > 0;) d_.rowStart_[static_cast<size_t>(cells[k].row)] = static_cast<uint32_t>(k);
      // A row without cells begins where the next one does.
      for (size_t r = static_cast<size_t>(d_.rows); r-- > 0;)
        d_.rowStart_[r] = std::min(d_.rowStart_[r], d_.rowStart_[r + 1]);
    }
    return std::move(d_);
  }

  static uint64_t key(int r, int c) { return (static_cast<uint64_t>(static_cast<uint32_t>(r)) << 32) | static_cast<uint32_t>(c); }
  template <class Cells>
  static auto find(Cells& cells, int r, int c) -> decltype(&cells.front()) {
    const uint64_t k = key(r, c);
    const auto it = std::lower_bound(cells.begin(), cells.end(), k,
                                     [](const SheetCell& x, uint64_t want) { return key(x.row, x.col) < want; });
    return it != cells.end() && it->row == r && it->col == c ? &*it : nullptr;
  }

 private:
  int64_t count() const { return static_cast<int64_t>(d_.cells_.size() + late_.size()); }
  [[noreturn]] static void tooMany() {
    throw OfficeError("В листе больше " + std::to_string(kMaxSheetCells) + " заполненных ячеек");
  }
  SheetData d_;
  std::map<std::pair<int, int>, ReadCell> late_;
};

namespace {

// ---- xlsx ----

QString siText(const pugi::xml_node& si) {
  // A plain <t>, or rich runs <r><t>; phonetic runs (<rPh>) are not text.
  const pugi::xml_node only = si.first_child();
  if (only && !only.next_sibling() && is(only, "t")) return qs(only.text().get());
  QString s;
  for (auto c : si.children()) {
    if (is(c, "t"))
      s += qs(c.text().get());
    else if (is(c, "r"))
      for (auto t : c.children())
        if (is(t, "t")) s += qs(t.text().get());
  }
  return s;
}

bool isDateFormatCode(QString code) {
  // Quoted texts, escaped characters and [colour]/[locale] parts say nothing of dates.
  code.remove(QRegularExpression(QStringLiteral("\"[^\"]*\"|\\\\.|\\[[^\\]]*\\]")));
  const int semi = code.indexOf(';');
  if (semi >= 0) code = code.left(semi);
  return code.contains(QRegularExpression(QStringLiteral("[dDmMyYhHsS]"))) &&
         !code.contains(QRegularExpression(QStringLiteral("^[#0.,%\\s]*$")));
}

bool isBuiltinDate(int id) {
  return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

// "B12" as (row, column) from 0; a reference without letters or digits
// takes the place the cell has among its neighbours.
std::pair<int64_t, int64_t> cellRef(const char* r, int64_t defaultRow, int64_t defaultCol) {
  int64_t col = 0, row = 0;
  int i = 0;
  // Letters and digits of ASCII alone, with no look-up of the locale's tables.
  for (;; ++i) {
    const unsigned char u = static_cast<unsigned char>(r[i]) & ~0x20u;
    if (u < 'A' || u > 'Z') break;
    col = std::min<int64_t>(kMaxSheetCols + 1, col * 26 + (u - 'A' + 1));
  }
  for (; r[i] >= '0' && r[i] <= '9'; ++i)
    row = std::min<int64_t>(kMaxSheetRows + 1, row * 10 + (r[i] - '0'));
  if (col == 0 || row == 0) return {defaultRow, defaultCol};
  return {row - 1, col - 1};
}

SheetData readXlsx(const QString& path, int sheetIndex) {
  ZipReader z(path);
  auto wb = parse(z, "xl/workbook.xml", true);
  auto wbRoot = wb.first_child();
  const bool date1904 = QString(attr(child(wbRoot, "workbookPr"), "date1904")).toLower() == "1" ||
                        QString(attr(child(wbRoot, "workbookPr"), "date1904")).toLower() == "true";
  std::vector<QString> ids;
  for (auto s : child(wbRoot, "sheets").children())
    if (is(s, "sheet")) ids.push_back(qs(attr(s, "id")));
  if (sheetIndex < 0 || static_cast<size_t>(sheetIndex) >= ids.size())
    throw OfficeError("В книге нет листа с номером " + std::to_string(sheetIndex + 1));
  QString target;
  auto rels = parse(z, "xl/_rels/workbook.xml.rels", true);
  for (auto r : rels.first_child().children())
    if (qs(attr(r, "Id")) == ids[static_cast<size_t>(sheetIndex)]) target = qs(attr(r, "Target"));
  if (target.isEmpty()) throw OfficeError("Лист книги не найден");
  target = target.startsWith('/') ? target.mid(1) : "xl/" + target;

  std::vector<QString> strings;
  auto sst = parse(z, "xl/sharedStrings.xml", false);
  for (auto si : sst.first_child().children())
    if (is(si, "si")) strings.push_back(siText(si));

  std::vector<bool> dateStyle;
  auto st = parse(z, "xl/styles.xml", false);
  std::map<int, bool> customDate;
  for (auto f : child(st.first_child(), "numFmts").children())
    if (is(f, "numFmt")) customDate[std::atoi(attr(f, "numFmtId"))] = isDateFormatCode(qs(attr(f, "formatCode")));
  for (auto xf : child(st.first_child(), "cellXfs").children()) {
    if (!is(xf, "xf")) continue;
    const int id = std::atoi(attr(xf, "numFmtId"));
    const auto it = customDate.find(id);
    dateStyle.push_back(it != customDate.end() ? it->second : isBuiltinDate(id));
  }

  qsizetype sheetBytes = 0;
  auto sheet = parse(z, target, true, &sheetBytes);
  const auto [lastRow, lastCol] = [&] {
    const char* ref = attr(child(sheet.first_child(), "dimension"), "ref");
    const char* colon = std::strchr(ref, ':');
    return cellRef(colon ? colon + 1 : ref, -1, -1);
  }();
  // The block is sized from the sheet's dimension; no cell takes fewer than
  // 15 bytes of its part ("<c><v>1</v></c>"), so a far corner claims no more.
  SheetBuilder g(std::min<int64_t>((lastRow + 1) * (lastCol + 1), sheetBytes / 15));
  int64_t rowNo = 0;
  for (auto row : child(sheet.first_child(), "sheetData").children()) {
    if (!is(row, "row")) continue;
    const int64_t rAttr = boundedNumber(attr(row, "r"), kMaxSheetRows + 1);
    rowNo = rAttr > 0 ? rAttr - 1 : rowNo;
    int64_t colNo = 0;
    for (auto c : row.children()) {
      if (!is(c, "c")) continue;
      // The cell's attributes in one pass, the first of each name as attr() takes it.
      const char *rRaw = nullptr, *tRaw = nullptr, *sRaw = nullptr;
      for (auto a : c.attributes()) {
        const char* n = local(a.name());
        if (n[0] == 0 || n[1] != 0) continue;
        if (n[0] == 'r' && !rRaw) rRaw = a.value();
        else if (n[0] == 't' && !tRaw) tRaw = a.value();
        else if (n[0] == 's' && !sRaw) sRaw = a.value();
      }
      if (!rRaw) rRaw = "";
      if (!tRaw) tRaw = "";
      if (!sRaw) sRaw = "";
      const auto [r, col] = cellRef(rRaw, rowNo, colNo);
      colNo = col + 1;
      // The value is nearly always the cell's first child.
      const pugi::xml_node first = c.first_child();
      const char* vRaw = (first && is(first, "v") ? first : child(c, "v")).text().get();
      ReadCell cell;
      if (*tRaw == 0 && *vRaw != 0) {
        // Most cells of a sheet are plain numbers.
        double d = 0;
        if (plainNumber(vRaw, d)) {
          const int s = *sRaw ? std::atoi(sRaw) : 0;
          if (s >= 0 && static_cast<size_t>(s) < dateStyle.size() && dateStyle[static_cast<size_t>(s)])
            cell = {ReadCell::Date, date1904 ? d + 1462 : d, {}};
          else
            cell = {ReadCell::Number, d, {}};
          g.set(r, col, std::move(cell));
          continue;
        }
      }
      if (tRaw[0] == 's' && tRaw[1] == 0) {
        // A shared string's index as writers put it: digits only, read on its bytes.
        int64_t i = 0;
        const char* p = vRaw;
        for (; *p >= '0' && *p <= '9' && p - vRaw < 9; ++p) i = i * 10 + (*p - '0');
        if (p != vRaw && *p == 0) {
          if (static_cast<size_t>(i) < strings.size()) cell = {ReadCell::Text, 0, strings[static_cast<size_t>(i)]};
          g.set(r, col, std::move(cell));
          continue;
        }
      }
      if (std::strcmp(tRaw, "inlineStr") == 0) {
        // Its text is in <is>; the cell's <v>, if any, is not read.
        g.set(r, col, {ReadCell::Text, 0, siText(child(c, "is"))});
        continue;
      }
      const QString t = qs(tRaw);
      const QString v = qs(vRaw);
      if (t == "s") {
        const int i = v.toInt();
        if (i >= 0 && static_cast<size_t>(i) < strings.size())
          cell = {ReadCell::Text, 0, strings[static_cast<size_t>(i)]};
      } else if (t == "inlineStr") {
        cell = {ReadCell::Text, 0, siText(child(c, "is"))};
      } else if (t == "str") {
        cell = {ReadCell::Text, 0, v};
      } else if (t == "b") {
        cell = {ReadCell::Bool, v.toDouble() != 0 ? 1.0 : 0.0, {}};
      } else if (t == "e") {
        cell = {ReadCell::Error, 0, v};
      } else if (!v.isEmpty()) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        const int s = std::atoi(sRaw);
        if (ok && s >= 0 && static_cast<size_t>(s) < dateStyle.size() && dateStyle[static_cast<size_t>(s)])
          cell = {ReadCell::Date, date1904 ? d + 1462 : d, {}};
        else if (ok)
          cell = {ReadCell::Number, d, {}};
        else
          cell = {ReadCell::Text, 0, v};
      }
      g.set(r, col, std::move(cell));
    }
    ++rowNo;
  }
  return g.take();
}

// ---- ods ----

constexpr qsizetype kMaxCellText = 32767;
// Spans and groups nest; deeper than this a file is not a spreadsheet's own,
// and following it would run out of stack.
constexpr int kMaxNesting = 100;

QString odfText(const pugi::xml_node& n, int depth = 0) {
  if (depth > kMaxNesting) throw OfficeError("Слишком глубокая вложенность текста ячейки");
  QString s;
  for (auto c : n.children()) {
    if (c.type() == pugi::node_pcdata)
      s += qs(c.value());
    else if (is(c, "s"))
      s += QString(static_cast<qsizetype>(std::max<int64_t>(1, boundedNumber(attr(c, "c"), kMaxCellText))), ' ');
    else if (is(c, "tab"))
      s += '\t';
    else if (is(c, "line-break"))
      s += '\n';
    else if (is(c, "annotation"))
      continue;
    else
      s += odfText(c, depth + 1);
    // No spreadsheet cell holds more; repeated blanks must not grow it without end.
    if (s.size() > kMaxCellText) return s.left(kMaxCellText);
  }
  return s;
}

double odfDate(const QString& v) {
  const QDateTime dt = QDateTime::fromString(v.left(19), Qt::ISODate);
  const QDate d = dt.isValid() ? dt.date() : QDate::fromString(v.left(10), Qt::ISODate);
  if (!d.isValid()) return 0;
  double days = static_cast<double>(QDate(1899, 12, 30).daysTo(d));
  if (dt.isValid()) days += dt.time().msecsSinceStartOfDay() / 86400000.0;
  return days;
}

SheetData readOds(const QString& path, int sheetIndex) {
  ZipReader z(path);
  auto doc = parse(z, "content.xml", true);
  auto sheetNode = child(child(doc.first_child(), "body"), "spreadsheet");
  int n = 0;
  pugi::xml_node table;
  for (auto t : sheetNode.children())
    if (is(t, "table") && n++ == sheetIndex) table = t;
  if (!table) throw OfficeError("В книге нет листа с номером " + std::to_string(sheetIndex + 1));
  SheetBuilder g;
  int64_t r = 0;
  std::function<void(const pugi::xml_node&, int)> rows = [&](const pugi::xml_node& parent, int depth) {
    if (depth > kMaxNesting) throw OfficeError("Слишком глубокая вложенность строк листа");
    for (auto row : parent.children()) {
      if (is(row, "table-row-group") || is(row, "table-header-rows") || is(row, "table-rows")) {
        rows(row, depth + 1);
        continue;
      }
      if (!is(row, "table-row")) continue;
      const int64_t rep = std::max<int64_t>(1, boundedNumber(attr(row, "number-rows-repeated"), kMaxSheetRows + 1));
      int64_t c = 0;
      std::vector<std::pair<int64_t, ReadCell>> cells;
      for (auto cell : row.children()) {
        if (!is(cell, "table-cell") && !is(cell, "covered-table-cell")) continue;
        const int64_t crep =
            std::max<int64_t>(1, boundedNumber(attr(cell, "number-columns-repeated"), kMaxSheetCols + 1));
        const QString type = qs(attr(cell, "value-type"));
        ReadCell v;
        if (type == "float" || type == "percentage" || type == "currency")
          v = {ReadCell::Number, qs(attr(cell, "value")).toDouble(), {}};
        else if (type == "date")
          v = {ReadCell::Date, odfDate(qs(attr(cell, "date-value"))), {}};
        else if (type == "time") {
          static const QRegularExpression re(QStringLiteral("PT(\\d+)H(\\d+)M([\\d.]+)S"));
          const auto m = re.match(qs(attr(cell, "time-value")));
          v = {ReadCell::Date,
               m.hasMatch()
                   ? (m.captured(1).toDouble() * 3600 + m.captured(2).toDouble() * 60 + m.captured(3).toDouble()) /
                         86400.0
                   : 0,
               {}};
        } else if (type == "boolean")
          v = {ReadCell::Bool, qs(attr(cell, "boolean-value")) == "true" ? 1.0 : 0.0, {}};
        else {
          QStringList paras;
          for (auto p : cell.children())
            if (is(p, "p")) paras << odfText(p);
          if (!paras.isEmpty()) v = {ReadCell::Text, 0, paras.join('\n')};
        }
        // Trailing empty cells are commonly repeated to the sheet's edge; a
        // value repeated past it is refused by the grid.
        if (v.kind != ReadCell::Empty) {
          if (c + crep > kMaxSheetCols) beyondSheet(r, c + crep - 1);
          for (int64_t k = 0; k < crep; ++k) cells.emplace_back(c + k, v);
        }
        c = std::min<int64_t>(c + crep, kMaxSheetCols + 1);
      }
      if (!cells.empty()) {
        if (r + rep > kMaxSheetRows) beyondSheet(r + rep - 1, cells.front().first);
        g.reserve(rep * static_cast<int64_t>(cells.size()));
        for (int64_t k = 0; k < rep; ++k)
          for (const auto& [col, v] : cells) g.set(r + k, col, v);
      }
      r = std::min<int64_t>(r + rep, kMaxSheetRows + 1);
    }
  };
  rows(table, 0);
  return g.take();
}

// ---- xls ----

double isoToDays(const char* text) {
  const QString s = qs(text);
  if (s.size() == 8 && s[2] == ':') {
    const QTime t = QTime::fromString(s, QStringLiteral("HH:mm:ss"));
    return t.isValid() ? t.msecsSinceStartOfDay() / 86400000.0 : 0;
  }
  return odfDate(QString(s).replace(' ', 'T'));
}

SheetData readXlsHere(const QString& path, int sheetIndex) {
  const void* h = nullptr;
  if (freexl_open(QFile::encodeName(path).constData(), &h) != FREEXL_OK || !h)
    throw OfficeError("Не удалось прочитать книгу " + path.toStdString());
  struct Closer {
    const void* h;
    ~Closer() { freexl_close(h); }
  } closer{h};
  unsigned int count = 0;
  if (freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK || static_cast<unsigned>(sheetIndex) >= count ||
      sheetIndex < 0)
    throw OfficeError("В книге нет листа с номером " + std::to_string(sheetIndex + 1));
  if (freexl_select_active_worksheet(h, static_cast<unsigned short>(sheetIndex)) != FREEXL_OK)
    throw OfficeError("Не удалось прочитать лист книги");
  unsigned int rows = 0;
  unsigned short cols = 0;
  if (freexl_worksheet_dimensions(h, &rows, &cols) != FREEXL_OK) throw OfficeError("Не удалось прочитать лист книги");
  // A broken file may claim any size; an xls sheet has at most 65536 × 256 cells.
  if (rows > 65536 || cols > 256) beyondSheet(rows - 1, cols - 1);
  SheetBuilder g;
  for (unsigned int r = 0; r < rows; ++r)
    for (unsigned short c = 0; c < cols; ++c) {
      FreeXL_CellValue v;
      if (freexl_get_cell_value(h, r, c, &v) != FREEXL_OK) continue;
      ReadCell cell;
      switch (v.type) {
        case FREEXL_CELL_INT: cell = {ReadCell::Number, static_cast<double>(v.value.int_value), {}}; break;
        case FREEXL_CELL_DOUBLE: cell = {ReadCell::Number, v.value.double_value, {}}; break;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT: cell = {ReadCell::Text, 0, qs(v.value.text_value)}; break;
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME: cell = {ReadCell::Date, isoToDays(v.value.text_value), {}}; break;
        default: break;
      }
      g.set(static_cast<int>(r), c, std::move(cell));
    }
  return g.take();
}

// The cells travel from the child to the reader as records: row, column
// (32 bits each), kind (a byte), number (8 bytes), text length and UTF-8
// text; "E" and a message instead when the child could not read the book;
// the stream ends with a mark, so a child that died midway is told apart.
constexpr char kXlsEnd[] = "END.";

void putRaw(QByteArray& out, const void* p, size_t n) { out.append(static_cast<const char*>(p), static_cast<qsizetype>(n)); }

QByteArray encodeSheet(const SheetData& d) {
  QByteArray out("D");
  for (const SheetCell& x : d.cells()) {
    const ReadCell& v = x.value;
    const int32_t r = x.row, c = x.col;
    const uint8_t kind = static_cast<uint8_t>(v.kind);
    const QByteArray text = v.text.toUtf8();
    const int32_t len = static_cast<int32_t>(text.size());
    putRaw(out, &r, 4);
    putRaw(out, &c, 4);
    putRaw(out, &kind, 1);
    putRaw(out, &v.number, 8);
    putRaw(out, &len, 4);
    out += text;
  }
  return out + kXlsEnd;
}

// Answers false for a stream that is not whole.
bool decodeSheet(const QByteArray& in, SheetData& d, QString& error) {
  if (!in.endsWith(kXlsEnd)) return false;
  const qsizetype end = in.size() - 4;
  if (in.startsWith('E')) {
    error = QString::fromUtf8(in.mid(1, end - 1));
    return true;
  }
  if (!in.startsWith('D')) return false;
  SheetBuilder g;
  qsizetype pos = 1;
  while (pos < end) {
    if (end - pos < 21) return false;
    int32_t r, c, len;
    uint8_t kind;
    ReadCell v;
    std::memcpy(&r, in.constData() + pos, 4);
    std::memcpy(&c, in.constData() + pos + 4, 4);
    kind = static_cast<uint8_t>(in[pos + 8]);
    std::memcpy(&v.number, in.constData() + pos + 9, 8);
    std::memcpy(&len, in.constData() + pos + 17, 4);
    pos += 21;
    if (kind > ReadCell::Error || len < 0 || len > end - pos) return false;
    v.kind = static_cast<ReadCell::Kind>(kind);
    v.text = QString::fromUtf8(in.constData() + pos, len);
    pos += len;
    g.set(r, c, std::move(v));
  }
  d = g.take();
  return true;
}

// libfreexl crashes on some broken files: it runs in a child process, and a
// child that dies makes the file unreadable instead of ending the program.
SheetData readXls(const QString& path, int sheetIndex) {
  const std::string cannot = "Не удалось прочитать файл " + path.toStdString();
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) throw OfficeError(cannot);
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    throw OfficeError(cannot);
  }
  if (pid == 0) {
    close(fds[0]);
    // The child dies of a fault in the library as the plain signal says,
    // whatever handlers the program installed; one caught in a loop ends too.
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) signal(sig, SIG_DFL);
    alarm(120);
    QByteArray out;
    try {
      out = encodeSheet(readXlsHere(path, sheetIndex));
    } catch (const std::exception& e) {
      out = QByteArray("E") + e.what() + kXlsEnd;
    }
    const char* p = out.constData();
    qsizetype left = out.size();
    while (left > 0) {
      const ssize_t n = write(fds[1], p, static_cast<size_t>(left));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) _exit(1);
      p += n;
      left -= n;
    }
    _exit(0);
  }
  close(fds[1]);
  QByteArray in;
  char buf[65536];
  for (;;) {
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    in.append(buf, n);
  }
  close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  SheetData d;
  QString error;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !decodeSheet(in, d, error)) throw OfficeError(cannot);
  if (!error.isEmpty()) throw OfficeError(error.toStdString());
  return d;
}

// ---- text with separators ----

// One line of fields separated by sep; a field in double quotes may hold the
// separator, line ends and doubled quotes.
SheetData readCsv(const QString& path, int sheetIndex) {
  if (sheetIndex != 0) throw OfficeError("В книге нет листа с номером " + std::to_string(sheetIndex + 1));
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throw OfficeError("Не удалось прочитать файл " + path.toStdString());
  QByteArray raw = f.readAll();
  QString text;
  if (raw.startsWith("\xEF\xBB\xBF")) {
    text = QString::fromUtf8(raw.mid(3));
  } else {
    // Text of this program's partners is in Windows-1251 unless it is valid UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text = utf8(raw);
    if (utf8.hasError()) text = cp::fromCp1251(raw);
  }
  const QString firstLine = text.left(text.indexOf('\n'));
  QChar sep = ';';
  if (firstLine.count('\t') > firstLine.count(sep))
    sep = '\t';
  else if (!firstLine.contains(';') && firstLine.contains(','))
    sep = ',';
  SheetBuilder g;
  int64_t r = 0, c = 0;
  QString field;
  bool quoted = false, wasQuoted = false;
  auto put = [&] {
    bool ok = false;
    const double d = QLocale::c().toDouble(field, &ok);
    if (!wasQuoted && ok && std::isfinite(d))
      g.set(r, c, {ReadCell::Number, d, {}});
    else
      g.set(r, c, {ReadCell::Text, 0, field});
    field.clear();
    wasQuoted = false;
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar ch = text[i];
    if (quoted) {
      if (ch == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (ch == '"') {
        quoted = false;
      } else {
        field += ch;
      }
    } else if (ch == '"' && field.isEmpty()) {
      quoted = wasQuoted = true;
    } else if (ch == sep) {
      put();
      ++c;
    } else if (ch == '\n' || ch == '\r') {
      if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      put();
      ++r;
      c = 0;
    } else {
      field += ch;
    }
  }
  if (!field.isEmpty() || wasQuoted || c > 0) put();
  return g.take();
}

}  // namespace

const ReadCell& SheetData::at(int r, int c) const {
  static const ReadCell empty;
  if (rowStart_.empty()) {
    const SheetCell* x = SheetBuilder::find(cells_, r, c);
    return x ? x->value : empty;
  }
  if (r < 0 || r >= rows) return empty;
  const auto first = cells_.begin() + rowStart_[static_cast<size_t>(r)];
  const auto last = cells_.begin() + rowStart_[static_cast<size_t>(r) + 1];
  const auto it = std::lower_bound(first, last, c, [](const SheetCell& x, int col) { return x.col < col; });
  return it != last && it->col == c ? it->value : empty;
}

WorkbookFormat detectWorkbookFormat(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return WorkbookFormat::Unknown;
  const QByteArray head = f.read(8);
  f.close();
  if (head.startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1"))) return WorkbookFormat::Xls;
  if (!head.startsWith("PK")) {
    const QString ext = QFileInfo(path).suffix().toLower();
    return ext == QLatin1String("csv") || ext == QLatin1String("txt") ? WorkbookFormat::Csv : WorkbookFormat::Unknown;
  }
  try {
    ZipReader z(path);
    if (z.has("xl/workbook.xml")) return WorkbookFormat::Xlsx;
    if (z.has("content.xml")) return WorkbookFormat::Ods;
  } catch (const OfficeError&) {
  }
  return WorkbookFormat::Unknown;
}

SheetData readWorkbookSheet(const QString& path, int sheetIndex) {
  switch (detectWorkbookFormat(path)) {
    case WorkbookFormat::Xlsx: return readXlsx(path, sheetIndex);
    case WorkbookFormat::Xls: return readXls(path, sheetIndex);
    case WorkbookFormat::Ods: return readOds(path, sheetIndex);
    case WorkbookFormat::Csv: return readCsv(path, sheetIndex);
    case WorkbookFormat::Unknown: break;
  }
  if (!QFile::exists(path)) throw OfficeError("Файл не найден: " + path.toStdString());
  throw OfficeError("Файл не является книгой xlsx, xls, ods или текстом с разделителями: " + path.toStdString());
}

namespace {
constexpr int64_t kMaxLoadedCells = 2 * int64_t(kMaxSheetCells);
}  // namespace

Workbook loadWorkbook(const QString& path) {
  Workbook wb;
  for (int i = 0;; ++i) {
    SheetData d;
    try {
      d = readWorkbookSheet(path, i);
    } catch (const OfficeError&) {
      if (i == 0) throw;
      break;  // no more sheets
    }
    // A sheet in memory holds each row up to its last cell: a value at the
    // right edge of many rows would fill billions.
    int64_t extent = 0;
    const std::vector<SheetCell>& cells = d.cells();
    for (size_t k = 0; k < cells.size(); ++k)
      if (k + 1 == cells.size() || cells[k + 1].row != cells[k].row) extent += cells[k].col + 1;
    if (extent > kMaxLoadedCells)
      throw OfficeError("Лист " + std::to_string(i + 1) + " слишком велик: в его строках " + std::to_string(extent) +
                        " ячеек до последней заполненной");
    Sheet& sh = wb.sheet(i);
    for (const SheetCell& x : d.cells()) {
      const int r = x.row, c = x.col;
      const ReadCell& v = x.value;
      switch (v.kind) {
        case ReadCell::Empty: break;
        case ReadCell::Date:
          sh.setNumber(r, c, v.number);
          sh.editFormat(r, c, [](CellFormat& f) { f.date = true; });
          break;
        case ReadCell::Number:
        case ReadCell::Bool: sh.setNumber(r, c, v.number); break;
        case ReadCell::Text:
        case ReadCell::Error: sh.setText(r, c, v.text); break;
      }
    }
  }
  return wb;
}

QStringList workbookSheetNames(const QString& path) {
  QStringList names;
  const WorkbookFormat f = detectWorkbookFormat(path);
  if (f == WorkbookFormat::Xlsx) {
    ZipReader z(path);
    auto wb = parse(z, "xl/workbook.xml", true);
    for (auto sh : child(wb.first_child(), "sheets").children())
      if (is(sh, "sheet")) names << qs(attr(sh, "name"));
  } else if (f == WorkbookFormat::Ods) {
    ZipReader z(path);
    auto doc = parse(z, "content.xml", true);
    for (auto t : child(child(doc.first_child(), "body"), "spreadsheet").children())
      if (is(t, "table")) names << qs(attr(t, "name"));
  } else {
    // The names of xls sheets are not read by the library's child process:
    // the sheets are counted and numbered.
    for (int i = 0;; ++i) {
      try {
        readWorkbookSheet(path, i);
      } catch (const OfficeError&) {
        if (i == 0) throw;
        break;
      }
      names << QStringLiteral("Лист%1").arg(i + 1);
      if (f == WorkbookFormat::Csv) break;
    }
  }
  return names;
}

}  // namespace lmw::office
