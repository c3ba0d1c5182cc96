// The brewery's sales and stock statement against the reference
// (viro02.py through familyb.run) in both storage modes: the headings-only
// print file byte for byte, the grid of 13 columns with its total row and
// the heading memo; rows ordered by trade mark and name, a newest catalogue
// card without a package size keeping the row's, a goods item hidden by
// its catalogue group, package size 0 leaving the package cells empty.
// Opened from its menu item through the registry, it reads the group ticks
// the brewery's sales report saved, runs into its grid page, and its goods
// tree (the real one, on the database) narrows the rows to the chosen goods.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QTableWidget>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "common/office/ReportFrame.h"
#include "exchange/makers/familyb/FamilyBWindows.h"
#include "exchange/makers/familyb/RepSaleViro02.h"
#include "exchange/makers/familyb/ui/FamilyBWindowsUi.h"
#include "exchange/makers/familyb/ui/FormRepSaleViro02.h"
#include "goods/ui/lists/FormSelGroup.h"
#include "goods/ui/lists/GoodsChoiceWindows.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepConditions.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "TravelEnv.h"

namespace lmw::maker {
namespace viro02_test {

QString viro02Json() { return test::fixturePath(QStringLiteral("exchange/makers/familyb/viro02.json")); }
QDateTime now() { return QDateTime(QDate(2026, 12, 14), QTime(8, 5, 9)); }

struct Case {
  const char* name;
  std::vector<int> groups;
  const char* models;
};

const Case kCases[] = {
    {"no group ticked, no goods chosen", {}, ""},
    {"beer and kvass", {1, 2}, ""},
    {"beer, two goods chosen", {1}, ";3001;3003;"},
};

QJsonObject args(const std::vector<int>& groups, const QString& models, bool sql) {
  QJsonArray g;
  for (int x : groups) g.append(x);
  QStringList memo;
  const TParamRec& p = reports::ParamRec();
  KSSetToMemo(p.h, p.h_set, memo);
  // The stamp on the manual clock: no time has passed since the start.
  const QString stamp = QLatin1Char(' ') + globals().FirmName + QStringLiteral(" 14.12.26 8:05:09 (0:00:00) #") +
                        QString::number(globals().CurOperCode);
  return {{QStringLiteral("set"), QStringLiteral("viro02")},
          {QStringLiteral("start"), QJsonArray{5, 12, 2026}},
          {QStringLiteral("date"), QJsonArray{15, 12, 2026}},
          {QStringLiteral("groups"), g},
          {QStringLiteral("models"), models},
          {QStringLiteral("mode"), sql ? QStringLiteral("sql") : QStringLiteral("file")},
          {QStringLiteral("digits"), globals().DigitsKol},
          {QStringLiteral("stamp"), stamp},
          {QStringLiteral("heads"), QJsonArray::fromStringList(memo)}};
}

QMap<QString, QByteArray> reference(const QJsonObject& a) {
  const QByteArray out =
      test::runFixture({test::reportFixture(QStringLiteral("reference.py")), QStringLiteral("makerb"), viro02Json(),
                        QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact))});
  QMap<QString, QByteArray> m;
  const QJsonObject o = QJsonDocument::fromJson(out).object();
  for (auto it = o.begin(); it != o.end(); ++it) m[it.key()] = QByteArray::fromBase64(it.value().toString().toLatin1());
  return m;
}

void expectGrid(const reports::RepGrid& g, const QByteArray& json) {
  const QJsonArray want = QJsonDocument::fromJson(json).array();
  ASSERT_EQ(g.rows, want.size());
  ASSERT_EQ(g.cols, 13);
  for (int r = 0; r < g.rows; ++r) {
    const QJsonArray row = want[r].toArray();
    for (int c = 0; c < 13; ++c)
      EXPECT_EQ(g.cell(c, r), row[c].toString()) << "row " << r << " column " << c;
  }
  EXPECT_EQ(g.fixedCols, 1);
  EXPECT_EQ(g.fixedRows, g.rows > 2 ? 1 : 0);
}

