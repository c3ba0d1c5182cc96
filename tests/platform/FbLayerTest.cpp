/*
 * Checks the Firebird layer, first as plain text work (named parameters, script splitting) and
 * then against real databases made for the run. The FbLayer fixture gives each of its tests a
 * fresh temporary database holding one committed table T. Tests that compare values write and
 * commit in one transaction and read in another, so the data has passed through the engine.
 * Failures are checked through Error, which keeps the operator's message apart from the engine's
 * own words.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <cmath>
#include <vector>

#include "platform/fb/Connection.h"
#include "platform/fb/Error.h"
#include "platform/fb/NamedParams.h"
#include "platform/fb/Query.h"
#include "platform/fb/Script.h"
#include "platform/fb/Service.h"
#include "platform/fb/Transaction.h"
#include "support/FbServer.h"
#include "support/FbTempDb.h"
#include "support/TestUtil.h"

using namespace lmw;
using namespace lmw::fb;

TEST(FbNamedParams, RewritesNamesOutsideLiteralsAndComments) {
  const auto r = rewriteNamedParams(
      "SELECT ':_X', \":_Y\" FROM T -- :_C\nWHERE A = :_A /* :_B */ AND B = :_a AND C = 'it''s :_Q' AND D = :D1");
  // Three names stand outside quotes and comments, so three become question marks. The doubled
  // quote in 'it''s :_Q' does not end the literal, so :_Q stays text.
  EXPECT_EQ(r.sql.toStdString(),
            "SELECT ':_X', \":_Y\" FROM T -- :_C\nWHERE A = ? /* :_B */ AND B = ? AND C = 'it''s :_Q' AND D = ?");
  // One entry for each question mark, left to right: :_A and :_a both give "_A", so a name used
  // twice is listed twice and one set value can fill both places.
  EXPECT_EQ(r.byPlace, (QStringList{"_A", "_A", "D1"}));
}

TEST(FbScript, SplitsOnItsOwnTerminatorsAndCommits) {
  const auto s = splitScript(
      "SET SQL DIALECT 3;\nCREATE TABLE T (A INTEGER); -- note ; here\nCOMMIT ;\n"
      "SET TERM ^ ;\nCREATE TRIGGER X FOR T BEFORE INSERT AS BEGIN NEW.A = 1; END^\nSET TERM ; ^\n"
      "INSERT INTO T VALUES (';');");
  // The SET lines are consumed by the splitter and not returned, while COMMIT is returned as a
  // statement. Semicolons in the comment, in the trigger's body under the ^ terminator and in the
  // last literal split nothing. ASSERT is used because the indexing below needs all four entries.
  ASSERT_EQ(s.size(), 4);
  EXPECT_EQ(s[0], "CREATE TABLE T (A INTEGER)");
  EXPECT_EQ(s[1], "COMMIT");
  EXPECT_EQ(s[2], "CREATE TRIGGER X FOR T BEFORE INSERT AS BEGIN NEW.A = 1; END");
  EXPECT_EQ(s[3], "INSERT INTO T VALUES (';')");
}

class FbLayer : public ::testing::Test {
 protected:
  // Declared before the connection: members are destroyed in reverse order, so the attachment goes
  // before the database under it.
  test::FbTempDb db;
  Connection c;
  void SetUp() override {
    c.open(db.params);
    Transaction t(c, TransOptions::write());
    Script s(t);
    s.setText(
        "CREATE TABLE T (ID INTEGER, NAME VARCHAR(250), SUMM DECIMAL(18,6), D DATE, TS TIMESTAMP, B BLOB SUB_TYPE 0);"
        "COMMIT;");
    s.execute();
    // The script's text has already run a COMMIT of its own, so this call must also succeed when
    // it follows one.
    t.commit();
  }
};

