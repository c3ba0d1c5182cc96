/*
 * Converts text between the 866, 1251 and UTF-8 encodings, matches names against masks, and
 * reduces entry names to relative paths. The 1251 table is the hub: conversions into 1251 search
 * it backwards through ansiOf, and conversion out to UTF-8 indexes it directly. The 866 table
 * built on first use is the only state kept between calls. Everything else works on its arguments
 * alone, so no call depends on an earlier one.
 */
#include "arcunpack/ZipTypes.h"

#include <cstring>

namespace arcunpack {

namespace {

// The upper halves of the two code pages as Unicode; 0 where 1251 has no
// character.
constexpr uint16_t kAnsiHigh[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0000, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, 0x0410,
    0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A,
    0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444,
    0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// Indexed by the byte less 0x80, like the table above; box-drawing characters here mostly have no
// 1251 counterpart.
constexpr uint16_t kOemHigh[128] = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C,
    0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429,
    0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436,
    0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, 0x0401, 0x0451, 0x0404, 0x0454, 0x0407,
    0x0457, 0x040E, 0x045E, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};

// The 1251 byte of a Unicode character, or -1.
int ansiOf(uint32_t u) {
  // ASCII is the same in both code pages, so only the upper half needs the search.
  if (u < 0x80) return int(u);
  for (int i = 0; i < 128; ++i)
    if (kAnsiHigh[i] == u && u != 0) return 0x80 + i;
  return -1;
}

// The 866 upper half mapped once onto 1251.
struct OemTable {
  char t[128];
  OemTable() {
    for (int i = 0; i < 128; ++i) {
      const int a = ansiOf(kOemHigh[i]);
      t[i] = a < 0 ? '_' : char(a);
    }
  }
};
const OemTable& oemTable() {
  // Built at the first call, so later conversions cost one lookup a byte instead of a search of
  // 128 entries.
  static const OemTable t;
  return t;
}

// Writes at most three bytes, enough for the 16-bit values of the table. 0x0410 becomes 0xD0 0x90.
void appendUtf8(std::string& out, uint32_t u) {
  if (u < 0x80) {
    out += char(u);
  } else if (u < 0x800) {
    out += char(0xC0 | (u >> 6));
    out += char(0x80 | (u & 0x3F));
  } else {
    out += char(0xE0 | (u >> 12));
    out += char(0x80 | ((u >> 6) & 0x3F));
    out += char(0x80 | (u & 0x3F));
  }
}

char upper(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  if (u >= 'a' && u <= 'z') return char(u - 32);
  // In 1251 the capitals 0xC0..0xDF lie 32 below their small letters, as in ASCII; the pair at
  // 0xB8 and 0xA8 does not and needs its own line.
  if (u >= 0xE0) return char(u - 32);  // а..я
  if (u == 0xB8) return char(0xA8);    // ё
  return c;
}

bool matchFrom(const std::string& m, size_t i, const std::string& n, size_t j) {
  while (i < m.size()) {
    if (m[i] == '*') {
      while (i < m.size() && m[i] == '*') ++i;
      if (i == m.size()) return true;
      // Tries the rest of the mask at each later position: for "A*C" and "ABC" the rest "C" fails
      // at "B", then matches at the last letter.
      for (size_t k = j; k <= n.size(); ++k)
        if (matchFrom(m, i, n, k)) return true;
      return false;
    }
    if (j >= n.size()) return false;
    if (m[i] != '?' && m[i] != n[j]) return false;
    ++i;
    ++j;
  }
  // The mask is used up, so the name must be too: "A?" does not match "ABC".
  return j == n.size();
}

}  // namespace

void EntryNotice::setName(const std::string& s) {
  // A longer name is cut to 259 bytes, which leaves the array's last place for the terminator.
  const size_t n = s.size() < kMaxName ? s.size() : kMaxName;
  std::memcpy(name, s.data(), n);
  name[n] = 0;
}

uint8_t CompressionRatio(int64_t uncompressed, int64_t compressed) {
  // 21474836 is the largest count whose hundredfold fits in a signed 32-bit number; larger pairs
  // are scaled down together, which keeps their proportion.
  if (compressed > 21474836) {
    compressed /= 100;
    uncompressed /= 100;
  }
  // Tested after the scaling, which can itself turn a small size into 0. Sizes 1000 and 250 give
  // 100 - 25 = 75.
  if (uncompressed == 0) return 0;
  return uint8_t(100 - compressed * 100 / uncompressed);
}

bool MatchesMask(const std::string& mask, const std::string& name) {
  // "*.*" is taken apart here because the matcher would demand a dot and refuse "README".
  if (mask.empty() || mask == "*.*") return true;
  std::string m, n;
  for (char c : mask) m += upper(c);
  for (char c : name) n += upper(c);
  return matchFrom(m, 0, n, 0);
}

char OemToAnsi(unsigned char c) { return c < 0x80 ? char(c) : oemTable().t[c - 0x80]; }

std::string OemToAnsi(const std::string& s) {
  std::string out(s.size(), '\0');
  for (size_t i = 0; i < s.size(); ++i) out[i] = OemToAnsi(static_cast<unsigned char>(s[i]));
  return out;
}

std::optional<std::string> Utf8ToAnsi(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t u;
    int more;
    if (c < 0x80) {
      u = c;
      more = 0;
    } else if ((c & 0xE0) == 0xC0) {
      u = c & 0x1F;
      more = 1;
    } else if ((c & 0xF0) == 0xE0) {
      u = c & 0x0F;
      more = 2;
    } else if ((c & 0xF8) == 0xF0) {
      u = c & 0x07;
      more = 3;
    } else {
      return std::nullopt;
    }
    // The last continuation byte lies at i + more, so a sequence cut off by the end of the text is
    // refused before it is read.
    if (more > 0 && i + size_t(more) >= s.size()) return std::nullopt;
    for (int k = 1; k <= more; ++k) {
      const unsigned char d = static_cast<unsigned char>(s[i + size_t(k)]);
      if ((d & 0xC0) != 0x80) return std::nullopt;
      // Each continuation byte adds six bits: 0xD0 0x90 gives 0x10, then 0x410, which is 1251 byte
      // 0xC0.
      u = (u << 6) | (d & 0x3F);
    }
    i += size_t(more) + 1;
    const int a = ansiOf(u);
    if (a < 0) return std::nullopt;
    out += char(a);
  }
  return out;
}

