#pragma once
// The glass calculation: pieces of a kind, a count and two sizes in metres;
// their total area, the total by kind, and the calculation string kept in
// an invoice line's note: "(" count ")" length "*" width ";" per piece,
// sizes in whole millimetres, at most 255 characters.
#include <QString>
#include <vector>

#include "model/journals/ListElems.h"

namespace lmw {

struct GlassTotals {
  double ResultIt = 0;  // square metres, kept as the 6-byte real is
  QString ResultSt;
  std::vector<TGlassSumElem> ByKind;  // by kind ascending
  // Beyond 250 characters the invoice keeps only a part: the caller warns.
  bool TooLong() const { return ResultSt.size() > 250; }
};

GlassTotals GlassCalc(const std::vector<TGlassElem>& lines);
// The pieces of a calculation string, kind 0, numbered from 0; a segment
// that does not convert is skipped, text after the last ";" ignored.
std::vector<TGlassElem> GlassLines(const QString& st);

}  // namespace lmw
