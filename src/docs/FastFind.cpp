#include "docs/FastFind.h"

#include <algorithm>

#include "base/Globals.h"
#include "base/StrUtils.h"
#include "common/StGCollect.h"
#include "model/BzElem.h"

namespace lmw {

namespace {

// Bar code, name, code and second code, each piece cut where the search
// has always cut it.
QString searchText(const Baz& b) {
  QString s = b.name6().left(31);
  s = (s + QLatin1Char(' ') + b.name()).left(151);
  s = (s + QLatin1Char(' ')).left(152);
  s = (s + b.name5()).left(182);
  s = (s + QLatin1Char(' ')).left(183);
  s = (s + b.name51()).left(203);
  return s.toUpper();
}

QString entryText(const Baz& b, int mode) {
  if (mode == kFastFindGoTo) return TrimStrMode(b.name(), 5) + QStringLiteral("   штрих-код - ") + b.name6();
  return b.name() + QStringLiteral("   цена - ") + QString::number(b.p_c(), 'f', std::max(0, globals().DigCen)) +
         QStringLiteral("   штрих-код - ") + b.name6();
}

}  // namespace

std::vector<TFastFindEntry> FastFindEntries(const TStGCollect& baza, const QString& text, int mode) {
  std::vector<TFastFindEntry> out;
  if (text.size() <= 2) return out;
  const QString want = text.toUpper();
  for (int i = 0; i < baza.Count(); ++i) {
    const Baz& b = baza.As<TBzElem>(i)->b;
    if (searchText(b).contains(want)) out.push_back({entryText(b, mode), i});
  }
  std::stable_sort(out.begin(), out.end(), [](const TFastFindEntry& a, const TFastFindEntry& b) {
    return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
  });
  return out;
}

void FastFindGoTo(TStGCollect& baza, int index) {
  if (index >= 0 && index < baza.Count()) baza.GoToInd(index);
}

}  // namespace lmw
