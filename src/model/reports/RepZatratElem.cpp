/*
 * Builds cost rows and derives the tree key by walking from a code up through its parents.
 */
#include "model/reports/RepZatratElem.h"

#include <set>

#include "model/clients/KlientCard.h"
#include "model/clients/KlientLookup.h"

namespace lmw {

namespace {
QString four(int32_t v) { return QString::asprintf("%4.4d", v); }
}  // namespace

TRepZatratElem TRepZatratElem::Create01(int32_t NewKod) {
  TRepZatratElem e;
  e.Kod = NewKod;
  return e;
}

TRepZatratElem TRepZatratElem::Create02(int32_t NewKod) {
  TRepZatratElem e;
  e.Kod = NewKod;
  e.KodGr = GrupKl(NewKod);
  e.Name = NameKl(NewKod, false).left(40);
  e.CodeSt = (four(e.KodGr) + four(NewKod) + QString(40, QLatin1Char(' '))).left(40);
  std::set<int32_t> passed{NewKod};
  // Code 12 under 5 under -1 gives "-000100050012": the negative parent is prepended before the
  // loop stops. The cut drops the deepest levels.
  for (int32_t g = e.KodGr; g >= 0 && passed.insert(g).second;) {
    g = GrupKl(g);
    e.CodeSt = (four(g) + e.CodeSt).left(40);
  }
  return e;
}

}  // namespace lmw
