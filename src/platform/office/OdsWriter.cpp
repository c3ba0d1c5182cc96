/*
 * Writes a workbook as an OpenDocument spreadsheet and translates its formulas into OpenFormula.
 * writeOds fills two XML trees, content and styles, and hands both to odf::writePackage at the
 * end. It goes over the sheets twice: the first pass creates the column, row, page and table
 * styles and notes their names in SheetStyles, the second adds the cell styles and writes the
 * tables that refer to them. Cells carry only style names, so a name must be built the same way
 * where it is defined and where it is used.
 */
#include "platform/office/OdsWriter.h"

#include <QDateTime>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <map>
#include <limits>
#include <set>

#include "platform/office/Odf.h"
#include "platform/office/Sheet.h"

namespace lmw::office {

namespace {

using pugi::xml_node;

// The bytes live until the end of the full expression, long enough for pugixml to copy them; a
// pointer from u8(...).constData() must not be kept beyond it.
QByteArray u8(const QString& s) { return s.toUtf8(); }

QString borderText(const BorderLine& b) {
  if (b.style == LineStyle::None) return QStringLiteral("none");
  QString width;
  // An explicit width wins over the line style: 35 gives "0.35mm solid #..." whatever the style.
  // Without one, the style picks the width, and all lines are drawn solid.
  if (b.widthMm100 > 0) {
    width = odf::number(b.widthMm100 / 100.0) + "mm";
  } else {
    switch (b.style) {
      case LineStyle::Hair: width = "0.05pt"; break;
      case LineStyle::Thin: width = "0.75pt"; break;
      case LineStyle::Medium: width = "1.75pt"; break;
      default: width = "2.5pt"; break;
    }
  }
  return width + " solid " + odf::rgbHex(b.rgb);
}

// Appends one style for a format. Properties the format does not set are left out, so they come
// from the parent style "Default", which writeOds defines in the styles part.
void cellStyle(xml_node styles, const QString& name, const CellFormat& f) {
  auto st = styles.append_child("style:style");
  st.append_attribute("style:name") = u8(name).constData();
  st.append_attribute("style:family") = "table-cell";
  st.append_attribute("style:parent-style-name") = "Default";
  // N1 and N2 are the two date styles writeOds creates at its start; a cell style naming any other
  // would show its dates unformatted.
  if (f.date) st.append_attribute("style:data-style-name") = f.fullYear ? "N2" : "N1";
  auto cp = st.append_child("style:table-cell-properties");
  if (f.hasFill) cp.append_attribute("fo:background-color") = u8(odf::rgbHex(f.fillRgb)).constData();
  const std::pair<const char*, const BorderLine*> sides[] = {{"fo:border-left", &f.left},
                                                             {"fo:border-top", &f.top},
                                                             {"fo:border-right", &f.right},
                                                             {"fo:border-bottom", &f.bottom}};
  for (const auto& [attr, line] : sides)
    if (line->style != LineStyle::None) cp.append_attribute(attr) = u8(borderText(*line)).constData();
  // Indexed by the enum's value, so the entries must follow the enum's order. The null at 0 means
  // that no attribute is written, and values 2 and 4 both give "middle".
  static const char* const va[] = {nullptr, "top", "middle", "bottom", "middle"};
  if (va[static_cast<int>(f.vAlign)]) cp.append_attribute("style:vertical-align") = va[static_cast<int>(f.vAlign)];
  if (f.wrap) cp.append_attribute("fo:wrap-option") = "wrap";
  static const char* const ha[] = {nullptr, "start", "center", "end", "justify"};
  if (ha[static_cast<int>(f.hAlign)]) {
    // With "fix" the cell takes the alignment from the paragraph properties; otherwise the reader
    // would align by the type of the value.
    cp.append_attribute("style:text-align-source") = "fix";
    st.append_child("style:paragraph-properties").append_attribute("fo:text-align") = ha[static_cast<int>(f.hAlign)];
  }
  if (f.fontSize > 0 || f.bold) {
    auto tp = st.append_child("style:text-properties");
    if (f.fontSize > 0) {
      const QByteArray sz = u8(odf::number(f.fontSize) + "pt");
      // ODF keeps separate sizes and weights for Western, Asian and complex scripts, so each is
      // written three times to treat all text alike.
      tp.append_attribute("fo:font-size") = sz.constData();
      tp.append_attribute("style:font-size-asian") = sz.constData();
      tp.append_attribute("style:font-size-complex") = sz.constData();
    }
    if (f.bold) {
      tp.append_attribute("fo:font-weight") = "bold";
      tp.append_attribute("style:font-weight-asian") = "bold";
      tp.append_attribute("style:font-weight-complex") = "bold";
    }
  }
}

// Takes hundredths of a millimetre, rounds to a whole one and gives centimetres: 2257.6 becomes
// 2258 and then "2.258cm". Widths equal after rounding give the same text and so share one column
// style.
QString lengthCm(double mm100) { return odf::number(std::round(mm100) / 1000.0) + "cm"; }

// What the first pass of writeOds leaves for the second, one entry per sheet. Both maps are
// ordered by index, so their last key tells how far the table must reach to use all its styles.
struct SheetStyles {
  std::map<int, QString> columnStyle;  // column -> style name
  std::map<int, QString> rowStyle;     // row -> style name
  QString tableStyle;
};

// Cell styles are named after the sheet and its format index: each sheet
// keeps its own table of formats.
QString cellStyleName(int sheet, uint32_t format) { return QStringLiteral("s%1ce%2").arg(sheet).arg(format); }

// Writes one cell that is not covered by a merge; writeOds handles the covered ones. spans is
// keyed by a merge's top left cell, so only that cell gets the span attributes.
void writeCell(xml_node row, const Sheet& sh, int si, int r, int c, const std::map<std::pair<int, int>, Range>& spans) {
  const Cell& cell = sh.cell(r, c);
  auto x = row.append_child("table:table-cell");
  // Format 0 means no format: writeOds creates no style for it, so no name may be written here.
  if (cell.format) x.append_attribute("table:style-name") = u8(cellStyleName(si, cell.format)).constData();
  if (auto it = spans.find({r, c}); it != spans.end()) {
    // The counts include the cell itself: a merge of columns 1 to 3 and rows 1 to 2 gives 3 - 1 +
    // 1 = 3 columns and 2 rows.
    x.append_attribute("table:number-columns-spanned") = it->second.lastCol - c + 1;
    x.append_attribute("table:number-rows-spanned") = it->second.lastRow - r + 1;
  }
  // The note goes in before the cell's paragraphs, as the ODF schema orders a cell's children.
  if (auto it = sh.comments().find({r, c}); it != sh.comments().end()) {
    auto a = x.append_child("office:annotation");
    odf::appendParagraphs(a, it->second);
  }
  switch (cell.kind) {
    case CellKind::Empty: break;
    case CellKind::Number:
    case CellKind::Integer: {
      if (sh.formatOf(cell).date) {
        const QDateTime dt =
            QDateTime(QDate(1899, 12, 30), QTime(0, 0)).addMSecs(std::llround(cell.number * 86400000.0));
        x.append_attribute("office:value-type") = "date";
        x.append_attribute("office:date-value") = u8(dt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))).constData();
        // The attribute above holds the value a reader works with; this paragraph holds only the
        // text shown, in the pattern that the matching date style also gives.
        const char* shown = sh.formatOf(cell).fullYear ? "dd.MM.yyyy" : "dd.MM.yy";
        x.append_child("text:p").append_child(pugi::node_pcdata).set_value(u8(dt.toString(shown)).constData());
        break;
      }
      const QByteArray v = u8(odf::number(cell.number));
      x.append_attribute("office:value-type") = "float";
      x.append_attribute("office:value") = v.constData();
      x.append_child("text:p").append_child(pugi::node_pcdata).set_value(v.constData());
      break;
    }
    case CellKind::Text:
      x.append_attribute("office:value-type") = "string";
      odf::appendParagraphs(x, cell.text);
      break;
    case CellKind::Formula:
      // Only text that begins with "=" becomes a formula. If FormulaValue gives nothing, the cell
      // has the formula but neither a value nor a type, and the reader has to calculate it.
      if (cell.text.startsWith('=')) {
        x.append_attribute("table:formula") = u8(odfFormula(cell.text)).constData();
        // The value it computes, for readers that do not calculate.
        if (const auto v = FormulaValue(sh, r, c)) {
          const QByteArray n = u8(odf::number(*v));
          x.append_attribute("office:value-type") = "float";
          x.append_attribute("office:value") = n.constData();
          x.append_child("text:p").append_child(pugi::node_pcdata).set_value(n.constData());
        }
      } else {  // a formula that is no formula is its text
        x.append_attribute("office:value-type") = "string";
        odf::appendParagraphs(x, cell.text);
      }
      break;
  }
}

}  // namespace

