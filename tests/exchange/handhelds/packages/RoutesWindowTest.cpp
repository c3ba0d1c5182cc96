// The routes window opened offscreen from its menu rows on the embedded
// engine: the route tab's buttons and day rules, the map pages through the
// launcher's journal, the monitor's typed plans, the GPS month, the links
// and the exports read back by Python; in the data folder it is refused.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QPlainTextEdit>

#include "base/messages/MessageBox.h"
#include "docs/MenuOpen.h"
#include "exchange/handhelds/packages/HandheldProfile.h"
#include "exchange/handhelds/packages/FieldShots.h"
#include "exchange/handhelds/packages/RepsSqlFixture.h"
#include "exchange/handhelds/packages/ui/FormMagTP2018.h"
#include "exchange/handhelds/packages/ui/RepsWindows.h"
#include "base/text/CodePage.h"
#include "platform/HttpLoopback.h"
#include "platform/PyCheck.h"
#include "platform/ini/IniFile.h"
#include "platform/office/Handover.h"
#include "platform/proc/Launcher.h"
#include "shell/WindowRegistry.h"
#include "store/NamedLists.h"

namespace lmw::test {

using namespace lmw::reps;

namespace {

// Representative 5 hands over through ".../North", 7 has no handheld.
void writeProfiles(bool withMapServer) {
  // Both keys go into the one profile file: a section named by the representative's number, and
  // MapServer shared by all of them.
  ini::IniFile f(MobIniPath());
  // The folder is written with a capital and a trailing space on purpose. The windows must reduce
  // "/srv/ftp/North " to its last part, trimmed and in lower case, and the tests look for that
  // "north" in SelDir, in LIST_DIR_TP and in the plan keys.
  f.writeString(QStringLiteral("5"), QStringLiteral("FTPDir"), QStringLiteral("/srv/ftp/North "));
  if (withMapServer) f.writeString(QStringLiteral("MapServer"), QStringLiteral("Server"), QStringLiteral("maps.test:81"));
}

}  // namespace

// Fixture for the routes window on the SQL store. It registers the windows, writes the handheld
// profiles and replaces message boxes and the browser with recorders, so a test drives the real
// widgets and then reads what was asked or opened. Tests that depend on other settings must write
// them before calling open().
class RoutesWindow : public RepsSql {
 protected:
  shell::WindowRegistry reg;
  QWidget mainWin;
  // QPointer turns null when a window is destroyed earlier, so deleting what is left in TearDown
  // cannot delete a window twice.
  std::vector<QPointer<QObject>> shown;
  // Held by pointer because a plain member would be constructed before SetUp runs, ahead of the
  // presenter that the base class installs.
  std::unique_ptr<ScopedRecordingPresenter> boxesHolder;
  // Records each address that would have gone to the browser; the tests count these entries and
  // compare them in order.
  proc::ScopedJournalLauncher browser;
  RecordingPresenter& rec() { return boxesHolder->rec; }
  void SetUp() override {
    RepsSql::SetUp();
    // After the store's own presenter.
    boxesHolder = std::make_unique<ScopedRecordingPresenter>();
    registerRepsWindows(reg);
    // Must come before a window is opened, as the list of representatives is checked straight
    // after opening.
    writeProfiles(true);
  }
  // Undone in reverse order: the windows go while the recorder and the store still exist, then the
  // recorder, and the base class takes down the store last.
  void TearDown() override {
    for (auto& w : shown) delete w.data();
    boxesHolder.reset();
    RepsSql::TearDown();
  }
  // Opens the window through its menu row, as an operator would, and keeps it in shown for
  // TearDown. The result is null when no window comes up, so each test asserts on it before use.
  TFormMagTP2018* open(const char* item = "MenuMagTA2018") {
    return OpenFromMenu<TFormMagTP2018>(reg, mainWin, shown, QString::fromLatin1(item),
                                        QStringLiteral("Маршруты торговых представителей"));
  }
};

TEST_F(RoutesWindow, BothMenuRowsOpenTheRoutesAndTheRouteTabFollowsTheDayRules) {
  TFormMagTP2018* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Маршруты торговых представителей"));
  // This opens through the second row; the rest of the test goes on with the first window in w.
  ASSERT_NE(open("MenuMagTA"), nullptr);  // the journal's row in the database mode
  ASSERT_EQ(w->ComBoxM->count(), 2);
  EXPECT_EQ(w->ComBoxM->itemText(0), QStringLiteral("Петров [north]"));
  EXPECT_EQ(w->SelDir, QStringLiteral("north"));
  // Representative 5 is registered; 7 without a handheld is not in the monitor.
  EXPECT_EQ(scalar("SELECT LIST(DIR_NAME) FROM LIST_DIR_TP"), QStringLiteral("north"));
  ASSERT_EQ(w->Monitor.Rows.size(), 1u);

  // The full list switches off the client filter box and must give at least three rows, because
  // rows 1 and 2 are picked below.
  w->CBoxFull->setChecked(true);
  EXPECT_FALSE(w->ComBoxKl->isEnabled());
  ASSERT_GE(w->StGListKl->rowCount(), 3);
  w->StGListKl->setCurrentCell(1, 1);
  EXPECT_TRUE(w->MemoInfo->toPlainText().startsWith(QStringLiteral("Код - ")));
  // The button adds the client of the current row in StGListKl, so the row has to be set before
  // each click.
  w->ButAdd->click();
  w->StGListKl->setCurrentCell(2, 1);
  w->ButAdd->click();
  ASSERT_EQ(w->StGPath->rowCount(), 2);
  // Pink exactly for the clients without three months' sales.
  for (int r = 0; r < 2; ++r)
    EXPECT_EQ(w->StGPath->item(r, 2)->background().color() == QColor(255, 182, 193),
              w->Route.Rows[size_t(r)].SumSaleItog < 1);
  // The copy takes the two-client route of the starting day, 15 March; the calendar then moves to
  // the 16th, where it is pasted. Pasting the same route again must leave two rows, not four.
  w->ButCopy->click();
  w->MCalendar->setSelectedDate(QDate(2024, 3, 16));
  w->ButPaste->click();
  w->ButPaste->click();
  EXPECT_EQ(w->StGPath->rowCount(), 2);
  // The 16th lies ahead, so this click gives the map-fut.html address, the first journal entry
  // checked below.
  w->ButMap->click();
  // A past day: viewed, mapped and copied only.
  w->MCalendar->setSelectedDate(QDate(2024, 3, 14));
  // Everything that would change the route is off on the 14th, while the two buttons that only
  // read it stay on.
  EXPECT_FALSE(w->ButAdd->isEnabled());
  EXPECT_FALSE(w->ButDel->isEnabled());
  EXPECT_FALSE(w->ButPaste->isEnabled());
  EXPECT_FALSE(w->ButDelPath->isEnabled());
  EXPECT_TRUE(w->ButMap->isEnabled());
  EXPECT_TRUE(w->ButCopy->isEnabled());
  w->ButMap->click();
  w->ButStat->click();
  // With nothing to report for the day, the label still shows its full text with zero times and
  // distance.
  EXPECT_EQ(w->LabStat->text(), QStringLiteral("Время 00:00 - 00:00 путь 0 км."));
  // Exactly two entries: one for each click on ButMap. Neither the statistics nor copying and
  // pasting may open a page.
  ASSERT_EQ(browser.journal.journal.size(), 2);
  // The name holds Cyrillic letters, a space and brackets, so it has to be percent-encoded as
  // UTF-8; the expected text is built with the same Qt function.
  EXPECT_EQ(browser.journal.journal[0].path,
            QStringLiteral("http://maps.test:81/map-fut.html?codetp=north&seldat=2024-03-16&nametp=") +
                QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("Петров [north]"))));
  EXPECT_TRUE(browser.journal.journal[1].path.startsWith(
      QStringLiteral("http://maps.test:81/map.html?codetp=north&seldat=2024-03-14&")));
  // Clearing asks first; "No" keeps the route.
  w->MCalendar->setSelectedDate(QDate(2024, 3, 16));
  // Answers are queued before the click, because the question is asked and answered inside click()
  // itself.
  rec().queueAnswer(MsgResult::No);
  w->ButDelPath->click();
  EXPECT_EQ(w->StGPath->rowCount(), 2);
  rec().queueAnswer(MsgResult::Yes);
  w->ButDelPath->click();
  EXPECT_EQ(w->StGPath->rowCount(), 0);
  ASSERT_FALSE(rec().journal.isEmpty());
  EXPECT_EQ(rec().journal.back().text, QStringLiteral("Очистить маршрут полностью ?"));
  fieldShot(w, "routes-path");
}

