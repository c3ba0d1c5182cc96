// The program's journals in SQL mode read the log tables through the data
// module the program runs on.
#include <gtest/gtest.h>

#include "base/Globals.h"
#include "db/DataModCore.h"
#include "support/SqlFixture.h"
#include "shell/MagLog.h"

using namespace lmw;
using namespace lmw::shell;

namespace {

class JournalsSql : public test::SqlFixture {
 protected:
  void TearDown() override { DataModCore().DisConnectDB(); }
};

TLog logRow(TDateTime when, int oper, const QString& caption) {
  TLog r;
  r.SetDT(when);
  r.SetOperCode(oper);
  r.SetPrim(caption);
  return r;
}

}  // namespace

TEST_F(JournalsSql, WindowOpeningsComeFromTheLogTableWithTheirFilters) {
  const TDateTime day = 46000;  // a day of the period
  dm->InsertFLog(logRow(day + 0.25, 3, QStringLiteral("Приходные накладные")));
  dm->InsertFLog(logRow(day + 0.5, 4, QStringLiteral("Приходные накладные")));
  dm->InsertFLog(logRow(day + 1, 3, QStringLiteral("Приходные накладные")));  // the end is not in the period
  dm->DisConnectDB();

  const JournalRows<TLog> all = ReadMagLog(0, QString(), day, day + 1);
  ASSERT_TRUE(all.available);
  ASSERT_EQ(all.rows.size(), 2u);
  const JournalRows<TLog> third = ReadMagLog(3, QStringLiteral("Приходные накладные"), day, day + 1);
  ASSERT_EQ(third.rows.size(), 1u);
  EXPECT_EQ(third.rows[0].OperCode(), 3);
  EXPECT_EQ(third.rows[0].Prim().trimmed(), QStringLiteral("Приходные накладные"));
  EXPECT_TRUE(ReadMagLog(0, QStringLiteral("Касса"), day, day + 1).rows.empty());
}
