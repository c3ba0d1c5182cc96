// The sales cubes on a data folder the program made itself, with a buyer
// of the client directory and a sale of the second account: the sales
// structure by accounts, the buyers-by-goods chessboard and the buyers by
// goods groups and weeks, in both modes, against the cubes' reference
// (fixture/cube.py over the folder read back, its clients keyed by
// fixture/clientmap.py) and figures worked by hand.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <map>

#include "common/CodeSets.h"
#include "reports/ProgramFolderClients.h"
#include "reports/sales/SalesTestSupport.h"
#include "reports/sales/cubes/CubeSh.h"
#include "reports/sales/cubes/GridTP.h"
#include "reports/sales/cubes/RepSD.h"
#include "shell/menu/MainF.h"
#include "shell/start/StartLists.h"
#include "store/NamedLists.h"
#include "support/SharedState.h"

namespace lmw::test {
namespace {

class ProgramFolderCubes : public ProgramFolderClients {
 protected:
  void SetUp() override {
    ProgramFolderClients::SetUp();
    ASSERT_NO_FATAL_FAILURE(makeClients());
    // Today the new buyer takes a coffee from the main warehouse and a tea
    // from the second account.
    ASSERT_NO_FATAL_FAILURE(sell({{1002, QStringLiteral("1")}}, 1003));
    ASSERT_NO_FATAL_FAILURE(sellFrom(1, {{1001, QStringLiteral("1")}}, 1003));
  }
  static void period() {
    TParamRec& p = reports::ParamRec();
    p.db = 14, p.mb = 3, p.gb = 24;
    p.de = 16, p.me = 3, p.ge = 24;
    reports::SetRepAccount(p, -1, Set100{});
    p.k = -1;
    p.k_set.clear();
  }
};

std::vector<QStringList> gridOf(const QJsonArray& rows) {
  std::vector<QStringList> out;
  for (const QJsonValue& r : rows) {
    QStringList l;
    for (const QJsonValue& v : r.toArray()) l << v.toString();
    out.push_back(l);
  }
  return out;
}

// The sales structure by accounts: quantities, then every column, then the
// goods by name.
TEST_F(ProgramFolderCubes, TheStructureByAccountsCountsTheFirstCard) {
  const QString desc = buyers();
  struct Case {
    const char* what;
    const char* cond;
  };
  const Case cases[] = {
      {"quantities", R"({})"},
      {"every column", R"({"CBoxSumZ": true, "CBoxSumR": true, "CBoxSumU": true, "CBoxDat": true})"},
      {"names as keys", R"({"CBoxName": true, "CBoxSumR": true})"},
  };
  for (bool sql : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << (sql ? ", SQL" : ""));
      if (sql && !dm) {
        ASSERT_NO_FATAL_FAILURE(toWholeDatabase());
      }
      period();
      QJsonObject o = QJsonDocument::fromJson(c.cond).object();
      reports::TRepCubeSh r;
      r.FillShNames();
      r.C.CBoxName = o["CBoxName"].toBool(), r.C.CBoxSumZ = o["CBoxSumZ"].toBool();
      r.C.CBoxSumR = o["CBoxSumR"].toBool(), r.C.CBoxSumU = o["CBoxSumU"].toBool();
      r.C.CBoxDat = o["CBoxDat"].toBool();
      r.Work();
      o["kind"] = "sh";
      o["begin"] = QJsonArray{14, 3, 24};
      o["end"] = QJsonArray{16, 3, 24};
      o["sql"] = sql;
      const std::vector<QStringList> want = gridOf(reference("cube.py", {desc}, o).object()["grid"].toArray());
      const reports::RepGrid& g = r.StGrid;
      ASSERT_EQ(size_t(g.rows), want.size());
      ASSERT_EQ(g.cols, want[0].size()) << want[0].join('|').toStdString();
      for (int row = 0; row < g.rows; ++row)
        for (int col = 0; col < g.cols; ++col)
          EXPECT_EQ(g.cell(col, row), want[size_t(row)][col]) << "cell (" << col << ", " << row << ")";
      // By hand: the second account, which a new folder leaves unnamed,
      // sold the one tea; the main warehouse 8 teas and 3 coffees; the
      // stock left 11 teas (8 + 4 - 1) and 17 coffees.
      const std::map<QString, QString> hand[] = {
          {{"Кофе", "Кофе|0|17||3|3"}, {"Чай", "Чай|0|11|1|8|9"}, {"Итого", "Итого|||1|11|12"}},
          {{"Кофе", "Кофе|0|17|0|3400|3400||||||3||0|600|600|3|0|600|600"},
           {"Чай", "Чай|0|11|0|1100|1100|1|15.03.24|0|100|100|8||0|800|800|9|0|900|900"},
           {"Итого", "Итого||||||1||0|100|100|11||0|1400|1400|12|0|1500|1500"}},
          {{"Кофе", "Кофе|0|17|3400|||3|600|3|600"},
           {"Чай", "Чай|0|11|1100|1|100|8|800|9|900"},
           {"Итого", "Итого||||1|100|11|1400|12|1500"}}};
      const std::map<QString, QString>& h = hand[&c - cases];
      ASSERT_EQ(want.size(), 4u);
      for (size_t row = 1; row < want.size(); ++row)
        EXPECT_EQ(want[row].join('|'), h.at(want[row][0]));
    }
}

// The grid's rows, cells joined by "|".
std::string dumpGrid(const reports::RepGrid& g) {
  std::string out;
  for (int r = 0; r < g.rows; ++r) {
    QStringList l;
    for (int c = 0; c < g.cols; ++c) l << g.cell(c, r);
    out += l.join('|').toStdString() + "\n";
  }
  return out;
}

// The buyers-by-goods chessboard of the main warehouse in units with sums.
TEST_F(ProgramFolderCubes, TheChessboardCountsTheFirstCard) {
  for (bool sql : {false, true}) {
    SCOPED_TRACE(sql ? "SQL" : "files");
    if (sql && !dm) {
      ASSERT_NO_FATAL_FAILURE(toWholeDatabase());
    }
    period();
    reports::SetRepAccount(reports::ParamRec(), 0, Set100{});
    reports::TGridTP s;
    s.C.CBoxNotMip = true, s.C.CBoxSum = true;
    s.Work();
    // By hand, buyers by name: the new buyer's coffee of today; the
    // one-time buyer's 2 coffees and 8 teas of both days.
    EXPECT_EQ(dumpGrid(s.StGrid),
              "|          Наименование товаров||Кофе|Чай|Итого|Итого вес\n"
              "|                   Вес единицы||1|1||\n"
              " NN|Покупатели \\ Кол-во в упаковке||1|1||\n"
              " 1|ООО Ромашка||1 / 200.00||1|1\n"
              " 2|Разовый клиент||2 / 400.00|8 / 800.00|10|10\n"
              "|         Итого||3|8|11|11\n");
  }
}

// The buyers by goods groups and weeks of March on every account, with the
// lists loaded as the program's start loads them; the report reads the data
// folder only.
TEST_F(ProgramFolderCubes, TheBuyersByGroupsAndWeeksCountTheFirstCard) {
  const ScopedSharedLists keep{true};
  shell::InstallDefaultNamedListLoaders();
  shell::LoadNamedLists();
  march();
  reports::SetRepAccount(reports::ParamRec(), -1, Set100{});
  reports::TRepSD r;
  r.StD = QStringLiteral("f");
  ASSERT_TRUE(r.Work());
  // By hand: weeks from the 1st, 8th and 15th; the one-time buyer's 500 of
  // the 14th and 700 of the 15th, the new buyer's 300 of the 15th, in the
  // one group a new folder has; the supplier bought nothing.
  EXPECT_EQ(dumpGrid(r.StGrid),
            "|группа 1|группа 1|группа 1|Итого\n"
            "|1|2|3|\n"
            "ООО Ромашка (1003)|||300|300\n"
            "Поставщик (1002)||||\n"
            "Разовый клиент (1001)||500|700|1200\n"
            "Итого ||500|1000|1500\n");
  ASSERT_NO_FATAL_FAILURE(toWholeDatabase());
  reports::TRepSD sql;
  EXPECT_FALSE(sql.Work());
}

}  // namespace
}  // namespace lmw::test