TEST_F(RoutesWindow, TheMonitorStoresTypedPlansAndTheGpsMonthMarksDaysWithoutAFix) {
  // The four rows differ in what the GPS tab must make of them: 4 March is a client visit without
  // a fix, 5 March has its fix marked "A", 6 March has "-" instead of a client, and 30 April falls
  // outside March on the last day of a shorter month.
  exec("INSERT INTO GPS_INFO VALUES ('north', '1001', '2024-03-04 09:00:00', 55.7, 37.6, '', 1)");
  exec("INSERT INTO GPS_INFO VALUES ('north', '1001', '2024-03-05 09:00:00', 55.7, 37.6, 'A', 1)");
  exec("INSERT INTO GPS_INFO VALUES ('north', '-', '2024-03-06 09:00:00', 55.7, 37.6, '', 0)");
  exec("INSERT INTO GPS_INFO VALUES ('north', '1001', '2024-04-30 09:00:00', 55.7, 37.6, '', 1)");
  TFormMagTP2018* w = open();
  ASSERT_NE(w, nullptr);
  w->PControl->setCurrentWidget(w->TSMonitor);
  // isVisibleTo asks whether the panel would show if the window did, which also works when the
  // window itself is not on the screen.
  EXPECT_FALSE(w->PanelListKl->isVisibleTo(w));
  ASSERT_EQ(w->StGMonitor->rowCount(), 1);
  EXPECT_EQ(w->StGMonitor->item(0, 18)->text(), QStringLiteral("north"));
  // Plan 0: empty cells, the plan columns tinted, an empty GPS cell yellow.
  EXPECT_EQ(w->StGMonitor->item(0, 10)->text(), QString());
  EXPECT_EQ(w->StGMonitor->item(0, 13)->text(), QString());
  EXPECT_EQ(w->StGMonitor->item(0, 10)->background().color(), QColor(255, 240, 245));
  EXPECT_EQ(w->StGMonitor->item(0, 19)->background().color(), QColor(255, 255, 0));
  // Setting the cell's text acts like typing: the change is stored at once. The comma is read as
  // the decimal sign, column 10 goes to CODE 3, and the key is made of year, month and folder,
  // here "#2024#03#north".
  w->StGMonitor->item(0, 10)->setText(QStringLiteral("1500,5"));
  EXPECT_EQ(scalar("SELECT PLANSUM FROM PLFAK WHERE STCODE = '#2024#03#north' AND CODE = 3").toDouble(), 1500.5);
  EXPECT_EQ(w->Monitor.Rows[0].PlanSum, 1500.5);
  // Text that is not a number must leave both the row in memory and the stored plan at 1500.5, not
  // turn them into zero.
  w->StGMonitor->item(0, 10)->setText(QStringLiteral("много"));
  EXPECT_EQ(w->Monitor.Rows[0].PlanSum, 1500.5);
  EXPECT_EQ(scalar("SELECT PLANSUM FROM PLFAK WHERE STCODE = '#2024#03#north' AND CODE = 3").toDouble(), 1500.5);
  // A point works as the decimal sign too. Column 14 is stored under CODE 4, beside the CODE 3
  // plan of the same month.
  w->StGMonitor->item(0, 14)->setText(QStringLiteral("200.25"));
  EXPECT_EQ(scalar("SELECT PLANSUM FROM PLFAK WHERE STCODE = '#2024#03#north' AND CODE = 4").toDouble(), 200.25);
  // A past month works with KWork 1; a future day cannot be mapped.
  w->MCalendarMon->setSelectedDate(QDate(2024, 2, 12));
  EXPECT_EQ(w->Monitor.Rows[0].KWork, 1.0);
  w->MCalendarMon->setSelectedDate(QDate(2024, 3, 20));
  EXPECT_FALSE(w->ButMapCom->isEnabled());
  w->MCalendarMon->setSelectedDate(QDate(2024, 3, 15));
  // 15 March: 11 of 21 weekdays gone.
  EXPECT_NEAR(w->Monitor.Rows[0].KWork, 11.0 / 21, 1e-12);
  fieldShot(w, "routes-monitor");

  w->PControl->setCurrentWidget(w->TSGPS);
  // Two leading columns, then one for each day. Day d stands in column d + 1, so 1 March is column
  // 2 and the 4th is column 5.
  ASSERT_EQ(w->StGWeekRep->columnCount(), 31 + 2);
  // Column 1 gives 1 although three of the inserted rows fall in March: the 5th has a fix and the
  // 6th has no client, which leaves the 4th.
  EXPECT_EQ(w->StGWeekRep->item(0, 1)->text(), QStringLiteral("1"));
  EXPECT_EQ(w->StGWeekRep->item(0, 4 + 1)->text(), QStringLiteral("Нет"));
  EXPECT_EQ(w->StGWeekRep->item(0, 5 + 1)->text(), QString());  // a fix that day
  EXPECT_EQ(w->StGWeekRep->item(0, 6 + 1)->text(), QString());  // no client
  EXPECT_EQ(w->StGWeekRep->horizontalHeaderItem(2)->text(), QStringLiteral("01.03.2024"));
  // April after March: 30 days, the 31st never counted.
  w->DTPSelGPS->setDate(QDate(2024, 4, 1));
  ASSERT_EQ(w->StGWeekRep->columnCount(), 30 + 2);
  EXPECT_EQ(w->StGWeekRep->item(0, 1)->text(), QStringLiteral("1"));
  // The array is indexed by the day number itself, so element 31 is a real slot that must stay
  // zero in a 30-day month.
  EXPECT_EQ(w->Monitor.Rows[0].VisitsByDay[31], 0);
  fieldShot(w, "routes-gps");
}