TEST_F(FbLayer, TypedValuesRoundTripWithNullRules) {
  // The counter is static and shared by all queries, so only the difference from this point means
  // anything.
  const long long statements = Query::statementsRun();
  Transaction w(c, TransOptions::write());
  Query q(c, &w);
  q.setSql("INSERT INTO T (ID, NAME, SUMM, D, TS, B) VALUES (:_ID, :_NAME, :_SUMM, :_D, :_TS, :_B)");
  q.setInt("_ID", 7);
  // A parameter may be named with or without its colon; the other setters here leave it out.
  q.setText(":_NAME", QString::fromUtf8("Ёлка 'Ромашка' №1"));
  // The column keeps six decimals, so the seventh is rounded, not cut: 1234.5678915 is expected
  // back as 1234.567892, where cutting would give 1234.567891.
  q.setDouble("_SUMM", 1234.5678915);
  q.setDate("_D", 45356.75);  // 05.03.2024 18:00, the day part only
  q.setTimestamp("_TS", 45356.75);
  // Longer than the 65535 bytes one Firebird blob segment can hold, so both writing and reading
  // have to go through several segments.
  q.setBlob("_B", QByteArray(70000, 'x'));
  q.execute();
  EXPECT_EQ(q.rowsAffected(), 1);
  // The same query object takes a new statement. The columns left out of it become NULL in row 8,
  // which the null checks below rely on.
  q.setSql("INSERT INTO T (ID) VALUES (:_ID)");
  q.setInt("_ID", 8);
  q.execute();
  w.commit();

  Transaction r(c, TransOptions::read());
  Query s(c, &r);
  s.setSql("SELECT * FROM T ORDER BY ID");
  s.open();
  // Two inserts and a select, whichever way each was run.
  EXPECT_EQ(Query::statementsRun() - statements, 3);
  ASSERT_FALSE(s.eof());
  EXPECT_EQ(s.asInt("ID"), 7);
  // The field is asked for in lower case on purpose: lookup by name ignores case.
  EXPECT_EQ(s.asText("name"), QString::fromUtf8("Ёлка 'Ромашка' №1"));
  EXPECT_DOUBLE_EQ(s.asDouble("SUMM"), 1234.567892);
  EXPECT_DOUBLE_EQ(s.asDateTime("D"), 45356.0);
  // The tolerance is about 86 microseconds, less than the 100 microsecond step of a Firebird
  // timestamp, so an error of even one step would fail.
  EXPECT_NEAR(s.asDateTime("TS"), 45356.75, 1e-9);
  EXPECT_EQ(s.asBlob("B").size(), 70000);
  s.next();
  ASSERT_FALSE(s.eof());
  // The typed getters turn NULL into an empty string or zero, so isNull is the only way here to
  // tell it from a stored zero.
  EXPECT_TRUE(s.isNull("NAME"));
  EXPECT_EQ(s.asText("NAME"), QString());
  EXPECT_EQ(s.asDouble("SUMM"), 0.0);
  EXPECT_EQ(s.asDateTime("D"), 0.0);
  s.next();
  EXPECT_TRUE(s.eof());
  try {
    s.asInt("NOPE");
    // FAIL returns from the test and does not throw, so the catch below cannot swallow it.
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "Field \"NOPE\" not found.");
  }
  s.close();
  // Nobody commits r: closing the query that used it is enough to end this read transaction.
  EXPECT_FALSE(r.active());
}

