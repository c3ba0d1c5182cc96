#pragma once
// The deletion of old documents and money operations in the file-mode
// store, their effect moved into the opening balances: the firm's opening
// debts ("initost.dat") absorb the posted documents and the operations that
// go, and a full deletion rebuilds the opening stock from the current one.
// Each deletion goes into the store as one set of files (FileSetSwap) with
// the opening debts, so a run stopped anywhere leaves neither the documents
// gone without their debts nor the debts moved twice. The caller holds the
// store's write lock.
#include <QStringList>
#include <cstdint>
#include <vector>

#include "base/dates/DateTime.h"
#include "store/records/RecordsGoods.h"

namespace lmw {

class FileSetSwap;

// The firm's opening debts as loaded, changed in memory, and written into a
// set as the stored codes with an amount.
class OpeningDebts {
 public:
  void load();
  // Moves delta onto the debt of code; a missing code gets a new item.
  void add(int32_t code, double delta);
  // The item of code, or null.
  const TInitOst* find(int32_t code) const;
  std::vector<TInitOst>& items() { return items_; }
  void save(FileSetSwap& set) const;

 private:
  std::vector<TInitOst> items_;
};

// The receipts archive recreated from the posted receipts dated before
// limit (every one when limit is below 0), as part of the set.
void ArchiveReceipts(FileSetSwap& set, TDateTime limit = -1);

class TDelBDCore {
 public:
  explicit TDelBDCore(QStringList& memo) : memo_(memo) {}

  // The posted receipts, sales invoices and revaluation acts dated before
  // limit (every one when limit is below 0) moved into the debts.
  static void RecalcInitOstDoc(OpeningDebts& debts, TDateTime limit = -1);
  // Every primary document removed; the opening stock becomes the current.
  void DelDocAll();
  // The money operations dated before D marked deleted, their amounts
  // moved into the opening debts.
  void DelAc(TDateTime D);
  // The database's twin of DelAc: each own organisation of orgs absorbs
  // its own operations, the firm (1000) all of them, and the rows go; the
  // backup copy, the debts and the deletions are one transaction.
  void DelAcSQL(TDateTime D, const std::vector<int32_t>& orgs);
  // DelAc or DelAcSQL, as the storage mode gives.
  void DelMoney(TDateTime D, const std::vector<int32_t>& orgs);

 private:
  QStringList& memo_;
};

}  // namespace lmw
