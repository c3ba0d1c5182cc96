/*
 * Parses one SOAP reply into a pugixml tree and copies the wanted pieces into Qt strings and model
 * records. The constructor does the parsing; the readers then walk the same unchanged tree, so
 * they can be called repeatedly and in any order. Collect gathers the elements that become
 * records, and first reaches the fields below them. A missing element yields a null node, which
 * the helpers turn into an empty string or 0, so an incomplete reply gives incomplete records and
 * no exception.
 */
#include "exchange/statesys/vet/SoapReplies.h"

#include <pugixml.hpp>

#include <QDate>
#include <cstring>

#include "base/dates/DateTime.h"

namespace lmw::vet {

namespace {

using pugi::xml_node;

// The first element of the name below n (n itself excluded), depth first.
xml_node first(xml_node n, const char* qname) {
  // A null start gives a null result, so look-ups can be nested without checks: a missing
  // vd:origin simply ends as an empty TovNameOrigin.
  if (!n) return {};
  for (xml_node c = n.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    // An element is tested before its children, and its children before its next sibling, so a
    // match deep in an earlier branch wins over a direct child that comes later.
    if (std::strcmp(c.name(), qname) == 0) return c;
    if (xml_node f = first(c, qname)) return f;
  }
  return {};
}

// Appends the matches in document order and goes on below a match, so an element nested in one of
// the same name is gathered too.
void collect(xml_node n, const char* qname, std::vector<xml_node>& out) {
  for (xml_node c = n.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    if (std::strcmp(c.name(), qname) == 0) out.push_back(c);
    collect(c, qname, out);
  }
}

QString text(xml_node n) { return n ? QString::fromUtf8(n.child_value()) : QString(); }
QString firstText(xml_node n, const char* qname) { return text(first(n, qname)); }
int intAttr(xml_node n, const char* name) {
  bool ok = false;
  // A missing attribute reads as empty text, fails the conversion and ends as 0, just like a
  // malformed one.
  const int v = QString::fromUtf8(n.attribute(name).value()).trimmed().toInt(&ok);
  return ok ? v : 0;
}

// A date from dt:year, dt:month, dt:day of the first vd:firstDate; 0 when
// the year is missing or the three make no date.
TDateTime dateOf(xml_node holder) {
  const xml_node f = first(holder, "vd:firstDate");
  if (!f) return 0;
  bool ok = false;
  const int y = firstText(f, "dt:year").trimmed().toInt(&ok);
  if (!ok || y <= 0) return 0;
  auto part = [&](const char* q) {
    bool k = false;
    const int v = firstText(f, q).trimmed().toInt(&k);
    // A missing or unreadable month or day counts as 1: year 2024 with month 3 alone gives 1 March
    // 2024, whereas month 13 fails isValid below and gives 0.
    return k ? v : 1;
  };
  const QDate d(y, part("dt:month"), part("dt:day"));
  return d.isValid() ? fromQDate(d) : 0;
}

}  // namespace

// Keeps pugixml out of the header. Node handles point into doc and hold only while it lives, so
// the public readers return copied text and no nodes.
struct TReply::Impl {
  pugi::xml_document doc;
  std::vector<xml_node> all(const char* qname) const {
    std::vector<xml_node> out;
    collect(doc, qname, out);
    return out;
  }
  xml_node application() const { return first(doc, "application"); }
};

TReply::TReply(const QByteArray& bytes) : d_(new Impl) {
  const pugi::xml_parse_result r = d_->doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()));
  if (!r) {
    // The destructor does not run for an object whose constructor throws, so the tree is freed
    // here.
    delete d_;
    throw ReplyError(QStringLiteral("Ответ сервера не является документом XML: ") + QString::fromUtf8(r.description()));
  }
}

TReply::~TReply() { delete d_; }

bool TReply::hasApplication() const { return bool(d_->application()); }
QString TReply::applicationId() const { return firstText(d_->application(), "applicationId"); }
QString TReply::status() const { return firstText(d_->application(), "status"); }

std::vector<TAplError> TReply::errors() const {
  std::vector<TAplError> out;
  for (xml_node e : d_->all("apl:error"))
    out.push_back({QString::fromUtf8(e.attribute("code").value()), QString::fromUtf8(e.attribute("qualifier").value()),
                   text(e)});
  return out;
}

