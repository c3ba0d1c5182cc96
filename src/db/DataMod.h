#pragma once
// The main data module: the one way to the main database in SQL mode. It
// owns the connection, every transaction and the query objects bound to
// them, and its methods each run one piece of SQL and map between rows and
// the program's records. The connection opens on first use.
//
// Methods catch database errors and give their neutral result (0, empty,
// false), as callers expect; every caught error is also logged and kept in
// lastError(), so a failed write is never taken for a done one.
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <unordered_set>
#include <variant>
#include <vector>

#include "base/DateTime.h"
#include "platform/fb/Connection.h"
#include "platform/fb/Query.h"
#include "platform/fb/Script.h"
#include "platform/fb/Transaction.h"
#include "model/clients/KlElem.h"
#include "store/RecordsClient.h"
#include "store/RecordsGoods.h"
#include "store/StockRecords.h"

namespace lmw {

struct TWarn;
struct TReason;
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
struct TProt;
struct TRecPath;
class TRecOst;
class TRecStatSale;
class TRecDaysM;
struct TTrustRec;
struct TRecEditCountSQL;
struct TSysSaleStep;
struct TLogRep;
class TLog;
struct Baz;
struct Kcc;
struct TRecTreeKl;
struct TRecTag;
struct TDolgInfo;
struct TRecPF;
struct TProtDifCenPlus2;
class TStatRec;
class TRecRetDoc;
class TRecRetItems;
class TRecDocHub;
struct TRecAvans;
class TBzElem;
class TBzListRec;
class TBzListRecMini;
class TInitOstElem;
class TRecBufDolg;
class TRecDatPay;
class TRecPrimPay;
// The goods code of a grid item (the data module's goods lists).
int32_t goodsCodeOf(const TBzElem* e);

struct TGrupNameA;
struct Prihod_1;
struct Prihod_2;
struct Naklad_1;
struct Vdok_1;
struct TRecItogSum;
struct TAccountRec;
struct DocTable;
class TRecOrder;
class TRecOzon;
class TRecSbisStatus;
class TRecDogovor;
class TRecPostBonus;
class TRecMercuryKl;
class TRecMercuryOst;
class TRecMercuryDoc;
class TRecMercuryDocItem;
class TRecStr;
class TRecNormCen;
class TRecDL;
struct TRecReject;
class TRecOrderItem;
class TRecSNInfo;
class TRecList;
class TRecGood;
class TRecKlient;
class TRecInvZag;
class TRecInvTl;
template <class Rec>
struct DocColumn;

class TDataMod {
 public:
  TDataMod();
  ~TDataMod();
  TDataMod(const TDataMod&) = delete;
  TDataMod& operator=(const TDataMod&) = delete;

  // The module's own lifecycle: its buffers made empty (the constructor
  // runs it), and emptied with the client read transaction ended (the
  // destructor runs it).
  void DataModuleCreate();
  void DataModuleDestroy();

  // The connection settings as they stand in the global settings now.
  static fb::ConnectParams connectParams();

  void ConnectDB();
  void DisConnectDB();
  bool connected() const { return DataBase.isOpen(); }
  int32_t GetUniverID();

  // Manual transactions.
  void StartTDocSave();
  void CommitTDocSave();
  void RollBackTDocSave();
  void StartW11();
  void CommitW11();
  void StartT12();
  void CommitT12();
  void RollBackT12();
  void StartR11();
  void CommitR11();
  // Commits the general writer's transaction (callers that wrote with
  // FlagCommit false).
  void CommitW();
  void RollBackW();

  // ---- Window locks, document blocks and small logs ----
  // One lock transaction per name: releasing or losing one lock leaves the
  // others held. 1 taken (also when this module holds it already), -1 held
  // elsewhere (the holder is shown) or on error.
  int32_t BlockName(const QString& SelName, const QString& Info);
  // Releases every lock of this module, or the named one.
  void UnBlockName();
  void UnBlockName(const QString& SelName);
  bool HoldsBlockName(const QString& SelName) const;
  void InsertBlockDoc(int32_t DocNom);
  bool TestBlockDoc(int32_t DocNom);
  void UpdateBlockDoc(int32_t DocNom);
  void InsertLogDoc(int32_t DocNom, int32_t NN, double OldKol, double NewKol, const QString& FName);
  void InsertLogPrintCheck(int32_t DocNom);
  bool TestLogPrintCheck(int32_t DocNom);
  bool TestLogPrintCheck(int32_t DocNom, fb::Transaction& T);

  // ---- Work logs ----
  void InsertFLog(const TLog& Rec);
  void InsertFLogRep(const TLogRep& Rec);
  fb::Query* SelectFLog(TDateTime DatB, TDateTime DatE);
  fb::Query* SelectFLogRep(TDateTime DatB, TDateTime DatE);
  fb::Query* SelectWarn(TDateTime DatB, TDateTime DatE);
  static TLog FieldsToFLog(const fb::Query& Q);
  static TLogRep FieldsToFLogRep(const fb::Query& Q);
  static TWarn FieldsToWarn(const fb::Query& Q);

  // ---- Document number counters ----
  int32_t GetLastN(int32_t Ind, int32_t Delta);
  int32_t GetLastNOrg(int32_t Org, int32_t Delta);
  bool SetLastNOrg(int32_t Org, int32_t NewVal);
  // The organisation's generator exists after this (made here, or by
  // another workstation at the same moment); false when it cannot be.
  bool createLastNOrg(int32_t Org, bool setToOne);
  bool lastNOrgExists(int32_t Org);

  // ---- Document-save transaction: header re-read and rewrite ----
  // Inside TransDocSave (StartTDocSave first); errors reach the caller.
  Naklad_1 SelectDocNkl(int32_t DocN);
  Vdok_1 SelectDocVnk(int32_t DocN);
  Prihod_1 SelectDocPrh(int32_t DocN);
  Prihod_1 SelectDocRePr(int32_t DocN);
  void UpdateDocNkl(const Naklad_1& RecZ);
  void UpdateDocVnk(const Vdok_1& RecZ);
  void UpdateDocPrh(const Prihod_1& RecZ);
  void UpdateDocRePr(const Prihod_1& RecZ);
  // A new sales invoice with its lines and totals inserted in TransDocSave,
  // so that the posting that follows commits or rolls back with it. The
  // record gets the number the table gave it; the new id is returned.
  int32_t InsertNklForDoc(Naklad_1& RecZ, const std::vector<Prihod_2>& lines);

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

  // ---- Sales plans ----
  void InsertPlanFakt(const TRecPF& Rec, int32_t Code);
  TRecPF SelectPlanFakt(const QString& StCode, int32_t Code);
  fb::Query* SelectPlanFakt1000(const QString& StCode);
  fb::Query* SelectPlanFakt2000(const QString& StCode);
  void DeletePlanFakt1000(const QString& StCode, int32_t Code);
  void CopyPlanFakt(const QString& SelStCode, const QString& OldSt, const QString& NewSt);

  // ---- Order fulfilment protocol ----
  void InsertProtDif(const TProtDifCenPlus2& Rec);
  fb::Query* SelectProtDif(TDateTime DtB, TDateTime DtE);
  fb::Query* SelectProtDifSum(TDateTime DtB, TDateTime DtE);
  fb::Query* SelectProtDifGr(TDateTime DtB, TDateTime DtE);
  static TProtDifCenPlus2 FieldsToProtDif(const fb::Query& Q);

  // ---- Goods model upkeep ----
  bool TestModel(int32_t Model, double& BazaCount, double& DocCount);
  // As TestModel, and ok false when a database error cut the test short
  // (TestModel itself then answers "agrees").
  bool TestModelChecked(int32_t Model, double& BazaCount, double& DocCount, bool& ok);
  void LoadAllModel(QStringList& L);
  void LoadNewModel(QStringList& L, int32_t MCount);
  int32_t DelFreePos(const QStringList& L);
  int32_t DelFreePosNotLast();

  // ---- Client debt summaries ----
  void DelDolgKl();
  void InsertDolgKl(const TDolgInfo& Rec);
  TDolgInfo SelectDolgKl(int32_t Kod);
  void DelDolgKlDat(TDateTime SelDat);
  void InsertDolgKlDat(const TDolgInfo& Rec, TDateTime SelDat);
  fb::Query* SelectDolgKlDat(TDateTime SelDat);
  // The whole save of the summary (or of a date's snapshot) in one
  // transaction: the old rows stay when any insert fails.
  bool ReplaceDolgKl(const std::vector<TDolgInfo>& Rows);
  bool ReplaceDolgKlDat(const std::vector<TDolgInfo>& Rows, TDateTime SelDat);

  // ---- Client group tags (SQL mode only) ----
  QString SelectKlTag(int32_t CodeTag, int32_t Code);
  QString SelectKlTag(int32_t CodeTag, int32_t Code, fb::Transaction& T);
  QString SelectGrKlTag(int32_t CodeTag, int32_t Code);
  // The lists are keyed by the node's ID (resp. CODE_TAG#KLIENT_KOD).
  void SelectKlTagList(std::map<QString, TRecTreeKl>& L);
  void SelectKlTags(std::map<QString, TRecTag>& L);
  void UpdateKlTag(int32_t CodeTag, int32_t Code, const QString& NewTag);

