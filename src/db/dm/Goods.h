#pragma once
// The goods part of the data module: batches and their stock, the opening
// stock and the goods models.
// TDataMod (db/DataMod.h) holds every part; a file that uses only this one
// includes this header and reaches the one module through DataModGoods().
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

#include "base/dates/DateTime.h"
#include "db/DataModCore.h"
#include "store/StockRecords.h"

namespace lmw {

struct Baz;
struct Kcc;
class TBzElem;
class TBzListRec;
class TBzListRecMini;
struct Prihod_2;
// The goods code of a grid item (the data module's goods lists).
int32_t goodsCodeOf(const TBzElem* e);

class TDmGoods : public virtual TDataModCore {
 public:
  // ---- Goods batches and their stock for posting (in TransDocSave) ----
  int32_t GetBazaRecForDoc(const Prihod_2& RecTl, Baz& BRec);
  int32_t GetBazaRecForDoc(const Prihod_2& RecTl, double UCen, int32_t Sek, double Opt2);
  int32_t GetBazaRecForDoc(const Prihod_2& RecTl, double ZCen, double UCen, double OptCen1, double OptCen2,
                           double OptCen3, double OptCen4);
  int32_t InsertBazaForDoc(const Baz& RecBz);
  double GetBazaKolForDoc(int32_t ID, int32_t H);
  void UpdateOrInsertBazaKolForDoc(int32_t ID, int32_t H, double NewKol);
  void UpdateBazaForDoc(int32_t ID, const Baz& BRec);
  // The goods-card twins, each in a transaction of its own; errors raise.
  int32_t GetBazaRecForEdit(const Prihod_2& RecTl, Baz& BRec);
  void UpdateBazaForEdit(int32_t ID, const Baz& BRec);

  // ---- Goods model upkeep ----
  bool TestModel(int32_t Model, double& BazaCount, double& DocCount);
  // As TestModel, and ok false when a database error cut the test short
  // (TestModel itself then answers "agrees").
  bool TestModelChecked(int32_t Model, double& BazaCount, double& DocCount, bool& ok);
  void LoadAllModel(QStringList& L);
  void LoadNewModel(QStringList& L, int32_t MCount);
  int32_t DelFreePos(const QStringList& L);
  int32_t DelFreePosNotLast();

  // ---- Opening stock ----
  // Saves the opening stock into the copy tables and empties it, all in one
  // transaction: false (and nothing changed) when any step fails.
  bool DeleteInitBaza();
  // The new opening batch's id, 0 when nothing was written.
  int32_t InsertInitBaza(const Baz& RecBz, bool FlagCommit);
  // False when nothing was written.
  bool InsertInitKcc(int32_t NewID, int32_t H, const Kcc& RecKcc, bool FlagCommit);
  // Replaces the opening stock by the store's opening-stock files, in one
  // transaction: either all of it is copied or the old stays. Progress goes
  // to the callback (position, count). False (and the old stock) on any
  // error; the error is in lastError().
  bool MoveInitBaza(const std::function<void(int64_t, int64_t)>& progress = {});
  static Baz FieldsToInitBaz(const fb::Query& Q);
  void SelectInitBaza(std::vector<TBzElem>& L);
  // One item per batch and account row (H -1: every account), kl the
  // opening quantity there.
  void SelectInitBazaWithKol(std::vector<TBzElem>& L, int32_t H);
  // Value of one account at purchase (ZSum) and accounting (PSum) prices;
  // both keep the caller's values when the read fails.
  void GetSumInitBaza(int32_t H, double& ZSum, double& PSum);
  struct TRecInitSum {
    double SumKol = 0, SumRKol = 0, SumZ = 0, SumU = 0;
  };
  // Filters: -1 (Size 0, prices and date below 0) leaves one out.
  TRecInitSum GetInitBazaSum(int32_t Model, int32_t Pst, int32_t Sek, int32_t H, int32_t Size, double CenZ,
                             double CenU, TDateTime DatPr);
  double GetInitBazaKol(int32_t ID, int32_t H);
  void UpdateInitBazaLong(const QString& FieldID, int32_t Model, int32_t NewVal);
  fb::Query* SelectInitBazaTovOborot();
  // GetInitBazaSum of every goods code at once, supplier and account as
  // there, for a run that asks code by code.
  std::map<int32_t, TRecInitSum> GetInitBazaSumByModel(int32_t Pst, int32_t H);
  // ---- end of opening stock ----

