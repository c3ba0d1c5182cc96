#pragma once
// The account lines of a report heading: head followed by "  name/number/"
// for each marked account (the first on head's line), or by the single
// account's name + " /" + number + "/".
#include <QStringList>
#include <algorithm>

#include "base/Globals.h"
#include "clients/KlientDir.h"
#include "common/CodeSets.h"

namespace lmw::reports {

inline void accountHeadLines(QStringList& out, const QString& head, int32_t h, const Set100& set,
                             const QString& singleName) {
  QString line = head;
  if (std::any_of(set.begin(), set.end(), [](uint8_t b) { return b != 0; })) {
    bool first = true;
    for (int a = 0; a <= std::min(int(globals().KSMax), 103); ++a) {
      if (!(set[size_t(a / 8)] >> (a % 8) & 1)) continue;
      const QString l = QStringLiteral("  ") + KlientDir().NameKS(a) + QLatin1Char('/') + QString::number(a) + QLatin1Char('/');
      if (first) line += l, first = false;
      else out << line, line = l;
    }
    out << line;
  } else {
    out << line + singleName + QStringLiteral(" /") + QString::number(h) + QLatin1Char('/');
  }
}

}  // namespace lmw::reports
