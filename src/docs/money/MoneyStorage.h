#pragma once
// Where the money operations are kept: the store's "balans" file or the
// database's BALANS, with the documents the settlements read beside them.
// The journal, the settlements, the outputs and the money windows ask this
// seam; moneyStorage() picks the side from the configuration.
#include <cstdint>
#include <functional>
#include <QString>
#include <map>
#include <vector>

#include "base/DateTime.h"

namespace lmw {
struct Prihod_2;
struct TAccountRec;
}  // namespace lmw

namespace lmw::money {

class TMagKl;

class MoneyStorage {
 public:
  virtual ~MoneyStorage() = default;

  // ---- The money operations ----
  // Operation n; false when there is none.
  virtual bool FindOperation(int32_t n, TAccountRec& out) = 0;
  // The largest document number of the money account sh as payer (kind 1)
  // or receiver; 0 when none.
  virtual int32_t MaxDocNom(int kind, int32_t sh) = 0;
  // The split of an operation by accounts has no columns in BALANS: only
  // the files keep it.
  virtual bool KeepsSplit() = 0;

  // ---- The settlements with a client ----
  // Reads the client's documents and operations into j's rows; moneyRow
  // takes each operation.
  virtual void ReadSettlement(TMagKl& j, const std::function<void(const TAccountRec&)>& moneyRow) = 0;
  // What was paid on invoice (inv) or receipt dnom of client kl.
  virtual double Paid(bool inv, int32_t dnom, int32_t kl) = 0;
  // Stores a payment and its fine (a zero fine is not stored).
  virtual bool StorePayment(const TAccountRec& pay, const TAccountRec& fine) = 0;
  // Sets the check mark of invoice dnom; false when it is not stored.
  virtual bool SetInvoiceCheck(int32_t dnom, int32_t val) = 0;
  // The lines of invoice nom, its client and date.
  virtual std::vector<Prihod_2> InvoiceLines(int32_t nom, int32_t& kod, TDateTime& dat) = 0;
  // The invoice's total (the files keep none: its lines are summed).
  virtual double InvoiceSum(int32_t nom) = 0;
  // The opening balances of all organisations, by client.
  virtual std::map<int32_t, double> InitialBalances() = 0;

  // ---- Around the money windows ----
  // A window's per-operator option (its size and columns).
  virtual int ReadOption(const QString& sec, const QString& key, int def) = 0;
  virtual void WriteOption(const QString& sec, const QString& key, int val) = 0;
  // Whether the register's receipt of invoice n is logged as printed; the
  // log is the database's (HasReceiptLog).
  virtual bool HasReceiptLog() = 0;
  virtual bool ReceiptPrinted(int32_t n) = 0;
  // The day a client's debt is read up to, so that day's operations count.
  virtual TDateTime DebtReadDay(TDateTime day) = 0;
};

MoneyStorage& moneyStorage();

}  // namespace lmw::money
