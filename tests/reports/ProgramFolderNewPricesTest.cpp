// The new arrivals, the last sales and the goods without movement by sale
// price on a data folder the program made itself, with a second batch of
// the tea received today at a purchase price and the coffee sold out
// today: one row per goods code and
// price, in both storage modes, against the reference (fixture/analytics.py
// newlast over the folder read back) and figures worked by hand.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "common/CodeSets.h"
#include "reports/ProgramFolder.h"
#include "reports/framework/RepConditions.h"
#include "reports/stock/TurnoverTestUtil.h"
#include "reports/turnover/NewLast.h"

namespace lmw::test {
namespace {

using ProgramFolderNewPrices = ProgramFolder;

// The printed rows: [section, code, opening, closing, sale price].
QJsonArray newPriceRows(const QStringList& lines) {
  QJsonArray out;
  for (const QString& l : lines) {
    if (l.size() < 90 || l.startsWith(QLatin1Char('+')) || l.startsWith(QStringLiteral("Сек."))) continue;
    auto num = [](const QString& s) { return s.trimmed() == QStringLiteral("-") ? 0.0 : s.trimmed().toDouble(); };
    out.append(QJsonArray{l.left(3).trimmed().toInt(), l.mid(4, 6).trimmed().toInt(), num(l.mid(71, 10)),
                          num(l.mid(81, 10)), num(l.mid(91, 10))});
  }
  return out;
}

TEST_F(ProgramFolderNewPrices, TheFirstCardsPricesAreRows) {
  ASSERT_NO_FATAL_FAILURE(receive({{1001, {QStringLiteral("10"), QStringLiteral("60")}}}));
  // The coffee's last 18 sold today.
  ASSERT_NO_FATAL_FAILURE(sell({{1002, QStringLiteral("18")}}));
  const QString desc = description();
  for (bool sql : {false, true}) {
    SCOPED_TRACE(sql ? "SQL" : "files");
    if (sql) {
      ASSERT_NO_FATAL_FAILURE(toDatabase());
    }
    for (int from : {14, 15})
      for (int kind = 0; kind <= 2; ++kind) {
        SCOPED_TRACE(testing::Message() << "from " << from << " kind " << kind);
        TParamRec& p = reports::ParamRec();
        p.db = uint16_t(from), p.mb = 3, p.gb = 24, p.de = 16, p.me = 3, p.ge = 24;
        if (from == 14) p.de = 15;
        reports::SetRepAccount(p, -1, Set100{});
        reports::TRepNewLastCen r;
        r.ComBoxType = kind;
        r.Work();
        const QJsonObject cond{{"begin", QJsonArray{from, 3, 24}},
                               {"end", QJsonArray{from + 1, 3, 24}},
                               {"kind", kind},
                               {"prices", true}};
        const QJsonArray want = reference("reference.py", {QStringLiteral("newlast"), desc}, cond).array();
        EXPECT_EQ(compactJson(newPriceRows(r.MemoPrint)), compactJson(want)) << r.MemoPrint.join('\n').toStdString();
        // By hand: yesterday both cards arrived at their sale prices (the
        // tea 20 less 5 sold); nothing sold out or stood still.
        if (from == 14 && kind == 0) {
          EXPECT_EQ(compactJson(want),
                    compactJson(QJsonArray{QJsonArray{1, 1002, 0, 20, 200}, QJsonArray{1, 1001, 0, 15, 100}}));
        }
        if (from == 14 && kind != 0) {
          EXPECT_TRUE(want.isEmpty()) << compactJson(want);
        }
        // Today the coffee's 20 sold out (2 and 18); the tea's second batch
        // is at the same sale price, no new row.
        if (from == 15) {
          EXPECT_EQ(compactJson(want), kind == 1 ? compactJson(QJsonArray{QJsonArray{1, 1002, 20, 0, 200}}) : "[]");
        }
      }
  }
}

}  // namespace
}  // namespace lmw::test
