#pragma once
// The showcase database: a second Firebird database of daily goods figures
// (stock, receipts and sales per goods item and day, with a copy of the
// goods list, its groups and clusters), supplier ordering settings, bonus
// entries of sales documents with the clients' monthly turnovers, personal
// discount offers and a key-value table. It has a connection of its own,
// opened on first use from the showcase settings.
//
// Methods catch their errors and give their neutral result (0, empty, no
// query), logging the error and keeping it in lastError(); the exceptions
// are ConnectDB, the backup and restore and the Trans12 frame, which raise.
#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>

#include "base/dates/DateTime.h"
#include "platform/fb/Connection.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"

namespace lmw {

struct Baz;
class TRecMarvik;
class TRecVitrPst;
class TRecLogDiscount;

class TDataModVitr {
 public:
  TDataModVitr();
  ~TDataModVitr();
  TDataModVitr(const TDataModVitr&) = delete;
  TDataModVitr& operator=(const TDataModVitr&) = delete;

  // The showcase settings as they stand now; cloud mode attaches the local
  // "lismar" with the cloud login.
  static fb::ConnectParams connectParams();
  // Whether the showcase is in use (never in cloud mode).
  static bool inUse();

  void ConnectDB();
  void DisConnectDB();
  bool connected() const { return DataBaseVitr.isOpen(); }

  // The daily copy "<database folder>\BackUpDB\lismar-soft-vitr-<1..7>.nbk"
  // (not in cloud mode); a backup; the restore over the showcase, made
  // beside it and checked first.
  void RunSQLCopy();
  void BackUpDB(const QString& FName);
  void DeleteAndRestoreDB(const QString& FName);
  static QString dailyCopyName(const QDate& day);

  // The batch frame of the dashboard's writers; errors are raised.
  void StartT12();
  void CommitT12();
  void RollBackT12();

  // INFO_VAL: one value per code and key; 0 or empty when absent. The
  // text is empty, without connecting, while the showcase is not in use.
  double SelectInfoValFloat(int32_t Kod, const QString& Key);
  int32_t SelectInfoValInt(int32_t Kod, const QString& Key);
  QString SelectInfoValString(int32_t Kod, const QString& Key);
  TDateTime SelectInfoValDT(int32_t Kod, const QString& Key);
  // Each stores the whole row: the other three values become 0, 0, the
  // date-time 0 and the empty text.
  void UpdateInfoVal(int32_t Kod, const QString& Key, double NewVal);
  void UpdateInfoVal(int32_t Kod, const QString& Key, int32_t NewVal);
  void UpdateInfoVal(int32_t Kod, const QString& Key, const QString& NewVal);
  void UpdateInfoValDT(int32_t Kod, const QString& Key, TDateTime NewVal);

  // The batch writers inside Trans12 (no connect, no commit; a failed row
  // is logged and the batch goes on). A card of a group outside 1..200
  // writes nothing.
  void UpdateTovT12(const Baz& bz);
  void UpdateMainT12(const TRecMarvik& Rec);
  // A month of client turnovers replaced inside Trans12, so that the
  // month is rewritten whole or not at all.
  void DeleteBonusOborotT12(TDateTime Dat);
  void UpdateBonusOborotT12(int32_t CodeKl, TDateTime Dat, double Sum);

  // Supplier ordering settings.
  void UpdateVitrPst(const TRecVitrPst& Rec);
  void DeleteVitrPst(int32_t SelCode);
  fb::Query* SelectListPst();

  // Dashboard reports over VITR_MAIN and VITR_TOV: prepared, unopened
  // queries on QueryLoad10 (the caller opens, reads and closes them);
  // nullptr on error. Periods are half-open, dates cut to the day.
  fb::Query* SelectRep1(TDateTime DatB1, TDateTime DatE1, TDateTime DatB2, TDateTime DatE2);
  fb::Query* SelectRep2(TDateTime DatE);
  fb::Query* SelectRep3(TDateTime DatB, TDateTime DatE);
  fb::Query* SelectRep31(TDateTime DatE);
  fb::Query* SelectRep4(TDateTime DatB, TDateTime DatE);
  fb::Query* SelectRep5(TDateTime DatE);
  fb::Query* SelectRep6(TDateTime DatB, TDateTime DatE);
  fb::Query* SelectRep6e(TDateTime DatB, TDateTime DatE);
  // The average daily sold quantity over the two months before today,
  // inside the caller's Trans20 (which it starts and commits).
  double SelectSaleOfDay(int32_t Code);

  // Bonus entries of documents, found by number and date.
  void UpdateBonusInfo(int32_t DocN, int32_t CodeKl, TDateTime DocDat, bool FlagMinus, double BonusSum, double Oborot,
                       double OldDolg);
  void UpdateBonusInfoMoneyDat(int32_t DocN, int32_t CodeKl, TDateTime MoneyDat);
  void DeleteBonusInfo(int32_t DocN, TDateTime DocDat);  // the earned row only
  double SelectBonusSum(int32_t DocN, TDateTime DocDat, double& Oborot, double& OldDolg);
  double SelectBonusSumItog(int32_t CodeKl);
  // The balance of the rows paid within a day of the document, or unpaid.
  double SelectBonusSumItogEconom(int32_t CodeKl);
  // Monthly client turnovers.
  void UpdateBonusOborot(int32_t CodeKl, TDateTime Dat, double Sum);
  void DeleteBonusOborot(TDateTime Dat);
  double SelectBonusOborot(int32_t CodeKl, TDateTime Dat);
  // Personal discount offers; CodeKl -1 for every client.
  void UpdateLogDiscount(const TRecLogDiscount& Rec);
  fb::Query* SelectLogDiscount(int32_t CodeKl, TDateTime Dat);
  TRecLogDiscount SelectLogDiscountOne(int32_t CodeKl, TDateTime Dat);

  const QString& lastError() const { return lastError_; }
  int errorCount() const { return errorCount_; }

  fb::Connection DataBaseVitr;
  fb::Transaction TransW, TransR10, TransR2, Trans12, Trans20;
  fb::Query QuerySave, QueryLoad10, QueryLoad2, Query12, QueryLoad20;

 private:
  // Runs f with errors caught, logged and kept: false then.
  bool guard(const char* method, const std::function<void()>& f);
  void noteError(const char* method, const std::exception& e);
  // A fresh statement on q.
  static fb::Query& fresh(fb::Query& q);
  // One INFO_VAL read of the column of its kind.
  template <class T, class Get>
  T infoVal(const char* method, int32_t Kod, const QString& Key, T neutral, Get get);
  void writeInfoVal(const char* method, int32_t Kod, const QString& Key, int32_t count, double sum, TDateTime dat,
                    const QString& st);
  // A report query: the text and its dates bound, handed over unopened.
  fb::Query* prepared(const char* method, const std::function<void(fb::Query&)>& fill);
  // One write on QuerySave, committed; false when it failed.
  bool save(const char* method, const std::function<void(fb::Query&)>& fill);
  // The number in column col of the first row of a select on QueryLoad10;
  // 0 when there is none.
  double readOne(const char* method, const QString& col, const std::function<void(fb::Query&)>& fill);
  double bonusSum(const char* method, const QString& sql, int32_t CodeKl);

  QString lastError_;
  int errorCount_ = 0;
};

// The one showcase module of the program, created at start-up.
TDataModVitr& DataModVitr();

}  // namespace lmw
