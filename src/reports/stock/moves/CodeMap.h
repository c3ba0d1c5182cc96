#pragma once
// A map from goods codes to a small value, for the sheets that look a row up
// by code for every document line: codes are mostly small and dense, so they
// index a plain array, which a line reaches without the hash table's node;
// a negative or very large code goes to a hash table. A slot never set reads
// as the map's empty value. QtCore-free.
#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace lmw::reports {

template <class T>
class CodeMap {
 public:
  explicit CodeMap(T none) : none_(none) {}

  T get(int32_t code) const {
    if (uint32_t(code) < dense_.size()) return dense_[uint32_t(code)];
    if (uint32_t(code) < kDense) return none_;
    auto it = far_.find(code);
    return it == far_.end() ? none_ : it->second;
  }
  // The slot of a code, made empty when missing.
  T& slot(int32_t code) {
    if (uint32_t(code) < kDense) {
      if (uint32_t(code) >= dense_.size()) dense_.resize(std::min<size_t>(kDense, std::max<size_t>(size_t(code) + 1, dense_.size() * 2)), none_);
      return dense_[uint32_t(code)];
    }
    return far_.try_emplace(code, none_).first->second;
  }
  void erase(int32_t code) {
    if (uint32_t(code) < dense_.size())
      dense_[uint32_t(code)] = none_;
    else
      far_.erase(code);
  }
  void clear() {
    dense_.clear();
    far_.clear();
  }

 private:
  // Codes below this index the array (4 MB of pointers at most).
  static constexpr uint32_t kDense = 1u << 19;
  T none_;
  std::vector<T> dense_;
  std::unordered_map<int32_t, T> far_;
};

// The entries of each goods code in the order they were added, a code's
// list found through a CodeMap: the sheets that keep several rows per code
// look them up by code for every document line.
template <class T>
class CodeGroups {
 public:
  // The code's list, made empty when missing.
  std::vector<T>& at(int32_t code) {
    int& i = index_.slot(code);
    if (i < 0) {
      i = int(groups_.size());
      groups_.emplace_back();
    }
    return groups_[size_t(i)];
  }
  // The code's list, nullptr when none; valid until the next at().
  const std::vector<T>* find(int32_t code) const {
    const int i = index_.get(code);
    return i < 0 ? nullptr : &groups_[size_t(i)];
  }
  void clear() {
    index_.clear();
    groups_.clear();
  }

 private:
  CodeMap<int> index_{-1};
  std::vector<std::vector<T>> groups_;
};

}  // namespace lmw::reports
