#pragma once
// The sales force part of the data module: logistics, shops and staff,
// sales plans and picking sets.
// TDataMod (db/DataMod.h) holds every part; a file that uses only this one
// includes this header and reaches the one module through DataModSalesForce().
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "base/dates/DateTime.h"
#include "db/DataModCore.h"

namespace lmw {

struct TLogPPC;
class TRecTorgT;
class TRecAdrObj;
struct TRecWorkTP;
class TRecCarDrive;
struct TNklLog;
class TRecDL;
class TRecTrend;
class TRecPakt;
class TRecWorker;
struct TRecPrStep;
class TRecListSV;
class TRecWorkSV;
class TRecEscortSV;
struct TRecPF;

// The condition that a picking row of `alias` belongs to a sales invoice:
// a transfer's rows carry the same numbers as the invoices. Rows kept
// before the kind was stored are the invoices'.
inline QString SaleNaborRow(const QString& alias) {
  return QStringLiteral("(COALESCE(%1.DOC_CODE, 1) = 1)").arg(alias);
}

class TDmSalesForce : public virtual TDataModCore {
 public:
  // ---- Sales plans ----
  void InsertPlanFakt(const TRecPF& Rec, int32_t Code);
  TRecPF SelectPlanFakt(const QString& StCode, int32_t Code);
  fb::Query* SelectPlanFakt1000(const QString& StCode);
  fb::Query* SelectPlanFakt2000(const QString& StCode);
  void DeletePlanFakt1000(const QString& StCode, int32_t Code);
  void CopyPlanFakt(const QString& SelStCode, const QString& OldSt, const QString& NewSt);

  // ---- Picking sets (DocCode 1 invoice, 2 transfer) ----
  bool DeleteNabor(int32_t DocNom, int32_t DocCode);
  bool UpdateNabor(int32_t DocNom, int32_t NabNom, int32_t NabCode, int32_t DocCode);
  bool InsertNabor(int32_t DocNom, int32_t NabNom, int32_t NabCode, int32_t DocCode);
  // Makes the six zone rows of the document, then gives the zone its picker
  // and begin time; all or nothing.
  bool InsertNaborWithTime(int32_t DocNom, int32_t NabNom, int32_t NabCode, int32_t DocCode);
  bool UpdateNaborEndTime(int32_t DocNom, int32_t NabCode, int32_t DocCode);
  // Takes a picking stage for a picker only where nobody holds it yet,
  // making the document's stage rows first: 1 when this workstation got it,
  // 0 when another one holds it or took it at the same moment, -1 on error.
  int ClaimNabor(int32_t DocNom, int32_t NabNom, int32_t NabCode, int32_t DocCode);
  int32_t SelectNabCode(int32_t DocNom, int32_t NabNom, int32_t DocCode);
  fb::Query* SelectRepNab(TDateTime DatB, TDateTime DatE, int32_t SelCode, const QString& StGrSet);

