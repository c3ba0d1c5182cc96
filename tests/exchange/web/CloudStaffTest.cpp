// The staff's working time on the embedded engine: the kiosk of "HELLO"
// writes the marks, the journal shows the day with its norms and statuses,
// the period report sums overtime and shortfall; the list and the card.
#include <gtest/gtest.h>

#include "exchange/web/CloudShots.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>

#include "base/Globals.h"
#include "exchange/web/cloud/CloudStorage.h"
#include "exchange/web/cloud/StaffTime.h"
#include "exchange/web/cloud/ui/CloudWindows.h"
#include "exchange/web/cloud/ui/FormStaff.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenuTable.h"
#include "shell/start/StartJobs.h"
#include "shell/start/StartKeys.h"
#include "support/DocSqlFixture.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace lmw::test {
namespace {

// Follows working time from a pass number typed at the kiosk to the daily journal and the period
// report, and checks the staff list and card beside it. The fixture stores four workers, one of
// them dismissed, and registers the windows in the shared registry. Marks take their time from the
// fixture's manual clock, so at() must run before a pass is entered. The journal and the report
// then read what the kiosk stored, which is why the kiosk runs first. The last test checks the
// daily calculation alone, without a database.
class CloudStaff : public DocSqlFixture {
 protected:
  int32_t ivanov = 0, petrov = 0;
  void SetUp() override {
    DocSqlFixture::SetUp();
    ivanov = add("Иван", "Иванов", "100", 0);
    petrov = add("Петр", "Петров", "200", 0);
    add("Семен", "Сидоров", "300", 1);
    add("Анна", "Яковлева", "400", 0);
    web::registerCloudWindows(shell::windowRegistry());
  }
  // The ID is read after saving because SaveWorker fills it in the record it is given. A dismissed
  // value of 1 marks the worker as having left.
  int32_t add(const char* first, const char* last, const char* code, int dismissed) {
    TRecWorker w;
    w.FirstName = QString::fromUtf8(first);
    w.LastName = QString::fromUtf8(last);
    w.Code = QString::fromUtf8(code);
    w.FlagDel = dismissed;
    EXPECT_TRUE(web::cloudStorage().SaveWorker(w));
    return w.ID;
  }
  void at(QDate d, int h, int m) { time.clock.set(QDateTime(d, QTime(h, m))); }
  // Creates the window through its menu row, so the row's class name and subsystem must match what
  // is registered. The caller owns the result, which is null if the window is not a W.
  template <class W>
  std::unique_ptr<W> open(const char* item) {
    const shell::MenuRow* row = shell::FindMenuRow(QString::fromLatin1(item));
    EXPECT_NE(row, nullptr) << item;
    return std::unique_ptr<W>(
        qobject_cast<W*>(shell::windowRegistry().create({QString::fromLatin1(row->cls), row->subsystem, QString(), nullptr, {}})));
  }
  // Both column bounds are included. A cell without an item reads as an empty string, so the
  // checks cannot tell it from an empty cell.
  static QStringList rowText(QTableWidget* g, int row, int from, int to) {
    QStringList out;
    for (int c = from; c <= to; ++c) out << (g->item(row, c) ? g->item(row, c)->text() : QString());
    return out;
  }
};

// The two days have different norms: eight hours on Thursday and seven on Friday, besides a
// one-hour break.
const QDate kThu(2026, 12, 10), kFri(2026, 12, 11);

TEST_F(CloudStaff, TheKioskMarksTheJournalShowsTheDayAndTheReportSums) {
  // The kiosk of the command line: the passes typed at the entrance.
  QStringList shown;
  // RunStartJob blocks while the kiosk is open, so this code is queued first and runs inside the
  // window's event loop. Closing the window at the end lets the job return.
  QTimer::singleShot(0, [&] {
    auto* w = qobject_cast<web::TFormHello*>(QApplication::activeModalWidget());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->LabName->text(), QStringLiteral("***"));
    const auto mark = [&](QDate d, int h, int m, const char* code) {
      at(d, h, m);
      w->EdCode->setText(QString::fromUtf8(code));
      emit w->EdCode->returnPressed();
      shown << w->LabName->text() + QLatin1Char('|') + w->LabTime->text();
      EXPECT_TRUE(w->EdCode->text().isEmpty());
    };
    // The spaces around the pass number are ignored.
    mark(kThu, 9, 0, " 100 ");
    mark(kThu, 13, 0, "100");  // between: neither arrival nor leaving
    mark(kThu, 18, 0, "100");
    mark(kFri, 9, 0, "100");
    mark(kFri, 18, 0, "100");
    // The clock goes back to Thursday after Friday's marks. The journal must sort marks by person
    // and day, not by the order of entry.
    mark(kThu, 9, 0, "200");
    mark(kThu, 12, 30, "200");
    mark(kThu, 10, 0, "400");  // one mark only
    mark(kThu, 10, 0, "300");  // dismissed
    // Two January days of one hour each, chosen for the report below: 20.01 is the last day it
    // fills, 25.01 lies beyond that.
    mark(QDate(2027, 1, 20), 9, 0, "100");
    mark(QDate(2027, 1, 20), 10, 0, "100");
    mark(QDate(2027, 1, 25), 9, 0, "100");
    mark(QDate(2027, 1, 25), 10, 0, "100");
    cloudShot(w, "hello");
    w->close();
  });
  const auto out = shell::RunStartJob(shell::ParseStartKeys({QStringLiteral("HELLO")}), nullptr);
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(out->exitCode, 0);
  ASSERT_EQ(shown.size(), 13);
  EXPECT_EQ(shown[0], QStringLiteral("Иванов Иван|10.12.2026 09:00:00"));
  // Index 8 is the ninth mark, pass 300. The worker exists but is dismissed, so the kiosk treats
  // the number as unknown.
  EXPECT_EQ(shown[8], QStringLiteral("Сотрудник не найден !|10.12.2026 10:00:00"));