std::vector<TRecMercuryOst> TReply::stockEntries() const {
  std::vector<TRecMercuryOst> out;
  for (xml_node e : d_->all("vd:stockEntry")) {
    TRecMercuryOst r = TRecMercuryOst::Create01();
    r.TovGUID = firstText(e, "bs:guid");
    const xml_node item = first(e, "vd:productItem");
    r.TovName = firstText(item, "dt:name");
    r.InfoGUID = firstText(item, "bs:guid");
    r.SubProductGUID = firstText(first(e, "vd:subProduct"), "bs:guid");
    bool ok = false;
    r.Kol = firstText(e, "vd:volume").trimmed().toDouble(&ok);
    if (!ok) r.Kol = 0;
    r.TovMeraGUID = firstText(first(e, "vd:unit"), "bs:guid");
    r.TovProdDat = dateOf(first(e, "vd:dateOfProduction"));
    r.TovExpDat = dateOf(first(e, "vd:expiryDate"));
    const xml_node origin = first(e, "vd:origin");
    // Searched below vd:origin only, whereas item above is the first vd:productItem anywhere in
    // the entry.
    r.TovNameOrigin = firstText(first(origin, "vd:productItem"), "dt:name");
    const xml_node producer = first(first(origin, "vd:producer"), "dt:enterprise");
    r.ProducerGUID = firstText(producer, "bs:guid");
    r.ProducerName = firstText(producer, "dt:name");
    out.push_back(std::move(r));
  }
  return out;
}

QStringList TReply::vetDocuments() const {
  QStringList out;
  // A document without bs:uuid still adds an empty string, so the list keeps one item per element.
  for (xml_node e : d_->all("merc:vetDocument")) out << firstText(e, "bs:uuid");
  return out;
}

QStringList TReply::conditions() const {
  QStringList out;
  for (xml_node e : d_->all("dt:condition")) out << firstText(e, "bs:guid");
  return out;
}

TReply::ListHead TReply::listHead(const char* qname) const {
  ListHead h;
  const xml_node l = first(d_->doc, qname);
  if (!l) return h;
  // Set apart from the numbers, so a list with count 0 can be told from a reply without the list.
  h.present = true;
  h.count = intAttr(l, "count");
  h.total = intAttr(l, "total");
  h.offset = intAttr(l, "offset");
  return h;
}

std::vector<TRecMercuryKl> TReply::enterprises() const {
  std::vector<TRecMercuryKl> out;
  for (xml_node e : d_->all("dt:enterprise")) {
    TRecMercuryKl r = TRecMercuryKl::Create01();
    r.ItemsGUID = firstText(e, "bs:guid");
    r.ItemsName = firstText(e, "dt:name");
    r.ItemsAdres = firstText(first(e, "dt:address"), "dt:addressView");
    const xml_node owner = first(e, "dt:owner");
    r.OwnerGUID = firstText(owner, "bs:guid");
    r.OwnerAdres = firstText(first(owner, "dt:juridicalAddress"), "dt:addressView");
    out.push_back(std::move(r));
  }
  return out;
}

std::vector<std::pair<TRecMercuryKl, int>> TReply::businessEntities() const {
  std::vector<std::pair<TRecMercuryKl, int>> out;
  for (xml_node e : d_->all("dt:businessEntity")) {
    TRecMercuryKl r = TRecMercuryKl::Create01();
    r.ItemsGUID = firstText(e, "bs:guid");
    const QString type = firstText(e, "dt:type");
    // The name opens with the type's text, then dt:name and dt:fio where present: type 1 and name
    // Alfa give "1 Alfa", with the number 1 beside the record.
    r.ItemsName = type;
    if (const xml_node n = first(e, "dt:name")) r.ItemsName += QLatin1Char(' ') + text(n);
    if (const xml_node f = first(e, "dt:fio")) r.ItemsName += QLatin1Char(' ') + text(f);
    r.ItemsAdres = firstText(first(e, "dt:juridicalAddress"), "dt:addressView");
    bool ok = false;
    const int t = type.trimmed().toInt(&ok);
    out.emplace_back(std::move(r), ok ? t : 0);
  }
  return out;
}

QString TReply::enterpriseName() const { return firstText(first(d_->doc, "dt:enterprise"), "dt:name"); }

std::vector<std::pair<QString, QString>> TReply::units() const {
  std::vector<std::pair<QString, QString>> out;
  for (xml_node u : d_->all("dt:unit")) out.emplace_back(firstText(u, "bs:guid"), firstText(u, "dt:name"));
  return out;
}

}  // namespace lmw::vet
