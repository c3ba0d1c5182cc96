#include "common/text/Xml1251Writer.h"

#include <QChar>
#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <utility>

#include "base/text/CodePage.h"
#include "base/NumberText.h"
#include "base/text/SmallPoint.h"
#include "base/text/TextConv.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lmw {

namespace {

const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";

// The page's byte of each character below U+0800 (0: none, or ASCII, which
// is written as it is): the Cyrillic letters most values are made of.
const std::array<unsigned char, 0x800>& lowPage() {
  static const auto t = [] {
    std::array<unsigned char, 0x800> m{};
    for (char16_t u = 0x80; u < 0x800; ++u) {
      const char b = cp::toCp1251(QChar(u));
      m[u] = b == '?' ? 0 : static_cast<unsigned char>(b);
    }
    return m;
  }();
  return t;
}

// The byte of a character from U+0080 up; 0 when the page has none.
unsigned char pageByte(char32_t u) {
  if (u < 0x800) return lowPage()[u];
  if (u > 0xFFFF) return 0;
  const char b = cp::toCp1251(QChar(char16_t(u)));
  return b == '?' ? 0 : static_cast<unsigned char>(b);
}

#if defined(__SSE2__)
// The bytes of a block that stop a plain copy: controls and "&<>\"". A
// control is at most 0x1F unsigned; or-ing 4 makes '"' and '&' both '&',
// or-ing 2 makes '<' and '>' both '>' (and nothing else either).
inline unsigned stopsOf(__m128i w) {
  const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(w, _mm_set1_epi8(0x1F)), w);
  const __m128i quoteAmp = _mm_cmpeq_epi8(_mm_or_si128(w, _mm_set1_epi8(0x04)), _mm_set1_epi8('&'));
  const __m128i angles = _mm_cmpeq_epi8(_mm_or_si128(w, _mm_set1_epi8(0x02)), _mm_set1_epi8('>'));
  return unsigned(_mm_movemask_epi8(_mm_or_si128(control, _mm_or_si128(quoteAmp, angles))));
}

// A value of 16 to 32 bytes of which none stops (most names and codes):
// its first and last blocks, which cover it, copied to p as they are;
// false, with nothing written, when one stops.
inline bool plainBlocks(char* p, const unsigned char* s, size_t n) {
  const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
  const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + n - 16));
  if ((stopsOf(head) | stopsOf(tail)) != 0) return false;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), head);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p + n - 16), tail);
  return true;
}
#endif

}  // namespace

Xml1251Writer::Xml1251Writer(const Xml1251Format& format)
    : indent_(format.indent),
      eol_(format.eol),
      indents_(indent_.repeated(32) + QByteArray(kPad, '\0')),
      eolPad_(eol_ + QByteArray(kPad, '\0')),
      lf_(eol_ == "\n") {
  nameBytes_.fill('\0', kPad);
  grow(1 << 16);
  open_.reserve(16);
  put(kDeclaration, sizeof kDeclaration - 1);
  newLine();
}

void Xml1251Writer::grow(size_t n) {
  // Twice the room at least: a file grows by many small pieces.
  out_.resize(qsizetype(std::max(size_ + n, cap_ * 2)));
  base_ = out_.data();
  cap_ = size_t(out_.size());
}

void Xml1251Writer::newLine() { put(eol_.constData(), size_t(eol_.size())); }

void Xml1251Writer::moreIndents(size_t depth) {
  indents_ = indent_.repeated(qsizetype(depth * 2)) + QByteArray(kPad, '\0');
}

