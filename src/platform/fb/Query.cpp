/*
 * Carries a statement from named parameters to typed column values through the engine's C
 * interface. Setters only store values under upper-case names; open() and execute() then prepare
 * the text, bind the stored values and run it, in that order. Each fetch overwrites the same
 * output buffers, so the getters read the current row alone. The prepared handle outlives a closed
 * cursor and is reused until the rewritten text or the attachment changes.
 */
#include "platform/fb/Query.h"

#include <ibase.h>

#include <atomic>
#include <cmath>
#include <cstring>

#include "base/dates/FormatSettings.h"
#include "base/text/CodePage.h"
#include "platform/fb/Connection.h"
#include "platform/fb/NamedParams.h"
#include "platform/fb/Status.h"
#include "platform/fb/Transaction.h"

namespace lmw::fb {

namespace {

constexpr int kWin1251 = 52;

std::atomic<long long> statements{0};
constexpr int kMjdOf1899 = 15018;  // ISC_DATE of 30.12.1899
constexpr double kTicksPerDay = 864000000.0;

// Allocates a zeroed descriptor with room for n columns, at least one. It comes from calloc, so it
// must go back through std::free, as prepare() and ~Impl do.
XSQLDA* newSqlda(int n) {
  const int count = n < 1 ? 1 : n;
  auto* da = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(count)));
  da->version = SQLDA_VERSION1;
  da->sqln = static_cast<ISC_SHORT>(count);
  return da;
}

// A TDateTime holds the day in its whole part and the time in the size of its fraction, also
// before 30.12.1899: -1.25 is day -1 at 06:00, so date becomes 15017 and time 216000000.
void splitDateTime(TDateTime t, ISC_DATE& date, ISC_TIME& time) {
  const double day = std::trunc(t);
  double frac = std::fabs(t - day);
  long long ticks = std::llround(frac * kTicksPerDay);
  long long days = static_cast<long long>(day);
  // Rounding can fill a whole day: a fraction of 0.99999999999 gives 864000000 ticks, one more
  // than a day's last tick, so a positive t moves to midnight of the next day.
  if (ticks >= static_cast<long long>(kTicksPerDay)) {
    ticks -= static_cast<long long>(kTicksPerDay);
    days += t < 0 ? -1 : 1;
  }
  date = static_cast<ISC_DATE>(days + kMjdOf1899);
  time = static_cast<ISC_TIME>(ticks);
}

TDateTime joinDateTime(ISC_DATE date, ISC_TIME time) {
  const double day = static_cast<double>(date) - kMjdOf1899;
  const double frac = time / kTicksPerDay;
  return day < 0 ? day - frac : day + frac;
}

double pow10(int n) {
  double r = 1;
  for (int i = 0; i < n; ++i) r *= 10;
  return r;
}

}  // namespace

// One stored value; kind says which member counts: i for Int, d for Double, Date and Timestamp,
// bytes for Text and Blob. Unset marks a name looked up but given no value.
struct Query::Param {
  enum class Kind { Unset, Null, Int, Double, Text, Date, Timestamp, Blob };
  Kind kind = Kind::Unset;
  int64_t i = 0;
  double d = 0;
  QByteArray bytes;
};

struct Query::Impl {
  isc_stmt_handle stmt = 0;
  QString preparedSql;  // the text the handle was prepared from
  int stmtType = 0;
  RewrittenSql rewritten;
  bool rewrittenValid = false;
  QHash<QString, Param> params;
  XSQLDA* in = nullptr;
  XSQLDA* out = nullptr;
  // The descriptors hold raw pointers into these buffers and indicators, so the vectors may not be
  // resized between prepare() or bind() and the engine call that uses them.
  std::vector<QByteArray> inBuf;
  std::vector<short> inInd;
  std::vector<ISC_QUAD> inBlobs;
  std::vector<QByteArray> outBuf;
  std::vector<short> outInd;
  QHash<QString, int> columns;  // upper-case name -> index
  bool singletonRow = false;
  int generation = 0;  // of the attachment the handle belongs to
  uint64_t shape = 0;  // of the prepared result's columns

  ~Impl() {
    std::free(in);
    std::free(out);
  }
};