  auto w = open<web::TFormWorkerLog>("MenuWorkerLog");
  ASSERT_NE(w, nullptr);
  // The last mark left the clock on 25.01.2027, so it is set back to the evening of the day to be
  // viewed.
  at(kThu, 20, 0);
  w->DTPSel->setDate(kThu);
  EXPECT_EQ(w->LabDay->text(), QStringLiteral("четверг"));
  ASSERT_EQ(w->StGList->rowCount(), 3);  // the dismissed one is missing
  // The columns are name, arrival, leaving, time worked, overtime and shortfall. From 09:00 to
  // 18:00 is nine hours, less the break gives 08:00; the mark at 13:00 changes nothing.
  EXPECT_EQ(rowText(w->StGList, 0, 1, 6), (QStringList{"Иванов Иван", "09:00", "18:00", "08:00", "", ""}));
  EXPECT_EQ(rowText(w->StGList, 1, 1, 6), (QStringList{"Петров Петр", "09:00", "12:30", "03:30", "", "05:30"}));
  // A single mark counts as an arrival. With no leaving time nothing is worked out, not even a
  // shortfall.
  EXPECT_EQ(rowText(w->StGList, 2, 1, 6), (QStringList{"Яковлева Анна", "10:00", "", "", "", ""}));
  w->DTPSel->setDate(kFri);
  EXPECT_EQ(rowText(w->StGList, 0, 2, 6), (QStringList{"09:00", "18:00", "08:00", "01:00", ""}));
  EXPECT_EQ(rowText(w->StGList, 1, 2, 6), (QStringList{"", "", "", "", ""}));
  cloudShot(w.get(), "worker-log");

