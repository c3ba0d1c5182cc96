// The stock list read from the database: the same catalogue gives the same
// rows as the store's files, with containers and reserves 0.
#include <gtest/gtest.h>

#include "PriceFixture.h"
#include "base/Dates.h"
#include "support/SqlFixture.h"
#include "goods/ui/stock/FormPrice.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace lmw;
using namespace lmw::goods;
using test::GoodsRow;

namespace {

class PriceSql : public test::SqlFixture {
 protected:
  void TearDown() override { DataMod().DisConnectDB(); }
};

std::vector<GoodsRow> sqlGoods() {
  return {{1001, "Яблоко", 1, 10, {{0, 5, 2, 0, 0, 1}, {3, 2}}, 2001},
          {1002, "Груша", 2, 20, {{0, 3}, {4, 4}}, 2002},
          {999, "Служебный", 1, 1, {{0, 9}}},
          {1003, "Ящик", 3, 30, {{0, 0, 2}}, 2001},
          {1004, "Слива", 1, 40, {{3, 6}}, 2003}};
}

struct Row {
  double model, kol, rKol;
  int box1;
  bool operator==(const Row& o) const = default;
};

std::vector<Row> rowsOf(const std::vector<TListPrice>& l) {
  std::vector<Row> out;
  for (const auto& r : l) out.push_back({r.model(), r.kol(), r.r_kol(), r.box1()});
  std::sort(out.begin(), out.end(), [](const Row& a, const Row& b) { return a.model < b.model; });
  return out;
}

}  // namespace