// Rewrites a formula token by token: references get brackets and a leading dot, and argument
// commas become semicolons. "=SUM(A1:B2,C3)" becomes "of:=SUM([.A1:.B2];[.C3])". The sign "=" is
// expected in f, as only "of:" is put before it.
QString odfFormula(const QString& f) {
  // One to three letters and then digits, each part with an optional "$". A name with a dot or an
  // underscore does not match and is copied unchanged.
  static const QRegularExpression ref(QStringLiteral("^\\$?[A-Za-z]{1,3}\\$?[0-9]+$"));
  QString out = QStringLiteral("of:");
  bool quoted = false;
  for (qsizetype i = 0; i < f.size();) {
    const QChar c = f[i];
    if (c == '"') {
      // Text in quotes is copied as it stands. A doubled quote inside a string flips the flag
      // twice and so leaves it right.
      quoted = !quoted;
      out += c;
      ++i;
    } else if (!quoted && (c.isLetter() || c == '$')) {
      qsizetype j = i;
      while (j < f.size() && (f[j].isLetterOrNumber() || f[j] == '$' || f[j] == '_' || f[j] == '.')) ++j;
      const QString tok = f.mid(i, j - i);
      // The bracket test keeps functions such as LOG10( from being taken for a cell in column LOG.
      if (ref.match(tok).hasMatch() && (j >= f.size() || f[j] != '(')) {
        QString rest;
        qsizetype k = j;
        if (k < f.size() && f[k] == ':') {
          qsizetype m = k + 1;
          while (m < f.size() && (f[m].isLetterOrNumber() || f[m] == '$')) ++m;
          const QString tok2 = f.mid(k + 1, m - k - 1);
          // The colon is taken in only when a reference follows it; then j moves past the second
          // corner, so the range ends up in one pair of brackets. Otherwise j stays and the colon
          // is copied on the next turn.
          if (ref.match(tok2).hasMatch()) {
            rest = ":." + tok2.toUpper();
            j = m;
          }
        }
        out += "[." + tok.toUpper() + rest + "]";
      } else {
        out += tok;
      }
      i = j;
    } else {
      // Commas inside quoted text stay commas.
      out += (!quoted && c == ',') ? QChar(';') : c;
      ++i;
    }
  }
  return out;
}

