#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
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

// A bound text reaches the file as Qt's UTF-8 of it, byte for byte, on a
// statement run again with texts longer and shorter than the last, with a
// text and a NULL in turn, and after a reset that keeps what was bound.
TEST_F(LiteLayer, BoundTextsAreTheirUtf8OnEveryRun) {
  const QString texts[] = {
      QString(),
      QStringLiteral(""),
      QStringLiteral("a"),
      QStringLiteral("Склад \"Север\", ул. Ленина 5"),
      QString(300, QChar(u'ж')),
      QStringLiteral("x"),
      QString(QChar(0x7F)) + QChar(0x80) + QChar(0x7FF) + QChar(0x800) + QChar(0xD7FF) + QChar(0xE000) + QChar(0xFFFF),
      QString::fromUcs4(U"\U0001F600 и \U00010000"),
      QString(QChar(0xD800)) + u'z',       // a high surrogate alone
      QStringLiteral("z") + QChar(0xDC00),  // a low surrogate alone, last
      QStringLiteral("€ 5"),
  };
  for (int run = 0; run < 2; ++run)
    for (const QString& s : texts) {
      lite::Statement st(db, "SELECT hex(?), ? IS NULL, length(CAST(? AS BLOB))", lite::Statement::kReuse);
      const lite::Value v = s.isNull() && run == 1 ? lite::Value(nullptr) : lite::Value(s);
      st.bindAll({v, v, v});
      ASSERT_TRUE(st.step());
      const bool null = std::holds_alternative<std::nullptr_t>(v);
      EXPECT_EQ(st.text(0), null ? QString() : QString::fromLatin1(s.toUtf8().toHex().toUpper())) << s.size();
      EXPECT_EQ(st.int64(1), null ? 1 : 0);
      EXPECT_EQ(st.isNull(2) ? -1 : st.int64(2), null ? -1 : s.toUtf8().size());
    }
  lite::Statement ins(db, "INSERT INTO t (name, n) VALUES (?, ?)");
  QString name = QStringLiteral("Петров");
  ins.bindAll({name, int64_t{1}});
  name = QStringLiteral("другое");  // the caller's own text may change after the bind
  EXPECT_FALSE(ins.step());
  ins.reset();
  ins.bind(2, int64_t{2});
  EXPECT_FALSE(ins.step());
  auto t = lite::Table::query(db, "SELECT name, n FROM t ORDER BY n");
  ASSERT_EQ(t->count(), 2);
  for (int k = 0; k < 2; t->next(), ++k) EXPECT_EQ(t->asText("name"), QStringLiteral("Петров")) << k;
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

// A text run again reuses its parsed statement: each run still sees the
// table as it is now, two runs of one text at once do not share it, and a
// run that failed leaves the next one clean.
TEST_F(LiteLayer, ATextRunAgainReadsTheTableAsItIsNow) {
  db.exec("INSERT INTO t VALUES (?, ?, ?)", {QStringLiteral("a"), int64_t{1}, 0.5});
  db.exec("INSERT INTO t VALUES (?, ?, ?)", {QStringLiteral("b"), int64_t{2}, 1.5});
  const QString all = QStringLiteral("SELECT * FROM t ORDER BY n");
  EXPECT_EQ(lite::Table::query(db, all)->count(), 2);
  // The same text inside its own run.
  {
    lite::Statement outer(db, all, lite::Statement::kReuse);
    QStringList seen;
    while (outer.step()) {
      auto inner = lite::Table::query(db, all);
      seen << outer.asText(0) + QString::number(inner->count());
    }
    EXPECT_EQ(seen, QStringList({"a2", "b2"}));
  }
  // Another workstation changes the table's columns in between.
  {
    lite::Db other;
    other.open(dir.filePath("t.db"));
    other.execScript("DROP TABLE t; CREATE TABLE t (n INTEGER, name TEXT, extra TEXT); "
                     "INSERT INTO t VALUES (3, 'c', 'new')");
  }
  auto t = lite::Table::query(db, all);
  ASSERT_EQ(t->count(), 1);
  EXPECT_EQ(t->asText("extra"), "new");
  EXPECT_EQ(t->asInt64("n"), 3);
  // A failed run, then the same text with other values.
  db.execScript("CREATE UNIQUE INDEX t_n ON t (n)");
  const QString add = QStringLiteral("INSERT INTO t (n, name) VALUES (?, ?)");
  EXPECT_THROW(db.exec(add, {int64_t{3}, QStringLiteral("dup")}), lite::Error);
  db.exec(add, {int64_t{4}, QStringLiteral("d")});
  EXPECT_EQ(lite::Table::query(db, QStringLiteral("SELECT name FROM t WHERE n = 4"))->asText("name"), "d");
  // The kept statements let the connection close and the file go.
  db.close();
  EXPECT_TRUE(QFile::remove(dir.filePath("t.db")));
}
