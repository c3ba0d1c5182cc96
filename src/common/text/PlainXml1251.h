#pragma once
// XML in Windows-1251 of the plain shape, read straight from its bytes as
// the flat list of its elements: a reader that only walks the tree once
// needs neither the XML library's tree nor a UTF-8 copy of the file.
//
// Plain is: blanks (space, tab, CR, LF), an optional declaration
// "<?xml ...?>" (its first ">" the one after "?"), one root element, blanks.
// Every element is "<name>" ... "</name>" with nothing else in its tags (no
// attribute, no blank, no empty-element tag), its name of ASCII letters,
// digits, "_", "-", "." and upper-half bytes, starting with a letter, "_" or
// an upper-half byte. It holds either elements with blanks between them or
// one text. A text holds no "<", no "&" and no zero byte, and no CR unless
// it is blanks alone. Comments, CDATA, entities, instructions, a document
// type, mixed content, a byte order mark are not plain: such a file goes to
// the parser. On the plain shape the parser's tree has the same elements in
// the same order, and each text is the same characters: the parser drops a
// text of blanks alone, and reads a text without references or CR as it
// stands.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace lmw {

class PlainXml1251 {
 public:
  struct Element {
    uint32_t end = 0;      // one past its last descendant: they follow it
    uint32_t name = 0;     // its name's place in names()
    const char* text = nullptr;  // its text's bytes (none for blanks alone
    uint32_t textLen = 0;        // or for an element holding elements)
  };

  // The elements of the bytes in document order, the root first; false
  // when the bytes are not of the plain shape. The bytes must outlive the
  // elements. The lists are kept from scan to scan.
  bool scan(const char* data, size_t size);
  const std::vector<Element>& elements() const { return elements_; }
  // Each name met once, in the order first met.
  const std::vector<std::string_view>& names() const { return names_; }

 private:
  uint32_t nameOf(std::string_view name);
  std::vector<Element> elements_;
  std::vector<std::string_view> names_;
  std::vector<uint32_t> follows_;  // of each name, the name of the element opened after it last
  std::vector<uint32_t> open_;  // the elements not yet closed, innermost last
};

}  // namespace lmw