// One run of the statement's core against the reference.
void expectReference(const std::vector<int>& groups, const QString& models, bool sql) {
  sys::ScopedManualTime at(now());
  TRepSaleViro02 v;
  v.CheckedGroups = groups;
  v.StSelModel = models;
  v.Work();
  const QMap<QString, QByteArray> ref = reference(args(groups, models, sql));
  EXPECT_EQ(v.PrintFN, QStringLiteral("obved09-FormRepSaleViro02.txt"));
  const QByteArray text = test::readFile(globals().DirTemp + QLatin1Char('/') + v.PrintFN);
  EXPECT_EQ(text, ref.value(QStringLiteral("text")))
      << cp::fromCp1251(text).toStdString() << "\nwant:\n" << cp::fromCp1251(ref.value("text")).toStdString();
  expectGrid(v.StGrid, ref.value(QStringLiteral("grid.json")));
  QStringList memo;
  for (const QJsonValue& l : QJsonDocument::fromJson(ref.value(QStringLiteral("memo.json"))).array()) memo << l.toString();
  EXPECT_EQ(v.MemoTop, memo);
  EXPECT_TRUE(v.StGRep.empty());  // freed once the grid is filled
}

int rowOf(const reports::RepGrid& g, const QString& name) {
  for (int r = 1; r < g.rows; ++r)
    if (g.cell(2, r) == name) return r;
  return -1;
}

struct Viro02Env {
  test::MakerEnv maker{viro02Json()};
  Viro02Env() { test::TravelEnv::setPeriod(5, 12, 26, 15, 12, 26); }
};

TEST(Viro02, TheStoreStatementEqualsTheReference) {
  Viro02Env t;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    expectReference(c.groups, QString::fromLatin1(c.models), false);
  }
}

TEST(Viro02, OrderCatalogueAndGroupsOfTheRows) {
  Viro02Env t;
  sys::ScopedManualTime at(now());
  TRepSaleViro02 v;
  v.CheckedGroups = {1, 2};
  v.Work();
  const reports::RepGrid& g = v.StGrid;
  // No trade mark first ("=" sorts before letters), "Пиво-2=" before "Пиво=".
  EXPECT_EQ(g.cell(2, 1), QStringLiteral("Без марки"));
  EXPECT_EQ(g.cell(1, 2), QStringLiteral("Зарнецкое"));
  const int keg = rowOf(g, QStringLiteral("Бочковое")), march = rowOf(g, QStringLiteral("Мартовское"));
  ASSERT_GT(keg, 0);
  EXPECT_EQ(g.cell(1, keg), QStringLiteral("Пиво-2"));
  EXPECT_LT(keg, march);
  // Equal trade mark and name: two rows.
  int light = 0;
  for (int r = 1; r < g.rows; ++r) light += g.cell(2, r) == QStringLiteral("Светлое 0,5");
  EXPECT_EQ(light, 2);
  // The newest card of 3002 keeps no package size: the sales line's 12 stays.
  const int dark = rowOf(g, QStringLiteral("Темное 1,5"));
  ASSERT_GT(dark, 0);
  EXPECT_EQ(g.cell(5, dark).trimmed(), QStringLiteral("12"));
  EXPECT_DOUBLE_EQ(g.cell(9, dark).toDouble(), 1.5);  // 18 of 12
  // Sold as beer, catalogued as cider: kept by its documents, hidden by its card.
  EXPECT_LT(rowOf(g, QStringLiteral("Переходное")), 0);
  EXPECT_LT(rowOf(g, QStringLiteral("Яблочный")), 0);
  // The total row sums the package and decalitre columns.
  double sold = 0;
  for (int r = 1; r < g.rows - 1; ++r) sold += g.cell(9, r).trimmed() == QStringLiteral("-") ? 0 : g.cell(9, r).toDouble();
  EXPECT_DOUBLE_EQ(g.cell(9, g.rows - 1).toDouble(), sold);
  EXPECT_TRUE(g.cell(0, g.rows - 1).isEmpty());
}

