#pragma once
// The options and logs part of the data module: window locks, work logs,
// typed options, key-value data, statistics, named lists and operators.
// TDataMod (db/DataMod.h) holds every part; a file that uses only this one
// includes this header and reaches the one module through DataModOptions().
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <set>

#include "base/dates/DateTime.h"
#include "db/DataModCore.h"

namespace lmw {

struct TWarn;
struct TReason;
struct TProt;
struct TLogRep;
class TLog;
class TStatRec;
struct TGrupNameA;

class TDmOptions : public virtual TDataModCore {
 public:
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
  // The marked numbers of DocNom and above, in one statement (empty on
  // error): a run over many documents asks once, not once a document.
  std::set<int32_t> SelectBlockDocFrom(int32_t DocNom);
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

  // ---- Key-value data ----
  int32_t SelectInfoValInt(int32_t Kod, const QString& Key);
  double SelectInfoValFloat(int32_t Kod, const QString& Key);
  TDateTime SelectInfoValDT(int32_t Kod, const QString& Key);
  QString SelectInfoValString(int32_t Kod, const QString& Key);
  // SelectInfoValString of each of the keys of a kind that has a row, as
  // (key, value) to found, once a key: the kind's rows in one statement
  // when a count, bounded, finds at most kInfoValRowsPerKey rows a key
  // asked, else the keys a few dozen a statement. The statements run
  // (the count among them), or -1 on a read error (what was read before
  // it kept).
  static constexpr qsizetype kInfoValRowsPerKey = 4;
  int SelectInfoValStrings(int32_t Kod, const QStringList& Keys, const std::function<void(const QString&, const QString&)>& found);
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

  // Named lists: a whole list of one kind. With FlagCluster (goods groups)
  // the long names and clusters go to and from the program-wide arrays.
  // ListSave is false when the save failed.
  TGrupNameA ListLoad(int32_t TypeID, bool FlagCluster);
  bool ListSave(int32_t TypeID, const TGrupNameA& A, bool FlagCluster);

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
};

// This part of the one data module (DataMod()).
TDmOptions& DataModOptions();

}  // namespace lmw
