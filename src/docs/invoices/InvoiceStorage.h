#pragma once

// Where sales invoices are kept: the data folder's record files or the
// database. The editor and its parts ask this interface for every step that
// is done differently in the two storage modes, their numbering included (it
// is the invoice kind's DocKindStorage); a step that exists in one mode only
// is a no-op (or a neutral answer) on the other side.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "base/dates/DateTime.h"
#include "docs/kind/DocKindStorage.h"

namespace lmw {

struct Baz;
struct Naklad_1;
struct Prihod_2;
struct TAccountRec;
struct TReturnSource;
struct TDesignSale;
struct Prihod_1;
class FlatStoreLocker;
class TNakl;

class InvoiceStorage : public DocKindStorage {
 public:
  virtual ~InvoiceStorage() = default;

  // ---- Reading ----
  // The stored invoice nom with its lines; false when there is none.
  virtual bool ReadNkl(int32_t nom, Naklad_1& z, std::vector<Prihod_2>& lines) = 0;
  // The invoice Find opens: nom, or for FindKod 1 and 2 the next or previous
  // stored one; false when none (or, in the store, when the client is hidden
  // from the operator).
  virtual bool FindNkl(TNakl& doc, uint8_t FindKod, int32_t nom, Naklad_1& z, std::vector<Prihod_2>& lines) = 0;
  // The names of the accounts and groups 0..100 of the editor.
  virtual void LoadShName(TNakl& doc) = 0;
  // Every expended line of the client's invoices, for the purchase history.
  using HistoryLine = std::function<void(double nn, TDateTime d, double czg, double kol)>;
  virtual void LoadHistory(int32_t kod, const HistoryLine& add) = 0;
  // The lines of a receipt (receipt) or a transfer numbered nom; false when
  // there is no such document.
  virtual bool ReadSourceDoc(bool receipt, int32_t nom, std::vector<Prihod_2>& lines) = 0;
  // The source invoices of a return (its dop_na), each with its lines.
  using DocLines = std::function<void(const Naklad_1& z, const std::vector<Prihod_2>& lines)>;
  virtual void ReadPrimeDocs(TNakl& doc, int32_t src, const DocLines& take) = 0;
  // The same for a printed form, which waits for the store's lock.
  virtual void ReadLinkedDocs(TNakl& doc, int32_t src, const DocLines& take) = 0;
  // The number of a line's serial in the serial register (0: none kept).
  virtual int32_t SelectSerial(int32_t nn, TDateTime made, TDateTime till) = 0;

  // ---- Writing ----
  // The lock a save or a posting from the editor's buttons holds (none where
  // the database keeps its own transactions).
  virtual std::unique_ptr<FlatStoreLocker> SaveLock() = 0;
  // The stored copy of the editor's number: true when the number is taken,
  // with the copy and (in the store) its record index.
  virtual bool FindStored(TNakl& doc, Naklad_1& stored, int32_t& ns) = 0;
  // Before the stored copy is rewritten: the store drops it now and gives 0;
  // the database drops it with the new copy's writing and gives its number.
  virtual int32_t ReleaseForRewrite(TNakl& doc, int32_t ns, const Naklad_1& stored) = 0;
  // The number a copy is written under when the save dialog answers r (21
  // next number, 22 free number).
  virtual int32_t NumberForCopy(TNakl& doc, int r) = 0;
  // The number an unattended save writes under when the editor's is taken.
  virtual int32_t NumberForUnattended(TNakl& doc) = 0;
  // Writes the header and the lines; replaceNom > 0 replaces that stored
  // invoice in the same write. A failure clears the header's saved mark.
  virtual void WriteNkl(TNakl& doc, std::vector<Prihod_2>& rows, int32_t replaceNom) = 0;
  // The next value of the numbering counter index (0..3); cap keeps it
  // below two milliards.
  virtual int32_t Counter(int index, bool cap) = 0;
  // A goods card appended to the store by the editor, for the database's copy.
  virtual void InsertBaza(const Baz& b) = 0;

