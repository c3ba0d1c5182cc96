#pragma once
// The order watchers beyond 9x7, each the watcher core with its own reader
// of one order file (and, where it differs, its own folder pass).
#include <memory>

#include "exchange/orders/OrderWatch.h"

namespace lmw::orders {

// The watcher core of a window number: the member's own, or the 9x7
// workbook reader's.
std::unique_ptr<OrderWatch> MakeOrderWatch(int number, bool viewOnly);

// Дубравник (97): one XML order a file, its lines split into sections 0–3
// by the goods group of their bar code, one invoice a section.
class DubravWatch : public OrderWatch {
 public:
  using OrderWatch::OrderWatch;
  void ReadOrderFile(const QString& path, const QString& uidPrefix) override;
  int BarCodeSekCode(const QString& barCode) const;
};

// ХопТорг (96): "Doc" orders, the chain's goods codes through the goods map,
// sections 0–3 by the goods group of the goods code.
class BeerWatch : public OrderWatch {
 public:
  using OrderWatch::OrderWatch;
  void ProcessFolder(const QString& folder) override;
  void ReadOrderFile(const QString& path, const QString& uidPrefix) override;
  int GoodsSekCode(const QString& code) const;
};

// Didozeri (94): "Order-Header" orders, one invoice an order; the delivery
// point's GLN gives the buyer and maybe the account.
class BasketWatch : public OrderWatch {
 public:
  using OrderWatch::OrderWatch;
  void ProcessFolder(const QString& folder) override;
  void ReadOrderFile(const QString& path, const QString& uidPrefix) override;
};

// 9x7 in XML (98): one order a file, one invoice, goods by the buyer's article.
class Xml9x7Watch : public OrderWatch {
 public:
  using OrderWatch::OrderWatch;
  void ProcessFolder(const QString& folder) override;
  void ReadOrderFile(const QString& path, const QString& uidPrefix) override;
};

// The account and the buyer of a Didozeri client-map value: "account-client"
// or "client"; the account -1 when the value gives none.
struct AccountClient {
  int Account = -1;
  int32_t Client = 0;
};
AccountClient BasketClient(const QString& value, int32_t defaultClient);

}  // namespace lmw::orders
