#pragma once
// The part of a text without the blanks and control characters (codes up to
// 32) at its ends, as TrimCtl trims it but without a copy: the exports and
// number readings look at every cell of large grids this way.
#include <QStringView>

namespace lmw {

inline QStringView TrimCtlView(QStringView s) {
  qsizetype b = 0, e = s.size();
  while (b < e && s[b].unicode() <= 32) ++b;
  while (e > b && s[e - 1].unicode() <= 32) --e;
  return s.sliced(b, e - b);
}

// The text as QString::trimmed trims it (white space at its ends), without
// a call for the plain blanks a right-aligned figure stands behind: only a
// text still ending in other white space (a tab, a no-break space) is left
// to Qt's trimming.
inline QStringView TrimmedView(QStringView s) {
  qsizetype b = 0, e = s.size();
  while (b < e && s[b] == u' ') ++b;
  while (e > b && s[e - 1] == u' ') --e;
  s = s.sliced(b, e - b);
  if (!s.isEmpty() && (s.front().isSpace() || s.back().isSpace())) return s.trimmed();
  return s;
}

}  // namespace lmw
