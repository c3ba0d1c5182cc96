#pragma once
// The shared list of price tags to print (lcen.tmp of the common folder) as
// the goods list windows fill it, and the goods list written for the
// accounting program.
#include <QString>
#include <vector>

#include "model/goods/BzElem.h"
#include "store/records/RecordsPrices.h"

namespace lmw::goods {

// The tag of a goods card; label = the label variant (Gr the size code,
// MaxSale 1, Prim the barcode).
TListCen BuildListCen(const Baz& b, bool label = false);

// Appends under the write lock, creating the file when it cannot be opened.
void AppendListCen(const std::vector<TListCen>& tags);
// The tags of every listed goods of group s with a code above 300.
std::vector<TListCen> GroupListCen(const std::vector<const TBzElem*>& items, int group);
// Rewrites lcen.tmp empty under the write lock.
void EraseListCen();

// "code@@@name@@@unit" lines (CR LF, Windows-1251), one a code, codes above
// 200 with a name, "шт." for no unit. Raises fs::IoError.
void ExportGoods1C(const std::vector<const TBzElem*>& items, const QString& path);

}  // namespace lmw::goods
