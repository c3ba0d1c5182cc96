// The profit and loss by goods groups on the embedded engine: the grid
// against the fixture's reading of the same database (a group in two
// columns, a column without sales, a branch), typed cells stored in
// INFO_VAL under their keys and read back by "Обновить", the empty list,
// the settings file, and the refusal of the data folder.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QPushButton>
#include <QTableWidget>

#include "base/text/CodePage.h"
#include "base/dates/FormatSettings.h"
#include "db/DataMod.h"
#include "reports/analytics/AnalyticsTestSupport.h"
#include "reports/analytics/misc/GroupPL2.h"
#include "reports/analytics/ui/AnalyticsWindows.h"
#include "reports/analytics/misc/ui/FormRepGroupPL2.h"
#include "shell/menu/MainMenuTable.h"
#include "shell/WindowRegistry.h"

namespace lmw {
namespace {

// March 2024: groups 2 (cost 400, sales 500), 3 (100 / 150) and 4 (50 / 60,
// in no column); an unposted invoice and an April one count nowhere.
// Buyer 1001 lies in group 101, the branch "Север"; 1002 in 102, no
// branch. Rejects of group 2: 20 live, 5 deleted, 7 in April. Typed before:
// the rent (line 9) for "(все)" and the taxes (line 8) for "Север".
const char* const kPL2Store = R"({
  "whole": true, "ks": 3,
  "clients": {"1001": [101, "Север-1"], "1002": [102, "Юг-1"]},
  "names": {"1": "Склад", "101": "Северные", "102": "Южные"},
  "client_cards": [{"kod": 101, "name": "Северные"}, {"kod": 102, "name": "Южные"},
                   {"kod": 1001, "name": "Север-1", "gr": 101}, {"kod": 1002, "name": "Юг-1", "gr": 102}],
  "invoices": [
    {"n": 1, "h": 1, "d": 3, "m": 3, "g": 24, "kod": 1001, "lines": [
      {"nn": 1, "name": "Чай", "s": 2, "kol": 4, "cz": 100, "czg": 125},
      {"nn": 2, "name": "Кофе", "s": 3, "kol": 1, "cz": 100, "czg": 150}]},
    {"n": 2, "h": 1, "d": 20, "m": 3, "g": 24, "kod": 1002, "lines": [
      {"nn": 3, "name": "Сахар", "s": 4, "kol": 5, "cz": 10, "czg": 12}]},
    {"n": 3, "f1": 0, "h": 1, "d": 21, "m": 3, "g": 24, "kod": 1002, "lines": [
      {"nn": 1, "name": "Чай", "s": 2, "kol": 50, "cz": 100, "czg": 125}]},
    {"n": 4, "h": 1, "d": 1, "m": 4, "g": 24, "kod": 1001, "lines": [
      {"nn": 1, "name": "Чай", "s": 2, "kol": 50, "cz": 100, "czg": 125}]}
  ],
  "sql_rows": {
    "KLIENT_TAG": [{"CODE": 101, "CODE_TAG": 1, "TAG": "Север"}],
    "REJECT": [{"ID": 1, "FLAGDEL": 0, "DOCDAT": "date:2024-03-05", "KLCODE": 1001, "GR": 2, "KOL": 2, "ZCEN": 10, "RCEN": 12},
               {"ID": 2, "FLAGDEL": 1, "DOCDAT": "date:2024-03-06", "KLCODE": 1001, "GR": 2, "KOL": 1, "ZCEN": 5, "RCEN": 6},
               {"ID": 3, "FLAGDEL": 0, "DOCDAT": "date:2024-04-02", "KLCODE": 1001, "GR": 2, "KOL": 1, "ZCEN": 7, "RCEN": 8}],
    "INFO_VAL": [{"INFO_KOD": 10, "INFO_KEY": "#(все)#2024#3#9#Всего#", "INFO_COUNT": 0, "INFO_SUM": 60},
                 {"INFO_KOD": 10, "INFO_KEY": "#Север#2024#3#8#Всего#", "INFO_COUNT": 0, "INFO_SUM": 45}]}
})";

