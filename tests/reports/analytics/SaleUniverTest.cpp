// The universal sales analysis on the embedded engine: its rows for sets of
// five levels against the fixture's reading of the same store (names,
// order, measures, total), the grid's texts, and the two workbooks read
// back by openpyxl; the window from its menu row.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "base/Dates.h"
#include "platform/PyCheck.h"
#include "platform/office/Handover.h"
#include "platform/office/Sheet.h"
#include "platform/office/XlsxWriter.h"
#include "reports/analytics/AnalyticsTestSupport.h"
#include "reports/analytics/misc/SaleUniver.h"
#include "reports/analytics/ui/AnalyticsWindows.h"
#include "reports/analytics/misc/ui/FormRepSaleUniver.h"
#include "shell/menu/MainMenuTable.h"
#include "shell/WindowRegistry.h"
#include "store/NamedLists.h"

namespace lmw {
namespace {

// March 2024. Two buyers of one name (1001, 1002) and one whose name is
// longer than 30 letters; invoices on the period's first day, a week later
// (day 8, week 2, with a return line) and on its last day; one in April
// and one unposted, neither counted. Goods 5001 takes group, package and
// weight from its card; 5002's card has no package size; 5003 is not in
// the catalogue and keeps its line's; 5004 costs nothing. Extra groups
// "Листовой", "Листовой 2" and "Листовой крупный": the first is the
// beginning of the others.
const char* const kUniverStore = R"({
  "whole": true, "ks": 3,
  "clients": {"1001": [101, "Бета"], "1002": [101, "Бета"],
              "1003": [102, "Очень длинное имя покупателя больше тридцати букв"]},
  "names": {"1": "Склад", "2": "Магазин", "3": "Касса", "101": "Розница", "102": "Опт"},
  "invoices": [
    {"n": 1, "h": 1, "d": 1, "m": 3, "g": 24, "kod": 1002, "lines": [
      {"nn": 5001, "name": "Чай__  ", "s": 9, "kol": 4, "kmp": 3, "cz": 10, "czg": 15},
      {"nn": 5003, "name": "Сахар", "s": 4, "kmp": 2, "kmp2": 0.3, "kol": 6, "cz": 5, "czg": 7}]},
    {"n": 2, "h": 2, "d": 8, "m": 3, "g": 24, "kod": 1001, "lines": [
      {"nn": 5002, "name": "Кофе", "s": 3, "kol": 2, "cz": 100, "czg": 90},
      {"nn": 5001, "name": "Чай", "s": 2, "kol": -1, "cz": 10, "czg": 15}]},
    {"n": 3, "h": 1, "d": 31, "m": 3, "g": 24, "kod": 1003, "lines": [
      {"nn": 5004, "name": "Подарок", "s": 3, "kol": 1, "cz": 0, "czg": 0}]},
    {"n": 4, "h": 1, "d": 1, "m": 4, "g": 24, "kod": 1001, "lines": [
      {"nn": 5001, "name": "Чай", "s": 2, "kol": 100, "cz": 1, "czg": 2}]},
    {"n": 5, "f1": 0, "h": 1, "d": 2, "m": 3, "g": 24, "kod": 1001, "lines": [
      {"nn": 5001, "name": "Чай", "s": 2, "kol": 100, "cz": 1, "czg": 2}]}
  ],
  "sql_rows": {
    "BAZA": [{"BAZA_ID": 1, "BAZA_MODEL": 5001, "BAZA_S": 2, "BAZA_NAME": "Чай", "BAZA_MIP": 10, "BAZA_MIP2": 0.5},
             {"BAZA_ID": 2, "BAZA_MODEL": 5002, "BAZA_S": 3, "BAZA_NAME": "Кофе", "BAZA_MIP": 0, "BAZA_MIP2": 1},
             {"BAZA_ID": 3, "BAZA_MODEL": 5004, "BAZA_S": 3, "BAZA_NAME": "Подарок", "BAZA_MIP": 1, "BAZA_MIP2": 0}],
    "DOP_GR": [{"NN": 5001, "IND_GR": 1, "NAME_GR": "Листовой"},
               {"NN": 5002, "IND_GR": 1, "NAME_GR": "Листовой крупный"},
               {"NN": 5004, "IND_GR": 1, "NAME_GR": "Листовой 2"}]}
})";

