/*
 * Wraps SQLite connections, prepared statements, result tables and transaction scopes, turning
 * engine error codes into Error. Db owns the connection and a pool of idle prepared statements
 * keyed by their SQL text. A reusable Statement takes one out of the pool, is bound and stepped,
 * and hands it back with its text buffers when destroyed, so a statement in use is never in the
 * pool. Table runs a query to its end and copies the rows, so it needs neither statement nor
 * connection afterwards. The transaction classes roll back when destroyed unless committed or
 * released first.
 */
#include "platform/lite/Lite.h"

#include <sqlite3.h>

#include <QFile>
#include <QHash>
#include <cstring>
#include <utility>

#include "base/text/Utf8Plane.h"

namespace lmw::lite {

namespace {

[[noreturn]] void fail(sqlite3* db, const QString& what, int rc) {
  // The connection's message describes its latest call, so fail must be called before anything
  // else is run on it.
  const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
  throw Error(what + QStringLiteral(": ") + msg, rc);
}

}  // namespace

Error::Error(const QString& message, int code) : std::runtime_error(message.toStdString()), code_(code) {}

// Prepared statements waiting for their next use. The texts are the buffers their parameters were
// bound from, kept for their room.
struct Db::Idle {
  struct Kept {
    sqlite3_stmt* st = nullptr;
    std::vector<QByteArray> texts;
  };
  QHash<QString, Kept> byText;
};

Db::Db() = default;
Db::~Db() { close(); }

sqlite3_stmt* Db::takeIdle(const QString& sql, std::vector<QByteArray>& texts) {
  if (!idle_) return nullptr;
  const auto it = idle_->byText.find(sql);
  if (it == idle_->byText.end()) return nullptr;
  sqlite3_stmt* st = it->st;
  texts = std::move(it->texts);
  // Taking the entry out makes the caller sole owner: a second Statement with the same SQL, made
  // while the first runs, finds nothing here and prepares its own.
  idle_->byText.erase(it);
  return st;
}

void Db::keepIdle(const QString& sql, sqlite3_stmt* st, std::vector<QByteArray>&& texts) {
  // The bindings go first: the engine then holds no pointer into texts.
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
  if (!idle_) idle_ = std::make_unique<Idle>();
  // A connection runs a few dozen texts; past that, start the list again.
  if (idle_->byText.size() >= 64) dropIdle();
  Idle::Kept& slot = idle_->byText[sql];
  // Two statements of the same text may have been in use at once; the later to come back takes the
  // slot and the earlier is finalized, or it would leak.
  if (slot.st) sqlite3_finalize(slot.st);
  slot.st = st;
  slot.texts = std::move(texts);
}

void Db::dropIdle() {
  if (!idle_) return;
  for (const Idle::Kept& k : std::as_const(idle_->byText)) sqlite3_finalize(k.st);
  idle_->byText.clear();
}

void Db::open(const QString& path, int busyMs, Threads threads) {
  close();
  sqlite3* db = nullptr;
  // Without the mutex the connection does no locking of its own, so no two threads may use it at
  // the same time.
  const int mutex = threads == Threads::One ? SQLITE_OPEN_NOMUTEX : SQLITE_OPEN_FULLMUTEX;
  const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | mutex, nullptr);
  if (rc != SQLITE_OK) {
    const QString msg = QStringLiteral("Не открыт файл %1: %2")
                            .arg(path, QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
    // A failed open can still hand back a connection, which must be closed; its message is read
    // before that.
    sqlite3_close_v2(db);
    throw Error(msg, rc);
  }
  db_ = db;
  path_ = path;
  // From here on codes carry their detail in the upper bits; the basic code is the low byte.
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, busyMs);
  try {
    // A file another program switched to WAL is put back on the rollback
    // journal; reading the mode also proves the file is a database.
    execScript(QStringLiteral("PRAGMA journal_mode = DELETE"));
  } catch (...) {
    close();
    throw;
  }
}

