#pragma once
// XML that a peer wants in Windows-1251, and XML a peer wrote in it. The
// tree is built with pugixml and written here: the declaration names the code page, the text is re-encoded
// with the program's own codec, and a character the code page lacks, in a
// text or an attribute value, becomes a numeric reference ("&#937;"), so
// nothing is lost as "?". Element and attribute names must be in the code
// page (they are the format's own).
#include <QByteArray>
#include <cstddef>

namespace pugi {
class xml_node;
}

namespace lmw {

struct Xml1251Format {
  const char* indent = "  ";  // each level of nesting; pugixml's indented layout
  const char* eol = "\n";     // after the declaration and after every line
};

// The whole file: `<?xml version="1.0" encoding="windows-1251"?>`, the line
// end, then the tree (a document or a node) without a declaration of its own.
QByteArray Xml1251Bytes(const pugi::xml_node& tree, const Xml1251Format& format = {});

// What a file that declares no encoding is written in.
enum class XmlUndeclared { Utf8, Cp1251 };

// A file's bytes as pugixml reads them, in UTF-8: a file that declares
// windows-1251 (cp1251) or cp866 (ibm866) is decoded with the program's codec
// and its declaration says UTF-8 from then on; a file without a declared
// encoding is decoded as `undeclared` says; any other file is left as it is
// (pugixml reads UTF-8, UTF-16, UTF-32 and Latin-1 by itself).
QByteArray XmlAsUtf8(const QByteArray& raw, XmlUndeclared undeclared = XmlUndeclared::Utf8);
// Whether XmlAsUtf8 reads the bytes as Windows-1251.
bool XmlReadsAsCp1251(const QByteArray& raw, XmlUndeclared undeclared);

// A character the page lacks as "&#N;" (N in decimal) at p; the end.
char* XmlCharReference(char* p, char32_t u);

// Windows-1251 bytes as UTF-8, character for character.
QByteArray Cp1251AsUtf8(const QByteArray& raw);
// The same of n bytes into out (room for 3 n + 4); the end.
char* Cp1251AsUtf8Into(char* out, const char* in, size_t n);

}  // namespace lmw
