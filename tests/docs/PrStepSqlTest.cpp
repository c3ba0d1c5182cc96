// Planning of receipts in SQL mode: a new plan edited at once stays one
// row, moved planned dates make the history, the dialog's employees with
// their pay stored at once, the two pay reports, and the journal window
// opened from the registry with its report exported to a workbook.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "common/StGCollect.h"
#include "common/ui/grids/StGGrid.h"
#include "db/dm/SalesForce.h"
#include "store/FileTable.h"
#include "support/SqlFixture.h"
#include "docs/DocsFixture.h"
#include "docs/receipts/PrStep.h"
#include "docs/receipts/ui/FormPrStep.h"
#include "model/exchange/RecWorker.h"
#include "platform/PyCheck.h"
#include "platform/office/Handover.h"
#include "platform/sys/Clock.h"
#include "shell/WindowRegistry.h"

namespace lmw::test {

namespace {

// Drives the receipt planning journal against a real database and checks both its cells and the
// table rows behind them. The journal and its dialog exchange one record through the global
// prStepState().Rec: a showDialog callback plays the user by editing that record, and the command
// that called it stores the result if the callback returns true. The fixture's helpers add plans
// through the journal, employees through the data module and assignments by plain SQL. The last
// test runs the same data through a window made by the registry and reads the exported workbook
// back with Python.
TDateTime prStepSqlDay(int y, int m, int d) { return fromQDate(QDate(y, m, d)); }

class PrStepSql : public SqlFixture {
 protected:
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
  ScopedRecordingPresenter boxes;
  CardsSource source;
  TStGCollect list, month, rep1, rep2;
  // The journal works on the four lists above, which the tests also read directly. Members are
  // built in the order they are declared, so the lists have to stay ahead of it.
  TPrStepJournal j{list, month, rep1, rep2};

