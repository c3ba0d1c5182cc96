/*
 * Reads the XML of a report template into pages, bands and objects, and keeps the cell grid that
 * cross views are filled into. loadTemplate() and parseTemplate() both end in parseWithBase(),
 * which walks the elements in document order and hands each object element to readObject(); small
 * readers turn attributes into numbers, flags, colours and fonts, with a default for a missing
 * one. Unknown elements, kinds and malformed numbers stop the reading with TemplateError, while an
 * unreadable colour or picture does not. CrossView keeps its keys sorted and its cells by key
 * position, so a key inserted in the middle shifts the cells behind it.
 */
#include "platform/report/Template.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <pugixml.hpp>

namespace lmw::report {

namespace {

struct TypeName {
  BarcodeType type;
  const char* name;
};
// Serves both directions, type to name and name to type. A type left out of this table cannot be
// named in a template and gives an empty name.
constexpr TypeName kTypeNames[] = {
    {BarcodeType::Code39, "Code39"},           {BarcodeType::Code39Extended, "Code39Extended"},
    {BarcodeType::Code128A, "Code128A"},       {BarcodeType::Code128B, "Code128B"},
    {BarcodeType::Code128C, "Code128C"},       {BarcodeType::Code93, "Code93"},
    {BarcodeType::Code93Extended, "Code93Extended"}, {BarcodeType::EAN128A, "CodeEAN128A"},
    {BarcodeType::EAN128B, "CodeEAN128B"},     {BarcodeType::EAN128C, "CodeEAN128C"},
    {BarcodeType::EAN13, "EAN13"},             {BarcodeType::EAN8, "EAN8"},
    {BarcodeType::UPCA, "UPCA"},               {BarcodeType::UPCE, "UPCE"},
    {BarcodeType::Interleaved2of5, "Code2of5Interleaved"}, {BarcodeType::Codabar, "Codabar"},
};

struct KindName {
  BandKind kind;
  const char* name;
};
constexpr KindName kBandNames[] = {
    {BandKind::ReportTitle, "ReportTitle"}, {BandKind::PageHeader, "PageHeader"}, {BandKind::Header, "Header"},
    {BandKind::MasterData, "MasterData"},   {BandKind::Footer, "Footer"},         {BandKind::ReportSummary, "ReportSummary"},
    {BandKind::PageFooter, "PageFooter"},
};

QString str(const pugi::xml_attribute& a) { return QString::fromUtf8(a.value()); }

// A missing attribute gives def, but one that is present and empty or malformed throws. A decimal
// comma is accepted: "38,4" reads as 38.4, whereas "1,234.5" becomes "1.234.5" and is refused.
double num(const pugi::xml_node& n, const char* name, double def) {
  const pugi::xml_attribute a = n.attribute(name);
  if (!a) return def;
  bool ok = false;
  const double v = QString::fromUtf8(a.value()).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
  // Sizes, places and masks of a sheet are far below this; anything beyond
  // (or not finite) is a broken template, and would overflow the whole
  // numbers of the layout.
  constexpr double kLargest = 1e6;
  if (!ok || !std::isfinite(v) || std::fabs(v) > kLargest)
    throw TemplateError(QStringLiteral("Неверное число \"%1\" в атрибуте %2 элемента <%3>")
                            .arg(QString::fromUtf8(a.value()), QString::fromLatin1(name), QString::fromUtf8(n.name())));
  return v;
}

// The fraction is cut off, so "15.9" gives 15. The limit in num() keeps the value within the range
// of int, which the cast relies on.
int whole(const pugi::xml_node& n, const char* name, int def) { return static_cast<int>(num(n, name, def)); }

// Once the attribute is present def no longer counts: any word besides the three below means
// false, so wrap="on" switches wrapping off.
bool flag(const pugi::xml_node& n, const char* name, bool def) {
  const pugi::xml_attribute a = n.attribute(name);
  if (!a) return def;
  const QString v = str(a).trimmed().toLower();
  return v == QLatin1String("1") || v == QLatin1String("true") || v == QLatin1String("yes");
}

// Hexadecimal digits with or without a leading #, so "#FFCC00" and "FFCC00" both give 0xFFCC00.
// Unlike num(), an unreadable value falls back to def instead of throwing.
uint32_t colour(const pugi::xml_node& n, const char* name, uint32_t def) {
  const pugi::xml_attribute a = n.attribute(name);
  if (!a) return def;
  QString v = str(a).trimmed();
  if (v.startsWith(QLatin1Char('#'))) v.remove(0, 1);
  bool ok = false;
  const uint32_t c = v.toUInt(&ok, 16);
  return ok ? c : def;
}

Font readFont(const pugi::xml_node& n, const Font& def) {
  Font f = def;
  if (n.attribute("font")) f.name = str(n.attribute("font"));
  f.size = num(n, "size", f.size);
  f.bold = flag(n, "bold", f.bold);
  f.italic = flag(n, "italic", f.italic);
  f.underline = flag(n, "underline", f.underline);
  f.color = colour(n, "color", f.color);
  f.fixedPitch = flag(n, "fixed", f.fixedPitch);
  return f;
}

// Builds the flags from zero, replacing the defaults of Object. Left and top add no flag, and
// neither does an unknown word. Wrapping and clipping are both on unless switched off; clipping is
// stored the other way round, as a flag that forbids it.
int readAlign(const pugi::xml_node& n) {
  int flags = 0;
  const QString h = str(n.attribute("align")).toLower();
  if (h == QLatin1String("center")) flags |= printer::kTextCenter;
  if (h == QLatin1String("right")) flags |= printer::kTextRight;
  const QString v = str(n.attribute("valign")).toLower();
  if (v == QLatin1String("center")) flags |= printer::kTextVCenter;
  if (v == QLatin1String("bottom")) flags |= printer::kTextBottom;
  if (flag(n, "wrap", true)) flags |= printer::kTextWordBreak;
  if (!flag(n, "clip", true)) flags |= printer::kTextNoClip;
  return flags;
}

// The element's name decides the kind. The attributes common to the kinds are read first, because
// the switch below builds on them: a cross view, for one, looks at the frame already read.
Object readObject(const pugi::xml_node& n, const QString& baseDir) {
  Object o;
  const QString tag = QString::fromUtf8(n.name());
  if (tag == QLatin1String("Memo"))
    o.kind = ObjectKind::Memo;
  else if (tag == QLatin1String("Picture"))
    o.kind = ObjectKind::Picture;
  else if (tag == QLatin1String("Barcode"))
    o.kind = ObjectKind::Barcode;
  else if (tag == QLatin1String("QRCode"))
    o.kind = ObjectKind::QRCode;
  else if (tag == QLatin1String("Cross"))
    o.kind = ObjectKind::Cross;
  else if (tag == QLatin1String("Line"))
    o.kind = ObjectKind::Line;
  else if (tag == QLatin1String("Shape"))
    o.kind = ObjectKind::Shape;
  else
    throw TemplateError(QStringLiteral("Неизвестный объект <%1> в шаблоне").arg(tag));
  o.name = str(n.attribute("name"));
  o.rect = QRectF(num(n, "left", 0), num(n, "top", 0), num(n, "width", 0), num(n, "height", 0));
  // Takes the first text or CDATA child. Spaces and line breaks around the text are kept as
  // written in the template.
  o.text = QString::fromUtf8(n.child_value());
  o.font = readFont(n, o.font);
  o.flags = readAlign(n);
  o.stretch = flag(n, "stretch", false);
  o.frame = whole(n, "frame", 0);
  o.frameWidth = num(n, "framewidth", o.frameWidth);
  // The presence of the attribute turns filling on, whatever its value; a colour that cannot be
  // read then fills with white.
  if (n.attribute("fill")) {
    o.fill = true;
    o.fillRgb = colour(n, "fill", 0xffffff);
  }
  o.visible = flag(n, "visible", true);
  switch (o.kind) {
    case ObjectKind::Picture:
      o.keepAspect = flag(n, "aspect", true);
      if (n.attribute("file")) {
        QString f = str(n.attribute("file"));
        // A relative path is taken from the template's folder, so a template can be moved together
        // with its pictures. Resource paths and absolute paths stay as they are, and so does a
        // relative one when there is no base folder.
        if (!f.startsWith(QLatin1Char(':')) && QFileInfo(f).isRelative() && !baseDir.isEmpty())
          f = baseDir + QLatin1Char('/') + f;
        // The result is not checked: a picture that cannot be read leaves the object without an
        // image and the template still loads.
        o.loadPicture(f);
      }
      break;
    case ObjectKind::Barcode:
      // Without the attribute the type stays at the default of Object, Code128B; a name that is
      // given must be known.
      if (n.attribute("type") && !barcodeTypeFromName(str(n.attribute("type")), o.barcode))
        throw TemplateError(QStringLiteral("Неизвестный вид штрих-кода \"%1\"").arg(str(n.attribute("type"))));
      o.checksum = flag(n, "checksum", true);
      o.ratio = num(n, "ratio", 2);
      o.showText = flag(n, "text", true);
      o.zoom = num(n, "zoom", 1);
      // The same attributes that filled o.font, but with the barcode's own font as the fallback
      // for those not given.
      o.barcodeFont = readFont(n, o.barcodeFont);
      if (!n.attribute("size")) o.barcodeFont.size = 8;
      break;
    case ObjectKind::QRCode:
      o.qrUtf8 = str(n.attribute("encoding")).toLower() == QLatin1String("utf-8");
      break;
    case ObjectKind::Cross:
      // Copying an Object copies this pointer and not the view, so a copy that is to be filled
      // separately needs a CrossView of its own.
      o.cross = std::make_shared<CrossView>();
      o.cross->showRowHeader = flag(n, "rowheader", true);
      o.cross->showColumnHeader = flag(n, "colheader", true);
      // The common switch sets both sides and then serves as the default for the two separate
      // ones: totals="0" coltotals="1" leaves the column totals alone switched on.
      o.cross->showRowTotals = o.cross->showColumnTotals = flag(n, "totals", true);
      o.cross->showRowTotals = flag(n, "rowtotals", o.cross->showRowTotals);
      o.cross->showColumnTotals = flag(n, "coltotals", o.cross->showColumnTotals);
      o.cross->cellHeight = num(n, "cellheight", o.cross->cellHeight);
      o.cross->minCellWidth = num(n, "cellwidth", o.cross->minCellWidth);
      // A cross view has its grid lines by default. A frame of 0 written in the template counts as
      // not given.
      if (!o.frame) o.frame = kFrameAll;
      break;
    default:
      break;
  }
  return o;
}

// Converts mm to tenths of a mm. A landscape sheet of 297 by 210 becomes 2970 by 2100 and is
// swapped to 2100 by 2970; one already written as 210 by 297 is left alone. Without sizes the
// sheet is 210 by 297.
Paper paperOf(const pugi::xml_node& n) {
  const double w = num(n, "width", 210), h = num(n, "height", 297);
  if (w <= 0 || h <= 0) throw TemplateError(QStringLiteral("Неверный размер страницы шаблона"));
  Paper p{static_cast<int>(std::lround(w * 10)), static_cast<int>(std::lround(h * 10))};
  // The sizes are given as the sheet lies; the paper keeps them portrait.
  if (str(n.attribute("orientation")).toLower() == QLatin1String("landscape") && p.width > p.height)
    std::swap(p.width, p.height);
  return p;
}

}  // namespace

QString barcodeTypeName(BarcodeType t) {
  for (const auto& e : kTypeNames)
    if (e.type == t) return QString::fromLatin1(e.name);
  return {};
}

// Letter case is ignored. On failure out keeps its value, so a caller's default survives an
// unknown name.
bool barcodeTypeFromName(const QString& name, BarcodeType& out) {
  for (const auto& e : kTypeNames) {
    if (name.compare(QLatin1String(e.name), Qt::CaseInsensitive) == 0) {
      out = e.type;
      return true;
    }
  }
  return false;
}

// Fresh Keys also set numbered back to true, so the quick lookup works again after a filling that
// had other keys. The header, total and size settings are kept.
void CrossView::clear() {
  rows_ = Keys();
  cols_ = Keys();
  cells_.clear();
  work_ = 0;
}

// The place of key among the keys, added in its order when new. Two keys are
// one when equal as values; a whole number among whole numbers is found by
// its value, any other key by looking through them all.
size_t CrossView::keyIndex(Keys& keys, const QVariant& key) {
  std::vector<QVariant>& list = keys.list;
  const bool whole = key.typeId() == QMetaType::Int;
  // While every key is an int, the map answers without a walk through the list. An int key that is
  // not found goes on to the insertion below.
  if (keys.numbered && whole) {
    ++work_;
    if (const auto it = keys.at.find(key.toInt()); it != keys.at.end()) return it->second;
  } else {
    // The first key that is not an int ends the numbered mode for this side until clear(). The map
    // is dropped because nothing updates it from here on.
    keys.numbered = false;
    keys.at.clear();
    for (size_t i = 0; i < list.size(); ++i) {
      ++work_;
      if (list[i] == key) return i;
    }
  }
  // Keys keep their order: numbers by value, texts by text.
  auto less = [](const QVariant& a, const QVariant& b) {
    // A text that reads as a number is ordered as one, so "9" comes before "10", although by text
    // it would come after. If either key is not a number, both are compared as texts.
    bool na = false, nb = false;
    const double da = a.toDouble(&na), db = b.toDouble(&nb);
    if (na && nb) return da < db;
    return a.toString() < b.toString();
  };
  // Numbered keys come in order mostly: one after the last is placed without
  // a search (whole numbers are in order, so the search would say the same).
  const size_t at = keys.numbered && (list.empty() || !less(key, list.back()))
                        ? list.size()
                        : size_t(std::upper_bound(list.begin(), list.end(), key, less) - list.begin());
  list.insert(list.begin() + qsizetype(at), key);
  if (keys.numbered) {
    // Keys behind the new one have moved by one, so their places are rewritten. With 1, 2, 5 in
    // the list, 3 goes in at place 2 and the entry of 5 changes from 2 to 3.
    for (size_t i = at + 1; i < list.size(); ++i) keys.at[list[i].toInt()] = i, ++work_;
    keys.at[key.toInt()] = at;
  }
  return at;
}

void CrossView::addValue(const QVariant& row, const QVariant& column, const QVariant& value) {
  // The sizes from before the lookup tell afterwards whether a key was new, as keyIndex() returns
  // just its place.
  const size_t nr = rows_.list.size(), nc = cols_.list.size();
  const size_t r = keyIndex(rows_, row), c = keyIndex(cols_, column);
  // Cells are stored by position, so they must follow their keys. With rows 1 and 3, adding row 2
  // gives r = 1 below nr = 2, and the cells of row 3 move from index 1 to 2. A key added at the
  // end moves nothing, which keeps filling in order cheap.
  if ((rows_.list.size() != nr && r < nr) || (cols_.list.size() != nc && c < nc)) {
    // A key came in before others: move the cells after it along.
    std::map<std::pair<size_t, size_t>, QVariant> moved;
    // A second map is built because the keys of a std::map cannot be changed in place. Row and
    // column shifts are done in one pass.
    for (auto& [k, v] : cells_) {
      size_t kr = k.first, kc = k.second;
      if (rows_.list.size() != nr && kr >= r) ++kr;
      if (cols_.list.size() != nc && kc >= c) ++kc;
      moved[{kr, kc}] = std::move(v);
      ++work_;
    }
    cells_.swap(moved);
  }
  // A new cell starts as an invalid QVariant, which makes the test below store the first value as
  // it is, with its type.
  QVariant& cell = cells_[{r, c}];
  const bool numeric = value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int ||
                       value.typeId() == QMetaType::LongLong;
  // Adding needs a number on both sides; a number given after a text replaces it. The sum is a
  // double even for whole numbers: 2 and then 3 give 5.0.
  if (numeric && cell.isValid() && (cell.typeId() == QMetaType::Double || cell.typeId() == QMetaType::Int ||
                                    cell.typeId() == QMetaType::LongLong))
    cell = cell.toDouble() + value.toDouble();
  else
    cell = value;
}

// Positions outside the grid give an empty value, the same as a cell that was not filled.
QVariant CrossView::value(size_t row, size_t col) const {
  const auto it = cells_.find({row, col});
  return it == cells_.end() ? QVariant() : it->second;
}

// Also true for a cell that was given an empty value, which value() alone cannot tell from a
// missing one.
bool CrossView::hasValue(size_t row, size_t col) const { return cells_.count({row, col}) != 0; }

bool Object::loadPicture(const QString& path) {
  // Loaded aside first, because a failed QImage::load leaves a null image and would wipe the
  // picture already held.
  QImage img;
  if (!img.load(path)) return false;
  picture = std::move(img);
  return true;
}

// Returns the first match in template order, ignoring case. The pointer leads into the nested
// vectors, so it is lost when they grow or the template is replaced.
Object* Template::find(const QString& name) {
  for (Page& p : pages)
    for (Band& b : p.bands)
      for (Object& o : b.objects)
        if (o.name.compare(name, Qt::CaseInsensitive) == 0) return &o;
  return nullptr;
}

static Template parseWithBase(const QByteArray& xml, const QString& baseDir) {
  pugi::xml_document doc;
  // The bytes are read as UTF-8 whatever encoding the XML declaration names.
  const pugi::xml_parse_result res = doc.load_buffer(xml.constData(), static_cast<size_t>(xml.size()),
                                                     pugi::parse_default, pugi::encoding_utf8);
  if (!res) throw TemplateError(QStringLiteral("Шаблон отчета не читается: %1").arg(QString::fromUtf8(res.description())));
  const pugi::xml_node root = doc.child("Report");
  if (!root) throw TemplateError(QStringLiteral("Шаблон отчета не читается: нет элемента <Report>"));
  Template t;
  t.title = str(root.attribute("title"));
  for (pugi::xml_node pn : root.children("Page")) {
    Page page;
    page.name = str(pn.attribute("name"));
    page.paper = paperOf(pn);
    // The same attribute that paperOf() looked at; the two readings must agree, since the paper is
    // stored portrait and the orientation turns it back.
    page.orientation = str(pn.attribute("orientation")).toLower() == QLatin1String("landscape")
                           ? Orientation::Landscape
                           : Orientation::Portrait;
    page.left = num(pn, "left", 10);
    page.top = num(pn, "top", 10);
    page.right = num(pn, "right", 10);
    page.bottom = num(pn, "bottom", 10);
    for (pugi::xml_node bn : pn.children("Band")) {
      Band band;
      const QString kind = str(bn.attribute("kind"));
      bool known = false;
      for (const auto& e : kBandNames) {
        if (kind.compare(QLatin1String(e.name), Qt::CaseInsensitive) == 0) {
          band.kind = e.kind;
          known = true;
        }
      }
      if (!known) throw TemplateError(QStringLiteral("Неизвестный вид полосы \"%1\"").arg(kind));
      band.name = str(bn.attribute("name"));
      band.height = num(bn, "height", 5);
      band.dataSet = str(bn.attribute("dataset"));
      band.stretch = flag(bn, "stretch", false);
      band.allowSplit = flag(bn, "split", false);
      band.reprintOnNewPage = flag(bn, "reprint", false);
      band.startNewPage = flag(bn, "newpage", false);
      // Text lying between the objects is passed over; an element of an unknown name makes
      // readObject() throw.
      for (pugi::xml_node on = bn.first_child(); on; on = on.next_sibling())
        if (on.type() == pugi::node_element) band.objects.push_back(readObject(on, baseDir));
      page.bands.push_back(std::move(band));
    }
    t.pages.push_back(std::move(page));
  }
  // A template that has been read therefore has at least one page.
  if (t.pages.empty()) throw TemplateError(QStringLiteral("В шаблоне отчета нет ни одной страницы"));
  return t;
}

Template parseTemplate(const QByteArray& xml) { return parseWithBase(xml, QString()); }

Template loadTemplate(const QString& path) {
  // The comparison is case-sensitive as the print-form register's is.
  if (path.endsWith(QLatin1String(".fr3")))
    throw TemplateError(QStringLiteral("Шаблон \"%1\" сделан в формате \".fr3\", который программа не читает. "
                                       "Подготовьте печатную форму в формате \".lrx\".")
                            .arg(path));
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    throw TemplateError(QStringLiteral("Не удалось открыть шаблон отчета \"%1\"").arg(path));
  try {
    // Resources get no base folder, so a relative picture path inside one is not tied to the
    // resource's place.
    return parseWithBase(f.readAll(), path.startsWith(QLatin1Char(':')) ? QString() : QFileInfo(path).absolutePath());
  } catch (const TemplateError& e) {
    // The parser does not know the file, so its message is thrown again with the path in brackets.
    throw TemplateError(QStringLiteral("%1 (%2)").arg(e.text(), path));
  }
}

}  // namespace lmw::report