const Xml1251Writer::Name& Xml1251Writer::newSlot(uintptr_t key, size_t h) {
  // Open addressing: a name once met keeps its slot (two names sharing a
  // slot by turns would be converted again each time). A table three
  // quarters full starts again.
  if (++namesUsed_ > kNameSlots * 3 / 4) {
    names_.fill(Name{});
    nameBytes_.fill('\0', kPad);
    namesUsed_ = 1;
    h = slotOf(key);
  }
  Name& slot = names_[h];
  slot.key = key;
  // The bytes go before the kPad bytes that end the names' buffer.
  slot.at = uint32_t(nameBytes_.size() - qsizetype(kPad));
  const char* const text = reinterpret_cast<const char*>(key & ~(kAttrLiteral | kTextLiteral));
  if (key & (kAttrLiteral | kTextLiteral)) {
    // A literal value: its bytes as value() writes them, made past the end
    // of the file and taken back.
    const size_t end = size_;
    value(QString::fromUtf8(text), (key & kAttrLiteral) != 0, XmlOddChars::Drop);
    slot.len = uint32_t(size_ - end);
    nameBytes_.resize(qsizetype(slot.at + slot.len));
    std::memcpy(nameBytes_.data() + slot.at, base_ + end, slot.len);
    size_ = end;
  } else {
    const size_t n = std::strlen(text);
    nameBytes_.resize(qsizetype(slot.at + n));
    char* const start = nameBytes_.data() + slot.at;
    char* p = start;
    const auto* b = reinterpret_cast<const unsigned char*>(text);
    // A name is the format's own: ASCII and letters of two bytes.
    for (size_t i = 0; i < n;) {
      const unsigned char c = b[i];
      if (c < 0x80) {
        *p++ = char(c);
        ++i;
        continue;
      }
      const int len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
      char32_t u = c & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
      for (int k = 1; k < len && i + size_t(k) < n; ++k) u = (u << 6) | (b[i + size_t(k)] & 0x3F);
      const unsigned char x = pageByte(u);
      *p++ = x ? char(x) : '?';
      i += size_t(len);
    }
    slot.len = uint32_t(p - start);
    nameBytes_.truncate(qsizetype(slot.at + slot.len));
  }
  nameBytes_.append(qsizetype(kPad), '\0');
  return slot;
}

void Xml1251Writer::leafRunBytes(const char* name, const std::string_view* values, size_t count, XmlOddChars odd) {
  if (count == 0) return;
  leafBytes(name, values[0], odd);
  // The others at the first one's depth: its start tag with the indent, and
  // its end tag with the line end, each copied as one piece.
  const Name& n = nameOf(name);
  const size_t depth = open_.size();
  runTags_.assign(indentOf(depth), size_t(indent_.size()) * depth);
  runTags_ += '<';
  runTags_.append(nameBytes_.constData() + n.at, n.len);
  runTags_ += '>';
  const size_t start = runTags_.size();
  runTags_ += "</";
  runTags_.append(nameBytes_.constData() + n.at, n.len);
  runTags_ += '>';
  runTags_.append(eol_.constData(), size_t(eol_.size()));
  const size_t end = runTags_.size() - start;
  runTags_.append(kPad, '\0');
  const char* const tags = runTags_.data();
  for (size_t i = 1; i < count; ++i) {
    const std::string_view v = values[i];
#if defined(__SSE2__)
    // A value of plain bytes (a code) between its tags in one go.
    if (v.size() >= 16 && v.size() <= 32) {
      char* p = room(start + 32 + end + kPad);
      copyPadded(p, tags, start);
      if (plainBlocks(p + start, reinterpret_cast<const unsigned char*>(v.data()), v.size())) {
        p += start + v.size();
        copyPadded(p, tags + start, end);
        endAt(p + end);
        continue;
      }
    }
#endif
    copyPadded(room(start + kPad), tags, start);
    size_ += start;
    valueBytes(v, false, odd);
    copyPadded(room(end + kPad), tags + start, end);
    size_ += end;
  }
  opened_ += uint32_t(count - 1);  // numbered as open() numbers them
}

void Xml1251Writer::leafNumber(const char* name, int w, int d, double x) {
  char n[160];
  const int len = smallpoint::Into(n, w, d, x);
  if (len < 0) {
    open(name);
    text(FmtNumPoint(w, d, x));
    return close();
  }
  leafOpen(name);
  put(n, size_t(len));
  leafClose(name);
}

