#pragma once
// What the shop-chain exchange keeps differently by storage mode: a shop
// works on the data folder, the central office on the database (and keeps
// there its copy of the shops' state of each transfer). webStorage() gives
// the side chosen at start-up.
#include "base/StoreSide.h"

namespace lmw {
class TRecDocHub;
}

namespace lmw::web {

class WebStorage {
 public:
  virtual ~WebStorage() = default;
  virtual StoreSide side() const = 0;
  // The shops' state of one transfer stored by its number (update or
  // insert); false where the mode keeps no such copy or the write failed.
  virtual bool SaveDocOutStatus(const TRecDocHub& rec) = 0;
};

template <StoreSide S>
class WebStorageSide final : public WebStorage {
 public:
  StoreSide side() const override { return S; }
  bool SaveDocOutStatus(const TRecDocHub& rec) override;
};

WebStorage& webStorage();

}  // namespace lmw::web
