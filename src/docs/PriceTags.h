#pragma once
// The price tag of a document line, as the documents put it in the tag
// list: the goods data, markups and second prices every document writes
// alike, at the price the document gives.
namespace lmw {

struct Prihod_2;
struct TListCen;

// The tag of line t at price cen (the maximum sale from the second markup,
// the goods group, the note: name6 under the "Kolvet" configuration, else
// name2); the caller sets the tax and the second wholesale price, and what
// its own tags take otherwise.
TListCen DocLineTag(const Prihod_2& t, double cen);

}  // namespace lmw