size_t Xml1251Writer::sampleStart(int depth) {
  for (int i = 0; i < depth; ++i) open("x");
  if (depth > 0) {
    open("y");
    close();
  }
  return size_;
}

Xml1251Writer::Pieces Xml1251Writer::sampleEnd(size_t from, uint32_t opened) const {
  Pieces p;
  p.elements = opened_ - opened;
  const std::string_view all(base_ + from, size_ - from);
  for (size_t at = 0;;) {
    const size_t end = std::min(all.find(kHole, at), all.size());
    p.spans.push_back({uint32_t(p.bytes.size()), uint32_t(end - at)});
    p.bytes.append(all.substr(at, end - at));
    p.bytes.append(kPad, '\0');
    if (end == all.size()) break;
    at = end + 1;
  }
  return p;
}

void Xml1251Writer::holeRunBytes(const Pieces& p, size_t i, const std::string_view* values, size_t count) {
  if (count == 0) return;
  const Pieces::Span before = p.spans[i], after = p.spans[i + 1];
  // Between two values the piece after the one and the piece before the
  // next go as one block (a run of codes: a line end, an indent, two tags).
  constexpr size_t kJoin = 64;
  char joined[kJoin];
  const size_t jl = size_t(after.len) + before.len;
  const bool join = jl <= kJoin;
  if (join) {
    std::memset(joined, 0, kJoin);
    std::memcpy(joined, p.bytes.data() + after.at, after.len);
    std::memcpy(joined + after.len, p.bytes.data() + before.at, before.len);
  }
  piece(p, i);
  for (size_t k = 0; k < count; ++k) {
    const std::string_view v = values[k];
    char* q = room(32 + kJoin + kPad);
#if defined(__SSE2__)
    // A value of plain bytes (a code) in one go.
    if (v.size() >= 16 && v.size() <= 32 &&
        plainBlocks(q, reinterpret_cast<const unsigned char*>(v.data()), v.size())) {
      q += v.size();
    } else
#endif
    {
      valueBytes(v, false, XmlOddChars::Drop);
      q = room(kJoin + kPad);
    }
    if (join && k + 1 < count) {
      std::memcpy(q, joined, kJoin);
      endAt(q + jl);
      continue;
    }
    endAt(q);
    piece(p, i + 1);
    if (k + 1 < count) piece(p, i);
  }
}

void Xml1251Writer::holeLongNumber(int w, int d, double x, bool attribute, char suffix) {
  holeText(suffix ? FmtNumPoint(w, d, x) + QLatin1Char(suffix) : FmtNumPoint(w, d, x), attribute);
}

void Xml1251Writer::refuse(const char* what) {
  throw std::logic_error(std::string("Xml1251Writer: ") + what + " after the element's content");
}

void Xml1251Writer::fail(const char* message) { throw std::logic_error(message); }

void Xml1251Writer::attr(const char* name, QStringView v, XmlOddChars odd) {
  endAt(attrStart(name, 0));
  value(v, true, odd);
  put('"');
}

void Xml1251Writer::attrNumber(const char* name, int w, int d, double x, char suffix) {
  // The number is made in its place: room for the widest text it may have.
  char* p = attrStart(name, 160 + 2);
  const int len = smallpoint::Into(p, w, d, x);
  if (len < 0) return attr(name, suffix ? FmtNumPoint(w, d, x) + QLatin1Char(suffix) : FmtNumPoint(w, d, x));
  p += len;
  if (suffix) *p++ = suffix;
  *p++ = '"';
  size_ = size_t(p - base_);
}

void Xml1251Writer::textNumber(int w, int d, double x) {
  requireStart("a text");
  char* p = room(1 + 160);
  const int len = smallpoint::Into(p + 1, w, d, x);
  if (len < 0) return text(FmtNumPoint(w, d, x));
  *p = '>';
  size_ += size_t(len) + 1;
  open_.back().state = kText;
}