  // ---- Goods batches and stock ----
  // Binders and readers of the batch columns; they catch nothing (a goods
  // code outside 32 bits or a stored value outside its field raises).
  static void BazToParams(const Baz& RecBz, fb::Query& Q);
  static void BazToParamsForDoc(const Baz& RecBz, fb::Query& Q);
  static void TlToParamsKey(const Prihod_2& RecTl, fb::Query& Q);
  static Baz FieldsToBaz(const fb::Query& Q);
  static int32_t FieldsToBazaID(const fb::Query& Q);
  static double FieldsToBazaKol(const fb::Query& Q);
  static double FieldsToBazaKolWithTest(const fb::Query& Q);
  static double FieldsToBazaKolShPWithTest(const fb::Query& Q);
  static double FieldsToKccKol(const fb::Query& Q);
  static int32_t FieldsToKccH(const fb::Query& Q);

  // Writers. InsertBaza gives the new batch id, 0 when nothing was written.
  int32_t InsertBaza(const Baz& RecBz, bool FlagCommit);
  // Removes a batch without stock (DEL_BAZA); false on error.
  bool DeleteBaza(int32_t ID);
  void UpdateKccKol(int32_t ID, int32_t H, double NewKol);
  void UpdateOrInsertKcc(int32_t NewID, int32_t H, const Kcc& RecKcc, bool FlagCommit);
  void UpdateOrInsertBazaKol(int32_t ID, int32_t H, double NewKol);
  // Adds Delta to the stock of a batch on an account (a missing row starts
  // at 0) in one statement, so a change another workstation made between a
  // caller's read and this write is kept. False when nothing was written.
  bool AddBazaKol(int32_t ID, int32_t H, double Delta, bool FlagCommit = true);
  void UpdateBaza(int32_t ID, const Baz& BRec);
  void UpdateBaza(const Baz& BRec);
  void UpdateBazaDouble(const QString& FieldID, int32_t Model, double NewVal);
  void UpdateBazaLong(const QString& FieldID, int32_t Model, int32_t NewVal);
  void UpdateBazaString(const QString& FieldID, int32_t Model, const QString& NewVal);
  void UpdateBazaDate(const QString& FieldID, int32_t Model, TDateTime NewVal);
  void UpdateBazaDC(int32_t Model, const Baz& NewVal);

  // Finders of a line's batch: its id (the newest matching row), -1 when
  // none or on error.
  int32_t GetBazaRec(const Prihod_2& RecTl, Baz& BRec);
  int32_t GetBazaRec(const Prihod_2& RecTl, double UCen, int32_t Sek);
  int32_t GetBazaRec(const Prihod_2& RecTl, double ZCen, double UCen, double OptCen1, double OptCen2, double OptCen3,
                     double OptCen4);
  // Stock sums; H -1 is every account, a non-empty set wins over H.
  double GetBazaKol(int32_t ID, int32_t H);
  double GetBazaKolTrans(int32_t ID, int32_t H, fb::Transaction& Trans);
  // KolH indexed by account from 0; a stock row beyond it ends the reading.
  void GetBazaKol(int32_t ID, std::vector<double>& KolH);
  void GetBazaKolTrans(int32_t ID, std::vector<double>& KolH, fb::Transaction& Trans);
  // GetBazaKol(ID, KolH) of every batch in one reading: a row per batch and
  // account that has stock rows, ordered by batch and account, for a run
  // over every batch. An account from Accounts on ends the reading as there.
  struct TBazaKolRow {
    int32_t ID = 0, H = 0;
    double Kol = 0;
  };
  std::vector<TBazaKolRow> GetBazaKolAll(size_t Accounts);
  // The same rows without the bound, for a report's walk over every batch:
  // BazaKolOf then gives each batch what GetBazaKol(ID, KolH) gives it, a
  // batch with an account beyond KolH failing alone as its own read does.
  std::vector<TBazaKolRow> GetBazaKolRows();
  void BazaKolOf(const std::vector<TBazaKolRow>& Rows, int32_t ID, std::vector<double>& KolH);
  double GetBazaKol(int32_t ID, const KccSet& SetH);
  double GetBazaKolByModel(int32_t Model, int32_t H);
  double GetBazaKolByModel(int32_t Model, int32_t H, const KccSet& SetH);
  bool GetBazaFlagDel(int32_t ID);
  QString GetBazaNameByModel(int32_t Model);

