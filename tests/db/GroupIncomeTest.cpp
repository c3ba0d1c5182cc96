// Income and expense of counterparties by group over the money operations.
#include <gtest/gtest.h>

#include "support/SqlFixture.h"

using namespace lmw;

namespace {

const TDateTime kGroupIncomeD = 45361;  // 10.03.2024

class GroupIncome : public test::SqlFixture {
 protected:
  int n = 0;
  void pay(int from, const char* fromName, int to, const char* toName, double sum, const char* dat) {
    exec(QString("INSERT INTO BALANS (BALANS_ID, BALANS_N, BALANS_KODI, BALANS_NAMEI, BALANS_KODP, BALANS_NAMEP, "
                 "BALANS_SUM, BALANS_DAT) VALUES (%1, %1, %2, '%3', %4, '%5', %6, '%7')")
             .arg(++n).arg(from).arg(fromName).arg(to).arg(toName).arg(sum).arg(dat));
  }
  void SetUp() override {
    test::SqlFixture::SetUp();
    exec("INSERT INTO KLIENT (KLIENT_KOD, KLIENT_TYPE_ID, KLIENT_GRKOD, KLIENT_NAME) VALUES (7, 2, 30, 'Альфа')");
    exec("INSERT INTO KLIENT (KLIENT_KOD, KLIENT_TYPE_ID, KLIENT_GRKOD, KLIENT_NAME) VALUES (8, 2, 30, 'Бета')");
    exec("INSERT INTO KLIENT (KLIENT_KOD, KLIENT_TYPE_ID, KLIENT_GRKOD, KLIENT_NAME) VALUES (9, 2, 40, 'Вне')");
    exec("INSERT INTO KLIENT (KLIENT_KOD, KLIENT_TYPE_ID, KLIENT_NAME) VALUES (1, 1, 'Касса')");
    pay(7, "Альфа", 1, "Касса", 100, "2024-03-10");  // on the first day: counted
    pay(1, "Касса", 7, "Альфа", 30, "2024-03-12");
    pay(8, "Бета", 1, "Касса", 50, "2024-03-11");
    pay(7, "Альфа", 9, "Вне", 5, "2024-03-11");        // the payee is outside the group
    pay(8, "Бета", 1, "Касса", 70, "2024-03-15");      // on the end day: not counted
    pay(7, "ООО Альфа", 1, "Касса", 20, "2024-03-01");  // another stored name, before the period
  }
  QStringList rows(fb::Query* q) {
    QStringList out;
    if (!q) return {"<null>"};
    for (q->open(); !q->eof(); q->next()) out << QString("%1 %2 %3").arg(q->asInt("KOD")).arg(q->asText("NAME")).arg(q->asDouble("ITSUM"));
    q->close();
    return out;
  }
};

TEST_F(GroupIncome, PeriodRowsAndTheirSumPerGroup) {
  QStringList itog = rows(dm->SelectItogGrMVJ(kGroupIncomeD, kGroupIncomeD + 5, 30));
  ASSERT_EQ(itog.size(), 3);
  EXPECT_EQ(itog[2], "8 Бета 50");  // by name; the two rows of one name in either order
  itog.sort();
  EXPECT_EQ(itog, (QStringList{"7 Альфа -30", "7 Альфа 105", "8 Бета 50"}));
  EXPECT_DOUBLE_EQ(dm->SelectItogOborotGrMVJ(kGroupIncomeD, kGroupIncomeD + 5, 30), 125);
  EXPECT_DOUBLE_EQ(dm->SelectItogOborotGrMVJ(kGroupIncomeD, kGroupIncomeD + 5, 55), 0);  // a group without operations
}

TEST_F(GroupIncome, BalancesBeforeADate) {
  EXPECT_EQ(rows(dm->SelectOstGrMVJ(kGroupIncomeD + 5, 30)), (QStringList{"7 Альфа 75", "8 Бета 50", "7 ООО Альфа 20"}));
  // The counterparty's whole balance, over both stored names.
  EXPECT_DOUBLE_EQ(dm->SelectOstMVJ(kGroupIncomeD + 5, 7), 95);
  EXPECT_DOUBLE_EQ(dm->SelectOstMVJ(kGroupIncomeD + 6, 8), 120);
  EXPECT_DOUBLE_EQ(dm->SelectOstMVJ(kGroupIncomeD + 6, 9), -5);
  EXPECT_DOUBLE_EQ(dm->SelectOstMVJ(kGroupIncomeD + 6, 99), 0);
}

}  // namespace
