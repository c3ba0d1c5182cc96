#pragma once
// The central office's side of the shop-chain exchange: which transfers
// concern the shops and of which kind, sending a transfer with its lines to
// the exchange server, and the shops' state of each transfer copied back.
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"
#include "exchange/web/post/ServicePost.h"
#include "model/exchange/RecDocHub.h"
#include "store/records/RecordsDocs.h"

namespace lmw::web {

// A shop: its code and the server are set and it is not the central office.
bool ShopMode();
// The shop an accounting account stands for: its card's okkod01, trimmed.
QString AccountShopCode(int32_t h);
// The kind of a transfer between two accounts (0: it concerns no shop);
// the local code is compared as stored.
int32_t DocOutKind(int32_t hi, int32_t hp, const QString& icode, const QString& pcode, const QString& shopCode);
QString DocOutKindText(int32_t kind);

class THubDocOut : public HubExchange {
 public:
  using HubExchange::HubExchange;

  // The shops' state of [first, last] from the server into the local copy.
  bool LoadDocOutStatus(TDateTime first, TDateTime last);
  // The transfers of [first, last) for the shops, by date then number;
  // account -1 takes every account.
  std::vector<TRecDocVnk> DocsOut(TDateTime first, TDateTime last, int32_t account);
  // The status load, then the list.
  std::vector<TRecDocVnk> RefreshDocOut(TDateTime first, TDateTime last, int32_t account);
  bool SendDocToServer(const Vdok_1& header, const std::vector<Prihod_2>& lines, int32_t docType);
  // Refused once a shop has posted a receipt of it; asked again when the
  // server holds it unprocessed. False when nothing was sent.
  bool SendSelDocOut(const TRecDocVnk& doc);
};

}  // namespace lmw::web