TEST_F(PriceSql, DatabaseGivesTheRowsOfTheStoreWithoutContainersAndReserves) {
  test::PriceFolder folder;
  globals().FlagSQL = true;
  globals().SQLServerName.clear();
  globals().SQLDBName = db.params.path;
  test::writeCatalogue(sqlGoods());
  for (const GoodsRow& g : sqlGoods()) {
    Baz b = test::cardOf(g);
    const int32_t id = DataMod().InsertBaza(b, true);
    ASSERT_GT(id, 0);
    for (const auto& s : g.stock) {
      Kcc k;
      k.setKol(s.kol);
      k.setR_kol(s.rKol);
      k.setBox1(s.box1);
      DataMod().UpdateOrInsertKcc(id, s.sh, k, true);
    }
  }
  struct Case {
    const char* what;
    int sh;
    std::vector<int> set;
    int nul;
    std::vector<Row> sql, file;
  };
  const std::vector<Case> cases = {
      {"account 0", 0, {}, 0, {{1001, 5, 0, 0}, {1002, 3, 0, 0}}, {{1001, 5, 1, 2}, {1002, 3, 0, 0}, {1003, 0, 0, 2}}},
      {"all accounts", -1, {}, 0, {{1001, 7, 0, 0}, {1002, 7, 0, 0}, {1004, 6, 0, 0}},
       {{1001, 7, 1, 2}, {1002, 7, 0, 0}, {1003, 0, 0, 2}, {1004, 6, 0, 0}}},
      {"marked accounts", 0, {3, 4}, 0, {{1001, 2, 0, 0}, {1002, 4, 0, 0}, {1004, 6, 0, 0}},
       {{1001, 2, 0, 0}, {1002, 4, 0, 0}, {1004, 6, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TPriceBuild p;
    p.zm.sh = c.sh;
    for (int a : c.set) kccSetAdd(p.zm.h_set, a);
    p.zm.NulKol = static_cast<uint8_t>(c.nul);
    globals().RepSQLMode = true;
    ASSERT_TRUE(p.BuildList());
    EXPECT_EQ(rowsOf(p.ReadList()), c.sql);
    // The mode menu turned the switch off: the store's files are read.
    globals().RepSQLMode = false;
    ASSERT_TRUE(p.BuildList());
    EXPECT_EQ(rowsOf(p.ReadList()), c.file);
  }
  // The goods picked in the group tree (read only from the database).
  TPriceBuild p;
  p.zm.sh = -1;
  p.StSelModel = ";1004;1002;";
  globals().RepSQLMode = true;
  ASSERT_TRUE(p.BuildList());
  EXPECT_EQ(rowsOf(p.ReadList()), (std::vector<Row>{{1002, 7, 0, 0}, {1004, 6, 0, 0}}));
}

// Receipt dates from the database: posted receipts, the archive without the
// posting test; receipt organisations by name prefix.
TEST_F(PriceSql, LastReceiptDatesAndReceiptOrganisations) {
  test::PriceFolder folder;
  globals().FlagSQL = true;
  globals().SQLServerName.clear();
  globals().SQLDBName = db.params.path;
  exec("INSERT INTO PZ (PZ_ID, PZ_N, PZ_DAT, PZ_F1, PZ_F2, PZ_ORG_CODE) VALUES (1, 1, '2026-02-10', 1, 1, 0)");
  exec("INSERT INTO PZ (PZ_ID, PZ_N, PZ_DAT, PZ_F1, PZ_F2) VALUES (2, 2, '2026-03-05', 0, 1)");
  exec("INSERT INTO PT (ID, NN, NAME) VALUES (1, 1001, 'Яблоко')");
  exec("INSERT INTO PT (ID, NN, NAME) VALUES (1, 1002, 'Груша')");
  exec("INSERT INTO PT (ID, NN, NAME) VALUES (2, 1003, 'Слива')");
  exec("INSERT INTO PZ_ARH (PZ_ID, PZ_N, PZ_DAT, PZ_F1) VALUES (10, 10, '2026-02-20', 0)");
  exec("INSERT INTO PT_ARH (ID, NN, NAME) VALUES (10, 1003, 'Слива')");
  exec("INSERT INTO KLIENT (KLIENT_ID, KLIENT_TYPE_ID, KLIENT_KOD, KLIENT_ORGCODE) VALUES (1, 4, 101, 101)");
  TPriceBuild p;
  p.conds.CBoxLastPr = true;
  p.zm.sh = -1;
  std::vector<TListPrice> rows;
  for (double c : {1001.0, 1002.0, 1003.0, 1004.0}) {
    TListPrice r;
    r.setModel(c);
    r.setDatLastPr(EmptyDate);
    r.setName(c == 1001 ? "Яблоко___" : c == 1002 ? "Груш" : c == 1003 ? "Слива" : "Персик");
    rows.push_back(r);
  }
  p.LoadLastPrhDatesSQL(rows);
  EXPECT_EQ(rows[0].DatLastPr(), fromQDate(QDate(2026, 2, 10)));
  EXPECT_EQ(rows[1].DatLastPr(), fromQDate(QDate(2026, 2, 10)));
  EXPECT_EQ(rows[2].DatLastPr(), fromQDate(QDate(2026, 2, 20)));  // not posted, but archived
  EXPECT_EQ(rows[3].DatLastPr(), EmptyDate);
  p.LoadOrgPrh(rows);
  EXPECT_EQ(p.GetOrgPrh("Яблоко____"), ";");  // one organisation; its name comes from the directory
  EXPECT_TRUE(p.ListOrgPrh.contains("Яблоко"));
  EXPECT_EQ(p.GetOrgPrh("Груш"), ";");  // the name is matched as a prefix
  EXPECT_EQ(p.GetOrgPrh("Слива"), "");
  EXPECT_EQ(p.GetOrgPrh("Персик"), "");
}

// In SQL mode the window keeps its settings and size in OPTIONS.
// The latest receipt into the list and the latest transfer into the list's
// account over 3 and over 10 of each: the last receipt is not posted and the
// last transfer comes from an account of the same name, so both are passed
// over. The documents are read in the same few statements whatever their
// number.
TEST_F(PriceSql, LastReceiptDatesReadEveryDocumentInFiveStatements) {
  test::PriceFolder folder;
  globals().FlagSQL = true;
  globals().SQLServerName.clear();
  globals().SQLDBName = db.params.path;
  for (int n : {3, 10}) {
    SCOPED_TRACE(n);
    exec("DELETE FROM PZ");
    exec("DELETE FROM VZ");
    for (int i = 1; i <= n; ++i) {
      exec(QString("INSERT INTO PZ (PZ_ID, PZ_N, PZ_DAT, PZ_F1, PZ_F2) VALUES (%1, %1, '2026-01-%2', %3, 1)")
               .arg(i)
               .arg(i + 1)
               .arg(i == n ? 0 : 1));
      exec(QString("INSERT INTO PT (ID, NN, NAME) VALUES (%1, %2, 'Другой')").arg(i).arg(2000 + i));
      exec(QString("INSERT INTO PT (ID, NN, NAME) VALUES (%1, 1001, 'Яблоко')").arg(i));
      exec(QString("INSERT INTO VZ (VZ_ID, VZ_N, VZ_DAT, VZ_F1, VZ_F2, VZ_HI, VZ_HP) "
                   "VALUES (%1, %1, '2026-02-%2', 1, 1, %3, 1)")
               .arg(i)
               .arg(i + 1)
               .arg(i == n ? 3 : 2));
      exec(QString("INSERT INTO VT (ID, NN, NAME) VALUES (%1, 1002, 'Груша')").arg(i));
    }
    // Into another account: not the list's.
    exec("INSERT INTO VZ (VZ_ID, VZ_N, VZ_DAT, VZ_F1, VZ_F2, VZ_HI, VZ_HP) VALUES (99, 99, '2026-03-01', 1, 1, 1, 2)");
    exec("INSERT INTO VT (ID, NN, NAME) VALUES (99, 1001, 'Яблоко')");
    TPriceBuild p;
    p.conds.CBoxLastPr = true;
    p.zm.sh = 1;
    p.ShName[1] = p.ShName[3] = "Магазин";
    p.ShName[2] = "Склад";
    std::vector<TListPrice> rows;
    for (double c : {1001.0, 1002.0, 1003.0}) {
      TListPrice r;
      r.setModel(c);
      r.setDatLastPr(EmptyDate);
      rows.push_back(r);
    }
    const long long before = fb::Query::statementsRun();
    p.LoadLastPrhDatesSQL(rows);
    EXPECT_EQ(fb::Query::statementsRun() - before, 5) << "each kind's heads and lines, the receipts' archive";
    EXPECT_EQ(rows[0].DatLastPr(), fromQDate(QDate(2026, 1, n)));
    EXPECT_EQ(rows[1].DatLastPr(), fromQDate(QDate(2026, 2, n)));
    EXPECT_EQ(rows[2].DatLastPr(), EmptyDate);
  }
}

TEST_F(PriceSql, WindowSettingsInTheOptionsTable) {
  test::PriceFolder folder;
  globals().FlagSQL = true;
  globals().FlagVideoS = false;
  globals().CurOperCode = 4;
  globals().SQLServerName.clear();
  globals().SQLDBName = db.params.path;
  {
    TFormPrice w;
    w.box("CheckBoxCode")->setChecked(true);
    w.edit("EdSek")->setText("2");
    w.FormClose();
  }
  DataMod().DisConnectDB();
  EXPECT_EQ(scalar("SELECT VAL_BOOL FROM OPTIONS WHERE SEC = 'FormPrice_4' AND ID = 'CheckBoxCode'"), "1");
  EXPECT_EQ(scalar("SELECT VAL_ST FROM OPTIONS WHERE SEC = 'FormPrice_4' AND ID = 'EdSek'"), "2");
  EXPECT_NE(scalar("SELECT VAL_INT FROM OPTIONS WHERE SEC = 'FormPrice_4' AND ID = 'W'"), "<none>");
  TFormPrice again;
  EXPECT_TRUE(again.box("CheckBoxCode")->isChecked());
  EXPECT_EQ(again.edit("EdSek")->text(), "2");
}
