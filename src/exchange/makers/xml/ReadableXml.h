#pragma once
// The exchange XML that the manufacturers read in UTF-8: the declaration
// `<?xml version="1.0" encoding="utf-8"?>`, no byte-order mark, one element
// a line indented by a tab a level, lines ended by CR LF, an empty element
// always as `<x />`, the file replaced whole through a temporary name. The
// tree is pugixml's; ReadableXml and XmlElem are thin handles over it so
// callers include no parser. Rows of the formats are tables (XmlRowShape):
// the row's values by key as attributes, as child elements, or as the
// request format's `attribute name="key"` children.
// (XML a peer wants in Windows-1251 goes through common/text/Xml1251.h.)
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace pugi {
struct xml_node_struct;
class xml_document;
}  // namespace pugi

namespace lmw::maker {

class XmlElem {
 public:
  XmlElem() = default;
  explicit XmlElem(pugi::xml_node_struct* n) : n_(n) {}
  // A new last child.
  XmlElem add(const QString& name);
  // The same for a name already in UTF-8 (a literal), not converted again.
  XmlElem add(const char* utf8Name);
  // An attribute written even when empty, in the order added.
  XmlElem& attr(const QString& name, const QString& value);
  // The element's text (none when empty).
  XmlElem& text(const QString& value);
  // A child with a text: `<name>value</name>`, `<name />` when empty.
  XmlElem field(const QString& name, const QString& value);
  XmlElem field(const char* utf8Name, const QString& value);
  XmlElem field(const char* utf8Name, const char* utf8Value);
  // A child with the number's text as FmtNumPoint(W, D, x) writes it (W 1,
  // D 3: XmlDecimal's), made without a text of its own.
  XmlElem numberField(const char* utf8Name, double x, int D = 3, int W = 1);
  // The text of an existing child, replaced (the first child of that name).
  void setField(const QString& name, const QString& value);
  void setField(const char* utf8Name, const char* utf8Value);
  bool valid() const { return n_ != nullptr; }
  pugi::xml_node_struct* node() const { return n_; }

 private:
  pugi::xml_node_struct* n_ = nullptr;
};

class ReadableXml {
 public:
  explicit ReadableXml(const QString& rootName);
  ~ReadableXml();
  ReadableXml(const ReadableXml&) = delete;
  ReadableXml& operator=(const ReadableXml&) = delete;
  XmlElem root() const { return root_; }
  // The file's bytes in the pinned form.
  QByteArray bytes() const;
  // Replaces the file at path (a local path) whole; raises
  // std::runtime_error naming the file when it cannot be written.
  void save(const QString& path) const;

 private:
  std::unique_ptr<pugi::xml_document> doc_;
  XmlElem root_;
};

// A well-formed text re-laid in the pinned form (a peer's reply kept as
// received): raises std::runtime_error with the parser's words when it is
// not XML.
QByteArray ReadableXmlOf(const QByteArray& utf8);

enum class XmlRowForm {
  Attributes,       // <row key="value" .../>
  Elements,         // <row><key>value</key>...</row>
  NamedAttributes,  // <row><attribute name="key">value</attribute>...</row>
};

struct XmlRowShape {
  const char* row;
  XmlRowForm form;
  std::vector<const char*> keys;  // the values come in this order
};

// One row under parent: values[i] belongs to shape.keys[i] (missing ones
// are empty).
XmlElem AddXmlRow(XmlElem parent, const XmlRowShape& shape, const QStringList& values);

// The formats' numbers: "decimal" = at least one digit, a point and three
// decimals, a minus when negative.
QString XmlDecimal(double x);

}  // namespace lmw::maker
