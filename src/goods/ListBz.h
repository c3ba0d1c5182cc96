#pragma once
// Picking one goods item of the catalogue: the list of one item per goods
// code, its display text, order and typed search, its completion from the
// opening stock and the documents, and the choice that outlives the window.
#include <QString>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include "model/goods/BzElem.h"

namespace lmw {
class TStGCollect;
}

namespace lmw::goods {

// The last choice of any goods choice window, kept for the whole run.
struct GoodsChoiceState {
  Baz ChosenBaz;
  double ChosenCode = 0;
};
GoodsChoiceState& goodsChoice();
// What a new window starts from: code 0, name one blank, one unit a package.
void ResetChosenBaz();

// The row text: code "%5.5d " (UseCode), barcode (SCode), manufacturer code
// (CodePr), then the name with trailing blanks and underscores off.
QString ListBzText(const TBzElem& e);
// Never 0: equal texts are all kept.
int ListBzCompare(const TBzElem& a, const TBzElem& b);
// The characters a typed search takes: blank ( ) , - . / " Latin letters,
// Cyrillic А..я (without Ё, ё) and digits.
bool IsListBzSearchChar(QChar c);
// The first of `texts` that begins with `candidate` (both compared upper-
// cased); -1 when none.
int FindListBzText(const std::vector<QString>& texts, const QString& candidate);

// A set of goods codes (compared as numbers).
struct GoodsCodeHash {
  size_t operator()(double code) const noexcept;
};
using ListBzCodes = std::unordered_set<double, GoodsCodeHash>;

// Progress of a load: position of max within stage of stages.
using ListBzProgress = std::function<void(qint64 pos, qint64 max, int stage, int stages)>;
using ListBzItems = std::vector<std::unique_ptr<TBzElem>>;

// The store's goods file under the read lock: codes above 1000, the first
// record of a code wins, the record number as the item's number.
ListBzItems LoadListBzFile(const ListBzProgress& progress = {});
// Orders the items as ListBzCompare does (equal texts keep their order).
void SortListBz(ListBzItems& items);

// Re-sorts a grid of goods items in place (after the code order flipped).
void ResortListBz(TStGCollect& grid);

// The SQL list: one item per code, the newest batch.
ListBzItems LoadListBzSql();
// Whether the list is read from the database (SQL mode and its report switch).
bool ListBzReadsSql();
// The list where it is read from, ordered, appended to the grid: the
// database's (percent(25) as its query starts) or the files' (progress by
// record), whose items are made in one block the grid keeps for its next
// fill.
void FillListBz(TStGCollect& grid, const ListBzProgress& progress = {},
                const std::function<void(int)>& percent = {});

// The completion: the opening-stock catalogue, then (in file mode) the lines
// of posted and complete receipts and sales invoices, each code not in
// `have` once.
// Runs under the read lock; input/output errors raise after the lock is
// released.
ListBzItems LoadListBzFull(ListBzCodes& have, const ListBzProgress& progress = {});

}  // namespace lmw::goods