Query::Query(Connection& c, Transaction* t) : conn_(c), tr_(t), d_(std::make_unique<Impl>()) {}

Query::~Query() { release(); }

// Sends the drop to the engine only while the attachment that made the handle is still the current
// one; otherwise the handle is just forgotten. No transaction is committed here.
void Query::release() {
  open_ = false;
  eof_ = true;
  if (d_->stmt && conn_.isOpen() && d_->generation == conn_.generation()) {
    ISC_STATUS_ARRAY st;
    isc_dsql_free_statement(st, &d_->stmt, DSQL_drop);
    detail::engineReturned();
  }
  d_->stmt = 0;
  d_->preparedSql.clear();
}

void Query::setTransaction(Transaction* t) {
  if (open_) close(false);
  tr_ = t;
}

void Query::clear() { setSql(QString()); }

void Query::addLine(const QString& line) {
  if (open_) close(false);
  if (!sql_.isEmpty()) sql_ += QLatin1Char('\n');
  sql_ += line;
  d_->rewrittenValid = false;
}

// The prepared handle is kept: prepare() compares texts, so setting the same statement again costs
// no new parse.
void Query::setSql(const QString& sql) {
  if (open_) close(false);
  sql_ = sql;
  d_->rewrittenValid = false;
  d_->params.clear();
}

void Query::clearParams() { d_->params.clear(); }

// Finds or creates the stored value for a name, parsing the text first if it changed; ":id", "id"
// and "ID" lead to the same key. Checking names before the insertion keeps unknown names out of
// params.
Query::Param& Query::param(const QString& name) {
  if (!d_->rewrittenValid) {
    d_->rewritten = rewriteNamedParams(sql_);
    d_->rewrittenValid = true;
  }
  QString key = name.startsWith(QLatin1Char(':')) ? name.mid(1) : name;
  key = key.toUpper();
  if (!d_->rewritten.names.contains(key)) throw Error(QStringLiteral("Parameter \"%1\" not found.").arg(name));
  return d_->params[key];
}

// Asks through param(), so a true answer leaves an Unset entry for a name without a value; bind()
// still refuses it.
bool Query::hasParam(const QString& name) {
  try {
    param(name);
    return true;
  } catch (const Error&) {
    return false;
  }
}

void Query::setInt(const QString& name, int64_t v) {
  Param& p = param(name);
  p.kind = Param::Kind::Int;
  p.i = v;
}
void Query::setDouble(const QString& name, double v) {
  Param& p = param(name);
  p.kind = Param::Kind::Double;
  p.d = v;
}
void Query::setText(const QString& name, const QString& v) {
  Param& p = param(name);
  p.kind = Param::Kind::Text;
  p.bytes = cp::toCp1251(v);
}
void Query::setDate(const QString& name, TDateTime v) {
  Param& p = param(name);
  p.kind = Param::Kind::Date;
  p.d = v;
}
void Query::setTimestamp(const QString& name, TDateTime v) {
  Param& p = param(name);
  p.kind = Param::Kind::Timestamp;
  p.d = v;
}
void Query::setBlob(const QString& name, const QByteArray& v) {
  Param& p = param(name);
  p.kind = Param::Kind::Blob;
  p.bytes = v;
}
void Query::setNull(const QString& name) { param(name).kind = Param::Kind::Null; }

