#pragma once
// What the shop-chain exchange keeps differently by storage mode: a shop
// works on the data folder, the central office on the database (and keeps
// there its copy of the shops' state of each transfer). webStorage() gives
// the side chosen at start-up.
#include <vector>

#include "base/DateTime.h"
#include "base/StoreSide.h"
#include "model/exchange/RecDocHub.h"
#include "store/RecordsDocs.h"

namespace lmw::web {

// A transfer as the central office lists it for the shops.
struct TDocOutRow {
  Vdok_1 rec;
  double itKol = 0, sumCzg = 0, sumCen = 0;
  THubSide state;
};

class WebStorage {
 public:
  virtual ~WebStorage() = default;
  virtual StoreSide side() const = 0;
  // The shops' state of one transfer stored by its number (update or
  // insert); false where the mode keeps no such copy or the write failed.
  virtual bool SaveDocOutStatus(const TRecDocHub& rec) = 0;
  // The posted, completely saved, numbered transfers dated in [first, last)
  // with their header totals and the stored shops' state (-1 numbers where
  // none is stored); empty where the mode sends no transfers.
  virtual std::vector<TDocOutRow> DocsOut(TDateTime first, TDateTime last) = 0;
  // One transfer's header and lines; false when it is not found.
  virtual bool Transfer(int32_t n, Vdok_1& header, std::vector<Prihod_2>& lines) = 0;
};

template <StoreSide S>
class WebStorageSide final : public WebStorage {
 public:
  StoreSide side() const override { return S; }
  bool SaveDocOutStatus(const TRecDocHub& rec) override;
  std::vector<TDocOutRow> DocsOut(TDateTime first, TDateTime last) override;
  bool Transfer(int32_t n, Vdok_1& header, std::vector<Prihod_2>& lines) override;
};

WebStorage& webStorage();

}  // namespace lmw::web
