#pragma once
// The money part of the data module: the money journal, planned payments,
// payment promises and income by counterparty group.
// TDataMod (db/DataMod.h) holds every part; a file that uses only this one
// includes this header and reaches the one module through DataModMoney().
#include <QString>
#include <cstdint>
#include <map>

#include "base/dates/DateTime.h"
#include "db/DataModCore.h"

namespace lmw {

class TRecDatPay;
class TRecPrimPay;
struct TAccountRec;

class TDmMoney : public virtual TDataModCore {
 public:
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
  bool UpdatePayDat(int32_t CodeKl, TDateTime PayDat);
  bool DeletePayDat(int32_t CodeKl);
  void SelectPayPrim(std::map<QString, TRecPrimPay>& L);
  // False (the error kept) when the database refused the note.
  bool UpdatePayPrim(int32_t CodeKl, const QString& PayPrim);
  bool DeletePayPrim(int32_t CodeKl);
  // ---- end of money journal, planned payments and payment promises ----
  // Money journal windows: a deleted operation inserted back under its own
  // identifier (BALANS_FT with Ft); false when nothing was stored.
  bool InsertBalansWithID(const TAccountRec& Rec, bool Ft);

  // ---- Income and expense by counterparty group (db/trade/GroupIncome.cpp)
  // Money a counterparty paid counts plus, money paid to it minus; rows
  // per code and the name stored in the operation.
  fb::Query* SelectItogGrMVJ(TDateTime DatBegin, TDateTime DatEnd, int32_t GrKod);
  double SelectItogOborotGrMVJ(TDateTime DatBegin, TDateTime DatEnd, int32_t GrKod);
  fb::Query* SelectOstGrMVJ(TDateTime DatEnd, int32_t GrKod);
  // The balance before DatEnd over every stored name of the counterparty.
  double SelectOstMVJ(TDateTime DatEnd, int32_t Kod);
  // ---- end of income and expense by group ----
};

// This part of the one data module (DataMod()).
TDmMoney& DataModMoney();

}  // namespace lmw
