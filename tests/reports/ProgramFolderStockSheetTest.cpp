// "Ведомость остатков товаров" on a data folder the program made itself,
// with a second batch of the tea received today at a purchase price: the
// closing stock of each batch at its purchase price, per account, in both
// storage modes, against figures worked by hand.
#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <map>
#include <vector>

#include "common/CodeSets.h"
#include "reports/ProgramFolder.h"
#include "reports/framework/RepConditions.h"
#include "reports/turnover/ObVedomDC.h"

namespace lmw::test {
namespace {

using ProgramFolderStockSheet = ProgramFolder;

TEST_F(ProgramFolderStockSheet, EveryBatchOfTheFirstCardHasItsRow) {
  ASSERT_NO_FATAL_FAILURE(receive({{1001, {QStringLiteral("10"), QStringLiteral("60")}}}));
  // By hand: the main warehouse keeps of the tea's first batch (no
  // purchase price) 20 - 5 - 3 sold - 4 moved = 8, of today's batch at 60
  // all 10 (600), of the coffee 20 - 2 = 18; the shop the 4 teas moved.
  // Per name its batches' quantity, purchase price and sum, by price.
  using Rows = std::map<QString, std::vector<QStringList>>;
  const std::map<int, Rows> want{
      {0,
       {{QStringLiteral("Кофе"), {{QStringLiteral("18"), QStringLiteral("0.00"), QStringLiteral("0.00")}}},
        {QStringLiteral("Чай"),
         {{QStringLiteral("8"), QStringLiteral("0.00"), QStringLiteral("0.00")},
          {QStringLiteral("10"), QStringLiteral("60.00"), QStringLiteral("600.00")}}}}},
      {1, {{QStringLiteral("Чай"), {{QStringLiteral("4"), QStringLiteral("0.00"), QStringLiteral("0.00")}}}}}};
  for (bool sql : {false, true}) {
    SCOPED_TRACE(sql ? "SQL" : "files");
    if (sql) {
      ASSERT_NO_FATAL_FAILURE(toDatabase());
    }
    for (const auto& [h, rows] : want) {
      SCOPED_TRACE(h);
      reports::SetRepAccount(march(), h, Set100{});
      reports::TRVed02 v;
      v.Work();
      Rows got;
      for (const QString& l : v.MemoPrint) {
        if (l.size() < 96 || l.startsWith(QStringLiteral("Сек."))) continue;
        // The name cell is filled out with underscores.
        QString name = l.mid(4, 60);
        while (name.endsWith(QLatin1Char('_'))) name.chop(1);
        name = name.trimmed();
        if (name.isEmpty()) continue;
        got[name].push_back({l.mid(64, 10).trimmed(), l.mid(74, 11).trimmed(), l.mid(85, 11).trimmed()});
      }
      for (auto& [name, batches] : got)
        std::sort(batches.begin(), batches.end(),
                  [](const QStringList& a, const QStringList& b) { return a[1].toDouble() < b[1].toDouble(); });
      EXPECT_EQ(got, rows) << v.MemoPrint.join('\n').toStdString();
    }
  }
}

}  // namespace
}  // namespace lmw::test