  // ---- Key-value data ----
  int32_t SelectInfoValInt(int32_t Kod, const QString& Key);
  double SelectInfoValFloat(int32_t Kod, const QString& Key);
  TDateTime SelectInfoValDT(int32_t Kod, const QString& Key);
  QString SelectInfoValString(int32_t Kod, const QString& Key);
  // A date-time is a double too: the number and date writers have their
  // own names so an overload cannot pick the wrong column.
  void UpdateInfoValFloat(int32_t Kod, const QString& Key, double NewVal);
  void UpdateInfoValDT(int32_t Kod, const QString& Key, TDateTime NewVal);
  void UpdateInfoVal(int32_t Kod, const QString& Key, int32_t NewVal);
  void UpdateInfoVal(int32_t Kod, const QString& Key, const QString& NewVal);

  // ---- Feature-use statistics and representatives' pay ----
  void SetStat(int32_t Code, int32_t CodeInfo);
  // L: report code (decimal) -> counters.
  void SelectStat(std::map<QString, TStatRec>& L, bool FlagTest);
  double SelectZPTorg(int32_t Kod, TDateTime Dat);
  void UpdateZPTorg(int32_t Kod, double ZPSum, TDateTime Dat);

  // ---- Report queries ----
  // Each returns its query object built, not opened (nullptr when building
  // failed); the caller opens it, maps the rows and closes it with commit.
  // Codes at -1 and the organisation 1000 filter nothing; a goods-group set
  // (codes 0..200, bit k of byte k / 8) that is empty adds nothing.
  using TGrSet = std::array<uint8_t, 26>;  // goods groups 0..207, bit k for group k
  // The current operator's goods groups, set by the login: all allowed, or
  // the text of the denied ones ("4,9,120") that FlagRightGr excludes.
  bool OperAllGroups = true;
  QString OperDeniedGroups;

  // Sales and receipt lines with their headers, [DatB, DatE).
  fb::Query* SelectRepNklNoBuf(TDateTime DatB, TDateTime DatE, int32_t KodProv, int32_t SelOrg, int32_t SelSek,
                               int32_t KodPst, const QString& SelName, const QString& SelNameNot, const TGrSet& GrSet,
                               const TGrSet& NotGrSet, bool FlagRightGr, bool FlagReturn,
                               const QStringList* ListSelModel, bool FlagSortN, bool FUseDD);
  fb::Query* SelectRepNklMinNoBuf(TDateTime DatB, TDateTime DatE, int32_t KodProv, int32_t SelOrg, int32_t SelSek,
                                  int32_t KodPst, const QString& SelName, const QString& SelNameNot,
                                  const TGrSet& GrSet, const TGrSet& NotGrSet, bool FlagRightGr, bool FlagReturn,
                                  const QStringList* ListSelModel);
  fb::Query* SelectRepPrhNoBuf(TDateTime DatB, TDateTime DatE, int32_t KodProv, int32_t SelOrg, int32_t SelSek,
                               int32_t KodPst, const QString& SelName, const TGrSet& GrSet, const TGrSet& NotGrSet,
                               bool FlagRightGr, bool FlagReturn, const QStringList* ListSelModel);
  // Goods movement: every posted complete line, no date bound.
  fb::Query* SelectRepNklForMoveNoBuf(int32_t NN, int32_t H, int32_t Kod, int32_t SelSek, const TGrSet& GrSet);
  fb::Query* SelectRepNklForMoveDadezNoBuf(int32_t NN, int32_t H, int32_t Kod, int32_t SelSek, const TGrSet& GrSet);
  // DatE -1: no bound.
  fb::Query* SelectRepNklDadezNoBuf(TDateTime DatE);
  fb::Query* SelectRepPrhForMoveNoBuf(int32_t NN, int32_t H, int32_t K_P, int32_t SelSek, const TGrSet& GrSet);
  fb::Query* SelectRepPrhForMoveNoBuf();
  // One document's lines; the overloads with T read in the caller's
  // transaction (QueryLoad100), which they neither connect nor end.
  fb::Query* SelectRepNklTl(int32_t ID, int32_t SelSek, const TGrSet& GrSet, const QStringList* ListSelModel,
                            fb::Transaction& T);
  fb::Query* SelectRepNklTl(int32_t ID, int32_t SelSek, const TGrSet& GrSet);
  fb::Query* SelectNklSek(int32_t ID, fb::Transaction& T);
  fb::Query* SelectRepPrhTlTrans(int32_t ID, int32_t SelSek, fb::Transaction& T);
  fb::Query* SelectRepPrhTlTrans(int32_t ID, int32_t SelSek, const TGrSet& GrSet, fb::Transaction& T);
  fb::Query* SelectRepPrhTl(int32_t ID, int32_t SelSek);
  fb::Query* SelectRepPrhTl(int32_t ID, int32_t SelSek, const TGrSet& GrSet);

  // Aggregates. StGrSet and Sh are ";"-lists of codes (bound as text).
  // A date bound of 0 is left out, where the sums say so.
  double SelectRepNklZSum(TDateTime DatB, TDateTime DatE, const QString& StGrSet, double& RSum, const QString& Sh);
  double SelectRepPrhZSum(TDateTime DatB, TDateTime DatE, const QString& StGrSet, double& RSum);
  fb::Query* SelectRepNklZSumSKU(TDateTime DatB, TDateTime DatE, const QString& StGrSet, const QString& Sh);
  fb::Query* SelectRepPrhZSumSKU(TDateTime DatB, TDateTime DatE, const QString& StGrSet);
  fb::Query* SelectRepNklTovOborot(TDateTime DatB, TDateTime DatE);
  fb::Query* SelectRepPrhTovOborot(TDateTime DatB, TDateTime DatE);
  // SelBO: a client-group tag, or "(все)" for every buyer.
  fb::Query* SelectRepNklGrSum(TDateTime DatB, TDateTime DatE, const QString& SelBO);
  fb::Query* SelectRepNklGrSumSelKl(TDateTime DatB, TDateTime DatE, int32_t SelKl);
  fb::Query* SelectRepNklGr(TDateTime DatB, TDateTime DatE, int32_t SelGrKl, const TGrSet& GrSet);
  fb::Query* SelectRepNklNotGr(TDateTime DatB, TDateTime DatE, int32_t SelGrKl, const TGrSet& GrSet);
  fb::Query* SelectRepSaleViro01(int32_t H, int32_t Kod, TDateTime DatB, TDateTime DatE, const TGrSet& GrSet);
  fb::Query* SelectNklAllOborot();
  fb::Query* SelectPrhAllOborot();
  fb::Query* SelectModelPst();
  // On Query20 in Trans20 (started here when it is not): the caller commits.
  fb::Query* SelectOrgPrh(const QString& SelName);
  // Models sold to a client group, unposted invoices too.
  int32_t SelectRepNklSKUCount(TDateTime DatB, TDateTime DatE, int32_t CodeGrKl);

  // Headers with their totals. The Sum family: KodProv -1 and SelOrg 1000
  // are any, DatE always bounds. The ForList family: KodProv 0 and SelOrg -1
  // are any, a date of 0 is no bound.
  fb::Query* SelectRepNklSumNoBuf(TDateTime DatB, TDateTime DatE, int32_t KodProv, int32_t SelOrg, int32_t CodeKl,
                                  int32_t CodeSh);
  fb::Query* SelectRepNklSumDDNoBuf(TDateTime DatB, TDateTime DatE, int32_t KodProv, int32_t SelOrg, int32_t CodeKl,
                                    int32_t CodeSh);
  fb::Query* SelectRepPrhSum(TDateTime DatB, TDateTime DatE, int32_t KodProv, int32_t SelOrg, int32_t CodeKl,
                             int32_t CodeSh);
  fb::Query* SelectRepNklSumForListNoBuf(TDateTime DatB, TDateTime DatE, int32_t KodProv, int32_t SelOrg,
                                         int32_t CodeKl, int32_t CodeSh, bool FlagNotF1, bool FUseDateP, bool FUseDD);
  fb::Query* SelectRepNklSumAndBonusForListNoBuf(TDateTime DatB, TDateTime DatE, int32_t KodProv, int32_t SelOrg,
                                                 int32_t CodeKl, int32_t CodeSh, bool FlagNotF1, bool FUseDateP,
                                                 bool FUseDD);
  fb::Query* SelectRepPrhSumForListNoBuf(TDateTime DatB, TDateTime DatE, int32_t KodProv, int32_t SelOrg,
                                         int32_t CodeKl, int32_t CodeSh, bool FlagNotF1, bool FUseDateP, bool FUseDD);

  // Money operations.
  fb::Query* SelectRepBalansNoBuf(TDateTime DatB, TDateTime DatE, int32_t SelOrg, int32_t CodeKl, int32_t CodeSh);
  fb::Query* SelectRepBalansAllNoBuf();
  fb::Query* SelectRepBalansAllNoBuf(TDateTime DatB, TDateTime DatE);
  fb::Query* SelectBalansRec(int32_t SelID);
  fb::Query* SelectBalansAllOborot();
  double SelectBalansPSumNkl(int32_t DocNom, int32_t CodeKl);
  double SelectBalansPSumPrh(int32_t DocNom, int32_t CodeKl);
  int32_t SelectBalansMaxDocNomI(int32_t CodeSh);
  int32_t SelectBalansMaxDocNomP(int32_t CodeSh);
  // Received by Code minus given by Code, over all time.
  double SelectBalansOborot(int32_t Code);
  // Operations whose comment holds StTest as plain text.
  int32_t TestBalansComent(const QString& StTest);

