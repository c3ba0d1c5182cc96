#pragma once
// UTF-8 of a text of the basic plane written straight into room the caller
// holds: the database binder's parameters and the XML sets' values are many
// short texts, and a byte array made for each cost more than its bytes.
#include <cstddef>

namespace lmw {

// The UTF-8 of the n units at u written at d (room for three bytes a unit),
// ending before the first NUL where toNul; the end of what was written, or
// null where a surrogate comes before that end (the caller then takes Qt's
// encoder, which pairs them).
inline char* Utf8OfPlane(const char16_t* u, size_t n, char* d, bool toNul = false) {
  for (size_t k = 0; k < n; ++k) {
    const char16_t c = u[k];
    if (c < 0x80) {
      if (c == 0 && toNul) break;
      *d++ = char(c);
    } else if (c < 0x800) {
      *d++ = char(0xC0 | (c >> 6));
      *d++ = char(0x80 | (c & 0x3F));
    } else if (c >= 0xD800 && c < 0xE000) {
      return nullptr;
    } else {
      *d++ = char(0xE0 | (c >> 12));
      *d++ = char(0x80 | ((c >> 6) & 0x3F));
      *d++ = char(0x80 | (c & 0x3F));
    }
  }
  return d;
}

}  // namespace lmw
