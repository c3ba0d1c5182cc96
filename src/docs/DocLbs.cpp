/*
 * Supplies the lines to print: the body as it stands, or a merged list where lines equal in nn,
 * sek and czg become one.
 */
#include "common/StGCollect.h"
#include "docs/DocStandart.h"
#include "model/docs/NkElem.h"

namespace lmw {

void TDocStandart::LoadLBS() {
  LBS.clear();
  for (int i = 0; i < StGBody().Count(); ++i) {
    const Prihod_2& t = BodyItem(i)->tl;
    // The group's first line supplies its other fields; kol 2 and 3 merge to 5.
    auto it = std::find_if(LBS.begin(), LBS.end(), [&](const Prihod_2& l) {
      return l.nn() == t.nn() && l.sek() == t.sek() && l.czg() == t.czg();
    });
    if (it == LBS.end())
      LBS.push_back(t);
    else
      it->setKol(it->kol() + t.kol());
  }
}

std::vector<Prihod_2> TDocStandart::PrintLines() {
  if (FUseLBS) {
    LoadLBS();
    return LBS;
  }
  std::vector<Prihod_2> lines;
  for (int i = 0; i < StGBody().Count(); ++i) lines.push_back(BodyItem(i)->tl);
  return lines;
}

}  // namespace lmw
