#pragma once
// The quick goods search of the document editors: the goods of a goods list
// whose bar code, name or codes contain a text, as the search window lists
// them, and what choosing one does.
#include <QString>
#include <vector>

namespace lmw {

class TStGCollect;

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

}  // namespace lmw