TEST_F(RoutesWindow, LinksAreKeptOncePerListAndGroupsShowYellow) {
  TFormMagTP2018* w = open();
  ASSERT_NE(w, nullptr);
  w->PControl->setCurrentWidget(w->TSLink);
  EXPECT_TRUE(w->PanelListKl->isVisibleTo(w));
  EXPECT_EQ(w->SelDirLink, QStringLiteral("north"));
  // Page 1 shows StGLink2 and page 0 shows StGLink; the add and delete buttons work on whichever
  // page is current.
  w->PCLink->setCurrentIndex(1);
  w->StGListKl->setCurrentCell(0, 1);
  w->ButAddLink->click();
  // The second click repeats the same client and must add nothing. The group button then brings
  // the second row, so three clicks end in two rows.
  w->ButAddLink->click();
  w->ButAddGrLink->click();
  ASSERT_EQ(w->StGLink2->rowCount(), 2);
  // Links share WORK_TP with the dated rows and are told apart by a fixed date: 1899-12-31 for
  // this list and 1899-12-30 for the debts.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM WORK_TP WHERE DAT = '1899-12-31'"), QStringLiteral("2"));
  int yellow = 0;
  // Each comparison adds 0 or 1. Only the group's row may be yellow, whichever of the two rows it
  // lands in.
  for (int r = 0; r < 2; ++r) yellow += w->StGLink2->item(r, 1)->background().color() == QColor(255, 255, 0);
  EXPECT_EQ(yellow, 1);
  // The same client may be in the debts too.
  w->PCLink->setCurrentIndex(0);
  // The client list still stands on row 0, so this is the same client as before; duplicates are
  // refused within one list, not across both.
  w->ButAddLink->click();
  EXPECT_EQ(w->StGLink->rowCount(), 1);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM WORK_TP WHERE DAT = '1899-12-30'"), QStringLiteral("1"));
  w->StGLink->setCurrentCell(0, 1);
  w->ButDelLink->click();
  EXPECT_EQ(w->StGLink->rowCount(), 0);
  // Deleting on the debts page must leave the other list's rows alone.
  EXPECT_EQ(w->StGLink2->rowCount(), 2);
  fieldShot(w, "routes-links");
}