void Query::prepare() {
  if (!tr_) throw Error(QStringLiteral("Запрос без транзакции"));
  tr_->ensureStarted();
  if (!d_->rewrittenValid) {
    d_->rewritten = rewriteNamedParams(sql_);
    d_->rewrittenValid = true;
  }
  ISC_STATUS_ARRAY st;
  auto* db = static_cast<isc_db_handle*>(conn_.handle());
  auto* tr = static_cast<isc_tr_handle*>(tr_->handle());
  if (d_->stmt && d_->generation != conn_.generation()) {
    d_->stmt = 0;  // freed with the attachment it belonged to
    d_->preparedSql.clear();
  }
  // The same text prepared again reuses its handle: repeated writers of a
  // loop pay for the parse only once.
  if (d_->stmt && d_->preparedSql == d_->rewritten.sql) return;
  if (d_->stmt) {
    isc_dsql_free_statement(st, &d_->stmt, DSQL_drop);
    d_->stmt = 0;
  }
  // Stays empty until the last steps below. If a step between fails, the next call does not take
  // the half-described handle for a finished one; it drops it and starts again.
  d_->preparedSql.clear();
  isc_dsql_allocate_statement(st, db, &d_->stmt);
  detail::check(st);
  d_->generation = conn_.generation();
  std::free(d_->out);
  // Room for 20 columns is tried first; a result of 35 sets sqld to 35 with sqln still 20, and is
  // described again into a descriptor of that size.
  d_->out = newSqlda(20);
  const QByteArray text = cp::toCp1251(d_->rewritten.sql);
  isc_dsql_prepare(st, tr, &d_->stmt, 0, text.constData(), 3, d_->out);
  if (st[0] == 1 && st[1]) {
    // A second status array, because dropping the handle would overwrite the error in st that is
    // raised next.
    ISC_STATUS_ARRAY st2;
    isc_dsql_free_statement(st2, &d_->stmt, DSQL_drop);
    d_->stmt = 0;
    detail::raise(st);
  }
  if (d_->out->sqld > d_->out->sqln) {
    const int n = d_->out->sqld;
    std::free(d_->out);
    d_->out = newSqlda(n);
    isc_dsql_describe(st, &d_->stmt, 1, d_->out);
    detail::check(st);
  }
  std::free(d_->in);
  d_->in = newSqlda(20);
  isc_dsql_describe_bind(st, &d_->stmt, 1, d_->in);
  detail::check(st);
  if (d_->in->sqld > d_->in->sqln) {
    const int n = d_->in->sqld;
    std::free(d_->in);
    d_->in = newSqlda(n);
    isc_dsql_describe_bind(st, &d_->stmt, 1, d_->in);
    detail::check(st);
  }
  // Statement type.
  char item = isc_info_sql_stmt_type;
  char res[16];
  isc_dsql_sql_info(st, &d_->stmt, 1, &item, sizeof res, res);
  detail::check(st);
  d_->stmtType = res[0] == isc_info_sql_stmt_type ? isc_vax_integer(res + 3, isc_vax_integer(res + 1, 2)) : 0;
  // Output buffers in the engine's own types.
  const int nOut = d_->out->sqld;
  d_->outBuf.assign(nOut, QByteArray());
  d_->outInd.assign(nOut, 0);
  d_->columns.clear();
  for (int i = 0; i < nOut; ++i) {
    XSQLVAR& v = d_->out->sqlvar[i];
    int len = v.sqllen;
    // A VARYING value has a two-byte length before its characters: VARCHAR(10) in a one-byte
    // charset needs 12 bytes, plus the spare one added below.
    if ((v.sqltype & ~1) == SQL_VARYING) len += 2;
    d_->outBuf[i] = QByteArray(len + 1, '\0');
    v.sqldata = d_->outBuf[i].data();
    v.sqlind = &d_->outInd[i];
    // The low bit of sqltype marks a column as nullable; with it set the engine reports NULL
    // through sqlind, where the getters look.
    v.sqltype |= 1;
    const QString alias = QString::fromLatin1(v.aliasname, v.aliasname_length).toUpper();
    // With two columns of one name the first keeps it; the other is reachable by index alone.
    if (!d_->columns.contains(alias)) d_->columns.insert(alias, i);
  }
  d_->preparedSql = d_->rewritten.sql;
  // One counter serves the process, so results of different queries do not share a shape; 0 means
  // nothing was prepared yet.
  static std::atomic<uint64_t> shapes{0};
  d_->shape = ++shapes;
}