void Xml1251Writer::text(QStringView v, XmlOddChars odd) {
  startText();
  value(v, false, odd);
}

void Xml1251Writer::handTo(FileWrittenWhole& file) {
  for (Frame& f : open_) {
    if (f.name & kHeld) continue;
    const size_t at = held_.size();
    held_.append(base_ + f.name, f.len);
    held_.append(kPad, '\0');
    f.name = at | kHeld;
  }
  out_.truncate(qsizetype(size_));
  file.hand(out_);
  base_ = nullptr;
  size_ = cap_ = 0;
  grow(size_t(FileWrittenWhole::kBlock) + 8192);
}

QByteArray Xml1251Writer::finish() {
  closeTo(0);
  out_.truncate(qsizetype(size_));
  base_ = nullptr;
  size_ = cap_ = 0;
  return std::move(out_);
}

namespace {

// Whether an ASCII character goes in as it is: in an attribute all but the
// controls, "&", "<" and the quote; in a text all but the controls other
// than tab, line feed and carriage return, "&", "<" and ">".
struct Plain {
  std::array<bool, 128> attr{}, text{};
  Plain() {
    for (int c = 0x20; c < 0x80; ++c) attr[size_t(c)] = text[size_t(c)] = true;
    attr['&'] = attr['<'] = attr['"'] = false;
    text['&'] = text['<'] = text['>'] = false;
    text['\t'] = text['\r'] = true;
  }
};
const Plain kPlain;

}  // namespace

// An ASCII character that is not plain; null where pugixml's value ends.
char* Xml1251Writer::special(char* p, unsigned u, bool attribute, bool drop) const {
  switch (u) {
    case '&': std::memcpy(p, "&amp;", 5); return p + 5;
    case '<': std::memcpy(p, "&lt;", 4); return p + 4;
    case '>': std::memcpy(p, "&gt;", 4); return p + 4;
    case '"': std::memcpy(p, "&quot;", 6); return p + 6;
    default: break;
  }
  if (u == '\n' && !attribute) {
    std::memcpy(p, eol_.constData(), size_t(eol_.size()));
    return p + eol_.size();
  }
  // A control character (and tab, line feed, carriage return in an
  // attribute): kept as pugixml writes it, two digits, or left out.
  if (u == 0 && !drop) return nullptr;
  if (drop && u != '\t' && u != '\n' && u != '\r') return p;
  *p++ = '&';
  *p++ = '#';
  *p++ = char('0' + u / 10);
  *p++ = char('0' + u % 10);
  *p++ = ';';
  return p;
}

void Xml1251Writer::value(QStringView v, bool attribute, XmlOddChars odd) {
  const auto& low = lowPage();
  const bool* plain = attribute ? kPlain.attr.data() : kPlain.text.data();
  const char16_t* s = v.utf16();
  const qsizetype n = v.size();
  const bool drop = odd == XmlOddChars::Drop;
  // At most a reference of 10 bytes or a line end a unit, made room for once.
  char* const start = room(size_t(n) * std::max<size_t>(10, size_t(eol_.size())) + 8);
  char* p = start;
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t u = s[i];
    if (u < 0x80) {
      if (plain[u]) {
        *p++ = char(u);
      } else if (char* q = special(p, u, attribute, drop)) {
        p = q;
      } else {
        break;
      }
      continue;
    }
    if (u < 0x800) {
      if (const unsigned char x = low[u])
        *p++ = char(x);
      else
        p = XmlCharReference(p, u);
      continue;
    }
    if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
      p = XmlCharReference(p, QChar::surrogateToUcs4(u, s[++i]));
      continue;
    }
    if (QChar::isSurrogate(u)) {
      // A half pair is no character: pugixml is given U+FFFD in its place.
      if (!drop) p = XmlCharReference(p, 0xFFFD);
      continue;
    }
    if (drop && u >= 0xFFFE) continue;
    if (const unsigned char x = pageByte(u))
      *p++ = char(x);
    else
      p = XmlCharReference(p, u);
  }
  size_ += size_t(p - start);
}

