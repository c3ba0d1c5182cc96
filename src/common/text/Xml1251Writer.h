#pragma once
// XML written straight into Windows-1251 bytes, element by element, with the
// layout Xml1251Bytes gives a pugixml tree (the same declaration, indents,
// escapes, empty elements as "<a />", numeric references for characters the
// page lacks): a large file need not be built as a tree, printed as UTF-8
// and re-encoded. XmlNode lets one builder fill either a tree or a writer.
#include <QByteArray>
#include <QStringView>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/text/ShortCopy.h"
#include "base/text/SmallPoint.h"
#include "common/text/Xml1251.h"

namespace pugi {
class xml_node;
struct xml_node_struct;
}  // namespace pugi

namespace lmw {

class FileWrittenWhole;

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
  // A text of plain ASCII that needs no escape.
  void textPlain(const char* value, size_t len);
  // Values that are literals of the format (UTF-8, unchanged at their
  // address while the writer lives, as names are): converted once.
  void attrLiteral(const char* name, const char* literal);
  // A child of the innermost open element with only a text, closed at once:
  // what open, the text and close write, made in one go.
  void leafBytes(const char* name, std::string_view value, XmlOddChars odd = XmlOddChars::Drop);
  void leafNumber(const char* name, int w, int d, double x);
  // Such children of one name, one for each of count record fields: their
  // tags made once.
  void leafRunBytes(const char* name, const std::string_view* values, size_t count,
                    XmlOddChars odd = XmlOddChars::Drop);
  void leafLiteral(const char* name, const char* literal);

  // A child written many times over in one shape (a document's goods
  // lines): its constant bytes are made once, by a writer of this format at
  // this depth, from a sample that writes the child with a hole where each
  // value goes (hole() as an attribute's or a text's plain value, holeHere()
  // between two elements). Each child is then written piece, value, piece
  // ..., every piece in one copy, with the bytes the calls themselves give.
  struct Pieces {
    struct Span {
      uint32_t at, len;
    };
    std::string bytes;  // each piece followed by kPad bytes
    std::vector<Span> spans;
    uint32_t elements = 0;  // the elements the child opens
    size_t count() const { return spans.size(); }
  };
  static constexpr char kHole = '\x01';
  static const char* hole() { return &kHole; }
  void holeHere() { put(kHole); }
  template <class Sample>
  Pieces pieces(const Sample& sample) const {
    Xml1251Writer s(Xml1251Format{indent_.constData(), eol_.constData()});
    const size_t from = s.sampleStart(depth());
    const uint32_t opened = s.opened_;
    sample(s);
    return s.sampleEnd(from, opened);
  }
  // The parent's end of its start tag when this is its first child.
  void beginPieces() {
    if (open_.empty()) return;
    Frame& parent = open_.back();
    if (parent.state == kChildren) return;
    if (parent.state == kText) fail("Xml1251Writer: an element after a text");
    parent.state = kChildren;
    put('>');
    newLine();
  }
  [[gnu::always_inline]] void piece(const Pieces& p, size_t i) {
    const Pieces::Span s = p.spans[i];
    copyPadded(room(s.len + kPad), p.bytes.data() + s.at, s.len);
    size_ += s.len;
  }
  // The values in a hole: as attrBytes / textBytes, attr / text, attrInt,
  // attrNumber / textNumber write them.
  void holeBytes(std::string_view v, bool attribute, XmlOddChars odd = XmlOddChars::Drop) {
    valueBytes(v, attribute, odd);
  }
  void holeText(QStringView v, bool attribute) { value(v, attribute, XmlOddChars::Drop); }
  [[gnu::always_inline]] void holeInt(int64_t v) {
    endAt(smallpoint::WholeInto(room(24), v));
  }
  // Inline: a document's lines hold several each, most of them a block or
  // two of the small point text.
  [[gnu::always_inline]] void holeNumber(int w, int d, double x, bool attribute, char suffix = 0) {
    char* p = room(160 + 1);
    const int len = smallpoint::Into(p, w, d, x);
    if (len < 0) return holeLongNumber(w, d, x, attribute, suffix);
    p += len;
    if (suffix) *p++ = suffix;
    endAt(p);
  }
  // For each value: piece i, the value as a text's bytes, piece i + 1 (a run
  // of leaves of one name).
  void holeRunBytes(const Pieces& p, size_t i, const std::string_view* values, size_t count);
  // The child's end; more: the elements it opened beyond the sample's
  // (fewer where it went without some).
  void endPieces(const Pieces& p, int more = 0) { opened_ += uint32_t(int(p.elements) + more); }  // numbered as open() numbers them

