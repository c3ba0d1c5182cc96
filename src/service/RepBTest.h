#pragma once
// The check of the current stock against the stock that follows from the
// opening balances and every document, and its text protocol "BTest-".
#include <QString>

#include "base/dates/DateTime.h"
#include "service/stockmoves/StockMoves.h"

namespace lmw {

// Fills m with both stocks of every batch and counts the differing ones:
// every document whatever its date, reserves included. In file mode it runs
// under the store's read lock, released on every way out.
void RunStockCheck(TRepBTestCore& m);
// The same collection under whatever lock the caller holds.
void CollectStock(TRepBTestCore& m);

// Pieces of the fixed-width protocols: text and whole numbers right-aligned
// in a width, reals with a number of decimals.
QString RightIn(const QString& s, int width);
QString RealIn(double v, int width, int dec);
QString IntIn(int64_t v, int width);
// Copies a protocol into the data folder's "DBTest" under the moment's name
// and the suffix given ("t.txt", "r.txt"); errors are ignored.
void CopyToDBTest(const QString& path, const QString& suffix);

// Writes the protocol of a run into the temporary folder as "BTest-" +
// component + ".txt" and a dated copy into the data folder's "DBTest"
// (a failed copy is ignored: the protocol is complete by then). Returns the
// protocol's path; raises when the protocol cannot be written.
QString PrintStockCheck(const TRepBTestCore& m, const QString& component, TDateTime start);

}  // namespace lmw
