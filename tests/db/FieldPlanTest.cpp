// Readers that look their columns up once per prepared statement: one query
// object re-prepared with its columns in another order, or without one of
// them, must read each field from where the new statement has it.
#include <gtest/gtest.h>

#include <stdexcept>

#include "support/SqlFixture.h"
#include "db/ColumnConv.h"
#include "db/docs/DocMappers.h"
#include "platform/fb/Connection.h"
#include "platform/fb/Error.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"

using namespace lmw;

namespace {

class ColumnPlan : public test::SqlFixture {};

// The code, quantity and name required, the price where the statement has it.
lmw::FieldPlan<Prihod_2> linePlan() {
  std::vector<lmw::FieldPlan<Prihod_2>::Pick> picks;
  for (const auto& c : tlColumns()) {
    const QString name = QLatin1String(c.name);
    if (name == QLatin1String("NN") || name == QLatin1String("KOL") || name == QLatin1String("NAME"))
      picks.push_back({&c, name, true});
    if (name == QLatin1String("CEN")) picks.push_back({&c, name, false});
  }
  return lmw::FieldPlan<Prihod_2>(std::move(picks));
}

TEST_F(ColumnPlan, ColumnsAreFoundAgainWhenTheStatementChanges) {
  fb::Connection c;
  c.open(db.params);
  fb::Transaction t(c, fb::TransOptions::read());
  fb::Query q(c, &t);
  auto plan = linePlan();
  const QString one = QStringLiteral(
      "SELECT CAST(%1 AS INTEGER) AS NN, CAST(%2 AS DOUBLE PRECISION) AS KOL, CAST('%3' AS VARCHAR(120)) AS NAME, "
      "CAST(5 AS DOUBLE PRECISION) AS CEN FROM RDB$DATABASE");
  const QString swapped = QStringLiteral(
      "SELECT CAST('%3' AS VARCHAR(120)) AS NAME, CAST(%2 AS DOUBLE PRECISION) AS KOL, CAST(%1 AS INTEGER) AS NN "
      "FROM RDB$DATABASE");
  const struct {
    QString sql;
    int nn;
    double kol;
    const char* name;
    double cen;  // 0 where the statement has no price
  } cases[] = {
      {one.arg(7).arg(2.5).arg(QStringLiteral("First")), 7, 2.5, "First", 5},
      {one.arg(8).arg(3.5).arg(QStringLiteral("Second")), 8, 3.5, "Second", 5},  // same shape, new values
      {swapped.arg(9).arg(4.5).arg(QStringLiteral("Third")), 9, 4.5, "Third", 0},
      {one.arg(10).arg(1).arg(QStringLiteral("Again")), 10, 1, "Again", 5},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.sql.toStdString());
    q.setSql(k.sql);
    q.open();
    ASSERT_FALSE(q.eof());
    Prihod_2 l;
    plan.read(l, q);
    EXPECT_EQ(l.nn(), k.nn);
    EXPECT_DOUBLE_EQ(l.kol(), k.kol);
    EXPECT_EQ(l.name(), QString::fromUtf8(k.name));
    EXPECT_DOUBLE_EQ(l.cen(), k.cen);
    q.close(false);
  }
}

TEST_F(ColumnPlan, ARequiredColumnMissingRaisesByItsName) {
  fb::Connection c;
  c.open(db.params);
  fb::Transaction t(c, fb::TransOptions::read());
  fb::Query q(c, &t);
  q.setSql(QStringLiteral("SELECT CAST(1 AS INTEGER) AS PZ_K_P FROM RDB$DATABASE"));
  q.open();
  try {
    (void)TDataMod::FieldsToZagPrh(q);
    FAIL() << "no error";
  } catch (const fb::Error& e) {
    EXPECT_NE(QString::fromUtf8(e.what()).indexOf(QStringLiteral("\"PZ_DAT\" not found")), -1) << e.what();
  }
}

// A walk's line read from its few columns is the whole reader's line in
// those fields, text cut and kept as that one reads it, and a fresh line in
// every other; the statement lacking a column of the set raises, and a set
// naming no line column cannot be made.
TEST_F(ColumnPlan, ALineOfAFewColumnsReadsThemAsTheWholeLineDoes) {
  Prihod_2 stored;
  stored.setNn(501), stored.setKol(2.5), stored.setCz(20), stored.setCen(30), stored.setCzg(35);
  stored.setName(QStringLiteral("  Чай зелёный ") + QString(110, QLatin1Char('x')));  // its whole width
  stored.setPrim(QStringLiteral("примечание"));
  Prihod_1 z;
  z.setN(1), z.setKurs(1), z.setD(10), z.setM(3), z.setG(24);
  ASSERT_GT(dm->SaveNewPrh(z, {stored}), 0) << dm->lastError().toStdString();
  // A name wider than the field, as another program may have stored it.
  exec(QStringLiteral("UPDATE PT SET NAME = NAME || 'yyyyy'"));
  fb::Connection c;
  c.open(db.params);
  fb::Transaction t(c, fb::TransOptions::read());
  fb::Query q(c, &t);
  q.setSql(QStringLiteral("SELECT * FROM PT"));
  q.open();
  ASSERT_FALSE(q.eof());
  const Prihod_2 whole = TDataMod::FieldsToRecTl(q);
  q.close(false);
  ASSERT_EQ(whole.name().size(), 120);
  ASSERT_DOUBLE_EQ(whole.cz(), 20);

  const TlColumnSet cols = {"NAME", "KOL", "NN"};
  EXPECT_EQ(cols.selectList(QStringLiteral("t")), QStringLiteral("t.ID, t.NAME, t.KOL, t.NN"));
  q.setSql(QStringLiteral("SELECT %1 FROM PT t").arg(cols.selectList(QStringLiteral("t"))));
  q.open();
  ASSERT_FALSE(q.eof());
  EXPECT_EQ(q.fieldCount(), 4);
  const Prihod_2 few = TDataMod::FieldsToRecTl(q, cols);
  q.close(false);
  Prihod_2 want;
  want.setNn(whole.nn()), want.setKol(whole.kol()), want.setName(whole.name());
  EXPECT_TRUE(few == want) << few.name().toStdString() << " / " << few.cz();

  q.setSql(QStringLiteral("SELECT ID, NN, KOL FROM PT"));
  q.open();
  try {
    (void)TDataMod::FieldsToRecTl(q, cols);
    FAIL() << "no error";
  } catch (const fb::Error& e) {
    EXPECT_NE(QString::fromUtf8(e.what()).indexOf(QStringLiteral("\"NAME\" not found")), -1) << e.what();
  }
  q.close(false);
  EXPECT_THROW(TlColumnSet({"NN", "PZ_N"}), std::logic_error);
}

}  // namespace