  void close();
  // Closes elements until depth() is d.
  void closeTo(int d) {
    while (int(open_.size()) > d) close();
  }
  // Room for about that many bytes in all, made at once.
  void reserve(size_t bytes) {
    if (bytes > cap_) grow(bytes - size_);
  }
  int depth() const { return int(open_.size()); }
  // The number of the element open at depth d (1 the outermost), counted
  // from 1 in the order opened; 0 when none is.
  uint32_t openedAt(int d) const { return d >= 1 && d <= depth() ? open_[size_t(d - 1)].id : 0; }
  // The number of the element opened last.
  uint32_t lastOpened() const { return opened_; }
  // Whether the innermost element still takes attributes or a text.
  bool startOpen() const { return !open_.empty() && open_.back().state == kStart; }
  // Every element closed; the file's bytes. The writer is spent.
  QByteArray finish();
  // The bytes written so far handed to a file written while it is made;
  // the writer goes on after them, the names of the elements still open
  // kept apart for their end tags.
  void handTo(FileWrittenWhole& file);
  size_t size() const { return size_; }

 private:
  enum State : unsigned char { kStart, kChildren, kText };
  struct Frame {
    size_t name, len;  // the name's bytes, as written after "<" (or in held_)
    uint32_t id;
    State state;
  };
  // The page's bytes of the names met, by the address of their text (the
  // format's names are literals, each written thousands of times).
  // A name's key is its address; a literal value's its address with a
  // mark of its use (an attribute's value or a text: escaped apart).
  struct Name {
    uintptr_t key = 0;
    uint32_t at = 0, len = 0;
  };
  static constexpr uintptr_t kAttrLiteral = uintptr_t(1) << 62, kTextLiteral = uintptr_t(1) << 61;
  static constexpr size_t kNameSlots = 1024;