  void SetUp() override {
    SqlFixture::SetUp();
    source.add(1002, QStringLiteral("Поставщик А"));
    source.add(1003, QStringLiteral("Поставщик Б"));
    setKlientSource(&source);
    // This state is global and outlives a test, so a record left by an earlier one would otherwise
    // be the starting point here.
    prStepState().reset();
    DataModSalesForce().DisConnectDB();
    j.DatBegin = prStepSqlDay(2024, 3, 1);
    j.DatEnd = prStepSqlDay(2024, 4, 1);
  }
  void TearDown() override {
    DataModSalesForce().DisConnectDB();
    // The global pointer refers to a member of this fixture and has to be dropped before that
    // member is destroyed.
    setKlientSource(nullptr);
  }
  // Disconnects the shared data module before the fixture runs its own statement. Nothing
  // reconnects by hand afterwards: the tests simply go on calling the journal.
  QString q(const QString& sql) {
    DataModSalesForce().DisConnectDB();
    return scalar(sql);
  }
  // A failed store is reported but does not stop the helper, because the fatal gtest checks cannot
  // be used in a function that returns a value.
  int32_t worker(const QString& last, const QString& first) {
    TRecWorker w = TRecWorker::CreateNew();
    w.LastName = last;
    w.FirstName = first;
    EXPECT_TRUE(DataModSalesForce().UpdateWorker(w));
    return w.ID;
  }
  // Stores a plan the way the insert command does. The callback holds at and code by reference and
  // stays in j.showDialog after the return, so a test that opens the dialog again must set a
  // callback of its own first.
  int32_t plan(TDateTime at, int32_t code) {
    j.showDialog = [&] {
      prStepState().Rec.setDatPlan(at);
      prStepState().Rec.setCodeKl(code);
      return true;
    };
    j.ButInsClick();
    // Relies on the insert command appending the new plan at the end of the list.
    return list.As<TElemPrStep>(list.Count() - 1)->Rec.Ind();
  }
  void assign(int32_t planId, int32_t workerId) {
    DataModSalesForce().DisConnectDB();
    exec(QStringLiteral("INSERT INTO PR_WORK (ID_PRSTEP, ID_WORKER) VALUES (%1, %2)").arg(planId).arg(workerId));
  }
};

TEST_F(PrStepSql, ANewPlanChangedAtOnceStaysOneRowAndMovesMakeTheHistory) {
  const int32_t id = plan(prStepSqlDay(2024, 3, 10), 1002);
  ASSERT_GT(id, 0);
  ASSERT_EQ(list.Count(), 1);
  j.showDialog = [] {
    prStepState().Rec.setDatPlan(prStepSqlDay(2024, 3, 12));
    return true;
  };
  // No SetData comes between the insert and this edit, so the edit works on the entry the insert
  // left in memory. The id kept there is what leads the change to the existing row instead of a
  // second one.
  j.ButEditClick(0);
  j.showDialog = [] {
    prStepState().Rec.setDatPlan(prStepSqlDay(2024, 3, 14));
    prStepState().Rec.setPrim(QStringLiteral("второй перенос"));
    return true;
  };
  j.ButEditClick(0);
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM PRSTEP")), QStringLiteral("1"));
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM PRSTEP_LOG")), QStringLiteral("2"));
  // Reads the period again from the database, so the cells below show what was stored and not what
  // the edits left in memory.
  j.SetData();
  ASSERT_EQ(j.Count(), 1);
  EXPECT_EQ(j.Item(0)->Rec.Ind(), id);
  EXPECT_EQ(j.Cell(0, 1), QStringLiteral("14.03.24"));
  EXPECT_EQ(j.Cell(0, 3), QStringLiteral("второй перенос"));
  EXPECT_EQ(j.Cell(0, 4), QString());  // a null date reads as 0
  // Two moves, 10 to 12 and 12 to 14 March, give two log rows. The cell lists the dates left
  // behind, each followed by an arrow; the current date, 14 March, is not among them.
  EXPECT_EQ(j.Cell(0, 10), QStringLiteral("10.3.2024 -> 12.3.2024 -> "));

  boxes.rec.queueAnswer(MsgResult::Yes);
  j.ButDelClick(0);
  EXPECT_EQ(j.Count(), 0);
  // Deletion only sets the flag: the row stays in the table while the journal no longer lists it.
  EXPECT_EQ(q(QStringLiteral("SELECT FLAGDEL FROM PRSTEP")), QStringLiteral("1"));
}

TEST_F(PrStepSql, TheDialogShowsTheAssignedEmployeesAndStoresPayAtOnce) {
  const int32_t p = plan(prStepSqlDay(2024, 3, 10), 1002);
  const int32_t a = worker(QStringLiteral("Яковлев"), QStringLiteral("Иван"));
  const int32_t b = worker(QStringLiteral("Абрамов"), QStringLiteral("Пётр"));
  worker(QStringLiteral("Борисов"), QStringLiteral("Олег"));  // not assigned
  assign(p, a);
  assign(p, b);
  ASSERT_TRUE(DataModSalesForce().UpdateWorkerMoney(p, a, 1500));
  // The dialog's constructor takes its plan from the shared record, so the record has to be in
  // place before d is declared.
  prStepState().Rec = list.As<TElemPrStep>(0)->Rec;
  TNewPrStep d;
  ASSERT_EQ(d.Workers.size(), 2u);
  // Rows go by name: Абрамов comes first although he was created and assigned second.
  EXPECT_EQ(d.WorkerCell(0, 1), QStringLiteral("Абрамов Пётр"));
  EXPECT_EQ(d.WorkerCell(0, 2), QStringLiteral("0"));  // no pay yet
  EXPECT_EQ(d.WorkerCell(1, 2), QStringLiteral("1500"));
  // Spaces are dropped and the comma is read as the decimal point, so this is 12.5. It is shown
  // with two decimals and the program's own separator, while a whole sum such as 1500 has no
  // decimals.
  d.WorkerInGrid(0, QStringLiteral(" 1 2,5 "));
  EXPECT_EQ(d.WorkerCell(0, 2), QStringLiteral("12.50").replace('.', globals().DecimalSeparator));
  d.WorkerInGrid(1, QStringLiteral("много"));  // unreadable: kept
  EXPECT_EQ(d.WorkerCell(1, 2), QStringLiteral("1500"));
  // Stored without the dialog being saved.
  EXPECT_EQ(q(QStringLiteral("SELECT SUMM FROM PR_WORK_MONEY WHERE ID_WORKER = %1").arg(b)).toDouble(), 12.5);
}

TEST_F(PrStepSql, TheReportsSumPayPerEmployeeWithTheTotalLast) {
  const int32_t p1 = plan(prStepSqlDay(2024, 3, 5), 1002);
  const int32_t p2 = plan(prStepSqlDay(2024, 3, 20), 1003);
  const int32_t out = plan(prStepSqlDay(2024, 4, 2), 1002);  // after the period
  const int32_t a = worker(QStringLiteral("Яковлев"), QStringLiteral("Иван"));
  const int32_t b = worker(QStringLiteral("Абрамов"), QStringLiteral("Пётр"));
  // The plan of 2 April lies past the end of the reports' period, so its pay of 1000 must stay out
  // of both totals.
  for (int32_t p : {p1, p2, out}) assign(p, a);
  assign(p1, b);  // assigned, never paid: skipped
  DataModSalesForce().UpdateWorkerMoney(p1, a, 100);
  DataModSalesForce().UpdateWorkerMoney(p2, a, 250.5);
  DataModSalesForce().UpdateWorkerMoney(out, a, 1000);
  // The reports have periods of their own, apart from the DatBegin and DatEnd that SetUp gives the
  // journal.
  j.DatBeginRep1 = j.DatBeginRep2 = prStepSqlDay(2024, 3, 1);
  j.DatEndRep1 = j.DatEndRep2 = prStepSqlDay(2024, 4, 1);
  j.RunUnloadReport();
  ASSERT_EQ(rep1.Count(), 3);
  EXPECT_EQ(j.Rep1Cell(0, 1), QStringLiteral("05.03.24"));
  EXPECT_EQ(j.Rep1Cell(0, 2), QStringLiteral("Поставщик А"));
  EXPECT_EQ(j.Rep1Cell(0, 3), QStringLiteral("Яковлев Иван"));
  EXPECT_EQ(j.Rep1Cell(1, 2), QStringLiteral("Поставщик Б"));
  EXPECT_EQ(j.Rep1Cell(2, 2), QStringLiteral("Итого"));
  const QString sep = QString(globals().DecimalSeparator);
  // 100 + 250.50 = 350.50. With the April pay counted it would be 1350.50.
  EXPECT_EQ(j.Rep1Cell(2, 4), QStringLiteral("350") + sep + QStringLiteral("50"));

  j.RunWorkerReport();
  ASSERT_EQ(rep2.Count(), 2);
  EXPECT_EQ(j.Rep2Cell(0, 1), QStringLiteral("Яковлев Иван"));  // sorts after "Итого" by name
  EXPECT_EQ(j.Rep2Cell(0, 2), QStringLiteral("350") + sep + QStringLiteral("50"));
  EXPECT_EQ(j.Rep2Cell(1, 1), QStringLiteral("Итого"));
}

TEST_F(PrStepSql, TheWindowOpensFromTheRegistryAndExportsItsReport) {
  QTemporaryDir dir;
  globals().DirTemp = dir.path();
  office::ScopedJournalLauncher shown;
  const int32_t p = plan(prStepSqlDay(2024, 3, 10), 1002);
  const int32_t a = worker(QStringLiteral("Яковлев"), QStringLiteral("Иван"));
  assign(p, a);
  DataModSalesForce().UpdateWorkerMoney(p, a, 120.25);
  shell::WindowRegistry reg;
  registerPrStepWindows(reg);
  auto* w = dynamic_cast<TFormPrStep*>(reg.create({"TFormPrStep", 10, "", nullptr, {}}));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Журнал планирования прихода товаров"));
  // With the clock at 15 March the period runs from 8 to 30 March, which takes in the plan of the
  // 10th.
  EXPECT_EQ(w->StGPrStep->Count(), 1);  // 7 days before to 15 after today
  // One column for the client's name and 31 for the days of March.
  EXPECT_EQ(w->StGMag->ColCount(), 32);
  // The export command takes no argument, so the page is chosen here before the report is run and
  // exported.
  w->PControl->setCurrentWidget(w->TSRep2);
  w->ButRunRep2->click();
  ASSERT_EQ(w->StGRep2->Count(), 2);
  const QString xlsx = w->MenuExpotExcelClick();
  ASSERT_FALSE(xlsx.isEmpty());
  const auto x = runPythonJson(QStringLiteral(R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(json.dumps([[c.value for c in r] for r in ws.iter_rows()]))
)"),
                               {xlsx});
  const QJsonArray rows = x.array();
  // The heading, one employee and the total.
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows.at(0).toArray().at(1).toString().trimmed(), QStringLiteral("Сотрудник"));
  EXPECT_EQ(rows.at(1).toArray().at(1).toString(), QStringLiteral("Яковлев Иван"));
  EXPECT_DOUBLE_EQ(rows.at(1).toArray().at(2).toDouble(), 120.25);
  EXPECT_EQ(rows.at(2).toArray().at(1).toString(), QStringLiteral("Итого"));
  delete w;
}

}  // namespace
}  // namespace lmw::test
