// "Отчет по реализаторам" on a data folder the program made itself: the
// invoices of the period paid in time, with the agent's reward of the
// markup, against the reference (fixture/debts.py realiz and realiz_print
// over the folder read back) and figures worked by hand.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "base/text/CodePage.h"
#include "reports/ProgramFolder.h"
#include "reports/settlements/SettlementRows.h"
#include "reports/settlements/debts/Realiz.h"
#include "reports/stock/TurnoverTestUtil.h"

namespace lmw::test {
namespace {

using ProgramFolderAgents = ProgramFolder;

// Today the one-time buyer pays the whole 500 of yesterday's invoice 1 and
// 300 of today's 700 (invoice 2).
TEST_F(ProgramFolderAgents, TheInvoicesPaidInTimeCountTheFirstCardsSale) {
  ASSERT_NO_FATAL_FAILURE(payToday(500, 1));
  ASSERT_NO_FATAL_FAILURE(payToday(300, 2));
  const QString desc = description();
  TParamRec& p = march();
  p.k = -1;
  reports::TRealizDay c;
  c.CBoxNacProc = true;
  c.EdProc = QStringLiteral("10");
  ASSERT_TRUE(c.Work());
  QJsonObject cond{{"begin", QJsonArray{1, 3, 24}},
                   {"end", QJsonArray{16, 3, 24}},
                   {"today", 45366},
                   {"kl", -1},
                   {"day", true},
                   {"min", "0"},
                   {"max", "10"},
                   {"proc", "99"},
                   {"r31", true}};
  const QJsonArray want = reference("debts.py", {QStringLiteral("realiz"), desc}, cond).array();
  EXPECT_EQ(compactJson(realizRows(c)), compactJson(want));
  // By hand: the first invoice, sold yesterday (45365) and paid whole
  // today (45366), a markup of 500 (the cards cost nothing); the second is
  // not paid whole.
  EXPECT_EQ(compactJson(want), compactJson(QJsonArray{QJsonArray{1, 1001, 45365, 45365, 45366, 500, 500, 500}}));
  // The printed rows and total: the reward 10 % of the markup paid, 50.
  cond["reward"] = 10;
  const QStringList lines =
      reference("debts.py", {QStringLiteral("realiz_print"), desc}, cond).toVariant().toStringList();
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[1].endsWith(QStringLiteral("500.00       50.00"))) << lines[1].toStdString();
  const QStringList printed =
      cp::fromCp1251(readFile(globals().DirTemp + QLatin1Char('/') + c.PrintFN)).split(QStringLiteral("\r\n"));
  for (const QString& l : lines) EXPECT_TRUE(printed.contains(l)) << l.toStdString() << "\n" << printed.join('\n').toStdString();
}

}  // namespace
}  // namespace lmw::test