const QJsonObject kGroupNames{{"2", "Чай"}, {"3", "Кофе"}, {"4", "Бакалея"}};

class SaleUniverSql : public test::AnalyticsSql {
 protected:
  std::unique_ptr<test::AnalyticsNames> names;
  void SetUp() override {
    load(kUniverStore);
    names = std::make_unique<test::AnalyticsNames>(kUniverStore);
    globals().FlagSQL = true;
    for (auto it = kGroupNames.begin(); it != kGroupNames.end(); ++it) {
      TGrupName& g = namedLists().GrupNames[size_t(it.key().toInt() - 1)];
      g.setNom(it.key().toInt());
      g.setName(it.value().toString());
    }
  }
  void TearDown() override {
    globals().FlagSQL = false;
    names.reset();
    AnalyticsSql::TearDown();
  }
  QJsonArray reference(const std::array<int, 5>& dims) {
    QJsonArray d;
    for (int x : dims) d.append(x);
    return test::analyticsReference(QStringLiteral("saleuniver"), desc,
                                    QJsonObject{{"b", QJsonArray{1, 3, 24}}, {"e", QJsonArray{1, 4, 24}},
                                                {"dims", d}, {"group_names", kGroupNames}})
        .array();
  }
  static void setUp(reports::TRepSaleUniver& r, const std::array<int, 5>& dims) {
    r.datb = EncodeDateSafe(1, 3, 24);
    r.date = EncodeDateSafe(1, 4, 24);
    for (int i = 0; i < 5; ++i) r.Dim[size_t(i + 1)] = dims[size_t(i)];
    r.Fields.fill(true);
  }
};

TEST_F(SaleUniverSql, LevelsAgreeWithTheFixture) {
  const std::array<int, 5> cases[] = {
      {2, 1, 4, 3, 10},  // buyer group, buyer, goods group, goods, extra group
      {9, 8, 7, 6, 5},   // the periods down to the document
      {1, 0, 3, 0, 0},   // levels 1 and 3, level 2 "(нет)"
      {10, 3, 0, 0, 0},  // extra groups, one the beginning of another
      {0, 0, 0, 0, 0},   // the total alone
  };
  for (const auto& dims : cases) {
    SCOPED_TRACE(::testing::PrintToString(dims));
    reports::TRepSaleUniver r;
    setUp(r, dims);
    r.Work();
    const QJsonArray ref = reference(dims);
    ASSERT_EQ(int(r.ListRep.size()), ref.size());
    int i = 0;
    for (const auto& [key, row] : r.ListRep) {
      const QJsonArray e = ref[i++].toArray();
      SCOPED_TRACE(e[1].toString().toStdString());
      EXPECT_EQ(row.LevelRec, e[0].toInt());
      EXPECT_EQ(row.NameRec, e[1].toString());
      EXPECT_NEAR(row.KolSale, e[2].toDouble(), 1e-9);
      EXPECT_NEAR(row.ZSumSale, e[3].toDouble(), 1e-9);
      EXPECT_NEAR(row.SumSale, e[4].toDouble(), 1e-9);
      EXPECT_NEAR(row.KmpSale, e[5].toDouble(), 1e-9);
      EXPECT_NEAR(row.Kmp2Sale, e[6].toDouble(), 1e-9);
    }
    // The total is last.
    ASSERT_FALSE(r.ListRep.empty());
    EXPECT_EQ(r.ListRep.rbegin()->second.NameRec, QStringLiteral("Итого"));
  }
}