const char* const kSettings = "Чай=2;3\r\nКофе=3\r\nПрочее=9\r\n";

class GroupPL2Sql : public test::AnalyticsSql {
 protected:
  std::unique_ptr<test::AnalyticsNames> names;
  shell::WindowRegistry reg;
  void SetUp() override {
    load(kPL2Store);
    names = std::make_unique<test::AnalyticsNames>(kPL2Store);
    globals().FlagSQL = true;
    QDir().mkpath(globals().DirCommon);
    reports::registerAnalyticsWindows(reg);
  }
  void TearDown() override {
    globals().FlagSQL = false;
    names.reset();
    AnalyticsSql::TearDown();
  }
  reports::TFormRepGroupPL2* open() {
    const shell::MenuRow* row = shell::FindMenuRow(QStringLiteral("MenuRepGroupPL2"));
    EXPECT_TRUE(row);
    if (!row) return nullptr;
    shell::WindowRequest req;
    req.className = QString::fromLatin1(row->cls);
    auto* w = qobject_cast<reports::TFormRepGroupPL2*>(reg.create(req));
    EXPECT_TRUE(w);
    if (w) {
      w->setAttribute(Qt::WA_DeleteOnClose, false);
      w->show();
      w->DTPSel->setDate(QDate(2024, 3, 17));
    }
    return w;
  }
  QJsonArray reference(const QString& branch, const QJsonArray& entries, const QJsonObject& typed = {}) {
    return test::analyticsReference(QStringLiteral("grouppl2"), desc,
                                    QJsonObject{{"year", 2024},
                                                {"month", 3},
                                                {"branch", branch},
                                                {"entries", entries},
                                                {"typed", typed},
                                                {"sep", QString(DefaultFormatSettings().DecimalSeparator)}})
        .array();
  }
  static void expectGrid(const reports::TFormRepGroupPL2& w, const QJsonArray& ref) {
    ASSERT_EQ(ref.size(), reports::TRepGroupPL2::RowCount);
    for (int r = 0; r < ref.size(); ++r) {
      const QJsonArray row = ref[r].toArray();
      ASSERT_EQ(w.SGRep->columnCount(), row.size() + 1);
      for (int c = 0; c < row.size(); ++c)
        EXPECT_EQ(w.SGRep->item(r, c + 1)->text(), row[c].toString())
            << w.SGRep->item(r, 0)->text().toStdString() << " column " << c + 1;
    }
  }
  static QTableWidgetItem* cell(reports::TFormRepGroupPL2& w, int tag, int col) {
    return w.SGRep->item(reports::TRepGroupPL2::RowOfLine(tag), col);
  }
};

const QJsonArray kEntries{QJsonArray{"Чай", "2;3"}, QJsonArray{"Кофе", "3"}, QJsonArray{"Прочее", "9"}};