// Fills one input slot for each question mark; a name used twice gets two slots with copies of one
// value. Apart from NULL, the described types are replaced by those of the values, and the engine
// converts.
void Query::bind() {
  const int n = d_->in->sqld;
  if (n != d_->rewritten.byPlace.size())
    throw Error(QStringLiteral("Число параметров запроса не совпадает с текстом: %1").arg(sql_));
  d_->inBuf.assign(n, QByteArray());
  d_->inInd.assign(n, 0);
  d_->inBlobs.assign(n, ISC_QUAD{0, 0});
  ISC_STATUS_ARRAY st;
  for (int i = 0; i < n; ++i) {
    XSQLVAR& v = d_->in->sqlvar[i];
    const QString& name = d_->rewritten.byPlace[i];
    const auto it = d_->params.constFind(name);
    if (it == d_->params.constEnd() || it->kind == Param::Kind::Unset)
      throw Error(QStringLiteral("Parameter \"%1\" not set.").arg(name));
    const Param& p = *it;
    QByteArray& buf = d_->inBuf[i];
    v.sqlind = &d_->inInd[i];
    // The describe left the column's own scale here. For a NUMERIC(9,2) that is -2, and an integer
    // 5 sent with it would be stored as 0.05.
    v.sqlscale = 0;
    switch (p.kind) {
      case Param::Kind::Null:
        v.sqltype = static_cast<ISC_SHORT>((v.sqltype & ~1) | 1);
        d_->inInd[i] = -1;
        buf = QByteArray(v.sqllen + 2, '\0');
        break;
      case Param::Kind::Int:
        v.sqltype = SQL_INT64 | 1;
        v.sqllen = 8;
        buf = QByteArray(reinterpret_cast<const char*>(&p.i), 8);
        break;
      case Param::Kind::Double:
        v.sqltype = SQL_DOUBLE | 1;
        v.sqllen = 8;
        buf = QByteArray(reinterpret_cast<const char*>(&p.d), 8);
        break;
      case Param::Kind::Text:
        v.sqltype = SQL_TEXT | 1;
        v.sqlsubtype = kWin1251;
        v.sqllen = static_cast<ISC_SHORT>(std::min<qsizetype>(p.bytes.size(), 32765));
        buf = p.bytes.left(v.sqllen);
        // sqllen stays 0, so this is an empty text and not NULL; the byte only gives sqldata
        // something to point at.
        if (buf.isEmpty()) buf = QByteArray(1, '\0');
        break;
      case Param::Kind::Date: {
        ISC_DATE dt;
        ISC_TIME tm;
        splitDateTime(p.d, dt, tm);
        v.sqltype = SQL_TYPE_DATE | 1;
        v.sqllen = sizeof(ISC_DATE);
        buf = QByteArray(reinterpret_cast<const char*>(&dt), sizeof dt);
        break;
      }
      case Param::Kind::Timestamp: {
        ISC_TIMESTAMP ts;
        splitDateTime(p.d, ts.timestamp_date, ts.timestamp_time);
        v.sqltype = SQL_TIMESTAMP | 1;
        v.sqllen = sizeof(ISC_TIMESTAMP);
        buf = QByteArray(reinterpret_cast<const char*>(&ts), sizeof ts);
        break;
      }
      case Param::Kind::Blob: {
        isc_blob_handle bh = 0;
        ISC_QUAD& id = d_->inBlobs[i];
        isc_create_blob2(st, static_cast<isc_db_handle*>(conn_.handle()), static_cast<isc_tr_handle*>(tr_->handle()),
                         &bh, &id, 0, nullptr);
        detail::check(st);
        // A segment length is an unsigned short, so the value goes in pieces: 70000 bytes as
        // 32768, 32768 and 4464. An empty value writes none and leaves an empty blob, not NULL.
        for (qsizetype off = 0; off < p.bytes.size(); off += 32768) {
          const auto len = static_cast<unsigned short>(std::min<qsizetype>(32768, p.bytes.size() - off));
          isc_put_segment(st, &bh, len, p.bytes.constData() + off);
          detail::check(st);
        }
        isc_close_blob(st, &bh);
        detail::check(st);
        v.sqltype = SQL_BLOB | 1;
        v.sqllen = sizeof(ISC_QUAD);
        buf = QByteArray(reinterpret_cast<const char*>(&id), sizeof id);
        break;
      }
      case Param::Kind::Unset: break;
    }
    v.sqldata = buf.data();
  }
}

long long Query::statementsRun() { return statements.load(std::memory_order_relaxed); }

