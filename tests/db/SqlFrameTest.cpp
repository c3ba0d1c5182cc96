// The conventions every data-module method shares: the filter lines, the
// method shapes with their neutral results, statements prepared once.
#include "db/SqlFilter.h"

#include <gtest/gtest.h>

#include "support/SqlFixture.h"
#include "platform/fb/Query.h"

using namespace lmw;

namespace {

TEST(SqlFilter, SwitchedOffFiltersAddNothingAndValuesStayOutOfTheText) {
  // A set is a bitmap of 26 bytes in which bit i of byte b stands for code b * 8 + i. Bits 1 and 2
  // of byte 0 give 1 and 2; bit 0 of byte 15 gives 15 * 8 = 120.
  const uint8_t none[26] = {};
  uint8_t groups[26] = {};
  groups[0] = 0b00000110;  // 1, 2
  groups[15] = 0b00000001;  // 120
  // The order of the rows matters: the checks after the loop take rows 10 (name) and 11 (list) by
  // index, so new rows belong at the end. Each filter has its own value for "off": -1 for a code,
  // 1000 for an organisation, where 0 is a real choice. A date of 0 is left out only when the last
  // argument is true; otherwise it is still written as a bound.
  struct Case {
    const char* name;
    SqlFilter f;
    QString text;
  } cases[] = {
      {"any code", SqlFilter().code("z.NZ_KOD", "CODEKL", -1), ""},
      {"all organisations", SqlFilter().org("z.NZ_ORG_CODE", "SELORG", 1000), ""},
      {"empty set", SqlFilter().codeSet("t.S", none, sizeof none), ""},
      {"empty name", SqlFilter().name("t.NAME", "SELNAME", ""), ""},
      {"empty list", SqlFilter().codeList("z.NZ_H", "CODESH", " ; x;"), ""},
      {"open dates", SqlFilter().dates("z.NZ_DAT", 0, 0, true), ""},
      {"code", SqlFilter().code("z.NZ_KOD", "CODEKL", 2001), " AND (z.NZ_KOD = :CODEKL)"},
      {"organisation", SqlFilter().org("z.NZ_ORG_CODE", "SELORG", 0), " AND (z.NZ_ORG_CODE = :SELORG)"},
      {"set", SqlFilter().codeSet("t.S", groups, sizeof groups), " AND (t.S IN (1,2,120))"},
      {"set not in", SqlFilter().codeSet("t.S", std::vector<int32_t>{5, 3, 5}, true), " AND (t.S NOT IN (3,5))"},
      {"name", SqlFilter().name("t.NAME", "SELNAME", "'; DROP"), " AND (t.NAME LIKE :SELNAME)"},
      {"list", SqlFilter().codeList("z.NZ_H", "CODESH", "3;x;12"),
       " AND ((';' || :CODESH || ';') LIKE ('%;' || z.NZ_H || ';%'))"},
      {"half-open dates", SqlFilter().dates("z.NZ_DAT", 0, 45000),
       " AND (z.NZ_DAT >= :DATB) AND (z.NZ_DAT < :DATE)"},
      {"upper bound only", SqlFilter().dates("z.NZ_DAT", 0, 45000, true), " AND (z.NZ_DAT < :DATE)"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.f.andText(), c.text) << c.name;
  // The name is wrapped in % to match anywhere in the column. The quote stays as typed, because
  // the value travels as a parameter and is no part of the SQL text.
  EXPECT_EQ(cases[10].f.params().value("SELNAME").toString(), "%'; DROP%");
  // The entry x is no number and is dropped from the list. In a list with no number at all, as in
  // "empty list", nothing is left and the filter is off.
  EXPECT_EQ(cases[11].f.params().value("CODESH").toString(), "3;12");
  EXPECT_EQ(SqlFilter().whereText(), "");
  // Pages count from 0 and hold 100000 rows, so page 2 skips 2 * 100000.
  EXPECT_EQ(firstSkipPage(2), "FIRST 100000 SKIP 200000 ");
}

class SqlFrame : public test::SqlFixture {};

TEST_F(SqlFrame, FiltersRunAgainstTheTablesAndANameUsedTwiceBindsOnce) {
  exec("INSERT INTO NZ (NZ_ID, NZ_N, NZ_KOD, NZ_PL, NZ_H, NZ_DAT) VALUES (1, 10, 2001, 'ООО Вектор', 1, '2024-03-01')");
  exec("INSERT INTO NZ (NZ_ID, NZ_N, NZ_KOD, NZ_PL, NZ_H, NZ_DAT) VALUES (2, 11, 2002, 'ИП Сидоров', 3, '2024-03-05')");
  exec("INSERT INTO NZ (NZ_ID, NZ_N, NZ_KOD, NZ_PL, NZ_H, NZ_DAT) VALUES (3, 12, 2001, 'ООО Вектор', 12, '2024-03-09')");
  const TDateTime mar5 = fromQDate(QDate(2024, 3, 5)), mar9 = fromQDate(QDate(2024, 3, 9));
  // The list row shows why the filter puts semicolons around both sides: the invoice with NZ_H = 1
  // must not be found in "3;12", although the digit 1 occurs there. In "from 0" the invoice of 9
  // March is left out because the end is open.
  struct Case {
    const char* name;
    SqlFilter f;
    QString numbers;
  } cases[] = {
      {"nothing", SqlFilter(), "10,11,12"},
      {"code twice", SqlFilter().code("NZ_KOD", "CODEKL", 2001).raw("NZ_KOD = :CODEKL OR NZ_N = 0"), "10,12"},
      {"list", SqlFilter().codeList("NZ_H", "CODESH", "3;12"), "11,12"},
      {"name", SqlFilter().name("NZ_PL", "SELNAME", "Вектор"), "10,12"},
      {"from 0", SqlFilter().dates("NZ_DAT", 0, mar9), "10,11"},
      {"empty period", SqlFilter().dates("NZ_DAT", mar5, mar5), ""},
      {"from the 5th", SqlFilter().dates("NZ_DAT", mar5, 0, true), "11,12"},
  };
  for (const Case& c : cases) {
    // prepared() fills the query through the callback and hands it back closed; opening and
    // closing it is the caller's part. The same QueryLoad5 serves every round, so it is closed
    // before the next one rebuilds its text.
    fb::Query* q = dm->prepared("test", dm->QueryLoad5, [&](fb::Query& qq) {
      qq.addLine("SELECT NZ_N FROM NZ ");
      qq.addLine(c.f.whereText());
      qq.addLine("ORDER BY NZ_N");
      // Bound by name after the text is complete. In "code twice" CODEKL stands in the text twice,
      // and one value serves both places.
      c.f.bind(qq);
    });
    ASSERT_NE(q, nullptr) << c.name;
    EXPECT_FALSE(q->isOpen());
    QStringList got;
    q->open();
    for (; !q->eof(); q->next()) got << q->asText("NZ_N");
    q->close(true);
    EXPECT_EQ(got.join(','), c.numbers) << c.name;
  }
}

TEST_F(SqlFrame, ShapesGiveTheNeutralValueForAMissingRowAndAnUnreachableServer) {
  const auto readOne = [&] {
    // The neutral value is -5, which no count would give, so it cannot be mistaken for a value
    // read from a row.
    return dm->readValue("test", dm->QueryLoad2, int32_t(-5), [](fb::Query& q) {
      q.addLine("SELECT INFO_COUNT FROM INFO_VAL WHERE INFO_KOD = 1");
    }, [](fb::Query& q) { return q.asInt("INFO_COUNT"); });
  };
  EXPECT_EQ(readOne(), -5);
  // A missing row is a normal answer and not an error: the neutral value comes back and nothing is
  // counted.
  EXPECT_EQ(dm->errorCount(), 0);
  // An open connection would go on serving the good database, so it is closed before the name is
  // changed; the next call then has to connect to the new path.
  dm->DisConnectDB();
  const QString good = globals().SQLDBName;
  globals().SQLDBName = db.dir.filePath("nowhere.fdb");
  EXPECT_EQ(readOne(), -5);
  // The neutral result depends on the shape of the method: null for a select, 0 for a counter,
  // false for a test. Callers therefore have to check a select for null before they open it.
  EXPECT_EQ(dm->SelectFLog(0, 1), nullptr);
  EXPECT_EQ(dm->GetLastN(0, 1), 0);
  EXPECT_FALSE(dm->TestLogPrintCheck(1));
  // Four calls were made against the unreachable database, and each has to leave at least one
  // error in the count.
  EXPECT_GE(dm->errorCount(), 4);
  globals().SQLDBName = good;
  EXPECT_EQ(readOne(), -5);
}

TEST_F(SqlFrame, AFailedWriterUndoesWhatRanBeforeItInItsTransaction) {
  dm->ConnectDB();
  // Started by hand so that both writers below share one transaction. A successful writeIn leaves
  // the commit to the caller, which is why the first row can still be undone.
  dm->TransW.start();
  ASSERT_TRUE(dm->writeIn("first", dm->QuerySave, [](fb::Query& q) {
    q.addLine("INSERT INTO ULOG (CODE) VALUES (1)");
  }));
  // The failure rolls back the whole transaction, not just its own statement. A caller that goes
  // on writing afterwards would no longer be in the transaction it started, so the result has to
  // be checked after each step.
  EXPECT_FALSE(dm->writeIn("second", dm->QuerySave, [](fb::Query& q) {
    q.addLine("INSERT INTO NO_SUCH_TABLE (CODE) VALUES (1)");
  }));
  EXPECT_FALSE(dm->TransW.active());
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM ULOG"), "0");
}

TEST_F(SqlFrame, ACachedStatementIsPreparedOnceAndSurvivesAReconnect) {
  dm->ConnectDB();
  // The transaction and the text together are the request: the same pair gives the same object,
  // compared here by address, while another text gives another object.
  fb::Query& a = dm->cachedQuery(dm->TransR5, "SELECT COUNT(*) AS C FROM BAZA");
  fb::Query& b = dm->cachedQuery(dm->TransR5, "SELECT COUNT(*) AS C FROM BAZA");
  EXPECT_EQ(&a, &b);
  EXPECT_NE(&a, &dm->cachedQuery(dm->TransR5, "SELECT COUNT(*) AS C FROM KCC"));
  a.open();
  EXPECT_EQ(a.asInt("C"), 0);
  // Closed before the disconnect, since an open cursor cannot outlive its connection.
  a.close(true);
  dm->DisConnectDB();
  dm->ConnectDB();
  // A prepared statement belongs to one attachment, so after the reconnect it is asked for again
  // through cachedQuery and not used through the old reference.
  fb::Query& c = dm->cachedQuery(dm->TransR5, "SELECT COUNT(*) AS C FROM BAZA");
  c.open();
  EXPECT_EQ(c.asInt("C"), 0);
  c.close(true);
}

TEST_F(SqlFrame, DestroyingTheModuleCommitsTheOpenClientReadTransaction) {
  {
    // A module of its own in an inner scope, so that its destructor runs before the drop.
    // TransROneKl is left active on purpose: ending it is the destructor's task.
    TDataMod m;
    m.ConnectDB();
    m.TransROneKl.start();
    EXPECT_TRUE(m.TransROneKl.active());
  }  // no error and no transaction left behind: the database can be dropped
  fb::Connection c;
  c.open(db.params);
  // Firebird refuses to drop a database that others are attached to, so this call fails if the
  // module left its connection behind. The fixture's own module is no obstacle, as SetUp
  // disconnects it.
  c.dropDatabase();
}

}  // namespace

namespace {

TEST_F(SqlFrame, TransactionsAndQueryObjectsHaveTheirOptions) {
  using Iso = fb::TransOptions::Isolation;
  // The three flags in each row are wait, readOnly and autoStart, in that order. TransDocSave and
  // Trans1 are the writers that do not wait: a lock conflict is reported to them at once.
  // TransROneKl is the one reader that sees rows committed after its start; the others keep the
  // snapshot they began with. Where autoStart is false, code has to start the transaction itself
  // before using it.
  struct Case {
    const char* name;
    const fb::Transaction& t;
    Iso iso;
    bool wait, readOnly, autoStart;
  } cases[] = {
      {"TransR5", dm->TransR5, Iso::Snapshot, true, true, true},
      {"TransR10", dm->TransR10, Iso::Snapshot, true, true, true},
      {"TransR2", dm->TransR2, Iso::Snapshot, true, true, true},
      {"TransR3", dm->TransR3, Iso::Snapshot, true, true, true},
      {"TransR7", dm->TransR7, Iso::Snapshot, true, true, true},
      {"TransR12", dm->TransR12, Iso::Snapshot, true, true, true},
      {"TransR14", dm->TransR14, Iso::Snapshot, true, true, true},
      {"TransR15", dm->TransR15, Iso::Snapshot, true, true, true},
      {"TransR", dm->TransR, Iso::Snapshot, true, true, true},
      {"Trans20", dm->Trans20, Iso::Snapshot, true, true, false},
      {"TransR11", dm->TransR11, Iso::Snapshot, true, true, false},
      {"TransW", dm->TransW, Iso::Snapshot, true, false, true},
      {"TransW3", dm->TransW3, Iso::Snapshot, true, false, true},
      {"TransW4", dm->TransW4, Iso::Snapshot, true, false, true},
      {"TransWDop", dm->TransWDop, Iso::Snapshot, true, false, true},
      {"TransWM", dm->TransWM, Iso::Snapshot, true, false, false},
      {"TransW100", dm->TransW100, Iso::Snapshot, true, false, false},
      {"TransWT", dm->TransWT, Iso::Snapshot, true, false, false},
      {"TransW11", dm->TransW11, Iso::Snapshot, true, false, false},
      {"Trans12", dm->Trans12, Iso::Snapshot, true, false, false},
      {"TransDocSave", dm->TransDocSave, Iso::Snapshot, false, false, false},
      {"Trans1", dm->Trans1, Iso::Snapshot, false, false, false},
      {"TransROneKl", dm->TransROneKl, Iso::ReadCommitted, false, true, false},
  };
  for (const Case& c : cases) {
    const fb::TransOptions& o = c.t.options();
    EXPECT_EQ(o.isolation, c.iso) << c.name;
    EXPECT_EQ(o.wait, c.wait) << c.name;
    EXPECT_EQ(o.readOnly, c.readOnly) << c.name;
    EXPECT_EQ(o.autoStart, c.autoStart) << c.name;
  }
  EXPECT_TRUE(dm->Trans1.options().rollbackOnClose);
  // A null transaction means that the query is bound to none when the module is made, so one must
  // be assigned before it can run. Query20, Query21 and Query22 share Trans20, so ending that
  // transaction affects all three.
  struct Bound {
    const char* name;
    const fb::Query& q;
    const fb::Transaction* t;
  } bound[] = {
      {"QueryLoad5", dm->QueryLoad5, &dm->TransR5},     {"QueryLoad10", dm->QueryLoad10, &dm->TransR10},
      {"QueryLoad2", dm->QueryLoad2, &dm->TransR2},     {"QueryLoad3", dm->QueryLoad3, &dm->TransR3},
      {"QueryLoad7", dm->QueryLoad7, &dm->TransR7},     {"QueryLoad12", dm->QueryLoad12, &dm->TransR12},
      {"QueryLoad14", dm->QueryLoad14, &dm->TransR14},  {"QueryLoad15", dm->QueryLoad15, &dm->TransR15},
      {"QueryLoad", dm->QueryLoad, &dm->TransR},        {"QueryLoad11", dm->QueryLoad11, nullptr},
      {"QueryLoad150", dm->QueryLoad150, nullptr},      {"QueryLoad100", dm->QueryLoad100, nullptr},
      {"QueryLoad101", dm->QueryLoad101, nullptr},      {"Query20", dm->Query20, &dm->Trans20},
      {"Query21", dm->Query21, &dm->Trans20},           {"Query22", dm->Query22, &dm->Trans20},
      {"QuerySave", dm->QuerySave, &dm->TransW},        {"QuerySaveLog", dm->QuerySaveLog, &dm->TransW3},
      {"QuerySaveProt", dm->QuerySaveProt, &dm->TransW4}, {"QuerySaveDop", dm->QuerySaveDop, &dm->TransWDop},
      {"QuerySaveMT", dm->QuerySaveMT, &dm->TransWM},   {"QuerySave100", dm->QuerySave100, &dm->TransW100},
      {"QuerySaveT", dm->QuerySaveT, &dm->TransWT},     {"QueryDocSave", dm->QueryDocSave, &dm->TransDocSave},
      {"Query12", dm->Query12, &dm->Trans12},           {"QueryS1", dm->QueryS1, &dm->Trans1},
  };
  // Compares addresses, so a query bound to another transaction with the same options would still
  // fail.
  for (const Bound& b : bound) EXPECT_EQ(b.q.transaction(), b.t) << b.name;
}

TEST_F(SqlFrame, CallerHeldPairsLetThroughOrSwallowTheirErrors) {
  // SetUp left the module disconnected, so the first start below has to connect, and it does so to
  // a file that does not exist.
  globals().SQLDBName = db.dir.filePath("nowhere.fdb");
  EXPECT_THROW(dm->StartTDocSave(), std::exception);
  EXPECT_THROW(dm->StartT12(), std::exception);
  // The R11 and W11 pairs throw nothing even when the start failed, and the commit then copes with
  // a transaction that was never started. Their callers get no exception to tell them that the
  // work did not happen, unlike the callers of the two starts above.
  EXPECT_NO_THROW(dm->StartR11());
  EXPECT_NO_THROW(dm->CommitR11());
  EXPECT_NO_THROW(dm->StartW11());
  EXPECT_NO_THROW(dm->CommitW11());
  EXPECT_GE(dm->errorCount(), 2);
}

}  // namespace