TEST_F(RoutesWindow, TheRouteGridExportsReadBackInOpenpyxlAndOdfpy) {
  // Catches the exported files in the order they are handed over, so no office program starts and
  // their paths can be given to Python.
  office::ScopedJournalLauncher office;
  TFormMagTP2018* w = open();
  ASSERT_NE(w, nullptr);
  w->StGListKl->setCurrentCell(0, 1);
  w->ButAdd->click();
  ASSERT_EQ(w->StGPath->rowCount(), 1);
  // The export actions are found by object name. Excel is triggered first, which makes opened[0]
  // the workbook and opened[1] the Calc file.
  w->findChild<QAction*>(QStringLiteral("StGPathExcel"))->trigger();
  w->findChild<QAction*>(QStringLiteral("StGPathCalc"))->trigger();
  ASSERT_EQ(office.journal.opened.size(), 2);
  const QJsonDocument x = runPythonJson(QStringLiteral(R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(json.dumps([[c.value for c in r] for r in ws.iter_rows()]))
)"),
                                        {office.journal.opened[0]});
  // The heading and the single client, with no blank rows after them.
  ASSERT_EQ(x.array().size(), 2);
  EXPECT_EQ(x.array()[0].toArray()[2].toString(), QStringLiteral("Наименование клиента"));
  EXPECT_TRUE(x.array()[1].toArray()[2].toString().contains(QStringLiteral("[100")));
  const QJsonDocument o = runOdfPythonJson(QStringLiteral(R"(
rows = doc.spreadsheet.getElementsByType(table.TableRow)
print(json.dumps([[teletype.extractText(c) for c in r.getElementsByType(table.TableCell)] for r in rows]))
)"),
                                           {office.journal.opened[1]});
  ASSERT_GE(o.array().size(), 2);
  EXPECT_EQ(o.array()[0].toArray()[3].toString(), QStringLiteral("Статус"));
  // The exports are real files on disk, so the test removes them itself.
  for (const QString& f : office.journal.opened) QFile::remove(f);
}

