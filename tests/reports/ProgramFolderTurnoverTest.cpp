// The turnover sheet in sums (by accounts and clients) and the statement
// with extra selection on a data folder the program made itself, in both
// modes, against its reference over the
// folder read back (fixture/folder.py) and figures worked by hand.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "common/CodeSets.h"
#include "reports/ProgramFolder.h"
#include "reports/turnover/ObSum.h"
#include "reports/turnover/ObVedomDop.h"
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

// The statement with extra selection of each account and of all: at
// purchase prices, then at both prices with the transfers out among the
// expenses and the order for a week.
TEST_F(ProgramFolderTurnover, TheStatementWithSelectionCountsTheFirstCard) {
  ASSERT_NO_FATAL_FAILURE(receive(
      {{1001, {QStringLiteral("10"), QStringLiteral("60")}}, {1002, {QStringLiteral("5"), QStringLiteral("150")}}}));
  const QString desc = description();
  for (bool sql : {false, true})
    for (int h : {0, 1, -1})
      for (bool more : {false, true}) {
        SCOPED_TRACE(testing::Message() << "account " << h << (more ? ", both prices, transfers, order" : "")
                                        << (sql ? ", SQL" : ""));
        if (sql && !dm) {
          ASSERT_NO_FATAL_FAILURE(toDatabase());
        }
        reports::SetRepAccount(march(), h, Set100{});
        reports::TObVedomDop v;
        v.CBoxZC = true;
        v.CBoxRC = v.CBoxVD = v.CBoxZakaz = more;
        v.Work();
        QJsonArray got;
        for (int r = 0; r < v.StGrid.rows; ++r) {
          QJsonArray row;
          for (int c = 0; c < v.StGrid.cols; ++c) row.append(v.StGrid.cell(c, r).trimmed());
          got.append(row);
        }
        const QJsonObject cond{{"begin", QJsonArray{1, 3, 24}},
                               {"end", QJsonArray{16, 3, 24}},
                               {"h", h},
                               {"sql", sql},
                               {"dopkol", false},
                               {"weight", false},
                               {"zc", true},
                               {"rc", more},
                               {"dopcode", false},
                               {"usedopcode", false},
                               {"codepr", false},
                               {"codepr2", false},
                               {"zakaz", more},
                               {"vd", more},
                               {"branches", ""},
                               {"suppliers", ""},
                               {"day", "7"},
                               {"name", ""},
                               {"groups", QJsonArray{}},
                               {"excluded", QJsonArray{}}};
        const QJsonArray want =
            QJsonDocument::fromJson(runFixture({reportFixture(QStringLiteral("obdop.py")), desc,
                                                QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact))}))
                .array();
        EXPECT_EQ(compactJson(got), compactJson(want));
        // By hand: a header, the two goods and the totals on the main
        // warehouse and on all; the second account's tea alone.
        EXPECT_EQ(want.size(), h == 1 ? 3 : 4) << compactJson(want);
      }
}

}  // namespace
}  // namespace lmw::test