void Db::close() {
  if (!db_) return;
  // Idle statements are finalized first, since sqlite3_close_v2 keeps the connection alive until
  // its last statement is gone.
  dropIdle();
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

void Db::exec(const QString& sql, std::initializer_list<Value> args) {
  Statement st(*this, sql, Statement::kReuse);
  st.bindAll(args);
  // Rows are discarded, but the statement must be stepped to its end for all its work to be done.
  while (st.step()) {
  }
}

// Runs semicolon-separated statements without parameters, stopping at the first that fails.
void Db::execScript(const QString& sql) {
  if (!db_) throw Error(QStringLiteral("База SQLite не открыта"));
  char* err = nullptr;
  const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    const QString msg = QString::fromUtf8(err ? err : sqlite3_errstr(rc));
    // The engine allocated the message, so it is freed here, after being copied and before the
    // throw.
    sqlite3_free(err);
    throw Error(msg, rc);
  }
}

bool Db::tableExists(const QString& name) {
  Statement st(*this, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
               Statement::kReuse);
  st.bind(1, name);
  // One step answers the question; the destructor then resets the statement, which ends its read
  // of the database.
  return st.step();
}

// Autocommit is off inside BEGIN and also inside an outermost SAVEPOINT.
bool Db::inTransaction() const { return db_ && sqlite3_get_autocommit(db_) == 0; }

int64_t Db::lastInsertRowId() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }
int Db::changes() const { return db_ ? sqlite3_changes(db_) : 0; }

namespace {

sqlite3_stmt* prepare(Db& db, const QString& sql) {
  if (!db.isOpen()) throw Error(QStringLiteral("База SQLite не открыта"));
  const QByteArray text = sql.toUtf8();
  sqlite3_stmt* st = nullptr;
  // Compiles one statement: with no tail pointer asked for, text after the first is ignored.
  // Scripts go through execScript.
  const int rc = sqlite3_prepare_v2(db.handle(), text.constData(), static_cast<int>(text.size()), &st, nullptr);
  if (rc != SQLITE_OK) fail(db.handle(), sql.simplified(), rc);
  return st;
}

// s as UTF-8 in out, whose room is kept from one bind to the next: the
// characters of the basic plane written here, a text with a surrogate by
// Qt's own encoder (the same bytes either way).
void utf8Into(QStringView s, QByteArray& out) {
  // A UTF-16 unit of the basic plane takes at most 3 bytes. "aя€" gets room for 9, uses 1 + 2 + 3
  // = 6, and is cut to 6 below.
  out.resize(s.size() * 3);
  const char* const end = Utf8OfPlane(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size()), out.data());
  if (!end) {
    out = s.toUtf8();
    return;
  }
  out.resize(end - out.constData());
}

}  // namespace

Statement::Statement(Db& db, const QString& sql) : db_(db), st_(prepare(db, sql)) {}

Statement::Statement(Db& db, const QString& sql, Reuse) : db_(db) {
  if (!db.isOpen()) throw Error(QStringLiteral("База SQLite не открыта"));
  // The buffers come with the idle statement, so binding texts of similar length again needs no
  // new allocation.
  st_ = db.takeIdle(sql, texts_);
  if (!st_) st_ = prepare(db, sql);
  kept_ = sql;
  reused_ = true;
}

Statement::~Statement() {
  // If the connection was closed meanwhile there is no pool to go back to, and the statement is
  // finalized here, which lets the engine finish closing.
  if (reused_ && st_ && db_.isOpen())
    db_.keepIdle(kept_, st_, std::move(texts_));
  else
    sqlite3_finalize(st_);
}

void Statement::bind(int index, const Value& v) {
  if (std::holds_alternative<std::nullptr_t>(v))
    bound(index, sqlite3_bind_null(st_, index));
  else if (const auto* i = std::get_if<int64_t>(&v))
    bindInt64(index, *i);
  else if (const auto* d = std::get_if<double>(&v))
    bindDouble(index, *d);
  else
    bindText(index, std::get<QString>(v));
}

