#include "exchange/orders/members/MemberXml.h"

#include <QByteArray>
#include <QFile>
#include <array>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/text/CodePage.h"
#include "common/text/PlainXml1251.h"
#include "common/text/Xml1251.h"
#include "model/docs/NkElem.h"

namespace lmw::orders {

namespace {
QByteArray fileBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("Файл не открыт: " + path.toStdString());
  return f.readAll();
}

void parseOrderXml(const QByteArray& raw, pugi::xml_document& doc) {
  const QByteArray utf8 = XmlAsUtf8(raw, XmlUndeclared::Cp1251);
  const pugi::xml_parse_result r = doc.load_buffer(utf8.constData(), static_cast<size_t>(utf8.size()),
                                                   pugi::parse_default, pugi::encoding_utf8);
  if (!r) throw std::runtime_error(std::string("Ошибка разбора XML: ") + r.description());
}
}  // namespace

void LoadOrderXml(const QString& path, pugi::xml_document& doc) { parseOrderXml(fileBytes(path), doc); }

namespace {
bool ascii(const char* s) {
  for (; *s; ++s)
    if (static_cast<unsigned char>(*s) >= 0x80) return false;
  return true;
}

// The next character of UTF-8 text folded to lower case where the fold is
// plain: ASCII and the Russian alphabet (U+0400..U+044F, which Qt folds as
// U+0400..U+040F -> +0x50 and U+0410..U+042F -> +0x20). -1 for any other
// character: the caller compares those texts the slow way.
[[gnu::always_inline]] inline int plainFold(const unsigned char*& p) {
  const unsigned c = p[0];
  if (c < 0x80) {
    ++p;
    return c >= 'A' && c <= 'Z' ? int(c + 32) : int(c);
  }
  if ((c != 0xD0 && c != 0xD1) || (p[1] & 0xC0) != 0x80) return -1;
  const unsigned u = ((c & 0x1F) << 6) | (p[1] & 0x3F);
  if (u > 0x44F) return -1;
  p += 2;
  if (u < 0x410) return int(u + 0x50);
  if (u < 0x430) return int(u + 0x20);
  return int(u);
}

// Names equal letter case aside. Names of ASCII and Russian letters are
// folded as they are read; names with other letters are compared as texts
// once a pair, the answer kept: an order's few element names meet the names
// asked for on every line.
bool sameName(const char* a, const char* b) {
  if (std::strcmp(a, b) == 0) return true;
  const auto* p = reinterpret_cast<const unsigned char*>(a);
  const auto* q = reinterpret_cast<const unsigned char*>(b);
  for (;;) {
    // A plain letter is one UTF-16 unit, as its fold is: a name that ends
    // first is shorter in units.
    if (*p == 0 || *q == 0) return *p == *q;
    const int x = plainFold(p), y = plainFold(q);
    if (x < 0 || y < 0) break;
    if (x != y) return false;
  }
  struct Known {
    std::string a, b;
    bool same;
  };
  thread_local std::vector<Known> known;
  for (const Known& k : known)
    if (k.a == a && k.b == b) return k.same;
  const bool same = QString::fromUtf8(a).compare(QString::fromUtf8(b), Qt::CaseInsensitive) == 0;
  if (known.size() < 256) known.push_back({a, b, same});
  return same;
}
}  // namespace

pugi::xml_node XmlFirst(const pugi::xml_node& from, const char* name) {
  for (pugi::xml_node c = from.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    if (sameName(c.name(), name)) return c;
    if (pugi::xml_node d = XmlFirst(c, name)) return d;
  }
  return {};
}

namespace {
// The elements below from in document order (XmlFirst's order), each taken
// by the names still without one; false once all have theirs.
bool firstOfEach(const pugi::xml_node& from, const char* const* names, size_t count, pugi::xml_node* found,
                 size_t& missing) {
  for (pugi::xml_node c = from.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    const char* const name = c.name();
    for (size_t i = 0; i < count; ++i)
      if (!found[i] && sameName(name, names[i])) {
        found[i] = c;
        if (--missing == 0) return false;
      }
    if (!firstOfEach(c, names, count, found, missing)) return false;
  }
  return true;
}
}  // namespace

void XmlFirstOfEach(const pugi::xml_node& from, std::initializer_list<const char*> names, pugi::xml_node* out) {
  for (size_t i = 0; i < names.size(); ++i) out[i] = pugi::xml_node();
  size_t missing = names.size();
  if (missing > 0) firstOfEach(from, names.begin(), names.size(), out, missing);
}

pugi::xml_node XmlPath(const pugi::xml_node& from, std::initializer_list<const char*> steps) {
  pugi::xml_node n = from;
  for (const char* s : steps) {
    n = XmlFirst(n, s);
    if (!n) return {};
  }
  return n;
}

namespace {
void collect(const pugi::xml_node& from, const char* name, std::vector<pugi::xml_node>& out) {
  for (pugi::xml_node c = from.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    if (sameName(c.name(), name)) out.push_back(c);
    collect(c, name, out);
  }
}
}  // namespace