TEST_F(RoutesWindow, ThePlanTabAndTheDevelopmentButtons) {
  // Two goods clusters in use.
  TGrupNameList& cl = namedLists().ClusterNames;
  // The cluster names are global, so a copy is kept to put back.
  const TGrupNameList keep = cl;
  for (int i : {1, 2}) {
    // The array counts from 0 and the codes from 1, so cluster 1 sits in element 0.
    cl[size_t(i - 1)].setKod(uint8_t(i));
    cl[size_t(i - 1)].setNom(i);
    cl[size_t(i - 1)].setName(i == 1 ? QStringLiteral("Чай") : QStringLiteral("Кофе"));
  }
  TFormMagTP2018* w = open();
  // Restored as soon as the window has filled its list, and before the assertion, so that a failed
  // opening does not leave changed names to later tests.
  cl = keep;
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->ListBoxClaster->count(), 2);
  w->PControl->setCurrentWidget(w->TSPlan);
  EXPECT_FALSE(w->PanelListKl->isVisibleTo(w));
  EXPECT_EQ(w->SelDirPlan, QStringLiteral("north"));
  w->ListBoxClaster->setCurrentRow(0);
  w->ButAddPlan->click();
  ASSERT_EQ(w->StGPlan->rowCount(), 1);
  w->StGPlan->item(0, 1)->setText(QStringLiteral("1000,5"));
  // The table keeps the exact 1000.5; only the cell's text is rounded to 1001.
  EXPECT_EQ(scalar("SELECT SUM(PLANSUM) FROM PLFAK WHERE STCODE = '#2024#03#north'").toDouble(), 1000.5);
  EXPECT_EQ(w->StGPlan->item(0, 1)->text(), QStringLiteral("1001"));  // no decimals, rounded
  // A planned month refuses the copy with the message.
  w->ButCopyPlan->click();
  ASSERT_FALSE(rec().journal.isEmpty());
  EXPECT_EQ(rec().journal.back().text, QStringLiteral("Таблица плана должна быть пустой."));
  // A picker on the 20th of April is moved to the 1st and copies March.
  w->DTPSelPlan->setDate(QDate(2024, 4, 20));
  EXPECT_EQ(w->StGPlan->rowCount(), 0);
  w->ButCopyPlan->click();
  EXPECT_EQ(w->DTPSelPlan->date(), QDate(2024, 4, 1));
  EXPECT_EQ(w->StGPlan->rowCount(), 1);
  // One line on the grid stands for two rows in PLFAK, so the copy must bring both into April.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM PLFAK WHERE STCODE = '#2024#04#north'"), QStringLiteral("2"));
  fieldShot(w, "routes-plan");

  // The development buttons ask first; "No" adds nothing.
  w->PControl->setCurrentWidget(w->TSPath);
  w->StGListKl->setCurrentCell(0, 1);
  w->ButAdd->click();
  ASSERT_EQ(w->StGPath->rowCount(), 1);
  rec().queueAnswer(MsgResult::No);
  w->ButProgresAKB->click();
  EXPECT_EQ(rec().journal.back().text, QStringLiteral("Добавить точки развития АКБ ?"));
  rec().queueAnswer(MsgResult::Yes);
  w->ButProgresAKB->click();  // no outlets: nothing found
  EXPECT_EQ(w->StGPath->rowCount(), 1);
  EXPECT_EQ(w->Radius(), 500);
  // The report is about the current row of the route, and its text opens with that place, so a row
  // has to be chosen first.
  w->StGPath->setCurrentCell(0, 2);
  w->ButVideoProgres->click();
  EXPECT_EQ(rec().journal.back().caption, QStringLiteral("Информация !"));
  EXPECT_TRUE(rec().journal.back().text.startsWith(QStringLiteral("Список точек развития рядом с ")));
}