TEST(Viro02, APackageSizeOfZeroLeavesThePackageCellsEmpty) {
  Viro02Env t;
  globals().DigitsKol = 3;
  TRepSaleViro02 v;
  auto row = [](double nn, double mip, double ok, double pk, double rk) {
    auto r = std::make_unique<TRepObVed>();
    r->nn = nn, r->mip = mip, r->vol = 0.5, r->ok = ok, r->pk = pk, r->rk = rk, r->gr = 1;
    r->name = QStringLiteral("Тара");
    return r;
  };
  v.StGRep.push_back(row(1, 0, 10, 20, 5));
  v.StGRep.push_back(row(2, 10, 20, 0, 10));
  v.VideoGrid();
  const reports::RepGrid& g = v.StGrid;
  ASSERT_EQ(g.rows, 4);
  for (int c : {7, 8, 9, 11}) EXPECT_TRUE(g.cell(c, 1).isEmpty()) << c;
  EXPECT_EQ(g.cell(5, 1), QStringLiteral("- ").rightJustified(10));
  EXPECT_EQ(g.cell(10, 1).trimmed(), QStringLiteral("0.250"));  // 5 × 0.5 / 10
  // The totals add the rows that have packages: 2 and 1 of the second row.
  EXPECT_EQ(g.cell(7, 3).trimmed(), QStringLiteral("2"));
  EXPECT_EQ(g.cell(9, 3).trimmed(), QStringLiteral("1"));
  EXPECT_EQ(g.cell(12, 3).trimmed(), QStringLiteral("1.750"));  // (25 + 10) × 0.5 / 10
}

TEST(Viro02, TheMenuItemOpensTheWindowWithTheSavedGroupsAndTheRunShowsTheGrid) {
  Viro02Env t;
  // The brewery's sales report saves beer ticked, kvass not.
  SaveMakerIni(*FindMakerWindowB(QStringLiteral("TFormRepSaleViro01")), MakerSettings{{}, {{1, true}, {2, false}}, {}},
               {1, 2, 3});
  registerMakerWindowsB(shell::windowRegistry());
  shell::TMainMenu menu(nullptr, shell::windowRegistry());
  menu.Click(QStringLiteral("MenuRepViro02"));
  auto* w = qobject_cast<TFormRepSaleViro02*>(shell::windowRegistry().current(QStringLiteral("TFormRepSaleViro02")));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Отчет о продажах и остатках (Зарнецкий)"));
  EXPECT_FALSE(w->CBoxZC->isVisibleTo(w));
  EXPECT_FALSE(w->CBoxRC->isVisibleTo(w));
  EXPECT_FALSE(w->CBoxDopKol->isVisibleTo(w));
  EXPECT_FALSE(w->PCReport->isTabVisible(w->PCReport->indexOf(w->SheetPrint)));
  ASSERT_EQ(w->CLBoxSelGr->count(), 3);
  EXPECT_EQ(w->CLBoxSelGr->item(0)->checkState(), Qt::Checked);
  EXPECT_EQ(w->CLBoxSelGr->item(1)->checkState(), Qt::Unchecked);
  test::makerShot(w, QStringLiteral("SaleLines-Viro02-Options"));
  test::TravelEnv::setPeriod(5, 12, 26, 15, 12, 26);
  {
    sys::ScopedManualTime at(now());
    w->ButtonWork->click();
  }
  EXPECT_EQ(w->PCReport->currentWidget(), w->SheetGrid);
  EXPECT_TRUE(w->MemoTop->isVisibleTo(w));
  EXPECT_TRUE(w->MemoTop->toPlainText().contains(QStringLiteral("  Пиво /1/")));
  const QMap<QString, QByteArray> ref = reference(args({1}, QString(), false));
  expectGrid(w->StGridData, ref.value(QStringLiteral("grid.json")));
  ASSERT_EQ(w->StGrid->rowCount(), w->StGridData.rows);
  EXPECT_EQ(w->StGrid->item(1, 1)->text(), w->StGridData.cell(1, 1));
  test::makerShot(w, QStringLiteral("SaleLines-Viro02"));
  // Leaving the conditions page runs it too, and the grid page stays.
  w->PCReport->setCurrentWidget(w->SheetOptions);
  w->CLBoxSelGr->item(1)->setCheckState(Qt::Checked);
  w->PCReport->setCurrentWidget(w->SheetGrid);
  EXPECT_EQ(w->PCReport->currentWidget(), w->SheetGrid);
  EXPECT_GT(rowOf(w->StGridData, QStringLiteral("Хлебный")), 0);
  delete w;
}

