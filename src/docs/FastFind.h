#pragma once
// The quick goods search of the document editors: the goods of a goods list
// whose bar code, name, maker's codes or goods code contain a text, as the search window lists
// them, and what choosing one does.
#include <QString>
#include <functional>
#include <vector>

namespace lmw {

class TStGCollect;
class TBzElem;

struct TFastFindEntry {
  QString text;
  int index = -1;  // the batch in the goods list
};

// The modes of the search window.
inline constexpr int kFastFindSelect = 1;  // select into the goods list
inline constexpr int kFastFindAdd = 2;     // add a line
inline constexpr int kFastFindGoTo = 3;    // go to the goods

// The entries for `text` (more than 2 characters, else none), in the order
// of their texts.
std::vector<TFastFindEntry> FastFindEntries(const TStGCollect& baza, const QString& text, int mode);

// Mode 3: the goods list's cursor moves to the batch.
void FastFindGoTo(TStGCollect& baza, int index);

// Mode 1: the batch gets quantity Kol (0 clears it) and, when it had none,
// the price of column CodeC (a non-zero opt2 replacing it). PromoPercent,
// when given, lowers that price by the batch's promotion percent, rounded to
// tens (hundreds from 2000); its errors are ignored.
void FastFindSelect(TStGCollect& baza, int index, double kol, int codeC,
                    const std::function<double(const TBzElem&)>& promoPercent = nullptr);
// Mode 2: the first line of the goods gets Kol more (less for a return), or
// a new line is made at the sale price less Sale percent. The line's index.
int FastFindAdd(const TStGCollect& baza, TStGCollect& body, int index, double kol, bool ret, double sale);
// The quantity field: a number, else 1.
double FastFindKol(const QString& text);

}  // namespace lmw
