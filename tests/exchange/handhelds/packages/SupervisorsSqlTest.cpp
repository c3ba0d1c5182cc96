// The supervisors' week on the embedded engine, opened from its menu row:
// the Monday of a picked Sunday, the day window's ticks stored and removed,
// the list's "(Удал.) " mark and its restore, the map page.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

#include "docs/MenuOpen.h"
#include "exchange/handhelds/packages/FieldShots.h"
#include "exchange/handhelds/packages/HandheldProfile.h"
#include "exchange/handhelds/packages/RepsSqlFixture.h"
#include "exchange/handhelds/packages/ui/FormWorkSV.h"
#include "exchange/handhelds/packages/ui/RepsWindows.h"
#include "platform/ini/IniFile.h"
#include "platform/proc/Launcher.h"
#include "shell/WindowRegistry.h"

namespace lmw::test {

using namespace lmw::reps;

class SupervisorsSql : public RepsSql {
 protected:
  shell::WindowRegistry reg;
  QWidget mainWin;
  std::vector<QPointer<QObject>> shown;
  void SetUp() override {
    RepsSql::SetUp();
    registerRepsWindows(reg);
  }
  void TearDown() override {
    TFormWorkSV::DayRunner() = [](QWidget* w) { return shell::ShowWindowModal(w); };
    for (auto& w : shown) delete w.data();
    RepsSql::TearDown();
  }
};

TEST_F(SupervisorsSql, TheWeekTheDayWindowAndTheList) {
  auto* w = OpenFromMenu<TFormWorkSV>(reg, mainWin, shown, QStringLiteral("MenuWorkSV"),
                                      QStringLiteral("Работа супервайзеров"));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Работа супервайзеров"));
  EXPECT_EQ(w->DTPDatBegin->date(), QDate(2024, 3, 11));  // Friday 15th: its Monday
  // The list: two new supervisors, named and coded in their cells.
  w->ButAddF->click();
  w->ButAddF->click();
  ASSERT_EQ(w->ListRows.size(), 2u);
  EXPECT_NE(w->ListRows[0].ID, w->ListRows[1].ID);
  w->StGListSV->item(0, 1)->setText(QStringLiteral(" Яковлев "));
  ASSERT_EQ(w->ListRows.size(), 2u);
  w->StGListSV->item(0, 1)->setText(QStringLiteral("Антонов"));
  w->StGListSV->item(0, 2)->setText(QStringLiteral("sv1"));
  EXPECT_EQ(w->ListRows[1].NameSV, QStringLiteral("Яковлев"));
  EXPECT_EQ(w->ListRows[0].NameSV, QStringLiteral("Антонов"));
  EXPECT_EQ(w->ListRows[0].DirNameSV, QStringLiteral("sv1"));
  // "Удалить" marks, and again restores.
  w->StGListSV->setCurrentCell(1, 1);
  w->ButDelF->click();
  EXPECT_EQ(w->StGListSV->item(1, 1)->text(), QStringLiteral("(Удал.) Яковлев"));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM SV_LIST"), QStringLiteral("2"));

  // A Sunday picks the Monday before; the deleted one is not in the week.
  w->DTPDatBegin->setDate(QDate(2024, 3, 24));
  EXPECT_EQ(w->DTPDatBegin->date(), QDate(2024, 3, 18));
  w->ButRef->click();
  ASSERT_EQ(w->WeekRows.size(), 1u);
  EXPECT_EQ(w->SGWork->horizontalHeaderItem(1)->text(), QStringLiteral("18.03.2024 (пн) план"));
  EXPECT_EQ(w->SGWork->horizontalHeaderItem(14)->text(), QStringLiteral("24.03.2024 (вс) факт"));
  // The day window: two tasks ticked, one with empty texts.
  TFormWorkSV::DayRunner() = [](QWidget* d) {
    auto* day = static_cast<TFormDayWorkSV*>(d);
    EXPECT_EQ(day->LabInfo3->text(), QStringLiteral("sv1"));
    EXPECT_TRUE(day->LabInfo1->text().startsWith(QStringLiteral("19.03.2024 (")));
    day->CBoxWork[1]->setChecked(true);
    day->MPlanWork[1]->setPlainText(QStringLiteral("договор с сетью"));
    day->MResultWork[1]->setPlainText(QStringLiteral("подписан"));
    day->CBoxWork[3]->setChecked(true);
    day->ButSave->click();
    return int(day->result());
  };
  w->SGWorkDblClick(0, 3);  // Tuesday's plan
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM SV_WORK WHERE DAT = '2024-03-19'"), QStringLiteral("2"));
  EXPECT_EQ(w->SGWork->item(0, 3)->text(),
            QStringLiteral("Переговоры\n\rдоговор с сетью\n\rАудит точек\n\r"));
  EXPECT_EQ(w->SGWork->item(0, 4)->text(), QStringLiteral("подписан\n\r"));
  // Unticking deletes that task only.
  TFormWorkSV::DayRunner() = [](QWidget* d) {
    auto* day = static_cast<TFormDayWorkSV*>(d);
    EXPECT_TRUE(day->CBoxWork[3]->isChecked());
    EXPECT_EQ(day->MPlanWork[1]->toPlainText(), QStringLiteral("договор с сетью"));
    day->CBoxWork[3]->setChecked(false);
    day->ButSave->click();
    return int(day->result());
  };
  w->SGWorkDblClick(0, 4);
  EXPECT_EQ(scalar("SELECT LIST(WORK_CODE) FROM SV_WORK WHERE DAT = '2024-03-19'"), QStringLiteral("2"));
  // The map page of the row's supervisor and the column's day.
  ini::IniFile(MobIniPath()).writeString(QStringLiteral("MapServer"), QStringLiteral("Server"), QStringLiteral("maps.test"));
  proc::ScopedJournalLauncher browser;
  w->SGWork->setCurrentCell(0, 5);
  w->ButMapCom->click();
  ASSERT_EQ(browser.journal.journal.size(), 1);
  EXPECT_EQ(browser.journal.journal[0].path,
            QStringLiteral("http://maps.test/map.html?codetp=sv1&seldat=2024-03-20&nametp=%D0%90%D0%BD%D1%82%D0%BE%D0%BD%D0%BE%D0%B2"));
  fieldShot(w, "supervisors");
  // Restoring the deleted one brings it back to the week.
  w->StGListSV->setCurrentCell(1, 1);
  w->ButDelF->click();
  EXPECT_EQ(w->StGListSV->item(1, 1)->text(), QStringLiteral("Яковлев"));
  w->ButRef->click();
  EXPECT_EQ(w->WeekRows.size(), 2u);
}

}  // namespace lmw::test