class Viro02Sql : public test::MakerSqlFixture {
 protected:
  QString json() const override { return viro02Json(); }
  void SetUp() override {
    test::MakerSqlFixture::SetUp();
    globals().RepSQLMode = true;
    test::TravelEnv::setPeriod(5, 12, 26, 15, 12, 26);
  }
  void TearDown() override {
    globals().RepSQLMode = false;
    test::MakerSqlFixture::TearDown();
  }
};

TEST_F(Viro02Sql, TheDatabaseStatementEqualsTheReference) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    expectReference(c.groups, QString::fromLatin1(c.models), true);
  }
}

TEST_F(Viro02Sql, TheGoodsTreeKeepsTheChosenGoods) {
  // The tree lists goods under the groups of a cluster.
  NamedLists& l = namedLists();
  l.ClusterNames[0].setKod(1);
  l.ClusterNames[0].setNom(1);
  l.ClusterNames[0].setName(QStringLiteral("Пивоварня"));
  l.ClusterOfGrup[0] = l.ClusterOfGrup[1] = l.ClusterOfGrup[2] = 1;
  registerMakerWindowsB(shell::windowRegistry());
  goods::registerGoodsChoiceWindows(shell::windowRegistry());
  shell::TMainMenu menu(nullptr, shell::windowRegistry());
  menu.Click(QStringLiteral("MenuRepViro02"));
  auto* w = qobject_cast<TFormRepSaleViro02*>(shell::windowRegistry().current(QStringLiteral("TFormRepSaleViro02")));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("(SQL) Отчет о продажах и остатках (Зарнецкий)"));
  bool ticked = false;
  QTimer::singleShot(0, [&] {
    auto* tree = dynamic_cast<goods::TFormSelGroup*>(QApplication::activeModalWidget());
    if (!tree) return;
    // The tree offers the goods under the groups.
    EXPECT_TRUE(tree->FlagL3);
    for (int code : {3001, 3003})
      if (QTreeWidgetItem* it = tree->Node(goods::GroupNodeKind::Goods, code)) {
        it->setCheckState(0, Qt::Checked);
        ticked = true;
      }
    tree->ButSelClick();
  });
  w->MenuTreeClick();
  ASSERT_TRUE(ticked);
  EXPECT_EQ(w->ReportCode, 3);
  const QString chosen = w->Models.StSelModel;
  EXPECT_TRUE(chosen.startsWith(QLatin1Char(';')));
  EXPECT_TRUE(chosen.contains(QStringLiteral(";3001;")));
  EXPECT_TRUE(chosen.contains(QStringLiteral(";3003;")));
  // The goods' groups are ticked in the list.
  EXPECT_EQ(w->CLBoxSelGr->item(0)->checkState(), Qt::Checked);
  EXPECT_EQ(w->CLBoxSelGr->item(1)->checkState(), Qt::Checked);
  {
    sys::ScopedManualTime at(now());
    w->ButtonWork->click();
  }
  test::makerShot(w, QStringLiteral("SaleLines-Viro02-Sql"));
  const QMap<QString, QByteArray> ref = reference(args({1, 2}, chosen, true));
  expectGrid(w->StGridData, ref.value(QStringLiteral("grid.json")));
  EXPECT_EQ(w->StGridData.rows, 4);  // the two goods and the totals
  EXPECT_TRUE(w->MemoTop->toPlainText().contains(QStringLiteral(" выборка по отдельным товарам ")));
  delete w;
}

}  // namespace viro02_test
}  // namespace lmw::maker
