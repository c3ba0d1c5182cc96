// The receipt journal in SQL mode: the period's saved receipts with their
// stored purchase totals, a deleted unposted receipt gone from the table,
// a posted one kept, and header fields updated by their own statements.
#include <gtest/gtest.h>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "common/StGCollect.h"
#include "db/DataModCore.h"
#include "store/FileTable.h"
#include "support/DocSqlFixture.h"
#include "docs/receipts/MagPrh.h"
#include "docs/receipts/Prh.h"
#include "model/docs/NkElem.h"
#include "platform/sys/Clock.h"

namespace lmw::test {

class MagPrhSql : public DocSqlFixture {
 protected:
  void receipt(int day, int month, double kol, double cz) { ASSERT_TRUE(saveReceipt(day, month, kol, cz)); }
  QString q(const QString& sql) {
    DataModCore().DisConnectDB();
    return scalar(sql);
  }
};

TEST_F(MagPrhSql, ListsThePeriodAndStoresDeletionsAndEdits) {
  receipt(1, 3, 2, 10);  // number 1
  receipt(1, 4, 1, 10);  // 2: on the end date
  receipt(10, 3, 3, 10); // 3, posted below
  exec(QStringLiteral("UPDATE PZ SET PZ_F1 = 1 WHERE PZ_N = 3"));
  DataModCore().DisConnectDB();
  TStGCollect rows;
  TMagPrh mag(rows);
  mag.datb = fromQDate(QDate(2024, 3, 1));
  mag.date = fromQDate(QDate(2024, 4, 1));
  mag.SetData();
  ASSERT_EQ(mag.Count(), 2);
  EXPECT_EQ(mag.Cell(0, 1).trimmed(), QStringLiteral("1"));
  EXPECT_EQ(mag.Cell(1, 1).trimmed(), QStringLiteral("3"));
  EXPECT_EQ(mag.Cell(0, 5).trimmed(), QStringLiteral("20.00"));
  EXPECT_EQ(mag.Cell(1, 7), QStringLiteral("Приход"));
  EXPECT_TRUE(mag.MenuDelClick(0));
  EXPECT_FALSE(mag.MenuDelClick(1));
  mag.InGrid(6, 1, QStringLiteral("5"));
  mag.InGrid(8, 1, QStringLiteral("сверено"));
  mag.InGrid(12, 1, QStringLiteral("20.03.24"));
  mag.SaveData();
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM PZ WHERE PZ_N = 1")), QStringLiteral("0"));
  EXPECT_EQ(q(QStringLiteral("SELECT PZ_PROV FROM PZ WHERE PZ_N = 3")), QStringLiteral("5"));
  EXPECT_EQ(q(QStringLiteral("SELECT PZ_PRIM FROM PZ WHERE PZ_N = 3")), QStringLiteral("сверено"));
  mag.SetData();
  ASSERT_EQ(mag.Count(), 1);
  EXPECT_EQ(mag.Cell(0, 12), QStringLiteral("20.03.24"));
}

}  // namespace lmw::test

namespace lmw::test {

TEST_F(MagPrhSql, RefreshShowsAReceiptSavedSinceTheLastLoad) {
  receipt(1, 3, 2, 10);
  TStGCollect rows;
  TMagPrh mag(rows);
  mag.datb = fromQDate(QDate(2024, 3, 1));
  mag.date = fromQDate(QDate(2024, 4, 1));
  mag.SetData();
  ASSERT_EQ(mag.Count(), 1);
  receipt(5, 3, 1, 10);  // through the same module, without reconnecting
  mag.SetData();
  EXPECT_EQ(mag.Count(), 2);
}

}  // namespace lmw::test
