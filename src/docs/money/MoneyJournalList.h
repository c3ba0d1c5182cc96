#pragma once
// The operations of a money journal as its list holds them. A journal of a
// few years holds hundreds of thousands of 739-byte records, most of whose
// bytes are the empty split and blank tails of texts: an item keeps the
// fields the list sorts, filters and sums by, and its record as the 8-byte
// pieces that differ from an empty record, in one buffer shared by the
// items. Reading an item gives back the element with its record to the bit.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/IndexedIterator.h"
#include "model/docs/AccElem.h"
#include "platform/fs/RecordFile.h"
#include "platform/sys/LargeBlocks.h"

namespace lmw::money {

class TAccList {
 public:
  TAccList() = default;
  // Its pieces' block is kept aside for the next list (see WordBlocksMade).
  ~TAccList();
  TAccList(const TAccList& o);
  TAccList(TAccList&&) noexcept = default;
  TAccList& operator=(const TAccList& o);
  TAccList& operator=(TAccList&&) noexcept = default;

  size_t size() const { return order_.size(); }
  bool empty() const { return order_.empty(); }
  // The element built from the item (a value: the list holds no elements).
  TAccElem operator[](size_t i) const;
  TAccountRec Rec(size_t i) const;

  // The fields the journal reads of every item, without building it.
  int32_t N(size_t i) const { return item(i).n; }
  int32_t KodI(size_t i) const { return moves_[order_[i]].kodI; }
  int32_t KodP(size_t i) const { return moves_[order_[i]].kodP; }
  double Sum(size_t i) const { return moves_[order_[i]].sum; }
  TDateTime Dat(size_t i) const { return item(i).dat; }
  int32_t RAccess(size_t i) const { return item(i).rAccess; }
  uint8_t D(size_t i) const { return item(i).d; }
  uint8_t M(size_t i) const { return item(i).m; }
  uint8_t G(size_t i) const { return item(i).g; }
  const QString& NOrg(size_t i) const { return names_[item(i).org]; }

  // Whether records are compared with the processor's 256-bit instructions
  // where it has them (the usual way) or piece by piece, as a processor
  // without them does; both store the same. Gives the way used before.
  static bool SetWideCompare(bool on);

  // Empties the list; its memory stays for the next load.
  void clear();
  // Empties the list and gives its memory back (the window closed).
  void release();
  // The blocks for pieces the lists of this process have made so far. A
  // list let go leaves its block aside (the largest one, until no window
  // wants the memory), and the next list that needs no more takes it: a
  // journal opened again fills the pages its last opening filled instead of
  // fresh ones the kernel must zero first.
  static long long WordBlocksMade();
  // Frees the block kept aside.
  static void DropSpareWords();
  // The memory the list holds now, its items' room included.
  size_t keptBytes() const;
  // Room for n items without moving the buffer.
  void reserve(size_t n);
  void push_back(const TAccElem& e);
  // The loader's form: the organisation name as an index of NameIndex.
  void Append(const TAccountRec& r, int32_t RAccess, uint16_t org, TDateTime dat);
  uint16_t NameIndex(const QString& name);
  // A load in parts, each part storing a run of items of its own at once:
  // room for n more items whose places are fixed before they are stored.
  // Slot size() + k, when stored, has its pieces from SlotWords(size() + k)
  // on, past the k before it at their largest: a part writes only its own
  // memory, and none is touched in the gaps. An item stored so names its
  // organisation by its code (see NamesByCode).
  void OpenSlots(size_t n);
  size_t SlotWords(size_t slot) const { return used_ + (slot + slotsOpen_ - items_.size()) * kSlotWords; }
  // Stores r into slot, its pieces from at on; at moves past them.
  void PutSlot(size_t slot, size_t& at, const TAccountRec& r, int32_t RAccess, uint16_t org, TDateTime dat);
  // The slots stored, as runs of a first slot and a count in the list's
  // order, become its next items; the others are dropped. wordsEnd: past
  // the last run's pieces.
  void CloseSlots(const std::vector<std::pair<size_t, size_t>>& runs, size_t wordsEnd);
  // Names by code for an empty list: item name index k is names[k]; names
  // takes the list's old ones, whose room serves the next load.
  void NamesByCode(std::vector<QString>& names) { names_.swap(names); }
  // Replaces item i whole, or only its record (the access, organisation
  // name and date stay).
  void Set(size_t i, const TAccElem& e);
  void SetRec(size_t i, const TAccountRec& r);
  void SetRAccess(size_t i, int32_t ra) { items_[order_[i]].rAccess = ra; }
  void Erase(size_t i);
  // Puts the items into the order of from: item k becomes what item from[k] was.
  void Reorder(const std::vector<uint32_t>& from);

  using const_iterator = IndexedIterator<TAccList, TAccElem>;
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, order_.size()}; }

 private:
  struct Item {
    uint64_t mask[2];  // the pieces stored, a bit a piece
    size_t at;         // the first stored piece in the buffer
    TDateTime dat;
    int32_t n, rAccess;
    uint16_t org;
    uint8_t d, m, g;
  };
  // Apart from the rest: the balances read these of every item.
  struct Move {
    double sum;
    int32_t kodI, kodP;
  };
  const Item& item(size_t i) const { return items_[order_[i]]; }
  // Stores r's pieces and its read fields into it; the access, organisation
  // name and date stay as they are.
  void encode(const TAccountRec& r, Item& it, Move& mv);
  // r's pieces from out on (room for a record's worst case), the count.
  static size_t encodeInto(const TAccountRec& r, Item& it, Move& mv, uint64_t* out);
  void room(size_t n);
  static constexpr size_t kSlotWords = (TAccountRec::kSize + 7) / 8;  // a record's worst case

  // The items as they were stored, and the list's order of them: sorting
  // moves only the order.
  // Slots opened for a load in parts are not filled before they are stored.
  std::vector<Item, fs::UnsetAllocator<Item>> items_;
  std::vector<Move, fs::UnsetAllocator<Move>> moves_;  // beside items_, index for index
  size_t slotsOpen_ = 0;  // the slots at the end of items_ while a load in parts lasts
  std::vector<uint32_t> order_;
  std::vector<uint32_t> reorder_;  // the next order, kept between sorts
  std::vector<QString> names_;
  // The pieces: allocated, not filled, so memory is touched only as pieces
  // are stored (a list reserves its worst case and pays for what it holds);
  // the worst case of a large journal lies on huge pages.
  sys::LargeBlock words_;
  uint64_t* words() const { return static_cast<uint64_t*>(words_.data()); }
  size_t used_ = 0, cap_ = 0;
};

}  // namespace lmw::money
