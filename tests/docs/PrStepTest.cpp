// Planning of receipts in file mode: the plan record byte for byte against
// one built by Python, the journal's period and commands, the month table
// and the plan dialog's rules.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QJsonArray>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "common/StGCollect.h"
#include "docs/DocsFixture.h"
#include "docs/receipts/PrStep.h"
#include "docs/receipts/ui/FormPrStep.h"
#include "platform/PyCheck.h"
#include "platform/sys/Clock.h"
#include "store/FileTable.h"
#include "support/StoreFixture.h"

namespace lmw::test {

namespace {

// Runs the planning journal and its dialog on a record file in a temporary store, with the clock
// held at 15 March 2024, 10:00. The fixture's add plays the user: its callback edits the shared
// prStepState().Rec and the insert command writes that record to the file. The journal tests then
// read the plans back with SetData, or with LoadMonthPlans and FillMonthGrid for the month table.
// The dialog tests leave the journal out: they put a record into the shared state, build the
// dialog on it and look at the same record once the dialog has closed.
TDateTime day(int y, int m, int d) { return fromQDate(QDate(y, m, d)); }

class PrStepFile : public ::testing::Test {
 protected:
  StoreFolder folder{9};
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
  ScopedRecordingPresenter boxes;
  CardsSource source;
  TStGCollect list, month, rep1, rep2;
  TPrStepJournal j{list, month, rep1, rep2};

  void SetUp() override {
    globals().FlagSQL = false;
    // The client a new plan starts with. Plans added without a setCodeKl call therefore belong to
    // 1002, Поставщик А.
    globals().DefKodPst = 1002;
    source.add(1002, QStringLiteral("Поставщик А"));
    source.add(1003, QStringLiteral("Поставщик Б"));
    setKlientSource(&source);
    prStepState().reset();
    j.DefaultPeriods(QDate(2024, 3, 15));
  }
  void TearDown() override { setKlientSource(nullptr); }

