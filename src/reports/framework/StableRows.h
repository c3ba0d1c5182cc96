#pragma once
// The rows a report makes while its passes add lines, in blocks where each
// keeps its place (indexes and lists hold row numbers or addresses) and
// whose memory the object's next run takes again: an allocation for each
// of a hundred thousand large rows cost more than adding a line to it.
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace lmw::reports {

template <class T, size_t kBlock = 2048>
class StableRows {
 public:
  StableRows() = default;
  StableRows(const StableRows&) = delete;
  StableRows& operator=(const StableRows&) = delete;
  ~StableRows() { clear(); }

  template <class... A>
  T& emplace_back(A&&... a) {
    if (n_ == blocks_.size() * kBlock) blocks_.push_back(std::make_unique_for_overwrite<Slot[]>(kBlock));
    T* r = new (at(n_)) T(std::forward<A>(a)...);
    ++n_;
    return *r;
  }
  T& operator[](size_t i) { return *std::launder(reinterpret_cast<T*>(at(i))); }
  const T& operator[](size_t i) const { return const_cast<StableRows&>(*this)[i]; }
  size_t size() const { return n_; }
  // The rows are gone; their blocks stay.
  void clear() {
    for (size_t i = 0; i < n_; ++i) (*this)[i].~T();
    n_ = 0;
  }
  // The rows are gone, each ended by the caller already (a row moved out
  // is ended while it is still in the cache); their blocks stay.
  void dropEnded() { n_ = 0; }

 private:
  struct alignas(T) Slot {
    unsigned char bytes[sizeof(T)];
  };
  void* at(size_t i) { return blocks_[i / kBlock][i % kBlock].bytes; }
  std::vector<std::unique_ptr<Slot[]>> blocks_;
  size_t n_ = 0;
};

}  // namespace lmw::reports
