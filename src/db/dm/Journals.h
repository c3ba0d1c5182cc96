#pragma once
// The journals part of the data module: journals, look-ups and registers.
// TDataMod (db/DataMod.h) holds every part; a file that uses only this one
// includes this header and reaches the one module through DataModJournals().
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "base/dates/DateTime.h"
#include "db/DataModCore.h"

namespace lmw {

struct TRecPath;
class TRecOst;
class TRecStatSale;
class TRecDaysM;
struct TTrustRec;
struct TRecEditCountSQL;
struct TSysSaleStep;
struct TDolgInfo;
struct TProtDifCenPlus2;

class TDmJournals : public virtual TDataModCore {
 public:
  // ---- Order fulfilment protocol ----
  void InsertProtDif(const TProtDifCenPlus2& Rec);
  fb::Query* SelectProtDif(TDateTime DtB, TDateTime DtE);
  fb::Query* SelectProtDifSum(TDateTime DtB, TDateTime DtE);
  fb::Query* SelectProtDifGr(TDateTime DtB, TDateTime DtE);
  static TProtDifCenPlus2 FieldsToProtDif(const fb::Query& Q);

  // ---- Journals, look-ups and registers (src/db/journals) ----
  // Every writer here answers whether it stored (false on a database
  // error, which is logged).
  // Route-sheet archive: a sheet with its invoice rows in one transaction.
  bool InsertPathArh(const TRecPath& Rec);
  bool UpdatePathArh(const TRecPath& Rec);  // the invoice list stays
  bool DeletePathArh(int32_t ID);
  fb::Query* SelectPathArh(TDateTime DtB, TDateTime DtE, int32_t SelFCode);
  // Appends "n;" per invoice of the sheet to StNom.
  bool SelectPathArhItems(int32_t ID, QString& StNom);
  static TRecPath FieldsToPathArh(const fb::Query& Q);
  // Quantity-correction protocol.
  bool InsertFProtEdC(const TRecEditCountSQL& Rec);
  fb::Query* SelectFProtEdC(TDateTime DtB, TDateTime DtE);
  // Joined with the pickers of each invoice; StGrSet a ";"-list of groups.
  fb::Query* SelectFProtEdC(TDateTime DtB, TDateTime DtE, const QString& StGrSet);
  static TRecEditCountSQL FieldsToRecEditCount(const fb::Query& Q);

