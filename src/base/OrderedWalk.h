#pragma once
// A forward walk of a list whose items lie in the order they were added and
// are walked through an order of their own (a sorted index): the list gives
// its i-th item in that order through walkAt(i), and befriends the walk.
#include <cstddef>
#include <iterator>
#include <type_traits>

namespace lmw {

template <class List, class V>
class OrderedWalk {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = std::remove_const_t<V>;
  using difference_type = std::ptrdiff_t;
  using pointer = V*;
  using reference = V&;
  OrderedWalk() = default;
  OrderedWalk(List* l, size_t i) : l_(l), i_(i) {}
  V& operator*() const { return l_->walkAt(i_); }
  V* operator->() const { return &**this; }
  OrderedWalk& operator++() {
    ++i_;
    return *this;
  }
  OrderedWalk operator++(int) {
    OrderedWalk t = *this;
    ++i_;
    return t;
  }
  bool operator==(const OrderedWalk& o) const { return i_ == o.i_; }

 private:
  List* l_ = nullptr;
  size_t i_ = 0;
};

}  // namespace lmw