  // ---- Sales force, logistics, shops and staff (src/db/salesforce) ----
  // Handheld and automatic order log.
  void InsertFLogPPC(const QString& WinName, const TLogPPC& Rec);
  void UpdateFLogPPCStatus(int32_t ID, const TLogPPC& Rec);
  fb::Query* SelectFLogPPC(const QString& WinName, TDateTime DatB);
  fb::Query* SelectFLogPPCForRep(TDateTime SelDat);
  fb::Query* SelectForRepFLogPPC(TDateTime DatB, TDateTime DatE);
  static TLogPPC FieldsToLogPPC(const fb::Query& Q);
  // Outlets, their linked counterparties, map rows and address objects.
  // Filters below 0 mean any; SelDay 0..6 is Monday..Sunday.
  fb::Query* SelectListTT(int32_t SelCodeType, int32_t SelCodeDistrict, int32_t SelCodeMg, int32_t SelCodeGrK);
  fb::Query* SelectListTTPlus(int32_t SelCodeType, int32_t SelCodeDistrict, int32_t SelDay);
  fb::Query* SelectListTTGPS(double Lat, double Lon, int32_t SelCodeType, double Dist);
  // A record with ID 0 is stored as a new outlet with an id of its own.
  void UpdateListTT(const TRecTorgT& Rec);
  void DeleteListTT(int32_t SelID);
  fb::Query* SelectLinkTT(int32_t SelID);
  TRecTorgT SelectLinkRecTT(int32_t CodeKl);
  void UpdateLinkTT(int32_t IdTT, int32_t CodeKl);
  void DeleteLinkTT(int32_t SelID, int32_t SelCodeKl);
  int32_t SelectCodeForAKB(int32_t SelID);
  fb::Query* SelectAnalticTT(int32_t ID);
  void UpdateTempTT(int32_t ID, const QString& TempCode, const QString& Info, const QString& DopCode,
                    int32_t ColorCode);
  fb::Query* SelectPrimTT();
  fb::Query* SelectSaleTT(TDateTime DtB, TDateTime DtE);
  fb::Query* SelectAdrObj(const QString& StFind);
  TRecAdrObj SelectOneAdrObj(const QString& StGUID);
  // Representatives: plans (day 0 debts, day 1 sales, other days visits),
  // GPS points, day counts (on Query20 in Trans20, started when idle and
  // left open), outlet statuses and messages to the handhelds.
  void UpdateWorkTP(const TRecWorkTP& Rec);
  void DeleteWorkTP(const TRecWorkTP& Rec);
  fb::Query* SelectAllWorkTP();
  fb::Query* SelectWorkTPList(TDateTime SelDat, const QString& SelDir);
  fb::Query* SelectWorkTP(TDateTime SelDat, const QString& SelDir);
  int32_t SelectPathCount(TDateTime SelDat, const QString& SelDir);
  // SelStatus -1 any, 1 order, 2 payment, 4 visit only.
  int32_t SelectKlCount(TDateTime SelDat, const QString& SelDir, int32_t SelStatus);
  int32_t SelectCountWork(TDateTime SelDat, const QString& SelDir);
  int32_t SelectCountGPS(TDateTime SelDat, const QString& SelDir);
  QString SelectInfoGPS(TDateTime SelDat, const QString& SelDir);
  int32_t SelectCountAKB(TDateTime DatB, TDateTime DatE, const QString& SelDir);
  fb::Query* SelectGPSInfoMinMax(TDateTime SelDat, const QString& SelDir);
  fb::Query* SelectGPSInfo(TDateTime MinTime, TDateTime MaxTime, const QString& SelDir);
  fb::Query* SelectRepGPS(TDateTime DatB, TDateTime DatE, const QString& CodeTP);
  void DeleteDirTP(const QString& SelDir);
  void InsertDirTP(const QString& SelDir, int32_t CodeGr);
  // The folder's groups replaced in one transaction; false (and the old
  // groups) on error.
  bool ReplaceDirTP(const QString& SelDir, const std::vector<int32_t>& CodeGr);
  void UpdateOrInsertListDirTP(const QString& SelDir, const QString& SelName, int32_t Kod);
  fb::Query* SelectProfilTT(int32_t SelStatus);
  void SelectListTP(QStringList& L);
  void InsertMesTP(const QString& StDir, const QString& StTitle, const QString& StMes);
  // Facts of the representatives' plans, in Trans20 (started when idle,
  // left open). Code texts are ";101;205;" (";" alone: none). Steps 1-4
  // show an error in a box and give what they had.
  QString SelectFactSumClasterTP_step1(const QString& StDirTP);
  QString SelectFactSumClasterTP_step2(int32_t ClasterCode);
  double SelectFactSumClasterTP_step3(TDateTime DatB, TDateTime DatE, const QString& StKlKod, const QString& StGrKod,
                                      double& Delta);
  // Buyers whose purchases in the groups exceed 200.
  int32_t SelectFactSumClasterTP_step4(TDateTime DatB, TDateTime DatE, const QString& StKlKod,
                                       const QString& StGrKod);
  double SelectFactSumClasterTP(TDateTime DatB, TDateTime DatE, const QString& StDirTP, int32_t ClasterCode);
  double SelectFactSumTPPlus(TDateTime DatB, TDateTime DatE, const QString& StDirTP, double& ItGrav, double& Delta);
  double SelectFactSumTP(TDateTime DatB, TDateTime DatE, const QString& StDirTP);
  TRecPF SelectPlanFaktTrans20(const QString& StCode, int32_t Code);
  fb::Query* SelectAllDolgTP(TDateTime SelDat);
  // Picking board: posted invoices of the account delivered in the period
  // with their picking rows (zones 1-4 from "#n" in group names), box
  // counts, pickers; drivers and the driver bound to an invoice.
  fb::Query* SelectNklForNab(TDateTime BeginDat, TDateTime EndDat, int32_t SelSh, int32_t NotCarCode1,
                             int32_t NotCarCode2, int32_t NotCarCode3, int32_t NotCarCode4, int32_t NotCarCode5,
                             bool FlagDelay);
  void UpdateNklBoxCountPlus(int32_t DocNom, int32_t PlusVal);
  void UpdateNklBoxCountNom(int32_t DocNom);
  fb::Query* SelectStNab(int32_t DocNom, fb::Transaction& T);
  QString SelectStNab(int32_t DocNom);
  fb::Query* SelectNabRep(TDateTime BeginDat, TDateTime EndDat);
  void UpdateCarDrive(const TRecCarDrive& Rec);
  fb::Query* SelectCarDrive();
  TRecCarDrive SelectCarDrive(int32_t ID);
  static TRecCarDrive FieldsToCarDrive(const fb::Query& Q);
  void UpdateCarDocID(int32_t DocN, int32_t CarID);
  int32_t SelectCarDocID(int32_t DocN);
  // Shop sales log copied from the chain's hub; lines used for invoices.
  void UpdateLogNkl(int32_t ID, TDateTime TS, const TNklLog& Rec);
  void UpdateLogNklCardNom(const TNklLog& Rec, int32_t NewCardNom);
  int32_t GetMaxIDLogNkl();
  void LoadListShopLogNkl(QStringList& Items);
  fb::Query* SelectLogNkl(TDateTime DtB, TDateTime DtE);
  fb::Query* SelectLogNklProblem(TDateTime DtB, TDateTime DtE);
  fb::Query* SelectLogNklItems(int32_t DocNom, const QString& CodeTT, TDateTime DtB, TDateTime DtE);
  fb::Query* SelectLogNklForSale(TDateTime DatB, TDateTime DatE, int32_t SelWorkCode);
  void UpdateLogNklSale(int32_t ID, int32_t DocN);
  // Trusted persons, route-sheet drivers and directions, contracts.
  void UpdateFileDL(const TRecDL& Rec);
  fb::Query* SelectFileDL();
  void UpdateCar(const TRecTrend& Rec);
  fb::Query* SelectCar();
  void DeleteAllCar();
  void UpdateTrend(const TRecTrend& Rec);
  fb::Query* SelectTrend();
  void DeleteAllTrend();
  // A whole list replaced in one transaction; false (and the old list) on
  // error.
  bool ReplaceAllCar(const std::vector<TRecTrend>& L);
  bool ReplaceAllTrend(const std::vector<TRecTrend>& L);
  // A negative ID is replaced by a new one from PAKT_GEN, written back.
  void UpdatePakt(TRecPakt& Rec);
  void DeletePakt(const TRecPakt& Rec);
  // DtB 0: no lower bound.
  fb::Query* SelectPakt(TDateTime DtB, TDateTime DtE);
  // Employees, their marks and day statuses; planned receipts with the
  // history of their planned dates and the workers' payments. The writers
  // that return bool show a failure in a box "Ошибка"; a new employee or
  // planned receipt gets its id written back into the record.
  bool UpdateWorker(TRecWorker& Rec);
  TRecWorker SelectWorker(int32_t ID);
  TRecWorker SelectWorker(const QString& Code);
  // One employee from a row of WORKER (the list and the day's marks).
  static TRecWorker WorkerFromRow(const fb::Query& q);
  fb::Query* SelectWorkerList();
  void InsertWorkerLog(int32_t ID);
  void InsertWorkerStatus(int32_t ID, TDateTime Dat, int32_t Status);
  fb::Query* SelectWorkerLog(TDateTime SelDat);
  fb::Query* SelectPrStep(TDateTime DatB, TDateTime DatE);
  bool UpdatePrStep(TRecPrStep& Rec);
  bool InsertPrStepLog(int32_t ID, TDateTime DatPlanOld);
  fb::Query* SelectPrStepWithWorker(TDateTime DatB, TDateTime DatE);
  fb::Query* SelectPrWorkerMoney(int32_t IdPrStep);
  bool UpdateWorkerMoney(int32_t IdPrStep, int32_t IdPrWorker, double SumM);
  // Supervisors (ID 0 stores a new one), their day tasks and escorts.
  void UpdateListSV(const TRecListSV& Rec);
  void DeleteListSV(const TRecListSV& Rec);
  fb::Query* SelectListSV();
  fb::Query* SelectListWorkSV();
  void UpdateWorkSV(const TRecWorkSV& Rec);
  // The result of every task of the supervisor's day.
  void UpdateWorkSV(int32_t SelID, TDateTime SelDat, const QString& Res);
  void DeleteWorkSV(int32_t SelID, TDateTime SelDat, int32_t SelWork);
  fb::Query* SelectDayWorkSV(int32_t SelID, TDateTime SelDat);
  TRecWorkSV SelectWorkSV(int32_t SelID, TDateTime SelDat);
  void UpdateEscortSV(const TRecEscortSV& Rec);
  TRecEscortSV SelectEscortV(int32_t SelID, TDateTime SelDat);
  // ---- end of sales force, logistics, shops and staff ----
};

// This part of the one data module (DataMod()).
TDmSalesForce& DataModSalesForce();

}  // namespace lmw
