// The start in SQL mode on the embedded engine as a new user meets it: a
// data folder and its COMMON\sql.ini, the program's own start, and the
// questions answered from a queue. The database is built by the start; the
// first operator logs in as in file mode.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>

#include "base/Globals.h"
#include "db/dm/Docs.h"
#include "db/SqlServices.h"
#include "model/journals/OperList.h"
#include "platform/fb/Connection.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"
#include "platform/sys/SecretBox.h"
#include "shell/ConfigFixture.h"
#include "shell/menu/MainF.h"
#include "shell/operators/OperStore.h"
#include "shell/start/SqlStart.h"
#include "shell/start/StartKeys.h"
#include "store/FileTable.h"
#include "store/lock/StationPresence.h"
#include "store/SqlHooks.h"
#include "support/FbServer.h"
#include "support/FbTempDb.h"
#include "support/SqlWorkers.h"
#include "support/TestUtil.h"

using namespace lmw;
using namespace lmw::shell;

namespace {

class SqlStart : public test::ConfigFixture {
 protected:
  void SetUp() override {
    test::ConfigFixture::SetUp();
    keptHooks = sqlHooks();
    keptServices = sqlServices();
    sqlHooks() = SqlHooks();
    setSqlServices(nullptr);
    test::prepareTestEngine();
    InstallOperStorage();
    data = tmp.filePath("DATA");
    QDir().mkpath(data);
    put("PROG/EXE/lmw.cnf", qPrintable("RDIR=" + data + "#\r\n"));
  }
  void TearDown() override {
    DataModDocs().DisConnectDB();
    sqlHooks() = keptHooks;
    setSqlServices(keptServices);
    operList().Clear();
    startKeys() = StartKeys();
    AssignFileNames();
    test::ConfigFixture::TearDown();
  }
  // COMMON\sql.ini of the data folder: SQL mode on, the embedded engine
  // unless a server is named.
  void sqlIni(const QString& db, const QString& server = QString(), const QString& password = QString()) {
    QString t = "[Main]\r\nUseSQL=1\r\nSQLServerName=" + server + "\r\nSQLDBName=" + db + "\r\n";
    if (!password.isEmpty()) t += "SQLPassWord=" + password + "\r\n";
    put("DATA/COMMON/sql.ini", t.toUtf8().constData());
  }
  // The program's start up to the login; the exit code when it ends there.
  int start() {
    MainFCreateHooks h;
    h.updateProg = [] {};
    try {
      MainFormCreate({}, h);
    } catch (const ProgramEnd& e) {
      return e.code();
    }
    return -1;
  }
  void answer(std::initializer_list<MsgResult> rs) {
    for (MsgResult r : rs) boxes.rec.queueAnswer(r);
  }
  QString said() const { return askedTexts().join(" | "); }
  int operators(const QString& path) {
    return scalar(path, "SELECT COUNT(*) AS N FROM OPER_TAB WHERE NAME = 'Master' AND KOD = 0").toInt();
  }
  // The first row's N of a query on the database.
  QString scalar(const QString& path, const QString& sql) {
    fb::ConnectParams p;
    p.path = path;
    p.user = "MASTER";
    fb::Connection c;
    c.open(p);
    fb::Transaction t(c, fb::TransOptions::read());
    fb::Query q(c, &t);
    q.setSql(sql);
    q.open();
    return q.eof() ? QString() : q.asText("N").trimmed();
  }
  QString data;
  SqlHooks keptHooks;
  SqlServices* keptServices = nullptr;
};

TEST_F(SqlStart, NoDatabaseAnsweredYesBuildsItAndMasterLogsIn) {
  sqlIni("lmw.fdb");  // a name without a folder: a file of the data folder
  answer({MsgResult::Yes, MsgResult::Yes});  // the new data folder, then the database
  ASSERT_EQ(start(), -1) << said().toStdString();
  const QString file = data + "/lmw.fdb";
  EXPECT_EQ(globals().SQLDBName, file);
  ASSERT_TRUE(QFile::exists(file));
  EXPECT_TRUE(said().contains("База данных \"" + QDir::toNativeSeparators(file) + "\" не найдена.\nСоздать новую базу данных ?"))
      << said().toStdString();
  EXPECT_EQ(operators(file), 1);
  // What a new data folder holds: the two named accounts, the one-time buyer
  // in its group, and goods numbered from 1001; the user's first client is 1002.
  EXPECT_EQ(scalar(file, "SELECT KLIENT_NAME AS N FROM KLIENT WHERE KLIENT_TYPE_ID = 1 AND KLIENT_KOD = 0"), "Основной склад");
  EXPECT_EQ(scalar(file, "SELECT KLIENT_NAME AS N FROM KLIENT WHERE KLIENT_TYPE_ID = 1 AND KLIENT_KOD = 100"), "Касса");
  EXPECT_EQ(scalar(file, "SELECT KLIENT_NAME AS N FROM KLIENT WHERE KLIENT_TYPE_ID = 3 AND KLIENT_KOD = 101"), "Разные");
  EXPECT_EQ(scalar(file, "SELECT KLIENT_NAME AS N FROM KLIENT WHERE KLIENT_TYPE_ID = 2 AND KLIENT_KOD = 1001 "
                         "AND KLIENT_GRKOD = 101"), "Разовый клиент");
  EXPECT_EQ(scalar(file, "SELECT GEN_ID(K2_GEN, 1) AS N FROM RDB$DATABASE"), "1002");
  EXPECT_EQ(scalar(file, "SELECT GEN_ID(L_NN_GEN, 1) AS N FROM RDB$DATABASE"), "1001");
  EXPECT_FALSE(operList().Connect("Master", "wrong"));
  EXPECT_TRUE(operList().Connect("Master", "tm42"));
  EXPECT_EQ(globals().CurOperName, "Master");
  // What runs after the login reaches the database through the data module.
  ASSERT_NE(sqlServices(), nullptr);
  EXPECT_NO_THROW(callSqlHook(sqlHooks().SetLastN, "SetLastN", 2, 7));
  DataModDocs().DisConnectDB();
  EXPECT_EQ(DataModDocs().GetLastN(2, 0), 7);

  // The next start finds the database: no question, still one operator.
  DataModDocs().DisConnectDB();
  operList().Clear();
  boxes.rec.clear();
  ASSERT_EQ(start(), -1) << said().toStdString();
  EXPECT_TRUE(askedTexts().isEmpty()) << said().toStdString();
  EXPECT_EQ(operators(file), 1);
  EXPECT_TRUE(operList().Connect("Master", "tm42"));
}

TEST_F(SqlStart, NoDatabaseAnsweredNoEndsWithARussianMessage) {
  sqlIni(data + "/lmw.fdb");
  answer({MsgResult::Yes, MsgResult::No});
  EXPECT_EQ(start(), 0);
  EXPECT_FALSE(QFile::exists(data + "/lmw.fdb"));
  ASSERT_FALSE(boxes.rec.journal.isEmpty());
  const MsgRequest& last = boxes.rec.journal.last();
  EXPECT_EQ(last.icon, MsgIcon::Error);
  EXPECT_TRUE(last.text.contains("Без базы данных работа в режиме SQL невозможна")) << last.text.toStdString();
}

TEST_F(SqlStart, AnEmptyDatabaseIsBuiltAfterTheQuestion) {
  const QString file = data + "/empty.fdb";
  {
    fb::ConnectParams p;
    p.path = file;
    p.user = "MASTER";
    fb::Connection c;
    c.createDatabase(p);
  }
  sqlIni(file);
  struct Case {
    MsgResult answer;
    int code;
  };
  for (const Case& c : {Case{MsgResult::No, 0}, Case{MsgResult::Yes, -1}}) {
    SCOPED_TRACE(int(c.answer));
    boxes.rec.clear();
    DataModDocs().DisConnectDB();
    operList().Clear();
    answer({MsgResult::Yes, c.answer});
    ASSERT_EQ(start(), c.code) << said().toStdString();
    EXPECT_TRUE(said().contains("пуста (в ней нет таблиц).\nПостроить в ней новую базу данных ?")) << said().toStdString();
  }
  EXPECT_EQ(operators(file), 1);
  EXPECT_TRUE(operList().Connect("Master", "tm42"));
}

TEST_F(SqlStart, ADatabaseThatCannotBeReachedIsAMessageAndTheEnd) {
  test::writeFile(data + "/junk.fdb", QByteArray(32768, 'x'));  // pages of something else
  test::LoopbackServer srv;
  ASSERT_TRUE(srv.start()) << srv.error.toStdString();
  const QString onServer = srv.root.filePath("main.fdb");
  {
    fb::ConnectParams p;  // made here; the server opens it as a file of its own
    p.path = onServer;
    p.user = "MASTER";
    fb::Connection c;
    c.createDatabase(p);
  }
  const QString host = QString("127.0.0.1/%1").arg(srv.port);
  const QString down = QString("127.0.0.1/%1").arg(test::freePort());
  struct Case {
    QString db, server, password, why;
  } cases[] = {
      {data + "/junk.fdb", "", "", "Файл не является базой данных."},
      {onServer, host, "wrong", "Неверное имя пользователя или пароль базы данных."},
      {onServer, down, srv.password, "Сервер базы данных недоступен."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why.toStdString());
    boxes.rec.clear();
    sqlIni(c.db, c.server, c.password);
    answer({MsgResult::Yes});  // the new data folder (asked on the first start only)
    ASSERT_EQ(start(), 1);
    ASSERT_FALSE(boxes.rec.journal.isEmpty());
    const MsgRequest& last = boxes.rec.journal.last();
    EXPECT_EQ(last.icon, MsgIcon::Error);
    EXPECT_TRUE(last.text.startsWith("Нет доступа к базе данных")) << last.text.toStdString();
    EXPECT_TRUE(last.text.contains(c.why)) << last.text.toStdString();
    EXPECT_FALSE(last.text.contains(srv.password)) << "the password is never shown";
  }
  // The database on the server was never touched.
  fb::Connection c;
  c.open(srv.params(onServer));
}

// The SQL password kept sealed with the installation's key reaches the
// server; one sealed with another key is refused at the start without a
// login, saying why, and a password as typed in an older file still works.
TEST_F(SqlStart, ASealedPasswordLogsInAndOneThatDoesNotOpenIsToldAtTheStart) {
  test::LoopbackServer srv;
  ASSERT_TRUE(srv.start()) << srv.error.toStdString();
  const QString onServer = srv.root.filePath("main.fdb");
  ASSERT_NO_FATAL_FAILURE(test::newServerDatabase(onServer));
  const QString host = QString("127.0.0.1/%1").arg(srv.port);
  QDir().mkpath(data + "/COMMON");
  QTemporaryDir elsewhere;
  const struct {
    const char* what;
    QString stored;
    bool starts;
  } cases[] = {
      {"sealed", sys::SecretBox::forInstallation(data + "/COMMON").seal(srv.password), true},
      {"as typed", srv.password, true},
      {"sealed elsewhere", sys::SecretBox::forInstallation(elsewhere.path()).seal(srv.password), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DataModDocs().DisConnectDB();
    operList().Clear();
    boxes.rec.clear();
    sqlIni(onServer, host, c.stored);
    answer({MsgResult::Yes});  // the new data folder (asked on the first start only)
    if (c.starts) {
      // Up to the login: the start reached the server's database and checked it.
      EXPECT_EQ(start(), -1) << said().toStdString();
      EXPECT_FALSE(said().contains("Нет доступа")) << said().toStdString();
      continue;
    }
    ASSERT_EQ(start(), 1);
    ASSERT_FALSE(boxes.rec.journal.isEmpty());
    const QString last = boxes.rec.journal.last().text;
    EXPECT_TRUE(last.startsWith("Нет доступа к базе данных")) << last.toStdString();
    EXPECT_TRUE(last.contains("Не прочитан пароль базы данных SQL из настроек")) << last.toStdString();
    EXPECT_FALSE(last.contains(srv.password)) << "the password is never shown";
  }
}

// The built program, offscreen, beside its path file as "make run-sql"
// places it, started and stopped by a signal at its login: it closes as
// "Выход" does and ends with 0, not killed; its output.
QByteArray stopAtLogin(const QString& exe, int signo) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("QT_LOGGING_RULES", "lmw.main=true");
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(exe, {QStringLiteral("not_tit")});  // no splash to wait out: the stop is what is tested
  EXPECT_TRUE(p.waitForStarted(30000));
  // Up when its main window first shows: the store or the database
  // attached, the login window about to ask.
  QByteArray out;
  QDeadlineTimer up(60000);
  while (!out.contains("lmw.main: first show") && !up.hasExpired() && p.state() == QProcess::Running)
    if (p.waitForReadyRead(int(std::max<qint64>(1, up.remainingTime())))) out += p.readAll();
  EXPECT_TRUE(out.contains("lmw.main: first show")) << out.toStdString();
  EXPECT_EQ(::kill(pid_t(p.processId()), signo), 0);
  EXPECT_TRUE(p.waitForFinished(60000)) << "the program did not end";
  out += p.readAll();
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << out.toStdString();
  EXPECT_EQ(p.exitCode(), 0) << out.toStdString();
  EXPECT_TRUE(out.contains(QByteArray("lmw.main: stop signal ") + QByteArray::number(signo))) << out.toStdString();
  return out;
}

// SIGTERM and SIGINT close the running program in both modes; in SQL mode,
// on the embedded engine, the database is detached and whole for the next
// start.
TEST_F(SqlStart, AStopSignalClosesTheRunningProgramAndLeavesTheDatabaseWhole) {
  const QString built = QCoreApplication::applicationDirPath() + "/../bin/lmw";
  ASSERT_TRUE(QFile::exists(built)) << built.toStdString();
  const QString exe = prog + "/lmw";
  // A hard link as "make run-sql" makes; a copy where the temporary folder
  // lies on another file system than the build.
  const bool linked = ::link(QFile::encodeName(built).constData(), QFile::encodeName(exe).constData()) == 0;
  const int linkError = errno;
  if (!linked) { ASSERT_EQ(linkError, EXDEV) << std::strerror(linkError); }
  if (!linked) { ASSERT_TRUE(QFile::copy(built, exe)); }
  // The data folder, made by the start, in file mode first.
  answer({MsgResult::Yes});
  ASSERT_EQ(start(), -1) << said().toStdString();
  operList().Clear();
  LeaveDataFolder();  // this process's station: the started program is the only one
  {
    SCOPED_TRACE("file mode");
    stopAtLogin(exe, SIGTERM);
  }
  sqlIni("lmw.fdb");
  boxes.rec.clear();
  answer({MsgResult::Yes});  // the database, made by the start
  ASSERT_EQ(start(), -1) << said().toStdString();
  DataModDocs().DisConnectDB();
  LeaveDataFolder();
  const QString file = data + "/lmw.fdb";
  ASSERT_EQ(operators(file), 1);
  for (int signo : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signo);
    stopAtLogin(exe, signo);
    EXPECT_EQ(operators(file), 1);  // whole and free: the next attachment reads it
  }
}

// make's own folder for "make run-sql": its path file and sql.ini lead the
// program to SQL mode on the embedded engine with the database in it.
TEST_F(SqlStart, TheRunSqlFolderLeadsToTheEmbeddedEngine) {
  const QString build = tmp.filePath("build");
  QProcess make;
  make.start("make", {"-s", "-C", test::fixturePath(".."), "BUILD=" + build, "rundata-sql"});
  ASSERT_TRUE(make.waitForFinished(60000));
  ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
  SetProgramLocation(build + "/run-sql", "lmw");
  answer({MsgResult::Yes});  // the new data folder
  ReadConfig();
  const Globals& g = globals();
  EXPECT_EQ(QDir::cleanPath(g.DirBase), QDir::cleanPath(build + "/rundata-sql"));
  EXPECT_TRUE(g.FlagSQL);
  EXPECT_TRUE(SqlEmbedded());
  EXPECT_EQ(QDir::cleanPath(g.SQLDBName), QDir::cleanPath(build + "/rundata-sql/lmw.fdb"));
  EXPECT_TRUE(said().contains("нет базы данных")) << said().toStdString();
}

}  // namespace