  // Internal transfers.
  fb::Query* SelectRepVnkAllNoBuf();
  fb::Query* SelectRepVnkForMoveNoBuf(int32_t NN, int32_t H, int32_t SelSek, const TGrSet& GrSet);
  fb::Query* SelectRepVnkForMoveNoBuf(int32_t NN, int32_t H, TDateTime DatB, TDateTime DatE, int32_t SelSek,
                                      const TGrSet& GrSet);
  fb::Query* SelectRepVnkForMoveNoBuf();
  fb::Query* SelectRepVnkForMoveNoBuf(TDateTime DatB, TDateTime DatE);
  // SelOrg filters nothing: transfers carry no organisation.
  fb::Query* SelectRepVnkSumNoBuf(TDateTime DatB, TDateTime DatE, int32_t KodProv, int32_t SelOrg, int32_t CodeI,
                                  int32_t CodeP);
  fb::Query* SelectRepVnkSumForMagNoBuf(TDateTime DatB, TDateTime DatE);
  fb::Query* SelectRepVnkSumForMagWithNab(TDateTime DatB, TDateTime DatE);
  fb::Query* SelectRepVnkSumCountForMagNoBuf(TDateTime DatB, TDateTime DatE);
  fb::Query* SelectRepVnkTl(int32_t ID);
  fb::Query* SelectRepVnkTlTrans(int32_t ID, fb::Transaction& T);
  double SelectRepVnkZSum(TDateTime DatB, TDateTime DatE, const QString& StGrSet, double& RSum, const QString& Sh);
  fb::Query* SelectRepVnkZSumSKU(TDateTime DatB, TDateTime DatE, const QString& StGrSet, const QString& Sh);
  fb::Query* SelectRepVnkMinusTovOborot(TDateTime DatB, TDateTime DatE);
  fb::Query* SelectRepVnkPlusTovOborot(TDateTime DatB, TDateTime DatE);
  // nullptr (and a logged error) for an empty set.
  fb::Query* SelectRepVnkGr(int32_t HI, int32_t HP, TDateTime DatB, TDateTime DatE, const TGrSet& GrSet);

  // Revaluation acts.
  fb::Query* SelectRepRePrForMoveNoBuf(int32_t NN, int32_t H, int32_t K_P, int32_t SelSek, const TGrSet& GrSet);
  fb::Query* SelectRepRePrNoBuf(TDateTime DatB, TDateTime DatE);
  fb::Query* SelectRepRePrSum(TDateTime DatB, TDateTime DatE, int32_t KodProv, int32_t SelOrg, int32_t CodeKl,
                              int32_t CodeSh);
  // Posted or not.
  fb::Query* SelectRepRePrSumForMag(TDateTime DatB, TDateTime DatE, int32_t SelOrg);
  fb::Query* SelectRePrAllOborot();

  // ---- Picking sets (DocCode 1 invoice, 2 transfer) ----
  bool DeleteNabor(int32_t DocNom, int32_t DocCode);
  bool UpdateNabor(int32_t DocNom, int32_t NabNom, int32_t NabCode, int32_t DocCode);
  bool InsertNabor(int32_t DocNom, int32_t NabNom, int32_t NabCode, int32_t DocCode);
  // Makes the six zone rows of the document, then gives the zone its picker
  // and begin time; all or nothing.
  bool InsertNaborWithTime(int32_t DocNom, int32_t NabNom, int32_t NabCode, int32_t DocCode);
  bool UpdateNaborEndTime(int32_t DocNom, int32_t NabCode, int32_t DocCode);
  int32_t SelectNabCode(int32_t DocNom, int32_t NabNom, int32_t DocCode);
  fb::Query* SelectRepNab(TDateTime DatB, TDateTime DatE, int32_t SelCode, const QString& StGrSet);

  // ---- Return requests, order events, prepayments, hub statuses ----
  bool UpdateRetDoc(const TRecRetDoc& Rec);
  bool UpdateRetItems(const TRecRetItems& Rec);
  // Requests of (DatB, DatE], whole days.
  fb::Query* SelectRet(TDateTime DatB, TDateTime DatE);
  bool UpdateEventInfo(int32_t DocN, const QString& InfoEvent, double SumEvent);
  // "150 " + the text; empty without a row.
  QString SelectEventInfo(int32_t SelDocN);
  // In the caller's TransW100, without commit.
  bool UpdateOrInsertAvans100(const TRecAvans& Rec);
  // (DtB, DtE].
  fb::Query* SelectAvans(TDateTime DtB, TDateTime DtE);
  bool UpdateHubDocStatus(const TRecDocHub& Rec);
  static TRecRetItems FieldsToRet(const fb::Query& Q);
  static TRecAvans FieldsToAvans(const fb::Query& Q);

  // Prepared query in the caller's transaction: not connected, T set.
  fb::Query* preparedIn(const char* method, fb::Query& q, fb::Transaction& T,
                        const std::function<void(fb::Query&)>& build);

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

  // ---- The shapes of the methods ----
  // A statement of the module prepared once per attachment and reused: the
  // query object kept for this text on this transaction.
  fb::Query& cachedQuery(fb::Transaction& t, const QString& sql);
  // Prepared query: text and parameters set, not opened; nullptr when
  // building failed.
  template <class Build>
  fb::Query* prepared(const char* method, fb::Query& q, Build&& build) {
    return guarded<fb::Query*>(method, nullptr, [&] {
      ConnectDB();
      resetQuery(q);
      build(q);
      return &q;
    }, &q);
  }
  // One value: the first row through `read`, the neutral value when there
  // is none or on error; closed with commit.
  template <class R, class Build, class Read>
  R readValue(const char* method, fb::Query& q, R neutral, Build&& build, Read&& read) {
    return guarded<R>(method, neutral, [&] {
      ConnectDB();
      resetQuery(q);
      build(q);
      q.open();
      R r = q.eof() ? neutral : read(q);
      q.close(true);
      return r;
    }, &q);
  }
  // List: every row to `row`; an error keeps what was added. False on error.
  template <class Build, class Row>
  bool readRows(const char* method, fb::Query& q, Build&& build, Row&& row) {
    return guardedVoid(method, [&] {
      ConnectDB();
      resetQuery(q);
      build(q);
      q.open();
      for (; !q.eof(); q.next()) row(q);
      q.close(true);
    }, &q);
  }
  // Writer: executes and commits the query's transaction. On error the
  // transaction is rolled back (so what ran before in it goes too) and
  // false comes back.
  template <class Build>
  bool writeCommit(const char* method, fb::Query& q, Build&& build) {
    return guardedVoid(method, [&] {
      ConnectDB();
      resetQuery(q);
      build(q);
      q.execute();
      q.transaction()->commit();
    }, &q);
  }
  // Reader in the caller's transaction: closes the cursor, never ends T;
  // a T that did not start gives the neutral value.
  template <class R, class Build, class Read>
  R readValueIn(const char* method, fb::Query& q, fb::Transaction& T, R neutral, Build&& build, Read&& read) {
    if (!T.active()) return neutral;
    return guarded<R>(method, neutral, [&] {
      resetQuery(q);
      q.setTransaction(&T);
      build(q);
      q.open();
      R r = q.eof() ? neutral : read(q);
      q.close(false);
      return r;
    }, &q);
  }
  // Writer in the caller's (started) transaction: executes, commits nothing.
  template <class Build>
  bool writeIn(const char* method, fb::Query& q, Build&& build) {
    return guardedVoid(method, [&] {
      resetQuery(q);
      build(q);
      q.execute();
    }, &q);
  }

  // Logs and options.
  void InsertULog(int32_t Code, int32_t DopCode, const QString& Info, const QString& DopInfo);
  void InsertFLog(TDateTime DT, int32_t OperCode, int32_t WorkP, int32_t Code, const QString& Prim);
  void InsertFMenuLog(const QString& MName, const QString& MCaption);
  // A markup-control warning; errors swallowed (and logged).
  void InsertWarn(const TWarn& Rec);
  int32_t OptIniReadInteger(const QString& Sec, const QString& ID, int32_t Def, fb::Transaction* T = nullptr);
  bool OptIniWriteInteger(const QString& Sec, const QString& ID, int32_t Val);
  // The other typed options (DataModOptions.cpp): each writer stores its own
  // column and clears the others; each reader gives its default without a
  // row, and reads in the caller's transaction (TransR11 when none).
  bool OptIniWriteBool(const QString& Sec, const QString& ID, bool Val);
  bool OptIniWriteString(const QString& Sec, const QString& ID, const QString& Val);
  bool OptIniWriteFloat(const QString& Sec, const QString& ID, double Val);
  bool OptIniReadBool(const QString& Sec, const QString& ID, bool Def, fb::Transaction* T = nullptr);
  QString OptIniReadString(const QString& Sec, const QString& ID, const QString& Def, fb::Transaction* T = nullptr);
  double OptIniReadFloat(const QString& Sec, const QString& ID, double Def, fb::Transaction* T = nullptr);
  int32_t Get_l_nn(int32_t Step);
  bool SetLastN(int32_t Ind, int32_t NewVal);