  // ---- Posting ----
  virtual void Post(TNakl& doc, uint8_t kod) = 0;
  virtual void PostNotQ(TNakl& doc, uint8_t kod) = 0;
  // The stock of the lines: 1 expense, 0 cancel.
  virtual void MoveStock(TNakl& doc, uint8_t kod) = 0;
  // After a posting with a discount-card server: the sales log of the store.
  virtual void LogDiscountSale(TNakl& doc, bool accepted) = 0;
  // Whether an outside system blocked the stored invoice.
  virtual bool TestBlockDoc(int32_t nom) = 0;
  // The print mark and time of the stored invoice.
  virtual void SetPrintFlag(TNakl& doc) = 0;
  // The lines below the least markup, for the journal of warnings.
  virtual void StoreWarnProc(TNakl& doc, const std::vector<std::pair<int, double>>& below) = 0;
  // Whether invoices carry the reserve and the order marks: the store's
  // files do; the database keeps neither, so the marks are refused there
  // (message 300) before the operator's period block is asked.
  virtual bool KeepsReserveAndOrderMarks() = 0;

  // ---- Payment ----
  virtual void AppendBalans(TAccountRec& r) = 0;
  // The payment of the invoice with sum; true when one was cancelled.
  virtual bool CancelPayment(const Naklad_1& z, double sum) = 0;
  // The payment of the invoice unless one is there; false when it was paid.
  virtual bool PayOnce(const Naklad_1& z, TAccountRec& r) = 0;

  // The payments of a cash invoice: the sum paid so far; the payment with
  // its fine and fee (nothing when the payment is zero; true when stored);
  // the unattended payment.
  virtual double PaidSum(const Naklad_1& z) = 0;
  virtual bool AppendPayments(TAccountRec& pay, TAccountRec& fine, TAccountRec& fee, TDateTime dat) = 0;
  virtual void AppendPaymentNotQ(TAccountRec& r) = 0;
  // Whether the payment button goes through the cash register's receipt.
  virtual bool PaysThroughRegister() = 0;
  // The sum of the client's posted invoices in [b, e).
  virtual double SumKlPeriod(int32_t kod, TDateTime b, TDateTime e) = 0;

  // ---- Invoice-number counters of the own firms ----
  virtual int32_t GetLastNomSF(int32_t N) = 0;
  virtual void SetLastNomSF(int32_t N, int32_t value) = 0;
  virtual int32_t TakeNomSF(int32_t N) = 0;
  // A new number of the invoice's tax invoice, written into the stored header.
  virtual void NewNomSF(TNakl& doc) = 0;

  // ---- Returns ----
  // The posted invoice nom with its lines, the source of a return.
  virtual TReturnSource ReadReturnSource(int32_t nom) = 0;
  // A return's source number that is not stored: said where the store
  // knows it.
  virtual void ReportMissingSource() = 0;

  // ---- Reports of a cash invoice ----
  // The lines of the stored receipts that wanted takes, for the purchase
  // information of the invoice's goods. A line read from the database holds
  // its goods code, quantity and purchase price alone (what that reads).
  virtual void WalkReceipts(const std::function<bool(const Prihod_1&)>& wanted,
                            const std::function<void(const Prihod_1&, const Prihod_2&)>& take) = 0;
  // The short sales report of the invoice's client.
  virtual void MiniRep01(TNakl& doc, const std::function<void(int percent)>& progress) = 0;
  // The designer discount settings, kept in the database only (the store
  // gives none and refuses to save with message 300).
  virtual TDesignSale LoadDesignSale() = 0;
  virtual bool SaveDesignSale(const TDesignSale& d) = 0;

  // ---- Client checks ----
  virtual bool OldDebtUnpaid(int32_t kod) = 0;
  // Whether the operator may go on past a client's block.
  virtual bool MayPassBlock() = 0;
  // The shipping limit and the least sum of shipping; true with text when
  // the invoice passes one.
  virtual bool ControlLimit(TNakl& doc, QString& text) = 0;
  virtual bool ControlMinSum(TNakl& doc, QString& text) = 0;

  // ---- Options of the editor ----
  // An option of the workstation's options (may raise on a store error).
  virtual bool ReadOptionBool(const QString& section, const QString& key, bool def) = 0;
  virtual void WriteOptionBool(const QString& section, const QString& key, bool value) = 0;
  // Prepares the export folder of the documents; the database refuses.
  virtual void InitExportBase() = 0;

  // ---- After posting ----
  // Marks the lines whose goods have no stock left on the account.
  virtual void SelectLastPos(TNakl& doc) = 0;
  // The car of the invoice.
  virtual void SetDocCarID(TNakl& doc) = 0;
  virtual void GetRecCarDrive(TNakl& doc) = 0;
};

// The storage of the configured mode.
InvoiceStorage& invoiceStorage();

}  // namespace lmw
