#pragma once
// The list of the program's operators and access templates, loaded by the
// main window at start and alive until the end; every window reaches it
// through operList().
#include <QString>
#include <cstdint>
#include <vector>

#include "model/ListElems.h"

namespace lmw {

class TOperList {
 public:
  void Clear() { items_.clear(); }
  void Add(const TOperElem& e) { items_.push_back(e); }
  int Count() const { return static_cast<int>(items_.size()); }
  const TOperElem& Items(int i) const { return items_[static_cast<size_t>(i)]; }
  // The name of the operator whose code, sign ignored, is Code; "?" when none.
  QString StOperName(uint8_t Code) const;

 private:
  std::vector<TOperElem> items_;
};

TOperList& operList();

}  // namespace lmw
