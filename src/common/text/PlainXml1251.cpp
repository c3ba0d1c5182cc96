#include "common/text/PlainXml1251.h"

#include <array>
#include <cstring>

namespace lmw {

namespace {

// Each byte's part in an element's content: of a text (kText), a blank (CR
// marked too), the "<" that ends the content, or a byte the shape does not
// take (the parser reads "&" as a reference and stops at a zero byte).
enum : unsigned char { kBlank = 1, kCr = 2, kLt = 4, kOut = 8, kText = 16 };
constexpr std::array<unsigned char, 256> kPart = [] {
  std::array<unsigned char, 256> t{};
  for (auto& x : t) x = kText;
  t[' '] = t['\t'] = t['\n'] = kBlank;
  t['\r'] = kBlank | kCr;
  t['<'] = kLt;
  t['&'] = t[0] = kOut;
  return t;
}();

// Bytes a name starts with, and those it goes on with. Every upper-half
// byte is one of a name for the parser, as each byte of its UTF-8 is.
constexpr bool asciiLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr std::array<bool, 256> kNameStart = [] {
  std::array<bool, 256> t{};
  for (int c = 0; c < 256; ++c) t[size_t(c)] = asciiLetter(c) || c == '_' || c >= 0x80;
  return t;
}();
constexpr std::array<bool, 256> kNameByte = [] {
  std::array<bool, 256> t{};
  for (int c = 0; c < 256; ++c) t[size_t(c)] = kNameStart[size_t(c)] || (c >= '0' && c <= '9') || c == '-' || c == '.';
  return t;
}();

constexpr bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
inline unsigned char u8(char c) { return static_cast<unsigned char>(c); }

// Names are short: compared here rather than through a library call, in
// words that overlap at the end rather than byte by byte.
template <class Word>
inline bool sameWord(const char* a, const char* b) {
  Word x, y;
  std::memcpy(&x, a, sizeof x);
  std::memcpy(&y, b, sizeof y);
  return x == y;
}
inline bool sameBytes(const char* a, const char* b, size_t n) {
  if (n >= 8) {
    for (size_t i = 0; i + 8 < n; i += 8)
      if (!sameWord<uint64_t>(a + i, b + i)) return false;
    return sameWord<uint64_t>(a + n - 8, b + n - 8);
  }
  if (n >= 4) return sameWord<uint32_t>(a, b) && sameWord<uint32_t>(a + n - 4, b + n - 4);
  if (n >= 2) return sameWord<uint16_t>(a, b) && sameWord<uint16_t>(a + n - 2, b + n - 2);
  return n == 0 || *a == *b;
}

// More names than an order's format has: such a file goes to the parser
// rather than be looked up name by name here.
constexpr size_t kMaxNames = 256;
constexpr uint32_t kNoName = ~0u;

}  // namespace

uint32_t PlainXml1251::nameOf(std::string_view name) {
  // An order's format has a few names: looked up in turn.
  for (size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return uint32_t(i);
  if (names_.size() >= kMaxNames) return kNoName;
  names_.push_back(name);
  follows_.push_back(kNoName);
  return uint32_t(names_.size() - 1);
}

bool PlainXml1251::scan(const char* data, size_t size) {
  elements_.clear();
  names_.clear();
  follows_.clear();
  open_.clear();
  // An element takes at least its two tags of a one-letter name, seven
  // bytes: room for that many made at once, so the list is never moved to
  // a larger block through the scan (only the pages written are touched).
  elements_.reserve(size / 7 + 1);
  const char* p = data;
  const char* const end = data + size;
  const auto blanks = [&] {
    while (p < end && blank(*p)) ++p;
  };
  blanks();
  if (end - p >= 2 && p[0] == '<' && p[1] == '?') {
    if (end - p < 6 || std::memcmp(p, "<?xml", 5) != 0 || !blank(p[5])) return false;
    const char* q = static_cast<const char*>(std::memchr(p, '>', size_t(end - p)));
    if (!q || q - p < 7 || q[-1] != '?' || std::memchr(p, 0, size_t(q - p))) return false;
    p = q + 1;
    blanks();
  }
  if (p >= end || *p != '<') return false;
  uint32_t last = kNoName;  // the name of the element opened last
  const char* t = p;        // the content before the tag at p,
  bool text = false;        // and whether it is a text (not blanks alone)
  for (;;) {
    if (end - p < 2) return false;
    if (p[1] == '/') {
      if (open_.empty()) return false;
      const uint32_t at = open_.back();
      Element& e = elements_[at];
      if (text) {
        if (at + 1 != elements_.size()) return false;  // a text after elements
        e.text = t;
        e.textLen = uint32_t(p - t);
      }
      const std::string_view name = names_[e.name];
      if (size_t(end - p) < name.size() + 3 || !sameBytes(p + 2, name.data(), name.size()) ||
          p[2 + name.size()] != '>')
        return false;
      p += name.size() + 3;
      e.end = uint32_t(elements_.size());
      open_.pop_back();
      if (open_.empty()) break;
    } else {
      if (text) return false;  // mixed content
      // "<name>": a file's elements mostly come in one order, so the name
      // that followed the last one before is tried first, as the whole tag.
      const char* const n = p + 1;
      uint32_t name = last == kNoName ? kNoName : follows_[last];
      if (name != kNoName) {
        const std::string_view guess = names_[name];
        if (size_t(end - n) > guess.size() && n[guess.size()] == '>' && sameBytes(n, guess.data(), guess.size()))
          p = n + guess.size() + 1;
        else
          name = kNoName;
      }
      if (name == kNoName) {
        if (!kNameStart[u8(*n)]) return false;  // other markup
        const char* e = n + 1;
        while (e < end && kNameByte[u8(*e)]) ++e;
        if (e >= end || *e != '>') return false;
        name = nameOf({n, size_t(e - n)});
        if (name == kNoName) return false;
        if (last != kNoName) follows_[last] = name;
        p = e + 1;
      }
      last = name;
      open_.push_back(uint32_t(elements_.size()));
      elements_.push_back({0, name, nullptr, 0});
    }
    // The content up to the next tag: mostly none, a tag straight after.
    t = p;
    if (p < end && *p == '<') {
      text = false;
      continue;
    }
    unsigned seen = 0;
    for (; p < end; ++p) {
      const unsigned k = kPart[u8(*p)];
      if (k & kLt) break;
      seen |= k;
    }
    if (seen & kOut) return false;
    text = (seen & kText) != 0;
    if (text && (seen & kCr)) return false;  // the parser reads CR LF as LF
  }
  blanks();
  return p == end;
}

}  // namespace lmw
