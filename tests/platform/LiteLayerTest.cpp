#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/lite/Lite.h"

using namespace lmw;

class LiteLayer : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  lite::Db db;
  void SetUp() override {
    db.open(dir.filePath("t.db"));
    db.execScript("CREATE TABLE t (name TEXT, n INTEGER, x REAL)");
  }
};

TEST_F(LiteLayer, BoundValuesStayValues) {
  // A double-quoted literal that names a column reads as the column; a
  // bound value never does.
  db.exec("INSERT INTO t VALUES (?, ?, ?)", {QStringLiteral("name"), int64_t{1}, 0.5});
  db.exec("INSERT INTO t VALUES (?, ?, ?)", {QStringLiteral("Иванов"), nullptr, nullptr});
  EXPECT_EQ(lite::Table::query(db, "SELECT * FROM t WHERE name = ?", {QStringLiteral("n")})->count(), 0);
  auto t = lite::Table::query(db, "SELECT * FROM t WHERE name = ?", {QStringLiteral("Иванов")});
  ASSERT_EQ(t->count(), 1);
  EXPECT_TRUE(t->isNull("n"));
  EXPECT_EQ(t->asInt64("N"), 0);  // names in any case; NULL reads as 0
  EXPECT_EQ(t->asText("x"), "");
  try {
    t->asText("missing");
    ADD_FAILURE() << "a missing field must raise";
  } catch (const lite::Error& e) {
    EXPECT_STREQ(e.what(), "Field \"missing\" not found.");
  }
  EXPECT_THROW(db.exec("INSERT INTO nowhere VALUES (1)"), lite::Error);
}

TEST_F(LiteLayer, AnImmediateTransactionNotCommittedLeavesNothing) {
  {
    lite::ImmediateTransaction tr(db);
    db.exec("INSERT INTO t (n) VALUES (?)", {int64_t{7}});
  }
  EXPECT_EQ(lite::Table::query(db, "SELECT * FROM t")->count(), 0);
  {
    lite::ImmediateTransaction tr(db);
    db.exec("INSERT INTO t (n) VALUES (?)", {int64_t{8}});
    tr.commit();
  }
  lite::Db other;
  other.open(dir.filePath("t.db"));
  EXPECT_EQ(lite::Table::query(other, "SELECT n FROM t")->asInt64("n"), 8);
  EXPECT_EQ(lite::Table::query(other, "PRAGMA journal_mode")->asText("journal_mode"), "delete");
}

TEST_F(LiteLayer, AnImmediateTransactionKeepsOtherWritersOut) {
  lite::Db other;
  other.open(dir.filePath("t.db"), 0);  // no waiting: busy at once
  lite::ImmediateTransaction tr(db);
  EXPECT_THROW(other.exec("INSERT INTO t (n) VALUES (1)"), lite::Error);
  tr.commit();
  other.exec("INSERT INTO t (n) VALUES (1)");
  EXPECT_EQ(lite::Table::query(db, "SELECT * FROM t")->count(), 1);
}
