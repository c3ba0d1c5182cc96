// The sales dynamics with the period's expenses and incomes on a data
// folder the program made itself, in both modes, against figures worked by
// hand from the folder's documents.
#include <gtest/gtest.h>

#include "common/CodeSets.h"
#include "reports/ProgramFolderClients.h"
#include "reports/sales/SalesTestSupport.h"
#include "reports/sales/dynamics/DinamSale.h"
#include "reports/sales/dynamics/DinamSaleDopA.h"

namespace lmw::test {
namespace {

using ProgramFolderDynamics = ProgramFolderClients;

// The days from the 13th to the 15th: nothing sold on the 13th, 500 and 700
// of no purchase price on the 14th and the 15th; an expense of 120 and an
// income of 30 spread over the days, or over the days with sales.
TEST_F(ProgramFolderDynamics, TheExpensesAndIncomesSpreadOverTheFirstCardsSales) {
  for (bool sql : {false, true})
    for (bool skip : {false, true}) {
      SCOPED_TRACE(testing::Message() << (sql ? "SQL" : "files") << (skip ? ", empty days skipped" : ""));
      if (sql && !dm) {
        ASSERT_NO_FATAL_FAILURE(toWholeDatabase());
      }
      TParamRec& p = reports::ParamRec();
      p.db = 13, p.mb = 3, p.gb = 24;
      p.de = 16, p.me = 3, p.ge = 24;
      reports::SetRepAccount(p, 0, Set100{});
      reports::TDinamSale s;
      s.C.CBoxInt = 0;
      s.Work();
      reports::RepGrid g = s.StGrid;
      const int rows = reports::AddDopAColumns(g);
      ASSERT_EQ(rows, 3);
      reports::DopAmounts a;
      a.text = {QStringLiteral("120"), QString(), QStringLiteral("30"), QString(), QString()};
      a.on = {true, false, true, false, false};
      a.skipEmpty = skip;
      const std::array<double, 12> it = reports::CalcDopA(g, rows, a);
      QStringList got;
      for (int r = 1; r <= rows + 1; ++r)
        got << QStringLiteral("%1 %2 %3 %4").arg(g.cell(4, r).trimmed(), g.cell(6, r).trimmed(), g.cell(8, r).trimmed(),
                                                 g.cell(11, r).trimmed());
      // By hand: 40 and 10 a day over three days, 60 and 15 over the two
      // with sales; the totals 1200 - 120 + 30.
      EXPECT_EQ(got.join(','), skip ? QStringLiteral("0.00   ,500.00 60.00 15.00 455.00,700.00 60.00 15.00 655.00,"
                                                     "1200.00 120.00 30.00 1110.00")
                                    : QStringLiteral("0.00 40.00 10.00 -30.00,500.00 40.00 10.00 470.00,"
                                                     "700.00 40.00 10.00 670.00,1200.00 120.00 30.00 1110.00"));
      EXPECT_EQ(it[4], 1200);
      EXPECT_EQ(it[11], 1200 - 120 + 30);
    }
}

}  // namespace
}  // namespace lmw::test
