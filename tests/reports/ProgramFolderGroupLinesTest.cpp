// The analyses by goods-group lines on a data folder the program made
// itself and moved into a new database (they read the database only): the
// lines kept in their settings file, the month's profit and loss by
// columns and the sales and stock by sums, against the group lines'
// reference (fixture/sales.py over the folder read back) and figures worked
// by hand.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "reports/ProgramFolderClients.h"
#include "reports/sales/structures/GroupPL.h"
#include "reports/sales/structures/SaleOstSum.h"
#include "reports/sales/structures/SettingLines.h"

namespace lmw::test {
namespace {

class ProgramFolderGroupLines : public ProgramFolderClients {
 protected:
  void SetUp() override {
    ProgramFolderClients::SetUp();
    // Today 10 teas come at 60 and 5 coffees at 150; the one-time buyer
    // takes 2 teas and a coffee more.
    ASSERT_NO_FATAL_FAILURE(receive(
        {{1001, {QStringLiteral("10"), QStringLiteral("60")}}, {1002, {QStringLiteral("5"), QStringLiteral("150")}}}));
    ASSERT_NO_FATAL_FAILURE(sellAt({{{1001, 60}, QStringLiteral("2")}, {{1002, 150}, QStringLiteral("1")}}));
  }
  // The reference's figures of the lines.
  QJsonArray lines(const QString& desc, QJsonObject c, const reports::TSettingLines& l) {
    QJsonArray a;
    for (const reports::TSettingLine& x : l) a.append(QJsonArray{x.key, x.codes});
    c["lines"] = a;
    return reference("sales.py", {desc}, c).array();
  }
};

double cellNumber(const QString& t) { return QString(t).remove(QChar(0x00A0)).remove(QLatin1Char(' ')).toDouble(); }

TEST_F(ProgramFolderGroupLines, TheLinesAndBothAnalysesCountTheFirstCard) {
  // The lines as the window keeps them, read back from their file.
  const reports::TSettingLines typed = {{QStringLiteral("Чай и кофе"), QStringLiteral("1")},
                                        {QStringLiteral("Прочее"), QStringLiteral("2;3")}};
  const QString path = reports::CommonSettingsPath(QStringLiteral("groupln.txt"));
  reports::SaveSettingLines(path, typed);
  EXPECT_EQ(readFile(path), cp::toCp1251(QStringLiteral("Чай и кофе=1\r\nПрочее=2;3\r\n")));
  reports::TSettingLines l;
  ASSERT_TRUE(reports::LoadSettingLines(path, l));
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0].key + '=' + l[0].codes + ',' + l[1].key + '=' + l[1].codes, QStringLiteral("Чай и кофе=1,Прочее=2;3"));
  const QString desc = description();
  ASSERT_NO_FATAL_FAILURE(toWholeDatabase());

  reports::TRepGroupPL pl;
  pl.Lines = l;
  pl.BuildReport(EncodeDateSafe(5, 3, 24), QStringLiteral("(все)"));
  const QJsonArray wantPl = lines(desc, {{"report", "group_pl"}, {"month", 3}, {"yy", 24}}, l);
  ASSERT_EQ(wantPl.size(), 2);
  const int cost = reports::TRepGroupPL::RowOfCode(2), sale = reports::TRepGroupPL::RowOfCode(3);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(cellNumber(pl.Cells[size_t(cost)][i + 2]), std::round(wantPl[i].toArray()[0].toDouble()), 0.5);
    EXPECT_NEAR(cellNumber(pl.Cells[size_t(sale)][i + 2]), std::round(wantPl[i].toArray()[1].toDouble()), 0.5);
  }
  // By hand: today's 2 teas at 60 and a coffee at 150 cost 270; the month
  // sold 500 + 700 + 400 at sale prices; the second line holds no goods.
  EXPECT_EQ(compactJson(wantPl), "[[270,1600,0],[0,0,0]]");

  // The sales of the last 30 days, the stock and the month's purchases.
  reports::TRepSaleOstSum os;
  os.Lines = l;
  os.BuildSummary(30);
  const QJsonArray want =
      lines(desc, {{"report", "sale_ost"}, {"from", QJsonArray{14, 2, 24}}, {"month", 3}, {"yy", 24}}, l);
  ASSERT_EQ(want.size(), 2);
  ASSERT_EQ(os.Summary.size(), 4u);
  for (int i = 0; i < 2; ++i) {
    const QStringList& row = os.Summary[size_t(i + 1)];
    EXPECT_NEAR(cellNumber(row[1]), std::round(want[i].toArray()[0].toDouble()), 0.5) << i;
    EXPECT_NEAR(cellNumber(row[2]), std::round(want[i].toArray()[1].toDouble()), 0.5) << i;
    EXPECT_NEAR(cellNumber(row[5]), std::round(want[i].toArray()[2].toDouble()), 0.5) << i;
  }
  // By hand: sold at cost 270; left 8 teas at 60 and 4 coffees at 150
  // (the cards of yesterday's receipt cost nothing), 1080, that is 120
  // days of 9 a day; bought 600 + 750.
  EXPECT_EQ(compactJson(want), "[[270,1080,1350],[0,0,0]]");
  EXPECT_EQ(os.Summary[3].join('|'), QStringLiteral("Итого|270|1080|120|0|1350|"));
}

}  // namespace
}  // namespace lmw::test
