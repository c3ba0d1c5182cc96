/*
 * Keeps names and goods/client pairs in one local database file, where each object has its own
 * connection. Database exceptions are caught in the methods and come back as false or an empty
 * result; TAltNameTable also keeps their text in error_. Read opens the file by itself, while
 * Write and the TPriceNetTable lookups use the connection that Open made, so Open must come first.
 */
#include "goods/NamePRF.h"

#include "base/Globals.h"
#include "platform/fs/FileOps.h"
#include "platform/fs/Path.h"

namespace lmw::goods {

QString DopInfKlPath() { return fs::joinPath(globals().DirCommon, QStringLiteral("\\DopInfKl.db")); }

TAltNameTable::TAltNameTable(QString table, QString path) : table_(std::move(table)), path_(std::move(path)) {}

bool TAltNameTable::Open() {
  try {
    if (!db_.isOpen()) db_.open(path_.isEmpty() ? DopInfKlPath() : path_);
    // The table name is one of two fixed texts, never an input.
    db_.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (code_tov INTEGER PRIMARY KEY, name_tov TEXT)").arg(table_));
    return true;
  } catch (const std::exception& e) {
    error_ = QString::fromUtf8(e.what());
    return false;
  }
}

QString TAltNameTable::Read(int32_t code) {
  try {
    if (!db_.isOpen()) {
      const QString path = path_.isEmpty() ? DopInfKlPath() : path_;
      if (!fs::exists(path)) return {};  // a lookup makes no file
      db_.open(path);
    }
    // A file made through TPriceNetTable may hold only tab_price_net, so the names table is looked
    // for first; when it is missing, the answer is empty and error_ stays as it was.
    if (!db_.tableExists(table_)) return {};
    lite::Statement st(db_, QStringLiteral("SELECT name_tov FROM %1 WHERE code_tov = ?").arg(table_));
    st.bind(1, lite::val(code));
    return st.step() ? st.text(0).left(255) : QString();
  } catch (const std::exception& e) {
    error_ = QString::fromUtf8(e.what());
    return {};
  }
}

bool TAltNameTable::Write(int32_t code, const QString& name) {
  try {
    QString n = name;
    n.replace(QLatin1Char('"'), QLatin1Char(' '));
    db_.exec(QStringLiteral("REPLACE INTO %1 (code_tov, name_tov) VALUES (?, ?)").arg(table_), {lite::val(code), n});
    return true;
  } catch (const std::exception& e) {
    error_ = QString::fromUtf8(e.what());
    return false;
  }
}

QString ReadNamePRF(int32_t code) { return TAltNameTable(QStringLiteral("tab_name_prf")).Read(code); }
QString ReadNameLine(int32_t code) { return TAltNameTable(QStringLiteral("tab_name_line")).Read(code); }

TPriceNetTable::TPriceNetTable(QString path) : path_(std::move(path)) {}

bool TPriceNetTable::Open() {
  try {
    if (!db_.isOpen()) db_.open(path_.isEmpty() ? DopInfKlPath() : path_);
    // The table has no key of its own: the unique index is what lets the REPLACE in Toggle keep a
    // pair single. IF NOT EXISTS lets both statements run again at a later Open.
    db_.execScript(
        QStringLiteral("CREATE TABLE IF NOT EXISTS tab_price_net (code_tov INTEGER, code_kl INTEGER);"
                       "CREATE UNIQUE INDEX IF NOT EXISTS ind_tab_price_net ON tab_price_net (code_tov, code_kl);"));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TPriceNetTable::Has(int32_t goods, int32_t client) {
  try {
    lite::Statement st(db_, QStringLiteral("SELECT 1 FROM tab_price_net WHERE code_tov = ? AND code_kl = ?"));
    st.bindAll({lite::val(goods), lite::val(client)});
    return st.step();
  } catch (const std::exception&) {
    return false;
  }
}

std::vector<int32_t> TPriceNetTable::GoodsOf(int32_t client) {
  std::vector<int32_t> out;
  try {
    lite::Statement st(db_, QStringLiteral("SELECT code_tov FROM tab_price_net WHERE code_kl = ?"));
    st.bindAll({lite::val(client)});
    while (st.step()) out.push_back(int32_t(st.int64(0)));
  } catch (const std::exception&) {
    // A failure halfway through the rows drops those already read, so the caller gets a full list
    // or none.
    out.clear();
  }
  return out;
}

bool TPriceNetTable::Toggle(int32_t goods, int32_t client) {
  try {
    if (Has(goods, client)) {
      db_.exec(QStringLiteral("DELETE FROM tab_price_net WHERE code_tov = ? AND code_kl = ?"),
               {lite::val(goods), lite::val(client)});
      return false;
    }
    db_.exec(QStringLiteral("REPLACE INTO tab_price_net (code_tov, code_kl) VALUES (?, ?)"),
             {lite::val(goods), lite::val(client)});
    return true;
  } catch (const std::exception&) {
    // After a failed change the stored state is asked again, so the result tells what the table
    // holds; if that query fails too, Has gives false.
    return Has(goods, client);
  }
}

}  // namespace lmw::goods
