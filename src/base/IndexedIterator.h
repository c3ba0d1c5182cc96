#pragma once
// An iterator over a list that makes each item when asked for it
// (list[i] returns a value, not a reference): the rows of a list kept in
// one block, read as records. Random access as far as such an item allows.
#include <compare>
#include <cstddef>
#include <iterator>

namespace lmw {

template <class List, class Value>
class IndexedIterator {
 public:
  using iterator_category = std::random_access_iterator_tag;
  using value_type = Value;
  using difference_type = std::ptrdiff_t;
  using pointer = void;
  using reference = Value;
  struct Arrow {
    Value v;
    const Value* operator->() const { return &v; }
  };
  IndexedIterator() = default;
  IndexedIterator(const List* list, size_t i) : list_(list), i_(i) {}
  Value operator*() const { return (*list_)[i_]; }
  Arrow operator->() const { return {(*list_)[i_]}; }
  IndexedIterator& operator++() { return ++i_, *this; }
  IndexedIterator operator++(int) {
    IndexedIterator was = *this;
    ++i_;
    return was;
  }
  IndexedIterator& operator--() { return --i_, *this; }
  IndexedIterator operator--(int) {
    IndexedIterator was = *this;
    --i_;
    return was;
  }
  IndexedIterator& operator+=(difference_type d) { return i_ += size_t(d), *this; }
  IndexedIterator& operator-=(difference_type d) { return i_ -= size_t(d), *this; }
  IndexedIterator operator+(difference_type d) const { return {list_, i_ + size_t(d)}; }
  friend IndexedIterator operator+(difference_type d, const IndexedIterator& it) { return it + d; }
  IndexedIterator operator-(difference_type d) const { return {list_, i_ - size_t(d)}; }
  difference_type operator-(const IndexedIterator& o) const { return difference_type(i_) - difference_type(o.i_); }
  Value operator[](difference_type d) const { return (*list_)[i_ + size_t(d)]; }
  bool operator==(const IndexedIterator& o) const { return i_ == o.i_; }
  auto operator<=>(const IndexedIterator& o) const { return i_ <=> o.i_; }

 private:
  const List* list_ = nullptr;
  size_t i_ = 0;
};

}  // namespace lmw