  // Sixty days: sixty headers, the first 51 days filled.
  w->DTPBegin->setDate(QDate(2026, 12, 1));
  w->DTPEnd->setDate(QDate(2027, 1, 30));
  w->ButRefReport->click();
  // Four fixed columns and sixty days. The end date gets no column: the last header is 29.01 for
  // an end of 30.01. A day's column is 4 plus its distance from the start, so 10.12 is column 13
  // and 20.01 is column 54.
  EXPECT_EQ(w->StGRep->columnCount(), 64);
  EXPECT_EQ(w->StGRep->horizontalHeaderItem(4)->text(), QStringLiteral("01.12.2026"));
  EXPECT_EQ(w->StGRep->horizontalHeaderItem(63)->text(), QStringLiteral("29.01.2027"));
  ASSERT_EQ(w->StGRep->rowCount(), 3);
  // Two one-hour days of January fall short by 8 hours each.
  EXPECT_EQ(rowText(w->StGRep, 0, 1, 3), (QStringList{"Иванов Иван", "1", "16"}));
  EXPECT_EQ(rowText(w->StGRep, 0, 13, 14), (QStringList{"08:00", "08:00"}));
  EXPECT_EQ(rowText(w->StGRep, 0, 54, 54), QStringList{"01:00"});  // 20.01, the 51st day
  // The cell is empty, yet the day is in the sum: without its 8 hours the shortfall above would be
  // 8, not 16.
  EXPECT_EQ(rowText(w->StGRep, 0, 59, 59), QStringList{""});       // 25.01: no column of its own
  // The shortfall of 05:30 is shown as 5: whole hours, with the rest dropped.
  EXPECT_EQ(rowText(w->StGRep, 1, 1, 3), (QStringList{"Петров Петр", "", "5"}));
  w->Pages->setCurrentIndex(1);
  cloudShot(w.get(), "worker-report");
  w->Pages->setCurrentIndex(0);
  // A status leaves the day out of the sums and shows in its cell.
  w->DTPSel->setDate(kThu);
  w->StGList->setCurrentCell(1, 1);
  QAction* statusItem = nullptr;
  for (QAction* a : w->StGList->actions())
    if (a->text() == QStringLiteral("Статус")) statusItem = a;
  ASSERT_NE(statusItem, nullptr);
  ASSERT_NE(statusItem->menu(), nullptr);
  ASSERT_EQ(statusItem->menu()->actions().size(), 5);
  EXPECT_EQ(statusItem->menu()->actions()[1]->text(), QStringLiteral("Больничный"));
  statusItem->menu()->actions()[1]->trigger();
  // The status takes the place of the arrival time and clears the other cells, although the marks
  // had given 03:30 before.
  EXPECT_EQ(rowText(w->StGList, 1, 2, 6), (QStringList{"Больничный", "", "", "", ""}));
  // A shorter period keeps the rows found before.
  w->DTPBegin->setDate(QDate(2027, 1, 20));
  w->DTPEnd->setDate(QDate(2027, 1, 21));
  w->ButRefReport->click();
  EXPECT_EQ(w->StGRep->columnCount(), 5);
  EXPECT_EQ(w->StGRep->rowCount(), 3);
  w->DTPBegin->setDate(QDate(2026, 12, 10));
  w->DTPEnd->setDate(QDate(2026, 12, 11));
  w->ButRefReport->click();
  // Column 4 is 10.12, the one day of this period. The shortfall of 5 is gone now that the day has
  // a status.
  EXPECT_EQ(rowText(w->StGRep, 1, 1, 4), (QStringList{"Петров Петр", "", "", "Больничный"}));
}

