// The picker statistics on the database: a picker's lines, quantity and
// weight of the month by its goods groups, the groups stored as typed, a
// column per refresh when columns are added; not available in file mode.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTableWidget>

#include "db/dm/SalesForce.h"
#include "logistics/RepNab.h"
#include "logistics/ui/FormRepNab.h"
#include "logistics/ui/LogisticsWindows.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "store/NamedLists.h"
#include "support/DocSqlFixture.h"
#include "StepTestUtil.h"

namespace lmw::test {
namespace {

class RepNabSql : public DocSqlFixture {
 protected:
  void SetUp() override {
    DocSqlFixture::SetUp();
    auto& names = namedLists().CarNames;
    for (auto& e : names) e = TGrupName();
    names[0].setNom(1);
    names[0].setName(QStringLiteral("Иванов 2#"));
    names[1].setNom(2);
    names[1].setName(QStringLiteral("Газель [М]"));
    names[2].setNom(3);
    names[2].setName(QStringLiteral("Петров"));
  }
  void TearDown() override {
    for (auto& e : namedLists().CarNames) e = TGrupName();
    DocSqlFixture::TearDown();
  }
  // An invoice of the day picked by the picker, lines (group, kol, kmp2).
  void picked(int32_t n, int day, int month, int picker, std::initializer_list<std::array<double, 3>> lines) {
    Naklad_1 z;
    z.setN(n);
    z.setD(uint8_t(day));
    z.setM(uint8_t(month));
    z.setG(24);
    z.setF1(true);
    z.setF2(true);
    z.setKod(1001);
    const int id = dm->InsertNkl(z, 0, 0, 0, 10, true);
    ASSERT_GT(id, 0) << dm->lastError().toStdString();
    for (const auto& l : lines)
      execSql(db.params, QStringLiteral("INSERT INTO NT (ID, NN, S, KOL, KMP, KMP2) VALUES (%1, 101, %2, %3, 1, %4)")
                             .arg(id)
                             .arg(l[0])
                             .arg(l[1])
                             .arg(l[2]));
    ASSERT_TRUE(DataModSalesForce().InsertNabor(n, 1, picker, 1));
  }
};

TEST_F(RepNabSql, APickersMonthByItsGroups) {
  picked(5, 15, 3, 1, {{{4, 3, 2.1}}, {{7, 2, 3.15}}});
  picked(6, 2, 4, 1, {{{4, 10, 1}}});  // next month
  picked(7, 16, 3, 3, {{{4, 10, 1}}});  // another picker
  const TDateTime month = at(20, 10);
  EXPECT_EQ(TRepNab::Column(QStringLiteral("Иванов 2#"), 1, QString(), month),
            (QStringList{QStringLiteral("Иванов 2#"), QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("13")}));
  EXPECT_EQ(TRepNab::Column(QStringLiteral("Иванов 2#"), 1, QStringLiteral(" 7;9 "), month).mid(1),
            (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("6")}));
  EXPECT_EQ(TRepNab::Column(QStringLiteral("x"), 2, QString(), month).mid(1),
            (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}));
  std::vector<int> codes;
  EXPECT_EQ(TRepNab::PickerNames(codes), (QStringList{QStringLiteral("Иванов 2#"), QStringLiteral("Петров")}));
  EXPECT_EQ(codes, (std::vector<int>{1, 3}));
}

TEST_F(RepNabSql, TheMenuWindowStoresGroupsAsTypedAndAddsColumns) {
  CommonFolder common;
  picked(5, 15, 3, 1, {{{4, 3, 2.1}}});
  registerLogisticsWindows(shell::windowRegistry());
  globals().ConfigCode = QStringLiteral("Varnet");
  shell::TMainMenu menu(nullptr, shell::windowRegistry());
  menu.Click(QStringLiteral("MenuRepNabStat"));
  auto* w = dynamic_cast<TFormRepNab*>(shell::windowRegistry().current(QStringLiteral("TFormRepNab")));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->DTPSel->date(), QDate(2024, 3, 1));
  EXPECT_EQ(w->ComBoxNab->count(), 2);
  w->EdGr->setText(QStringLiteral("4;"));
  EXPECT_EQ(TRepNab::Groups(1), QStringLiteral("4;"));  // before any refresh
  w->CBoxAdd->setChecked(true);
  for (int i = 0; i < 3; ++i) w->ButRefClick();
  EXPECT_EQ(w->SGRep->columnCount(), 4);
  EXPECT_EQ(w->SGRep->item(0, 3)->text(), QStringLiteral("Иванов 2#"));
  EXPECT_EQ(w->SGRep->item(3, 3)->text(), QStringLiteral("6"));
  shot(w, QStringLiteral("FormRepNab"));
  w->CBoxAdd->setChecked(false);
  w->ButRefClick();
  EXPECT_EQ(w->SGRep->columnCount(), 2);
  // Another picker shows its own groups.
  w->ComBoxNab->setCurrentIndex(1);
  EXPECT_EQ(w->EdGr->text(), QString());
  w->ComBoxNab->setCurrentIndex(0);
  EXPECT_EQ(w->EdGr->text(), QStringLiteral("4;"));
  delete w;
  globals().FlagSQL = false;
  menu.Click(QStringLiteral("MenuRepNabStat"));
  EXPECT_EQ(shell::windowRegistry().current(QStringLiteral("TFormRepNab")), nullptr);
  EXPECT_TRUE(shown(300));
}

}  // namespace
}  // namespace lmw::test
