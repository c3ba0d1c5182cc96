/*
 * Builds the XML trees, text content and zip package for ODF files. Callers start each part with
 * documentRoot, add their own nodes and text, serialise with toBytes and pass the results to
 * writePackage, which adds the manifest itself.
 */
#include "platform/office/Odf.h"

#include <QLocale>
#include <QStringList>
#include <sstream>

namespace lmw::office::odf {

// The returned node is a handle into doc and is valid only while doc lives.
pugi::xml_node documentRoot(pugi::xml_document& doc, const char* name) {
  auto decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  auto root = doc.append_child(name);
  static const char* const ns[][2] = {
      {"xmlns:office", "urn:oasis:names:tc:opendocument:xmlns:office:1.0"},
      {"xmlns:style", "urn:oasis:names:tc:opendocument:xmlns:style:1.0"},
      {"xmlns:text", "urn:oasis:names:tc:opendocument:xmlns:text:1.0"},
      {"xmlns:table", "urn:oasis:names:tc:opendocument:xmlns:table:1.0"},
      {"xmlns:fo", "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"},
      {"xmlns:number", "urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"},
      {"xmlns:svg", "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"},
      {"xmlns:dc", "http://purl.org/dc/elements/1.1/"},
      {"xmlns:meta", "urn:oasis:names:tc:opendocument:xmlns:meta:1.0"},
      {"xmlns:of", "urn:oasis:names:tc:opendocument:xmlns:of:1.2"},
  };
  // pugixml does not check prefixes, so a prefix used by a writer but absent from the table would
  // go out undeclared. The "of" prefix is used inside formula text, not in element names.
  for (const auto& n : ns) root.append_attribute(n[0]) = n[1];
  root.append_attribute("office:version") = "1.2";
  return root;
}

// Plain characters gather in run, which must be flushed before each element is added so that text
// and elements keep their order. For "a  b" the first blank stays in the text and the second
// becomes an element: "a ", text:s, "b".
void appendSpans(pugi::xml_node p, const QString& text) {
  QString run;
  auto flush = [&] {
    if (!run.isEmpty()) p.append_child(pugi::node_pcdata).set_value(run.toUtf8().constData());
    run.clear();
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == '\t') {
      flush();
      p.append_child("text:tab");
    } else if (c == ' ' && (i == 0 || text[i - 1] == ' ' || i + 1 == text.size())) {
      // A blank that XML would collapse: leading, trailing or repeated.
      qsizetype n = 1;
      while (i + n < text.size() && text[i + n] == ' ') ++n;
      flush();
      auto s = p.append_child("text:s");
      // text:c counts the blanks and defaults to 1, so it is written only for more.
      if (n > 1) s.append_attribute("text:c") = static_cast<long long>(n);
      // The loop's own ++i steps over the last blank of the run.
      i += n - 1;
    } else if (c.unicode() < 32 && c != '\n') {
      // other control characters cannot stand in XML
    } else {
      run += c;
    }
  }
  flush();
}

void appendParagraphs(pugi::xml_node parent, const QString& text, const char* styleName) {
  // Empty pieces are kept: "a\n" gives two paragraphs, the second empty, and an empty text gives
  // one empty paragraph.
  const QStringList lines = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split('\n');
  for (const QString& line : lines) {
    auto p = parent.append_child("text:p");
    if (styleName) p.append_attribute("text:style-name") = styleName;
    appendSpans(p, line);
  }
}

QByteArray toBytes(const pugi::xml_document& doc) {
  std::ostringstream os;
  // Raw format adds no indentation, which would otherwise become white space between the pieces of
  // a paragraph's text.
  doc.save(os, "", pugi::format_raw, pugi::encoding_utf8);
  return QByteArray::fromStdString(os.str());
}

void writePackage(const QString& path, const char* mimeType, const QByteArray& content, const QByteArray& styles) {
  pugi::xml_document man;
  auto decl = man.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  auto root = man.append_child("manifest:manifest");
  root.append_attribute("xmlns:manifest") = "urn:oasis:names:tc:opendocument:xmlns:manifest:1.0";
  root.append_attribute("manifest:version") = "1.2";
  auto add = [&](const char* p, const char* t) {
    auto e = root.append_child("manifest:file-entry");
    e.append_attribute("manifest:full-path") = p;
    e.append_attribute("manifest:media-type") = t;
  };
  // The entry "/" stands for the package itself and carries the same type as the mimetype file.
  add("/", mimeType);
  add("content.xml", "text/xml");
  add("styles.xml", "text/xml");
  writeZip(path, {{"mimetype", QByteArray(mimeType), true},
                  {"META-INF/manifest.xml", toBytes(man), false},
                  {"content.xml", content, false},
                  {"styles.xml", styles, false}});
}

// The mask drops a top byte such as alpha, and the padding keeps six digits: 0xFF gives "#0000ff".
QString rgbHex(uint32_t rgb) { return QStringLiteral("#%1").arg(rgb & 0xFFFFFF, 6, 16, QChar('0')); }

QString number(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

}  // namespace lmw::office::odf