TEST_F(SaleUniverSql, NamesKeysAndTexts) {
  reports::TRepSaleUniver r;
  setUp(r, {7, 0, 1, 0, 0});
  r.Work();
  const reports::RepGrid g = r.FillGrid();
  QStringList names;
  for (int row = 1; row < g.rows; ++row) names << g.cell(1, row);
  // Day 8 lies in week 2; the buyers of one name by code under their week,
  // two indents below the week as level 2 is "(нет)"; the long name whole.
  EXPECT_EQ(names, (QStringList{QStringLiteral("Неделя 01.03.24 - 07.03.24"), QStringLiteral("          Бета"),
                                QStringLiteral("Неделя 08.03.24 - 14.03.24"), QStringLiteral("          Бета"),
                                QStringLiteral("Неделя 29.03.24 - 04.04.24"),
                                QStringLiteral("          Очень длинное имя покупателя больше тридцати букв"),
                                QStringLiteral("Итого")}));
  EXPECT_EQ(g.cell(1, 0), QStringLiteral("Период (неделя)/Покупатель"));
  // Week 2: 2 × 90 − 15 sold at 2 × 100 − 10 cost: a negative markup and
  // percent; week 5 cost nothing: no percent.
  EXPECT_EQ(g.cols, 9);
  EXPECT_EQ(g.cell(2, 0), QStringLiteral("Кол-во"));
  EXPECT_EQ(g.cell(8, 0), QStringLiteral("Наценка,%"));
  EXPECT_EQ(g.cell(2, 3), QStringLiteral("1"));
  EXPECT_EQ(g.cell(3, 3), QStringLiteral("190.00"));
  EXPECT_EQ(g.cell(5, 3), QStringLiteral("-25.00"));
  EXPECT_EQ(g.cell(8, 3), QStringLiteral("-13.2"));
  EXPECT_EQ(g.cell(8, 5), QString());
  EXPECT_EQ(r.RowLevel, (std::vector<int>{0, 1, 3, 1, 3, 1, 3, 0}));

  // With no field checked the grid has the level and the name only; a
  // period without sales gives the heading row alone.
  r.Fields.fill(false);
  r.datb = EncodeDateSafe(1, 5, 24);
  r.date = EncodeDateSafe(1, 6, 24);
  r.Work();
  const reports::RepGrid empty = r.FillGrid();
  EXPECT_EQ(empty.cols, 2);
  EXPECT_EQ(empty.rows, 1);
  EXPECT_EQ(empty.fixedRows, 0);
}

TEST_F(SaleUniverSql, TheWorkbooksWithTitleAndOutline) {
  reports::TRepSaleUniver r;
  setUp(r, {2, 1, 3, 0, 0});
  r.GrSet[0] = 0b1100;  // goods groups 2 and 3
  r.Work();
  const reports::RepGrid g = r.FillGrid();
  QTemporaryDir out;
  const QString titled = out.filePath(QStringLiteral("t.xlsx")), outlined = out.filePath(QStringLiteral("o.xlsx"));
  office::writeXlsx(r.TitledBook(g, 1.0, r.GroupsText()), titled);
  office::writeXlsx(r.OutlineBook(g), outlined);
  const QJsonObject t = test::runPythonJson(QStringLiteral(R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(json.dumps({"title": [ws.cell(r, 2).value for r in range(1, 5)], "a5": ws.cell(5, 2).value,
                  "row6": ws.cell(6, 2).value, "row7": [ws.cell(7, c).value for c in range(1, 4)]}))
)"),
                                                        {titled})
                            .object();
  EXPECT_EQ(t["title"].toArray()[0].toString(), QStringLiteral("Анализ продаж с 01.03.24 по 01.04.24"));
  EXPECT_EQ(t["title"].toArray()[3].toString(), QStringLiteral(" только товары из групп Чай;Кофе;"));
  EXPECT_TRUE(t["a5"].isNull());
  EXPECT_EQ(t["row6"].toString(), QStringLiteral("Покупатель (группа)/Покупатель/Товар"));
  EXPECT_EQ(t["row7"].toArray()[1].toString(), QStringLiteral("Опт"));

  const QJsonObject o = test::runPythonJson(QStringLiteral(R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(json.dumps({"below": ws.sheet_properties.outlinePr.summaryBelow,
                  "levels": [ws.row_dimensions[r].outline_level for r in range(1, ws.max_row + 1)],
                  "first": [ws.cell(r, 1).value for r in range(1, ws.max_row + 1)]}))
)"),
                                            {outlined})
                            .object();
  EXPECT_FALSE(o["below"].toBool(true));
  // Only groups 2 and 3 (by the lines' own group): buyer 1002 has no line
  // left. Each group holds the rows under one row of the level above; the
  // heading and the total stay outside.
  QStringList levels, first;
  for (const QJsonValue v : o["levels"].toArray()) levels << QString::number(v.toInt());
  for (const QJsonValue v : o["first"].toArray()) first << QString::number(v.toInt());
  EXPECT_EQ(first.join(' '), QStringLiteral("0 1 2 3 1 2 3 3 0"));
  EXPECT_EQ(levels.join(' '), QStringLiteral("0 1 2 3 1 2 3 3 0"));
}

