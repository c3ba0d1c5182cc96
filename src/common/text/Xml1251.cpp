#include "common/text/Xml1251.h"

#include <QRegularExpression>
#include <QString>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <pugixml.hpp>
#include <string>

#include "base/text/CodePage.h"

namespace lmw {

namespace {

// A byte's character as UTF-8 in the low three bytes, their count in the
// top one: each is written as four bytes, the pointer moved by the count.
const std::array<uint32_t, 256>& utf8Table() {
  static const auto t = [] {
    std::array<uint32_t, 256> e{};
    for (int b = 0; b < 256; ++b) {
      const uint32_t u = cp::kCp1251ToUnicode[b];
      if (u < 0x80)
        e[size_t(b)] = u | 1u << 24;
      else if (u < 0x800)
        e[size_t(b)] = (0xC0 | u >> 6) | (0x80 | (u & 0x3F)) << 8 | 2u << 24;
      else
        e[size_t(b)] = (0xE0 | u >> 12) | (0x80 | ((u >> 6) & 0x3F)) << 8 | (0x80 | (u & 0x3F)) << 16 | 3u << 24;
    }
    return e;
  }();
  return t;
}

// Runs of ASCII (most of the markup) are copied eight bytes at a time, a
// run of the upper half (a Russian word) byte by byte through the table.
// Eight bytes are written while eight remain to be read, which give at
// least eight: what lies past the run is written over after.
char* writeUtf8(const unsigned char* in, size_t n, char* o) {
  const auto& t = utf8Table();
  size_t i = 0;
  while (i + 8 <= n) {
    uint64_t w;
    std::memcpy(&w, in + i, 8);
    std::memcpy(o, &w, 8);
    const uint64_t high = w & 0x8080808080808080ull;
    if (high == 0) {
      o += 8, i += 8;
      continue;
    }
    const int plain = std::countr_zero(high) / 8;
    o += plain, i += size_t(plain);
    do {
      const uint32_t x = t[in[i++]];
      std::memcpy(o, &x, 4);
      o += x >> 24;
    } while (i < n && in[i] >= 0x80);
  }
  while (i < n) {
    const uint32_t x = t[in[i++]];
    std::memcpy(o, &x, 4);
    o += x >> 24;
  }
  return o;
}

// Windows-1251 bytes as UTF-8 without a text between, the bytes [at, at +
// len) read as the ASCII text put: one pass counts, one writes. Each byte
// is one character of the page, so the bytes are those of the decoded
// text's UTF-8.
QByteArray cp1251AsUtf8(const QByteArray& raw, qsizetype at = 0, qsizetype len = 0, const char* put = "") {
  const auto& t = utf8Table();
  const qsizetype putLen = qsizetype(std::strlen(put));
  // Eight bytes at a time: each byte of the upper half takes at least two
  // bytes, and of those only some of 0x80..0xBF (bit 6 clear) take three.
  auto count = [&](const unsigned char* in, qsizetype n) {
    qsizetype size = n, i = 0;
    for (; i + 8 <= n; i += 8) {
      uint64_t w;
      std::memcpy(&w, in + i, 8);
      const uint64_t high = w & 0x8080808080808080ull;
      if (high == 0) continue;
      size += std::popcount(high);
      for (uint64_t low = high & ~(w << 1); low != 0; low &= low - 1)
        size += qsizetype(t[in[i + std::countr_zero(low) / 8]] >> 24) - 2;
    }
    for (; i < n; ++i) size += (t[in[i]] >> 24) - 1;
    return size;
  };
  const auto* in = reinterpret_cast<const unsigned char*>(raw.constData());
  const qsizetype n = raw.size();
  const qsizetype size = count(in, at) + putLen + count(in + at + len, n - at - len);
  QByteArray out(size + 4, Qt::Uninitialized);  // room for the last four-byte write
  char* o = writeUtf8(in, size_t(at), out.data());
  std::memcpy(o, put, size_t(putLen));
  writeUtf8(in + at + len, size_t(n - at - len), o + putLen);
  out.truncate(size);
  return out;
}

}  // namespace

char* XmlCharReference(char* p, char32_t u) {
  *p++ = '&';
  *p++ = '#';
  char d[12];
  int n = 0;
  do {
    d[n++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u > 0);
  while (n > 0) *p++ = d[--n];
  *p++ = ';';
  return p;
}

namespace {

// The UTF-8 that pugixml printed, re-encoded as it is read: ASCII as it is
// (the page keeps it), every other character by the page or as a reference.
// False, with out as it was, on a sequence that is not UTF-8: the text then
// goes the general way, which reads it as Qt does.
bool appendUtf8As1251(const std::string& s, const char* eol, QByteArray& out) {
  // The page's byte of each character below U+0800 (0: none), made once:
  // most of such a file is Cyrillic names of two UTF-8 bytes.
  static const auto low = [] {
    std::array<unsigned char, 0x800> t{};
    for (char16_t u = 0x80; u < 0x800; ++u) t[u] = static_cast<unsigned char>(cp::toCp1251(QChar(u)));
    for (auto& x : t)
      if (x == '?') x = 0;
    return t;
  }();
  const bool lf = std::strcmp(eol, "\n") == 0;
  const size_t eolLen = std::strlen(eol);
  const auto* b = reinterpret_cast<const unsigned char*>(s.data());
  const size_t n = s.size();
  const qsizetype start = out.size();
  // A character never takes more bytes than it had, but for a reference or
  // a longer line end: room for the rest as it is is made before each of
  // those, so the plain bytes need no check.
  out.resize(start + qsizetype(n + n / 8 + 64));
  char* p = out.data() + start;
  const auto room = [&](size_t rest, size_t extra) {
    const qsizetype at = p - out.data();
    if (out.size() - at >= qsizetype(rest + extra)) return;
    out.resize(at + qsizetype(rest + extra) + out.size() / 2);
    p = out.data() + at;
  };
  const auto malformed = [&] {
    out.truncate(start);
    return false;
  };
  size_t i = 0;
  while (i < n) {
    const unsigned char c = b[i];
    if (c < 0x80) {
      // The plain bytes of the next eight up to the first that is not plain
      // (or is a line end that changes), copied as they are: in a text of
      // mixed letters most runs end inside a word.
      if (std::endian::native == std::endian::little && i + 8 <= n) {
        uint64_t w;
        std::memcpy(&w, b + i, 8);
        uint64_t special = w & 0x8080808080808080ull;
        if (!lf) {
          // The high bit of a zero byte of w ^ "\n\n..": exact at the lowest
          // one, which is all that is read.
          const uint64_t nl = w ^ 0x0A0A0A0A0A0A0A0Aull;
          special |= (nl - 0x0101010101010101ull) & ~nl & 0x8080808080808080ull;
        }
        const int k = special == 0 ? 8 : std::countr_zero(special) / 8;
        if (k > 0) {
          std::memcpy(p, &w, 8);  // room: the rest of the text as it is
          p += k;
          i += size_t(k);
          continue;
        }
      }
      if (c == '\n' && !lf) {
        room(n - i, eolLen);
        std::memcpy(p, eol, eolLen);
        p += eolLen;
      } else {
        *p++ = static_cast<char>(c);
      }
      ++i;
      continue;
    }
    // Letters of the page's alphabets, two bytes each: most of such a file,
    // in runs (a word) taken in one loop.
    bool took = false;
    while (i + 1 < n && b[i] >= 0xC2 && b[i] <= 0xDF && (b[i + 1] & 0xC0) == 0x80) {
      const unsigned char x = low[((b[i] & 0x1Fu) << 6) | (b[i + 1] & 0x3Fu)];
      if (x == 0) break;
      *p++ = static_cast<char>(x);
      i += 2;
      took = true;
    }
    if (took) continue;
    // One character of two to four bytes.
    int len = 0;
    char32_t u = 0;
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2, u = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3, u = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4, u = c & 0x07;
    } else {
      return malformed();
    }
    if (i + size_t(len) > n) return malformed();
    for (int k = 1; k < len; ++k) {
      const unsigned char t = b[i + size_t(k)];
      if ((t & 0xC0) != 0x80) return malformed();
      u = (u << 6) | (t & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are no UTF-8.
    if ((len == 3 && u < 0x800) || (len == 4 && (u < 0x10000 || u > 0x10FFFF)) || (u >= 0xD800 && u <= 0xDFFF))
      return malformed();
    i += size_t(len);
    if (u < 0x800) {
      if (const unsigned char x = low[u]) {
        *p++ = static_cast<char>(x);
        continue;
      }
    } else if (u <= 0xFFFF) {
      const char x = cp::toCp1251(QChar(char16_t(u)));
      if (x != '?') {
        *p++ = x;
        continue;
      }
    }
    room(n - i, 16);
    p = XmlCharReference(p, u);
  }
  out.truncate(p - out.data());
  return true;
}

}  // namespace

QByteArray Xml1251Bytes(const pugi::xml_node& tree, const Xml1251Format& format) {
  struct Sink : pugi::xml_writer {
    std::string s;
    void write(const void* data, size_t size) override { s.append(static_cast<const char*>(data), size); }
  } sink;
  tree.print(sink, format.indent, pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
  QByteArray out("<?xml version=\"1.0\" encoding=\"windows-1251\"?>");
  out += format.eol;
  if (appendUtf8As1251(sink.s, format.eol, out)) return out;
  const QString text = QString::fromUtf8(sink.s.data(), static_cast<qsizetype>(sink.s.size()));
  const bool lf = std::strcmp(format.eol, "\n") == 0;
  out.reserve(out.size() + text.size() + text.size() / 8);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == QLatin1Char('\n') && !lf) {
      out += format.eol;
      continue;
    }
    const char b = cp::toCp1251(c);
    if (b != '?' || c == QLatin1Char('?')) {
      out += b;
      continue;
    }
    // One reference for the whole character, never one per surrogate half
    // (a reader takes those for no character at all).
    char32_t u = c.unicode();
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
      u = QChar::surrogateToUcs4(c, text[++i]);
    out += "&#" + QByteArray::number(static_cast<uint>(u)) + ';';
  }
  return out;
}

QByteArray Cp1251AsUtf8(const QByteArray& raw) { return cp1251AsUtf8(raw); }

char* Cp1251AsUtf8Into(char* out, const char* in, size_t n) {
  return writeUtf8(reinterpret_cast<const unsigned char*>(in), n, out);
}

namespace {
enum class Declared { Cp1251, Cp866, AsIs };
struct Encoding {
  Declared page = Declared::AsIs;
  qsizetype at = 0, len = 0;  // the declared name's place; len 0 when none is declared
};

Encoding encodingOf(const QByteArray& raw, XmlUndeclared undeclared) {
  static const QRegularExpression decl(QStringLiteral(R"(^\s*<\?xml([^>]*?)\?>)"),
                                       QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression enc(QStringLiteral(R"(\bencoding\s*=\s*["']([^"']*)["'])"),
                                      QRegularExpression::CaseInsensitiveOption);
  // A byte order mark says the encoding better than any declaration.
  if (raw.startsWith("\xEF\xBB\xBF") || raw.startsWith("\xFF\xFE") || raw.startsWith("\xFE\xFF")) return {};
  // The declaration is ASCII in every single-byte page: one byte, one
  // character, so its offsets hold for the decoded text too.
  const QString head = QString::fromLatin1(raw.left(300));
  const QRegularExpressionMatch d = decl.match(head);
  const QRegularExpressionMatch e = d.hasMatch() ? enc.match(d.captured(1)) : QRegularExpressionMatch();
  if (!e.hasMatch()) return {undeclared == XmlUndeclared::Cp1251 ? Declared::Cp1251 : Declared::AsIs};
  const QString name = e.captured(1).toLower();
  Encoding r{Declared::AsIs, d.capturedStart(1) + e.capturedStart(1), e.capturedLength(1)};
  if (name == QLatin1String("windows-1251") || name == QLatin1String("cp1251"))
    r.page = Declared::Cp1251;
  else if (name == QLatin1String("cp866") || name == QLatin1String("ibm866"))
    r.page = Declared::Cp866;
  return r;
}
}  // namespace

bool XmlReadsAsCp1251(const QByteArray& raw, XmlUndeclared undeclared) {
  return encodingOf(raw, undeclared).page == Declared::Cp1251;
}

QByteArray XmlAsUtf8(const QByteArray& raw, XmlUndeclared undeclared) {
  const Encoding e = encodingOf(raw, undeclared);
  switch (e.page) {
    case Declared::Cp1251: return cp1251AsUtf8(raw, e.at, e.len, e.len > 0 ? "UTF-8" : "");
    case Declared::Cp866: {
      QString text = cp::fromCp866(raw);
      text.replace(e.at, e.len, QStringLiteral("UTF-8"));
      return text.toUtf8();
    }
    case Declared::AsIs: break;
  }
  return raw;
}

}  // namespace lmw