// Dates read as text are the program's date text, with the time of a
// timestamp; the year of another century still reads whole as a date.
TEST_F(FbLayer, DatesReadAsTextAreTheProgramsDateText) {
  Transaction w(c, TransOptions::write());
  Query q(c, &w);
  q.setSql("INSERT INTO T (ID, D, TS) VALUES (:_ID, :_D, :_TS)");
  // Text carries a two-digit year, so 1925 and 2025 look alike in it; the numeric check below is
  // what proves the century. The quarter day of the third case shows that hours are written
  // without a leading zero.
  const struct {
    int id;
    TDateTime at;
    const char* date;
    const char* stamp;
  } cases[] = {
      {1, 45356.75, "05.03.24", "05.03.24 18:00:00"},
      {2, 9192.5, "01.03.25", "01.03.25 12:00:00"},  // 1925
      {3, 109435.25, "14.08.99", "14.08.99 6:00:00"},  // 2199
  };
  // The statement is set once and run for each case; only the parameter values change between
  // runs.
  for (const auto& k : cases) {
    q.setInt("_ID", k.id);
    q.setDate("_D", k.at);
    q.setTimestamp("_TS", k.at);
    q.execute();
  }
  w.commit();
  Transaction r(c, TransOptions::read());
  Query s(c, &r);
  s.setSql("SELECT ID, D, TS FROM T ORDER BY ID");
  s.open();
  for (const auto& k : cases) {
    ASSERT_FALSE(s.eof());
    EXPECT_EQ(s.asText("D"), QLatin1String(k.date)) << k.id;
    EXPECT_EQ(s.asText("TS"), QLatin1String(k.stamp)) << k.id;
    EXPECT_DOUBLE_EQ(s.asDateTime("D"), std::floor(k.at)) << k.id;
    s.next();
  }
  s.close();
}

namespace {

// Whether the upper halves of the vector registers are in use in this
// thread (XINUSE bit 2); -1 where the processor cannot tell.
int vectorUpperInUse() {
#if defined(__x86_64__)
  // cpuid overwrites all four registers, so all four are outputs even where the value is not
  // needed; otherwise the compiler could keep something live in one of them.
  unsigned a, b, c, d;
  __asm__("cpuid" : "=a"(a), "=b"(b), "=c"(c), "=d"(d) : "a"(1), "c"(0));
  if (!(c & (1u << 27)) || !(c & (1u << 28))) return -1;  // no OSXSAVE or no AVX
  __asm__("cpuid" : "=a"(a), "=b"(b), "=c"(c), "=d"(d) : "a"(0xD), "c"(1));
  if (!(a & (1u << 2))) return -1;  // no XGETBV with ECX = 1
  unsigned lo, hi;
  // Marked volatile because the register changes without the compiler's knowledge: two calls must
  // give two readings, not one reused.
  __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(1));
  return (lo >> 2) & 1;
#else
  return -1;
#endif
}

}  // namespace

// The engine's code may leave the vector registers' upper halves in use; the
// layer clears them on each return, or the caller's plain arithmetic runs
// at a fraction of its pace for as long as they stay so.
TEST_F(FbLayer, EveryReturnFromTheEngineLeavesTheVectorUpperHalvesClear) {
  if (vectorUpperInUse() < 0) GTEST_SKIP() << "the processor does not tell";
  // Readings are gathered first and compared at the end, so that no assertion code runs between an
  // engine call and its reading.
  std::vector<std::pair<const char*, int>> seen;
  {
    Transaction w(c, TransOptions::write());
    Query q(c, &w);
    q.setSql("INSERT INTO T (ID, NAME, SUMM) VALUES (:_ID, :_NAME, :_SUMM)");
    for (int i = 0; i < 200; ++i) {
      q.setInt("_ID", i);
      q.setText("_NAME", QStringLiteral("Строка %1").arg(i));
      q.setDouble("_SUMM", i * 1.25);
      q.execute();
    }
    seen.emplace_back("execute", vectorUpperInUse());
    w.commit();
    seen.emplace_back("commit", vectorUpperInUse());
  }
  Transaction r(c, TransOptions::read());
  Query s(c, &r);
  s.setSql("SELECT ID, NAME, SUMM FROM T WHERE SUMM > :_S ORDER BY NAME");
  s.setDouble("_S", 10);
  s.open();
  seen.emplace_back("open", vectorUpperInUse());
  int rows = 0;
  for (; !s.eof(); s.next()) ++rows;
  seen.emplace_back("fetch", vectorUpperInUse());
  s.close();
  seen.emplace_back("close", vectorUpperInUse());
  r.commit();
  seen.emplace_back("commit", vectorUpperInUse());
  c.close();
  seen.emplace_back("detach", vectorUpperInUse());
  // SUMM is i * 1.25, and i = 8 gives exactly 10, which the strict comparison leaves out. Rows 9
  // to 199 remain, 191 in all.
  EXPECT_EQ(rows, 191);
  for (const auto& [after, inUse] : seen) EXPECT_EQ(inUse, 0) << "after " << after;
}

