#include "shell/operators/UserRightKl.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <cstdlib>

#include "base/Globals.h"
#include "model/journals/OperList.h"
#include "platform/fs/Path.h"
#include "platform/lite/Lite.h"

Q_LOGGING_CATEGORY(lcUserRightKl, "lmw.userrightkl")

namespace lmw::shell {

namespace {

QString dbPath() { return fs::joinPath(globals().DirCommon, QStringLiteral("DopInfKl.db")); }

void ensureTable(lite::Db& db) {
  if (db.tableExists(QStringLiteral("tab_ur"))) return;
  db.exec(QStringLiteral("CREATE TABLE tab_ur (code_user INTEGER,                     code_kl INTEGER                 "
                         "      )"));
  db.exec(QStringLiteral("CREATE INDEX ind_tab_ur ON tab_ur (code_user, code_kl) "));
}

}  // namespace

bool TabUrHasRow(int32_t codeKl, int32_t operKod) {
  // A check never makes the file.
  if (!QFileInfo::exists(dbPath())) return false;
  try {
    lite::Db db;
    db.open(dbPath());
    if (!db.tableExists(QStringLiteral("tab_ur"))) return false;
    lite::Statement st(db, QStringLiteral("SELECT * FROM tab_ur WHERE code_kl = ? AND code_user = ? "));
    st.bindAll({lite::val(codeKl), lite::val(operKod)});
    return st.step();
  } catch (const std::exception& e) {
    qCWarning(lcUserRightKl, "per-client rights not readable: %s", e.what());
    return false;
  }
}

QList<UserRightKlItem> ReadUserRightKl(int32_t codeKl) {
  QList<UserRightKlItem> items;
  const TOperList& ops = operList();
  for (int i = 0; i < ops.Count(); ++i) {
    const TProt r = ops.Items(i).Oper;
    const int32_t code = std::abs(r.Kod());
    items.push_back({(r.Name() + QStringLiteral(" [")).left(22) + QString::number(code) + QLatin1Char(']'), code, false});
  }
  try {
    lite::Db db;
    db.open(dbPath());
    ensureTable(db);
    lite::Statement st(db, QStringLiteral("SELECT * FROM tab_ur WHERE code_kl = ? "));
    st.bindAll({lite::val(codeKl)});
    const int col = st.column(QStringLiteral("code_user"));
    while (st.step()) {
      const int64_t user = st.int64(col);
      for (UserRightKlItem& it : items)
        if (it.code == user) {
          it.ticked = true;
          break;
        }
    }
  } catch (const std::exception& e) {
    qCWarning(lcUserRightKl, "per-client rights not readable: %s", e.what());
  }
  return items;
}

bool SaveUserRightKl(int32_t codeKl, const QList<int32_t>& codes, QString& error) {
  try {
    lite::Db db;
    db.open(dbPath());
    ensureTable(db);
    lite::ImmediateTransaction t(db);
    db.exec(QStringLiteral("DELETE FROM tab_ur WHERE code_kl = ? "), {lite::val(codeKl)});
    for (int32_t code : codes)
      db.exec(QStringLiteral("INSERT INTO tab_ur (code_user, code_kl) VALUES (?, ?)"), {lite::val(code), lite::val(codeKl)});
    t.commit();
    return true;
  } catch (const std::exception& e) {
    error = QString::fromUtf8(e.what());
    return false;
  }
}

}  // namespace lmw::shell
