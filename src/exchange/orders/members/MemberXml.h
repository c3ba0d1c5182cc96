#pragma once
// What the XML order members share: a file read as its declared encoding
// (windows-1251 when it declares none), the lookup of an element as the
// first descendant of that name below a node (depth-first, letter case
// ignored), texts kept as Windows-1251 strings, and the goods section a
// goods group's name carries.
#include <pugixml.hpp>

#include <QString>
#include <functional>
#include <initializer_list>
#include <vector>

namespace lmw {
class TNkElem;
}

namespace lmw::orders {

// Loads the file; raises with the parser's reason when it is no XML.
void LoadOrderXml(const QString& path, pugi::xml_document& doc);
// The first element of that name among the descendants of from (not from
// itself), depth-first in document order, letter case ignored.
pugi::xml_node XmlFirst(const pugi::xml_node& from, const char* name);
// XmlFirst of each name into out[i], in one walk of the descendants: a
// line's fields found together, until every name has its first.
void XmlFirstOfEach(const pugi::xml_node& from, std::initializer_list<const char*> names, pugi::xml_node* out);
// Each step the first descendant of the one before; null when a step is
// missing.
pugi::xml_node XmlPath(const pugi::xml_node& from, std::initializer_list<const char*> steps);
// Every element of that name among the descendants, in document order
// (those inside a match included).
std::vector<pugi::xml_node> XmlAll(const pugi::xml_node& from, const char* name);
// An element's text as a Windows-1251 string (what 1251 cannot hold is lost).
QString XmlText(const pugi::xml_node& n);
// The root element of a loaded document; null when there is none.
pugi::xml_node XmlRoot(const pugi::xml_document& doc);

// An invoice order of lines as Дубравник writes it, as texts: the number
// (Invoice-Header / Номер), the shop (Invoice-Parties / Unit /
// ПодразделениеКод), each step the first descendant of the one before, and
// every Line below the first Invoice-Lines whose first Line-Item holds each
// of its four fields (the first descendant of each name). Texts as XmlText
// gives them, untrimmed; an absent one is empty.
struct XmlOrderLine {
  QString bar, name, kol, cen;
};
struct XmlLinesOrder {
  bool root = false;  // the file has a root element
  QString number, shop;
  std::vector<XmlOrderLine> lines;
  bool scanned = false;  // read straight from its bytes, not through the parser
};
// A figure of an order as the invoice lines read it: its "," the decimal point.
QString OrderFigure(QString s);

// The order's lines as the invoice takes them into lines (whatever it
// held): for each line, TNkElem::Create12d of its name, bar code, quantity
// and price ("," read as the decimal point in both figures), its section
// sek(bar code) where sek is given, else 0. The file is read into order
// (whatever it held), but for the lines' texts, which it leaves out (empty)
// when the file is read from its bytes; raises as LoadOrderXml. A file of
// the plain shape in Windows-1251 is read from its bytes
// (common/text/PlainXml1251.h), any other through the parser, to the same
// lines.
void ReadOrderLines(const QString& path, XmlLinesOrder& order, const std::function<int(const QString& bar)>& sek,
                    std::vector<TNkElem>& lines);

// The section of a goods group's name: the integer between the first "{"
// and the first "}"; 0 when either brace is missing, the "}" stands first,
// or the text is no integer.
int NameSekCode(const QString& groupName);

}  // namespace lmw::orders
