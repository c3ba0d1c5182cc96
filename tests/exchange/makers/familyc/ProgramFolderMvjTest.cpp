// The income and expense report of the firm Мирвалы on a data folder the
// program made itself (goods from 1001, the first card in stock, documents
// of yesterday and today, a second account, the buyer's payment into the
// till) moved into a new database with its money journal, against figures
// worked by hand.
#include <gtest/gtest.h>

#include "base/Dates.h"
#include "exchange/ProgramFolderEnv.h"
#include "exchange/ProgramFolderMoney.h"
#include "exchange/makers/familyc/MvjReport.h"

namespace lmw::test {
namespace {

class ProgramFolderMvj : public ProgramFolderExchange {};

// The report's fixed counterparties (the groups 81897, 81912, 81959, 81918
// and the cards 82015, 82061, 82709 of that firm's chart) are codes a new
// folder's directory cannot hold: groups are numbered 101 to 999 and
// clients from 1001 on. The folder's one money operation, the buyer's 200
// into the till, belongs to none of them: by hand every sum is 0 and the
// control sum too, with every heading of the table.
TEST_F(ProgramFolderMvj, TheFoldersMoneyIsInNoneOfTheFixedGroups) {
  ASSERT_EQ(toDatabase().size(), 3);
  MoveMoneyAsTheWindowDoes();
  KlientDir().Init();
  const maker::MvjReport r = maker::BuildMvjReport(EncodeDateSafe(1, 3, 24), EncodeDateSafe(16, 3, 24));
  QStringList heads, amounts;
  for (const maker::MvjLine& l : r.lines) {
    if (l.text.isEmpty()) continue;
    if (l.amount.isEmpty())
      heads << l.text;
    else
      amounts << l.amount.trimmed() + QLatin1Char('|') + QString::number(l.kod);
  }
  EXPECT_EQ(heads, (QStringList{QStringLiteral("Период 01.03.24 - 16.03.24"), QStringLiteral("Доходы [81897]"),
                                QStringLiteral("Расходы [81912]"),
                                QStringLiteral("Остатки товаров и денег [81959] на 16.03.24"),
                                QStringLiteral("Долги поставщикам [81918] на 16.03.24")}));
  // Incomes, expenses, their difference, goods and money with their change,
  // the suppliers with theirs, the outside investments twice, the two
  // capitals three times each, the control sum.
  QStringList want;
  for (int kod : {0, 0, 0, 0, 0, 0, 0, 82015, 82015, 82061, 82061, 82061, 82709, 82709, 82709, 0})
    want << QStringLiteral("0|") + QString::number(kod);
  EXPECT_EQ(amounts, want);
  EXPECT_DOUBLE_EQ(r.ControlSum(), 0);
  EXPECT_TRUE(r.ListPlus.empty() && r.ListMinus.empty() && r.ListOst.empty() && r.ListDolg.empty());
}

}  // namespace
}  // namespace lmw::test
