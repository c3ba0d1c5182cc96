#pragma once
// The stock update of the handhelds: for every representative's profile
// that takes part, the stock of its account as the main goods data set
// (NewOst1\price.zz, NewOst2\prc.zz), one data set per additional price
// list, and the two archives the transport picks up (paket.zip,
// doppaket.zip), each made only when the one before it is gone.
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/OrderedWalk.h"
#include "model/goods/BzElem.h"
#include "common/CodeSets.h"
#include "model/goods/BzListRec.h"

namespace lmw::ini {
class IniFile;
}

namespace lmw::reps {

// The stock list of an account, keyed "code=price" (the price before the
// markup, two decimals): rows of one code and one price are one item; the
// text order of the keys is the order of the data set (10000 before 9000).
// The items lie in one vector in the order they were read, walked through
// a sorted order: a list kept by its run object reuses its room, where a
// tree made a node and a key text per item and freed them all.
class OstList {
 public:
  using iterator = OrderedWalk<OstList, TBzElem>;
  using const_iterator = OrderedWalk<const OstList, const TBzElem>;

  size_t size() const { return order_.size(); }
  bool empty() const { return order_.empty(); }
  iterator begin() { return {this, 0}; }
  iterator end() { return {this, order_.size()}; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, order_.size()}; }
  // The item of a key; null when there is none.
  const TBzElem* find(const QString& key) const;
  // An item put in at its key's place; a key already in keeps its item.
  void emplace(const QString& key, TBzElem e);
  void clear();

  // Where an item's key lies in the key bytes.
  struct Key {
    qsizetype at;
    int len;
    int code;  // the length of the key's code part
  };

 private:
  friend class TAutoOst;
  template <class, class>
  friend class lmw::OrderedWalk;
  TBzElem& walkAt(size_t i) { return items_[order_[i]]; }
  const TBzElem& walkAt(size_t i) const { return items_[order_[i]]; }
  std::string_view key(uint32_t item) const {
    const Key& k = keys_[item];
    return {keyBytes_.constData() + k.at, size_t(k.len)};
  }
  // The place in the order where a key is or would go.
  size_t place(std::string_view key) const;

  std::vector<TBzElem> items_;
  std::vector<Key> keys_;     // each item's key in keyBytes_
  QByteArray keyBytes_;       // the keys' ASCII texts one after another
  std::vector<uint32_t> order_;  // the items of distinct keys, in key order
};

QString OstKey(double code, double price);

class TAutoOst {
 public:
  // Reads "replace_viro.ini" of the COMMON folder once (it need not exist).
  TAutoOst();
  ~TAutoOst();

  // The run log's lines (the window's memo).
  std::function<void(const QString&)> Log;

  // One run over the profiles 1 to 200. False when an archive could not be
  // made (the other profiles still run).
  bool RunAll();
  // The stock list of account Sh: the account's non-zero stock, the groups
  // of a non-empty set only, merged by key, substitutes set. The list is
  // the run object's own, made again by the next call.
  OstList& BuildOstList(int32_t sh, const Set200& groups);
  void RunPrice(const QString& SelDir1, const QString& SelDir2, const OstList& OstL, int32_t SelSh) const;
  void RunDopPrice(const QString& SelDir, int32_t SelSh, const OstList& OstL, const QString& PriceName,
                   const QString& PriceFileName) const;
  // The substitute's code of a goods code ([Viro]), trimmed; empty when none.
  QString Substitute(double code) const;

 private:
  void log(const QString& s) const {
    if (Log) Log(s);
  }
  std::unique_ptr<ini::IniFile> ReplaceViro;
  // [Viro] by its keys in small letters, read at the first list.
  std::unordered_map<std::string, QString> subs_;
  bool subsRead_ = false;
  OstList list_;
  // The run's working room, kept from run to run.
  std::vector<double> kols_;
  std::vector<uint32_t> sorted_;
  std::vector<std::string_view> inStock_;
};

}  // namespace lmw::reps