void Xml1251Writer::valueBytes(std::string_view v, bool attribute, XmlOddChars odd) {
  const bool* plain = attribute ? kPlain.attr.data() : kPlain.text.data();
  const auto* s = reinterpret_cast<const unsigned char*>(v.data());
  const size_t n = v.size();
  const bool drop = odd == XmlOddChars::Drop;
  // At most 6 bytes a byte, and a block's width over.
  char* const start = room(n * std::max<size_t>(6, size_t(eol_.size())) + 24);
  char* p = start;
#if defined(__SSE2__)
  if (n >= 16 && n <= 32 && plainBlocks(p, s, n)) {
    size_ += n;
    return;
  }
#endif
  for (size_t i = 0; i < n;) {
    // A run of bytes none of which is a control or "&<>\"" (the bytes of
    // letters, digits and most signs) goes a block at a time, up to the
    // first byte that is not; the block's tail is written over after it.
#if defined(__SSE2__)
    const size_t left = n - i;
    size_t run;
    if (left >= 16) {
      const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p), w);
      const unsigned stop = stopsOf(w);
      if (stop == 0) {
        p += 16;
        i += 16;
        continue;
      }
      run = size_t(__builtin_ctz(stop));
    } else if (n >= 16) {
      // The last bytes: the block that ends with them, the bytes before
      // them shifted out.
      const unsigned stop = (stopsOf(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + n - 16))) >> (16 - left)) |
                            (1u << left);
      run = size_t(__builtin_ctz(stop));
      copyShort(p, reinterpret_cast<const char*>(s + i), run);
    } else {
      // A short value, after letters that stop nothing.
      char last[16];
      _mm_storeu_si128(reinterpret_cast<__m128i*>(last), _mm_set1_epi8('a'));
      copyShort(last, reinterpret_cast<const char*>(s + i), left);
      const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(last));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p), w);
      run = size_t(__builtin_ctz(stopsOf(w) | (1u << left)));
    }
    p += run;
    i += run;
    if (i == n) break;
#else
    while (i + 8 <= n) {
      uint64_t w;
      std::memcpy(&w, s + i, 8);
      const uint64_t ascii = ~w & 0x8080808080808080ull;  // high bit set: a byte below 0x80
      const auto has = [w](uint64_t c) {
        const uint64_t x = w ^ (0x0101010101010101ull * c);
        return (x - 0x0101010101010101ull) & ~x;
      };
      const uint64_t odd = ((w & 0x7F7F7F7F7F7F7F7Full) + 0x6060606060606060ull) ^ 0x8080808080808080ull;
      if (((odd | has('&') | has('<') | has('>') | has('"')) & ascii) != 0) break;
      std::memcpy(p, &w, 8);
      p += 8;
      i += 8;
    }
    if (i >= n) break;
#endif
    const unsigned char u = s[i++];
    // Every byte of the page is a character the page has: it stays.
    if (u >= 0x80 || plain[u]) {
      *p++ = char(u);
    } else if (char* q = special(p, u, attribute, drop)) {
      p = q;
    } else {
      break;
    }
  }
  size_ += size_t(p - start);
}

XmlNode::XmlNode(const pugi::xml_node& n) : dom_(n.internal_object()) {}

XmlNode XmlNode::treeChild(const char* name) const { return XmlNode(dom().append_child(name)); }

void XmlNode::refuseClosed() { throw std::logic_error("Xml1251Writer: a child of a closed element"); }

void XmlNode::refuseValue() {
  throw std::logic_error("Xml1251Writer: a value of an element no longer open to it");
}

pugi::xml_node XmlNode::dom() const { return pugi::xml_node(dom_); }

}  // namespace lmw
