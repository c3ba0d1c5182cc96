#pragma once
// What the settlement reports read differently in the two storage modes:
// the card's and the debts' passes, the size of the debts table, the
// payment notes, the sheet's readers and the buyers' settlements, which
// read the store's files only. settlementStorage() gives the side of the
// storage mode; the card and the debts take the side their report mode
// chooses (settlementReportStorage()), the sheet the storage mode alone.
#include <QString>
#include <cstdint>
#include <functional>

#include "base/StoreSide.h"

namespace lmw::reports {

// The account walk's query and documents (reports/settlements/cards/AccountWalk.h).
struct AccountScan;
struct AccountDoc;

class TMoveKl;
class TDolgKl;
class TRepVedKl;
class TRepKlVed;
class TRepSM;
class TMoveKS;
class TRepPst;
// The tax books and the firm's results.
class TBookPok;
class TBookProd;
class TBuhOb;
class TBookPMRun;
class TBookMoneyPMRun;
class TRepZatratRun;
class TRepPlusRun;
class TRDinOb;

class SettlementStorage {
 public:
  virtual ~SettlementStorage() = default;

  // The card's computation (its WorkFile and WorkSQL twins).
  virtual void ReadCard(TMoveKl& r) = 0;
  // The entries of the debts table: the card file's records, or the
  // database's largest counterparty code plus one.
  virtual int32_t DebtTableSize() = 0;
  // The debts' passes (WorkFile, WorkSQL).
  virtual void ReadDebts(TDolgKl& r) = 0;
  // Whether payment notes are kept (the database only).
  virtual bool KeepsPayNotes() const = 0;
  // The card's rows per document line and the debts' supplier analysis read
  // the documents' lines: the files only.
  virtual bool ReadsDocumentLines() const = 0;
  // The sheet's readers: RunInitOst and the four sources.
  virtual void ReadSheet(TRepVedKl& r) = 0;
  // The buyers' settlements: the store's files; the database side refuses
  // with message 300 and reads nothing.
  virtual bool ReadBuyers(TRepKlVed& r) = 0;
  // The structure by accounts: the period's money operations into TRepSM::Post.
  virtual void ReadAccountMoney(TRepSM& r) = 0;

  // ---- The account cards, the list of operations, the supplier reports ----
  // The account's documents: the data folder's six files under the copy
  // switch and the read lock, or the database's five queries (no
  // acceptance acts there).
  virtual void WalkAccount(const AccountScan& q, const std::function<void(const AccountDoc&)>& fn) = 0;
  // The card of mutual settlements by account and the supplier reports read
  // the store's files only: the database side says 300 and reads nothing.
  virtual bool ReadMoveKS(TMoveKS& r) = 0;
  virtual bool ReadRepPst(TRepPst& r) = 0;
  // ---- The tax books and the firm's results ----
  // The ledgers' receipts and sales invoices of the period with their lines;
  // a failed query of the database raises, naming the data module's error.
  virtual void ReadBookPok(TBookPok& r) = 0;
  virtual void ReadBookProd(TBookProd& r) = 0;
  // The turnover sheet's sales lines and payments of the period.
  virtual void ReadBuhOb(TBuhOb& r) = 0;
  // The books of income and expenses read the store's files; the database
  // side refuses with message 300.
  virtual bool ReadBookPM(TBookPMRun& r) = 0;
  virtual bool ReadBookMoneyPM(TBookMoneyPMRun& r) = 0;
  // The reports that read the data folder only (the older sales book, the
  // balance reports): true here, message 300 and false on the database side.
  virtual bool ReadsDataFolder() const = 0;
  // The costs' three passes (money, issued goods, received goods) and the
  // income report's payments.
  virtual void ReadZatrat(TRepZatratRun& r) = 0;
  virtual void ReadPlus(TRepPlusRun& r) = 0;
  // The buyers' debts invoice by invoice, the agents', the debts by day and
  // the turnovers with clients read the store's files only: the file side
  // runs the report and answers true, the database side shows message 300
  // and answers false.
  virtual bool RunOnStoreFiles(const std::function<void()>& run) = 0;
  // fn with the clients' cards at hand: the store's files under its read
  // lock, the card files kept open and looked at where they lie (the
  // operator's rights read a card of each client a list shows, each read
  // else taking the lock and opening the file); the database as it is.
  virtual void WithCardsAtHand(const std::function<void()>& fn) = 0;
  // The turnover dynamics: the invoices and money operations of its run.
  virtual void ReadDinamOb(TRDinOb& r) = 0;
};

template <StoreSide S>
class SettlementStorageSide final : public SettlementStorage {
 public:
  void ReadCard(TMoveKl& r) override;
  int32_t DebtTableSize() override;
  void ReadDebts(TDolgKl& r) override;
  bool KeepsPayNotes() const override;
  bool ReadsDocumentLines() const override;
  void ReadSheet(TRepVedKl& r) override;
  bool ReadBuyers(TRepKlVed& r) override;
  void ReadAccountMoney(TRepSM& r) override;
  void WalkAccount(const AccountScan& q, const std::function<void(const AccountDoc&)>& fn) override;
  bool ReadMoveKS(TMoveKS& r) override;
  bool ReadRepPst(TRepPst& r) override;
  // ---- The tax books and the firm's results ----
  void ReadBookPok(TBookPok& r) override;
  void ReadBookProd(TBookProd& r) override;
  void ReadBuhOb(TBuhOb& r) override;
  bool ReadBookPM(TBookPMRun& r) override;
  bool ReadBookMoneyPM(TBookMoneyPMRun& r) override;
  bool ReadsDataFolder() const override;
  void ReadZatrat(TRepZatratRun& r) override;
  void ReadPlus(TRepPlusRun& r) override;

  bool RunOnStoreFiles(const std::function<void()>& run) override;
  void WithCardsAtHand(const std::function<void()>& fn) override;
  void ReadDinamOb(TRDinOb& r) override;
};

// The side of the storage mode in force (picked at each call: the
// configuration, or a test, sets the mode).
SettlementStorage& settlementStorage();
// One side by name (the reports whose report mode may read the files in
// SQL mode).
SettlementStorage& settlementStorage(StoreSide side);
// The side the reports read their data from: the database only in SQL mode
// with the reports' data mode on.
SettlementStorage& settlementReportStorage();

}  // namespace lmw::reports