void Statement::bindInt64(int index, int64_t v) { bound(index, sqlite3_bind_int64(st_, index, v)); }
void Statement::bindDouble(int index, double v) { bound(index, sqlite3_bind_double(st_, index, v)); }

void Statement::bindText(int index, QStringView s) {
  // textRoom subtracts one from the index, so a value below 1 must not reach it.
  if (index < 1) return bound(index, sqlite3_bind_null(st_, index));  // no such parameter: the engine says so
  // A null pointer would bind NULL. The literal makes both a null and an empty QString an empty
  // text.
  if (s.isEmpty()) return bound(index, sqlite3_bind_text(st_, index, "", 0, SQLITE_STATIC));
  QByteArray& u = textRoom(index);
  utf8Into(s, u);
  // SQLITE_STATIC means the engine keeps the pointer and makes no copy, so the buffer must stay
  // unchanged until this parameter is bound again or the bindings are cleared.
  bound(index, sqlite3_bind_text(st_, index, u.constData(), static_cast<int>(u.size()), SQLITE_STATIC));
}

void Statement::bindUtf8(int index, std::string_view s) {
  if (index < 1) return bound(index, sqlite3_bind_null(st_, index));
  QByteArray& u = textRoom(index);
  u.resize(static_cast<qsizetype>(s.size()));
  // The bytes are copied into the statement's own buffer, so s need not outlive the call. The test
  // keeps a null pointer of an empty view away from memcpy.
  if (!s.empty()) std::memcpy(u.data(), s.data(), s.size());
  bound(index, sqlite3_bind_text(st_, index, u.constData(), static_cast<int>(u.size()), SQLITE_STATIC));
}

QByteArray& Statement::textRoom(int index) {
  // Growing the vector moves the QByteArray objects but not their characters, so pointers bound
  // earlier stay valid.
  if (texts_.size() < size_t(index)) texts_.resize(size_t(index));
  return texts_[size_t(index) - 1];
}

void Statement::bound(int index, int rc) {
  if (rc != SQLITE_OK) fail(db_.handle(), QStringLiteral("Параметр %1").arg(index), rc);
}

// Parameters count from 1. Those past the end of args stay NULL on a new statement or one from the
// pool, whose bindings were cleared.
void Statement::bindAll(std::initializer_list<Value> args) {
  int i = 1;
  for (const Value& v : args) bind(i++, v);
}

bool Statement::step() {
  const int rc = sqlite3_step(st_);
  if (rc == SQLITE_ROW) return true;
  // Callers must stop at false: stepping again would run the statement from its start.
  if (rc == SQLITE_DONE) return false;
  fail(db_.handle(), QString::fromUtf8(sqlite3_sql(st_)).simplified(), rc);
}

// Bindings survive a reset. The result is ignored because it only repeats an error step has
// already thrown.
void Statement::reset() { sqlite3_reset(st_); }

int Statement::columnCount() const { return sqlite3_column_count(st_); }
QString Statement::columnName(int i) const { return QString::fromUtf8(sqlite3_column_name(st_, i)); }

