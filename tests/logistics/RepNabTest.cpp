// The picker statistics on the database: a picker's lines, quantity and
// weight of the month by its goods groups, the groups stored as typed, a
// column per refresh when columns are added; not available in file mode.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include "base/text/CodePage.h"
#include "db/dm/SalesForce.h"
#include "logistics/RepNab.h"
#include "logistics/ui/stats/FormRepNab.h"
#include "logistics/ui/stats/FormRepNab2.h"
#include "logistics/ui/LogisticsWindows.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "store/NamedLists.h"
#include "support/DocSqlFixture.h"
#include "StepTestUtil.h"

namespace lmw::test {
namespace {

// Puts picked invoices into a test database and checks two statistics over them: one gives a
// picker's lines, quantity and weight for a month, the other the weight of the month and of the
// day with the pay for both. The global name list supplies the pickers, and the tests rename its
// entries to give them a department. Goods groups set for a picker through the first statistics
// also limit the second. The window tests follow the same figures through the menu, then switch to
// file mode, where no window opens.
class RepNabSql : public DocSqlFixture {
 protected:
  void SetUp() override {
    DocSqlFixture::SetUp();
    auto& names = namedLists().CarNames;
    // The list is global, so it is emptied before the three entries are set; the tests count on
    // there being no others.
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
    // The returned id ties the goods lines to this header; without a positive one the inserts
    // below would have nothing to belong to.
    const int id = dm->InsertNkl(z, 0, 0, 0, 10, true);
    ASSERT_GT(id, 0) << dm->lastError().toStdString();
    for (const auto& l : lines)
      execSql(db.params, QStringLiteral("INSERT INTO NT (ID, NN, S, KOL, KMP, KMP2) VALUES (%1, 101, %2, %3, 1, %4)")
                             .arg(id)
                             .arg(l[0])
                             .arg(l[1])
                             .arg(l[2]));
    // The picker is linked by the invoice number, not by the id, so the numbers within a test must
    // differ.
    ASSERT_TRUE(DataModSalesForce().InsertNabor(n, 1, picker, 1));
  }
};

TEST_F(RepNabSql, APickersMonthByItsGroups) {
  // The lines weigh 3 * 2.1 = 6.3 and 2 * 3.15 = 6.3. Together that is 12.6, shown as 13; rounding
  // line by line would have given 12.
  picked(5, 15, 3, 1, {{{4, 3, 2.1}}, {{7, 2, 3.15}}});
  picked(6, 2, 4, 1, {{{4, 10, 1}}});  // next month
  picked(7, 16, 3, 3, {{{4, 10, 1}}});  // another picker
  // Any day of the month selects the whole month: the 20th still finds the invoice of the 15th.
  const TDateTime month = at(20, 10);
  EXPECT_EQ(TRepNab::Column(QStringLiteral("Иванов 2#"), 1, QString(), month),
            (QStringList{QStringLiteral("Иванов 2#"), QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("13")}));
  // Blanks around the typed groups do no harm, and group 9, which has no goods, adds nothing.
  // Group 7 alone has one line, 2 pieces and 6.3 kg.
  EXPECT_EQ(TRepNab::Column(QStringLiteral("Иванов 2#"), 1, QStringLiteral(" 7;9 "), month).mid(1),
            (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("6")}));
  // A code without picked invoices gives zeros, not empty cells.
  EXPECT_EQ(TRepNab::Column(QStringLiteral("x"), 2, QString(), month).mid(1),
            (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}));
  std::vector<int> codes;
  // The codes are filled in step with the names, so an index in one list fits the other. The entry
  // marked [М] is left out.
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
  // Opens on the first day of the current month.
  EXPECT_EQ(w->DTPSel->date(), QDate(2024, 3, 1));
  EXPECT_EQ(w->ComBoxNab->count(), 2);
  // Changing the text is enough to store it for the selected picker.
  w->EdGr->setText(QStringLiteral("4;"));
  EXPECT_EQ(TRepNab::Groups(1), QStringLiteral("4;"));  // before any refresh
  w->CBoxAdd->setChecked(true);
  // With the box ticked a refresh adds a column even for the same picker: the labels and three
  // results make four columns.
  for (int i = 0; i < 3; ++i) w->ButRefClick();
  EXPECT_EQ(w->SGRep->columnCount(), 4);
  EXPECT_EQ(w->SGRep->item(0, 3)->text(), QStringLiteral("Иванов 2#"));
  EXPECT_EQ(w->SGRep->item(3, 3)->text(), QStringLiteral("6"));
  shot(w, QStringLiteral("FormRepNab"));
  w->CBoxAdd->setChecked(false);
  w->ButRefClick();
  // Unticked, the refresh drops the collected columns and leaves the labels and one result.
  EXPECT_EQ(w->SGRep->columnCount(), 2);
  // Another picker shows its own groups.
  w->ComBoxNab->setCurrentIndex(1);
  EXPECT_EQ(w->EdGr->text(), QString());
  w->ComBoxNab->setCurrentIndex(0);
  // Showing the other picker's empty groups has not overwritten the stored ones.
  EXPECT_EQ(w->EdGr->text(), QStringLiteral("4;"));
  delete w;
  globals().FlagSQL = false;
  // The earlier window is already deleted, so the null below shows that file mode refused to open
  // a new one.
  menu.Click(QStringLiteral("MenuRepNabStat"));
  EXPECT_EQ(shell::windowRegistry().current(QStringLiteral("TFormRepNab")), nullptr);
  EXPECT_TRUE(shown(300));
}

