#pragma once
// What the exchange with the outside warehouse reads and marks, by storage
// mode. The exchange works on the database only: the file side refuses it
// with message 300. outsideStorage() gives the side chosen at start-up.
#include <QString>
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "base/dates/DateTime.h"
#include "base/StoreSide.h"

namespace lmw {
struct Baz;
struct Naklad_1;
struct Pk;
struct Prihod_2;
}  // namespace lmw

namespace lmw::outside {

// The invoice lines of a hand-over: posted, complete, numbered invoices of
// [datb, date) by invoice or delivery date, ordered by number.
struct TInvoiceLineQuery {
  TDateTime datb = 0, date = 0;
  int32_t type = -1;   // document type, -1 any
  int32_t org = 1000;  // organisation number, 1000 any
  bool useDeliveryDate = true;
  std::set<int> groups;  // empty: every goods group
};

// A document line of the purchases and sales export with its header.
struct TDocLine {
  int32_t n = 0, d = 1, m = 1, g = 0;  // number and date
  int32_t h = 0;                       // accounting account
  int32_t kl = 0;                      // buyer or supplier
  int32_t org = 0;                     // organisation client code - 101
};

// A handed-over invoice of the journal: its header, its total at document
// prices and whether MORVA has answered.
struct TViroJournalRow;
// An own batch of an account with its quantity.
struct TOwnBatch;

class OutsideStorage {
 public:
  virtual ~OutsideStorage() = default;
  virtual StoreSide side() const = 0;
  // False (after message 300) where the exchange cannot work.
  virtual bool Available() const = 0;
  // Every goods batch, in the order the database gives them.
  virtual std::vector<Baz> GoodsBatches() = 0;
  // The clients (counterparties of kind 2), ascending by code.
  virtual std::vector<Pk> Clients() = 0;
  virtual void InvoiceLines(const TInvoiceLineQuery& q,
                            const std::function<void(const Naklad_1&, const Prihod_2&)>& each) = 0;
  // The invoice was handed over (it has its mark); the mark of a hand-over.
  virtual bool HandedOver(int32_t docNom) = 0;
  // The handed-over numbers of docNom and above, read at once.
  virtual std::set<int32_t> HandedOverFrom(int32_t docNom) = 0;
  virtual void MarkHandedOver(int32_t docNom) = 0;
  // The lines of posted complete sales invoices (or receipts from
  // suppliers) dated in [datb, date), of the document organisation `org`
  // (1000 any), without the goods groups closed to the operator. False when
  // the query failed.
  virtual bool DocumentLines(bool sales, TDateTime datb, TDateTime date, int32_t org,
                             const std::function<void(const TDocLine&, const Prihod_2&)>& each) = 0;
  // ---- The answers ----
  // The invoice's header and lines replaced in one transaction; false (the
  // stored invoice as it was) with the reason in `error`.
  virtual bool RewriteInvoice(Naklad_1& header, const std::vector<Prihod_2>& lines, QString& error) = 0;
  virtual void LogLineChange(int32_t docNom, int32_t nn, double oldKol, double newKol, const QString& file) = 0;
  virtual void StampPicked(int32_t docNom, int code, TDateTime at) = 0;
  virtual void MarkAnswered(int32_t docNom) = 0;
  virtual void SetBoxCount(int32_t docNom, int32_t boxes) = 0;
  virtual void LogExchange(int32_t code, int32_t sub, const QString& text, const QString& more) = 0;
  // ---- The journal and the stock comparison ----
  virtual std::vector<TViroJournalRow> JournalRows(TDateTime datb, TDateTime date) = 0;
  // The batches of the account with a quantity other than 0, as returned.
  virtual std::vector<TOwnBatch> OwnStock(int32_t sh) = 0;
};

template <StoreSide S>
class OutsideStorageSide final : public OutsideStorage {
 public:
  StoreSide side() const override { return S; }
  bool Available() const override;
  std::vector<Baz> GoodsBatches() override;
  std::vector<Pk> Clients() override;
  void InvoiceLines(const TInvoiceLineQuery& q,
                    const std::function<void(const Naklad_1&, const Prihod_2&)>& each) override;
  bool HandedOver(int32_t docNom) override;
  std::set<int32_t> HandedOverFrom(int32_t docNom) override;
  void MarkHandedOver(int32_t docNom) override;
  bool DocumentLines(bool sales, TDateTime datb, TDateTime date, int32_t org,
                     const std::function<void(const TDocLine&, const Prihod_2&)>& each) override;
  bool RewriteInvoice(Naklad_1& header, const std::vector<Prihod_2>& lines, QString& error) override;
  void LogLineChange(int32_t docNom, int32_t nn, double oldKol, double newKol, const QString& file) override;
  void StampPicked(int32_t docNom, int code, TDateTime at) override;
  void MarkAnswered(int32_t docNom) override;
  void SetBoxCount(int32_t docNom, int32_t boxes) override;
  void LogExchange(int32_t code, int32_t sub, const QString& text, const QString& more) override;
  std::vector<TViroJournalRow> JournalRows(TDateTime datb, TDateTime date) override;
  std::vector<TOwnBatch> OwnStock(int32_t sh) override;
};

OutsideStorage& outsideStorage();

}  // namespace lmw::outside