TEST_F(GroupPL2Sql, TheGridAgreesWithTheFixtureAndTypedCellsAreKept) {
  test::writeFile(reports::TRepGroupPL2::SettingsPath(), cp::toCp1251(QString::fromUtf8(kSettings)));
  auto* w = open();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->ComBoxBO->count(), 2);
  EXPECT_EQ(w->ComBoxBO->itemText(1), QStringLiteral("Север"));
  ASSERT_EQ(w->ValEdit->rowCount(), 3);
  EXPECT_EQ(w->SGRep->item(36, 0)->text(), QStringLiteral(" (21)  ФОТ/9489"));
  w->ButRef->click();
  expectGrid(*w, reference(QStringLiteral("(все)"), kEntries));

  // Typed cells: the promotions of "Чай" (per column), the taxes (a total
  // spread by share), the payroll fund in percent; letters store 0.
  ASSERT_TRUE(cell(*w, 6, 2)->flags() & Qt::ItemIsEditable);
  EXPECT_FALSE(cell(*w, 6, 1)->flags() & Qt::ItemIsEditable);
  EXPECT_FALSE(cell(*w, 8, 2)->flags() & Qt::ItemIsEditable);
  EXPECT_FALSE(cell(*w, 3, 1)->flags() & Qt::ItemIsEditable);
  cell(*w, 6, 2)->setText(QStringLiteral("30"));
  cell(*w, 8, 1)->setText(QStringLiteral("120"));
  cell(*w, 21, 1)->setText(QStringLiteral("10"));
  cell(*w, 10, 3)->setText(QStringLiteral("abc"));
  TDataMod& dm = DataMod();
  EXPECT_DOUBLE_EQ(dm.SelectInfoValFloat(10, QStringLiteral("#(все)#2024#3#6#Чай#")), 30);
  EXPECT_DOUBLE_EQ(dm.SelectInfoValFloat(10, QStringLiteral("#(все)#2024#3#8#Всего#")), 120);
  EXPECT_DOUBLE_EQ(dm.SelectInfoValFloat(10, QStringLiteral("#(все)#2024#3#21#Всего#")), 10);
  EXPECT_DOUBLE_EQ(dm.SelectInfoValFloat(10, QStringLiteral("#(все)#2024#3#10#Кофе#")), 0);
  w->ButRef->click();
  const QJsonObject typed{{"#(все)#2024#3#6#Чай#", 30}, {"#(все)#2024#3#8#Всего#", 120},
                          {"#(все)#2024#3#21#Всего#", 10}};
  expectGrid(*w, reference(QStringLiteral("(все)"), kEntries, typed));
  // Group 3 stands in two columns: 150 twice in the total sales.
  EXPECT_EQ(cell(*w, 3, 1)->text(), QStringLiteral("800"));
  EXPECT_EQ(cell(*w, 8, 2)->text(), QStringLiteral("100"));  // 120 × 500 / 600

  // The branch's own values, not the sum of the others.
  w->ComBoxBO->setCurrentIndex(1);
  w->ButRef->click();
  expectGrid(*w, reference(QStringLiteral("Север"), kEntries));
  delete w;
}

TEST_F(GroupPL2Sql, AnEmptyListGivesTwoColumnsAndTheEditorSortsAndSaves) {
  QFile::remove(reports::TRepGroupPL2::SettingsPath());
  auto* w = open();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->ValEdit->rowCount(), 0);
  w->ButRef->click();
  EXPECT_EQ(w->SGRep->columnCount(), 2);
  expectGrid(*w, reference(QStringLiteral("(все)"), QJsonArray{}));
  EXPECT_EQ(cell(*w, 9, 1)->text(), QStringLiteral("60"));  // the typed rent still shows
  EXPECT_EQ(cell(*w, 109, 1)->text(), QStringLiteral("0"));

  w->SetEditorEntries({{QStringLiteral("чай"), QStringLiteral("2")}, {QStringLiteral("Кофе"), QStringLiteral("3")},
                       {QStringLiteral("Бакалея"), QStringLiteral("4")}});
  w->ButSort->click();
  const auto sorted = w->EditorEntries();
  ASSERT_EQ(sorted.size(), 3u);
  EXPECT_EQ(sorted[0].name, QStringLiteral("Бакалея"));
  EXPECT_EQ(sorted[2].name, QStringLiteral("чай"));
  // "Обновить" wrote the empty list; sorting writes nothing.
  EXPECT_EQ(test::readFile(reports::TRepGroupPL2::SettingsPath()), QByteArray());
  w->BSave->click();
  EXPECT_EQ(test::readFile(reports::TRepGroupPL2::SettingsPath()),
            cp::toCp1251(QStringLiteral("Бакалея=4\r\nКофе=3\r\nчай=2\r\n")));
  delete w;
}

}  // namespace
}  // namespace lmw
