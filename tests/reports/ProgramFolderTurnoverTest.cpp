// The turnover sheet in sums (by accounts and clients) on a data folder the
// program made itself, in both modes, against its reference over the
// folder read back (fixture/folder.py) and figures worked by hand.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "reports/ProgramFolder.h"
#include "reports/turnover/ObSum.h"
#include "service/InitBaz.h"

namespace lmw::test {
namespace {

using ProgramFolderTurnover = ProgramFolder;

// Every account and client with its opening, what came in and what went
// out at purchase values, and the accounts alone.
TEST_F(ProgramFolderTurnover, TheSheetInSumsCountsTheFirstCard) {
  ASSERT_NO_FATAL_FAILURE(receive(
      {{1001, {QStringLiteral("10"), QStringLiteral("60")}}, {1002, {QStringLiteral("5"), QStringLiteral("150")}}}));
  const QString desc = description();
  for (bool sql : {false, true})
    for (int vid : {0, 1}) {
      SCOPED_TRACE(testing::Message() << (vid ? "accounts" : "all") << (sql ? ", SQL" : ""));
      if (sql && !dm) {
        ASSERT_NO_FATAL_FAILURE(toDatabase());
      }
      ForgetInitSumKS();
      march();
      reports::TObSum s;
      s.SelOrg = 1000;
      s.ComBoxVid = vid;
      s.SelCode = 101;
      s.Work();
      QJsonArray got;
      const auto num = [](const QString& t) {
        return t.trimmed() == QStringLiteral("-") ? 0.0 : t.trimmed().toDouble();
      };
      for (int r = 1; r < s.StGrid.rows; ++r)
        got.append(QJsonArray{s.StGrid.cell(1, r).toInt(), num(s.StGrid.cell(3, r)), num(s.StGrid.cell(4, r)),
                              num(s.StGrid.cell(5, r))});
      const QJsonObject cond{{"begin", QJsonArray{1, 3, 24}},
                             {"end", QJsonArray{16, 3, 24}},
                             {"org", 1000},
                             {"r31", true},
                             {"sql", sql},
                             {"vid", vid},
                             {"group", 101},
                             {"ticked", QJsonArray{}}};
      const QJsonArray want =
          QJsonDocument::fromJson(runFixture({reportFixture(QStringLiteral("obsum.py")), desc,
                                              QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact))}))
              .array();
      EXPECT_EQ(compactJson(got), compactJson(want));
      // By hand: the main warehouse took in today's 600 + 750 (yesterday's
      // receipt had no purchase prices) and gave out nothing at purchase
      // value but what the sales and the transfer carried of it.
      bool main = false;
      for (const QJsonValue& v : want)
        if (v.toArray()[0].toInt() == 0) {
          main = true;
          EXPECT_EQ(v.toArray()[2].toDouble(), 1350) << compactJson(want);
        }
      EXPECT_TRUE(main) << compactJson(want);
    }
}

}  // namespace
}  // namespace lmw::test
