#include "shell/start/SqlStart.h"

#include <QDir>
#include <QFileInfo>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "db/dm/Clients.h"
#include "db/dm/Options.h"
#include "db/dm/Service.h"
#include "db/DataModServices.h"
#include "db/Schema.h"
#include "model/journals/OperList.h"
#include "platform/fb/Connection.h"
#include "platform/fb/Error.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"
#include "shell/operators/OperStore.h"
#include "store/upgrade/NewStore.h"
#include "store/records/RecordsClient.h"

namespace lmw::shell {

namespace {

QString dbName() { return QDir::toNativeSeparators(globals().SQLDBName); }

QString where() {
  const Globals& g = globals();
  return g.SQLServerName.trimmed().isEmpty() ? dbName() : g.SQLServerName.trimmed() + QLatin1Char(':') + dbName();
}

void errorBox(const QString& text) {
  ShowMessage({QStringLiteral("Ошибка !"), text, MsgIcon::Error, MsgButtons::Ok, MsgResult::Ok});
}

const QString kEnd = QStringLiteral("Работа программы будет завершена.");

fb::ConnectParams params() { return TDataModCore::connectParams(); }

// The embedded engine keeps its lock files in a folder of the user's own:
// the system's folder belongs to the server's account.
void prepareEngine() {
  if (!SqlEmbedded()) return;
  fb::prepareEmbeddedEngine(QDir::tempPath() + QStringLiteral("/lmw-firebird-") + qEnvironmentVariable("USER"));
}

// The number of the database's own tables; throws fb::Error when it cannot
// be attached.
int tableCount() {
  fb::Connection c;
  c.open(params());
  fb::Transaction t(c, fb::TransOptions::read());
  fb::Query q(c, &t);
  q.setSql(QStringLiteral("SELECT COUNT(*) AS N FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
  q.open();
  const int n = q.eof() ? 0 : q.asInt(QStringLiteral("N"));
  q.close();
  t.commit();
  return n;
}

// The first operator of a new database, the main warehouse and cash desk
// accounts, the one-time buyer with its group and the goods numbering, as a
// new data folder gets them.
bool addFirstOperator() {
  TDmClients& dm = DataModClients();
  const int errors = dm.errorCount();
  DataModOptions().UpdateOper(FirstOperRecord(InitialAdminPassword()));
  for (int slot : {globals().DefShSkl, globals().DefShMoney}) dm.InsertKlient(1, NewStoreAccount(slot), true);
  dm.InsertKlient(3, OneTimeBuyerGroup(), true);
  // The buyer's code is the client generator's first: taken from it, so it
  // is never handed to a client the user makes.
  Pk once = OneTimeBuyer();
  once.setKod(dm.GetNewKlientCode(2));
  once.setHh(once.kod());
  dm.InsertKlient(2, once, true);
  // Goods numbers below 1000 are no goods cards to the lists: a new database
  // numbers its goods from where a new data folder does.
  const int32_t goods = DataModOptions().Get_l_nn(0);
  if (goods < kFirstGoodsNumber - 1) DataModOptions().Get_l_nn(kFirstGoodsNumber - 1 - goods);
  dm.DisConnectDB();
  return dm.errorCount() == errors;
}

bool build(bool create) {
  SchemaRunner runner(params());
  bool ok = true;
  QStringList memo;
  if (create) {
    ok = runner.createDatabase();
    memo = runner.memo();
  } else {
    for (SchemaStep s : {SchemaStep::CreateAllStep1, SchemaStep::AddSumStep, SchemaStep::AddExtTables}) {
      ok = runner.run(s);
      memo << runner.memo();
      if (!ok) break;
    }
  }
  if (!ok) {
    errorBox(QStringLiteral("Не удалось построить базу данных \"%1\":\n%2\n\n%3")
                 .arg(where(), memo.join(QLatin1Char('\n')), kEnd));
    return false;
  }
  if (!addFirstOperator()) {
    errorBox(QStringLiteral("Не удалось записать первого оператора в базу данных \"%1\":\n%2\n\n%3")
                 .arg(where(), DataModCore().lastError(), kEnd));
    return false;
  }
  return true;
}

}  // namespace

bool SqlEmbedded() { return globals().SQLServerName.trimmed().isEmpty(); }

QString SqlConnectErrorText(const fb::Error& e) {
  // The layer says a cause the user can act on in Russian; any other
  // error is a failed connection, with the engine's words.
  const bool known = !fb::Error::reasonText(e.gdsCode(), true).isEmpty();
  const QString why = known ? e.message() : QStringLiteral("Ошибка подключения к базе данных.\n") + e.message();
  return QStringLiteral("Нет доступа к базе данных \"%1\".\n%2").arg(where(), why);
}

SqlStartResult PrepareSqlDatabase() {
  prepareEngine();
  const Globals& g = globals();
  // Only a file of the embedded engine is made here: a server's database is
  // its administrator's.
  if (SqlEmbedded() && !g.FlagCloud && !QFileInfo::exists(g.SQLDBName)) {
    if (!MesQuestion(QStringLiteral("База данных \"%1\" не найдена.\nСоздать новую базу данных ?").arg(dbName()))) {
      errorBox(QStringLiteral("Без базы данных работа в режиме SQL невозможна.\n") + kEnd);
      return SqlStartResult::Declined;
    }
    if (!build(true)) return SqlStartResult::Failed;
  } else {
    int tables = 0;
    try {
      tables = tableCount();
    } catch (const fb::Error& e) {
      errorBox(SqlConnectErrorText(e) + QStringLiteral("\n\n") + kEnd);
      return SqlStartResult::Failed;
    }
    if (tables == 0 && g.FlagCloud) {
      errorBox(QStringLiteral("База данных \"%1\" пуста (в ней нет таблиц).\n").arg(where()) + kEnd);
      return SqlStartResult::Failed;
    }
    if (tables == 0) {
      if (!MesQuestion(QStringLiteral("База данных \"%1\" пуста (в ней нет таблиц).\nПостроить в ней новую базу данных ?")
                           .arg(where()))) {
        errorBox(QStringLiteral("Без таблиц базы данных работа в режиме SQL невозможна.\n") + kEnd);
        return SqlStartResult::Declined;
      }
      if (!build(false)) return SqlStartResult::Failed;
    }
  }
  TDmService& dm = DataModService();
  const int errors = dm.errorCount();
  dm.TestFormatSQL();
  if (dm.errorCount() != errors) {
    errorBox(QStringLiteral("Ошибка при проверке базы данных \"%1\":\n%2\n\n%3").arg(where(), dm.lastError(), kEnd));
    return SqlStartResult::Failed;
  }
  // The procedures below the data module reach it through its services from
  // now on (the storage mode does not change during a run).
  InstallDataModServices();
  return SqlStartResult::Ready;
}

}  // namespace lmw::shell
