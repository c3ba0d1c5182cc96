#pragma once
// Units added at the end of a text being built (a report line, a cell): in
// place where the text's block is its own and has room, a short piece as a
// few word copies. A line kept between lines mostly has room, and
// QString::append's call and checks cost as much as making a figure.
#include <QString>
#include <cstring>

namespace lmw {

[[gnu::always_inline]] inline void AppendUnits(QString& out, const char16_t* s, qsizetype n) {
  QString::DataPointer& d = out.data_ptr();
  // Room for the units and the terminating zero; a shared or static block,
  // or none, goes the usual way.
  if (n > 0 && !d.needsDetach() && d.freeSpaceAtEnd() > n) {
    char16_t* const e = d.data() + d.size;
    const size_t bytes = size_t(n) * sizeof(char16_t);
    if (bytes >= 16 && bytes <= 32) {
      std::memcpy(e, s, 16);
      std::memcpy(reinterpret_cast<char*>(e) + bytes - 16, reinterpret_cast<const char*>(s) + bytes - 16, 16);
    } else if (bytes >= 8 && bytes < 16) {
      std::memcpy(e, s, 8);
      std::memcpy(reinterpret_cast<char*>(e) + bytes - 8, reinterpret_cast<const char*>(s) + bytes - 8, 8);
    } else if (bytes < 8) {
      for (qsizetype i = 0; i < n; ++i) e[i] = s[i];
    } else {
      std::memcpy(e, s, bytes);
    }
    e[n] = u'\0';
    d.size += n;
    return;
  }
  out.append(reinterpret_cast<const QChar*>(s), n);
}

inline void AppendUnits(QString& out, const QString& s) {
  AppendUnits(out, reinterpret_cast<const char16_t*>(s.constData()), s.size());
}

// The text emptied with its room kept for the next line, as resize(0) does,
// without its call where the block is its own.
[[gnu::always_inline]] inline void EmptyKeepingRoom(QString& out) {
  QString::DataPointer& d = out.data_ptr();
  if (d.data() && !d.needsDetach()) {
    d.size = 0;
    d.data()[0] = u'\0';
    return;
  }
  out.resize(0);
}

}  // namespace lmw
