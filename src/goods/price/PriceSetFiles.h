#pragma once
// Price lists: one file of 206-byte rows per list in the PRICE folder of the
// data folder, every save also copied into PRICE/Arhiv/<name>.prc/ under the
// minute and the operator; the list names; and the operations of the price
// list window that need no window (new and copy names, renames, markups,
// the goods merged by code).
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

#include "model/goods/BzElem.h"
#include "model/goods/BzListRec.h"
#include "store/records/RecordsPrices.h"

namespace lmw::goods {

QString PriceSetDir();     // data folder + "/PRICE"
QString PriceSetArhDir();  // data folder + "/PRICE/Arhiv"
// Creates both folders when missing.
void EnsurePriceSetDirs();
QString PriceSetPath(const QString& name);

// The names of the ".prc" files of the folder (file name minus its last
// four characters), in the folder's listing order.
QStringList ListPriceSetNames();

// The rows of a price-list file under the store's write lock. Raises
// fs::IoError.
std::vector<TPriceRec> LoadPriceSetFile(const QString& path);
// Rewrites the file with the rows under the write lock, then writes the
// archive copy (its errors are swallowed). Raises fs::IoError.
void SavePriceSetFile(const QString& name, const std::vector<TPriceRec>& rows, int operCode,
                      const QDateTime& now = QDateTime::currentDateTime());
QString PriceSetArchivePath(const QString& name, int operCode, const QDateTime& now);

// "Новый прайс-лист", then "Новый прайс-лист 1", 2, ... not among names.
QString NextNewPriceSetName(const QStringList& names);
// name + " копия " (trailing blank kept), then name + " копия 1", ...
QString NextCopyPriceSetName(const QStringList& names, const QString& name);
// A name that stays a file of the folder: not empty, no "\", "/", ":",
// "..", and no control characters.
bool PriceSetNameAllowed(const QString& name);
// Renames the file; false (and nothing changed) when the name is refused,
// the target exists or the file system refuses.
bool RenamePriceSet(const QString& oldName, const QString& newName);

// Price kinds of the goods grid: 0 accounting price, 1..7 additional prices,
// 11 and 12 wholesale prices 1 and 2, 20 purchase price; others as 0.
double PriceSetKindPrice(const TBzElem& e, int kind);
QString PriceSetKindHeading(int kind);

// Discount or markup on every row: the base price (0 Cen1, 1..7 DopCen[i])
// times (percent / 100 + 1) rounded to digits goes into column col (3 Cen1,
// 4..10 DopCen[col - 3]); other columns change nothing.
void PriceSetApplyMarkup(std::vector<TPriceRec>& rows, int col, double percent, int baseIndex, int digits);
// Rounding index of the dialog (0 kopeck, 1 ten kopecks, 2 rouble, 3 ten
// roubles) as the digits of the price rounding.
int PriceSetRoundDigits(int roundIndex);

// Merges goods batches into one item per code in the order first found: a
// batch of a code already held adds its stock to the item's kl and, when it
// has stock, gives the item its prices. Cards are fed in the order read.
class PriceSetGoodsMerge {
 public:
  explicit PriceSetGoodsMerge(int kind) : kind_(kind), items_(&own_) {}
  // Into a list the caller keeps: emptied first, its room kept, and sized
  // for `batches` (the most items the batches can make) before it is filled.
  PriceSetGoodsMerge(int kind, std::vector<TBzElem>& into, size_t batches);
  void add(Baz b, double stock, int recNo);
  std::vector<TBzElem>& items() { return *items_; }

 private:
  int kind_;
  std::vector<TBzElem> own_;
  std::vector<TBzElem>* items_;
  QHash<double, size_t> index_;
};
// File mode: the goods of the store from the last card down to record 1
// (record 0 is the goods base's head record, no card), stock of account sh,
// under the read lock. SQL mode: the data module's rows.
std::vector<TBzElem> LoadPriceSetGoods(int sh, int kind);
// The same into a list the caller gives (emptied first, its room reused);
// left empty when the load raises.
void LoadPriceSetGoods(int sh, int kind, std::vector<TBzElem>& into);

}  // namespace lmw::goods
