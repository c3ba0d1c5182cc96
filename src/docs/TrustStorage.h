#pragma once

// Where the powers of attorney keep their list of trusted persons: the data
// folder's text file or the database.

#include <vector>

namespace lmw {

class TRecDL;

class TrustStorage {
 public:
  virtual ~TrustStorage() = default;
  // The trusted persons in the order stored (the store makes an empty list
  // file where there is none); raises on a file error.
  virtual std::vector<TRecDL> LoadDL() = 0;
  virtual void SaveDL(const std::vector<TRecDL>& persons) = 0;
};

// The storage of the configured mode.
TrustStorage& trustStorage();

}  // namespace lmw