void Query::open() {
  if (open_) close(false);
  prepare();
  bind();
  statements.fetch_add(1, std::memory_order_relaxed);
  ISC_STATUS_ARRAY st;
  isc_dsql_execute(st, static_cast<isc_tr_handle*>(tr_->handle()), &d_->stmt, 1, d_->in);
  detail::check(st);
  open_ = true;
  d_->singletonRow = false;
  eof_ = false;
  // Fetching the first row at once makes eof() right from the start: it is true straight after
  // open() for an empty result.
  next();
}

// Fetches into the buffers the getters read. Without an open cursor, or past the end, it does
// nothing; a failed fetch sets eof_ before raising.
void Query::next() {
  if (!open_ || eof_) return;
  ISC_STATUS_ARRAY st;
  const ISC_STATUS r = isc_dsql_fetch(st, &d_->stmt, 1, d_->out);
  detail::engineReturned();
  if (r == 100) {
    eof_ = true;
    return;
  }
  if (r != 0) {
    eof_ = true;
    detail::raise(st);
  }
}

void Query::close(bool commit) {
  if (open_) {
    open_ = false;
    eof_ = true;
    ISC_STATUS_ARRAY st;
    // DSQL_close ends the cursor but keeps the statement prepared, unlike the DSQL_drop of
    // release().
    if (d_->stmt && d_->stmtType == isc_info_sql_stmt_select) isc_dsql_free_statement(st, &d_->stmt, DSQL_close);
    detail::engineReturned();
  }
  // Reached with no cursor open too, so close() after execute() commits an automatic transaction.
  // One with autoStart off is left to its owner.
  if (commit && tr_ && tr_->options().autoStart && tr_->active()) tr_->commit();
}

void Query::execute() {
  if (open_) close(false);
  prepare();
  bind();
  statements.fetch_add(1, std::memory_order_relaxed);
  ISC_STATUS_ARRAY st;
  auto* tr = static_cast<isc_tr_handle*>(tr_->handle());
  if (d_->stmtType == isc_info_sql_stmt_select) {
    isc_dsql_execute(st, tr, &d_->stmt, 1, d_->in);
    detail::check(st);
    open_ = true;
    eof_ = false;
    next();
    return;
  }
  const bool hasOutput = d_->out->sqld > 0;
  isc_dsql_execute2(st, tr, &d_->stmt, 1, d_->in, hasOutput ? d_->out : nullptr);
  detail::check(st);
  d_->singletonRow = hasOutput;
  // The one returned row is already in the output buffers, so eof() is false for it although open_
  // stays false.
  eof_ = !hasOutput;
}

// Adds up the engine's insert, update and delete counts and skips the select count. Without a
// prepared statement or a usable answer the result is 0.
int Query::rowsAffected() {
  if (!d_->stmt) return 0;
  ISC_STATUS_ARRAY st;
  char item = isc_info_sql_records;
  char res[64];
  isc_dsql_sql_info(st, &d_->stmt, 1, &item, sizeof res, res);
  detail::engineReturned();
  if (st[0] == 1 && st[1]) return 0;
  if (res[0] != isc_info_sql_records) return 0;
  int total = 0;
  // Past the item byte and the two-byte total length come the entries: a code, a two-byte length,
  // then the count, up to isc_info_end. A four-byte count thus takes 7 bytes.
  const char* p = res + 3;
  while (*p != isc_info_end) {
    const char code = *p++;
    const int len = isc_vax_integer(p, 2);
    p += 2;
    const int v = isc_vax_integer(p, static_cast<short>(len));
    p += len;
    if (code == isc_info_req_insert_count || code == isc_info_req_update_count || code == isc_info_req_delete_count)
      total += v;
  }
  return total;
}

namespace {

// The column names are kept upper-case; a name already so needs no copy.
bool upperAscii(const QString& s) {
  for (const QChar c : s)
    if (c.unicode() >= 'a') return false;
  return true;
}

}  // namespace

int Query::columnIndex(const QString& name) const {
  const auto it = upperAscii(name) ? d_->columns.constFind(name) : d_->columns.constFind(name.toUpper());
  return it == d_->columns.constEnd() ? -1 : *it;
}