std::vector<pugi::xml_node> XmlAll(const pugi::xml_node& from, const char* name) {
  std::vector<pugi::xml_node> out;
  collect(from, name, out);
  return out;
}

QString XmlText(const pugi::xml_node& n) {
  const char* t = n.text().get();
  // ASCII reads the same through Windows-1251.
  if (ascii(t)) return QString::fromLatin1(t);
  // Below U+0800 (ASCII and Cyrillic, most of a text) a character's round
  // trip through the page is one table, made once; a longer or broken
  // sequence sends the text the general way below.
  static const auto back = [] {
    std::array<char16_t, 0x800> b{};
    for (char16_t u = 0; u < 0x800; ++u) b[u] = cp::kCp1251ToUnicode[static_cast<unsigned char>(cp::toCp1251(QChar(u)))];
    return b;
  }();
  const auto* p = reinterpret_cast<const unsigned char*>(t);
  const size_t len = std::strlen(t);
  const unsigned char* const end = p + len;
  QString s(qsizetype(len), Qt::Uninitialized);  // never more units than bytes
  auto* d = reinterpret_cast<char16_t*>(s.data());
  while (p < end) {
    const unsigned c = *p;
    if (c < 0x80) {
      *d++ = back[c];
      ++p;
      continue;
    }
    if ((c & 0xE0) != 0xC0 || end - p < 2 || (p[1] & 0xC0) != 0x80 || c < 0xC2) break;
    *d++ = back[((c & 0x1F) << 6) | (p[1] & 0x3F)];
    p += 2;
  }
  if (p == end) {
    s.truncate(d - reinterpret_cast<char16_t*>(s.data()));
    return s;
  }
  // What the page cannot hold reads back as its "?", unit by unit.
  s = QString::fromUtf8(t);
  for (QChar& c : s) {
    const char16_t kept = cp::kCp1251ToUnicode[static_cast<unsigned char>(cp::toCp1251(c))];
    if (kept != c.unicode()) c = QChar(kept);
  }
  return s;
}

pugi::xml_node XmlRoot(const pugi::xml_document& doc) { return doc.document_element(); }

namespace {

// The names the order is read by, in the order of their steps.
enum Want { kHeader, kNumber, kParties, kUnit, kShop, kList, kLine, kItem, kBar, kName, kKol, kCen, kWants };
constexpr const char* kWantName[kWants] = {"Invoice-Header", "Номер", "Invoice-Parties", "Unit",
                                           "ПодразделениеКод", "Invoice-Lines", "Line", "Line-Item",
                                           "ШК", "НоменклатураНаименование", "Количество", "Цена"};

void linesParsed(const pugi::xml_document& doc, XmlLinesOrder& out) {
  const pugi::xml_node root = XmlRoot(doc);
  out.root = bool(root);
  if (!root) return;
  out.number = XmlText(XmlPath(root, {kWantName[kHeader], kWantName[kNumber]}));
  out.shop = XmlText(XmlPath(root, {kWantName[kParties], kWantName[kUnit], kWantName[kShop]}));
  const pugi::xml_node list = XmlFirst(root, kWantName[kList]);
  if (!list) return;
  for (const pugi::xml_node& line : XmlAll(list, kWantName[kLine])) {
    const pugi::xml_node item = XmlFirst(line, kWantName[kItem]);
    pugi::xml_node f[4];
    XmlFirstOfEach(item, {kWantName[kBar], kWantName[kName], kWantName[kKol], kWantName[kCen]}, f);
    if (!item || !f[0] || !f[1] || !f[2] || !f[3]) continue;
    out.lines.push_back({XmlText(f[0]), XmlText(f[1]), XmlText(f[2]), XmlText(f[3])});
  }
}

// The text of n Windows-1251 bytes into s, in its own room when it has
// enough and nothing shares it (its capacity is kept on resizing).
void cp1251Into(const char* p, uint32_t n, QString& s) {
  s.resize(qsizetype(n));
  auto* d = reinterpret_cast<char16_t*>(s.data());
  cp::fromCp1251Into(d, p, qsizetype(n));
}

// The same walk over the scanned elements: a node's descendants follow it
// up to its end, so the first descendant of a name is the first such
// element there. The root, number and shop go into out; each line that
// holds its four fields is handed to line with their elements (bar code,
// name, quantity, price).
template <class Line>
void walkScanned(const PlainXml1251& x, XmlLinesOrder& out, Line&& line) {
  const std::vector<PlainXml1251::Element>& el = x.elements();
  // Which asked names each name of the file answers, by the names' own
  // comparison: a bit a name asked.
  std::vector<uint32_t> answers(x.names().size());
  for (size_t i = 0; i < answers.size(); ++i) {
    const std::string_view n = x.names()[i];
    const QByteArray utf8 = Cp1251AsUtf8(QByteArray(n.data(), qsizetype(n.size())));
    for (int w = 0; w < kWants; ++w)
      if (sameName(utf8.constData(), kWantName[w])) answers[i] |= 1u << w;
  }
  constexpr uint32_t kNone = ~0u;
  const auto is = [&](uint32_t e, Want w) { return (answers[el[e].name] >> w & 1) != 0; };
  const auto first = [&](uint32_t from, Want w) {
    if (from != kNone)
      for (uint32_t e = from + 1; e < el[from].end; ++e)
        if (is(e, w)) return e;
    return kNone;
  };
  // Every character of the page goes through it and back as itself: a
  // text's bytes decoded are what XmlText makes of the parser's UTF-8.
  const auto text = [&](uint32_t e) {
    return e == kNone ? QString() : cp::fromCp1251(el[e].text, qsizetype(el[e].textLen));
  };
  out.root = true;
  out.number = text(first(first(0, kHeader), kNumber));
  out.shop = text(first(first(first(0, kParties), kUnit), kShop));
  const uint32_t list = first(0, kList);
  if (list == kNone) return;
  for (uint32_t at = list + 1; at < el[list].end; ++at) {
    if (!is(at, kLine)) continue;
    const uint32_t item = first(at, kItem);
    if (item == kNone) continue;
    uint32_t f[4] = {kNone, kNone, kNone, kNone};
    int missing = 4;
    for (uint32_t e = item + 1; e < el[item].end && missing > 0; ++e)
      for (int k = 0; k < 4; ++k)
        if (f[k] == kNone && is(e, Want(kBar + k))) {
          f[k] = e;
          --missing;
        }
    if (missing == 0) line(el[f[0]], el[f[1]], el[f[2]], el[f[3]]);
  }
}

// The scanner of this thread, kept from file to file: a folder's orders are
// read one after another.
PlainXml1251& threadScanner() {
  thread_local PlainXml1251 plain;
  return plain;
}

// The file's bytes scanned when they are of the plain shape; false sends
// them to the parser.
bool scanned(const QByteArray& raw, PlainXml1251& plain) {
  return XmlReadsAsCp1251(raw, XmlUndeclared::Cp1251) && plain.scan(raw.constData(), size_t(raw.size()));
}

QByteArray orderBytes(const QString& path, XmlLinesOrder& out) {
  out.root = out.scanned = false;
  out.number.clear();
  out.shop.clear();
  try {
    return fileBytes(path);
  } catch (...) {
    out.lines.clear();
    throw;
  }
}

}  // namespace

