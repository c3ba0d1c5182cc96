#pragma once
// What the settlement reports read differently in the two storage modes:
// the card's and the debts' passes, the size of the debts table, the
// payment notes, the sheet's readers and the buyers' settlements, which
// read the store's files only. settlementStorage() gives the side of the
// storage mode; the card and the debts take the side their report mode
// chooses (RepRunsSQL), the sheet the storage mode alone.
#include <QString>
#include <cstdint>
#include <functional>

#include "base/StoreSide.h"

namespace lmw::reports {

class TMoveKl;
class TDolgKl;
class TRepVedKl;
class TRepKlVed;
class TRepSM;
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

  // The buyers' debts invoice by invoice, the agents', the debts by day and
  // the turnovers with clients read the store's files only: the file side
  // runs the report and answers true, the database side shows message 300
  // and answers false.
  virtual bool RunOnStoreFiles(const std::function<void()>& run) = 0;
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

  bool RunOnStoreFiles(const std::function<void()>& run) override;
  void ReadDinamOb(TRDinOb& r) override;
};

// The side of the storage mode in force (picked at each call: the
// configuration, or a test, sets the mode).
SettlementStorage& settlementStorage();
// One side by name (the reports whose report mode may read the files in
// SQL mode).
SettlementStorage& settlementStorage(StoreSide side);

}  // namespace lmw::reports
