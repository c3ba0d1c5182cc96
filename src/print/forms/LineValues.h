#pragma once
// A line's stored figure or text read where it lies in the line's record,
// from the place found once for its name (BlankLineFigurePlace,
// BlankLineTextPlace): a form's loops read the same few fields of every line.
#include <string_view>
#include <vector>

#include "base/Globals.h"
#include "base/records/Real48.h"
#include "base/records/RecordBytes.h"
#include "print/forms/BlankContext.h"
#include "print/forms/BlankInternal.h"
#include "print/forms/BlankLookups.h"

namespace lmw::blank {

// The invoice lines where they are the document's only lines, else none.
[[gnu::always_inline]] inline const std::vector<TNkElem>* onlyInvoiceLines(const TBlankContext& c) {
  return c.BlankTlPrice || c.BlankTlPriceSet ? nullptr : c.BlankTl.get();
}

// The record of line index; a line outside the document ends the run.
[[gnu::always_inline]] inline const unsigned char* lineRecord(const std::vector<TNkElem>& lines, double index) {
  const int i = whole(index);
  if (i < 0 || i >= static_cast<int>(lines.size())) throw LineIndexError();
  return lines[size_t(i)].tl.data();
}

// The figure at p of line index, as lineNum gives it; false where the
// document lists no invoice lines (lineNum is to be asked, which also tells
// a wrong index of each).
[[gnu::always_inline]] inline double lineFigureIn(const TBlankContext& c, const LinePlace& p, const unsigned char* r) {
  const int kd = c.BlankDocKind;
  if (p.kinds && !(kd < 32 && ((p.kinds >> kd) & 1u))) return 0;
  if (p.right && !blankLookups().Right32()) return 0;
  return real48ToDouble(r + p.at);
}
[[gnu::always_inline]] inline bool lineFigureAt(const TBlankContext& c, const LinePlace& p, double index, double& v) {
  const std::vector<TNkElem>* lines = onlyInvoiceLines(c);
  if (!lines) return false;
  v = lineFigureIn(c, p, lineRecord(*lines, index));
  return true;
}

// The text at p of line index in its bytes; false also for an empty one,
// which lineStr gives, and for the name with its attributes when the
// complect switch is on.
// The same in the record r of the line (lineRecord), once the lines and the
// complect switch allow it.
[[gnu::always_inline]] inline bool lineTextIn(const LinePlace& p, const unsigned char* r, std::string_view& out) {
  out = rec::getShortView(r, p.at, p.max);
  return !out.empty() && out.size() <= 255;
}
[[gnu::always_inline]] inline bool lineTextAt(const TBlankContext& c, const LinePlace& p, double index,
                                              std::string_view& out) {
  if (p.complect && globals().OptUseComplect) return false;
  const std::vector<TNkElem>* lines = onlyInvoiceLines(c);
  if (!lines) return false;
  return lineTextIn(p, lineRecord(*lines, index), out);
}

}  // namespace lmw::blank
