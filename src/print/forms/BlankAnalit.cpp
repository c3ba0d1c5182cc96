/*
 * Answers the numbered functions of print forms from the analysis lists that the current
 * BlankContext points to. The result says whether the code belongs here, not whether data was
 * found: a known code with no list, no entry or another kind of document still returns true with
 * 0. Turnover codes pick a list and a key in BlankAnalitNum and then a field in obField.
 */
#include "print/forms/BlankAnalit.h"
#include "common/CommonStorage.h"

#include "base/Dates.h"
#include "base/Globals.h"
#include "common/DocProcs.h"
#include "print/forms/BlankContext.h"
#include "print/forms/BlankInternal.h"

namespace lmw {

namespace {

std::function<double(int, int)>& markup() {
  static std::function<double(int, int)> f;
  return f;
}

// The context keeps its lists untyped, so the pointer must really be to a TObAnalitList; the cast
// checks nothing. A null list and an absent key both give nullptr.
const TObAnalit* findOb(const void* list, int64_t key) {
  const auto* l = static_cast<const TObAnalitList*>(list);
  if (!l) return nullptr;
  const auto it = l->find(QString::number(key));
  return it == l->end() ? nullptr : &it->second;
}

const TOstAnalit* findOst(const void* list, int64_t key) {
  const auto* l = static_cast<const TOstAnalitList*>(list);
  if (!l) return nullptr;
  const auto it = l->find(QString::number(key));
  return it == l->end() ? nullptr : &it->second;
}

// Codes on one line read the same field; they differ in the list or key the caller looked up.
double obField(int code, const TObAnalit& o) {
  switch (code) {
    case 72: case 141: case 214: return o.ObKZ;
    case 73: case 142: case 215: return o.ObDZ;
    case 74: case 143: case 216: return o.ObKR;
    case 75: case 144: case 217: return o.ObDR;
    case 174: return o.ObKU;
    case 175: return o.ObDU;
    case 222: return o.ObKDeltaU;
    case 223: return o.ObDDeltaU;
    case 201: return o.TovObR;
    case 200: return o.TovObZ;
    default: return 0;
  }
}

// Two-digit years turn at 50: 49 gives 2049, 50 gives 1950, and 100 or more is kept.
int fullYear(int yy) { return yy < 100 ? (yy < 50 ? 2000 + yy : 1900 + yy) : yy; }

}  // namespace

void setGroupMarkupLookup(std::function<double(int g, int k)> f) { markup() = std::move(f); }

namespace blank {

bool BlankAnalitNum(int code, const TBlankArgs& a, double& v) {
  const TBlankContext& c = BlankContext();
  const bool oborot = c.BlankDocKind == kBlankAnalitOborot;
  const int64_t x = whole(a[0].num), y = whole(a[1].num);
  v = 0;
  switch (code) {
    case 72: case 73: case 74: case 75: case 174: case 175: case 222: case 223: case 200: case 201:
      if (oborot)
        if (const TObAnalit* o = findOb(c.BlankOb, x)) v = obField(code, *o);
      return true;
    case 141: case 142: case 143: case 144:
      // Two codes packed into one key: x = 12 and y = 3 look up "300012". Pairs stay distinct
      // while x is from 0 to 99999.
      if (oborot)
        if (const TObAnalit* o = findOb(c.BlankOb, y * 100000 + x)) v = obField(code, *o);
      return true;
    case 214: case 215: case 216: case 217:
      if (oborot)
        if (const TObAnalit* o = findOb(c.BlankOb2, x)) v = obField(code, *o);
      return true;
    case 137: case 138: case 139: case 140:
      // 137 and 138 read the BlankOst0 list, 139 and 140 the BlankOst1 list; the odd code of each
      // pair takes OstR, the even one OstZ.
      if (oborot)
        if (const TOstAnalit* o = findOst(code < 139 ? c.BlankOst0 : c.BlankOst1, x))
          v = (code == 137 || code == 139) ? o->OstR : o->OstZ;
      return true;
    case 218: v = oborot ? c.BlankNklCount : 0; return true;
    case 76: case 77:
      // A vector, not a map, so it is scanned, and the first item with the code wins.
      if (c.BlankDocKind == kBlankAnalitOst && c.BlankOstItems)
        for (const TOstAnalit& o : *static_cast<const TOstAnalitItems*>(c.BlankOstItems))
          if (o.Code == x) {
            v = code == 76 ? o.OstR : o.OstZ;
            break;
          }
      return true;
    case 157: {
      if (!commonStorage().hasDocumentFiles()) return true;
      const TParamRec& p = c.BlankParam;
      v = KlPaidProfitFile(static_cast<int32_t>(x), c.BlankOrg, EncodeDateSafe(p.db, p.mb, fullYear(p.gb)),
                           EncodeDateSafe(p.de, p.me, fullYear(p.ge)));
      return true;
    }
    case 176: v = c.BlankDopCen; return true;
    case 152: v = c.BlankGrNac ? 1 : 0; return true;
    case 151:
      // A level outside 2 to 4 falls back to 1, so y = 5 asks for level 1.
      if (c.BlankGrNac && markup()) v = markup()(static_cast<int>(x), y >= 2 && y <= 4 ? static_cast<int>(y) : 1);
      return true;
    case 87: v = x >= 1 && x <= 3 ? globals().BoxKinds[size_t(x - 1)].Price : 0; return true;
    default: return false;
  }
}

bool BlankAnalitStr(int code, const TBlankArgs& a, QString& s) {
  if (code != 86) return false;
  const int k = whole(a[0].num);
  // Kinds count from 1, so k = 3 reads BoxKinds[2]; other numbers give 40 spaces, not an empty
  // string.
  s = k >= 1 && k <= 3 ? globals().BoxKinds[size_t(k - 1)].Name : QString(40, QLatin1Char(' '));
  return true;
}

}  // namespace blank

}  // namespace lmw
