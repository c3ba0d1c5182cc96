/*
 * Keeps twenty texts for each card in a database table, where columns f1 to f20 hold array places
 * 0 to 19. OpenDopInfKl must run before reading or saving on a connection, as it makes the table;
 * LoadDopInfKl manages its own connection and gives blanks instead of raising.
 */
#include "exchange/statesys/alco/DopInfKl.h"

#include <QFileInfo>
#include <memory>

#include "base/Globals.h"
#include "platform/lite/Lite.h"

namespace lmw::alco {

QString DopInfKlPath() { return globals().DirCommon + QStringLiteral("/DopInfKl.db"); }

void OpenDopInfKl(lite::Db& db) {
  db.open(DopInfKlPath());
  if (db.tableExists(QStringLiteral("tab_info"))) return;
  QString sql = QStringLiteral("CREATE TABLE tab_info (id INTEGER PRIMARY KEY");
  for (int i = 1; i <= 20; ++i) sql += QStringLiteral(", f%1 TEXT").arg(i);
  db.execScript(sql + QLatin1Char(')'));
}

bool ReadDopInfKl(lite::Db& db, int32_t id, TDopInf& out) {
  auto t = lite::Table::query(db, QStringLiteral("SELECT * FROM tab_info WHERE id = ?"), {lite::val(id)});
  if (t->eof()) return false;
  for (int i = 0; i < 20; ++i) out[size_t(i)] = t->asText(QStringLiteral("f%1").arg(i + 1));
  return true;
}

void SaveDopInfKl(lite::Db& db, int32_t id, const TDopInf& values) {
  QString sql = QStringLiteral("REPLACE INTO tab_info (id");
  for (int i = 1; i <= 20; ++i) sql += QStringLiteral(", f%1").arg(i);
  sql += QStringLiteral(") VALUES (?") + QStringLiteral(", ?").repeated(20) + QLatin1Char(')');
  lite::Statement st(db, sql);
  st.bind(1, lite::val(id));
  for (int i = 0; i < 20; ++i) {
    QString v = values[size_t(i)];
    v.replace(QLatin1Char('"'), QLatin1Char(' '));
    // Parameter 1 is the id, so value 0 goes to parameter 2 and value 19 to parameter 21.
    st.bind(i + 2, v);
  }
  st.step();
}

TDopInf DopInfKlDefaults(const QString& name) {
  TDopInf d;
  d[0] = name;
  d[1] = QStringLiteral("643");
  d[2] = QStringLiteral("394000");
  d[3] = QStringLiteral("36");
  return d;
}

TDopInf LoadDopInfKl(int32_t id) {
  TDopInf out;
  // Checked before opening, because opening creates a file that is not there and a report should
  // only read.
  if (!QFileInfo::exists(DopInfKlPath())) return out;
  try {
    lite::Db db;
    db.open(DopInfKlPath());
    if (!db.tableExists(QStringLiteral("tab_info")) || !ReadDopInfKl(db, id, out)) return TDopInf{};
    for (QString& s : out) s.truncate(255);
  } catch (const std::exception&) {
    // An error partway through the row may have filled some of out, so a fresh blank array is
    // returned.
    return TDopInf{};
  }
  return out;
}

}  // namespace lmw::alco