  // Report selections: QueryLoad5 open, read and closed by the caller.
  fb::Query* SelectBazaFromRep();
  fb::Query* SelectBazaFromRepWithCount(int32_t H, const KccSet& SetH, bool FlagNotZero);
  fb::Query* SelectBazaFromRepWithCountAll();
  fb::Query* SelectBazaFromRepWithCountFull();
  fb::Query* SelectBazaFromRepWithCountOneSh(int32_t H, bool FlagNotZero);
  fb::Query* SelectBazaFromRepWithCountTwoSh(int32_t hi, int32_t hp);
  fb::Query* SelectBazaKcc();
  // Stock value at purchase prices over ";"-separated accounts and goods
  // groups; 0 when nothing qualifies, -1 when the statement fails.
  double SelectBazaOstSum(const QString& H, const QString& StGrSet);
  fb::Query* SelectBazaOstSumSKU(const QString& H, const QString& StGrSet);

  // One entry per goods code, the card of its newest batch. The sorted
  // string list is a map keyed by the code's text; the goods grid forms take
  // any collection with Count(), At(i) (a TBzElem*) and Insert(unique_ptr).
  using TBzListRecs = std::map<QString, TBzListRec>;
  using TBzListRecMinis = std::map<QString, TBzListRecMini>;
  void SelectBazaUnic(TBzListRecs& L, bool FlagTrim);
  void SelectBazaUnicWithDopGr(TBzListRecs& L, bool FlagTrim);
  void SelectBazaUnicBarCode(TBzListRecs& L);
  void SelectBazaUnicMini(TBzListRecMinis& L);
  template <class Coll>
  void SelectBazaUnic(Coll& StG, bool FlagTrim) {
    selectBazaUnicInto(presentCodes(StG), FlagTrim, false, [&](std::unique_ptr<TBzElem> e) { StG.Insert(std::move(e)); });
  }
  template <class Coll>
  void SelectBazaUnicWithDopGr(Coll& StG, bool FlagTrim) {
    selectBazaUnicInto(presentCodes(StG), FlagTrim, true, [&](std::unique_ptr<TBzElem> e) { StG.Insert(std::move(e)); });
  }
  void SelectBaza(std::vector<TBzElem>& L);
  template <class Coll>
  void SelectBazaAll(Coll& StG) {
    selectBazaAllInto([&](std::unique_ptr<TBzElem> e) { StG.Insert(std::move(e)); });
  }
  // ---- end of goods batches and stock ----

 private:
  // Goods lists (goods batches and stock).
  template <class Coll>
  static std::unordered_set<int32_t> presentCodes(const Coll& StG);
  void selectBazaUnicInto(std::unordered_set<int32_t> present, bool FlagTrim, bool withDopGr,
                          const std::function<void(std::unique_ptr<TBzElem>)>& insert);
  void selectBazaAllInto(const std::function<void(std::unique_ptr<TBzElem>)>& insert);
  int32_t findBatch(const Prihod_2& RecTl, const std::function<void(fb::Query&)>& overrideKey, Baz* BRec);
  double sumKcc(const char* method, fb::Query& q, const QString& sql);
  void kolByAccount(const char* method, fb::Query& q, int32_t ID, std::vector<double>& KolH);
  void updateBazaColumn(const char* method, const QString& column, int32_t Model,
                        const std::function<void(fb::Query&)>& bind);
  // ---- end of goods batches and stock ----
};

template <class Coll>
std::unordered_set<int32_t> TDmGoods::presentCodes(const Coll& StG) {
  std::unordered_set<int32_t> codes;
  for (int i = 0; i < StG.Count(); ++i) codes.insert(goodsCodeOf(static_cast<const TBzElem*>(StG.At(i))));
  return codes;
}

// This part of the one data module (DataMod()).
TDmGoods& DataModGoods();

}  // namespace lmw
