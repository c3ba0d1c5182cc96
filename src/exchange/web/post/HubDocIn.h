#pragma once
// A shop's side of the shop-chain exchange: the documents the central office
// sent it and their lines, read from the exchange server.
#include <QString>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"
#include "exchange/web/post/ServicePost.h"
#include "model/exchange/RecDocHub.h"

namespace lmw::web {

class THubDocIn : public HubExchange {
 public:
  using HubExchange::HubExchange;
  // The documents of [first, last] for the local shop, by date then number.
  bool LoadDocIn(TDateTime first, TDateTime last, std::vector<TRecDocHub>& docs);
  bool LoadDocInItems(TDateTime first, TDateTime last, std::vector<TRecDocItemsHub>& items);
  // The lines of one document; a kind 4 document this shop sent shows its
  // quantities negative.
  static std::vector<TRecDocItemsHub> DocInItems(const TRecDocHub& doc, const std::vector<TRecDocItemsHub>& items);
  // The state of every local receipt made from a received document, copied
  // into the matching documents and reported to the server; the data
  // folder only (nothing in SQL mode). A store error raises.
  bool SendDocInStatus(std::vector<TRecDocHub>& docs);
  // Reload, report the local state, reload again.
  void RefreshDocIn(TDateTime first, TDateTime last, std::vector<TRecDocHub>& docs,
                    std::vector<TRecDocItemsHub>& items);
  // Once a shop's receipt of it is posted, a document is not processed again.
  static bool DocInProcessed(const TRecDocHub& doc);
};

}  // namespace lmw::web