  // Current currency rates and the journal of user actions
  // (DataModJournal.cpp). SelectVKurs gives 1 without a row or on error;
  // InsertVKurs and InsertReason are false when nothing was stored.
  bool InsertVKurs(int32_t Ind, double Kurs);
  double SelectVKurs(int32_t Ind);
  bool InsertReason(const TReason& Rec);
  // Records with REASON_DATE in [DatB, DatE): prepared, not opened; null on error.
  fb::Query* SelectReason(TDateTime DatB, TDateTime DatE);
  static void FieldsToReason(const fb::Query& Q, TReason& Rec);

  // Document searches: queries handed to the caller, not opened; the caller
  // opens, reads and closes them. nullptr on error.
  fb::Query* SelectRepNklForFind(int32_t DocN, TDateTime DatB, TDateTime DatE, int32_t ShCode);
  fb::Query* SelectRepPrhForFind();
  fb::Query* SelectRepRePrForFind();
  fb::Query* SelectRepVnkForFind();

  // Named lists: a whole list of one kind. With FlagCluster (goods groups)
  // the long names and clusters go to and from the program-wide arrays.
  // ListSave is false when the save failed.
  TGrupNameA ListLoad(int32_t TypeID, bool FlagCluster);
  bool ListSave(int32_t TypeID, const TGrupNameA& A, bool FlagCluster);

  // Document mappers: records into the parameters of a statement (which
  // must have them all) and the current row of a query into records. They
  // catch nothing: a missing column or a value out of a field's range raises.
  static void PrhZagToParams(const Prihod_1& RecZ, fb::Query& Q);
  static void NklZagToParams(const Naklad_1& RecZ, fb::Query& Q, bool FlagUpdate);
  static void VnkZagToParams(const Vdok_1& RecZ, fb::Query& Q);
  static void TlToParams(const Prihod_2& RecTl, fb::Query& Q);
  static Prihod_1 FieldsToZagPrh(const fb::Query& Q);
  static Naklad_1 FieldsToZagNkl(const fb::Query& Q);
  static Naklad_1 FieldsToZagNklDadez(const fb::Query& Q);
  static Vdok_1 FieldsToZagVnk(const fb::Query& Q);
  // The line readers leave the two fields no table stores (the row number
  // and the old unit) as they are in the record given.
  static Prihod_2 FieldsToRecTl(const fb::Query& Q);
  static void FieldsToRecTl(const fb::Query& Q, Prihod_2& RecTl);
  static Prihod_2 FieldsToRecTlDadez(const fb::Query& Q);
  static void FieldsToRecTlDadez(const fb::Query& Q, Prihod_2& RecTl);
  static void FieldsToRecTlSuperDadez(const fb::Query& Q, Prihod_2& RecTl);
  static TRecItogSum FieldsToRecItogSum(const fb::Query& Q);
  static double FieldsToTlCen(const fb::Query& Q);
  static double FieldsToTlSum(const fb::Query& Q);
  static double FieldsToTlCz(const fb::Query& Q);
  static double FieldsToTlCzg(const fb::Query& Q);
  static double FieldsToTlKol(const fb::Query& Q);
  static double FieldsToTlKmp2(const fb::Query& Q);
  static int32_t FieldsToTlS(const fb::Query& Q);
  static double FieldsToTlProcNDS(const fb::Query& Q);
  static int32_t FieldsToNklID(const fb::Query& Q);
  static int32_t FieldsToZagH(const fb::Query& Q);
  static int32_t FieldsToK_p(const fb::Query& Q);
  static double FieldsToCen(const fb::Query& Q);
  static double FieldsToSum(const fb::Query& Q);
  static double FieldsToCz(const fb::Query& Q);
  static double FieldsToCzg(const fb::Query& Q);

  // New documents. The header inserts take a new id from the table's
  // generator, store the four totals and give the record the number the
  // table stored; 0 on failure. The archive inserts skip a document whose
  // number and date are archived already (0). With FlagCommit false the
  // caller commits (CommitW) or rolls back (RollBackW).
  int32_t InsertPrh(Prihod_1& RecZ, double docs_cen, double docs_sum, double docs_cz, double docs_czg, bool FlagCommit);
  int32_t InsertAkt(Prihod_1& RecZ, double docs_cen, double docs_sum, double docs_cz, double docs_czg, bool FlagCommit);
  int32_t InsertNkl(Naklad_1& RecZ, double docs_cen, double docs_sum, double docs_cz, double docs_czg, bool FlagCommit);
  int32_t InsertVnk(Vdok_1& RecZ, double docs_cen, double docs_sum, double docs_cz, double docs_czg, bool FlagCommit);
  int32_t InsertArhPrh(const Prihod_1& RecZ, double docs_cen, double docs_sum, double docs_cz, double docs_czg,
                       bool FlagCommit);
  int32_t InsertArhNkl(const Naklad_1& RecZ, double docs_cen, double docs_sum, double docs_cz, double docs_czg,
                       bool FlagCommit);
  int32_t InsertArhVnk(const Vdok_1& RecZ, double docs_cen, double docs_sum, double docs_cz, double docs_czg,
                       bool FlagCommit);
  // One line into the line table of DocCode (1 PT, 2 ATL, 3 VT, 4 NT, 101
  // PT_ARH, 103 VT_ARH, 104 NT_ARH); a failure is shown to the operator and
  // gives false.
  bool InsertTl(int32_t DocCode, int32_t NewID, const Prihod_2& RecT, bool FlagCommit);
  // Saves a new document whole: header with the totals over its lines, then
  // every line, in one transaction. Either all of it is stored (the id comes
  // back and the record holds the stored number) or nothing is (0, the
  // reason in lastError()). A number another workstation stores at the same
  // moment is given up for the next free one, a bounded number of times: the
  // record then holds the number it was stored under.
  int32_t SaveNewPrh(Prihod_1& RecZ, const std::vector<Prihod_2>& lines);
  int32_t SaveNewAkt(Prihod_1& RecZ, const std::vector<Prihod_2>& lines);
  int32_t SaveNewNkl(Naklad_1& RecZ, const std::vector<Prihod_2>& lines);
  int32_t SaveNewVnk(Vdok_1& RecZ, const std::vector<Prihod_2>& lines);
  // Rewrites the unposted receipt OldNom: its lines and header go and the
  // new header with its lines comes in, in one transaction. On any failure
  // (also when no unposted receipt OldNom is stored) nothing changes: 0.
  int32_t ReplacePrh(int32_t OldNom, Prihod_1& RecZ, const std::vector<Prihod_2>& lines);

