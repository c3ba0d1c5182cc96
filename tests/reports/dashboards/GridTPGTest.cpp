// The chessboards of goods groups by buyer and by buyer group over
// tests/reports/fixture/cube.json: every cell against the fixture's own
// reading (cube.py) in file mode, in SQL storage with "Режим SQL" and with
// "Обычный режим"; the windows from their menu rows.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonArray>
#include <QPushButton>
#include <QTableWidget>

#include "base/Globals.h"
#include "reports/ReportsFixture.h"
#include "reports/dashboards/CubeFixture.h"
#include "reports/dashboards/GridTPG.h"
#include "reports/dashboards/ui/DashboardWindows.h"
#include "reports/dashboards/ui/FormRepGridTPG.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/SalesShots.h"
#include "reports/sales/SalesTestSupport.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenuTable.h"
#include "store/NamedLists.h"

namespace lmw {
namespace gridtpg_test {

using namespace reports;

void loadLists() {
  namedLists() = NamedLists{};
  LoadGrupNameFile(globals().DirBase + QStringLiteral("/dat/grname.dat"), namedLists().GrupNames);
}

void marchForAll() { test::cubeMarch(); }

void checkBoards(const char* how) {
  for (bool byGroup : {false, true}) {
    SCOPED_TRACE(std::string(how) + (byGroup ? ", by buyer group" : ", by buyer"));
    TGridTPG g(byGroup);
    g.Work();
    const QJsonObject cond{{"kind", byGroup ? "tgpg" : "tpg"}, {"begin", QJsonArray{1, 3, 24}},
                           {"end", QJsonArray{1, 4, 24}}};
    const QJsonObject want = test::cubeOracleObject(cond)["cells"].toObject();
    ASSERT_EQ(g.StGRep.size(), size_t(want.size()));
    for (const auto& r : g.StGRep) {
      const QString key = QString::number(r->CodeKl) + QLatin1Char('=') + QString::number(r->NN);
      SCOPED_TRACE(key.toStdString());
      ASSERT_TRUE(want.contains(key));
      const QJsonArray w = want[key].toArray();
      EXPECT_NEAR(r->Kol, w[0].toDouble(), 1e-9);
      EXPECT_NEAR(r->Sum, w[1].toDouble(), 1e-9);
      EXPECT_NEAR(r->Mip, w[2].toDouble(), 1e-9);
      EXPECT_NEAR(r->Mip2, w[3].toDouble(), 1e-9);
      EXPECT_EQ(r->Name, w[4].toString());
    }
    // Group 0 is a column of its own, without a name; the buyer without a
    // group is row 0 of the board by groups.
    EXPECT_TRUE(want.contains(byGroup ? QStringLiteral("0=1") : QStringLiteral("1004=0")));
  }
}

TEST(GridTPG, CellsAgainstTheFixturesReadingInFileMode) {
  test::ReportEnv env;
  globals().RepSQLMode = false;
  test::writeSalesStore("cube.json");
  loadLists();
  test::KlientDirectory d;
  marchForAll();
  checkBoards("files");
  namedLists() = NamedLists{};
}

class GridTPGSql : public test::StockSql {};

TEST_F(GridTPGSql, DatabaseAndFileReaders) {
  test::writeSalesStore("cube.json");
  loadLists();
  test::moveClientsWithoutAccounts();
  moveStore();
  test::KlientDirectory d;
  marchForAll();
  ASSERT_TRUE(RepRunsSQL());
  checkBoards("SQL");
  SetRepDataModeSQL(false);
  checkBoards("files in SQL storage");
  namedLists() = NamedLists{};
}

TEST(GridTPGWindow, FromItsMenuRows) {
  test::ReportEnv env;
  globals().RepSQLMode = false;
  test::writeSalesStore("cube.json");
  loadLists();
  test::KlientDirectory d;
  marchForAll();
  shell::WindowRegistry reg;
  registerDashboardWindows(reg);
  for (const char* name : {"MenuRepGridTPG", "MenuRepGridTGPG"}) {
    SCOPED_TRACE(name);
    const shell::MenuRow* row = shell::FindMenuRow(QString::fromLatin1(name));
    ASSERT_NE(row, nullptr);
    std::unique_ptr<QObject> o(reg.create({QString::fromLatin1(row->cls), row->subsystem, QString(), nullptr, {}}));
    auto* w = qobject_cast<TFormRepGridTP*>(o.get());
    ASSERT_NE(w, nullptr) << row->cls;
    const bool byBuyer = QByteArray(name) == "MenuRepGridTPG";
    // Its conditions are kept under its own name, apart from the base's.
    EXPECT_EQ(w->objectName(), byBuyer ? QStringLiteral("FormRepGridTPG") : QStringLiteral("FormRepGridTGPG"));
    EXPECT_TRUE(w->windowTitle().contains(byBuyer ? QStringLiteral("Шахматка товарная группа/покупатель")
                                                  : QStringLiteral("Шахматка товарная группа/группа покупателей")));
    EXPECT_EQ(w->CBoxCen->isEnabled(), !byBuyer);
    w->SetFlagL3();
    EXPECT_EQ(w->ReportCode, byBuyer ? 23 : 24);
    w->ButtonWork->click();
    // Four groups with a sale and group 0, the name columns and the totals.
    EXPECT_EQ(w->StGrid->columnCount(), 5 + 5);
    QStringList heads;
    for (int c = 3; c < 8; ++c) heads << w->StGrid->item(0, c)->text();
    heads.sort();
    EXPECT_EQ(heads, (QStringList{"", "Бакалея", "Вино", "Крупа", "Чай"}));
    // Seven buyers, or five buyer groups with group 0, and four more rows.
    EXPECT_EQ(w->StGrid->rowCount(), (byBuyer ? 7 : 5) + 4);
    test::SalesShot(w, w->PCReport, QString::fromLatin1(name));
  }
  namedLists() = NamedLists{};
}

}  // namespace gridtpg_test
}  // namespace lmw
