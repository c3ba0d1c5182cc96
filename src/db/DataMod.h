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
#include <cstdint>
#include <functional>
#include <vector>

#include "base/DateTime.h"
#include "platform/fb/Connection.h"
#include "platform/fb/Query.h"
#include "platform/fb/Script.h"
#include "platform/fb/Transaction.h"
#include "store/RecordsClient.h"

namespace lmw {

struct TWarn;
struct TReason;

struct TGrupNameA;
struct Prihod_1;
struct Prihod_2;
struct Naklad_1;
struct Vdok_1;
struct TRecItogSum;
struct DocTable;
template <class Rec>
struct DocColumn;

class TDataMod {
 public:
  TDataMod();
  ~TDataMod();
  TDataMod(const TDataMod&) = delete;
  TDataMod& operator=(const TDataMod&) = delete;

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

  // Logs and options.
  void InsertULog(int32_t Code, int32_t DopCode, const QString& Info, const QString& DopInfo);
  void InsertFLog(TDateTime DT, int32_t OperCode, int32_t WorkP, int32_t Code, const QString& Prim);
  void InsertFMenuLog(const QString& MName, const QString& MCaption);
  // A markup-control warning; errors swallowed (and logged).
  void InsertWarn(const TWarn& Rec);
  int32_t BlockName(const QString& SelName, const QString& Info);
  void UnBlockName();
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
  // back and the record holds the stored number) or nothing is (0).
  int32_t SaveNewPrh(Prihod_1& RecZ, const std::vector<Prihod_2>& lines);
  int32_t SaveNewAkt(Prihod_1& RecZ, const std::vector<Prihod_2>& lines);
  int32_t SaveNewNkl(Naklad_1& RecZ, const std::vector<Prihod_2>& lines);
  int32_t SaveNewVnk(Vdok_1& RecZ, const std::vector<Prihod_2>& lines);

  // Backup and restore through the server's services; errors are raised.
  // The daily copy: one per weekday in the data folder's "BackUpDB".
  void RunSQLCopy();
  void BackUpDB(const QString& FName);
  // Replaces the main database by the backup: restored beside it first and
  // checked, and only then over it.
  void DeleteAndRestoreDB(const QString& FName);
  static QString dailyCopyName(const QDate& day);

  // Schema upkeep at start: adds the trade-point column of the invoices.
  void TestFormatSQL();

  // The last error a guarded method caught (empty after a success of a
  // writer), and how many have been caught since creation.
  const QString& lastError() const { return lastError_; }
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
  fb::Transaction TransBlock, TransBlockInfo;  // window locks
  fb::Query QueryLoad, QueryLoad2, QueryLoad3, QueryLoad4, QueryLoad5, QueryLoad6, QueryLoad7, QueryLoad8, QueryLoad9,
      QueryLoad10, QueryLoad12, QueryLoad14, QueryLoad15;
  fb::Query QueryLoad11, QueryLoad150, QueryLoad100, QueryLoad101;
  fb::Query QueryLoadOneKl;
  fb::Query QuerySave, QuerySaveLog, QuerySaveProt, QuerySaveMT, QuerySaveT, QuerySave11, QuerySave100, QuerySaveDop;
  fb::Query QueryDocSave, QueryS1, Query12, Query20, Query21, Query22;
  fb::Query QueryBlock, QueryBlockInfo, QueryFind;
  fb::Script ScriptSave, ScriptM, ScriptDel;

  // Buffers of other groups of methods: counterparty cards read one by one,
  // and the serial-number keys with the time they were last read.
  std::vector<Pk> ListBufKl;
  QStringList ListSerial;
  double TimeSerial = 0;

  // Runs f inside the guard of the query pattern: an error is logged and
  // kept, and the neutral value comes back.
  template <class R, class F>
  R guarded(const char* method, R neutral, F&& f) {
    try {
      R r = f();
      return r;
    } catch (const std::exception& e) {
      noteError(method, e);
      return neutral;
    }
  }
  template <class F>
  bool guardedVoid(const char* method, F&& f) {
    try {
      f();
      return true;
    } catch (const std::exception& e) {
      noteError(method, e);
      return false;
    }
  }
  void noteError(const char* method, const std::exception& e);

  // Prepares a query for a new statement: closed, text and parameters
  // cleared.
  static void resetQuery(fb::Query& q);
  // The next value of a generator on a read query; 0 when none comes back.
  int64_t nextGenValue(fb::Query& q, const QString& generator, int step = 1);

 private:
  template <class Rec>
  int32_t insertHeader(const char* method, const DocTable& t, const std::vector<DocColumn<Rec>>& cols,
                       void (*toParams)(const Rec&, fb::Query&), Rec& RecZ, const TRecItogSum& totals, bool FlagCommit,
                       bool toArchive);
  template <class Rec, class Insert>
  int32_t saveNewDocument(Rec& RecZ, const std::vector<Prihod_2>& lines, int32_t lineCode, Insert insert);

  QString lastError_;
  int errorCount_ = 0;
};

// The one data module of the program, created at start-up.
TDataMod& DataMod();

}  // namespace lmw
