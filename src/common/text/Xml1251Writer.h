#pragma once
// XML written straight into Windows-1251 bytes, element by element, with the
// layout Xml1251Bytes gives a pugixml tree (the same declaration, indents,
// escapes, empty elements as "<a />", numeric references for characters the
// page lacks): a large file need not be built as a tree, printed as UTF-8
// and re-encoded. XmlNode lets one builder fill either a tree or a writer.
#include <QByteArray>
#include <QStringView>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "common/text/Xml1251.h"

namespace pugi {
class xml_node;
struct xml_node_struct;
}  // namespace pugi

namespace lmw {

// What a value's characters outside XML 1.0 become: left out (as the
// e-documents set their values), or what pugixml writes of them (a control
// character as "&#NN;", the value ending at a NUL).
enum class XmlOddChars { Drop, AsPugixml };

class Xml1251Writer {
 public:
  explicit Xml1251Writer(const Xml1251Format& format = {});

  // A child of the innermost open element (or a root). Names are UTF-8 in
  // the code page and, as the format's literals are, unchanged at their
  // address while the writer lives (each is converted once).
  void open(const char* name);
  // An attribute of the element just opened, before its children or text.
  void attr(const char* name, QStringView value, XmlOddChars odd = XmlOddChars::Drop);
  // The same for a value of plain ASCII that needs no escape (a number).
  void attrPlain(const char* name, const char* value, size_t len);
  // Windows-1251 bytes as the value (a record's field as it is stored):
  // each byte is a character of the page, written as it is or escaped.
  void attrBytes(const char* name, std::string_view value, XmlOddChars odd = XmlOddChars::Drop);
  // FmtNumPoint(w, d, x) as the value, and an ASCII suffix when not 0.
  void attrNumber(const char* name, int w, int d, double x, char suffix = 0);
  void attrInt(const char* name, int64_t v);
  // The element's only content, as pugixml prints one text child.
  void text(QStringView value, XmlOddChars odd = XmlOddChars::Drop);
  void textBytes(std::string_view value, XmlOddChars odd = XmlOddChars::Drop);
  void textNumber(int w, int d, double x);
  void textInt(int64_t v);
  // A text of plain ASCII that needs no escape.
  void textPlain(const char* value, size_t len);
  void close();
  // Closes elements until depth() is d.
  void closeTo(int d);
  // Room for about that many bytes in all, made at once.
  void reserve(size_t bytes) {
    if (bytes > cap_) grow(bytes - size_);
  }
  int depth() const { return int(open_.size()); }
  // The number of the element open at depth d (1 the outermost), counted
  // from 1 in the order opened; 0 when none is.
  uint32_t openedAt(int d) const { return d >= 1 && d <= depth() ? open_[size_t(d - 1)].id : 0; }
  // Whether the innermost element still takes attributes or a text.
  bool startOpen() const { return !open_.empty() && open_.back().state == kStart; }
  // Every element closed; the file's bytes. The writer is spent.
  QByteArray finish();

 private:
  enum State : unsigned char { kStart, kChildren, kText };
  struct Frame {
    size_t name, len;  // the name's bytes, as written after "<"
    uint32_t id;
    State state;
  };
  // Room for n more bytes at base_ + size_.
  char* room(size_t n) {
    if (cap_ - size_ < n) grow(n);
    return base_ + size_;
  }
  void grow(size_t n);
  // Most pieces are a few bytes: two overlapping word copies, no call.
  void put(const char* s, size_t n) {
    char* d = room(n);
    if (n >= 8 && n <= 16) {
      std::memcpy(d, s, 8);
      std::memcpy(d + n - 8, s + n - 8, 8);
    } else if (n >= 4 && n < 8) {
      std::memcpy(d, s, 4);
      std::memcpy(d + n - 4, s + n - 4, 4);
    } else if (n < 4) {
      for (size_t i = 0; i < n; ++i) d[i] = s[i];
    } else {
      std::memcpy(d, s, n);
    }
    size_ += n;
  }
  void put(char c) {
    *room(1) = c;
    ++size_;
  }
  void putName(const char* name);
  void startAttr(const char* name);
  void newLine();
  void indent(size_t depth);
  void value(QStringView v, bool attribute, XmlOddChars odd);
  void valueBytes(std::string_view v, bool attribute, XmlOddChars odd);
  char* special(char* p, unsigned u, bool attribute, bool drop) const;
  void requireStart(const char* what) const;

  QByteArray out_;
  char* base_ = nullptr;
  size_t size_ = 0, cap_ = 0;
  std::vector<Frame> open_;
  uint32_t opened_ = 0;
  QByteArray indent_, eol_, indents_;  // indents_: the indent of 32 levels
  bool lf_;                            // the line end is "\n"
  // The page's bytes of the names met, by the address of their text (the
  // format's names are literals, each written thousands of times).
  struct Name {
    const char* key = nullptr;
    uint32_t at = 0, len = 0;
  };
  std::array<Name, 256> names_{};
  size_t namesUsed_ = 0;
  QByteArray nameBytes_;
};

// A node of a pugixml tree or of a writer's document. A writer's node takes
// attributes and a text only while it is the innermost element and has no
// children; appending a child to it first closes the elements opened inside
// it since. Misuse throws std::logic_error.
class XmlNode {
 public:
  XmlNode(const pugi::xml_node& n);  // NOLINT: a tree's node is a node
  explicit XmlNode(Xml1251Writer& w) : out_(&w) {}
  XmlNode append_child(const char* name) const;
  // A writer's room for a file of about that many bytes; nothing for a tree.
  void reserve(size_t bytes) const {
    if (out_) out_->reserve(bytes);
  }
  // The tree's node; a null node for a writer's.
  pugi::xml_node dom() const;
  // The writer with this node as its innermost open element; null for a
  // tree's node.
  Xml1251Writer* stream() const;

 private:
  XmlNode(Xml1251Writer* w, int depth, uint32_t id) : out_(w), depth_(depth), id_(id) {}
  bool openIn(const Xml1251Writer& w) const { return depth_ == 0 || w.openedAt(depth_) == id_; }
  pugi::xml_node_struct* dom_ = nullptr;
  Xml1251Writer* out_ = nullptr;
  int depth_ = 0;
  uint32_t id_ = 0;
};

}  // namespace lmw