  // Stores a plan as "Добавить" does, the dialog's edit applied.
  void add(TDateTime plan, const std::function<void(TRecPrStep&)>& edit = {}) {
    // The date is set before edit runs, so edit can still change it. The callback refers to add's
    // own arguments and must be replaced before a test opens the dialog again. An empty edit is
    // skipped, since calling an empty std::function throws.
    j.showDialog = [&] {
      prStepState().Rec.setDatPlan(plan);
      if (edit) edit(prStepState().Rec);
      return true;
    };
    j.ButInsClick();
  }
  // Records have a fixed length of 207 bytes, so the file size gives their number, those marked as
  // deleted included.
  qint64 fileRecords() const { return QFileInfo(fileTable().prstep.path).size() / 207; }
};

TEST_F(PrStepFile, AStoredPlanIsTheRecordPythonBuilds) {
  add(day(2024, 3, 5), [](TRecPrStep& r) {
    // Times are fractions of a day: 0.75 is 18:00, the hour the Python side passes for this field.
    r.setDatPr(day(2024, 3, 6) + 0.75);
    r.setDatClose(day(2024, 3, 1));  // before the plan: not set
    r.setCodeKl(1003);
    // Takes 13 bytes in Windows-1251, where № is a single byte too. The file holds a length byte
    // of 13 and then the text, padded with zeros to 120.
    r.setPrim(QStringLiteral("Машина & <№5>"));
    r.setDatStep1(day(2024, 3, 5) + 8.5 / 24);
    r.setDatStep4(day(2024, 3, 5) + 0.5);
  });
  add(day(2024, 3, 7));
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.As<TElemPrStep>(1)->Rec.Ind(), 1);  // appended, its index taken
  QFile f(fileTable().prstep.path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  ASSERT_EQ(bytes.size(), 2 * 207);
  // The record is built without padding between fields: 36 bytes up to the client code, 121 for
  // the text with its length byte, 44 for three integers and four stage times, and 6 zeros, 207 in
  // all. Days count from 30 December 1899. Among the stages the fourth is stored ahead of the
  // first, so noon stands before 8:30.
  const auto py = runPythonJson(QStringLiteral(R"(
import json, struct, datetime
def d(y, m, dd, h=0.0):
    return (datetime.date(y, m, dd) - datetime.date(1899, 12, 30)).days + h / 24
prim = 'Машина & <№5>'.encode('cp1251')
rec = struct.pack('<i?ddd???i', 0, False, d(2024, 3, 5), d(2024, 3, 6, 18), d(2024, 3, 1), False, False, False, 1003)
rec += bytes([len(prim)]) + prim.ljust(120, b'\0')
rec += struct.pack('<iiidddd', 0, 0, 0, d(2024, 3, 5, 12), d(2024, 3, 5, 8.5), 0, 0) + bytes(6)
assert len(rec) == 207
print(json.dumps([rec.hex()]))
)"));
  // Compared as hex text, so a failure prints readable bytes. Only the first record is checked
  // this way.
  EXPECT_EQ(bytes.left(207).toHex().toStdString(), py.array().at(0).toString().toStdString());
}

TEST_F(PrStepFile, TheJournalListsThePeriodWithoutItsEndDay) {
  j.DatBegin = day(2024, 3, 1);
  j.DatEnd = day(2024, 3, 20);
  add(day(2024, 3, 20));  // on the end day
  add(day(2024, 3, 10), [](TRecPrStep& r) { r.setDatPr(day(2024, 3, 10)); });
  add(day(2024, 3, 4), [](TRecPrStep& r) {
    // A receipt date earlier than the plan counts as not set, so cell 4 of this row stays empty.
    r.setDatPr(day(2024, 3, 3));  // a day before the plan
    r.setDatStep2(day(2024, 3, 4) + 0.5);
  });
  j.SetData();
  ASSERT_EQ(j.Count(), 2);
  // Rows are ordered by planned date, not by the order of adding, which was 20, 10, 4 March.
  EXPECT_EQ(j.Cell(0, 1), QStringLiteral("04.03.24"));
  EXPECT_EQ(j.Cell(0, 2), QStringLiteral("Поставщик А"));
  EXPECT_EQ(j.Cell(0, 4), QString());
  EXPECT_EQ(j.Cell(0, 6), QString());
  EXPECT_EQ(j.Cell(0, 7), QStringLiteral("04.03.24 12:00:00"));
  EXPECT_EQ(j.Cell(1, 4), QStringLiteral("10.03.24"));  // equal to the plan: shown
  EXPECT_EQ(j.Cell(1, 10), QString());                  // no history in file mode
  // The end day is not part of the period: the plan of 20 March appears once the end moves to the
  // 21st.
  j.DatEnd = day(2024, 3, 21);
  j.SetData();
  EXPECT_EQ(j.Count(), 3);
}

TEST_F(PrStepFile, EditStoresInPlaceAndDeletionKeepsTheRecord) {
  j.DatBegin = day(2024, 3, 1);
  j.DatEnd = day(2024, 4, 1);
  add(day(2024, 3, 10));
  add(day(2024, 3, 12));
  j.SetData();
  ASSERT_EQ(j.Count(), 2);
  j.showDialog = [] {
    prStepState().Rec.setPrim(QStringLiteral("перенесено"));
    prStepState().Rec.setDatPlan(day(2024, 3, 25));
    return true;
  };
  // The plan moves from 10 to 25 March in its own record, so the file still holds two. After the
  // next SetData it stands below the plan of 12 March.
  j.ButEditClick(0);
  EXPECT_EQ(fileRecords(), 2);
  j.showDialog = [] {
    prStepState().Rec.setPrim(QStringLiteral("не сохранится"));
    // The refused dialog has changed the shared record as well. Returning false is what keeps this
    // text out of the file.
    return false;
  };
  j.ButEditClick(0);
  j.SetData();
  ASSERT_EQ(j.Count(), 2);
  EXPECT_EQ(j.Cell(1, 1), QStringLiteral("25.03.24"));
  EXPECT_EQ(j.Cell(1, 3), QStringLiteral("перенесено"));

  // The answer has to be queued before the command, which asks its question while it runs.
  boxes.rec.queueAnswer(MsgResult::No);
  j.ButDelClick(0);
  EXPECT_EQ(j.Count(), 2);
  boxes.rec.queueAnswer(MsgResult::Yes);
  j.ButDelClick(0);
  ASSERT_EQ(boxes.rec.journal.size(), 2);
  EXPECT_EQ(boxes.rec.journal[1].text, QStringLiteral("Удалить запись без возможности восстановления ?"));
  EXPECT_EQ(boxes.rec.journal[1].defaultButton, MsgResult::No);
  ASSERT_EQ(j.Count(), 1);
  EXPECT_EQ(j.Cell(0, 3), QStringLiteral("перенесено"));
  // The deleted plan of 12 March keeps its place in the file; it is only left out of the journal.
  EXPECT_EQ(fileRecords(), 2);
}

TEST_F(PrStepFile, TheMonthTableMarksPlansReceiptsAndProcessingDays) {
  // Day n of the month is column n, as column 0 holds the name. This plan marks column 3 and its
  // receipt column 5.
  add(day(2024, 3, 3), [](TRecPrStep& r) { r.setDatPr(day(2024, 3, 5)); });
  add(day(2024, 3, 12), [](TRecPrStep& r) {
    r.setCodeKl(1003);
    // A closing date equal to the planned one counts as set, and its mark З takes the cell in
    // place of Пл.
    r.setDatClose(day(2024, 3, 12));
  });
  add(day(2024, 3, 20), [](TRecPrStep& r) { r.setFlagDel(true); });
  add(day(2024, 4, 2));  // another month
  TKlElemOpt a, b, other, blank;
  a.Kod = 1002, a.Gr = 101, a.Name = QStringLiteral("Поставщик А");
  // Differs from the name in the client source on purpose of the check below: the row shows the
  // name from ListKl.
  b.Kod = 1003, b.Gr = 101, b.Name = QStringLiteral("Бета");
  other.Kod = 1004, other.Gr = 102, other.Name = QStringLiteral("Другая группа");
  blank.Kod = 1005, blank.Gr = 101, blank.Name = QStringLiteral("   ");
  j.ListKl = {a, b, other, blank};
  j.SelYear = 2024, j.SelMonth = 3, j.SelGroup = 101;
  j.LoadMonthPlans();
  j.FillMonthGrid();
  // Two of the four clients get a row: 1004 is in another group and 1005 has a name of spaces.
  ASSERT_EQ(month.Count(), 2);
  EXPECT_EQ(month.ColCount(), 32);
  EXPECT_EQ(j.MonthCell(0, 0), QStringLiteral("Бета"));  // by name
  EXPECT_EQ(j.MonthCell(1, 3), QStringLiteral("Пл"));
  EXPECT_EQ(j.MonthCell(1, 5), QStringLiteral("Пр"));
  EXPECT_EQ(j.MonthCell(1, 20), QString());  // deleted
  EXPECT_EQ(j.MonthCell(0, 12), QStringLiteral("З"));
  EXPECT_EQ(j.MonthColor(1, 3), QColor(166, 202, 240));
  EXPECT_EQ(j.MonthColor(1, 5), QColor(192, 220, 192));
  EXPECT_EQ(j.MonthColor(0, 12), QColor(255, 255, 0));
  EXPECT_EQ(j.MonthColor(1, 9), QColor(192, 192, 192));  // a Saturday
  EXPECT_EQ(j.MonthColor(1, 10), QColor(192, 192, 192));
  // An invalid colour means the cell has none of its own; 11 March is a Monday without a mark.
  EXPECT_FALSE(j.MonthColor(1, 11).isValid());
  j.SelMonth = 2;
  j.FillMonthGrid();
  // The name and 29 days.
  EXPECT_EQ(month.ColCount(), 30);  // a leap February

  // A receipt-only cell finds no plan; a plan cell opens it; a new plan on
  // a day is stored for the row's client and shows at once.
  j.SelMonth = 3;
  j.FillMonthGrid();
  int shown = 0;
  j.showDialog = [&] {
    ++shown;
    prStepState().Rec.setPrim(QStringLiteral("из таблицы"));
    return true;
  };
  j.MenuEditClick(1, 5);
  EXPECT_EQ(shown, 0);
  j.MenuEditClick(1, 3);
  EXPECT_EQ(shown, 1);
  // The callback sets neither client nor date: both come from the cell, row 0 for client 1003 and
  // column 25 for the day. The default client would have been 1002.
  j.MenuNewPlanClick(0, 25);
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(j.MonthCell(0, 25), QStringLiteral("Пл"));
  // Four plans from add, the deleted one among them, and the new one. The edit before it wrote in
  // place.
  EXPECT_EQ(fileRecords(), 5);
  const auto stored = LoadPrSteps(day(2024, 3, 25), day(2024, 3, 26));
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].Rec.CodeKl(), 1003);
  EXPECT_EQ(stored[0].Rec.Prim(), QStringLiteral("из таблицы"));
}

TEST_F(PrStepFile, TheDialogClearsToAMonthBeforeAndJoinsStageDateAndTime) {
  TRecPrStep r = NewPrStepRec(1002, day(2024, 3, 31));
  r.setDatPr(day(2024, 3, 30));  // before the plan: not set
  r.setDatClose(day(2024, 4, 2));
  r.setDatStep3(day(2024, 3, 31) + 0.25);
  prStepState().Rec = r;
  TNewPrStep d;
  EXPECT_EQ(d.NameKl, QStringLiteral("Поставщик А"));
  // A month before 31 March is 31 February, which is brought back to the last day, the 29th in
  // 2024.
  EXPECT_EQ(d.DTPPr, day(2024, 2, 29));
  EXPECT_EQ(d.DTPClose, day(2024, 4, 2));
  EXPECT_EQ(d.DTPStep[2], day(2024, 3, 31) + 0.25);
  EXPECT_TRUE(d.Workers.empty());  // not stored yet
  d.DTPPlan = day(2024, 4, 10);
  d.BClearCloseClick();  // from the plan the dialog opened with
  // Counted from 31 March, the plan at opening. From the new plan of 10 April it would be 10
  // March.
  EXPECT_EQ(d.DTPClose, day(2024, 2, 29));
  d.BNowPrClick();
  EXPECT_EQ(d.DTPPr, day(2024, 3, 15));
  // The stage number of the click methods starts at 1 while the arrays start at 0, so this fills
  // DTPStep[0]. The next line replaces only its time, which gives 15 March at noon.
  d.BNowStepClick(1);
  d.DTPStepTime[0] = 0.5;  // the time picker moved to noon
  d.DTPStep[1] = day(2024, 4, 1);
  d.DTPStepTime[1] = 0.75;
  d.BClearStepClick(3);
  // Longer than the record's text field; closing the dialog cuts it to 120 characters.
  d.Prim = QString(130, QLatin1Char('x'));
  d.ChooseKl(50);  // not a client: kept
  // Writes the dialog's fields into the shared record; until then the record holds the old values.
  d.FormClose();
  const TRecPrStep& out = prStepState().Rec;
  EXPECT_EQ(out.CodeKl(), 1002);
  EXPECT_EQ(out.Prim().size(), 120);
  EXPECT_EQ(out.DatPlan(), day(2024, 4, 10));
  EXPECT_EQ(out.DatPr(), day(2024, 3, 15));
  // A cleared closing date is stored as this early date, which reads as not set because it
  // precedes the plan. A cleared stage is stored as 0.
  EXPECT_EQ(out.DatClose(), day(2024, 2, 29));
  EXPECT_EQ(out.DatStep1(), day(2024, 3, 15) + 0.5);
  EXPECT_EQ(out.DatStep2(), day(2024, 4, 1) + 0.75);
  EXPECT_EQ(out.DatStep3(), 0);
}

}  // namespace
}  // namespace lmw::test