TEST_F(RoutesWindow, TheMonitorSendsAMessageToTheSelectedRepresentative) {
  LoopbackHttp http({{200, "ok"}});
  // The server's address goes into the settings before the window opens; the port is whichever one
  // the loopback server was given.
  ini::IniFile(globals().DirCommon + "/Global.ini")
      .writeString("System", "ServerMes", QStringLiteral("http://127.0.0.1:%1/monitor.php").arg(http.port()));
  TFormMagTP2018* w = open();
  ASSERT_NE(w, nullptr);
  w->PControl->setCurrentWidget(w->TSMonitor);
  // The selected monitor row decides the receiver: its folder "north" is posted as "dir".
  w->StGMonitor->setCurrentCell(0, 0);
  w->EdTitle->setText(QStringLiteral(" Новый приход "));
  w->EdMes->setText(QStringLiteral("Чай 10 шт"));
  w->ButSend->click();
  ASSERT_EQ(http.seen().size(), 1u);
  EXPECT_EQ(http.seen()[0].part("dir")->data, "north");
  // The title is typed with spaces around it and must arrive trimmed, in code page 1251 and not in
  // UTF-8.
  EXPECT_EQ(http.seen()[0].part("title")->data, cp::toCp1251(QStringLiteral("Новый приход")));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM LOG_MES_TP"), QStringLiteral("1"));
  // A server that is down is not the operator's business here: no box.
  ini::IniFile(globals().DirCommon + "/Global.ini").writeString("System", "ServerMes", "http://127.0.0.1:1/monitor.php");
  // Boxes may have been recorded earlier, so the count is compared before and after instead of
  // expecting an empty journal.
  const int boxes = int(rec().journal.size());
  w->ButSend->click();
  EXPECT_EQ(int(rec().journal.size()), boxes);
}

TEST_F(RoutesWindow, WithoutRight127ThreeTabsAreHidden) {
  // Has to be set before opening, since the tabs are checked straight after it. The plan tab is
  // the control: it must stay visible.
  globals().FlagVideoS = true;
  TFormMagTP2018* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->PControl->isTabVisible(w->PControl->indexOf(w->TSMonitor)));
  EXPECT_FALSE(w->PControl->isTabVisible(w->PControl->indexOf(w->TSGPS)));
  EXPECT_FALSE(w->PControl->isTabVisible(w->PControl->indexOf(w->TSLink)));
  EXPECT_TRUE(w->PControl->isTabVisible(w->PControl->indexOf(w->TSPlan)));
}

TEST(RoutesWindowFile, TheDataFolderRefusesTheRoutesWithMessage300) {
  // Built without the SQL fixture, so the store here is the plain data folder. It is declared
  // first and so destroyed last, after the registry and the windows.
  RepsEnv e;
  shell::WindowRegistry reg;
  registerRepsWindows(reg);
  QWidget mainWin;
  std::vector<QPointer<QObject>> shown;
  ScopedRecordingPresenter boxes;
  EXPECT_EQ(OpenFromMenu<QObject>(reg, mainWin, shown, QStringLiteral("MenuMagTA2018"),
                                  QStringLiteral("Маршруты торговых представителей")),
            nullptr);
  ASSERT_FALSE(boxes.rec.journal.isEmpty());
  EXPECT_EQ(boxes.rec.journal.back().text, QStringLiteral("В данной версии программы операция не поддерживается !"));
  for (auto& w : shown) delete w.data();
}

}  // namespace lmw::test
