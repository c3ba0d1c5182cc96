// The processing journal on the database: the posted invoices of the
// period with their stored sums and pickers, each stage field stored as its
// own column of NZ keyed by the invoice number, a write the database
// refuses told and the row read back, and two workstations storing two
// fields of one invoice.
#include "db/dm/SalesForce.h"
#include "logistics/LogisticsStorage.h"
#include "logistics/NStep.h"
#include "platform/fb/Query.h"
#include "StepTestUtil.h"
#include "store/NamedLists.h"
#include "support/DocSqlFixture.h"

namespace lmw::test {
namespace {

class NStepSql : public DocSqlFixture {
 protected:
  void SetUp() override {
    DocSqlFixture::SetUp();
    auto& names = namedLists().CarNames;
    for (auto& e : names) e = TGrupName();
    names[0].setNom(1);
    names[0].setName(QStringLiteral("Иванов"));
  }
  void TearDown() override {
    for (auto& e : namedLists().CarNames) e = TGrupName();
    DocSqlFixture::TearDown();
  }
  void inv(int32_t n, int day, bool posted, double czg, uint8_t car = 0) {
    Naklad_1 z;
    z.setN(n);
    z.setD(uint8_t(day));
    z.setM(3);
    z.setG(24);
    z.setF1(posted);
    z.setF2(true);
    z.setKod(1001);
    z.setPl(QStringLiteral("Разовый"));
    z.setS_time(at(day, 8));
    z.setCar_code(car);
    z.setPrim(QStringLiteral("своё"));
    ASSERT_GT(dm->InsertNkl(z, 0, 0, 0, czg, true), 0) << dm->lastError().toStdString();
  }
  void ddl(const char* sql) { execSql(db.params, QString::fromUtf8(sql)); }
  QString col(const char* column, int32_t n) {
    return scalar(QStringLiteral("SELECT %1 FROM NZ WHERE NZ_N = %2").arg(QLatin1String(column)).arg(n));
  }
  TNStep loaded() {
    TNStep j;
    j.datb = at(15, 0);
    j.date = at(16, 0);
    j.Load(at(15, 10));
    return j;
  }
};

TEST_F(NStepSql, ListsPostedInvoicesWithTheirStoredSumsAndPickers) {
  inv(5, 15, true, 123.5, 1);
  inv(6, 15, false, 10);
  inv(7, 16, true, 10);  // the end day is not included
  ASSERT_TRUE(DataModSalesForce().InsertNabor(5, 1, 1, 1));
  makeListRows(6);
  ddl("UPDATE LIST SET LIST_NAME = 'Иванов' WHERE LIST_TYPE_ID = 6 AND LIST_KOD = 1");
  TNStep j = loaded();
  ASSERT_EQ(j.Rows.size(), 1u);
  EXPECT_TRUE(j.SqlMode);
  EXPECT_EQ(j.Rows[0].Rec.n(), 5);
  EXPECT_DOUBLE_EQ(j.Rows[0].Sum, 123.5);
  EXPECT_GT(j.Rows[0].Pos, 0);  // the row's id
  EXPECT_EQ(j.CellText(6, 0), QStringLiteral("Иванов"));
  EXPECT_EQ(j.CellText(10, 0), j.Rows[0].StNab);
  EXPECT_TRUE(j.Rows[0].StNab.contains(QStringLiteral("Иванов"))) << j.Rows[0].StNab.toStdString();
}

TEST_F(NStepSql, EachFieldIsItsOwnColumnAndNothingElseIsWritten) {
  inv(5, 15, true, 10, 1);
  TNStep j = loaded();
  ASSERT_EQ(j.Rows.size(), 1u);
  Naklad_1& z = j.Rows[0].Rec;
  z.setPrim(QStringLiteral("чужое"));
  z.setICar1(1);
  z.setCar_code(0);
  z.setCar_nom(9);
  EXPECT_TRUE(j.SaveRec(0, QStringLiteral("car_code"), QStringLiteral("ICar1")));
  EXPECT_EQ(col("NZ_CAR_CODE", 5), QStringLiteral("0"));
  EXPECT_EQ(col("NZ_ICAR1", 5), QStringLiteral("1"));
  EXPECT_EQ(col("NZ_PRIM", 5), QStringLiteral("своё"));
  EXPECT_EQ(col("NZ_CAR_NOM", 5), QStringLiteral("0"));
  z.setPrim3(QStringLiteral("12^150.50#13^0#"));
  z.setPpc_time2(at(15, 9));
  EXPECT_TRUE(j.SaveRec(0, QStringLiteral("prim3"), QStringLiteral("ppc_time2")));
  EXPECT_EQ(col("NZ_PRIM3", 5), QStringLiteral("12^150.50#13^0#"));
  EXPECT_TRUE(col("NZ_PPC_TIME2", 5).startsWith(QStringLiteral("15.03.2024 09:00"))) << col("NZ_PPC_TIME2", 5).toStdString();
  EXPECT_TRUE(j.SetRouteAll(true) == 0);
  EXPECT_EQ(col("NZ_N_DAY", 5), QStringLiteral("1"));
  EXPECT_EQ(col("NZ_STATUSR", 5), QStringLiteral("1"));
}

TEST_F(NStepSql, ARefusedWriteIsToldAndTheRowShowsWhatIsStored) {
  inv(5, 15, true, 10);
  ddl("CREATE EXCEPTION E_NO_CELL 'no cell 999'");
  ddl("CREATE TRIGGER NZ_NO_CELL FOR NZ BEFORE UPDATE AS BEGIN IF (NEW.NZ_CELLCODE = 999) THEN EXCEPTION E_NO_CELL; END");
  TNStep j = loaded();
  ASSERT_EQ(j.Rows.size(), 1u);
  j.InGrid(0, 17, QStringLiteral("12"));
  EXPECT_EQ(col("NZ_CELLCODE", 5), QStringLiteral("12"));
  EXPECT_TRUE(boxes.rec.journal.isEmpty());
  j.InGrid(0, 17, QStringLiteral("999"));
  EXPECT_EQ(col("NZ_CELLCODE", 5), QStringLiteral("12"));
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_TRUE(boxes.rec.journal[0].text.startsWith(QStringLiteral("Изменение накладной 5 не записано")));
  EXPECT_EQ(j.Rows[0].Rec.CellCode(), 12);
  EXPECT_EQ(j.CellText(17, 0), QStringLiteral("   12"));
}

// Two workstations with rows read before either wrote: one stores the
// handout, the other the forwarder, each on its own connection; both kept.
TEST_F(NStepSql, TwoWorkstationsStoreTwoFieldsOfOneInvoice) {
  inv(5, 15, true, 10);
  TNStep mine = loaded();
  ASSERT_EQ(mine.Rows.size(), 1u);
  {
    // The other workstation: its own connection to the same database.
    execSql(db.params, QStringLiteral("UPDATE NZ SET NZ_ST_2 = 1, NZ_TST_2 = '2024-03-15 09:00' WHERE NZ_N = 5"));
  }
  mine.StepCommand(0, 6, 1, at(15, 10));
  EXPECT_EQ(col("NZ_CAR_CODE", 5), QStringLiteral("1"));
  EXPECT_EQ(col("NZ_ST_2", 5), QStringLiteral("1"));
}

// The loading list's lines come a window of neighbouring invoices in a
// statement: as many statements for 3 invoices as for 30, each invoice's
// lines in the order they are stored.
TEST_F(NStepSql, TheInvoicesLinesComeOverRangesNotOneAnInvoice) {
  // Invoice n: n of goods 7000, then 1 of goods 9001.
  const auto add = [&](int from, int to) {
    for (int n = from; n < to; ++n) inv(n, 15, true, 10, 1);
    TNStep j = loaded();
    for (const TRecNCar& r : j.Rows)
      if (r.Rec.n() >= from && r.Rec.n() < to) {
        ddl(qPrintable(QStringLiteral("INSERT INTO NT (ID, NN, S, KOL, CZG) VALUES (%1, 7000, 1, %2, 1)").arg(r.Pos).arg(r.Rec.n())));
        ddl(qPrintable(QStringLiteral("INSERT INTO NT (ID, NN, S, KOL, CZG) VALUES (%1, 9001, 1, 1, 1)").arg(r.Pos)));
      }
  };
  const auto run = [&](long long& ran) {
    TNStep j = loaded();
    std::vector<const TRecNCar*> rows;
    QStringList want;
    for (const TRecNCar& r : j.Rows) {
      rows.push_back(&r);
      want << QStringLiteral("%1 7000 %1").arg(r.Rec.n()) << QStringLiteral("%1 9001 1").arg(r.Rec.n());
    }
    QStringList got;
    const long long before = fb::Query::statementsRun();
    logisticsStorage().forEachLine(rows, [&](const TRecNCar& r, const Prihod_2& t) {
      got << QStringLiteral("%1 %2 %3").arg(r.Rec.n()).arg(t.nn()).arg(t.kol());
    });
    ran = fb::Query::statementsRun() - before;
    EXPECT_EQ(got, want);
    return rows.size();
  };
  add(1, 4);
  long long three = 0, thirty = 0;
  EXPECT_EQ(run(three), 3u);
  add(4, 31);
  EXPECT_EQ(run(thirty), 30u);
  EXPECT_EQ(thirty, three);
}

}  // namespace
}  // namespace lmw::test