int Statement::column(const QString& name) const {
  for (int i = 0, n = columnCount(); i < n; ++i)
    if (columnName(i).compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// A column of the current row as one value: each column call takes the
// connection's lock, so a read of its type, bytes and number through the
// value takes it once instead of two or three times. A connection is
// stepped on the one thread that reads its rows, so the value stays as it
// is between those reads.
namespace {
sqlite3_value* cellOf(sqlite3_stmt* st, int i) { return sqlite3_column_value(st, i); }
QString textOf(sqlite3_value* v) {
  // The text is fetched before its length: the call may convert the value to UTF-8, and the byte
  // count must be that of the converted text. NULL gives a null QString.
  const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
  return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}
}  // namespace

int Statement::type(int i) const { return sqlite3_column_type(st_, i); }
bool Statement::isNull(int i) const { return type(i) == SQLITE_NULL; }

QString Statement::text(int i) const { return textOf(cellOf(st_, i)); }

// The view points into the engine's memory and ends with the next step or reset, so callers copy
// what they keep. Other types return false and leave out untouched.
bool Statement::textBytes(int i, QByteArrayView& out) const {
  sqlite3_value* v = cellOf(st_, i);
  if (sqlite3_value_type(v) != SQLITE_TEXT) return false;
  const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
  out = QByteArrayView(p, p ? sqlite3_value_bytes(v) : 0);
  return true;
}

int64_t Statement::int64(int i) const { return sqlite3_column_int64(st_, i); }
double Statement::real(int i) const { return sqlite3_column_double(st_, i); }

QString Statement::asText(int i) const {
  sqlite3_value* v = cellOf(st_, i);
  switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return QString::number(sqlite3_value_int64(v));
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 comes out as 0.3, not
    // 0.30000000000000004.
    case SQLITE_FLOAT: return QString::number(sqlite3_value_double(v), 'g', 15);
    default: return textOf(v);
  }
}

int64_t Statement::asInt64(int i) const {
  sqlite3_value* v = cellOf(st_, i);
  switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return 0;
    case SQLITE_INTEGER: return sqlite3_value_int64(v);
    // The fraction is dropped towards zero: 2.9 gives 2 and -2.9 gives -2.
    case SQLITE_FLOAT: return static_cast<int64_t>(sqlite3_value_double(v));
    // " 42 " gives 42; text that is not a whole number, such as "2.5", gives 0.
    default: return textOf(v).trimmed().toLongLong();
  }
}

double Statement::asDouble(int i) const {
  sqlite3_value* v = cellOf(st_, i);
  switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return 0;
    case SQLITE_INTEGER: return static_cast<double>(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return sqlite3_value_double(v);
    default: return textOf(v).trimmed().toDouble();
  }
}

Value Statement::value(int i) const {
  sqlite3_value* v = cellOf(st_, i);
  switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return nullptr;
    case SQLITE_INTEGER: return static_cast<int64_t>(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return sqlite3_value_double(v);
    // A blob also ends up here and is decoded as UTF-8 text.
    default: return textOf(v);
  }
}

std::unique_ptr<Table> Table::query(Db& db, const QString& sql, std::initializer_list<Value> args) {
  Statement st(db, sql, Statement::kReuse);
  st.bindAll(args);
  auto t = std::make_unique<Table>();
  // The columns are read after the first step: a statement parsed before
  // the table changed is parsed again there, with the table's columns now.
  bool more = st.step();
  const int n = st.columnCount();
  for (int i = 0; i < n; ++i) t->names_ << st.columnName(i);
  for (; more; more = st.step()) {
    std::vector<Value> row(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) row[static_cast<size_t>(i)] = st.value(i);
    t->rows_.push_back(std::move(row));
  }
  return t;
}

bool Table::hasField(const QString& name) const { return names_.contains(name, Qt::CaseInsensitive); }

// When names repeat, the first column wins. The name is looked up before the position is checked,
// so a wrong name is reported even on an empty result. The reference points into this table's
// rows.
const Value& Table::field(const QString& name) const {
  for (qsizetype k = 0; k < names_.size(); ++k)
    if (names_[k].compare(name, Qt::CaseInsensitive) == 0) {
      if (eof()) throw Error(QStringLiteral("Нет текущей строки"));
      return rows_[pos_][static_cast<size_t>(k)];
    }
  throw Error(QStringLiteral("Field \"%1\" not found.").arg(name));
}