  // ---- Reading and changing documents ----
  // Receipts (PZ/PT), revaluation acts (AZ/ATL, with the PZ_ names), sales
  // invoices (NZ/NT) and transfers (VZ/VT). A header read sets n to 0 first
  // and leaves the other fields alone when the number does not exist. The
  // one-column updaters take a key from a fixed list; any other key does
  // nothing at all (not even connect).
  void SelectPrh(int32_t DocN, Prihod_1& RecZ);
  void SelectRePr(int32_t DocN, Prihod_1& RecZ);
  void SelectNkl(int32_t DocN, Naklad_1& RecZ);
  void SelectVnk(int32_t DocN, Vdok_1& RecZ);
  void SelectNklSF(int32_t NomSF, Naklad_1& RecZ);
  fb::Query* SelectPrhItems(int32_t DocN);
  fb::Query* SelectPrhItemsTrans(int32_t DocN, fb::Transaction& T);
  fb::Query* SelectRePrItems(int32_t DocN);
  fb::Query* SelectNklItems(int32_t DocN);
  fb::Query* SelectNklItemsTrans(int32_t DocN, fb::Transaction& T);
  fb::Query* SelectVnkItems(int32_t DocN);
  int32_t SelectPrhRowCount(int32_t ID);
  int32_t SelectNklRowCount(int32_t ID);
  int32_t SelectVnkRowCount(int32_t ID);
  void UpdatePrh(const Prihod_1& RecZ);
  void UpdateRePr(const Prihod_1& RecZ);
  // Never touches the print mark and print time.
  void UpdateNkl(const Naklad_1& RecZ);
  void UpdateVnk(const Vdok_1& RecZ);
  void UpdatePrhSum(int32_t DocNom, double docs_cen, double docs_sum, double docs_cz, double docs_czg, bool FlagCommit);
  void UpdateRePrSum(int32_t DocNom, double docs_cen, double docs_sum, double docs_cz, double docs_czg, bool FlagCommit);
  void UpdateNklSum(int32_t DocNom, double docs_cen, double docs_sum, double docs_cz, double docs_czg, bool FlagCommit);
  void UpdateVnkSum(int32_t DocNom, double docs_cen, double docs_sum, double docs_cz, double docs_czg, bool FlagCommit);
  // Only a document not posted is deleted.
  void DeletePrh(int32_t Nom);
  void DeleteRePr(int32_t Nom);
  void DeleteNkl(int32_t Nom);
  void DeleteVnk(int32_t Nom);
  // Every document dated before Dat.
  void DeletePrhByDate(TDateTime Dat);
  void DeleteRePrByDate(TDateTime Dat);
  void DeleteNklByDate(TDateTime Dat);
  void DeleteVnkByDate(TDateTime Dat);
  int32_t SelectMaxNomPrh();
  int32_t SelectMaxNomRePr();
  int32_t SelectMaxNomNkl();
  int32_t SelectMaxNomVnk();
  void UpdatePrhLong(const QString& FieldID, int32_t DocNom, int32_t NewVal);
  void UpdatePrhString(const QString& FieldID, int32_t DocNom, const QString& NewVal);
  void UpdatePrhDate(const QString& FieldID, int32_t DocNom, TDateTime NewVal);
  void UpdateNklLong(const QString& FieldID, int32_t DocNom, int32_t NewVal);
  void UpdateNklString(const QString& FieldID, int32_t DocNom, const QString& NewVal);
  void UpdateNklDate(const QString& FieldID, int32_t DocNom, TDateTime NewVal);
  void UpdateNklDouble(const QString& FieldID, int32_t DocNom, double NewVal);
  void UpdateVnkLong(const QString& FieldID, int32_t DocNom, int32_t NewVal);
  void UpdateVnkString(const QString& FieldID, int32_t DocNom, const QString& NewVal);
  void UpdateVnkDate(const QString& FieldID, int32_t DocNom, TDateTime NewVal);
  // Lines of a goods code in every document; the text members write in T.
  void UpdatePrhTlLong(const QString& FieldID, int32_t Model, int32_t NewVal);
  void UpdateRePrTlLong(const QString& FieldID, int32_t Model, int32_t NewVal);
  void UpdateNklTlLong(const QString& FieldID, int32_t Model, int32_t NewVal);
  void UpdateVnkTlLong(const QString& FieldID, int32_t Model, int32_t NewVal);
  void UpdatePrhTlString(const QString& FieldID, int32_t Model, const QString& NewVal, fb::Transaction& T);
  void UpdateRePrTlString(const QString& FieldID, int32_t Model, const QString& NewVal, fb::Transaction& T);
  void UpdateNklTlString(const QString& FieldID, int32_t Model, const QString& NewVal, fb::Transaction& T);
  void UpdateVnkTlString(const QString& FieldID, int32_t Model, const QString& NewVal, fb::Transaction& T);
  // Invoice reads.
  TDateTime SelectNklDatTrans(int32_t DocN, fb::Transaction& T);
  int32_t SelectNklTypeTrans(int32_t DocN, fb::Transaction& T);
  TGrSet SelectNklGrSet(int32_t ID);
  TGrSet SelectNklGrSetTrans(int32_t ID, fb::Transaction& T);
  fb::Query* SelectNklGrSet12(int32_t ID);
  void SelectNklSumGV(int32_t ID, double& SumG, double& SumV, double& SumCost);
  void SelectNklItog(int32_t ID, int32_t SelSek, double& ItKol, double& ItMip2, int32_t& ItRowCount);
  // Invoice rewrite: the stored invoice OldNom (not expended) is deleted
  // and RecZ with its lines inserted in one transaction, so that a failure
  // keeps the stored copy. The new id, or 0 when nothing changed.
  int32_t ReplaceNkl(int32_t OldNom, Naklad_1& RecZ, const std::vector<Prihod_2>& lines);
  // ---- end of reading and changing documents ----

  // ---- Money journal, planned payments and payment promises ----
  // BALANS and BALANS_FT share the parameters named after BALANS.
  static void BalansToParams(const TAccountRec& Rec, fb::Query& Q);
  // The new row's id, 0 when nothing was written.
  int32_t InsertBalans(const TAccountRec& Rec, bool FlagCommit);
  int32_t InsertBalansFt(const TAccountRec& Rec, bool FlagCommit);
  // Rewrites the row whose id is Rec.n (as the readers give it).
  void UpdateBalansFromID(const TAccountRec& Rec, bool FlagCommit = true);
  void UpdateBalansFtFromID(const TAccountRec& Rec, bool FlagCommit = true);
  void UpdateBalans(const TAccountRec& Rec, bool FlagCommit = true);  // by BALANS_N
  void DeleteBalansFromID(int32_t ID);
  void DeleteBalansFtFromID(int32_t ID);
  void DeleteBalans(int32_t n);
  // Cancels one payment of a sales invoice: the newest of the identical
  // ones, as the journal file does.
  void DeleteBalansDocPayNkl(int32_t DocNom, TDateTime DocDate, int32_t KlCode, double DocSum);
  fb::Query* SelectBalansAll();
  fb::Query* SelectBalansFtAllNoBuf();
  // These two use the open connection and raise their errors.
  double SelectBalansFtDocPlanPay(int32_t DocN, int32_t CodeKl);
  void SelectBalansFtDocPlanPayRec(int32_t DocN, int32_t CodeKl, TAccountRec& Rec);
  static void FieldsToBalans(const fb::Query& Q, TAccountRec& Rec);
  static void FieldsToBalansFt(const fb::Query& Q, TAccountRec& Rec);

  // Promised payment dates and notes, keyed by the counterparty code's text.
  void SelectPayDat(std::map<QString, TRecDatPay>& L);
  void UpdatePayDat(int32_t CodeKl, TDateTime PayDat);
  void DeletePayDat(int32_t CodeKl);
  void SelectPayPrim(std::map<QString, TRecPrimPay>& L);
  void UpdatePayPrim(int32_t CodeKl, const QString& PayPrim);
  void DeletePayPrim(int32_t CodeKl);
  // ---- end of money journal, planned payments and payment promises ----
  // Money journal windows: a deleted operation inserted back under its own
  // identifier (BALANS_FT with Ft); false when nothing was stored.
  bool InsertBalansWithID(const TAccountRec& Rec, bool Ft);

  // ---- Counterparties and opening debts ----
  // Kinds: 1 accounting accounts, 2 counterparties, 3 groups, 4 own
  // organisations.
  static void KlientToParams(int32_t TypeID, const Pk& RecKl, fb::Query& Q);
  // False when nothing was written (a code taken meanwhile, say).
  bool InsertKlient(int32_t TypeID, const Pk& RecKl, bool FlagCommit);
  void UpdateKlient(int32_t TypeID, const Pk& RecKl);
  // Reads on a read-committed transaction kept open for the module's life:
  // every committed change is seen at once. A missing card is logged and
  // leaves RecKl as it was.
  void SelectOneKlient(int32_t TypeID, int32_t CodeKl, Pk& RecKl);
  QString SelectKlName(int32_t TypeID, int32_t CodeKl);
  bool TestExistsKl(int32_t TypeID, int32_t CodeKl);
  void UpdateKlientLong(const QString& FieldID, int32_t CodeKl, int32_t CodeGr, int32_t NewVal);
  int32_t MaxKlientCode(int32_t TypeID);
  int32_t GetNewKlientCode(int32_t TypeID);
  int32_t GetNewGroupCode();
  void DeleteGroupKlient(int32_t CodeKl);
  using TShName = std::array<QString, 101>;
  TShName LoadShName(bool FlagKod);
  // Lists of one kind by code. The collection form takes any collection
  // with Insert(unique_ptr) and gives the largest code read.
  template <class Coll>
  int32_t SelectListKlient(int32_t TypeID, Coll& L, bool FlagGroup, bool FlagFull) {
    return selectListKlientInto(TypeID, [&](const Pk& kl) {
      if (FlagFull)
        L.Insert(std::make_unique<TKlElem>(TKlElem::Create(kl)));
      else
        L.Insert(std::make_unique<TKlElemOpt>(TKlElemOpt::Create(kl, FlagGroup)));
    });
  }
  void SelectListKlient(int32_t TypeID, std::map<QString, TKlElem>& L);
  // Fills ListBufKl: TypeElem 1 short elements, any other whole cards.
  void SelectListKlient(int32_t TypeID, int32_t TypeElem);
  void ClearListBufKl();
  int64_t GetVerKlient();

  void InsertInitDolg(int32_t OrgCode, const TInitOst& Rec, bool FlagCommit);
  // Keyed by the code's text; a code already there keeps its first row.
  void SelectInitDolg(int32_t OrgCode, std::map<QString, TRecBufDolg>& L);
  void SelectInitDolg(int32_t OrgCode, std::vector<TInitOstElem>& L);
  template <class Coll>
  void SelectInitDolgInto(int32_t OrgCode, Coll& L) {
    selectInitDolgRows(OrgCode, [&](const TInitOstElem& e) { L.Insert(std::make_unique<TInitOstElem>(e)); });
  }
  fb::Query* SelectInitDolg(int32_t OrgCode);
  double GetInitDolg(int32_t CodeKl, int32_t OrgCode);
  // The card's own debt and those of the counterparties under it.
  double GetInitDolgGrup(int32_t CodeKl, int32_t OrgCode);
  double GetInitDolgSet(int32_t OrgCode, const QStringList& Codes);
  // With FlagCommit false the caller commits, so a replacement of a firm's
  // debts (delete, inserts) is one transaction.
  void DeleteInitDolg(int32_t OrgCode, bool FlagCommit = true);
  // Client work centre: some fields of one card changed in one transaction.
  // The row is read with a lock, Change edits the fresh record, and it is
  // written back, so other workstations' changes to the rest stay. False
  // (nothing changed) when the card is missing or any step failed.
  bool UpdateKlientFields(int32_t TypeID, int32_t CodeKl, const std::function<void(Pk&)>& Change);
  // ---- end of counterparties and opening debts ----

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

