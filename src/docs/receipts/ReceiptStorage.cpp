/*
 * Implements the receipt storage twice, over the store's files and over the database, and picks
 * one by the FlagSQL setting. The editor passes itself in, and the storage calls back into it for
 * the parts that depend on the side, such as number search, posting and history. Success of a
 * write travels back through the editor's f2 and LastWriteOk, not through a return value. The file
 * side appends a new version and then removes the old one, while the database side replaces it in
 * one transaction.
 */
#include "docs/receipts/ReceiptStorage.h"

#include <cmath>

#include "base/Globals.h"
#include "db/dm/Docs.h"
#include "db/dm/Money.h"
#include "db/dm/Reports.h"
#include "db/dm/SalesForce.h"
#include "db/QueryWalk.h"
#include "docs/kind/DocKindStorageFile.h"
#include "docs/kind/DocKindStorageSql.h"
#include "docs/receipts/AutoZ2018.h"
#include "docs/receipts/MagPrh.h"
#include "docs/receipts/PrStep.h"
#include "docs/receipts/Prh.h"
#include "docs/receipts/PrhHistory.h"
#include "model/journals/ElemWorkTA.h"
#include "platform/fb/Query.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/MoneyRecords.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

// The receipt's files and tables. Its lines' read ends the transaction: a
// snapshot kept open across the operator's work would hide what other
// workstations save meanwhile. FreeNom gives -1 when every number is used:
// the callers stop with 232.
using Files = DocFiles<Prihod_1, &FileTable::pz_a, &FileTable::pt_a>;
using Table = DocKindTable<&TDmDocs::SelectMaxNomPrh, &TDmDocs::SelectPrh, &TDmDocs::SelectPrhItems, &TDmDocs::DeletePrh, true>;
struct Rules : DocNumberRules {
  static constexpr bool kFreeNomTells = false;
};

}  // namespace

// ---- The store's files ----

class FileReceiptStorage final : public FileDocKindStorage<ReceiptStorage, Files, Rules> {
 public:
  bool Read(int32_t nom, Prihod_1& z, std::vector<Prihod_2>& lines) override { return ReadDocument(nom, z, lines); }
  // Takes no lock here; the save and post buttons already hold the DocWriteLock. Files that cannot
  // be opened are created, so the first receipt needs no preparation.
  void Write(TPrh& d, std::vector<Prihod_2>& rows) override {
    TypedFile<Prihod_1> hz(fileTable().pz_a);
    TypedFile<Prihod_2> tl(fileTable().pt_a);
    if (!hz.tryOpen()) hz.rewrite();
    if (!tl.tryOpen()) tl.rewrite();
    AppendDocument(hz, tl, d.zp, rows);
    hz.close();
    tl.close();
  }
  void Rewrite(TPrh& d, int32_t oldNom, int32_t pos) override {
    // The new version goes in first: the stored one is negated only after.
    d.writeUnder(d.zp.n());
    // At this moment both versions stand under the same number if it was kept, so the number alone
    // would not tell them apart; pos names the old record.
    if (d.LastWriteOk) d.DelNom(pos, oldNom);
  }
  // With MaxNom() at 101 the search for the next number starts at 100 and moves to 101 if 100 is
  // stored. A FreeNom() of -1 comes straight back as -1, and the callers show message 232.
  int32_t OtherNumber(TPrh& d, bool next) override { return d.nextFree(next ? d.MaxNom() - 1 : d.FreeNom()); }
  void Post(TPrh& d, int kind, bool quiet) override {
    if (quiet)
      d.SkladNotQ(kind);
    else
      d.Sklad(kind);
  }
  void StoreMarks(TPrh&) override {}
  bool Pay(TPrh& d, bool plan, double S, const std::function<bool(double, TAccountRec&)>& fill,
           QString& after) override {
    // Held from reading the earlier payments to appending the new one, so the sum P still fits
    // when the record is written. fill also runs under it.
    FlatStoreLocker lock(FlatLockWrite);  // released on every way out
    TypedFile<TAccountRec> f(plan ? fileTable().balansft : fileTable().balans);
    if (!f.tryOpen()) f.rewrite();
    double P = 0;
    // The scan stops at record 1; record 0 is not counted as a payment.
    for (qint64 i = f.count() - 1; i >= 1; --i) {
      const TAccountRec r = f.read(i);
      // Adds up the valid records with this receipt's number and supplier: payments of 400 and 600
      // give P = 1000.
      if (r.n() >= 1 && r.DNom() == d.zp.n() && r.KodP() == d.zp.k_p()) P += r.Sum();
    }
    // Sums are compared with a tolerance because they are floating point: 999.999995 counts as a
    // full payment of 1000. Nothing is written then, and the caller gets the warning text.
    if (std::fabs(S - P) <= 1e-5) {
      f.close();
      after = plan ? QStringLiteral("Оплата данной накладной была запланирована раннее!")
                   : QStringLiteral("Оплата данной накладной была осуществлена раннее!");
      return true;
    }
    TAccountRec r;
    // fill sees what is already paid and builds the record; if it declines, the file stays as it
    // was and false is returned.
    const bool write = fill(P, r);
    if (write) AppendAccountRec(f, r, false);
    f.close();
    return write;
  }