uint64_t Query::shape() const { return d_->shape; }

int Query::column(const QString& name) const {
  const int i = columnIndex(name);
  if (i < 0) throw Error(QStringLiteral("Field \"%1\" not found.").arg(name));
  return i;
}

bool Query::hasField(const QString& name) const { return columnIndex(name) >= 0; }

int Query::fieldCount() const { return d_->out ? d_->out->sqld : 0; }

QString Query::fieldName(int i) const {
  const XSQLVAR& v = d_->out->sqlvar[i];
  return QString::fromLatin1(v.aliasname, v.aliasname_length);
}

bool Query::isNull(const QString& name) const { return isNullAt(column(name)); }
// The index is not checked here or in the other At getters: it must be from 0 to fieldCount() - 1,
// so a -1 from columnIndex() has to be caught first.
bool Query::isNullAt(int i) const { return d_->outInd[i] < 0; }

namespace {

// The numeric value of a column of any type (texts are parsed).
double numeric(const XSQLVAR& v, bool& integral, int64_t& asInt) {
  integral = true;
  const char* p = v.sqldata;
  auto scaled = [&](int64_t raw) {
    if (v.sqlscale == 0) {
      asInt = raw;
      return static_cast<double>(raw);
    }
    integral = false;
    // A NUMERIC(9,2) of 12.34 arrives as raw 1234 with sqlscale -2 and becomes 1234 / 100.
    return static_cast<double>(raw) / pow10(-v.sqlscale);
  };
  switch (v.sqltype & ~1) {
    case SQL_SHORT: {
      int16_t x;
      std::memcpy(&x, p, 2);
      return scaled(x);
    }
    case SQL_LONG: {
      int32_t x;
      std::memcpy(&x, p, 4);
      return scaled(x);
    }
    case SQL_INT64: {
      int64_t x;
      std::memcpy(&x, p, 8);
      return scaled(x);
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
      integral = false;
      double x;
      std::memcpy(&x, p, 8);
      return x;
    }
    case SQL_FLOAT: {
      integral = false;
      float x;
      std::memcpy(&x, p, 4);
      return x;
    }
    case SQL_BOOLEAN: asInt = *p ? 1 : 0; return static_cast<double>(asInt);
    case SQL_TEXT:
    case SQL_VARYING: {
      integral = false;
      QByteArray t =
          (v.sqltype & ~1) == SQL_VARYING ? QByteArray(p + 2, isc_vax_integer(p, 2)) : QByteArray(p, v.sqllen);
      bool ok = false;
      const double x = t.trimmed().toDouble(&ok);
      if (!ok) throw Error(QStringLiteral("Значение \"%1\" не является числом").arg(QString::fromLatin1(t.trimmed())));
      return x;
    }
    case SQL_TYPE_DATE: {
      integral = false;
      ISC_DATE x;
      std::memcpy(&x, p, sizeof x);
      return joinDateTime(x, 0);
    }
    case SQL_TIMESTAMP: {
      integral = false;
      ISC_TIMESTAMP x;
      std::memcpy(&x, p, sizeof x);
      return joinDateTime(x.timestamp_date, x.timestamp_time);
    }
    default: throw Error(QStringLiteral("Столбец \"%1\" не является числом").arg(QString::fromLatin1(v.aliasname)));
  }
}

}  // namespace

int64_t Query::asInt64(const QString& name) const { return asInt64At(column(name)); }

int64_t Query::asInt64At(int i) const {
  if (d_->outInd[i] < 0) return 0;
  bool integral;
  int64_t x = 0;
  const double dv = numeric(d_->out->sqlvar[i], integral, x);
  // Whole numbers skip the double, which holds each integer exactly only up to 2^53. Others round
  // half away from zero: 12.50 gives 13 and -12.50 gives -13.
  return integral ? x : static_cast<int64_t>(std::llround(dv));
}

namespace {
int32_t narrowed(int64_t v, const QString& name) {
  if (v < INT32_MIN || v > INT32_MAX)
    throw Error(QStringLiteral("Значение столбца \"%1\" вне допустимого диапазона").arg(name));
  return static_cast<int32_t>(v);
}
}  // namespace