  // Operators and their goods-group rights (table OPER_TAB; DataModOper.cpp).
  // SelectOper hands back QueryLoad10 prepared, not opened (null on error);
  // OperTabState is 1 when the table exists, 0 when it does not, -1 when
  // the database could not say. UpdateOper returns Rec's code; the writers
  // are false when they failed.
  fb::Query* SelectOper();
  int OperTabState();
  QString SelectOperRGT(int32_t Kod);
  int32_t UpdateOper(const TProt& Rec);
  bool UpdateOperRGT(int32_t Kod, const QString& NewRGT);
  bool DelOper(int32_t OldKod);

  // ---- Retail-chain EDI orders (db/trade/EdiOrders.cpp) ----
  // Two families of tables, one per chain: ORDERS* and ORDERS*_RAGUL; the
  // "_Ragul" methods are the same on the second family. The two writers in
  // the caller's Trans12 give false when their statement failed: Trans12 is
  // then rolled back and the whole series is undone.
  int32_t GetOrderID();
  void UpdateOrderH(const TRecOrder& Rec);
  void UpdateOrderStatus(int32_t OrderID, int32_t NewStatus);
  void UpdateOrderItem(const TRecOrderItem& Rec);
  bool UpdateOrderConfirmCount(const TRecOrderItem& Rec);
  void UpdateOrderDoc(int32_t OrderID, int32_t DocNom);
  bool UpdateOrderDocStatus(int32_t OrderID, int32_t DocNom, int32_t NewStatus);
  void UpdateOrderDocNom(int32_t OrderID, int32_t DocNom);
  fb::Query* SelectRepOrderMag(TDateTime DatB, TDateTime DatE);
  fb::Query* SelectRepOrderForResp(TDateTime DatB, TDateTime DatE);
  fb::Query* SelectRepOrderForDesadv(TDateTime DatB, TDateTime DatE);
  fb::Query* SelectRepOrderForDesadvOne(TDateTime DatB, TDateTime DatE);
  fb::Query* SelectRepOrderItems(int32_t OrderID);
  fb::Query* SelectRepOrderItems(int32_t OrderID, fb::Transaction& T);
  void UpdateOrderH_Ragul(const TRecOrder& Rec);
  void UpdateOrderStatus_Ragul(int32_t OrderID, int32_t NewStatus);
  void UpdateOrderItem_Ragul(const TRecOrderItem& Rec);
  bool UpdateOrderConfirmCount_Ragul(const TRecOrderItem& Rec);
  void UpdateOrderDoc_Ragul(int32_t OrderID, int32_t DocNom);
  bool UpdateOrderDocStatus_Ragul(int32_t OrderID, int32_t DocNom, int32_t NewStatus);
  void UpdateOrderDocNom_Ragul(int32_t OrderID, int32_t DocNom);
  fb::Query* SelectRepOrderMag_Ragul(TDateTime DatB, TDateTime DatE);
  fb::Query* SelectRepOrderForResp_Ragul(TDateTime DatB, TDateTime DatE);
  fb::Query* SelectRepOrderForDesadv_Ragul(TDateTime DatB, TDateTime DatE);
  fb::Query* SelectRepOrderForDesadvOne_Ragul(TDateTime DatB, TDateTime DatE);
  fb::Query* SelectRepOrderItems_Ragul(int32_t OrderID);
  fb::Query* SelectRepOrderItems_Ragul(int32_t OrderID, fb::Transaction& T);
  // ---- end of retail-chain EDI orders ----

  // ---- Defects journal (db/trade/Rejects.cpp) ----
  // The id the record is stored under (a new one from REJECT_GEN for a
  // negative Ind); Rec's negative Ind when no id could be drawn, 0 when the
  // save itself failed.
  int32_t UpdateReject(const TRecReject& Rec);
  void DeleteReject(int32_t ID);
  // Marks the live records of a document deleted (DocT 0 cash-mode invoice,
  // 1 internal transfer).
  void DelDocReject(int32_t DocNom, int32_t DocT);
  bool TestReject(int32_t DocNom, int32_t DocT);
  fb::Query* SelectReject(TDateTime DtB, TDateTime DtE);
  // With LAST_DAT (the counterparty's last earlier sale of the model) and
  // NORM_DAY (the model's sell-by period).
  fb::Query* SelectRejectPlus(TDateTime DtB, TDateTime DtE);
  static TRecReject FieldsToReject(const fb::Query& Q, bool FlagPlus);
  // Cost and sale sums per goods group; SelBO other than "(все)" keeps the
  // counterparties whose group has it as its first tag.
  fb::Query* SelectRejectGrSum(TDateTime DatB, TDateTime DatE, const QString& SelBO);
  void UpdateFileDL2(const TRecDL& Rec);
  fb::Query* SelectFileDL2();
  // ---- end of defects journal ----

  // ---- Veterinary certification (db/trade/Mercury.cpp) ----
  // Each writer upserts only its own columns, so the service's data and the
  // local binding of one row survive each other's writes.
  void UpdateMercuryKl(const TRecMercuryKl& Rec);
  // The business entity: the record's ItemsGUID and ItemsName go into
  // OWNER_GUID and OWNER_ADRES.
  void UpdateMercuryOrg(const TRecMercuryKl& Rec);
  void DeleteMercuryKl(int32_t LocalCode);
  // Texts empty and LocalCode -1 without a row.
  TRecMercuryKl SelectMercuryKl(int32_t CodeKl);
  void UpdateMercuryMera(const QString& MeraGUID, const QString& MeraName);
  void UpdateMercuryTov(const TRecMercuryOst& Rec, const QString& OwnerGUID, const QString& ItemsGUID);
  void UpdateMercuryTovLocal(const TRecMercuryOst& Rec, const QString& OwnerGUID, const QString& ItemsGUID);
  void DeleteMercuryTovLocal(const TRecMercuryOst& Rec, const QString& OwnerGUID, const QString& ItemsGUID);
  // With TOV_MERA_NAME; an entry whose unit is unknown is left out.
  fb::Query* SelectMercuryTov(const QString& OwnerGUID, const QString& ItemsGUID);
  static TRecMercuryOst FieldsToMercuryOst(const fb::Query& Q);
  // Lines of posted invoices of one account and firm whose client is linked
  // and whose goods are bound to an entry of the firm's enterprise, with
  // DOC_COUNT (veterinary documents of the invoice); by delivery date with
  // FlagUseDD.
  fb::Query* SelectDocForMercury(TDateTime DatBegin, TDateTime DatEnd, const QString& OwnerGUID,
                                 const QString& ItemsGUID, int32_t SelOrg, int32_t SelSh, bool FlagUseDD);
  // The same with clients not linked too (their GUIDs null).
  fb::Query* SelectAllDocForMercury(TDateTime DatBegin, TDateTime DatEnd, const QString& OwnerGUID,
                                    const QString& ItemsGUID, int32_t SelOrg, int32_t SelSh);
  void UpdateMercuryDocLocal(const TRecMercuryDoc& Rec);
  void UpdateMercuryDocResult(const TRecMercuryDoc& Rec);
  // The document and its lines.
  void DeleteMercuryDoc(int32_t DocNom);
  fb::Query* SelectMercuryDoc(TDateTime DatBegin, TDateTime DatEnd, int32_t OrgCode, int32_t ShCode);
  fb::Query* SelectMercuryDocDD(TDateTime DatBegin, TDateTime DatEnd, int32_t OrgCode, int32_t ShCode);
  static TRecMercuryDoc FieldsToMercuryDoc(const fb::Query& Q);
  void UpdateMercuryDocItemLocal(const TRecMercuryDocItem& Rec);
  void UpdateMercuryDocItemResult(int32_t DocNom, const TRecMercuryDocItem& Rec);
  void DeleteMercuryDocItem(const TRecMercuryDocItem& Rec);
  fb::Query* SelectMercuryDocItem(int32_t SelDocNom);
  static TRecMercuryDocItem FieldsToMercuryDocItem(const fb::Query& Q);
  // ---- end of veterinary certification ----

  // ---- Goods export names, standard prices, additional groups, alcohol
  // marks (db/trade/GoodsMarks.cpp) ----
  // The list readers append (model code as text, its value): entries there
  // already stay, and a code read twice is there twice.
  void UpdateName1C(int32_t NN, const QString& Name1C);
  QString SelectOneName1C(int32_t NN);
  void SelectListName1C(std::vector<std::pair<QString, TRecStr>>& L);
  // Stamped with the current time and operator.
  void UpdateNormalCen(int32_t NN, double Cen);
  double SelectOneNormalCen(int32_t NN);
  void SelectListNormalCen(std::vector<std::pair<QString, TRecNormCen>>& L);
  // Three statements, each committed: a failure keeps the groups before it.
  void UpdateDopGr(int32_t NN, const QString& DopGr1, const QString& DopGr2, const QString& DopGr3);
  QString SelectDopGr3(int32_t NN, fb::Transaction& T);
  // A repeated key resets the state to 0 and keeps the stored type when
  // DocType is blank.
  void InsertEgaisIn(const QString& UUID, const QString& DocType);
  fb::Query* SelectEgaisIn();
  void InsertEgaisOut(const QString& UUID, const QString& DocType, const QString& DocId);
  fb::Query* SelectEgaisOut();
  // ---- end of goods export names ... alcohol marks ----