TEST_F(FbLayer, UnknownParameterAndBadSqlRaiseTypedErrors) {
  Transaction w(c, TransOptions::write());
  Query q(c, &w);
  q.setSql("INSERT INTO T (ID) VALUES (:_ID)");
  // A wrong name is refused when the value is set, before anything reaches the engine.
  EXPECT_THROW(q.setInt("_OTHER", 1), Error);
  // Stands outside the try: an unknown table is expected to surface at execute, not when the text
  // is set.
  q.setSql("INSERT INTO NO_SUCH_TABLE (ID) VALUES (1)");
  try {
    q.execute();
    FAIL();
  } catch (const Error& e) {
    EXPECT_NE(e.gdsCode(), 0);
    EXPECT_TRUE(e.message().contains("NO_SUCH_TABLE")) << e.message().toStdString();
  }
}

TEST_F(FbLayer, NoWaitTransactionSeesLockConflictAtOnce) {
  {
    Transaction w(c, TransOptions::write());
    Query q(c, &w);
    q.setSql("INSERT INTO T (ID) VALUES (1)");
    q.execute();
    w.commit();
  }
  Connection c2;
  c2.open(db.params);
  Transaction a(c, TransOptions::write());
  Transaction b(c2, TransOptions{TransOptions::Isolation::Snapshot, false, false, false, false});
  // Started by hand so that its snapshot is fixed before the other transaction changes the row.
  b.start();
  Query qa(c, &a), qb(c2, &b);
  qa.setSql("UPDATE T SET NAME = 'a' WHERE ID = 1");
  // Left uncommitted, so the row is still held when the second connection tries to update it.
  qa.execute();
  qb.setSql("UPDATE T SET NAME = 'b' WHERE ID = 1");
  try {
    qb.execute();
    FAIL();
  } catch (const Error& e) {
    EXPECT_TRUE(e.isLockConflict()) << e.gdsCode() << " " << e.message().toStdString();
    EXPECT_EQ(e.message(), "Данные заняты или изменены другим рабочим местом.");
    EXPECT_TRUE(e.engineText().contains("conflict")) << "the engine's words stay for the log";
  }
  b.rollback();
  a.commit();
}

// A refused attachment says its cause in Russian, whoever attaches; the
// engine's own words stay beside it for the log.
TEST(FbConnection, ARefusedAttachmentNamesItsCauseInRussian) {
  test::FbTempDb db;
  test::writeFile(db.dir.filePath("junk.fdb"), QByteArray(32768, 'x'));
  test::LoopbackServer srv;
  ASSERT_TRUE(srv.start()) << srv.error.toStdString();
  // The block below creates this database and drops its connection before any case reaches the
  // file through the server.
  const QString onServer = srv.root.filePath("main.fdb");
  {
    ConnectParams p;
    p.path = onServer;
    p.user = "MASTER";
    Connection c;
    c.createDatabase(p);
  }
  auto embedded = [&](const QString& file) {
    ConnectParams p = db.params;
    p.path = file;
    return p;
  };
  ConnectParams wrong = srv.params(onServer), down = srv.params(onServer), missing = srv.params(srv.root.filePath("none.fdb"));
  wrong.password = "wrong";
  // Firebird's host/port notation, with a port on which nothing listens.
  down.host = QString("127.0.0.1/%1").arg(test::freePort());
  const struct {
    const char* what;
    ConnectParams p;
    QString said;
  } cases[] = {
      {"no such file", embedded(db.dir.filePath("none.fdb")), "База данных не найдена."},
      {"not a database", embedded(db.dir.filePath("junk.fdb")), "Файл не является базой данных."},
      {"wrong password", wrong, "Неверное имя пользователя или пароль базы данных."},
      {"server down", down, "Сервер базы данных недоступен."},
      {"no such database on the server", missing, "База данных не найдена."},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Connection c;
    try {
      c.open(k.p);
      // ADD_FAILURE, unlike FAIL, lets the loop go on to the remaining cases.
      ADD_FAILURE() << "attached";
    } catch (const Error& e) {
      EXPECT_EQ(e.message().toStdString(), k.said.toStdString()) << e.engineText().toStdString();
      EXPECT_STREQ(e.what(), k.said.toUtf8().constData());
      EXPECT_NE(e.engineText(), e.message());
      // "wrong" is the password of one case: the text meant for the log must not repeat it.
      EXPECT_FALSE(e.engineText().contains("wrong"));
    }
  }
}

