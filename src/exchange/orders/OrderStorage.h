#pragma once
// What the order watchers read of the catalogue, by storage mode: each bar
// code's goods group (the record files in file mode, the data module in
// SQL mode). orderStorage() gives the side chosen at start.
#include <QByteArray>
#include <QString>
#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

#include "base/dates/DateTime.h"
#include "base/StoreSide.h"
#include "model/exchange/RecWorker.h"
#include "store/records/RecordsDocs.h"

namespace lmw::orders {

// The hash of a key's UTF-16 units, eight bytes at a time: the keys are
// short (bar codes, goods codes), and the library's text hash cost more
// than the rest of putting a card in.
struct BarKeyHash {
  size_t operator()(const QString& key) const noexcept;
};

// Trimmed bar code to goods group (1..200; 0 none), one card a bar code.
// Only looked up by key: hashed, so that a catalogue of many thousand cards
// is put in without comparing texts.
using BarGroups = std::unordered_map<QString, int, BarKeyHash>;

class OrderStorage {
 public:
  virtual ~OrderStorage() = default;
  virtual StoreSide side() const = 0;
  // Empty when the catalogue cannot be read.
  virtual BarGroups GoodsByBarCode() = 0;
  // A token that changes whenever the catalogue GoodsByBarCode reads may
  // have changed since the token was taken; empty when that cannot be told
  // (then the map is read again each time).
  virtual QByteArray GoodsVersion() { return {}; }
  // Goods code (as decimal text) to goods group, one card a code; empty
  // when the catalogue cannot be read.
  virtual BarGroups GoodsByCode() = 0;
  // The database's goods groups by code (Ларгон's "Varnet" sections); the
  // data folder gives none.
  virtual BarGroups GoodsByCodeInDatabase() { return side() == StoreSide::Sql ? GoodsByCode() : BarGroups{}; }
  // Saving and posting an invoice: file mode holds the store's write lock.
  virtual bool LocksStore() const = 0;
  // The batch order and print runs and the supplier mailing work on the
  // data folder's documents; the marketplace order list is a table of the
  // database. The other side refuses (message 300).
  virtual bool ServesFileBatches() const = 0;
  virtual bool ServesMarketplace() const = 0;
  // The EDI orders and their links to invoices are tables of the database;
  // the data folder keeps none.
  virtual bool KeepsEdiOrders() const = 0;
  // Appends to out the sales-invoice headers that keep takes, in file order,
  // read under the store's read lock where they lie in the file's read
  // window, out made room for the whole file first (file side; the database
  // side has none).
  // Throws on a read error.
  virtual void ReadInvoiceHeaders(std::vector<Naklad_1>& out, const std::function<bool(const Naklad_1&)>& keep) = 0;
  // Every sales-invoice header in file order, under the store's read lock,
  // mapped or else read whole in parts: f(all, from, to, n) for the headers
  // [from, to) of the n in turn, all [0, to) readable until f returns the
  // last time (to == n). A caller that reorders what it keeps copies each
  // header once. No file, an empty one or the database side, which has
  // none: f is not called. Throws on a read error.
  virtual void ViewInvoiceHeaders(const std::function<void(const Naklad_1* all, size_t from, size_t to, size_t n)>& f) = 0;
  // The marketplace order lines of [from, to) by their day (database side;
  // the data folder has none), and their upkeep: a loaded line written or
  // refreshed by shipment and article, its state, its sticker, its removal.
  virtual std::vector<TRecOzon> MarketLines(TDateTime from, TDateTime to) = 0;
  virtual void StoreLoadedLine(const TRecOzon& r) = 0;
  virtual void StoreLineState(const TRecOzon& r) = 0;
  virtual void StoreLineSticker(const TRecOzon& r) = 0;
  virtual void DeleteLine(const TRecOzon& r) = 0;
  // The invoice made for a shipment (0 none) and its second note.
  virtual int32_t InvoiceOfShipment(const QString& packNum) = 0;
  virtual void SetInvoiceNote2(int32_t docNom, const QString& text) = 0;
};

template <StoreSide S>
class OrderStorageSide final : public OrderStorage {
 public:
  StoreSide side() const override { return S; }
  BarGroups GoodsByBarCode() override;
  QByteArray GoodsVersion() override;
  BarGroups GoodsByCode() override;
  bool LocksStore() const override { return S == StoreSide::File; }
  bool ServesFileBatches() const override { return S == StoreSide::File; }
  bool ServesMarketplace() const override { return S == StoreSide::Sql; }
  bool KeepsEdiOrders() const override { return S == StoreSide::Sql; }
  void ReadInvoiceHeaders(std::vector<Naklad_1>& out, const std::function<bool(const Naklad_1&)>& keep) override;
  void ViewInvoiceHeaders(const std::function<void(const Naklad_1* all, size_t from, size_t to, size_t n)>& f) override;
  std::vector<TRecOzon> MarketLines(TDateTime from, TDateTime to) override;
  void StoreLoadedLine(const TRecOzon& r) override;
  void StoreLineState(const TRecOzon& r) override;
  void StoreLineSticker(const TRecOzon& r) override;
  void DeleteLine(const TRecOzon& r) override;
  int32_t InvoiceOfShipment(const QString& packNum) override;
  void SetInvoiceNote2(int32_t docNom, const QString& text) override;
};

OrderStorage& orderStorage();

}  // namespace lmw::orders