// Lets a loop over rows look a name up once and then use the int overloads, which compare no
// strings.
int Table::column(const QString& name) const {
  for (qsizetype k = 0; k < names_.size(); ++k)
    if (names_[k].compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(k);
  return -1;
}

const Value& Table::field(int col) const {
  if (col < 0 || col >= names_.size()) throw Error(QStringLiteral("Field %1 not found.").arg(col));
  if (eof()) throw Error(QStringLiteral("Нет текущей строки"));
  return rows_[pos_][static_cast<size_t>(col)];
}

namespace {

// Follows the rules of Statement::asText for a value already copied out, so a Table and a live row
// give the same text.
QString textOf(const Value& v) {
  if (const auto* s = std::get_if<QString>(&v)) return *s;
  if (const auto* i = std::get_if<int64_t>(&v)) return QString::number(*i);
  if (const auto* d = std::get_if<double>(&v)) return QString::number(*d, 'g', 15);
  return {};
}

int64_t int64Of(const Value& v) {
  if (const auto* i = std::get_if<int64_t>(&v)) return *i;
  if (const auto* d = std::get_if<double>(&v)) return static_cast<int64_t>(*d);
  if (const auto* s = std::get_if<QString>(&v)) return s->trimmed().toLongLong();
  // NULL is the one alternative left and counts as 0.
  return 0;
}

double doubleOf(const Value& v) {
  if (const auto* d = std::get_if<double>(&v)) return *d;
  if (const auto* i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
  if (const auto* s = std::get_if<QString>(&v)) return s->trimmed().toDouble();
  return 0;
}

}  // namespace

QString Table::asText(int col) const { return textOf(field(col)); }
int64_t Table::asInt64(int col) const { return int64Of(field(col)); }
double Table::asDouble(int col) const { return doubleOf(field(col)); }

// An unknown name or a position past the last row throws rather than counting as null.
bool Table::isNull(const QString& name) const { return std::holds_alternative<std::nullptr_t>(field(name)); }

QString Table::asText(const QString& name) const { return textOf(field(name)); }

int64_t Table::asInt64(const QString& name) const { return int64Of(field(name)); }

double Table::asDouble(const QString& name) const { return doubleOf(field(name)); }

// IMMEDIATE takes the write lock at once, so waiting for another writer happens here and not at
// the first change, after data has been read. If this throws, the destructor does not run.
ImmediateTransaction::ImmediateTransaction(Db& db) : db_(db) { db_.execScript(QStringLiteral("BEGIN IMMEDIATE")); }

ImmediateTransaction::~ImmediateTransaction() {
  if (!open_) return;
  try {
    // The engine may already have rolled back by itself after a serious error, and then ROLLBACK
    // fails. The error is swallowed because a destructor must not throw.
    db_.execScript(QStringLiteral("ROLLBACK"));
  } catch (const Error&) {
  }
}

void ImmediateTransaction::commit() {
  db_.execScript(QStringLiteral("COMMIT"));
  // Reached only if COMMIT succeeded. A COMMIT refused as busy leaves the transaction open, and
  // the destructor rolls it back.
  open_ = false;
}

// Savepoints may nest under this one name: SQLite takes the latest of that name, so they must end
// in reverse order, as nested scopes do.
Savepoint::Savepoint(Db& db) : db_(db) { db_.execScript(QStringLiteral("SAVEPOINT lmw_step")); }

Savepoint::~Savepoint() {
  if (!open_) return;
  try {
    // ROLLBACK TO undoes the changes but leaves the savepoint in place; RELEASE then removes it.
    db_.execScript(QStringLiteral("ROLLBACK TO lmw_step; RELEASE lmw_step"));
  } catch (const Error&) {
  }
}

void Savepoint::release() {
  // Inside a transaction the changes now belong to the enclosing one; with none around it, this
  // commits them.
  db_.execScript(QStringLiteral("RELEASE lmw_step"));
  open_ = false;
}

}  // namespace lmw::lite