  // ---- Client bonuses, supplier bonus settlements, buyer group discounts
  // (db/trade/Bonuses.cpp) ----
  // A spending row carries the negated invoice number; the delete takes
  // both rows of an invoice and day.
  void UpdateBonusInfo(int32_t DocN, int32_t CodeKl, TDateTime DocDat, bool FlagMinus, double BonusSum, double Oborot,
                       double OldDolg);
  void DeleteBonusInfo(int32_t DocN, TDateTime DocDat);
  fb::Query* SelectBonusInfo(int32_t CodeKl);
  double SelectBonusSum(int32_t DocN, TDateTime DocDat, double& Oborot, double& OldDolg);
  double SelectBonusSumItog(int32_t CodeKl);
  // A new entry (ID below 0) gets its id from POST_BONUS_GEN into Rec.ID,
  // kept even when the save then fails.
  void UpdatePostBonus(TRecPostBonus& Rec);
  void DeletePostBonus(const TRecPostBonus& Rec);
  fb::Query* SelectPostBonus(TDateTime DtB, TDateTime DtE, int32_t SelCodeKl);
  fb::Query* SelectPostBonusSum(TDateTime DtE, int32_t SelCodeKl);
  // Buyer -1 holds the limits for every buyer.
  void UpdateProcSale(int32_t CodeKl, int32_t CodeGr, double Proc);
  fb::Query* SelectProcSale(int32_t CodeKl);
  double SelectProcSale(int32_t CodeKl, int32_t CodeGr);
  // ---- end of bonuses ----

  // ---- Client delivery terms, delivery charge log, contracts by goods
  // group (db/trade/Delivery.cpp) ----
  // CodeGr -1 is the client's general row. The two writers show a failure
  // in an error box.
  void UpdateDeliveryInfo(int32_t CodeKl, int32_t CodeD, double Sum, double Proc, int32_t CodeGr);
  // The per-group rows only: the general row stays.
  void DeleteDeliveryInfo(int32_t CodeKl);
  fb::Query* SelectDeliveryInfo(int32_t CodeKl);
  // The kind of the general row (0 without one), with its sum and percent.
  int32_t SelectDeliveryInfo(int32_t CodeKl, double& Sum, double& Proc);
  fb::Query* SelectDeliveryInfoGr(int32_t CodeKl);
  void UpdateDeliveryLog(int32_t DocKl, int32_t DocN, TDateTime DocDat, double DocSum, int32_t CodeD, double Sum,
                         double Proc);
  // Every goods group with the client's contract (null where none), by name.
  fb::Query* SelectDogovor(int32_t CodeKl);
  TRecDogovor SelectDogovor(int32_t CodeKl, int32_t CodeGr);
  void DeleteDogovor(int32_t CodeKl);
  void UpdateDogovor(const TRecDogovor& Rec, int32_t CodeKl);
  // The client directory's saves (issue 05-e): the delete and every write in
  // one transaction; a failure keeps what was stored, shows the error box
  // and gives false. Without GroupProc the group rows stay as they are; a
  // zero percent writes no group row.
  bool ReplaceDeliveryInfo(int32_t CodeKl, int32_t CodeD, double Sum, double Proc,
                           const std::map<int32_t, double>* GroupProc);
  bool ReplaceDogovor(int32_t CodeKl, const std::vector<TRecDogovor>& Rows);
  bool replaceInOne(const char* method, const std::function<bool()>& work);
  // ---- end of delivery terms and contracts ----

  // ---- Marketplace order lines, EDI status events, principal order GUIDs
  // (db/trade/ExchangeMarks.cpp) ----
  // A line is keyed by shipment and article; loading it again keeps its
  // note and invoice number.
  void UpdateOzonNew(const TRecOzon& Rec);
  void UpdateOzon(const TRecOzon& Rec);
  void UpdateOzonStic(const TRecOzon& Rec);
  void DeleteOzon(const TRecOzon& Rec);
  fb::Query* SelectOzon(TDateTime DatB, TDateTime DatE);
  // The invoice of the shipment's first line read, 0 when none.
  int32_t SelectOzon(const QString& PackNum);
  void UpdateSbisStatus(const TRecSbisStatus& Rec);
  fb::Query* SelectSbisStatus(TDateTime DatBegin, TDateTime DatEnd);
  void UpdateTalverGUID(const QString& StGUID);
  // False also on a database error; Failed (when given) tells that case
  // apart, so an order is not loaded a second time because of it.
  bool TestTalverGUID(const QString& StGUID, bool* Failed = nullptr);
  // ---- end of marketplace lines, EDI statuses, principal GUIDs ----

  // ---- Income and expense by counterparty group (db/trade/GroupIncome.cpp)
  // Money a counterparty paid counts plus, money paid to it minus; rows
  // per code and the name stored in the operation.
  fb::Query* SelectItogGrMVJ(TDateTime DatBegin, TDateTime DatEnd, int32_t GrKod);
  double SelectItogOborotGrMVJ(TDateTime DatBegin, TDateTime DatEnd, int32_t GrKod);
  fb::Query* SelectOstGrMVJ(TDateTime DatEnd, int32_t GrKod);
  // The balance before DatEnd over every stored name of the counterparty.
  double SelectOstMVJ(TDateTime DatEnd, int32_t Kod);
  // ---- end of income and expense by group ----

  // ---- Marking codes of document lines and batch serial numbers
  // (db/trade/Marking.cpp) ----
  // DocType 0 is a sales invoice, 1 a receipt. A code is one row per
  // document, GTIN and code. The writers show a failure in an error box.
  // The short form stores the code and its line number only; the goods
  // columns of a stored row stay as they were.
  void UpdateTobacco(int32_t DocType, TDateTime DocDat, int32_t DocNom, const QString& GTIN, const QString& MarkCode,
                     int32_t SN);
  // With the line's goods data; a model outside 32 bits fails the save.
  void UpdateTobacco(int32_t DocType, TDateTime DocDat, int32_t DocNom, const QString& GTIN, const QString& MarkCode,
                     int32_t SN, const Prihod_2& RecT, int32_t MarkType);
  // Every code of the document; an error is only logged.
  void DeleteTobacco(int32_t DocType, TDateTime DocDat, int32_t DocNom);
  // One code under every GTIN.
  void DeleteTobacco(int32_t DocType, TDateTime DocDat, int32_t DocNom, const QString& MarkCode);
  // A code the receipt editor collected, with its line (which outlives the
  // call).
  struct TobaccoCode {
    QString GTIN, MarkCode;
    int32_t SN = 0;
    const Prihod_2* Line = nullptr;
  };
  // The document's codes replaced by Codes (mark type 0) in one
  // transaction: on failure the old codes stay and false comes back.
  bool ReplaceTobacco(int32_t DocType, TDateTime DocDat, int32_t DocNom, const std::vector<TobaccoCode>& Codes);
  // Prepared, not opened; null on error.
  fb::Query* SelectTobacco(int32_t DocType, TDateTime DocDat, int32_t DocNom);
  // The serial of a model's batch (its two line dates, whole days); -1
  // when there is none or on error.
  int32_t SelectSerial(int32_t NN, TDateTime Dat, TDateTime DatPr);
  // The same from ListSerial, read again when more than 60 seconds old;
  // a serial written here is found at once, one written elsewhere within a
  // minute.
  int32_t SelectSerialBuf(int32_t NN, TDateTime Dat, TDateTime DatPr);
  void UpdateSerial(int32_t ID, int32_t NN, TDateTime Dat, TDateTime DatPr);
  // "nn-yyyy-mm-dd-yyyy-mm-dd", the key of ListSerial.
  static QString serialKey(int32_t NN, TDateTime Dat, TDateTime DatPr);
  // ---- end of marking codes and serials ----

  // ---- Serial-number register (db/trade/SerialRegister.cpp) ----
  // A document is found by number and date, an item by document and goods
  // code; either is made when missing (the database gives its ID) and an
  // existing row is returned unchanged. -1 when none or on error.
  int32_t SelectDocID(int32_t DocNom, TDateTime DocDat, const QString& DocInfo, const QString& DocPrim);
  int32_t SelectItemsID(int32_t DocID, const QString& SKUName, const QString& GTD, const QString& Region,
                        int32_t SKUCode, int32_t Art3);
  // Prepared, not opened; null on error.
  fb::Query* SelectSN(int32_t ItemsID);
  // A new empty serial number of the item; a failure is shown.
  void InsertSN(int32_t ItemsID);
  void UpdateSN(int32_t ID, const QString& NewSN);
  void DeleteSN(int32_t ID);
  fb::Query* SelectDocAll();
  fb::Query* SelectItemsAll();
  fb::Query* SelectSrNumAll();
  // Serial numbers containing StFind (with FlagUseName also items whose
  // name contains it), by document date and number, inserted into L
  // (any collection with Insert(unique_ptr)); L is not cleared.
  template <class Coll>
  void SelectInfo(const QString& StFind, bool FlagUseName, Coll& L) {
    selectInfoInto(StFind, FlagUseName, [&](std::unique_ptr<TRecSNInfo> r) { L.Insert(std::move(r)); });
  }
  void selectInfoInto(const QString& StFind, bool FlagUseName,
                      const std::function<void(std::unique_ptr<TRecSNInfo>)>& insert);
  // ---- end of serial-number register ----

