#pragma once
// A statement with ":NAME" parameters on a transaction: typed setters, a
// forward-only cursor, typed getters by column name with the NULL rules of
// the program (NULL reads as 0, an empty text or the date-time 0).
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/dates/DateTime.h"

namespace lmw::fb {

class Connection;
class Transaction;

class Query {
 public:
  explicit Query(Connection& c, Transaction* t = nullptr);
  ~Query();
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  void setTransaction(Transaction* t);
  Transaction* transaction() const { return tr_; }
  Connection& connection() { return conn_; }

  // The text: clear, add lines, or set whole. Changing it clears the
  // parameters and closes an open cursor.
  void clear();
  void addLine(const QString& line);
  void setSql(const QString& sql);
  const QString& sql() const { return sql_; }

  // Parameters by name, with or without the leading colon; a name the
  // statement does not have raises.
  void setInt(const QString& name, int64_t v);
  void setDouble(const QString& name, double v);
  void setText(const QString& name, const QString& v);
  void setDate(const QString& name, TDateTime v);       // DATE: the day part
  void setTimestamp(const QString& name, TDateTime v);  // TIMESTAMP
  void setBlob(const QString& name, const QByteArray& v);
  void setNull(const QString& name);
  bool hasParam(const QString& name);
  void clearParams();

  // Opens the cursor of a select (starting an automatic transaction).
  void open();
  bool isOpen() const { return open_; }
  bool eof() const { return eof_; }
  void next();
  // Closes the cursor; with commit, also commits an automatic transaction.
  void close(bool commit = true);
  // Runs a statement that returns no cursor (or one row, as RETURNING or
  // EXECUTE PROCEDURE do: it is then readable through the getters).
  void execute();
  // Drops the prepared statement (before the connection closes).
  void release();
  // How many statements open() and execute() have run in this process: a
  // report that asks once per client where one query would do shows in it.
  static long long statementsRun();
  // Rows changed by the last execute.
  int rowsAffected();

  // The current row. A column the result does not have raises
  // "Field "NAME" not found.".
  bool hasField(const QString& name) const;
  bool isNull(const QString& name) const;
  int64_t asInt64(const QString& name) const;
  int32_t asInt(const QString& name) const;
  double asDouble(const QString& name) const;
  // A date or timestamp column reads as the program's date text
  // ("dd.MM.yy", with the long time for a timestamp); read asDateTime where a
  // file or a key needs the full year.
  QString asText(const QString& name) const;
  TDateTime asDateTime(const QString& name) const;
  QByteArray asBlob(const QString& name) const;
  int fieldCount() const;
  QString fieldName(int i) const;

  // The same getters by column index, for readers of many rows that look
  // their columns up once: columnIndex gives -1 for a column the result
  // lacks, and shape() changes whenever the statement is prepared anew, so
  // indexes kept with the shape they came from stay valid while it holds.
  int columnIndex(const QString& name) const;
  uint64_t shape() const;
  bool isNullAt(int i) const;
  int64_t asInt64At(int i) const;
  int32_t asIntAt(int i) const;
  double asDoubleAt(int i) const;
  QString asTextAt(int i) const;
  TDateTime asDateTimeAt(int i) const;
  QByteArray asBlobAt(int i) const;

 private:
  struct Param;
  struct Impl;
  Param& param(const QString& name);
  void prepare();
  void bind();
  int column(const QString& name) const;

  Connection& conn_;
  Transaction* tr_;
  QString sql_;
  bool open_ = false;
  bool eof_ = true;
  std::unique_ptr<Impl> d_;
};

}  // namespace lmw::fb
