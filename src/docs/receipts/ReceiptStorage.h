#pragma once
// Where receipts and returns to suppliers are kept: in the store's files or
// in the database, with what goes around them (the purchase history, the
// batch serials, the normative prices, the journal, the delivery plans and
// the automatic orders). The editor, the journals and the windows ask this
// seam; receiptStorage() picks the side from the configuration. Where the
// two sides do different things, both stand here side by side.
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"
#include "docs/kind/DocKindStorage.h"

namespace lmw {

struct Prihod_1;
struct Prihod_2;
struct TAccountRec;
class TPrh;
class TMagPrh;
class TAutoZ2018;
class TElemPrStep;

class ReceiptStorage : public DocKindStorage {
 public:
  // ---- One receipt ----
  // The header and lines of number nom; false when there is none.
  virtual bool Read(int32_t nom, Prihod_1& z, std::vector<Prihod_2>& lines) = 0;
  // Writes the editor's receipt (its lines rows) as a new one.
  virtual void Write(TPrh& d, std::vector<Prihod_2>& rows) = 0;
  // Replaces the stored receipt oldNom (at record pos) by the editor's.
  virtual void Rewrite(TPrh& d, int32_t oldNom, int32_t pos) = 0;
  // The number a receipt whose number is taken is written under: the next
  // one (next) or the smallest free one; below 1 when there is none.
  virtual int32_t OtherNumber(TPrh& d, bool next) = 0;
  // Posts (kind 1) or cancels (kind 0), quietly or with the checks.
  virtual void Post(TPrh& d, int kind, bool quiet) = 0;
  // Stores the tobacco marks of the lines ("Tarin"; the database only).
  virtual void StoreMarks(TPrh& d) = 0;
  // The payment (or its plan) of the posted receipt of sum S: what is paid
  // so far is read, fill makes the operation (false: none), which is
  // stored. False when the payment ends there; after: a warning to show.
  virtual bool Pay(TPrh& d, bool plan, double S, const std::function<bool(double, TAccountRec&)>& fill,
                   QString& after) = 0;

  // ---- Around the receipt ----
  // Each posted receipt line of goods nn: its header and line.
  virtual void ForEachPurchase(double nn, const std::function<void(const Prihod_1&, const Prihod_2&)>& add) = 0;
  // The purchase history column of the editor's goods list.
  virtual void LoadInfoHistory(TPrh& d) = 0;
  // The batch register (serials) and the batch cards edited in place, and
  // the normative prices of "Varnet", are the database's.
  virtual bool HasBatchRegister() = 0;
  virtual bool HasNormativePrices() = 0;

  // ---- The journal, the delivery plans, the automatic orders ----
  virtual void LoadJournal(TMagPrh& j) = 0;
  virtual void SaveJournal(TMagPrh& j) = 0;
  virtual bool StorePrStep(TElemPrStep& e) = 0;
  virtual std::vector<TElemPrStep> LoadPrSteps(TDateTime datb, TDateTime date,
                                               const std::function<void(int)>& progress) = 0;
  // Logs a moved planned date (the database keeps that log).
  virtual void LogPrStepMove(int32_t ind, TDateTime oldPlan) = 0;
  virtual void ScanAutoOrders(TAutoZ2018& a, bool all) = 0;
};

ReceiptStorage& receiptStorage();

}  // namespace lmw
