#pragma once
// The core of the main data module: the one way to the main database in SQL
// mode. It owns the connection, every transaction and the query objects
// bound to them, the guard every method runs in and the shapes of the
// methods; the parts of the module (db/dm/*.h) each add the methods of one
// topic, and TDataMod (db/DataMod.h) is all of them at once. The connection
// opens on first use.
//
// Methods catch database errors and give their neutral result (0, empty,
// false), as callers expect; every caught error is also logged and kept in
// lastError(), so a failed write is never taken for a done one.
#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "base/dates/DateTime.h"
#include "platform/fb/Connection.h"
#include "platform/fb/Error.h"
#include "platform/fb/Query.h"
#include "platform/fb/Script.h"
#include "platform/fb/Transaction.h"

namespace lmw {

class TDataMod;

class TDataModCore {
 public:
  TDataModCore();
  TDataModCore(const TDataModCore&) = delete;
  TDataModCore& operator=(const TDataModCore&) = delete;

  // The connection settings as they stand in the global settings now.
  static fb::ConnectParams connectParams();

  // Attaches when not attached. A refused attachment ends the attempt it
  // was made for: the calls that follow within a short while, with the
  // same settings, get the same refusal without asking the server again
  // (a server slows repeated failed logins down, and each step of one save
  // would cost the operator seconds). DisConnectDB ends the attempt too.
  //
  // An attachment that another call found gone (the server restarted) is
  // let go by the next ConnectDB, which attaches again; the first attachment
  // that succeeds after it is told through the notice hook.
  void ConnectDB();
  void DisConnectDB();
  // Where the data module tells the operator of its connection in passing
  // (the status line); the program installs it, nullptr drops it.
  static void setConnectionNotice(std::function<void(const QString&)> notice);
  static constexpr const char16_t* kReattachedText = u"Связь с сервером базы данных восстановлена.";
  // How many times an attachment that was gone was made again.
  int reattachments() const { return reattachments_; }
  // How many attachments the engine refused since creation.
  int refusedLogins() const { return refusedLogins_; }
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

  // A goods-group set: groups 0..207, bit k of byte k / 8 for group k.
  using TGrSet = std::array<uint8_t, 26>;

  // Prepared query in the caller's transaction: not connected, T set.
  fb::Query* preparedIn(const char* method, fb::Query& q, fb::Transaction& T,
                        const std::function<void(fb::Query&)>& build);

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
    return guardedWrite(method, [&] {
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

  // The last error a guarded method caught (empty after a committed write,
  // guardedWrite), and how many have been caught since creation.
  const QString& lastError() const { return lastError_; }

  // The kept last error shown to the operator in a box of that caption (the
  // writers that must say why nothing was saved).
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
  // A write that commits: as guardedVoid, and once it is done no earlier
  // error stays kept, so a caller reading lastError() after it never takes
  // it for failed.
  template <class F>
  bool guardedWrite(const char* method, F&& f, fb::Query* q = nullptr) {
    if (!guardedVoid(method, std::forward<F>(f), q)) return false;
    lastError_.clear();
    lastErrorConflict_ = false;
    return true;
  }
  void noteError(const char* method, const std::exception& e, const QString& sql = QString());
  void failed(const char* method, const std::exception& e, fb::Query* q);

  // Prepares a query for a new statement: closed, text and parameters
  // cleared.
  static void resetQuery(fb::Query& q);
  // The next value of a generator on a read query; 0 when none comes back.
  int64_t nextGenValue(fb::Query& q, const QString& generator, int step = 1);

 protected:
  // The whole module, for the few methods of one part that use another
  // part (set by TDataMod, which every part is a base of).
  TDataMod& self() { return *self_; }
  TDataMod* self_ = nullptr;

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

  QString lastError_;
  int errorCount_ = 0;

  struct Refusal {
    fb::ConnectParams params;
    fb::Error error;
    QDateTime at;
  };
  std::optional<Refusal> refusal_;
  int refusedLogins_ = 0;

 private:
  // Ends every transaction and statement and the attachment; one that is
  // gone is let go without asking the server.
  void dropAttachment(bool gone);
  int lossesSeen_ = 0;   // fb::connectionLosses() when this one was last known alive
  bool lost_ = false;    // the attachment was found gone and is not made again yet
  int reattachments_ = 0;
};

// A write that met another workstation's uncommitted change: a lock or
// update conflict, or the same new key row inserted by both (the unique key
// tells it before the other commits). Retrying after the other ends helps.
bool IsWriteConflict(const std::exception& e);

// A write cut by the loss of the database's attachment (the server stopped
// or restarted): retrying through the same one cannot help; the next action
// attaches again.
bool IsConnectionLost(const std::exception& e);

// The core of the one data module (DataMod()), for a file that uses only
// its connection, transactions and queries.
TDataModCore& DataModCore();

}  // namespace lmw
