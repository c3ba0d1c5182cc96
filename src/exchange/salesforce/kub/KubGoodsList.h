#pragma once
// A goods list of a КУБ package: one card a goods code, walked in the order
// of the codes' decimal texts ("10000" before "2000"), as a list keyed by
// those texts walks; a code already there keeps its card, which is copied
// in once. The cards lie in
// blocks that never move (a card found stays where it is until clear()),
// and the blocks stay for the next package.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "base/OrderedWalk.h"
#include "exchange/salesforce/kub/KubCodeSet.h"
#include "store/records/RecordsGoods.h"

namespace lmw::sfa {

class KubGoodsList {
  struct Slot {
    uint64_t key;  // the code's place in text order
    uint32_t at;   // the card's place in the blocks
    int32_t code;
  };

 public:
  KubGoodsList() = default;
  KubGoodsList(const KubGoodsList&) = delete;
  KubGoodsList& operator=(const KubGoodsList&) = delete;

  // The card of a code for place(), copied in unless the list holds the
  // code or it was added since the last place() (that card stays); the
  // copy, or nullptr.
  const Baz* add(int32_t code, const Baz& card);
  // Puts the cards added since the last place() into the list.
  void place();
  // Empties the list; its room stays.
  void clear();

  size_t size() const { return slots_.size(); }
  bool empty() const { return slots_.empty(); }
  // The card of the code, nullptr when the list has none.
  const Baz* find(int32_t code) const;
  bool contains(int32_t code) const { return find(code) != nullptr; }

  using const_iterator = OrderedWalk<const KubGoodsList, const Baz>;
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, slots_.size()}; }

  // Each card as fn(card), in the order they lie (the order added; those
  // added since the last place() too): a walk through memory in its order,
  // for work the text order does not matter to.
  template <class Fn>
  void eachAsStored(Fn fn) const {
    for (uint32_t at = 0; at < used_; ++at) fn(cardAt(at));
  }

  // The order of a code's decimal text as a number: the digits scaled to
  // ten places, then their count (a text before the longer ones it
  // begins); a "-" first puts a code before every code without one.
  static uint64_t textOrder(int32_t code);

 private:
  static constexpr uint32_t kBlockShift = 10, kBlock = 1u << kBlockShift;
  std::byte* placeOf(uint32_t at) const {
    return blocks_[at >> kBlockShift].get() + size_t(at & (kBlock - 1)) * sizeof(Baz);
  }
  const Baz& cardAt(uint32_t at) const { return *std::launder(reinterpret_cast<const Baz*>(placeOf(at))); }
  // The i-th card in key order, for the walk.
  const Baz& walkAt(size_t i) const { return cardAt(slots_[i].at); }
  template <class, class>
  friend class lmw::OrderedWalk;

  // Room for kBlock cards each, left unset until a card is copied in (a
  // card made there would first be zeroed).
  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  uint32_t used_ = 0;        // cards in the blocks
  std::vector<Slot> slots_;  // in key order, one a key
  std::vector<Slot> added_;  // since the last place(), in the order added
  KubCodeSet addedCodes_;    // theirs
  std::vector<Slot> merged_;
};

}  // namespace lmw::sfa