  // Room for n more bytes at base_ + size_.
  char* room(size_t n) {
    if (cap_ - size_ < n) grow(n);
    return base_ + size_;
  }
  void grow(size_t n);
  static void copyShort(char* d, const char* s, size_t n) { CopyShortBytes(d, s, n); }
  // Pieces from the padded sources (names, indents, line end, the buffer
  // itself) into room made kPad bytes larger: one or two block copies.
  static constexpr size_t kPad = 32;
  static void copyPadded(char* d, const char* s, size_t n) {
    if (n <= kPad)
      std::memcpy(d, s, kPad);
    else
      std::memcpy(d, s, n);
  }
  void put(const char* s, size_t n) {
    copyShort(room(n), s, n);
    size_ += n;
  }
  void put(char c) {
    *room(1) = c;
    ++size_;
  }
  static size_t slotOf(uintptr_t key) { return size_t((key * 0x9E3779B97F4A7C15ull) >> 54); }
  // The slot of a name or literal met before, else of the one made now in
  // the free slot the search ended at; its bytes are at nameBytes_ + at,
  // valid until the next look-up (a full table starts again).
  const Name& slotFor(uintptr_t key) {
    for (size_t h = slotOf(key);; h = (h + 1) & (kNameSlots - 1)) {
      const Name& slot = names_[h];
      if (slot.key == key) return slot;
      if (!slot.key) return newSlot(key, h);
    }
  }
  const Name& nameOf(const char* name) { return slotFor(reinterpret_cast<uintptr_t>(name)); }
  const Name& literalOf(const char* literal, bool attribute) {
    return slotFor(reinterpret_cast<uintptr_t>(literal) | (attribute ? kAttrLiteral : kTextLiteral));
  }
  const Name& newSlot(uintptr_t key, size_t slot);
  char* startTag(const char* name, size_t more, size_t& nameAt, size_t& nameLen);
  // The start of a leaf, "<name>", after what its parent still needs.
  void leafOpen(const char* name) {
    size_t at, len;
    char* p = startTag(name, 1, at, len);
    *p++ = '>';
    endAt(p);
    ++opened_;  // numbered as open() numbers it
  }
  // Its end tag and line end.
  void leafClose(const char* name) {
    const Name& n = nameOf(name);
    const size_t eol = size_t(eol_.size());
    char* p = room(3 + n.len + eol + kPad);
    *p++ = '<';
    *p++ = '/';
    copyPadded(p, nameBytes_.constData() + n.at, n.len);
    p += n.len;
    *p++ = '>';
    copyPadded(p, eolPad_.constData(), eol);
    endAt(p + eol);
  }
  void putSlot(const Name& n) {
    copyPadded(room(n.len + kPad), nameBytes_.constData() + n.at, n.len);
    size_ += n.len;
  }
  // " name=\"" written with room for more bytes after it; where they go.
  char* attrStart(const char* name, size_t more) {
    requireStart("an attribute");
    const Name& n = nameOf(name);
    char* p = room(n.len + 3 + more + kPad);
    *p++ = ' ';
    copyPadded(p, nameBytes_.constData() + n.at, n.len);
    p += n.len;
    *p++ = '=';
    *p++ = '"';
    return p;
  }
  // The end of what was written at base_, up to p.
  void endAt(const char* p) { size_ = size_t(p - base_); }
  void newLine();
  // The bytes of at least depth indents.
  const char* indentOf(size_t depth) {
    if (size_t(indents_.size()) < size_t(indent_.size()) * depth + kPad) moreIndents(depth);
    return indents_.constData();
  }
  void moreIndents(size_t depth);
  void value(QStringView v, bool attribute, XmlOddChars odd);
  // A figure's text past 160 bytes, as holeNumber writes it.
  void holeLongNumber(int w, int d, double x, bool attribute, char suffix);
  void valueBytes(std::string_view v, bool attribute, XmlOddChars odd);
  char* special(char* p, unsigned u, bool attribute, bool drop) const;
  void requireStart(const char* what) const {
    if (!startOpen()) refuse(what);
  }
  void startText() {
    requireStart("a text");
    put('>');
    open_.back().state = kText;
  }
  // A sample's writer: elements open to the depth given, the innermost
  // with a child already; where the sample's bytes start.
  size_t sampleStart(int depth);
  Pieces sampleEnd(size_t from, uint32_t opened) const;
  [[noreturn]] static void refuse(const char* what);
  [[noreturn]] static void fail(const char* message);

  QByteArray out_;
  char* base_ = nullptr;
  size_t size_ = 0, cap_ = 0;
  std::vector<Frame> open_;
  uint32_t opened_ = 0;
  // indents_: the indent of 32 levels (more when met), then kPad bytes;
  // eolPad_ the line end, then kPad bytes.
  QByteArray indent_, eol_, indents_, eolPad_;
  bool lf_;                            // the line end is "\n"
  std::array<Name, kNameSlots> names_{};
  std::string runTags_;  // a run of leaves' start and end tags
  size_t namesUsed_ = 0;
  QByteArray nameBytes_;
  // The names of elements opened in bytes handed out, each followed by
  // kPad bytes; a frame's name there is marked kHeld.
  static constexpr size_t kHeld = size_t(1) << 63;
  std::string held_;
};

// The parent's ">" and line end when this is its first child, the indent,
// "<" and the name, made room for at once with more bytes after; where the
// name went in the buffer, and where the next byte goes.
inline char* Xml1251Writer::startTag(const char* name, size_t more, size_t& nameAt, size_t& nameLen) {
  const size_t depth = open_.size();
  bool endStart = false;
  if (depth != 0) {
    Frame& parent = open_.back();
    if (parent.state != kChildren) {
      if (parent.state == kText) fail("Xml1251Writer: an element after a text");
      parent.state = kChildren;
      endStart = true;
    }
  }
  const Name& n = nameOf(name);
  const size_t eol = size_t(eol_.size()), ind = size_t(indent_.size()) * depth;
  const char* const indents = indentOf(depth);
  char* p = room(1 + eol + ind + 1 + n.len + more + kPad);
  if (endStart) {
    *p++ = '>';
    copyPadded(p, eolPad_.constData(), eol);
    p += eol;
  }
  copyPadded(p, indents, ind);
  p += ind;
  *p++ = '<';
  nameAt = size_t(p - base_);
  nameLen = n.len;
  copyPadded(p, nameBytes_.constData() + n.at, n.len);
  return p + n.len;
}

