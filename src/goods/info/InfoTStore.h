#pragma once
// The goods catalogue's maintenance from the goods list windows: a goods card
// appended with its zero stock block, a card rewritten in place, and the cards
// marked for deletion dropped by rebuilding the goods and stock files.
//
// The rebuild writes baza.new and b_kcc.new beside the store, then moves the
// store's files to the temporary folder's baza.old and b_kcc.old and the new
// files into place. A move that fails after the first puts back every file
// already moved before the error is raised, so the store is never left with
// one old and one new file, or without a goods file.
#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

#include "model/goods/BzElem.h"
#include "store/records/RecordsGoods.h"

namespace lmw::goods {

// A stock record counts as used when a quantity differs from zero by more
// than 0.000001 or a container count is not zero (the price is not looked at).
bool KccUsed(const Kcc& k);

// The card is the same goods as another (the common comparison of cards).
bool SameGoods(const Baz& a, const Baz& b);

// The fields of that comparison as bytes: equal keys are the same goods
// (for refusing a second copy of one goods in a list in one pass).
QByteArray GoodsIdentityKey(const Baz& b);
// The same key written into a buffer of kGoodsIdentityKeySize bytes, for the
// keys of a whole list kept in one allocation.
inline constexpr int kGoodsIdentityKeySize = 113;
void PutGoodsIdentityKey(const Baz& b, char* out);

// Appends a card: in file mode under the write lock with KSMax + 1 zero stock
// records at the end of the stock file (its uk set to them); in SQL mode a
// new goods row.
void AppendGoodsRecord(Baz rec);
// Overwrites the first stored card that is the same goods as rec and has its
// uk (file mode); in SQL mode the rows of the same goods take every column.
// False when no card matched.
bool RewriteGoodsRecord(const Baz& rec);

// The price-list (matrix) flag of the goods: in file mode written under the
// write lock into the first card that is the same goods; in SQL mode not
// stored (message 300) and false is answered, so the caller keeps the flag.
bool StorePriceListFlag(const Baz& goods, bool flag);

// What a deletion did, for the caller's message.
struct DeleteResult {
  int marked = 0;     // list items marked for deletion
  bool done = false;  // the marks were applied (the operator said yes)
};

// Asks "Продолжить удаление позиций из списка товаров ?" when any item is
// marked; then marks the matching cards with h = -1 and rebuilds the files
// (file mode), or deletes the rows by ID (SQL mode), and says the positions
// were deleted. A failure raises after the store is put back; nothing is
// said then.
DeleteResult DeleteMarkedGoods(const std::vector<const TBzElem*>& items);

// The rebuild alone (the caller holds the write lock; the marked cards of
// DeleteMarkedGoods take h = -1 in the rebuilt file only): a card survives when
// it has stock, is record 0 or its h is 0 or more. Returns the number of
// cards dropped.
int PackGoodsFiles();

// Tests: called before each move of the rebuild with its number 1..4; a
// throw stands for a failed move.
void SetPackMoveHook(std::function<void(int move)> hook);

}  // namespace lmw::goods