TEST_F(SaleUniverSql, TheWindowFromItsMenuRow) {
  const shell::MenuRow* row = shell::FindMenuRow(QStringLiteral("MenuRepSaleUniver"));
  ASSERT_TRUE(row);
  EXPECT_EQ(row->guard, shell::MenuGuard::SqlOnly);
  shell::WindowRegistry reg;
  reports::registerAnalyticsWindows(reg);
  shell::WindowRequest req;
  req.className = QString::fromLatin1(row->cls);
  auto* w = qobject_cast<reports::TFormRepSaleUniver*>(reg.create(req));
  ASSERT_TRUE(w);
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->show();
  // Sorted items, "(нет)" chosen at first.
  EXPECT_EQ(w->ComBoxG[0]->count(), 12);
  EXPECT_EQ(w->ComBoxG[0]->currentData().toInt(), 0);
  EXPECT_EQ(w->CLBoxFields->count(), 7);
  test::setMarch2024();
  w->ComBoxG[0]->setCurrentIndex(w->ComBoxG[0]->findData(4));
  w->ComBoxG[1]->setCurrentIndex(w->ComBoxG[1]->findData(3));
  w->CLBoxFields->item(2)->setCheckState(Qt::Checked);  // "Сумма,продажа"
  w->ButtonWork->click();
  EXPECT_EQ(w->PCReport->currentWidget(), w->SheetGrid);
  ASSERT_EQ(w->StGrid->columnCount(), 3);
  // Кофе 90 (Кофе 180, Подарок 0), Чай 45 (Чай 45), Бакалея 42 (Сахар 42), total 267.
  QStringList rows;
  for (int i = 1; i < w->StGrid->rowCount(); ++i)
    rows << w->StGrid->item(i, 1)->text().trimmed() + QLatin1Char('=') + w->StGrid->item(i, 2)->text();
  EXPECT_EQ(rows.join(';'), QStringLiteral("Бакалея=42.00;Сахар=42.00;Кофе=180.00;Кофе=180.00;Подарок=0.00;"
                                           "Чай=45.00;Чай=45.00;Итого=267.00"));
  // The export with outline from the grid's menu hands its workbook over.
  office::ScopedJournalLauncher journal;
  for (QAction* a : w->PMenuG->actions())
    if (a->objectName() == QLatin1String("MenuExpotExcelWithGr")) a->trigger();
  ASSERT_EQ(journal.journal.opened.size(), 1);
  EXPECT_TRUE(QFile::exists(journal.journal.opened[0]));
  QFile::remove(journal.journal.opened[0]);
  delete w;
}

}  // namespace
}  // namespace lmw