// A second workstation on the embedded engine: the database is held by the
// engine of the program that has it open, not damaged, and the operator is
// told that several workstations need a server.
TEST(FbConnection, ADatabaseOpenInAnotherProgramOfTheEmbeddedEngineIsToldSo) {
  test::FbTempDb db;
  QProcess other;  // the first workstation: isql of the same engine, attached
  other.setProcessChannelMode(QProcess::MergedChannels);
  other.start("isql-fb", {"-q", "-user", db.params.user, db.params.path});
  ASSERT_TRUE(other.waitForStarted(10000));
  // An answer to this query shows that isql has attached, so the open below surely meets a held
  // database.
  other.write("SELECT 'attached' FROM RDB$DATABASE;\n");
  QByteArray said;
  while (!said.contains("attached") && other.waitForReadyRead(20000)) said += other.readAll();
  ASSERT_TRUE(said.contains("attached")) << said.toStdString();
  Connection c;
  try {
    c.open(db.params);
    ADD_FAILURE() << "attached beside the other program";
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().startsWith("База данных открыта другой программой")) << e.message().toStdString();
    EXPECT_TRUE(e.message().contains("нужен сервер Firebird")) << e.message().toStdString();
  }
  // End of input makes isql quit; waiting for it lets go of the file before the temporary database
  // is removed.
  other.closeWriteChannel();
  other.waitForFinished(10000);
}

TEST(FbService, BackupAndRestoreIntoANewFile) {
  test::FbTempDb db;
  {
    Connection c;
    c.open(db.params);
    Transaction t(c, TransOptions::write());
    Script s(t);
    // The COMMIT in the middle is needed: Firebird lets a new table be used only after the
    // transaction that created it has committed.
    s.setText("CREATE TABLE T (A INTEGER); COMMIT; INSERT INTO T VALUES (42);");
    s.execute();
    t.commit();
  }
  const QString bak = db.dir.filePath("copy.nbk");
  Service::backup(db.params, bak);
  ASSERT_TRUE(QFile::exists(bak));
  ConnectParams target = db.params;
  target.path = db.dir.filePath("restored.fdb");
  Service::restore(target, bak, false);
  Connection c;
  c.open(target);
  Transaction r(c, TransOptions::read());
  Query q(c, &r);
  q.setSql("SELECT A FROM T");
  q.open();
  ASSERT_FALSE(q.eof());
  EXPECT_EQ(q.asInt("A"), 42);
  q.close();
  // A backup file that is not one fails with the service's error.
  test::writeFile(db.dir.filePath("bad.nbk"), "not a backup");
  // A new target path, so the failure comes from the backup file and not from a database that
  // already exists.
  target.path = db.dir.filePath("bad.fdb");
  EXPECT_THROW(Service::restore(target, db.dir.filePath("bad.nbk"), false), Error);
  // A backup the service cannot write fails the same way, and leaves no file.
  const QString nowhere = db.dir.filePath("none/copy.nbk");
  EXPECT_THROW(Service::backup(db.params, nowhere), Error);
  EXPECT_FALSE(QFile::exists(nowhere));
}
