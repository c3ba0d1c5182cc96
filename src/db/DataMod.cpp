/*
 * Builds the one database module of the program and runs its statements. A typical method enters a
 * guard, calls ConnectDB, resets a shared query object, fills in text and parameters, runs it and
 * commits or closes. An exception inside the guard goes through failed and noteError, which keep
 * its text for the operator, and the caller gets a neutral value. Query objects and transactions
 * are shared members, so a result lasts only until the next method using the same object resets
 * it. When the attachment is dropped, queries are released first, then window locks and
 * transactions, then the connection itself.
 */
#include "db/DataMod.h"

#include "store/records/RecordsLogs.h"

#include <QLoggingCategory>
#include <QRegularExpression>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/text/StrUtils.h"
#include "db/DataModSide.h"
#include "db/Schema.h"
#include "platform/fb/Error.h"
#include "platform/sys/Clock.h"
#include "platform/sys/SecretBox.h"
#include "store/SharedSecret.h"

Q_LOGGING_CATEGORY(lcDataMod, "lmw.db")

namespace lmw {

namespace {

using fb::TransOptions;
using Iso = fb::TransOptions::Isolation;

// Options of the transactions: isolation, wait, read-only, automatic.
constexpr TransOptions readAuto{Iso::Snapshot, true, true, true, false};
// Not automatic, so something must start it before a query runs on it: StartR11 does so for
// TransR11, and startIfIdle does when an option is read.
constexpr TransOptions readManual{Iso::Snapshot, true, true, false, false};
constexpr TransOptions readCommittedNoWait{Iso::ReadCommitted, false, true, false, false};
constexpr TransOptions writeAuto{Iso::Snapshot, true, false, true, false};
constexpr TransOptions writeManual{Iso::Snapshot, true, false, false, false};
// With wait off, a row held by another transaction is reported as a conflict at once instead of
// blocking the operator until the other side ends.
constexpr TransOptions writeNoWaitManual{Iso::Snapshot, false, false, false, false};
// The last flag makes rollback the default end, so work that was never committed explicitly is
// undone; the other option sets here leave it false and end by commit.
constexpr TransOptions writeNoWaitRollback{Iso::Snapshot, false, false, false, true};

// Joins a transaction that is already running rather than restarting it, so several reads in a row
// see the same snapshot.
void startIfIdle(fb::Transaction& t) {
  if (!t.active()) t.start();
}

}  // namespace

// The bindings decide what ends together. QuerySave, ScriptSave and ScriptDel share TransW, so one
// commit or rollback covers the work of all three; Query20, Query21 and Query22 share Trans20, and
// QueryFind shares TransR3 with QueryLoad3. Queries given no transaction here, such as
// QueryLoad11, need setTransaction before they are opened.
TDataModCore::TDataModCore()
    : TransR(DataBase, readAuto),
      TransR2(DataBase, readAuto),
      TransR3(DataBase, readAuto),
      TransR4(DataBase, readAuto),
      TransR5(DataBase, readAuto),
      TransR6(DataBase, readAuto),
      TransR7(DataBase, readAuto),
      TransR8(DataBase, readAuto),
      TransR9(DataBase, readAuto),
      TransR10(DataBase, readAuto),
      TransR12(DataBase, readAuto),
      TransR14(DataBase, readAuto),
      TransR15(DataBase, readAuto),
      TransR11(DataBase, readManual),
      Trans20(DataBase, readManual),
      TransROneKl(DataBase, readCommittedNoWait),
      TransW(DataBase, writeAuto),
      TransW2(DataBase, writeAuto),
      TransW3(DataBase, writeAuto),
      TransW4(DataBase, writeAuto),
      TransWDop(DataBase, writeAuto),
      TransWM(DataBase, writeManual),
      TransWT(DataBase, writeManual),
      TransW11(DataBase, writeManual),
      Trans12(DataBase, writeManual),
      TransW100(DataBase, writeManual),
      TransDocSave(DataBase, writeNoWaitManual),
      Trans1(DataBase, writeNoWaitRollback),
      TransBlockInfo(DataBase, writeAuto),
      QueryLoad(DataBase, &TransR),
      QueryLoad2(DataBase, &TransR2),
      QueryLoad3(DataBase, &TransR3),
      QueryLoad4(DataBase, &TransR4),
      QueryLoad5(DataBase, &TransR5),
      QueryLoad6(DataBase, &TransR6),
      QueryLoad7(DataBase, &TransR7),
      QueryLoad8(DataBase, &TransR8),
      QueryLoad9(DataBase, &TransR9),
      QueryLoad10(DataBase, &TransR10),
      QueryLoad12(DataBase, &TransR12),
      QueryLoad14(DataBase, &TransR14),
      QueryLoad15(DataBase, &TransR15),
      QueryLoad11(DataBase),
      QueryLoad150(DataBase),
      QueryLoad100(DataBase),
      QueryLoad101(DataBase),
      QueryLoadOneKl(DataBase, &TransROneKl),
      QuerySave(DataBase, &TransW),
      QuerySaveLog(DataBase, &TransW3),
      QuerySaveProt(DataBase, &TransW4),
      QuerySaveMT(DataBase, &TransWM),
      QuerySaveT(DataBase, &TransWT),
      QuerySave11(DataBase),
      QuerySave100(DataBase, &TransW100),
      QuerySaveDop(DataBase, &TransWDop),
      QueryDocSave(DataBase, &TransDocSave),
      QueryS1(DataBase, &Trans1),
      Query12(DataBase, &Trans12),
      Query20(DataBase, &Trans20),
      Query21(DataBase, &Trans20),
      Query22(DataBase, &Trans20),
      QueryBlockInfo(DataBase, &TransBlockInfo),
      QueryFind(DataBase, &TransR3),
      ScriptSave(TransW),
      ScriptM(TransW2),
      ScriptDel(TransW) {}

// self_ must be set before a part calls self() to reach a method of another part, since self()
// dereferences it without a check.
TDataMod::TDataMod() {
  self_ = this;
  DataModuleCreate();
}

void TDataMod::DataModuleCreate() {
  ListBufKl.clear();
  ListSerial.clear();
  // Only saves reallocations while the list is filled; the list itself stays empty.
  ListSerial.reserve(8192);
  TimeSerial = 0;  // the first serial lookup always fills the cache
}

void TDataMod::DataModuleDestroy() {
  ClearListBufKl();
  ListSerial.clear();
  // The read-committed transaction of the client reads is committed if it
  // is still open; the rest end by their own default when the connection
  // goes.
  try {
    if (TransROneKl.active()) TransROneKl.commit();
  } catch (const std::exception&) {
  }
}

// The order matters: DataModuleDestroy commits the client read transaction while the attachment
// still exists, and DisConnectDB then abandons whatever is left. Nothing may be thrown out of a
// destructor, so a failure to close is only logged.
TDataMod::~TDataMod() {
  DataModuleDestroy();
  try {
    DisConnectDB();
  } catch (const std::exception& e) {
    qCWarning(lcDataMod) << "closing the database:" << e.what();
  }
}

// Constructed on the first call and destroyed at program exit; every accessor below returns this
// same object seen as one of its bases, so they all share one connection and one set of
// transactions.
TDataMod& DataMod() {
  static TDataMod instance;
  return instance;
}

TDataModCore& DataModCore() { return DataMod(); }

// The flag is read on each call, so a change of mode takes effect with the next call. Both objects
// are static, which keeps a returned reference valid until program exit.
const DataModStorage& dataModStorage() {
  static const DataModStorageSide<StoreSide::File> fileOne;
  static const DataModStorageSide<StoreSide::Sql> sqlOne;
  return globals().FlagSQL ? static_cast<const DataModStorage&>(sqlOne) : fileOne;
}
TDmGoods& DataModGoods() { return DataMod(); }
TDmDocs& DataModDocs() { return DataMod(); }
TDmMoney& DataModMoney() { return DataMod(); }
TDmClients& DataModClients() { return DataMod(); }
TDmReports& DataModReports() { return DataMod(); }
TDmJournals& DataModJournals() { return DataMod(); }
TDmOptions& DataModOptions() { return DataMod(); }
TDmService& DataModService() { return DataMod(); }
TDmSalesForce& DataModSalesForce() { return DataMod(); }
TDmTrade& DataModTrade() { return DataMod(); }

// Reads the global settings afresh each time, so a corrected server name or password is used by
// the next attempt without recreating the module.
fb::ConnectParams TDataModCore::connectParams() {
  const Globals& g = globals();
  fb::ConnectParams p;
  p.host = g.SQLServerName;
  p.path = g.SQLDBName;
  p.user = g.SQLUserName;
  // Held as the settings keep it: sealed with the installation's key, or as
  // typed in an older file. Never a login with a password that did not open.
  try {
    p.password = OpenSharedSecret(g.SQLPassWord);
  } catch (const sys::SecretError& e) {
    // Turned into the database error type so that callers handle it like a failed attachment.
    // ConnectDB calls this outside its own try block, so it is neither counted as a refused login
    // nor held as a refusal.
    throw fb::Error(QStringLiteral("Не прочитан пароль базы данных SQL из настроек: ") + e.text());
  }
  return p;
}

namespace {

// The engine quotes the values it could not take ("conversion error from
// string "..."); a log keeps the statement and the error, not the values.
QString withoutQuotedValues(const QString& text) {
  // The pattern stops at the nearest closing quote, so each value is masked separately: from "12a"
  // to "7b" becomes from "..." to "...". A quote without a partner is left as it is. Being static,
  // the expression is built once.
  static const QRegularExpression quoted(QStringLiteral("\"[^\"]*\""));
  QString t = text;
  return t.replace(quoted, QStringLiteral("\"...\""));
}

}  // namespace

// Shows the full message, including quoted values that the log masks, because the operator needs
// to see which value was not accepted.
void TDataModCore::ShowLastError(const QString& caption) const {
  ShowMessage({caption, lastError_, MsgIcon::Error, MsgButtons::Ok, MsgResult::Ok});
}

// Any exception that is not a database error gives false. A duplicate key counts as a conflict
// because two workstations may insert the same new key before either commits.
bool IsWriteConflict(const std::exception& e) {
  // The engine's codes for a duplicate in a unique key (isc_no_dup,
  // isc_unique_key_violation).
  constexpr long kNoDup = 335544349L, kUniqueKeyViolation = 335544665L;
  const auto* fe = dynamic_cast<const fb::Error*>(&e);
  return fe && (fe->isLockConflict() || fe->gdsCode() == kNoDup || fe->gdsCode() == kUniqueKeyViolation);
}

bool IsConnectionLost(const std::exception& e) {
  const auto* fe = dynamic_cast<const fb::Error*>(&e);
  return fe && fe->isConnectionLost();
}

void TDataModCore::noteError(const char* method, const std::exception& e, const QString& sql) {
  ++errorCount_;
  // The unmasked text is kept for ShowLastError; only the copy written to the log below is masked.
  lastError_ = QString::fromUtf8(e.what());
  lastErrorConflict_ = IsWriteConflict(e);
  // The log keeps the engine's own words; they never hold the password.
  const auto* fe = dynamic_cast<const fb::Error*>(&e);
  const QString logged = withoutQuotedValues(fe ? fe->engineText() : lastError_);
  // Line breaks in the statement become spaces so that one error stays on one log line. The text
  // is passed as an argument, not as the format, so a percent sign in it is harmless.
  if (sql.isEmpty())
    qCWarning(lcDataMod, "%s: %s", method, qUtf8Printable(logged));
  else
    qCWarning(lcDataMod, "%s: %s [%s]", method, qUtf8Printable(logged),
              qUtf8Printable(QString(sql).replace(QLatin1Char('\n'), QLatin1Char(' '))));
}

// Called from the catch blocks of the guards. With a null q only the note is made and no
// transaction is touched, so the caller keeps charge of ending it.
void TDataModCore::failed(const char* method, const std::exception& e, fb::Query* q) {
  noteError(method, e, q ? q->sql() : QString());
  if (!q) return;
  // A failed statement undoes what ran before it in its transaction; an
  // automatic read ends too, so no old snapshot stays open. A caller's
  // read transaction is the caller's to end.
  fb::Transaction* t = q->transaction();
  // Worked cases: QuerySave on TransW is a writer and is rolled back; QueryLoad on TransR is
  // read-only but automatic and is rolled back too; a query on TransR11 is read-only and manual,
  // so its transaction stays open.
  if (t && t->active() && (!t->options().readOnly || t->options().autoStart)) {
    // The first error is already noted. A second one from the clean-up, likely when the server is
    // gone, must not escape from the guard's catch block in its place.
    try {
      if (q->isOpen()) q->close(false);
      t->rollback();
    } catch (const std::exception&) {
    }
  }
}

// The key is the transaction together with the text, so the same text on two transactions gives
// two objects. Asking again for an open one closes its cursor, which ends the earlier caller's
// reading. Each distinct text adds an entry that stays in the map, so pass values as parameters
// instead of writing them into the text.
fb::Query& TDataModCore::cachedQuery(fb::Transaction& t, const QString& sql) {
  auto& slot = cache_[{&t, sql}];
  if (!slot) {
    slot = std::make_unique<fb::Query>(DataBase, &t);
    slot->setSql(sql);
  } else if (slot->isOpen()) {
    slot->close(false);
  }
  return *slot;
}

void TDataModCore::resetQuery(fb::Query& q) {
  // Closed without commit, because the transaction may belong to the caller or carry other work.
  if (q.isOpen()) q.close(false);
  q.clear();
}

// GEN_ID adds the step and returns the new value: at 40 with step 5 it gives 45, and the caller
// may use 41 to 45. Step 0 only reads the current value. Generators stand outside transactions, so
// this works on a read-only one, and a number once taken is not given back by a rollback. The
// generator name goes into the text because it cannot be a parameter.
int64_t TDataModCore::nextGenValue(fb::Query& q, const QString& generator, int step) {
  resetQuery(q);
  q.addLine(QStringLiteral("SELECT GEN_ID(%1, %2) AS ID FROM RDB$DATABASE ;").arg(generator).arg(step));
  q.open();
  const int64_t id = q.eof() ? 0 : q.asInt64(QStringLiteral("ID"));
  q.close(true);
  return id;
}

namespace {

// How long a refused attachment stands for the attempt it ended: longer
// than one save's steps take, short enough that the operator's next try
// asks the server again.
constexpr qint64 kRefusalHoldMs = 15000;

// The password is compared too, so retyping it after a refusal counts as a new attempt and is
// tried at once.
bool sameLogin(const fb::ConnectParams& a, const fb::ConnectParams& b) {
  return a.host == b.host && a.path == b.path && a.user == b.user && a.password == b.password;
}

// Kept in a function so that it exists on first use, even if the hook is installed before the
// module is created.
std::function<void(const QString&)>& connectionNotice() {
  static std::function<void(const QString&)> notice;
  return notice;
}

}  // namespace

void TDataModCore::setConnectionNotice(std::function<void(const QString&)> notice) {
  connectionNotice() = std::move(notice);
}

// Methods call this before their work, so the usual path must cost nothing: attached and no new
// losses means an immediate return. On failure it throws, and the guard of the calling method
// turns that into the neutral result.
void TDataModCore::ConnectDB() {
  if (DataBase.isOpen()) {
    // Only when some call of the process found an attachment gone is this
    // one asked whether it still lives: one round trip, not one a call.
    const int losses = fb::connectionLosses();
    if (losses == lossesSeen_) return;
    // Stored before the check, so one loss elsewhere costs one question. If the count goes from 2
    // to 3 and this attachment still answers, later calls return at once until the count reaches
    // 4.
    lossesSeen_ = losses;
    if (DataBase.alive()) return;
    qCWarning(lcDataMod, "the connection to the database is gone: attaching again");
    dropAttachment(true);
    // Stays set through failed attempts, so the operator is told once, when an attachment finally
    // succeeds.
    lost_ = true;
  }
  const fb::ConnectParams p = connectParams();
  if (refusal_ && sameLogin(refusal_->params, p)) {
    const qint64 since = refusal_->at.msecsTo(sys::clock().now());
    // A refusal 10000 ms old is thrown again without asking the server and without counting as a
    // new refused login; at 15000 ms the server is asked. A negative age means the clock was set
    // back, and then the old refusal is not trusted to hold.
    if (since >= 0 && since < kRefusalHoldMs) throw refusal_->error;
  }
  try {
    DataBase.open(p);
    // The count is taken anew because this attachment is known to be alive now; losses before this
    // moment do not concern it.
    lossesSeen_ = fb::connectionLosses();
    refusal_.reset();
  } catch (const fb::Error& e) {
    ++refusedLogins_;
    refusal_ = Refusal{p, e, sys::clock().now()};
    throw;
  }
  if (lost_) {
    lost_ = false;
    ++reattachments_;
    const QString text = QString::fromUtf16(kReattachedText);
    qCInfo(lcDataMod, "%s", qUtf8Printable(text));
    // Called last, when the connection is open and the state is already updated. An empty hook is
    // skipped, since calling an empty std::function throws.
    if (connectionNotice()) connectionNotice()(text);
  }
}

void TDataModCore::DisConnectDB() {
  // A new attachment after this one is a new attempt.
  refusal_.reset();
  lost_ = false;
  dropAttachment(false);
}

// With gone set, the connection is abandoned instead of closed, since a normal detach needs a
// server that answers. A transaction or query member added to the core must also be added to the
// lists here, or it would outlive the attachment it belongs to.
void TDataModCore::dropAttachment(bool gone) {
  if (!DataBase.isOpen()) return;
  // Every transaction ends first: the engine refuses to detach with open
  // ones. Writers end by their default, commit; Trans1 by rollback. Of an
  // attachment that is gone the server has undone them already.
  fb::Transaction* all[] = {&TransR,   &TransR2,   &TransR3,      &TransR4,     &TransR5,    &TransR6,
                            &TransR7,  &TransR8,   &TransR9,      &TransR10,    &TransR12,   &TransR14,
                            &TransR15, &TransR11,  &Trans20,      &TransROneKl, &TransW,     &TransW2,
                            &TransW3,  &TransW4,   &TransWDop,    &TransWM,     &TransWT,    &TransW11,
                            &Trans12,  &TransW100, &TransDocSave, &Trans1,      &TransBlockInfo};
  // Statements are released before the transactions they run in are ended below.
  for (fb::Query* q :
       {&QueryLoad,    &QueryLoad2,   &QueryLoad3,   &QueryLoad4,     &QueryLoad5,   &QueryLoad6,     &QueryLoad7,
        &QueryLoad8,   &QueryLoad9,   &QueryLoad10,  &QueryLoad12,    &QueryLoad14,  &QueryLoad15,    &QueryLoad11,
        &QueryLoad150, &QueryLoad100, &QueryLoad101, &QueryLoadOneKl, &QuerySave,    &QuerySaveLog,   &QuerySaveProt,
        &QuerySaveMT,  &QuerySaveT,   &QuerySave11,  &QuerySave100,   &QuerySaveDop, &QueryDocSave,   &QueryS1,
        &Query12,      &Query20,      &Query21,      &Query22,        &QueryBlockInfo, &QueryFind})
    q->release();
  // The entries stay in the map under their keys, so cachedQuery finds the same objects again
  // after a new attachment.
  for (auto& [key, q] : cache_) q->release();
  // Window locks end with the attachment, as the server would end them.
  locks_.clear();
  for (fb::Transaction* t : all) t->abandon();
  if (gone)
    DataBase.abandon();
  else
    DataBase.close();
}

// Gives 0 both on an error and when no row comes back, so a caller must not take 0 for a usable
// number.
int32_t TDataModCore::GetUniverID() {
  return guarded("GetUniverID", 0, [&] {
    ConnectDB();
    return static_cast<int32_t>(nextGenValue(QueryLoad5, QStringLiteral("UNIVER_GEN")));
  });
}

// Not guarded: a failure to attach, start or commit reaches the caller as an exception, so the
// save can stop. The same holds for the commit and rollback below and for the T12 group.
void TDataModCore::StartTDocSave() {
  ConnectDB();
  TransDocSave.start();
}
void TDataModCore::CommitTDocSave() { TransDocSave.commit(); }
void TDataModCore::RollBackTDocSave() { TransDocSave.rollback(); }

// Unlike StartTDocSave, an error here is noted and not thrown; since nothing is returned, a caller
// learns of it only through lastError or errorCount.
void TDataModCore::StartW11() {
  guardedVoid("StartW11", [&] {
    ConnectDB();
    TransW11.start();
  });
}
void TDataModCore::CommitW11() {
  guardedVoid("CommitW11", [&] { TransW11.commit(); });
}

void TDataModCore::StartT12() {
  ConnectDB();
  Trans12.start();
}
void TDataModCore::CommitT12() { Trans12.commit(); }
void TDataModCore::RollBackT12() { Trans12.rollback(); }

// Fixes the snapshot that later option reads on TransR11 see. OptIniReadInteger also starts this
// transaction when it is idle and leaves it open, and CommitR11 ends it in both cases.
void TDataModCore::StartR11() {
  guardedVoid("StartR11", [&] {
    ConnectDB();
    TransR11.start();
  });
}
void TDataModCore::CommitR11() {
  guardedVoid("CommitR11", [&] { TransR11.commit(); });
}

// Ends the work of QuerySave, ScriptSave and ScriptDel together, as they share TransW; RollBackW
// undoes the same set.
void TDataModCore::CommitW() {
  guardedVoid("CommitW", [&] { TransW.commit(); });
}
void TDataModCore::RollBackW() {
  guardedVoid("RollBackW", [&] { TransW.rollback(); });
}

void TDmOptions::InsertULog(int32_t Code, int32_t DopCode, const QString& Info, const QString& DopInfo) {
  // Checked before ConnectDB, so a storage without tables causes no attempt to attach and no noted
  // error.
  if (!dataModStorage().KeepsTables()) return;
  guardedVoid("InsertULog", [&] {
    ConnectDB();
    fb::Query& q = QuerySaveLog;
    resetQuery(q);
    q.addLine(QStringLiteral("INSERT INTO ULOG (CODE, DOP_CODE, DAT, INFO, DOP_INFO) "));
    q.addLine(QStringLiteral("VALUES (:_CODE, :_DOP_CODE, :_DAT, :_INFO, :_DOP_INFO) ;"));
    q.setInt(QStringLiteral("_CODE"), Code);
    q.setInt(QStringLiteral("_DOP_CODE"), DopCode);
    q.setTimestamp(QStringLiteral("_DAT"), fromQDateTime(sys::clock().now()));
    // Longer text is cut, not refused: of 300 characters the first 255 are stored.
    q.setText(QStringLiteral("_INFO"), Info.left(255));
    q.setText(QStringLiteral("_DOP_INFO"), DopInfo.left(255));
    q.execute();
    // The log has its own transaction, so its row is stored at once and stays even if the work it
    // describes is later rolled back on TransW.
    TransW3.commit();
  });
}

// The time comes from the caller, unlike in InsertULog, which stamps the row with the current
// clock. QuerySaveLog and TransW3 are shared by the log writers here, so each resets the query
// first and commits before leaving.
void TDmOptions::InsertFLog(TDateTime DT, int32_t OperCode, int32_t WorkP, int32_t Code, const QString& Prim) {
  guardedVoid("InsertFLog", [&] {
    ConnectDB();
    fb::Query& q = QuerySaveLog;
    resetQuery(q);
    q.addLine(QStringLiteral("INSERT INTO FLOG (FLOG_DT, FLOG_OPERCODE, FLOG_WORKP, FLOG_CODE, FLOG_PRIM) "));
    q.addLine(QStringLiteral("VALUES (:_DT, :_OPERCODE, :_WORKP, :_CODE, :_PRIM) ;"));
    q.setTimestamp(QStringLiteral("_DT"), DT);
    q.setInt(QStringLiteral("_OPERCODE"), OperCode);
    q.setInt(QStringLiteral("_WORKP"), WorkP);
    q.setInt(QStringLiteral("_CODE"), Code);
    q.setText(QStringLiteral("_PRIM"), TrimStrMode(Prim, 5));
    q.execute();
    TransW3.commit();
  });
}

// The column list and the parameter list match by position, eleven each; a new field needs its
// column, its parameter and its set call added together.
void TDmOptions::InsertWarn(const TWarn& Rec) {
  guardedVoid("InsertWarn", [&] {
    ConnectDB();
    fb::Query& q = QuerySaveLog;
    resetQuery(q);
    q.addLine(QStringLiteral("INSERT INTO FWARN (FWARN_DOCTYPE, FWARN_DOCNOM, FWARN_SDKOD, FWARN_PLKOD, FWARN_DOCDATE, "));
    q.addLine(QStringLiteral("FWARN_OPERCODE, FWARN_WARNTYPE, FWARN_NN, FWARN_NAME, FWARN_KOL, FWARN_PROC) "));
    q.addLine(QStringLiteral("VALUES (:_DOCTYPE, :_DOCNOM, :_SDKOD, :_PLKOD, :_DOCDATE, :_OPERCODE, :_WARNTYPE, :_NN, "));
    q.addLine(QStringLiteral(":_NAME, :_KOL, :_PROC) ;"));
    q.setInt(QStringLiteral("_DOCTYPE"), Rec.DocType());
    q.setInt(QStringLiteral("_DOCNOM"), Rec.DocNom());
    q.setInt(QStringLiteral("_SDKOD"), Rec.SdKod());
    q.setInt(QStringLiteral("_PLKOD"), Rec.PlKod());
    q.setDate(QStringLiteral("_DOCDATE"), Rec.DocDate());
    q.setInt(QStringLiteral("_OPERCODE"), Rec.OperCode());
    q.setInt(QStringLiteral("_WARNTYPE"), Rec.WarnType());
    q.setInt(QStringLiteral("_NN"), static_cast<int64_t>(Rec.NN()));
    q.setText(QStringLiteral("_NAME"), TrimStrMode(Rec.Name(), 5));
    q.setDouble(QStringLiteral("_KOL"), Rec.Kol());
    q.setDouble(QStringLiteral("_PROC"), Rec.Proc());
    q.execute();
    TransW3.commit();
  });
}

void TDmOptions::InsertFMenuLog(const QString& MName, const QString& MCaption) {
  guardedVoid("InsertFMenuLog", [&] {
    ConnectDB();
    fb::Query& q = QuerySaveLog;
    resetQuery(q);
    q.addLine(QStringLiteral("INSERT INTO FMENULOG (FMENULOG_NAME, FMENULOG_CAPTION, FMENULOG_OPERKOD, FMENULOG_DT) "));
    q.addLine(QStringLiteral("VALUES (:_NAME, :_CAPTION, :_OPERKOD, :_DT) ;"));
    q.setText(QStringLiteral("_NAME"), TrimStrMode(MName, 5));
    q.setText(QStringLiteral("_CAPTION"), TrimStrMode(MCaption, 5));
    // The operator is taken from the global state at the moment of writing, not passed in.
    q.setInt(QStringLiteral("_OPERKOD"), globals().CurOperCode);
    q.setTimestamp(QStringLiteral("_DT"), fromQDateTime(sys::clock().now()));
    q.execute();
    TransW3.commit();
  });
}

// Def comes back when the row is missing, when its value is null and on any error, so a caller
// cannot tell these apart by the result alone.
int32_t TDmOptions::OptIniReadInteger(const QString& Sec, const QString& ID, int32_t Def, fb::Transaction* T) {
  return guarded("OptIniReadInteger", Def, [&] {
    ConnectDB();
    fb::Transaction& t = T ? *T : TransR11;
    startIfIdle(t);
    fb::Query& q = QueryLoad11;
    resetQuery(q);
    // QueryLoad11 has no transaction of its own and may still point to the one of the previous
    // call, so it is bound again each time before opening.
    q.setTransaction(&t);
    q.addLine(QStringLiteral("SELECT VAL_INT FROM OPTIONS WHERE (SEC = :_SEC)AND(ID = :_ID) ;"));
    q.setText(QStringLiteral("_SEC"), Sec);
    q.setText(QStringLiteral("_ID"), ID);
    q.open();
    const int32_t v = q.eof() || q.isNull(QStringLiteral("VAL_INT")) ? Def : q.asInt(QStringLiteral("VAL_INT"));
    // Closes only the cursor. The transaction stays open and keeps its snapshot, so a value
    // written later by OptIniWriteInteger is not seen on TransR11 until CommitR11 ends it and a
    // new one starts.
    q.close(false);
    return v;
  });
}

// Updates the row of this section and key, or inserts it when there is none. An existing row also
// has its other value columns set to 0 or null. Success does not clear an earlier lastError, so
// judge the result by the returned bool.
bool TDmOptions::OptIniWriteInteger(const QString& Sec, const QString& ID, int32_t Val) {
  return guardedVoid("OptIniWriteInteger", [&] {
    ConnectDB();
    fb::Query& q = QuerySaveDop;
    resetQuery(q);
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO OPTIONS (SEC, ID, VAL_INT, VAL_BOOL, VAL_ST, VAL_FLOAT) "));
    q.addLine(QStringLiteral("VALUES (:_SEC, :_ID, :_VAL_INT, 0, NULL, 0) MATCHING (SEC, ID) ;"));
    q.setText(QStringLiteral("_SEC"), Sec);
    q.setText(QStringLiteral("_ID"), ID);
    q.setInt(QStringLiteral("_VAL_INT"), Val);
    q.execute();
    TransWDop.commit();
  });
}

// Returns the last number of the block taken by Step, as in nextGenValue, or 0 on failure.
int32_t TDmOptions::Get_l_nn(int32_t Step) {
  return guarded("Get_l_nn", 0, [&] {
    ConnectDB();
    return static_cast<int32_t>(nextGenValue(QueryLoad5, QStringLiteral("L_NN_GEN"), Step));
  });
}

bool TDmOptions::SetLastN(int32_t Ind, int32_t NewVal) {
  // Ind becomes part of a generator name, so only 0 to 3 are let through; other values return
  // false without noting an error.
  if (Ind < 0 || Ind > 3) return false;
  return guardedVoid("SetLastN", [&] {
    ConnectDB();
    ScriptM.clear();
    // SetLastN(2, 500) gives SET GENERATOR LASTN_2_GEN TO 500, after which the next GEN_ID with
    // step 1 returns 501. The change is not undone by a rollback.
    ScriptM.add(QStringLiteral("SET GENERATOR LASTN_%1_GEN TO %2 ;").arg(Ind).arg(NewVal));
    ScriptM.execute();
    TransW2.commit();
  });
}

// Returns the shared QueryFind with text and parameters set but not opened; the caller opens it.
// The next find method overwrites it, so finish with one result before asking for another. Null
// means that preparing failed.
fb::Query* TDmDocs::SelectRepNklForFind(int32_t DocN, TDateTime DatB, TDateTime DatE, int32_t ShCode) {
  return guarded<fb::Query*>("SelectRepNklForFind", nullptr, [&] {
    ConnectDB();
    fb::Query& q = QueryFind;
    resetQuery(q);
    q.addLine(
        QStringLiteral("SELECT NZ_N, NZ_DOP_DAY_N, NZ_DOP_SF_N, NZ_DOP_NA, NZ_DOP_N, NZ_H, NZ_KOD, NZ_DAT, NZ_PRIM, "
                       "NZ_PRIM2 FROM NZ "));
    QStringList cond;
    // A negative number means no filter, while 0 is searched for as a real value. For the dates
    // below, 0 or less means no limit.
    if (DocN >= 0) cond << QStringLiteral("(NZ_N = %1)").arg(DocN);
    if (ShCode >= 0) cond << QStringLiteral("(NZ_H = %1)").arg(ShCode);
    if (DatB > 0) cond << QStringLiteral("(NZ_DAT >= :_DATB)");
    // The end date is excluded, so to include the whole of 10 March a caller passes 11 March.
    if (DatE > 0) cond << QStringLiteral("(NZ_DAT < :_DATE)");
    // Each condition has its own brackets, so they can be joined without spaces: number 15 with a
    // start date gives WHERE (NZ_N = 15)AND(NZ_DAT >= :_DATB). With no condition the whole table
    // is selected.
    if (!cond.isEmpty()) q.addLine(QStringLiteral("WHERE ") + cond.join(QStringLiteral("AND")));
    // Set after the text is complete and under the same tests as above, because a parameter exists
    // only if its condition was added.
    if (DatB > 0) q.setDate(QStringLiteral("_DATB"), DatB);
    if (DatE > 0) q.setDate(QStringLiteral("_DATE"), DatE);
    return &q;
  });
}

namespace {
// Same contract as SelectRepNklForFind, for statements without parameters: prepared, not opened,
// null on error.
fb::Query* findQuery(TDataModCore& dm, const char* method, const QString& sql) {
  return dm.guarded<fb::Query*>(method, nullptr, [&] {
    dm.ConnectDB();
    TDataModCore::resetQuery(dm.QueryFind);
    dm.QueryFind.addLine(sql);
    return &dm.QueryFind;
  });
}
}  // namespace

fb::Query* TDmDocs::SelectRepPrhForFind() {
  return findQuery(*this, "SelectRepPrhForFind", QStringLiteral("SELECT PZ_N, PZ_H, PZ_K_P, PZ_DAT FROM PZ "));
}
// The table differs from SelectRepPrhForFind but the column names are the same, so a caller can
// read both results with the same code.
fb::Query* TDmDocs::SelectRepRePrForFind() {
  return findQuery(*this, "SelectRepRePrForFind", QStringLiteral("SELECT PZ_N, PZ_H, PZ_K_P, PZ_DAT FROM AZ "));
}
fb::Query* TDmDocs::SelectRepVnkForFind() {
  return findQuery(*this, "SelectRepVnkForFind", QStringLiteral("SELECT VZ_N, VZ_HI, VZ_HP, VZ_DAT FROM VZ "));
}

void TDmService::TestFormatSQL() {
  guardedVoid("TestFormatSQL", [&] {
    ConnectDB();
    ScriptM.clear();
    ScriptM.setText(schemaScript(SchemaStep::AddExtTables));
    ScriptM.execute();
    // The script may contain its own commits and leave no transaction running, so the commit is
    // made only if one is active.
    if (TransW2.active()) TransW2.commit();
  });
  // Each table has its own guard, so a failure on one is noted and the other is still processed.
  for (const QString& table : {QStringLiteral("NZ"), QStringLiteral("NZ_ARH")}) {
    guardedVoid("TestFormatSQL", [&] {
      ConnectDB();
      fb::Query& q = QueryLoad10;
      resetQuery(q);
      q.addLine(QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = '%1' AND "
                               "RDB$FIELD_NAME = 'NZ_CODE_TT' ")
                    .arg(table));
      q.open();
      // The system catalogue lists the column when it exists, so repeated runs change nothing
      // after the first successful one.
      const bool present = !q.eof();
      q.close(true);
      // Leaves only the lambda; the loop goes on with the next table.
      if (present) return;
      ScriptM.clear();
      ScriptM.add(QStringLiteral("ALTER TABLE %1 ADD NZ_CODE_TT Integer DEFAULT 0 ; ").arg(table));
      // The new column must be committed before the UPDATE below can use it.
      ScriptM.add(QStringLiteral("Commit ; "));
      // The default applies to rows inserted later; rows already in the table would otherwise read
      // as null.
      ScriptM.add(QStringLiteral("UPDATE %1 SET NZ_CODE_TT = 0 ; ").arg(table));
      ScriptM.add(QStringLiteral("Commit ; "));
      ScriptM.execute();
      TransW2.commit();
    });
  }
}

}  // namespace lmw
