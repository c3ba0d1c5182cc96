// The buyers of a branch with their forwarder and delivery weekdays, on
// the database: branches are tag 1 of the client groups, a buyer counts
// when it bought within 100 days; not available in file mode.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "logistics/RepDistr.h"
#include "logistics/ui/stats/FormRepDistr.h"
#include "logistics/ui/LogisticsWindows.h"
#include "platform/fb/Query.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "store/NamedLists.h"
#include "support/DocSqlFixture.h"
#include "StepTestUtil.h"

namespace lmw::test {
namespace {

class RepDistrSql : public DocSqlFixture {
 protected:
  void SetUp() override {
    DocSqlFixture::SetUp();
    auto& names = namedLists().CarNames;
    for (auto& e : names) e = TGrupName();
    names[4].setNom(5);
    names[4].setName(QStringLiteral("Газель [М]"));
    exec("INSERT INTO KLIENT (KLIENT_ID, KLIENT_TYPE_ID, KLIENT_KOD, KLIENT_NAME) VALUES (901, 3, 101, 'Опт 1')");
    exec("INSERT INTO KLIENT (KLIENT_ID, KLIENT_TYPE_ID, KLIENT_KOD, KLIENT_NAME) VALUES (902, 3, 102, 'Опт 2')");
    exec("INSERT INTO KLIENT (KLIENT_ID, KLIENT_TYPE_ID, KLIENT_KOD, KLIENT_NAME) VALUES (903, 3, 103, 'Сеть')");
    exec("INSERT INTO KLIENT_TAG (CODE, CODE_TAG, TAG) VALUES (101, 1, 'Север')");
    exec("INSERT INTO KLIENT_TAG (CODE, CODE_TAG, TAG) VALUES (102, 1, 'Север')");
    exec("INSERT INTO KLIENT_TAG (CODE, CODE_TAG, TAG) VALUES (103, 1, 'Восток')");
    buyer(1, 101, "Яковлев", 5, 150, 1);
    buyer(2, 102, "Борисов", 0, 150, 0);
    buyer(3, 101, "Андреев", 5, 150, 120);  // bought 120 days ago
    buyer(4, 103, "Восточный", 5, 150, 0);
  }
  void TearDown() override {
    for (auto& e : namedLists().CarNames) e = TGrupName();
    DocSqlFixture::TearDown();
  }
  void exec(const char* sql) { execSql(db.params, QString::fromUtf8(sql)); }
  // A buyer of a group delivered on Monday and Wednesday, with an invoice
  // of `days` ago.
  void buyer(int kod, int gr, const char* name, int car, int id, int days) {
    execSql(db.params, QStringLiteral("INSERT INTO KLIENT (KLIENT_ID, KLIENT_TYPE_ID, KLIENT_KOD, KLIENT_GRKOD, "
                                      "KLIENT_NAME, KLIENT_ADRESS, KLIENT_CARCODE, KLIENT_FLAGDAYR0, KLIENT_FLAGDAYR1, "
                                      "KLIENT_FLAGDAYR2) VALUES (%1, 2, %2, %3, '%4', 'ул. %4', %5, 1, 0, 1)")
                           .arg(kod)
                           .arg(kod + 1000)
                           .arg(gr)
                           .arg(QString::fromUtf8(name))
                           .arg(car));
    execSql(db.params, QStringLiteral("INSERT INTO NZ (NZ_ID, NZ_N, NZ_DAT, NZ_KOD, DOCS_CZG) VALUES (%1, %1, "
                                      "DATEADD(DAY, -%2, CURRENT_DATE), %3, 5)")
                           .arg(id + kod)
                           .arg(days)
                           .arg(kod + 1000));
  }
};

TEST_F(RepDistrSql, ABranchListsItsActiveBuyersOfAllItsGroups) {
  EXPECT_EQ(TRepDistr::Branches(), (QStringList{QStringLiteral("Восток"), QStringLiteral("Север")}));
  const auto rows = TRepDistr::Load(QStringLiteral("Север"));
  ASSERT_EQ(rows.size(), 2u);  // sorted by name, the one of 120 days ago left out
  EXPECT_EQ(rows[0].Name, QStringLiteral("Борисов"));
  EXPECT_EQ(rows[1].Name, QStringLiteral("Яковлев"));
  EXPECT_EQ(TRepDistr::Cells(rows[1]),
            (QStringList{"1001", "Яковлев", "Газель [М]", " *", "", " *", "", "", "", "", "ул. Яковлев"}));
  EXPECT_EQ(TRepDistr::Cells(rows[0])[2], QString());  // no forwarder
  EXPECT_EQ(rows[0].GrKod, 102);
}

// Only groups of the branch codes give branches; the groups and their tags
// are read at once, not two statements for each code of the range.
TEST_F(RepDistrSql, TheBranchesComeFromTheGroupsTagsInOneStatementEach) {
  exec("INSERT INTO KLIENT (KLIENT_ID, KLIENT_TYPE_ID, KLIENT_KOD, KLIENT_NAME) VALUES (904, 3, 460, 'Вне списка')");
  exec("INSERT INTO KLIENT_TAG (CODE, CODE_TAG, TAG) VALUES (460, 1, 'Запад')");  // a group past the range
  exec("INSERT INTO KLIENT_TAG (CODE, CODE_TAG, TAG) VALUES (104, 1, 'Юг')");     // no group of that code
  exec("INSERT INTO KLIENT (KLIENT_ID, KLIENT_TYPE_ID, KLIENT_KOD, KLIENT_NAME) VALUES (905, 3, 110, 'Пустой')");
  exec("INSERT INTO KLIENT_TAG (CODE, CODE_TAG, TAG) VALUES (110, 1, '  ')");
  exec("INSERT INTO KLIENT (KLIENT_ID, KLIENT_TYPE_ID, KLIENT_KOD, KLIENT_NAME) VALUES (906, 3, 111, 'Без тега')");
  const long long before = fb::Query::statementsRun();
  EXPECT_EQ(TRepDistr::Branches(), (QStringList{QStringLiteral("Восток"), QStringLiteral("Север")}));
  EXPECT_EQ(fb::Query::statementsRun() - before, 2);
}

TEST_F(RepDistrSql, TheMenuWindowLoadsTheChosenBranch) {
  CommonFolder common;
  registerLogisticsWindows(shell::windowRegistry());
  shell::TMainMenu menu(nullptr, shell::windowRegistry());
  menu.Click(QStringLiteral("MenuRepDistr"));
  auto* w = dynamic_cast<TFormRepDistr*>(shell::windowRegistry().current(QStringLiteral("TFormRepDistr")));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->ComBoxBO->count(), 2);
  w->ComBoxBO->setCurrentText(QStringLiteral("Север"));
  w->BRef->click();
  EXPECT_EQ(w->SelBO, QStringLiteral("Север"));
  ASSERT_EQ(w->StGRep->rowCount(), 2);
  EXPECT_EQ(w->StGRep->item(1, 1)->text(), QStringLiteral("Яковлев"));
  EXPECT_EQ(w->LabInfo->text(), QStringLiteral("Загружено 2 записей."));
  shot(w, QStringLiteral("FormRepDistr"));
  delete w;
  globals().FlagSQL = false;
  menu.Click(QStringLiteral("MenuRepDistr"));
  EXPECT_EQ(shell::windowRegistry().current(QStringLiteral("TFormRepDistr")), nullptr);
  EXPECT_TRUE(shown(300));
}

}  // namespace
}  // namespace lmw::test
