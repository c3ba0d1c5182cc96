#pragma once
// A shop's side of the shop-chain exchange: the documents the central office
// sent it and their lines, read from the exchange server.
#include <QString>
#include <functional>
#include <vector>

#include "base/DateTime.h"
#include "model/exchange/RecDocHub.h"

namespace lmw::web {

class ServicePost;

class THubDocIn {
 public:
  using Protocol = std::function<void(const QString&)>;
  THubDocIn(ServicePost& post, Protocol protocol);
  // The documents of [first, last] for the local shop, by date then number.
  bool LoadDocIn(TDateTime first, TDateTime last, std::vector<TRecDocHub>& docs);
  bool LoadDocInItems(TDateTime first, TDateTime last, std::vector<TRecDocItemsHub>& items);
  // The lines of one document; a kind 4 document this shop sent shows its
  // quantities negative.
  static std::vector<TRecDocItemsHub> DocInItems(const TRecDocHub& doc, const std::vector<TRecDocItemsHub>& items);

 private:
  void note(const QString& s) const {
    if (protocol_) protocol_(s);
  }
  ServicePost& post_;
  Protocol protocol_;
};

}  // namespace lmw::web
