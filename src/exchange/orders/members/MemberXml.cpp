#include "exchange/orders/members/MemberXml.h"

#include <QByteArray>
#include <QFile>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/CodePage.h"
#include "common/text/Xml1251.h"

namespace lmw::orders {

void LoadOrderXml(const QString& path, pugi::xml_document& doc) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("Файл не открыт: " + path.toStdString());
  const QByteArray utf8 = XmlAsUtf8(f.readAll(), XmlUndeclared::Cp1251);
  const pugi::xml_parse_result r = doc.load_buffer(utf8.constData(), static_cast<size_t>(utf8.size()),
                                                   pugi::parse_default, pugi::encoding_utf8);
  if (!r) throw std::runtime_error(std::string("Ошибка разбора XML: ") + r.description());
}

namespace {
bool ascii(const char* s) {
  for (; *s; ++s)
    if (static_cast<unsigned char>(*s) >= 0x80) return false;
  return true;
}

// Names equal letter case aside. The same bytes are the same name, and two
// ASCII names fold within ASCII; names with other letters are compared as
// texts once a pair, the answer kept: an order's few element names meet
// the names asked for on every line.
bool sameName(const char* a, const char* b) {
  if (std::strcmp(a, b) == 0) return true;
  if (ascii(a) && ascii(b)) return qstricmp(a, b) == 0;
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
  return cp::fromCp1251(cp::toCp1251(QString::fromUtf8(t)));
}

pugi::xml_node XmlRoot(const pugi::xml_document& doc) { return doc.document_element(); }

int NameSekCode(const QString& groupName) {
  const int a = groupName.indexOf(QLatin1Char('{'));
  const int b = groupName.indexOf(QLatin1Char('}'));
  if (a < 0 || b < 0 || b < a) return 0;
  bool ok = false;
  const int v = groupName.mid(a + 1, b - a - 1).toInt(&ok);
  return ok ? v : 0;
}

}  // namespace lmw::orders