void writeOds(const Workbook& book, const QString& path) {
  pugi::xml_document content, styles;
  auto croot = odf::documentRoot(content, "office:document-content");
  auto autoStyles = croot.append_child("office:automatic-styles");
  for (const bool fullYear : {false, true}) {  // dd.mm.yy and dd.mm.yyyy for date cells
    auto ds = autoStyles.append_child("number:date-style");
    ds.append_attribute("style:name") = fullYear ? "N2" : "N1";
    ds.append_child("number:day").append_attribute("number:style") = "long";
    ds.append_child("number:text").text().set(".");
    ds.append_child("number:month").append_attribute("number:style") = "long";
    ds.append_child("number:text").text().set(".");
    auto y = ds.append_child("number:year");
    // Without "long" the year is shown with two digits.
    if (fullYear) y.append_attribute("number:style") = "long";
  }
  auto sroot = odf::documentRoot(styles, "office:document-styles");
  auto sStyles = sroot.append_child("office:styles");
  auto def = sStyles.append_child("style:style");
  def.append_attribute("style:name") = "Default";
  def.append_attribute("style:family") = "table-cell";
  auto sAuto = sroot.append_child("office:automatic-styles");
  auto sMaster = sroot.append_child("office:master-styles");
  auto dm = sMaster.append_child("style:master-page");
  dm.append_attribute("style:name") = "Default";
  // The default page refers to the layout pm0, which has no properties, so the reader's own
  // margins apply. Sheets with margins count from pm1 and do not collide with it.
  dm.append_attribute("style:page-layout-name") = "pm0";
  sAuto.append_child("style:page-layout").append_attribute("style:name") = "pm0";

  // The pools serve the whole workbook, so equal widths or heights on different sheets share one
  // style.
  std::map<QString, QString> colStyles, rowStyles;  // key -> name
  // Returns the name kept for key, or makes the next one, "co1", "co2" and so on, and calls build
  // to append the style. build therefore runs once for each distinct key, and key must hold
  // everything that build writes.
  auto styleFor = [&](std::map<QString, QString>& pool, const QString& prefix, const QString& key,
                      auto&& build) -> QString {
    auto it = pool.find(key);
    if (it != pool.end()) return it->second;
    const QString name = prefix + QString::number(pool.size() + 1);
    pool[key] = name;
    build(name);
    return name;
  };

  std::vector<SheetStyles> per(static_cast<size_t>(book.sheetCount()));
  for (int si = 0; si < book.sheetCount(); ++si) {
    const Sheet& sh = book.sheet(si);
    SheetStyles& ss = per[static_cast<size_t>(si)];
    for (const auto& [col, w] : sh.columnWidths()) {
      const QString len = lengthCm(w.mm100());
      ss.columnStyle[col] = styleFor(colStyles, "co", len, [&](const QString& name) {
        auto st = autoStyles.append_child("style:style");
        st.append_attribute("style:name") = u8(name).constData();
        st.append_attribute("style:family") = "table-column";
        auto p = st.append_child("style:table-column-properties");
        p.append_attribute("fo:break-before") = "auto";
        p.append_attribute("style:column-width") = u8(len).constData();
      });
    }
    // A row may have a height, a page break or both; the set gives it one turn and one style.
    std::set<int> rowsWithStyle;
    for (const auto& kv : sh.rowHeights()) rowsWithStyle.insert(kv.first);
    for (int b : sh.pageBreaks()) rowsWithStyle.insert(b);
    for (int r : rowsWithStyle) {
      const auto h = sh.rowHeights().find(r);
      const bool br = std::find(sh.pageBreaks().begin(), sh.pageBreaks().end(), r) != sh.pageBreaks().end();
      const QString height = h != sh.rowHeights().end() ? odf::number(h->second) + "pt" : QString();
      // The break belongs to the key: "15pt|page" and "15pt|" are two styles, and a break without
      // a height gives "|page".
      const QString key = height + (br ? "|page" : "|");
      ss.rowStyle[r] = styleFor(rowStyles, "ro", key, [&](const QString& name) {
        auto st = autoStyles.append_child("style:style");
        st.append_attribute("style:name") = u8(name).constData();
        st.append_attribute("style:family") = "table-row";
        auto p = st.append_child("style:table-row-properties");
        // A row that is here only for its page break gets no height, so the reader still fits it
        // to its contents.
        if (!height.isEmpty()) {
          p.append_attribute("style:row-height") = u8(height).constData();
          p.append_attribute("style:use-optimal-row-height") = "false";
        }
        p.append_attribute("fo:break-before") = br ? "page" : "auto";
      });
    }
    // The sheet's own page style carries its margins.
    const Margins& m = sh.margins();
    QString master = QStringLiteral("Default");
    // A negative margin means not set. One set margin is enough for the sheet to get its own page
    // style, and the unset sides are left out of it.
    if (m.left >= 0 || m.right >= 0 || m.top >= 0 || m.bottom >= 0) {
      const QString layout = "pm" + QString::number(si + 1);
      master = "PageStyle" + QString::number(si + 1);
      auto pl = sAuto.append_child("style:page-layout");
      pl.append_attribute("style:name") = u8(layout).constData();
      auto pp = pl.append_child("style:page-layout-properties");
      const std::pair<const char*, double> ms[] = {{"fo:margin-left", m.left},
                                                   {"fo:margin-right", m.right},
                                                   {"fo:margin-top", m.top},
                                                   {"fo:margin-bottom", m.bottom}};
      for (const auto& [attr, v] : ms)
        if (v >= 0) pp.append_attribute(attr) = u8(odf::number(v) + "pt").constData();
      auto mp = sMaster.append_child("style:master-page");
      mp.append_attribute("style:name") = u8(master).constData();
      mp.append_attribute("style:page-layout-name") = u8(layout).constData();
    }
    ss.tableStyle = "ta" + QString::number(si + 1);
    auto ts = autoStyles.append_child("style:style");
    ts.append_attribute("style:name") = u8(ss.tableStyle).constData();
    ts.append_attribute("style:family") = "table";
    // The table style is the link from a sheet to its page: it names the master page, which names
    // the layout holding the margins.
    ts.append_attribute("style:master-page-name") = u8(master).constData();
    ts.append_child("style:table-properties").append_attribute("table:display") = "true";
  }

  auto body = croot.append_child("office:body").append_child("office:spreadsheet");
  for (int si = 0; si < book.sheetCount(); ++si) {
    const Sheet& sh = book.sheet(si);
    const SheetStyles& ss = per[static_cast<size_t>(si)];
    // Starts at 1 because format 0 has no style. The nodes go into autoStyles, which already
    // stands before the body, so the styles precede the tables in the file although they are added
    // later.
    for (uint32_t fi = 1; fi < sh.formats().size(); ++fi)
      cellStyle(autoStyles, cellStyleName(si, fi), sh.formats()[fi]);
    auto table = body.append_child("table:table");
    table.append_attribute("table:name") = u8(sh.name()).constData();
    table.append_attribute("table:style-name") = u8(ss.tableStyle).constData();
    int cols = sh.columnCount();
    // A width may be set beyond the last filled column; the table is widened so that it is not
    // lost. An empty sheet still gets one column.
    if (!ss.columnStyle.empty()) cols = std::max(cols, ss.columnStyle.rbegin()->first + 1);
    for (int c = 0; c < std::max(cols, 1); ++c) {
      auto col = table.append_child("table:table-column");
      if (auto it = ss.columnStyle.find(c); it != ss.columnStyle.end())
        col.append_attribute("table:style-name") = u8(it->second).constData();
    }
    std::map<std::pair<int, int>, Range> spans;
    // The cells of all merges except their top left ones. They must be written as covered cells,
    // or the cells after them would shift to the right.
    std::set<std::pair<int, int>> covered;
    for (const Range& g : sh.merges()) {
      spans[{g.firstRow, g.firstCol}] = g;
      for (int r = g.firstRow; r <= g.lastRow; ++r)
        for (int c = g.firstCol; c <= g.lastCol; ++c)
          if (r != g.firstRow || c != g.firstCol) covered.insert({r, c});
    }
    int rows = sh.rowCount();
    // Rows that have only a height, a page break or an outline may lie below the last filled row
    // and are written too.
    if (!ss.rowStyle.empty()) rows = std::max(rows, ss.rowStyle.rbegin()->first + 1);
    if (!sh.rowOutlines().empty()) rows = std::max(rows, sh.rowOutlines().rbegin()->first + 1);
    // Groups nest as row groups: open[d] holds the rows of outline level d.
    std::vector<xml_node> open{table};
    for (int r = 0; r < std::max(rows, 1); ++r) {
      const RowOutline o = sh.rowOutline(r);
      while (static_cast<int>(open.size()) - 1 > o.level) open.pop_back();
      // Opens one group per missing level, each inside the one before. Going from level 0 to level
      // 2 opens two groups at the same row, and the new row goes into the inner one.
      while (static_cast<int>(open.size()) - 1 < o.level) {
        const int level = static_cast<int>(open.size());
        auto group = open.back().append_child("table:table-row-group");
        // Runs to the last row of the group, the one before the first row of a lower level.
        int end = r;
        while (sh.rowOutline(end + 1).level >= level) ++end;
        // The collapsed flag sits on the summary row next to the group. For rows 2 to 4 that is
        // row 5 when summaries stand below and row 1 when above; a group that starts at row 0 has
        // no row above, hence the test for -1.
        const int summary = sh.summaryBelow() ? end + 1 : r - 1;
        if (summary >= 0 && sh.rowOutline(summary).collapsed) group.append_attribute("table:display") = "false";
        open.push_back(group);
      }
      auto row = open.back().append_child("table:table-row");
      if (auto it = ss.rowStyle.find(r); it != ss.rowStyle.end())
        row.append_attribute("table:style-name") = u8(it->second).constData();
      if (o.hidden) row.append_attribute("table:visibility") = "collapse";
      // Rows past rowCount() hold no cells, and row(r) is not asked for them.
      const int n = r < sh.rowCount() ? static_cast<int>(sh.row(r).size()) : 0;
      int last = n;
      // The row's last covered cell, the one before the next row's first.
      if (auto it = covered.lower_bound({r + 1, std::numeric_limits<int>::min()}); it != covered.begin())
        if (--it; it->first == r) last = std::max(last, it->second + 1);
      // A row must hold at least one cell, so an empty one gets a bare cell.
      if (last == 0) {
        row.append_child("table:table-cell");
        continue;
      }
      for (int c = 0; c < last; ++c) {
        if (covered.count({r, c})) {
          row.append_child("table:covered-table-cell");
          continue;
        }
        writeCell(row, sh, si, r, c, spans);
      }
    }
  }
  // Both trees are complete only here: the second pass still added cell styles to content.
  odf::writePackage(path, "application/vnd.oasis.opendocument.spreadsheet", odf::toBytes(content),
                    odf::toBytes(styles));
}

}  // namespace lmw::office
