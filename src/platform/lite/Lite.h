#pragma once
// A small layer over SQLite: a database file, statements with bound values
// (a value never becomes part of the SQL text), rows read by column name,
// and immediate transactions. The files live on a shared folder, so the
// rollback journal is kept (WAL needs shared memory that a share does not
// give) and a busy connection waits for the lock instead of failing at once.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace lmw::lite {

class Error : public std::runtime_error {
 public:
  explicit Error(const QString& message, int code = 0);
  int code() const { return code_; }

 private:
  int code_;
};

// A value bound to a statement parameter: NULL, integer, real or text
// (UTF-8 in the file).
using Value = std::variant<std::nullptr_t, int64_t, double, QString>;
inline Value val(int32_t v) { return Value(static_cast<int64_t>(v)); }

class Db {
 public:
  Db();
  ~Db();
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;

  // Shared: the connection may be used from several threads, each call
  // taking its mutex. One: it is only ever used from one thread at a time,
  // and its calls take no mutex of their own.
  enum class Threads { Shared, One };
  // Opens (creating when missing) the file; busyMs is how long a statement
  // waits for another connection's lock.
  void open(const QString& path, int busyMs = 10000, Threads threads = Threads::Shared);
  void close();
  bool isOpen() const { return db_ != nullptr; }
  const QString& path() const { return path_; }

  // One statement with its values bound in order to "?" parameters.
  void exec(const QString& sql, std::initializer_list<Value> args = {});
  // Statements without parameters, separated by ";" (schema, pragmas).
  void execScript(const QString& sql);
  bool tableExists(const QString& name);
  // Whether a transaction is open on this connection.
  bool inTransaction() const;
  int64_t lastInsertRowId() const;
  int changes() const;
  sqlite3* handle() { return db_; }

 private:
  friend class Statement;
  struct Idle;  // prepared statements of texts run before, kept for the next run
  // texts: the room of the statement's bound texts, kept with it.
  sqlite3_stmt* takeIdle(const QString& sql, std::vector<QByteArray>& texts);
  void keepIdle(const QString& sql, sqlite3_stmt* st, std::vector<QByteArray>&& texts);
  void dropIdle();

  sqlite3* db_ = nullptr;
  QString path_;
  std::unique_ptr<Idle> idle_;
};

// A prepared statement: bind, step, read the current row by column name.
class Statement {
 public:
  Statement(Db& db, const QString& sql);
  // The same, reusing the connection's statement of that text when it ran
  // before (one parse for a text run many times); given back when done.
  enum Reuse { kReuse };
  Statement(Db& db, const QString& sql, Reuse);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  void bind(int index, const Value& v);  // 1-based
  void bindAll(std::initializer_list<Value> args);
  // The same for one kind of value, with no Value made for it: a text as
  // UTF-8 into the statement's room, bytes already UTF-8 copied there.
  void bindInt64(int index, int64_t v);
  void bindDouble(int index, double v);
  void bindText(int index, QStringView s);
  void bindUtf8(int index, std::string_view s);
  // True while a row is there.
  bool step();
  void reset();  // for the next run, the bound values kept

  int columnCount() const;
  QString columnName(int i) const;
  int column(const QString& name) const;  // -1 when absent
  int type(int i) const;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB, SQLITE_NULL
  bool isNull(int i) const;
  QString text(int i) const;
  // A text column's UTF-8 bytes where SQLite keeps them (until the next
  // step); false for a column of another type.
  bool textBytes(int i, QByteArrayView& out) const;
  int64_t int64(int i) const;
  double real(int i) const;
  // The current row's column read as a table's field is (Table below): a
  // number as its text, a text as its number, NULL as empty or 0.
  QString asText(int i) const;
  int64_t asInt64(int i) const;
  double asDouble(int i) const;
  // The column as it is stored: NULL, an integer, a real or a text.
  Value value(int i) const;

 private:
  Db& db_;
  sqlite3_stmt* st_ = nullptr;
  QString kept_;  // the text it goes back under, when reused
  bool reused_ = false;
  // Each text parameter's UTF-8, which the statement reads in place until it
  // is bound again, given back or finalized: no copy of it by the engine.
  std::vector<QByteArray> texts_;
  QByteArray& textRoom(int index);
  void bound(int index, int rc);
};

// The whole result of a select, read by column name as the callers of a
// table result expect (fields as text, integer or real). A missing column
// raises; NULL reads as an empty text or 0.
class Table {
 public:
  // Runs the select with its values and keeps every row.
  static std::unique_ptr<Table> query(Db& db, const QString& sql, std::initializer_list<Value> args = {});

  int count() const { return static_cast<int>(rows_.size()); }
  bool eof() const { return pos_ >= rows_.size(); }
  void next() { ++pos_; }
  void first() { pos_ = 0; }
  const QStringList& columns() const { return names_; }
  // A column's place (case-insensitive), -1 when absent; the reads by place
  // below serve a loop over many rows that finds its columns once.
  int column(const QString& name) const;
  QString asText(int col) const;
  int64_t asInt64(int col) const;
  double asDouble(int col) const;
  bool hasField(const QString& name) const;
  bool isNull(const QString& name) const;
  QString asText(const QString& name) const;
  int64_t asInt64(const QString& name) const;
  double asDouble(const QString& name) const;

 private:
  const Value& field(const QString& name) const;
  const Value& field(int col) const;
  QStringList names_;
  std::vector<std::vector<Value>> rows_;
  size_t pos_ = 0;
};

// BEGIN IMMEDIATE: the write lock is taken before the first read, so a
// read-then-write cannot be overtaken by another connection. Rolled back
// unless committed.
class ImmediateTransaction {
 public:
  explicit ImmediateTransaction(Db& db);
  ~ImmediateTransaction();
  ImmediateTransaction(const ImmediateTransaction&) = delete;
  ImmediateTransaction& operator=(const ImmediateTransaction&) = delete;
  void commit();

 private:
  Db& db_;
  bool open_ = true;
};

// A savepoint inside a transaction already open: what runs under it is
// undone alone unless released, the outer transaction going on.
class Savepoint {
 public:
  explicit Savepoint(Db& db);
  ~Savepoint();
  Savepoint(const Savepoint&) = delete;
  Savepoint& operator=(const Savepoint&) = delete;
  void release();

 private:
  Db& db_;
  bool open_ = true;
};

// f in a transaction of its own, or, where one is open already (a caller's
// batch), in a savepoint of its own: what fails half-way is undone either way.
template <class F>
void inOwnStep(Db& db, F&& f) {
  if (db.inTransaction()) {
    Savepoint p(db);
    f();
    p.release();
    return;
  }
  ImmediateTransaction t(db);
  f();
  t.commit();
}

}  // namespace lmw::lite