QString OrderFigure(QString s) { return s.replace(QLatin1Char(','), QLatin1Char('.')); }

void ReadOrderLines(const QString& path, XmlLinesOrder& order, const std::function<int(const QString& bar)>& sek,
                    std::vector<TNkElem>& lines) {
  lines.clear();
  const QByteArray raw = orderBytes(path, order);
  PlainXml1251& plain = threadScanner();
  if (!scanned(raw, plain)) {
    order.lines.clear();
    pugi::xml_document doc;
    parseOrderXml(raw, doc);
    linesParsed(doc, order);
    lines.reserve(order.lines.size());
    for (const XmlOrderLine& l : order.lines)
      lines.push_back(TNkElem::Create12d(l.name, l.bar, OrderFigure(l.kol), OrderFigure(l.cen), sek ? sek(l.bar) : 0));
    return;
  }
  // Each line made where it lies in lines, of the file's bytes: a long
  // order's records are neither copied nor filled twice, and its texts
  // are decoded only where a figure is not plain (or for sek).
  order.scanned = true;
  order.lines.clear();
  lines.reserve(plain.elements().size() / 6);  // a line is six elements at least
  XmlOrderLine texts;
  using E = PlainXml1251::Element;
  walkScanned(plain, order, [&](const E& bar, const E& name, const E& kol, const E& cen) {
    TNkElem& e = lines.emplace_back();
    const auto bytes = [](const E& x) { return std::string_view(x.text, x.textLen); };
    int32_t section = 0;
    if (sek) {
      cp1251Into(bar.text, bar.textLen, texts.bar);
      section = sek(texts.bar);
    }
    if (TNkElem::Create12dBytes(e, bytes(name), bytes(bar), bytes(kol), bytes(cen), section)) return;
    if (!sek) cp1251Into(bar.text, bar.textLen, texts.bar);
    cp1251Into(name.text, name.textLen, texts.name);
    cp1251Into(kol.text, kol.textLen, texts.kol);
    cp1251Into(cen.text, cen.textLen, texts.cen);
    e = TNkElem::Create12d(texts.name, texts.bar, OrderFigure(texts.kol), OrderFigure(texts.cen), section);
  });
}

int NameSekCode(const QString& groupName) {
  const int a = groupName.indexOf(QLatin1Char('{'));
  const int b = groupName.indexOf(QLatin1Char('}'));
  if (a < 0 || b < 0 || b < a) return 0;
  bool ok = false;
  const int v = groupName.mid(a + 1, b - a - 1).toInt(&ok);
  return ok ? v : 0;
}

}  // namespace lmw::orders
