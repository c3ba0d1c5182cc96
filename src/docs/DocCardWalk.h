#pragma once
// The pieces of a file-mode posting that walk the goods cards against a
// document's lines: the lines by goods code (so one pass over the cards
// meets each line's cards without comparing every card with every line),
// the walk over the cards in blocks, and the head of a line's entry in the
// error list of the checks.
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "base/Identity.h"
#include "common/StGCollect.h"
#include "model/docs/NkElem.h"
#include "store/RecordsGoods.h"
#include "store/TypedFile.h"

namespace lmw {

// The goods code as a key: codes are whole numbers held as reals.
inline int64_t GoodsCodeKey(double nn) { return static_cast<int64_t>(std::llround(nn * 100)); }

class DocLineIndex {
 public:
  explicit DocLineIndex(TStGCollect& body) {
    for (int i = 0; i < body.Count(); ++i) {
      TNkElem* l = body.As<TNkElem>(i);
      map_[GoodsCodeKey(l->tl.nn())].push_back({l, l->Identity()});
    }
  }
  struct Entry {
    TNkElem* line;
    GoodsIdentity id;
  };
  const std::vector<Entry>* of(double model) const {
    auto it = map_.find(GoodsCodeKey(model));
    return it == map_.end() ? nullptr : &it->second;
  }

 private:
  std::unordered_map<int64_t, std::vector<Entry>> map_;
};

// Every goods card once, in blocks, with its record number.
template <class F>
void ForEachGoodsCard(TypedFile<Baz>& baza, F f) {
  const qint64 count = baza.count();
  constexpr qint64 kBlock = 2048;
  for (qint64 first = 0; first < count; first += kBlock) {
    const std::vector<Baz> block = baza.readMany(first, std::min(kBlock, count - first));
    for (size_t j = 0; j < block.size(); ++j) f(first + static_cast<qint64>(j), block[j]);
  }
}

// "------------  строка N " and the code, group and name of the line.
inline void ErrorEntryHead(QStringList& out, int row, const Prihod_2& t) {
  out << QStringLiteral("------------  строка ") + QString::number(row + 1) + QLatin1Char(' ');
  out << QStringLiteral("%1 (%2)").arg(static_cast<qint64>(std::llround(t.nn())), 6, 10, QLatin1Char('0')).arg(t.s()) +
             QLatin1Char(' ') + t.name();
}

// Appends card b (with empty stock on every account) unless a card with
// the same goods data is there: searched among the candidates (record
// numbers of the cards of its goods code) when given, else over the whole
// file from its end. The new card's record number, or -1 when one was there.
qint64 AppendCardUnlessPresent(Baz b, const std::vector<qint64>* candidates);

// The lines whose card counters c1..c5 are not all 2 (one batch of each
// side, each passing), with what went wrong.
QStringList CardCheckReport(TStGCollect& body);

// The lines of goods in containers whose container counts are missing or
// too few for the quantity.
QStringList ContainerWarnings(TStGCollect& body);

}  // namespace lmw