std::string AnsiToUtf8(const std::string& s) {
  std::string out;
  out.reserve(s.size() * 2);
  for (char ch : s) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out += ch;
    } else {
      const uint16_t u = kAnsiHigh[c - 0x80];
      // Byte 0x98 has no character in 1251 and comes out as "_", so it does not survive a round
      // trip.
      appendUtf8(out, u ? u : uint32_t('_'));
    }
  }
  return out;
}

std::string OsPath(const std::string& ansi) {
  std::string p = AnsiToUtf8(ansi);
  // Replacing single bytes after the conversion is sound, since every byte of a multi-byte UTF-8
  // character is 0x80 or above.
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

// Splits at the separators and rejoins only the components that name something: "C:/a/./b/"
// becomes "a\b\".
std::optional<std::string> SafeEntryName(const std::string& name) {
  std::string s = name;
  for (char& c : s)
    if (c == '/') c = '\\';
  if (s.find('\0') != std::string::npos) return std::nullopt;
  if (s.size() >= 2 && s[1] == ':' && ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z'))) s.erase(0, 2);
  // Noted before the split, because rejoining drops the trailing separator.
  const bool folder = !s.empty() && s.back() == '\\';
  std::string out;
  size_t start = 0;
  // start may equal the size, giving one empty last component; the step past end then stops the
  // loop.
  while (start <= s.size()) {
    size_t end = s.find('\\', start);
    if (end == std::string::npos) end = s.size();
    const std::string part = s.substr(start, end - start);
    if (part == "..") return std::nullopt;
    if (!part.empty() && part != ".") {
      if (!out.empty()) out += '\\';
      out += part;
    }
    start = end + 1;
  }
  // Names such as "\" or "." leave no component and so give no path.
  if (out.empty()) return std::nullopt;
  if (folder) out += '\\';
  return out;
}

// For a folder path "a\b\" this gives "a\b", while FilePart gives an empty string.
std::string FolderPart(const std::string& path) {
  const size_t p = path.rfind('\\');
  return p == std::string::npos ? std::string() : path.substr(0, p);
}

std::string FilePart(const std::string& path) {
  const size_t p = path.rfind('\\');
  return p == std::string::npos ? path : path.substr(p + 1);
}

}  // namespace arcunpack
