#pragma once
// Where the money operations are kept: the store's "balans" file or the
// database's BALANS, with the documents the settlements read beside them.
// The journal, the settlements, the outputs and the money windows ask this
// seam; moneyStorage() picks the side from the configuration.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "base/dates/DateTime.h"

namespace lmw {
struct Prihod_2;
struct TAccountRec;
class TAccElem;
}  // namespace lmw

namespace lmw::money {

class TMagKl;
class TMoneyJournal;

// How a journal takes the operations its store reads.
class OperationSink {
 public:
  virtual ~OperationSink() = default;
  // How many records the blocks will bring in all, before the first.
  virtual void Expect(size_t) {}
  // The store's records held in memory, in stored order, those marked
  // deleted (a negative number) among them; valid until the call returns.
  virtual void Block(const TAccountRec* recs, size_t n) = 0;
  // One operation as its row arrives.
  virtual void One(const TAccountRec& r) = 0;
};

// A move of money: the payer, the payee (-1: none) and the sum.
struct MoneyMove {
  int32_t kodI, kodP;
  double sum;
};

// An import's check for comments already stored, kept for the import's
// length.
class CommentCheck {
 public:
  virtual ~CommentCheck() = default;
  // Whether an operation with the comment is stored, or this import stored one.
  virtual bool Stored(const QString& com) = 0;
  // The import stored an operation with the comment.
  virtual void Add(const QString& com) = 0;
};

// An import's check for operations already stored in a period, kept for
// the import's length.
class OperationCheck {
 public:
  virtual ~OperationCheck() = default;
  // Whether a live stored operation of the period, or one this import
  // stored, answers match.
  virtual bool Stored(const std::function<bool(const TAccountRec&)>& match) = 0;
  // The import stored the operation.
  virtual void Add(const TAccountRec& r) = 0;
};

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

  // ---- The journal's own store (the money journal or the planned one) ----
  // The journal's data module, when one was handed in, serves the database side.
  // The day of operation n, where the journal opens on it (the database,
  // whose list reads one period); false when the files' default period stands.
  virtual bool OperationDay(const TMoneyJournal& j, int32_t n, TDateTime& day) = 0;
  // Reads the journal's operations into sink: the files' records whole, held
  // in memory, or the database's rows of the dates panel's period one by one.
  virtual void ReadJournal(const TMoneyJournal& j, OperationSink& sink) = 0;
  // Whether the journal's list reads only its dates panel's period (the
  // database) rather than every operation (the files).
  virtual bool ListReadsPeriod() = 0;
  // Stores one operation: Pos < 0 adds. Returns the stored number.
  virtual int32_t StoreOperation(const TMoneyJournal& j, TAccountRec& rec, int32_t pos) = 0;
  virtual void DeleteOperation(const TMoneyJournal& j, int32_t pos) = 0;
  // Stores a deleted operation again under its old number; false when nothing
  // was stored.
  virtual bool RestoreOperation(const TMoneyJournal& j, TAccountRec& rec) = 0;
  // Whether a new operation of the money journal joins the loaded list in
  // place under the identifier the database gave it; the files' list is read
  // anew.
  virtual bool NewJoinsList() = 0;
  // Whether the planned journal removes an operation for good, after a
  // question (the database); the files mark it deleted, to be restored.
  virtual bool PlannedDeletesForGood() = 0;
  // Whether a copy of an operation takes the editor's last saved date (the
  // database) or keeps the original's (the files).
  virtual bool CopyTakesLastSaveDate() = 0;
  // The operations a view of the period reads (0, 0: unbounded): the
  // database's rows under the list's visibility, or the files' loaded list,
  // which holds every operation whatever the period.
  virtual std::vector<TAccElem> ViewOperations(const TMoneyJournal& j, TDateTime datB, TDateTime datE) = 0;
  // Every operation's move of money for the balances: the database totals
  // its rows by payer and payee; the files' list holds the operations in
  // sight, and those out of sight moved the opening sums the loading kept.
  // The moves come in runs, in their order; a run is valid until the call
  // returns.
  virtual void MoneyMoves(const TMoneyJournal& j,
                          const std::function<void(const MoneyMove* moves, size_t n)>& take) = 0;
  // Whether an operation's invoice is of document kind docType (> 0); the
  // files' operations carry no kind, so every one passes.
  virtual bool PassesDocType(const TMoneyJournal& j, const TAccountRec& r, int docType) = 0;
  // The sum the database reads for invoice dnom; the files keep none.
  virtual std::optional<double> StoredDocSum(const TMoneyJournal& j, int32_t dnom) = 0;
  // The check of an import for stored comments. The files' comments are read
  // once and the write lock is held while the check lives, so another
  // workstation importing the same list waits and then finds these lines;
  // the database is asked for each comment.
  virtual std::unique_ptr<CommentCheck> ImportCommentCheck(const TMoneyJournal& j) = 0;
  // The check of an import for operations stored on the days datB up to
  // datE (exclusive), whoever may see them; the files' write lock is held
  // while it lives, as for the comments.
  virtual std::unique_ptr<OperationCheck> ImportOperationCheck(const TMoneyJournal& j, TDateTime datB,
                                                               TDateTime datE) = 0;

  // Whether a day's expected payments can be summed for the planned journal:
  // they are read from the invoice files, which the database does not keep
  // current.
  virtual bool SumsExpectedPayments() = 0;
  // Whether a network buyer's payment can be spread over its clients'
  // unpaid invoices: the database finds them; the files have no such reader.
  virtual bool SpreadsNetPayments() = 0;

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