  // ---- Direct-orders server tables (db/trade/DirectOrders.cpp) ----
  // CodeL 1 is the server's goods groups, 2 its trademarks; any other list
  // is refused (nothing written, null query).
  void UpdateSIList(const TRecList& Rec, int32_t CodeL);
  fb::Query* SelectSIList(int32_t CodeL);
  // The server groups with the program's goods groups (equal rows once).
  fb::Query* SelectSIGr();
  void UpdateSIGoods(const TRecGood& Rec);
  // Every catalogue model whose server name, name or number contains
  // StFind, with its server card (nulls without one) and stock on account 0.
  fb::Query* SelectSIGoods(const QString& StFind);
  // The price list of account ShCode: offered models in stock with a price.
  fb::Query* SelectSIPrice(int32_t ShCode);
  void UpdateSIKlients(const TRecKlient& Rec);
  // Every admitted buyer with its name and debt DOLG (0 without documents).
  fb::Query* SelectSIKlients(const QString& StFind);
  void UpdateSIInvZ(const TRecInvZag& Rec);
  void UpdateSIInvTl(const TRecInvTl& Rec);
  // Whether this section of the server order is stored; false on error.
  bool TestSIInv(int32_t IDServer, int32_t Sek);
  // The orders of the last 30 days of the server's date.
  fb::Query* SelectSIInvInfo();
  fb::Query* SelectSIInv();
  fb::Query* SelectSIInvItems(int32_t ID);
  // ---- end of direct-orders server tables ----

  // Backup and restore through the server's services; errors are raised.
  // The daily copy: one per weekday in the data folder's "BackUpDB".
  void RunSQLCopy();
  void BackUpDB(const QString& FName);
  // Replaces the main database by the backup: restored beside it first and
  // checked, and only then over it.
  void DeleteAndRestoreDB(const QString& FName);
  static QString dailyCopyName(const QDate& day);

  // Schema upkeep at start: the extension step, and the trade-point column
  // of the invoices.
  void TestFormatSQL();

  // ---- Indices and duplicate batches ----
  // The log list L may be null: nothing is logged then.
  // The fixed set of indices a bulk load switches off; errors reach the
  // caller.
  static const QStringList& bulkIndices();
  void AlterIndex(bool FlagOn);
  // Every index of the user tables rebuilt one by one; a failing one is
  // logged and the next still tried.
  void ReActivIndex(QStringList* L);
  // Batches of one goods code that share the whole batch key: listed, and
  // merged (stock gathered per account onto one batch, the emptied ones
  // deleted), each group in one transaction of its own.
  void SelectDbl(QStringList* L);
  void CorrectDbl(QStringList* L);
  // ---- end of indices and duplicate batches ----

  // The last error a guarded method caught (empty after a success of a
  // writer), and how many have been caught since creation.
  const QString& lastError() const { return lastError_; }
  // The kept last error shown to the operator in a box of that caption (the
  // writers that must say why nothing was saved).
  // ---- The cash-mode invoice's bonuses ----
  // A client's turnover (quantity x price of the lines) of the written and
  // accepted sales invoices dated within [DatB, DatE).
  double SelectNklSumKlPeriod(int32_t CodeKl, TDateTime DatB, TDateTime DatE);

  void ShowLastError(const QString& caption = QStringLiteral("Ошибка")) const;
  int errorCount() const { return errorCount_; }

  // Components, as the methods of the other groups use them.
  fb::Connection DataBase;
  fb::Transaction TransR, TransR2, TransR3, TransR4, TransR5, TransR6, TransR7, TransR8, TransR9, TransR10, TransR12,
      TransR14, TransR15;
  fb::Transaction TransR11, Trans20;
  fb::Transaction TransROneKl;
  fb::Transaction TransW, TransW2, TransW3, TransW4, TransWDop;
  fb::Transaction TransWM, TransWT, TransW11, Trans12, TransW100;
  fb::Transaction TransDocSave;
  fb::Transaction Trans1;
  fb::Transaction TransBlockInfo;  // the holder texts of window locks
  fb::Query QueryLoad, QueryLoad2, QueryLoad3, QueryLoad4, QueryLoad5, QueryLoad6, QueryLoad7, QueryLoad8, QueryLoad9,
      QueryLoad10, QueryLoad12, QueryLoad14, QueryLoad15;
  fb::Query QueryLoad11, QueryLoad150, QueryLoad100, QueryLoad101;
  fb::Query QueryLoadOneKl;
  fb::Query QuerySave, QuerySaveLog, QuerySaveProt, QuerySaveMT, QuerySaveT, QuerySave11, QuerySave100, QuerySaveDop;
  fb::Query QueryDocSave, QueryS1, Query12, Query20, Query21, Query22;
  fb::Query QueryBlockInfo, QueryFind;
  fb::Script ScriptSave, ScriptM, ScriptDel;

  // Buffers of other groups of methods: counterparty cards read one by one,
  // and the serial-number keys with the time they were last read.
  std::vector<std::variant<TKlElemMid, TKlElem>> ListBufKl;
  // (key, serial) sorted by key.
  std::vector<std::pair<QString, int32_t>> ListSerial;
  double TimeSerial = 0;

  // Runs f inside the guard of the query pattern: an error is logged and
  // kept, and the neutral value comes back.
  // With q given, the log names the statement's text (never its values)
  // and a write transaction of q is rolled back.
  template <class R, class F>
  R guarded(const char* method, R neutral, F&& f, fb::Query* q = nullptr) {
    try {
      R r = f();
      return r;
    } catch (const std::exception& e) {
      failed(method, e, q);
      return neutral;
    }
  }
  template <class F>
  bool guardedVoid(const char* method, F&& f, fb::Query* q = nullptr) {
    try {
      f();
      return true;
    } catch (const std::exception& e) {
      failed(method, e, q);
      return false;
    }
  }
  void noteError(const char* method, const std::exception& e, const QString& sql = QString());
  void failed(const char* method, const std::exception& e, fb::Query* q);

  // Prepares a query for a new statement: closed, text and parameters
  // cleared.
  static void resetQuery(fb::Query& q);
  // The next value of a generator on a read query; 0 when none comes back.
  int64_t nextGenValue(fb::Query& q, const QString& generator, int step = 1);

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
  template <class Rec>
  int32_t insertHeader(const char* method, const DocTable& t, const std::vector<DocColumn<Rec>>& cols,
                       void (*toParams)(const Rec&, fb::Query&), Rec& RecZ, const TRecItogSum& totals, bool FlagCommit,
                       bool toArchive);
  template <class Rec, class Insert>
  int32_t saveNewDocument(Rec& RecZ, const std::vector<Prihod_2>& lines, int32_t lineCode, Insert insert,
                          int32_t (TDataMod::*maxNom)());
  // Whether the last error caught was a clash with another transaction (a
  // lock or update conflict, a key stored by both).
  bool lastErrorConflict_ = false;

  // A window lock is the uncommitted version of its BLOCKNAME row in a
  // no-wait transaction of its own, held while the window is open.
  struct LockHolder {
    explicit LockHolder(fb::Connection& c)
        : t(c, fb::TransOptions{fb::TransOptions::Isolation::Snapshot, false, false, false, true}), q(c, &t) {}
    ~LockHolder() {
      q.release();
      t.abandon();
    }
    fb::Transaction t;
    fb::Query q;
  };
  std::map<QString, std::unique_ptr<LockHolder>> locks_;
  std::map<std::pair<const fb::Transaction*, QString>, std::unique_ptr<fb::Query>> cache_;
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

  // Counterparties.
  int32_t selectListKlientInto(int32_t TypeID, const std::function<void(const Pk&)>& take);
  void selectInitDolgRows(int32_t OrgCode, const std::function<void(const TInitOstElem&)>& take);
  // ---- end of counterparties ----

  QString lastError_;
  int errorCount_ = 0;
};

template <class Coll>
std::unordered_set<int32_t> TDataMod::presentCodes(const Coll& StG) {
  std::unordered_set<int32_t> codes;
  for (int i = 0; i < StG.Count(); ++i) codes.insert(goodsCodeOf(static_cast<const TBzElem*>(StG.At(i))));
  return codes;
}

// ABC classes by the running markup total (highest markup first): 1 up to
// 80 %, 2 up to 95 %, 3 above; models without a markup above 0 dropped.
std::vector<TRecStatSale> ClassifyABC(const std::vector<TRecStatSale>& byMarkup);

// The one data module of the program, created at start-up.
TDataMod& DataMod();

}  // namespace lmw