TEST_F(CloudStaff, TheListOrdersByNameAndTheCardSaves) {
  auto w = open<web::TFormListWorker>("MenuListWorker");
  ASSERT_NE(w, nullptr);
  // Unlike the journal, the list includes the dismissed worker, so four rows are expected.
  ASSERT_EQ(w->StGList->rowCount(), 4);
  EXPECT_EQ(rowText(w->StGList, 2, 1, 2), (QStringList{"Сидоров Семен", "Уволен"}));
  EXPECT_EQ(w->StGList->item(2, 1)->background().color(), QColor(255, 160, 122));
  EXPECT_EQ(rowText(w->StGList, 3, 1, 1), QStringList{"Яковлева Анна"});
  cloudShot(w.get(), "list-worker");
  // RunCard is called with the card in place of showing it modally, and its return value tells the
  // list how the dialog ended. The hook is shared, so it is reset once both edits are done.
  web::TFormListWorker::RunCard() = [](QDialog* d) {
    auto* card = qobject_cast<web::TFormWorker*>(d);
    EXPECT_NE(card, nullptr);
    cloudShot(card, "worker");
    card->EdLastName->setText(QStringLiteral(" Антонов "));
    card->EdFirstName->setText(QStringLiteral("Олег"));
    card->EdCode->setText(QStringLiteral("100"));  // pass numbers may repeat
    card->ButSave->click();
    return card->result();
  };
  w->ButAddClick();
  ASSERT_EQ(w->StGList->rowCount(), 5);
  // The new name sorts first and moves the others down, which puts Петров in row 2 for the edit
  // that follows.
  EXPECT_EQ(rowText(w->StGList, 0, 1, 1), QStringList{"Антонов Олег"});
  // An edit of Петров: dismissed.
  w->StGList->setCurrentCell(2, 1);
  web::TFormListWorker::RunCard() = [](QDialog* d) {
    auto* card = qobject_cast<web::TFormWorker*>(d);
    EXPECT_EQ(card->EdLastName->text(), QStringLiteral("Петров"));
    card->CBoxFlagDel->setChecked(true);
    card->ButSave->click();
    return card->result();
  };
  w->ButEditClick();
  web::TFormListWorker::RunCard() = nullptr;
  EXPECT_EQ(rowText(w->StGList, 2, 1, 2), (QStringList{"Петров Петр", "Уволен"}));
  // Reads the record back from storage, so the change is proved saved and not just shown in the
  // table.
  EXPECT_EQ(web::cloudStorage().Worker(petrov).FlagDel, 1);
}

TEST(CloudStaffNorms, CellsOfTheDaySheet) {
  // A negative hour stands for a missing mark and gives the time 0.
  const auto day = [](QDate d, int h1, int m1, int h2, int m2, int status = 0) {
    TRecWorker w;
    w.StartWork = h1 < 0 ? 0 : fromQDateTime(QDateTime(d, QTime(h1, m1)));
    w.EndWork = h2 < 0 ? 0 : fromQDateTime(QDateTime(d, QTime(h2, m2)));
    w.Status = status;
    return web::DayCells(w, web::WorkDayNorm(d));
  };
  EXPECT_EQ(day(kThu, 9, 0, 18, 0), (QStringList{"09:00", "18:00", "08:00", "", ""}));
  EXPECT_EQ(day(kFri, 9, 0, 18, 0), (QStringList{"09:00", "18:00", "08:00", "01:00", ""}));
  // Up to four hours no break is taken off, and the shortfall is counted from the norm plus the
  // break: 9:00 less 3:30 is 5:30 on Thursday, 8:00 less 3:30 is 4:30 on Friday.
  EXPECT_EQ(day(kThu, 9, 0, 12, 30), (QStringList{"09:00", "12:30", "03:30", "", "05:30"}));
  EXPECT_EQ(day(kFri, 9, 0, 12, 30), (QStringList{"09:00", "12:30", "03:30", "", "04:30"}));
  EXPECT_EQ(day(kThu, 9, 0, 13, 0), (QStringList{"09:00", "13:00", "04:00", "", "05:00"}));  // 4 hours: no break
  // One minute over four hours and the break is taken off: 4:01 becomes 3:01, and the shortfall is
  // counted from the norm alone, 8:00 less 3:01. One more minute present thus lowers the time
  // worked by 59 minutes.
  EXPECT_EQ(day(kThu, 9, 0, 13, 1), (QStringList{"09:00", "13:01", "03:01", "", "04:59"}));
  // Equal times mean a single mark, so the leaving cell stays empty.
  EXPECT_EQ(day(kThu, 9, 0, 9, 0), (QStringList{"09:00", "", "", "", ""}));
  EXPECT_EQ(day(kThu, -1, 0, -1, 0, 4), (QStringList{"Выходной", "", "", "", ""}));
  EXPECT_EQ(day(kThu, -1, 0, -1, 0), (QStringList{"", "", "", "", ""}));
}

}  // namespace
}  // namespace lmw::test
