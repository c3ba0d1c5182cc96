/*
 * Turns a text document of paragraphs and tables into an OpenDocument text package, and holds the
 * size and range checks of its tables. The table constructor fixes the cell count and spreads the
 * column separators evenly; the setters refuse indices outside that size, so the writer can walk
 * rows and columns without checking again. The writer walks the blocks once and fills two places
 * of the content tree side by side: a style for each block, and the body element that names this
 * style. A second tree carries the page layout, and both go out together as bytes at the end.
 */
#include "platform/office/Odf.h"
#include "platform/office/Sheet.h"
#include "platform/office/TextDoc.h"

namespace lmw::office {

namespace {
constexpr int kRelTotal = 10000;  // separators are given in 1/10000 of the table width
// An A4 page with 2 cm margins leaves 17 cm for the text.
constexpr double kTextWidthMm100 = 17000;
// The returned array is a temporary that lives to the end of the full expression. That is long
// enough for pugixml, which copies the string on assignment; a constData() pointer kept for a
// later statement would dangle.
QByteArray odtWriterU8(const QString& s) { return s.toUtf8(); }
}  // namespace

// Makes cols - 1 separators at equal steps, rounded down: three columns give 3333 and 6666. The
// size check comes before the resize, because a negative count cast to size_t would ask for a huge
// allocation.
TextTable::TextTable(int rows, int cols) : rows_(rows), cols_(cols) {
  if (rows <= 0 || cols <= 0 || rows > 100000 || cols > 1000)
    throw OfficeError("Неверный размер таблицы: " + std::to_string(rows) + " x " + std::to_string(cols));
  cells_.resize(static_cast<size_t>(rows) * static_cast<size_t>(cols));
  for (int i = 1; i < cols; ++i) separators.push_back(kRelTotal * i / cols);
}

void TextTable::setText(int row, int col, const QString& s) {
  if (row < 0 || col < 0 || row >= rows_ || col >= cols_)
    throw OfficeError("Ячейка вне таблицы: " + std::to_string(col) + ", " + std::to_string(row));
  cells_[static_cast<size_t>(row) * static_cast<size_t>(cols_) + static_cast<size_t>(col)] = s;
}

// Both indices must lie inside the table; writeOdt keeps to rows() and cols().
const QString& TextTable::text(int row, int col) const {
  return cells_.at(static_cast<size_t>(row) * static_cast<size_t>(cols_) + static_cast<size_t>(col));
}

// The position arrives as int64_t, so the range check sees the full value before it is narrowed to
// int. The order of neighbouring separators is not checked here; writeOdt copes with a separator
// that lies left of the one before it.
void TextTable::setSeparator(int index, int64_t position) {
  if (index < 0 || static_cast<size_t>(index) >= separators.size())
    throw OfficeError("Нет разделителя колонок с номером " + std::to_string(index));
  if (position < 0 || position > kRelTotal) throw OfficeError("Положение разделителя вне таблицы");
  separators[static_cast<size_t>(index)] = static_cast<int>(position);
}

TextTable& TextDoc::addTable(int rows, int cols) {
  // The table is built before the list grows, so a refused size throws and leaves the document as
  // it was.
  blocks_.emplace_back(TextTable(rows, cols));
  return std::get<TextTable>(blocks_.back());
}

void writeOdt(const TextDoc& doc, const QString& path) {
  pugi::xml_document content, styles;
  auto root = odf::documentRoot(content, "office:document-content");
  // Added before the body because append_child fixes the order in the file, and the format wants
  // automatic styles ahead of the body. The loop then fills both through their handles.
  auto autoStyles = root.append_child("office:automatic-styles");
  auto text = root.append_child("office:body").append_child("office:text");
  int pn = 0, tn = 0;
  for (const auto& block : doc.blocks()) {
    if (const auto* p = std::get_if<Paragraph>(&block)) {
      const QString name = "P" + QString::number(++pn);
      auto st = autoStyles.append_child("style:style");
      st.append_attribute("style:name") = odtWriterU8(name).constData();
      st.append_attribute("style:family") = "paragraph";
      // Indexed by the numeric value of align, so the order here must match the order of that
      // enum.
      static const char* const al[] = {"start", "end", "justify", "center"};
      st.append_child("style:paragraph-properties").append_attribute("fo:text-align") = al[static_cast<int>(p->align)];
      auto tp = st.append_child("style:text-properties");
      tp.append_attribute("fo:color") = odtWriterU8(odf::rgbHex(p->colorRgb)).constData();
      if (p->shadowed) tp.append_attribute("fo:text-shadow") = "1pt 1pt";
      // A size of zero or less writes no attribute, and the paragraph keeps the default font size.
      if (p->sizePt > 0) tp.append_attribute("fo:font-size") = odtWriterU8(odf::number(p->sizePt) + "pt").constData();
      if (p->bold) tp.append_attribute("fo:font-weight") = "bold";
      auto para = text.append_child("text:p");
      para.append_attribute("text:style-name") = odtWriterU8(name).constData();
      // A block stays one text:p element, so a line break inside it becomes a space: "a\r\nb" is
      // written as "a b".
      odf::appendSpans(para, QString(p->text).replace('\n', ' ').remove('\r'));
      continue;
    }
    // Whatever is not a paragraph must be a table; std::get throws for another kind of block.
    const auto& t = std::get<TextTable>(block);
    const QString name = "Table" + QString::number(++tn);
    // Lengths are in 1/100 mm, so dividing by 1000 gives centimetres: 17000 becomes 17 cm.
    const double width = kTextWidthMm100 - t.leftMarginMm100 - t.rightMarginMm100;
    auto ts = autoStyles.append_child("style:style");
    ts.append_attribute("style:name") = odtWriterU8(name).constData();
    ts.append_attribute("style:family") = "table";
    auto tp = ts.append_child("style:table-properties");
    tp.append_attribute("style:width") = odtWriterU8(odf::number(width / 1000.0) + "cm").constData();
    tp.append_attribute("fo:margin-left") = odtWriterU8(odf::number(t.leftMarginMm100 / 1000.0) + "cm").constData();
    tp.append_attribute("fo:margin-right") = odtWriterU8(odf::number(t.rightMarginMm100 / 1000.0) + "cm").constData();
    tp.append_attribute("table:align") = "margins";
    auto table = text.append_child("table:table");
    table.append_attribute("table:name") = odtWriterU8(name).constData();
    table.append_attribute("table:style-name") = odtWriterU8(name).constData();
    int prev = 0;
    for (int c = 0; c < t.cols(); ++c) {
      // The last column always ends at the full width. A separator left of its predecessor is
      // pulled up to it, giving an empty column instead of a negative one: separators 6000 and
      // 4000 yield widths 6000, 0 and 4000.
      const int next = c + 1 < t.cols() ? std::max(prev, t.separators[static_cast<size_t>(c)]) : kRelTotal;
      const int rel = std::max(0, next - prev);
      prev = next;
      // Column 0 is A1, column 25 is Z1 and column 26 is A2, so the style names stay distinct
      // within a table beyond 26 columns.
      const QString cname = name + "." + QString(QChar('A' + c % 26)) + QString::number(c / 26 + 1);
      auto cs = autoStyles.append_child("style:style");
      cs.append_attribute("style:name") = odtWriterU8(cname).constData();
      cs.append_attribute("style:family") = "table-column";
      auto cp = cs.append_child("style:table-column-properties");
      // Rounded to whole 1/100 mm: a share of 3333 of 17000 is 5666.1, written as 5.666cm. The
      // relative widths beside it are exact and add up to 10000.
      cp.append_attribute("style:column-width") =
          odtWriterU8(odf::number(std::round(width * rel / kRelTotal) / 1000.0) + "cm").constData();
      cp.append_attribute("style:rel-width") = odtWriterU8(QString::number(rel) + "*").constData();
      table.append_child("table:table-column").append_attribute("table:style-name") = odtWriterU8(cname).constData();
    }
    for (int r = 0; r < t.rows(); ++r) {
      auto row = table.append_child("table:table-row");
      for (int c = 0; c < t.cols(); ++c) {
        auto cell = row.append_child("table:table-cell");
        cell.append_attribute("office:value-type") = "string";
        odf::appendParagraphs(cell, t.text(r, c));
      }
    }
  }
  auto sroot = odf::documentRoot(styles, "office:document-styles");
  auto sa = sroot.append_child("office:automatic-styles");
  auto pl = sa.append_child("style:page-layout");
  pl.append_attribute("style:name") = "pm1";
  auto pp = pl.append_child("style:page-layout-properties");
  // The A4 width less the two side margins below is the 17 cm of kTextWidthMm100; change these
  // values together, or the table widths no longer fit the page.
  pp.append_attribute("fo:page-width") = "21cm";
  pp.append_attribute("fo:page-height") = "29.7cm";
  for (const char* m : {"fo:margin-left", "fo:margin-right", "fo:margin-top", "fo:margin-bottom"})
    pp.append_attribute(m) = "2cm";
  auto mp = sroot.append_child("office:master-styles").append_child("style:master-page");
  mp.append_attribute("style:name") = "Standard";
  // Must repeat the name of the page layout above, which is how the master page finds its size and
  // margins.
  mp.append_attribute("style:page-layout-name") = "pm1";
  odf::writePackage(path, "application/vnd.oasis.opendocument.text", odf::toBytes(content), odf::toBytes(styles));
}

}  // namespace lmw::office
