#pragma once
// The order watchers beyond 9x7, each the watcher core with its own reader
// of one order file (and, where it differs, its own folder pass).
#include <cstdint>
#include <functional>
#include <memory>

#include "exchange/orders/OrderWatch.h"

namespace lmw::orders {

// The watcher core of a window number: the member's own, or the 9x7
// workbook reader's.
std::unique_ptr<OrderWatch> MakeOrderWatch(int number, bool viewOnly);

// Дубравник (97): one XML order a file, its lines split into sections 0–3
// by the goods group of their bar code, one invoice a section.
struct XmlLinesOrder;
class DubravWatch : public OrderWatch {
 public:
  using OrderWatch::OrderWatch;
  ~DubravWatch() override;
  void ReadOrderFile(const QString& path, const QString& uidPrefix) override;
  int BarCodeSekCode(const QString& barCode) const;

 private:
  std::unique_ptr<XmlLinesOrder> order_;  // kept from file to file, its room reused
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

// Петролан (93): one workbook names a shop; one invoice a delivery point.
class PetrolanWatch : public OrderWatch {
 public:
  using OrderWatch::OrderWatch;
  void ProcessFolder(const QString& folder) override;
  void ReadOrderFile(const QString& path, const QString& uidPrefix) override;
  // The lines the workbooks' points were sorted out of: each line once,
  // however many points a workbook names.
  int64_t PointLinesLookedAt() const { return pointLinesLooked_; }

 private:
  int64_t pointLinesLooked_ = 0;
};

// Ларгон (92): one workbook a shop order, the shop in its file name; the
// "Varnet" layout splits by the goods sections the database knows.
class LargonWatch : public OrderWatch {
 public:
  using OrderWatch::OrderWatch;
  void ProcessFolder(const QString& folder) override;
  void ReadOrderFile(const QString& path, const QString& uidPrefix) override;
  int GoodsSekCode(const QString& code) const;
  // Told of goods codes the map lacks; never waited for (the cycle goes on).
  std::function<void(const QString&)> onWarning;
  // The goods map sorted by its lines' text, letter case ignored, the old
  // file kept as ".old".
  void SortGoodsMap();
};

// Logistics (91): a transfer-document file becomes one invoice of the
// batches its goods name.
class LogisticsWatch : public OrderWatch {
 public:
  using OrderWatch::OrderWatch;
  void ProcessFolder(const QString& folder) override;
  void ReadOrderFile(const QString& path, const QString& uidPrefix) override;
};

// The account and the buyer of a client-map value "account-client" or
// "client"; the account -1 when the value gives none.
struct AccountClient {
  int Account = -1;
  int32_t Client = 0;
};
AccountClient MapAccountClient(const QString& value, int32_t defaultClient);

// Ларгон's section of a goods group name: from after the first "{" (the
// start when there is none) to the first "}"; 0 when there is no "}", it
// stands first, or the text is no integer.
int LargonSekCode(const QString& groupName);
// Ларгон's shop: the file name's characters 4 to 6.
QString LargonShop(const QString& path);
// The row of the map editor's keys (0 the first data row) that contains
// text, searched down from after `from` or up from before it; -1 none.
int FindMapKey(const QStringList& keys, int from, const QString& text, bool matchCase, bool down);


}  // namespace lmw::orders