  void ForEachPurchase(double nn, const std::function<void(const Prihod_1&, const Prihod_2&)>& add) override {
    ForEachPurchaseFile(nn, add);
  }
  void LoadInfoHistory(TPrh& d) override { d.LoadInfoHistoryFile(); }
  // This answer makes SetSerial stop with message 300 instead of reporting serials that were not
  // stored.
  bool HasBatchRegister() override { return false; }
  bool HasNormativePrices() override { return false; }

  void LoadJournal(TMagPrh& j) override { j.setDataFile(); }
  void SaveJournal(TMagPrh& j) override { j.SaveDataFile(); }
  bool StorePrStep(TElemPrStep& e) override { return StorePrStepFile(e); }
  std::vector<TElemPrStep> LoadPrSteps(TDateTime datb, TDateTime date,
                                       const std::function<void(int)>& progress) override {
    return LoadPrStepsFile(datb, date, progress);
  }
  void LogPrStepMove(int32_t, TDateTime) override {}
  void ScanAutoOrders(TAutoZ2018& a, bool all) override { a.scanFile(all); }
};

// ---- The database ----

class SqlReceiptStorage final : public SqlDocKindStorage<ReceiptStorage, Files, Table> {
 public:
  bool Read(int32_t nom, Prihod_1& z, std::vector<Prihod_2>& lines) override { return ReadDocument(nom, z, lines); }
  void Write(TPrh& d, std::vector<Prihod_2>& rows) override {
    // Header and lines in one transaction: a failed line stores nothing.
    if (DataModDocs().SaveNewPrh(d.zp, rows) < 1) d.writeFailed();
  }
  void Rewrite(TPrh& d, int32_t oldNom, int32_t) override {
    // The stored receipt goes and the new one comes in one transaction:
    // a failure keeps the stored one.
    d.zp.setF2(true);
    // Also stamps the header and resets LastWriteOk, so it has to come before ReplacePrh reads zp.
    const std::vector<Prihod_2> rows = d.linesToWrite();
    if (DataModDocs().ReplacePrh(oldNom, d.zp, rows) < 1) d.writeFailed();
  }
  // The choice between the next and the smallest free number makes no difference here.
  int32_t OtherNumber(TPrh& d, bool) override { return d.MaxNom(); }
  void Post(TPrh& d, int kind, bool quiet) override {
    if (quiet)
      d.SkladNotQSQL(kind);
    else
      d.SkladSQL(kind);
  }
  void StoreMarks(TPrh& d) override { d.storeMarksSQL(); }
  bool Pay(TPrh& d, bool plan, double S, const std::function<bool(double, TAccountRec&)>& fill,
           QString& after) override {
    TDmMoney& dm = DataModMoney();
    // Planned and real payments are summed from different tables, as the file side does with its
    // two files.
    const double P = plan ? dm.SelectBalansFtDocPlanPay(d.zp.n(), d.zp.k_p()) : DataModReports().SelectBalansPSumPrh(d.zp.n(), d.zp.k_p());
    if (std::fabs(S - P) <= 1e-5) {
      // A plan that already covers the sum is opened for changing and the payment ends there,
      // whereas the file side only warns. A real payment warns on both sides.
      if (plan) {
        d.changePlan();
        return false;
      }
      after = QStringLiteral("Оплата данной накладной была осуществлена раннее!");
      return true;
    }
    TAccountRec r;
    if (!fill(P, r)) return false;
    // The number is cleared after fill, so whatever fill put there does not reach the insert.
    r.setN(0);
    if (plan)
      dm.InsertBalansFt(r, true);
    else
      dm.InsertBalans(r, true);
    return true;
  }

  void ForEachPurchase(double nn, const std::function<void(const Prihod_1&, const Prihod_2&)>& add) override {
    ForEachPurchaseSQL(nn, add);
  }
  void LoadInfoHistory(TPrh& d) override { d.LoadInfoHistorySQL(); }
  bool HasBatchRegister() override { return true; }
  // Needs both the database and the "Varnet" configuration.
  bool HasNormativePrices() override { return globals().ConfigCode == QStringLiteral("Varnet"); }

  void LoadJournal(TMagPrh& j) override { j.setDataSql(); }
  void SaveJournal(TMagPrh& j) override { j.SaveDataSQL(); }
  bool StorePrStep(TElemPrStep& e) override { return DataModSalesForce().UpdatePrStep(e.Rec); }
  std::vector<TElemPrStep> LoadPrSteps(TDateTime datb, TDateTime date, const std::function<void(int)>&) override {
    return LoadPrStepsSQL(datb, date);
  }
  // Takes the planned date from before the move; the file side keeps no such log.
  void LogPrStepMove(int32_t ind, TDateTime oldPlan) override { DataModSalesForce().InsertPrStepLog(ind, oldPlan); }
  void ScanAutoOrders(TAutoZ2018& a, bool all) override { a.scanSql(all); }
};

// Both objects are made on the first call and live until the program ends, so the returned
// reference stays valid. The flag is read on every call, but a reference already taken keeps to
// its side.
ReceiptStorage& receiptStorage() {
  static FileReceiptStorage fileOne;
  static SqlReceiptStorage sqlOne;
  if (globals().FlagSQL) return sqlOne;
  return fileOne;
}

}  // namespace lmw