int32_t Query::asInt(const QString& name) const { return narrowed(asInt64(name), name); }

int32_t Query::asIntAt(int i) const {
  const int64_t v = asInt64At(i);
  return v < INT32_MIN || v > INT32_MAX ? narrowed(v, fieldName(i)) : static_cast<int32_t>(v);
}

double Query::asDouble(const QString& name) const { return asDoubleAt(column(name)); }

double Query::asDoubleAt(int i) const {
  if (d_->outInd[i] < 0) return 0;
  bool integral;
  int64_t x = 0;
  return numeric(d_->out->sqlvar[i], integral, x);
}

TDateTime Query::asDateTime(const QString& name) const { return asDateTimeAt(column(name)); }

TDateTime Query::asDateTimeAt(int i) const {
  if (d_->outInd[i] < 0) return 0;
  const XSQLVAR& v = d_->out->sqlvar[i];
  if ((v.sqltype & ~1) == SQL_TYPE_TIME) {
    ISC_TIME t;
    std::memcpy(&t, v.sqldata, sizeof t);
    return t / kTicksPerDay;
  }
  bool integral;
  int64_t x = 0;
  return numeric(v, integral, x);
}

QByteArray Query::asBlob(const QString& name) const { return asBlobAt(column(name)); }

// Reads a blob whole; another column type gives its text as cp1251 bytes. The row holds only the
// blob's id, so the transaction must still be active at this call.
QByteArray Query::asBlobAt(int i) const {
  if (d_->outInd[i] < 0) return {};
  const XSQLVAR& v = d_->out->sqlvar[i];
  if ((v.sqltype & ~1) != SQL_BLOB) return cp::toCp1251(asTextAt(i));
  ISC_QUAD id;
  std::memcpy(&id, v.sqldata, sizeof id);
  ISC_STATUS_ARRAY st;
  isc_blob_handle bh = 0;
  isc_open_blob2(st, static_cast<isc_db_handle*>(conn_.handle()), static_cast<isc_tr_handle*>(tr_->handle()), &bh, &id,
                 0, nullptr);
  detail::check(st);
  QByteArray out;
  char buf[32768];
  for (;;) {
    unsigned short got = 0;
    const ISC_STATUS r = isc_get_segment(st, &bh, &got, sizeof buf, buf);
    // isc_segment means the piece did not fit and the rest follows: a segment of 40000 bytes
    // arrives as 32768 and 7232. Any other non-zero result ends the loop, and st tells afterwards
    // whether it was an error.
    if (r != 0 && r != isc_segment) break;
    out.append(buf, got);
  }
  ISC_STATUS_ARRAY st2;
  isc_close_blob(st2, &bh);
  detail::engineReturned();
  if (st[1] != 0 && st[1] != isc_segstr_eof && st[1] != isc_segment) detail::raise(st);
  return out;
}

QString Query::asText(const QString& name) const { return asTextAt(column(name)); }

QString Query::asTextAt(int i) const {
  if (d_->outInd[i] < 0) return {};
  const XSQLVAR& v = d_->out->sqlvar[i];
  const char* p = v.sqldata;
  switch (v.sqltype & ~1) {
    case SQL_VARYING: return cp::fromCp1251(p + 2, isc_vax_integer(p, 2));
    case SQL_TEXT: return cp::fromCp1251(p, v.sqllen);
    case SQL_BLOB: return cp::fromCp1251(asBlobAt(i));
    // Dates read as text are shown to the operator: the program's own date
    // text. A file for a partner formats asDateTime as its format says.
    case SQL_TYPE_DATE: return ProgramDateText(asDateTimeAt(i));
    case SQL_TIMESTAMP: return ProgramDateTimeText(asDateTimeAt(i));
    default: {
      bool integral;
      int64_t x = 0;
      const double dv = numeric(v, integral, x);
      // A scaled column keeps its decimals, so raw 1250 with scale -2 reads 12.50; a
      // floating-point one gets six, so 0.5 reads 0.500000.
      return integral ? QString::number(x) : QString::number(dv, 'f', -v.sqlscale > 0 ? -v.sqlscale : 6);
    }
  }
}

}  // namespace lmw::fb
