#pragma once
// The reference rows of a КУБ package, walked in the order a TextKeyMap of
// them walks (keys compare as text without letter case; a second equal key
// is ignored, the first one kept). Nearly every key is a kind, ":" and a
// number or a document code (digits and "-"): keys of one kind then stand,
// for that comparison, in the order of their characters' codes, which a
// fixed-width number made of those characters gives, and the kinds' blocks
// follow one another, each checked against the next. A key of another form,
// or blocks that would mix, turn the list into a TextKeyMap from there on.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include "common/text/TextKeyMap.h"
#include "model/exchange/RecKUB.h"

namespace lmw::sfa {

// A reference row as its line in the table holds it: the eight fields in
// Windows-1251, each followed by "^", without the line's end.
struct KubRefRow {
  std::string_view bytes;
  QString text() const;
  // Field i (0 the object's key .. 7 its representation) as text.
  QString field(int i) const;
};

class KubRefList {
 public:
  // A key and its row; a null key is the row's first field (a key the
  // row holds as it stands, with nothing cut or cleaned).
  using Entry = std::pair<QString, KubRefRow>;

  KubRefList() = default;
  // Moved whole (the batches keep their places); never copied, as the
  // copy would point into this one's batches.
  KubRefList(KubRefList&&) = default;
  KubRefList& operator=(KubRefList&&) = default;
  KubRefList(const KubRefList&) = delete;
  KubRefList& operator=(const KubRefList&) = delete;

  // As if each entry were added in turn to a TextKeyMap that ignores a
  // second equal key.
  void addMany(std::vector<Entry>&& batch);

  // Room for a row of up to n bytes that the list keeps as long as it
  // lives; the row written there is then keep(its length).
  char* rowRoom(size_t n);
  KubRefRow keep(size_t n);
  // The row's line as the table writes it (its fields cleaned, in
  // Windows-1251), kept.
  KubRefRow keep(const TRecKUB& row);

  size_t size() const { return order_.size(); }
  bool empty() const { return order_.empty(); }

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Entry;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Entry;
    const_iterator() = default;
    // The key made from the row where it was not kept apart.
    value_type operator*() const { return {keyText(*entries_[*at_]), entries_[*at_]->second}; }
    const_iterator& operator++() {
      ++at_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator t = *this;
      ++at_;
      return t;
    }
    bool operator==(const const_iterator& o) const { return at_ == o.at_; }

   private:
    friend class KubRefList;
    const_iterator(const Entry* const* entries, const uint32_t* at) : entries_(entries), at_(at) {}
    const Entry* const* entries_ = nullptr;
    const uint32_t* at_ = nullptr;
  };
  const_iterator begin() const { return {entries_.data(), order_.data()}; }
  const_iterator end() const { return {entries_.data(), order_.data() + order_.size()}; }
  // Each row in the keys' order, without its key.
  template <class Fn>
  void eachRow(Fn fn) const {
    for (const uint32_t at : order_) fn(entries_[at]->second);
  }
  // The key of an entry as text.
  static QString keyText(const Entry& e);

 private:
  // The characters after the kind over 34 places, 17 a word: the end 0,
  // "-" 1, the digits 2..11 (base 12: 12^17 < 2^64).
  struct Key {
    uint64_t hi = 0, lo = 0;
    friend bool operator==(const Key&, const Key&) = default;
    friend auto operator<=>(const Key&, const Key&) = default;
  };
  struct Row {
    Key key;
    uint32_t at;  // into entries_
  };
  struct New {
    uint32_t kind;
    Key key;
    uint32_t at;  // into entries_, in the order added
  };
  static void sortByKindAndKey(std::vector<New>& v);
  struct Kind {
    QString prefix;         // up to and including the ":"
    std::string bytes;      // its 1251 form; empty where it has none
    std::vector<Row> rows;  // in key order, one a key
  };
  // False, leaving the kinds as they were, where a key of the batch (from
  // entries_[from] on) is of another form or the blocks would mix.
  bool placeByKinds(size_t from);
  void placeByText(size_t from);
  void orderByKinds();
  QString keyOf(const Row& r) const { return keyText(*entries_[r.at]); }

  // Each batch stays where it was added (its entries are never moved, as a
  // list of many large rows would be at each growth); entries_ points at
  // them in the order added, the duplicates among them left unused.
  std::vector<std::vector<Entry>> batches_;
  std::vector<const Entry*> entries_;
  std::vector<uint32_t> order_;  // the kept ones in key order
  std::vector<Kind> kinds_;      // in key order
  // The rows' bytes: blocks that never move, the last one filled from
  // rowsUsed_ on.
  static constexpr size_t kRowBlock = size_t(1) << 18;
  std::vector<std::unique_ptr<char[]>> rowBlocks_;
  char* rowAt_ = nullptr;
  size_t rowsUsed_ = 0, rowBlockSize_ = 0;
  bool byText_ = false;
  TextKeyMap<uint32_t> byTextMap_;
};

}  // namespace lmw::sfa