inline void Xml1251Writer::open(const char* name) {
  size_t at, len;
  endAt(startTag(name, 0, at, len));
  open_.push_back({at, len, ++opened_, kStart});
}

inline void Xml1251Writer::close() {
  if (open_.empty()) fail("Xml1251Writer: no element to close");
  const Frame f = open_.back();
  open_.pop_back();
  const size_t eol = size_t(eol_.size());
  char* p;
  if (f.state == kStart) {
    p = room(3 + eol + kPad);
    std::memcpy(p, " />", 3);
    p += 3;
  } else {
    const size_t ind = f.state == kChildren ? size_t(indent_.size()) * open_.size() : 0;
    const char* const indents = indentOf(open_.size());
    p = room(ind + 3 + f.len + eol + kPad);
    copyPadded(p, indents, ind);
    p += ind;
    *p++ = '<';
    *p++ = '/';
    // The name as the start tag has it (room made first: the buffer moves).
    // Its block reads at most kPad bytes on, still inside the buffer, and
    // may overlap where it goes.
    const char* const name = f.name & kHeld ? held_.data() + (f.name & ~kHeld) : base_ + f.name;
    if (f.len <= kPad) {
      char block[kPad];
      std::memcpy(block, name, kPad);
      std::memcpy(p, block, kPad);
    } else {
      std::memmove(p, name, f.len);
    }
    p += f.len;
    *p++ = '>';
  }
  copyPadded(p, eolPad_.constData(), eol);
  endAt(p + eol);
}

inline void Xml1251Writer::attrPlain(const char* name, const char* v, size_t len) {
  char* p = attrStart(name, len + 1);
  copyShort(p, v, len);
  p[len] = '"';
  endAt(p + len + 1);
}

inline void Xml1251Writer::attrInt(const char* name, int64_t v) {
  char* p = attrStart(name, 24 + 1);
  p = smallpoint::WholeInto(p, v);
  *p++ = '"';
  endAt(p);
}

inline void Xml1251Writer::attrBytes(const char* name, std::string_view v, XmlOddChars odd) {
  endAt(attrStart(name, 0));
  valueBytes(v, true, odd);
  put('"');
}

inline void Xml1251Writer::textBytes(std::string_view v, XmlOddChars odd) {
  startText();
  valueBytes(v, false, odd);
}

inline void Xml1251Writer::textPlain(const char* v, size_t len) {
  startText();
  put(v, len);
}

inline void Xml1251Writer::attrLiteral(const char* name, const char* literal) {
  endAt(attrStart(name, 0));
  putSlot(literalOf(literal, true));
  put('"');
}

inline void Xml1251Writer::leafBytes(const char* name, std::string_view v, XmlOddChars odd) {
  leafOpen(name);
  valueBytes(v, false, odd);
  leafClose(name);
}

inline void Xml1251Writer::leafLiteral(const char* name, const char* literal) {
  leafOpen(name);
  putSlot(literalOf(literal, false));
  leafClose(name);
}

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
  // The writer with the elements opened inside this node since closed,
  // ready for a child of it; null for a tree's node.
  Xml1251Writer* childStream() const {
    if (!out_) return nullptr;
    if (!openIn(*out_)) refuseClosed();
    out_->closeTo(depth_);
    return out_;
  }
  Xml1251Writer* stream() const {
    if (out_ && (out_->depth() != depth_ || !openIn(*out_) || !out_->startOpen())) refuseValue();
    return out_;
  }

 private:
  XmlNode treeChild(const char* name) const;
  [[noreturn]] static void refuseClosed();
  [[noreturn]] static void refuseValue();
  XmlNode(Xml1251Writer* w, int depth, uint32_t id) : out_(w), depth_(depth), id_(id) {}
  bool openIn(const Xml1251Writer& w) const { return depth_ == 0 || w.openedAt(depth_) == id_; }
  pugi::xml_node_struct* dom_ = nullptr;
  Xml1251Writer* out_ = nullptr;
  int depth_ = 0;
  uint32_t id_ = 0;
};

inline XmlNode XmlNode::append_child(const char* name) const {
  if (!out_) return treeChild(name);
  if (!openIn(*out_)) refuseClosed();
  out_->closeTo(depth_);
  out_->open(name);
  return XmlNode(out_, depth_ + 1, out_->lastOpened());
}

}  // namespace lmw
