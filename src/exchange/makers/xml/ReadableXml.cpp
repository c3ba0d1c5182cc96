/*
 * Builds exchange XML over a pugixml tree and turns it into bytes or a file. An XmlElem is a bare
 * node pointer: copies refer to the same node and are good only while the ReadableXml that owns
 * the tree lives. Callers add elements one by one or whole rows through AddXmlRow; bytes() then
 * sends the tree through layOut, and save() writes those bytes through a temporary file.
 * ReadableXmlOf passes a parsed text through the same layOut, so both ways end in one layout.
 */
#include "exchange/makers/xml/ReadableXml.h"

#include <QFileInfo>
#include <QDir>
#include <QSaveFile>
#include <pugixml.hpp>
#include <cstring>
#include <stdexcept>

#include "base/NumberText.h"
#include "base/text/Utf8Plane.h"

namespace lmw::maker {

namespace readable_xml {

// A default XmlElem gives a null pugixml node, on which adding and setting do nothing.
pugi::xml_node nodeOf(const XmlElem& e) { return pugi::xml_node(e.node()); }

std::string u8(const QString& s) { return s.toStdString(); }

// A text's UTF-8 up to its first NUL (as a C string of it would end), made
// on the stack when short: a document's many short values (identifiers,
// numbers, names) take no heap block each. Surrogates and long texts go
// through Qt's own conversion.
class Utf8Text {
 public:
  explicit Utf8Text(const QString& s) {
    const qsizetype n = s.size();
    // One UTF-16 unit takes at most three bytes of UTF-8, so up to 64 units are sure to fit the
    // 192 bytes.
    if (n <= qsizetype(sizeof small_ / 3)) {
      if (const char* end = Utf8OfPlane(reinterpret_cast<const char16_t*>(s.constData()), size_t(n), small_, true)) {
        data_ = small_;
        size_ = size_t(end - small_);
        return;
      }
    }
    big_ = s.toUtf8();
    data_ = big_.constData();
    // Cuts the text at its first NUL, as the short way does.
    size_ = std::strlen(data_);
  }
  const char* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  char small_[192];
  QByteArray big_;
  // May point into this object's own small_, so the object is used where it was made and not
  // copied.
  const char* data_ = nullptr;
  size_t size_ = 0;
};

// With no text it removes a leading text node instead of emptying it, so the element is written as
// `<x />`.
void setText(pugi::xml_node n, const char* p, size_t size) {
  if (size != 0) n.text().set(p, size);
  else if (pugi::xml_node t = n.first_child(); t && t.type() == pugi::node_pcdata) n.remove_child(t);
}

}  // namespace readable_xml

using namespace readable_xml;

XmlElem XmlElem::add(const QString& name) { return XmlElem(nodeOf(*this).append_child(u8(name).c_str()).internal_object()); }

XmlElem XmlElem::add(const char* utf8Name) { return XmlElem(nodeOf(*this).append_child(utf8Name).internal_object()); }

// Values go in as C strings, so one with a NUL inside ends there.
XmlElem& XmlElem::attr(const QString& name, const QString& value) {
  nodeOf(*this).append_attribute(u8(name).c_str()).set_value(u8(value).c_str());
  return *this;
}

XmlElem& XmlElem::text(const QString& value) {
  pugi::xml_node n = nodeOf(*this);
  if (value.isEmpty()) {
    setText(n, nullptr, 0);
  } else {
    // A text that begins with a NUL still makes its (empty) text node.
    const Utf8Text v(value);
    n.text().set(v.data(), v.size());
  }
  return *this;
}

XmlElem XmlElem::field(const QString& name, const QString& value) {
  XmlElem c = add(name);
  c.text(value);
  return c;
}

XmlElem XmlElem::field(const char* utf8Name, const QString& value) {
  XmlElem c = add(utf8Name);
  c.text(value);
  return c;
}

XmlElem XmlElem::field(const char* utf8Name, const char* utf8Value) {
  XmlElem c = add(utf8Name);
  setText(nodeOf(c), utf8Value, std::strlen(utf8Value));
  return c;
}

XmlElem XmlElem::numberField(const char* utf8Name, double x, int D, int W) {
  char digits[168];
  const int n = FmtNumPointInto(digits, W, D, x);
  // A negative length means the number was not written into the buffer; the text conversion then
  // does the work.
  if (n < 0) return field(utf8Name, FmtNumPoint(W, D, x));
  XmlElem c = add(utf8Name);
  setText(nodeOf(c), digits, size_t(n));
  return c;
}

// A missing child is left missing: nothing is added.
void XmlElem::setField(const QString& name, const QString& value) {
  pugi::xml_node c = nodeOf(*this).child(u8(name).c_str());
  if (c) XmlElem(c.internal_object()).text(value);
}

void XmlElem::setField(const char* utf8Name, const char* utf8Value) {
  if (pugi::xml_node c = nodeOf(*this).child(utf8Name)) setText(c, utf8Value, std::strlen(utf8Value));
}

ReadableXml::ReadableXml(const QString& rootName) : doc_(std::make_unique<pugi::xml_document>()) {
  pugi::xml_node decl = doc_->append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "utf-8";
  // The root comes after the declaration in the tree. root_ points into doc_, so a copy of it must
  // not outlive this object.
  root_ = XmlElem(doc_->append_child(u8(rootName).c_str()).internal_object());
}

// Defined here because the header only declares pugi::xml_document, and deleting it needs the full
// type.
ReadableXml::~ReadableXml() = default;

namespace readable_xml {

// pugixml lays the tree out with LF; every LF becomes CR LF. Inside a text
// a reader turns CR LF back into LF, so no value changes; attribute values
// carry their line feeds as references. The layout's pieces go straight
// into the bytes, each run between line feeds copied whole.
struct CrlfWriter final : pugi::xml_writer {
  QByteArray out;
  // pugixml may hand over the text in several pieces; each is treated by itself, since a line feed
  // is a single byte and cannot be split.
  void write(const void* data, size_t size) override {
    const char* p = static_cast<const char*>(data);
    const char* const end = p + size;
    while (p < end) {
      const auto* lf = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
      if (!lf) {
        out.append(p, qsizetype(end - p));
        return;
      }
      out.append(p, qsizetype(lf - p));
      out.append("\r\n", 2);
      p = lf + 1;
    }
  }
};

QByteArray layOut(const pugi::xml_document& doc) {
  CrlfWriter w;
  doc.save(w, "\t", pugi::format_indent, pugi::encoding_utf8);
  // A member of a local object is not moved on return by itself; without the move the bytes would
  // be shared or copied.
  return std::move(w.out);
}

}  // namespace readable_xml

using namespace readable_xml;

QByteArray ReadableXml::bytes() const { return layOut(*doc_); }

void ReadableXml::save(const QString& path) const {
  const QByteArray b = bytes();
  QSaveFile f(path);
  // The old file is replaced only by commit. If opening, writing or committing fails, the
  // temporary file is dropped and the old one stays.
  if (!f.open(QIODevice::WriteOnly) || f.write(b) != b.size() || !f.commit())
    throw std::runtime_error(QStringLiteral("Не удалось записать файл %1").arg(QDir::toNativeSeparators(path)).toStdString());
}

QByteArray ReadableXmlOf(const QByteArray& utf8) {
  pugi::xml_document doc;
  // The declaration has to be asked for, or the test below would never find one. Blank text
  // between elements is dropped by default, so the old indentation does not mix with the new.
  const pugi::xml_parse_result r = doc.load_buffer(utf8.constData(), size_t(utf8.size()), pugi::parse_default | pugi::parse_declaration, pugi::encoding_utf8);
  if (!r)
    throw std::runtime_error(QStringLiteral("Ошибка разбора XML: %1 (позиция %2)")
                                 .arg(QString::fromLatin1(r.description()))
                                 .arg(r.offset)
                                 .toStdString());
  pugi::xml_node first = doc.first_child();
  if (!first || first.type() != pugi::node_declaration) {
    pugi::xml_node decl = doc.prepend_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
  }
  return layOut(doc);
}

XmlElem AddXmlRow(XmlElem parent, const XmlRowShape& shape, const QStringList& values) {
  XmlElem row = parent.add(QString::fromUtf8(shape.row));
  // The keys drive the loop: a short value list leaves the last keys empty, and surplus values are
  // ignored.
  for (size_t i = 0; i < shape.keys.size(); ++i) {
    const QString key = QString::fromUtf8(shape.keys[i]);
    const QString v = qsizetype(i) < values.size() ? values[qsizetype(i)] : QString();
    switch (shape.form) {
      case XmlRowForm::Attributes:
        row.attr(key, v);
        break;
      case XmlRowForm::Elements:
        row.field(key, v);
        break;
      case XmlRowForm::NamedAttributes:
        row.add(QStringLiteral("attribute")).attr(QStringLiteral("name"), key).text(v);
        break;
    }
  }
  return row;
}

// So 2.5 is written as "2.500".
QString XmlDecimal(double x) { return FmtNumPoint(1, 3, x); }

}  // namespace lmw::maker
