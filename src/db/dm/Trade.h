#pragma once
// The trade exchanges part of the data module: EDI orders, defects,
// veterinary certification, goods marks, bonuses, delivery terms,
// marketplaces, marking codes, serials, direct orders, returns and hub
// statuses.
// TDataMod (db/DataMod.h) holds every part; a file that uses only this one
// includes this header and reaches the one module through DataModTrade().
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "base/dates/DateTime.h"
#include "db/DataModCore.h"

namespace lmw {

class TRecDL;
class TRecRetDoc;
class TRecRetItems;
class TRecDocHub;
struct TRecAvans;
struct Prihod_2;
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
struct TRecReject;
class TRecOrderItem;
class TRecSNInfo;
class TRecList;
class TRecGood;
class TRecKlient;
class TRecInvZag;
class TRecInvTl;

class TDmTrade : public virtual TDataModCore {
 public:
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

  // ---- Retail-chain EDI orders (db/trade/EdiOrders.cpp) ----
  // Two families of tables, one per chain: ORDERS* and ORDERS*_RAGUL; the
  // "_Ragul" methods are the same on the second family. The two writers in
  // the caller's Trans12 give false when their statement failed: Trans12 is
  // then rolled back and the whole series is undone.
  int32_t GetOrderID();
  // The ID of an order already stored under the header's number, buyer and
  // date, 0 when there is none.
  int32_t FindOrderID(const TRecOrder& Head);
  int32_t FindOrderID_Ragul(const TRecOrder& Head);
  void UpdateOrderH(const TRecOrder& Rec);
  void UpdateOrderStatus(int32_t OrderID, int32_t NewStatus);
  void UpdateOrderItem(const TRecOrderItem& Rec);
  // The order and its lines in one transaction; false (nothing stored) on error.
  bool StoreOrder(const TRecOrder& Head, const std::vector<TRecOrderItem>& Items);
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
  bool StoreOrder_Ragul(const TRecOrder& Head, const std::vector<TRecOrderItem>& Items);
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

  // The serial-number keys with the time they were last read;
  // (key, serial) sorted by key.
  std::vector<std::pair<QString, int32_t>> ListSerial;
  double TimeSerial = 0;

 private:
  // A marking code's write, once more after a clash with another station.
  bool writeCode(const std::function<bool()>& write);
};

// This part of the one data module (DataMod()).
TDmTrade& DataModTrade();

}  // namespace lmw