namespace lmw::test {
namespace {

TEST_F(PrStepFile, TheDialogWindowWritesItsFieldsBackOnEitherButton) {
  prStepState().Rec = NewPrStepRec(1002, day(2024, 3, 20));
  {
    TFormNewPrStep d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Плановый приход товаров"));
    EXPECT_EQ(d.LabKl->text(), QStringLiteral("Поставщик А"));
    EXPECT_EQ(d.DTPPr->date(), QDate(2024, 2, 20));  // not set: a month before the plan
    d.EdPrim->setText(QStringLiteral("через окно"));
    d.DTPPlan->setDate(QDate(2024, 3, 22));
    // The button array starts at 0, so this is the second stage.
    d.BNowStep[1]->click();
    EXPECT_EQ(d.DTPStep[1]->date(), QDate(2024, 3, 15));
    EXPECT_EQ(d.DTPStepTime[1]->time(), QTime(10, 0));
    // The refusing button writes the fields back too. Dropping them is left to the caller, which
    // gets Rejected.
    d.ButNotSave->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
  }
  const TRecPrStep& r = prStepState().Rec;
  EXPECT_EQ(r.Prim(), QStringLiteral("через окно"));
  EXPECT_EQ(r.DatPlan(), day(2024, 3, 22));
  EXPECT_EQ(r.DatStep2(), day(2024, 3, 15) + 10.0 / 24);
  EXPECT_EQ(r.DatStep1(), 0);
}

}  // namespace
}  // namespace lmw::test