  // Goods model lists: sorted in text order; the valued ones map the model
  // (as text) to the package size or percent.
  QStringList SelectActTov();
  QStringList SelectActTovWithName();
  bool TestActTov(int32_t Model);
  bool UpdateActTov(int32_t Model);
  bool DeleteActTov(int32_t Model);
  std::map<QString, double> SelectControlBox();
  bool TestControlBox(int32_t Model, double& Box);  // Box set only when the row exists
  bool UpdateControlBox(int32_t Model, double Box);
  bool DeleteControlBox(int32_t Model);
  QStringList SelectAkc();
  bool TestAkc(int32_t Model);
  bool UpdateAkc(int32_t Model);
  bool DeleteAkc(int32_t Model);
  QStringList SelectBonusBox();
  QStringList SelectBonusBoxWithName();
  bool TestBonusBox(int32_t Model);
  bool UpdateBonusBox(int32_t Model);
  bool DeleteBonusBox(int32_t Model);
  std::map<QString, double> SelectBonusProc();
  QStringList SelectBonusProcWithName();
  double TestBonusProc(int32_t Model);  // 0 without a row
  bool UpdateBonusProc(int32_t Model, double Proc);
  bool DeleteBonusProc(int32_t Model);
  int32_t GetBoxType(int32_t Model);
  bool UpdateBoxType(int32_t Model, int32_t CodeType);
  // The discount scale by document sum.
  fb::Query* SelectSysSale();
  bool UpdateSysSale(double DocSum, double Proc);
  bool DeleteSysSale();
  // The whole scale rewritten in one transaction (the old one stays on
  // failure); the scale read in ascending order.
  bool ReplaceSysSale(const std::vector<TSysSaleStep>& Steps);
  std::vector<TSysSaleStep> LoadSysSale();
  // Powers of attorney (FTRUST) and reconciliation acts (FVALID).
  bool InsertFTrust(const TTrustRec& Rec);
  bool UpdateFTrust(const TTrustRec& Rec);
  bool DeleteFTrust(int32_t ID);
  fb::Query* SelectFTrust();
  fb::Query* SelectFTrustMini();  // issued within 365 days of the server's date
  bool InsertFValid(const TTrustRec& Rec);
  bool UpdateFValid(const TTrustRec& Rec);
  bool DeleteFValid(int32_t ID);
  fb::Query* SelectFValid(TDateTime DtB, TDateTime DtE);  // DtB 0: no lower bound
  static TTrustRec FieldsToTrust(const fb::Query& Q);
  // Goods turnover: the writers run in the caller's TransW100 (false
  // without it); StSetSh a ","-list of account codes.
  bool UpdateTovOborotMinus(int32_t NN, int32_t Sh, TDateTime Dat, double Kol);
  bool UpdateTovOborotPlus(int32_t NN, int32_t Sh, TDateTime Dat, double Kol);
  bool UpdateTovOborotMinusV(int32_t NN, int32_t Sh, TDateTime Dat, double Kol);
  bool UpdateTovOborotPlusV(int32_t NN, int32_t Sh, TDateTime Dat, double Kol);
  fb::Query* SelectTovOborotKolOst(TDateTime SelDat, const QString& StSetSh);
  fb::Query* SelectTovOborotKolSale(TDateTime SelDat, const QString& StSetSh);
  bool DeleteTovOborot(TDateTime DatB, TDateTime DatE);  // a bound of 0 is open
  // The period's rows rebuilt from the posted documents (and the opening
  // stock, dated 01.01.2000) in one transaction.
  bool RebuildTovOborot(TDateTime DatB, TDateTime DatE, bool withOpening);
  // Sales statistics of the last month and the sell-by monitoring list.
  fb::Query* SelectABC();
  fb::Query* SelectKlientABC();
  bool InsertStatSale(const TRecStatSale& Rec);
  bool InsertStatSale100(const TRecStatSale& Rec);  // in the caller's TransW100
  bool DeleteStatSale();
  fb::Query* SelectStatSale();
  // The table replaced whole in one transaction.
  bool RebuildStatSale();
  bool UpdateDaysM(const TRecDaysM& Rec);
  bool DeleteDaysM(const TRecDaysM& Rec);
  fb::Query* SelectDaysM();
  // Document journals (complete documents, posted or not), payments and
  // whole-table reads; all prepared, not opened.
  fb::Query* SelectRepNklSumForMag(TDateTime DatB, TDateTime DatE, int32_t SelOrg);
  fb::Query* SelectRepNklSumForMagWithMark(TDateTime DatB, TDateTime DatE, int32_t SelOrg);
  fb::Query* SelectRepNklSumForMagViro(TDateTime DatB, TDateTime DatE);
  fb::Query* SelectRepPrhSumForMag(TDateTime DatB, TDateTime DatE, int32_t SelOrg);
  fb::Query* SelectRepPrhSumForMagWithMark(TDateTime DatB, TDateTime DatE, int32_t SelOrg);
  fb::Query* SelectRepNklSumSortWithPlata(TDateTime DatE);     // PLATA 0 when unpaid
  fb::Query* SelectRepNklSumWithDolg(TDateTime DatB, TDateTime DatE);  // PLATA NULL when unpaid
  fb::Query* SelectRepPrhSumOnly(TDateTime DatE);
  fb::Query* SelectRepPrhPayDat(TDateTime DatB, TDateTime DatE);  // by the payment date
  fb::Query* SelectRepNklAll();
  fb::Query* SelectRepNklAll(const QString& StNom);  // numbers of a ";12;15;" text
  fb::Query* SelectRepNklAll(TDateTime DatB, TDateTime DatE);
  fb::Query* SelectRepPrhAllNoBuf();
  fb::Query* SelectRepPrhAll(TDateTime DatB, TDateTime DatE);
  fb::Query* SelectRepPrhAllNoBuf(TDateTime DatB, TDateTime DatE);
  fb::Query* SelectRepNklListSF();
  // Header and line rows of the invoices numbered; nullptr for none.
  fb::Query* SelectRepNklFullSet(const std::vector<int32_t>& Noms);
  fb::Query* SelectRepNklFullSet2(const std::vector<int32_t>& Noms);  // with CODE_TYPE
  // Invoice look-ups, histories and small lists.
  double SelectRepNklOborot(TDateTime DatB, TDateTime DatE, int32_t CodeKl);
  // In the caller's T, over whole days.
  double SelectSaleSum(int32_t CodeKl, TDateTime DatB, TDateTime DatE, fb::Transaction& T);
  double SelectRepNklDocSum(int32_t DocNom);
  TDateTime SelectNklDatAndOrg(int32_t Nom, int32_t& OrgCode);  // OrgCode set only when found
  int32_t SelectNklNextNom(int32_t SelNom);  // 0 when none
  int32_t SelectNklPrevNom(int32_t SelNom);
  fb::Query* SelectRepNklHist(int32_t CodeKl);
  fb::Query* SelectRepPrhHist(int32_t CodeKl);  // -1: every supplier
  fb::Query* SelectRepNklForPPC();  // from the first day of the previous month
  fb::Query* SelectRepNklDayStat(TDateTime DatB, TDateTime DatE, int32_t SelSh);
  fb::Query* SelectRepDistr(const QString& SelTag);
  // Stock at a date over all accounts (model code as text -> entry),
  // archived lines, account names, the debt archive and service copies.
  void SelectTovOst(TDateTime Dat, std::map<QString, TRecOst>& L);
  fb::Query* SelectRepArhPrh();
  fb::Query* SelectRepArhVnk(bool FlagReCen);
  // Names of accounts 0.. into both name tables, in one transaction.
  bool UpdateShName(const QStringList& Names);
  bool UpdateOrInsertOldDolg(TDateTime Dat, int32_t Code, double DolgSum);
  // Items indexed by client code; codes of 100 and below are accounts.
  void SelectOldDolg(std::vector<TDolgInfo>& Items, TDateTime x);
  bool CopyBalansToOld(TDateTime DatB, TDateTime DatE);
  // Progress in percent to the callback (the caller's progress window).
  bool UpdateGrToDoc(const std::function<void(int)>& progress = {});
  // The cumulative discount: a buyer's written and posted sales on account
  // KS at sale prices (KOL * CZG) dated DatB..DatE (days), those before
  // DatCur into Prev, the others into Cur. False (both 0) on error.
  bool SelectAccumSaleSums(int32_t Kod, int32_t KS, TDateTime DatB, TDateTime DatCur, TDateTime DatE, double& Prev,
                           double& Cur);
  // ---- end of journals, look-ups and registers ----

 private:
  bool upsertTovOborot(const char* method, const char* column, int32_t NN, int32_t Sh, TDateTime Dat, double Kol);
  // The model-list family (journals/ModelLists.cpp).
  QStringList selectModelList(const char* method, const char* table);
  std::map<QString, double> selectModelValues(const char* method, const char* table, const char* column);
  QStringList selectModelNames(const char* method, const char* table);
  bool testModel(const char* method, const char* table, int32_t Model, const char* column = nullptr,
                 double* value = nullptr);
  bool updateModel(const char* method, const char* table, int32_t Model, const char* column = nullptr,
                   double value = 0);
  bool deleteModel(const char* method, const char* table, int32_t Model);
};

// ABC classes by the running markup total (highest markup first): 1 up to
// 80 %, 2 up to 95 %, 3 above; models without a markup above 0 dropped.
std::vector<TRecStatSale> ClassifyABC(const std::vector<TRecStatSale>& byMarkup);

// This part of the one data module (DataMod()).
TDmJournals& DataModJournals();

}  // namespace lmw
