#pragma once
// The stock cache of the distribution window: the quantities of every goods
// card by account, read again only when the stock file was written since
// (its modification time changed), so a card's per-code sum walks memory.
#include <QDateTime>
#include <QStringList>
#include <array>
#include <vector>

#include "goods/info/InfoTCard.h"
#include "model/goods/BzElem.h"

namespace lmw::goods {

// The quantities of one goods card: m01 the quantity, m02 the second
// quantity, per account 0..100 (above KSMax 0).
struct TRecKol {
  double NN = 0;
  std::array<double, 101> m01{}, m02{};
};

class InfoTDBuf {
 public:
  // Refills the cache when the stock file's modification time differs from
  // the one of the last fill. True when it was refilled.
  bool LoadBuf();
  void ClearBuf() { buf_.clear(); }
  const std::vector<TRecKol>& Buf() const { return buf_; }
  const QDateTime& FileDat() const { return fileDat_; }

 private:
  std::vector<TRecKol> buf_;
  QDateTime fileDat_;
};

// The card of variant 1: the description and the code's stock summed over
// its batches per account (from the cache in file mode; in SQL mode from the
// data module's quantities of every listed row of the code). FlagInfo is set
// when a positive stock is below the minimal stock.
QStringList InfoTDCard(TBzElem& e, InfoTDBuf& buf, const std::vector<const TBzElem*>& list, const InfoTCardOptions& o);

// "Убрать дубликаты строк": of the items of one code only the one with the
// latest arrival date stays (among equal dates the last in list order).
// Answers the indexes to remove, in ascending order.
std::vector<int> InfoTDDuplicates(const std::vector<const TBzElem*>& items);

}  // namespace lmw::goods