TEST(RepNab2, TheDepartmentIsTheNameBeforeTheFirstHashAndItsRateHasAPoint) {
  // The blank before the hash belongs to the department, and a name without a hash gives an empty
  // one.
  const struct {
    const char* name;
    const char* department;
  } names[] = {{"Петров #2", "Петров "}, {"Иванов 2#", "Иванов 2"}, {"А#б#в", "А"}, {"Петров", ""}};
  for (const auto& c : names)
    EXPECT_EQ(TRepNab2::Department(QString::fromUtf8(c.name)), QString::fromUtf8(c.department)) << c.name;
  // The first two keys differ just by the trailing blank and are separate departments with rates
  // of their own.
  const QStringList rates{QStringLiteral("Петров=100"), QStringLiteral("Петров =2.5"), QStringLiteral("Иванов 2=1,5"),
                          QStringLiteral("=7")};
  EXPECT_EQ(TRepNab2::Rate(rates, QStringLiteral("Петров ")), 2.5);
  EXPECT_EQ(TRepNab2::Rate(rates, QStringLiteral("петров")), 100);  // keys as the list compares them
  EXPECT_EQ(TRepNab2::Rate(rates, QStringLiteral("Иванов 2")), 0);  // a comma is not a number here
  EXPECT_EQ(TRepNab2::Rate(rates, QStringLiteral("Сидоров")), 0);
  EXPECT_EQ(TRepNab2::Rate(rates, QString()), 7);  // the pickers without a department
}

TEST_F(RepNabSql, TheSecondStatisticsPayTheMonthsAndTodaysWeightAtTheDepartmentsRate) {
  CommonFolder common;
  // Gives the picker the department "Петров ", with its trailing blank, to match the key of the
  // rate.
  namedLists().CarNames[2].setName(QStringLiteral("Петров #2"));
  picked(5, 15, 3, 3, {{{4, 3, 2.1}}});  // today, 6.3 kg
  picked(6, 2, 3, 3, {{{4, 1, 6.3}}});   // earlier in the month
  picked(7, 1, 4, 3, {{{4, 1, 50}}});    // next month
  const TDateTime now = at(15, 10);
  const QStringList rates{QStringLiteral("Петров =2")};
  // The pay is worked out from the unrounded weight. The month's 12.6 kg at 2 is 25.2, shown as
  // 25, where the rounded 13 would give 26; today's 6.3 kg gives 12.6, shown as 13.
  EXPECT_EQ(TRepNab2::Row(QStringLiteral("Петров #2"), 3, rates, now, now),
            (QStringList{QStringLiteral("Петров #2"), QStringLiteral("13"), QStringLiteral("6"), QStringLiteral("25"),
                         QStringLiteral("13")}));
  // Without the trailing blank the key does not match, so the rate is 0 and so are both payments.
  EXPECT_EQ(TRepNab2::Row(QStringLiteral("Петров #2"), 3, {QStringLiteral("Петров=2")}, now, now).mid(3),
            (QStringList{QStringLiteral("0"), QStringLiteral("0")}));
  // The goods were all of group 4, so limiting the picker to group 7 leaves no weight.
  TRepNab::SetGroups(3, QStringLiteral("7"));  // the picker's own groups count
  EXPECT_EQ(TRepNab2::Row(QStringLiteral("Петров #2"), 3, rates, now, now).mid(1, 2),
            (QStringList{QStringLiteral("0"), QStringLiteral("0")}));
  // The rates as a name-value file of the COMMON folder; none before it is written.
  EXPECT_TRUE(TRepNab2::LoadRates().isEmpty());
  ASSERT_TRUE(TRepNab2::SaveRates({QStringLiteral("Петров =2"), QStringLiteral("Иванов 2=1.5")}));
  QFile f(common.tmp.filePath(QStringLiteral("repNabN.txt")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Compares raw bytes: code page 1251, CRLF after both entries, and the blank before the equals
  // sign kept, since it is part of the key.
  EXPECT_EQ(f.readAll(), cp::toCp1251(QStringLiteral("Петров =2\r\nИванов 2=1.5\r\n")));
  EXPECT_EQ(TRepNab2::LoadRates(), (QStringList{QStringLiteral("Петров =2"), QStringLiteral("Иванов 2=1.5")}));
}

TEST_F(RepNabSql, TheSecondMenuWindowKeepsTicksAndRatesForTheNextTime) {
  CommonFolder common;
  namedLists().CarNames[2].setName(QStringLiteral("Петров #2"));
  namedLists().CarNames[3].setNom(4);
  namedLists().CarNames[3].setName(QStringLiteral("Акимов"));
  picked(5, 15, 3, 3, {{{4, 3, 2.1}}});
  registerLogisticsWindows(shell::windowRegistry());
  globals().ConfigCode = QStringLiteral("Varnet");
  shell::TMainMenu menu(nullptr, shell::windowRegistry());
  // Gives null when the menu opens no window, so the same call serves the reopening and the
  // refusal in file mode.
  const auto open = [&] {
    menu.Click(QStringLiteral("MenuRepNabStat2"));
    return dynamic_cast<TFormRepNab2*>(shell::windowRegistry().current(QStringLiteral("TFormRepNab2")));
  };
  auto* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->DTPSel->date(), QDate(2024, 3, 1));
  ASSERT_EQ(w->CLBoxNab->count(), 3);  // sorted by name
  EXPECT_EQ(w->CLBoxNab->item(0)->text(), QStringLiteral("Акимов"));
  EXPECT_EQ(w->CLBoxNab->item(2)->text(), QStringLiteral("Петров #2"));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(w->CLBoxNab->item(i)->checkState(), Qt::Unchecked);
  EXPECT_EQ(w->ValEdit->rowCount(), 0);
  w->ValEdit->insertRow(0);
  w->ValEdit->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Петров ")));
  w->ValEdit->setItem(0, 1, new QTableWidgetItem(QStringLiteral("3")));
  w->ValEdit->insertRow(1);
  // Keys are compared without case, so the refresh keeps the first row with its rate of 3 and
  // drops this one.
  w->ValEdit->setItem(1, 0, new QTableWidgetItem(QStringLiteral("петров ")));  // a second row of one key
  w->ValEdit->setItem(1, 1, new QTableWidgetItem(QStringLiteral("9")));
  w->CLBoxNab->item(2)->setCheckState(Qt::Checked);
  w->ButRef->click();
  // One picker is ticked, so the grid has the heading and a single row.
  ASSERT_EQ(w->SGRep->rowCount(), 2);
  EXPECT_EQ(w->SGRep->item(0, 2)->text(), QStringLiteral("Вес за месяц"));
  EXPECT_EQ(w->SGRep->item(1, 1)->text(), QStringLiteral("Петров #2"));
  EXPECT_EQ(w->SGRep->item(1, 2)->text(), QStringLiteral("6"));
  // The unrounded 18.9 becomes 19; the rounded weight of 6 would have given 18.
  EXPECT_EQ(w->SGRep->item(1, 4)->text(), QStringLiteral("19"));  // 6.3 kg at 3
  EXPECT_EQ(w->ValEdit->rowCount(), 1);
  shot(w, QStringLiteral("FormRepNab2"));
  delete w;
  // A new window shows that the ticks and rates were stored and not just held by the deleted one.
  w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->CLBoxNab->item(2)->checkState(), Qt::Checked);
  EXPECT_EQ(w->CLBoxNab->item(0)->checkState(), Qt::Unchecked);
  ASSERT_EQ(w->ValEdit->rowCount(), 1);
  EXPECT_EQ(w->ValEdit->item(0, 1)->text(), QStringLiteral("3"));
  delete w;
  globals().FlagSQL = false;
  EXPECT_EQ(open(), nullptr);
  EXPECT_TRUE(shown(300));
}

}  // namespace
}  // namespace lmw::test
